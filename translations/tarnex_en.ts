<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
<context>
    <name>BackupStore</name>
    <message>
        <source>резервная копия %1 не сохранена: %2</source>
        <translation>the backup %1 was not kept: %2</translation>
    </message>
    <message>
        <source>в папке %1 нет свободного имени для резервной копии</source>
        <translation>the folder %1 has no free name for a backup</translation>
    </message>
</context>
<context>
    <name>CatalogueItem</name>
    <message>
        <source>нет реакции</source>
        <translation>no reaction</translation>
    </message>
    <message>
        <source>включить</source>
        <translation>switch on</translation>
    </message>
    <message>
        <source>выключить</source>
        <translation>switch off</translation>
    </message>
    <message>
        <source>Чередование от 1 до 8 по кольцу, без приоритета.</source>
        <translation>Round from 1 to 8, no priority.</translation>
    </message>
    <message>
        <source>Приоритет у соединения с меньшим номером.</source>
        <translation>The lower-numbered connection first.</translation>
    </message>
    <message>
        <source>Приоритет у текущего соединения, до полной передачи.</source>
        <translation>The current connection first, until all is sent.</translation>
    </message>
    <message>
        <source>Приоритет у текущего соединения, до первой неудачи.</source>
        <translation>The current connection first, until it fails.</translation>
    </message>
    <message>
        <source>Голосовое</source>
        <translation>Voice</translation>
    </message>
    <message>
        <source>По длине сообщения</source>
        <translation>By message length</translation>
    </message>
    <message>
        <source>Задается DTMF упр.</source>
        <translation>Set by DTMF control</translation>
    </message>
    <message>
        <source>Дозвон и SMS равноценны</source>
        <translation>Calls and SMS are equal</translation>
    </message>
    <message>
        <source>Посылать SMS только если неудачный дозвон</source>
        <translation>SMS only when the call fails</translation>
    </message>
    <message>
        <source>Принять и перейти в голосовое меню (DTMF управление)</source>
        <translation>Answer with the voice menu (DTMF control)</translation>
    </message>
    <message>
        <source>Отбить (DTMF управление невозможно)</source>
        <translation>Reject (no DTMF control)</translation>
    </message>
    <message>
        <source>Нет оповещения.</source>
        <translation>No message.</translation>
    </message>
    <message>
        <source>Каждый день.</source>
        <translation>Every day.</translation>
    </message>
    <message>
        <source>2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 числа.</source>
        <translation>Days 2,4,6,…,30.</translation>
    </message>
    <message>
        <source>3,6,9,12,15,18,21,24,27,30 числа.</source>
        <translation>Days 3,6,9,…,30.</translation>
    </message>
    <message>
        <source>4,8,12,16,20,24,28 числа.</source>
        <translation>Days 4,8,12,…,28.</translation>
    </message>
    <message>
        <source>5,10,15,20,25,30 числа.</source>
        <translation>Days 5,10,15,20,25,30.</translation>
    </message>
    <message>
        <source>6,12,18,24,30 числа.</source>
        <translation>Days 6,12,18,24,30.</translation>
    </message>
    <message>
        <source>7,14,21,28 числа.</source>
        <translation>Days 7,14,21,28.</translation>
    </message>
    <message>
        <source>Код ключа</source>
        <translation>Key code</translation>
    </message>
    <message>
        <source>Имя пользователя</source>
        <translation>User name</translation>
    </message>
    <message>
        <source>не отмечен</source>
        <translation>not marked</translation>
    </message>
    <message>
        <source>серый</source>
        <translation>grey</translation>
    </message>
    <message>
        <source>отмечен</source>
        <translation>marked</translation>
    </message>
    <message>
        <source>Вход запрещен</source>
        <translation>Input disabled</translation>
    </message>
    <message>
        <source>Цифровой</source>
        <translation>Digital</translation>
    </message>
    <message>
        <source>Аналоговый</source>
        <translation>Analogue</translation>
    </message>
    <message>
        <source>Датчик температуры</source>
        <translation>Temperature sensor</translation>
    </message>
    <message>
        <source>Низкий (Uвх. &lt;= Нижн. гр.) или высокий (Uвх. &gt;= Верхн. гр.)</source>
        <translation>Low (Uin &lt;= lower) or high (Uin &gt;= upper)</translation>
    </message>
    <message>
        <source>Низкий (Uвх. &lt;= Нижн. гр.)</source>
        <translation>Low (Uin &lt;= lower)</translation>
    </message>
    <message>
        <source>Свободный (Нижн. гр. &lt;= Uвх. &lt;= Верхн. гр.)</source>
        <translation>Within (lower &lt;= Uin &lt;= upper)</translation>
    </message>
    <message>
        <source>Высокий (Uвх. &gt;= Верхн. гр.)</source>
        <translation>High (Uin &gt;= upper)</translation>
    </message>
    <message>
        <source>Низкий гистерезисный (Uвх. &lt;= Нижн. гр.)</source>
        <translation>Low with hysteresis (Uin &lt;= lower)</translation>
    </message>
    <message>
        <source>Высокий гистерезисный (Uвх. &gt;= Верхн. гр.)</source>
        <translation>High with hysteresis (Uin &gt;= upper)</translation>
    </message>
    <message>
        <source>без ограничения</source>
        <translation>no limit</translation>
    </message>
    <message>
        <source>не более 1 раза</source>
        <translation>at most once</translation>
    </message>
    <message>
        <source>не более 3 раз</source>
        <translation>at most 3 times</translation>
    </message>
    <message>
        <source>не более 7 раз</source>
        <translation>at most 7 times</translation>
    </message>
    <message>
        <source>%1 мСек.</source>
        <translation>%1 ms</translation>
    </message>
    <message>
        <source>%1 Сек.</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1Сек.</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 Мин.</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>Модемное</source>
        <translation>Modem</translation>
    </message>
</context>
<context>
    <name>CatalogueNode</name>
    <message>
        <source>Периметр 1-4: таблица ключей</source>
        <translation>Perimeters 1-4: key table</translation>
    </message>
</context>
<context>
    <name>CatalogueRefusal</name>
    <message>
        <source>нужно yes или no (да или нет)</source>
        <translation>must be yes or no</translation>
    </message>
    <message>
        <source>нужен пункт списка, его текст или код: %1</source>
        <translation>must be one of the list&apos;s items, its text or its code: %1</translation>
    </message>
    <message>
        <source>нужно целое число</source>
        <translation>must be a whole number</translation>
    </message>
    <message>
        <source>допустимо %1</source>
        <translation>must be %1</translation>
    </message>
    <message>
        <source>нужно целое число, %1</source>
        <translation>must be a whole number, %1</translation>
    </message>
    <message>
        <source>%1 с шагом %2</source>
        <translation>%1 in steps of %2</translation>
    </message>
    <message>
        <source>с</source>
        <translation>s</translation>
    </message>
    <message>
        <source>мин</source>
        <translation>min</translation>
    </message>
    <message>
        <source>нужен текст</source>
        <translation>must be a text</translation>
    </message>
    <message>
        <source>допустимы только десятичные цифры</source>
        <translation>must be decimal digits</translation>
    </message>
    <message>
        <source>нужно ровно %1 цифры</source>
        <translation>must be exactly %1 digits</translation>
    </message>
    <message>
        <source>не более %1 цифр</source>
        <translation>must be at most %1 digits</translation>
    </message>
    <message>
        <source>допустимы десятичные цифры и «+» в начале</source>
        <translation>must be decimal digits, with an optional leading &quot;+&quot;</translation>
    </message>
    <message>
        <source>не более %1 знаков, считая «+»</source>
        <translation>must be at most %1 characters, the &quot;+&quot; included</translation>
    </message>
    <message>
        <source>содержит символ, который нельзя показать (%1)</source>
        <translation>holds a character that cannot be shown (%1)</translation>
    </message>
    <message>
        <source>содержит символ, которого нет в Windows-1251</source>
        <translation>holds a character that Windows-1251 has not</translation>
    </message>
    <message>
        <source>не более %1 символов</source>
        <translation>must be at most %1 characters</translation>
    </message>
    <message>
        <source>нужно 16 шестнадцатеричных цифр или пусто, если ключа нет</source>
        <translation>must be 16 hex digits, or empty for no key</translation>
    </message>
    <message>
        <source>так хранится пустая строка таблицы (все нули или все F): для строки без ключа оставьте код пустым</source>
        <translation>marks an empty row (all zeros or all F): leave the code empty for no key</translation>
    </message>
    <message>
        <source>нужно время чч:мм, 00:00-23:59</source>
        <translation>must be a time hh:mm, 00:00-23:59</translation>
    </message>
    <message>
        <source>допустимы только буквы и цифры</source>
        <translation>must be letters and digits only</translation>
    </message>
    <message>
        <source>не может быть ниже %1 (%2)</source>
        <translation>must not be below %1 (%2)</translation>
    </message>
    <message>
        <source>не может быть выше %1 (%2)</source>
        <translation>must not be above %1 (%2)</translation>
    </message>
    <message>
        <source>документ</source>
        <translation>document</translation>
    </message>
    <message>
        <source>нужно true или false</source>
        <translation>must be true or false</translation>
    </message>
    <message>
        <source>такого поля нет</source>
        <translation>no such field</translation>
    </message>
    <message>
        <source>нужно %1 шестнадцатеричных цифр</source>
        <translation>must be %1 hex digits</translation>
    </message>
    <message>
        <source>ключ должен иметь вид ОБЛАСТЬ+СМЕЩЕНИЕ (main, modem, touchkey, ext, flash)</source>
        <translation>must be named AREA+OFFSET (main, modem, touchkey, ext, flash)</translation>
    </message>
    <message>
        <source>нужен текст из пар шестнадцатеричных цифр</source>
        <translation>must be a text of hex digit pairs</translation>
    </message>
    <message>
        <source>%1 — не резервный байт</source>
        <translation>%1 is not a reserved byte</translation>
    </message>
    <message>
        <source>документ должен быть объектом JSON</source>
        <translation>must be a JSON object</translation>
    </message>
    <message>
        <source>«%1» должен быть объектом</source>
        <translation>&quot;%1&quot; must be an object</translation>
    </message>
    <message>
        <source>не JSON: ошибка в байте %1</source>
        <translation>not JSON: an error at byte %1</translation>
    </message>
    <message>
        <source>«format» должен быть «%1»</source>
        <translation>&quot;format&quot; must be &quot;%1&quot;</translation>
    </message>
    <message>
        <source>«version» должен быть %1</source>
        <translation>&quot;version&quot; must be %1</translation>
    </message>
    <message>
        <source>неизвестный раздел «%1»</source>
        <translation>unknown member &quot;%1&quot;</translation>
    </message>
    <message>
        <source>поле в кавычках не закрыто</source>
        <translation>a quoted field is not closed</translation>
    </message>
    <message>
        <source>полей: %1; в строке должны быть номер, код, имя, периметры</source>
        <translation>holds %1 fields; a line holds row, code, name, perimeters</translation>
    </message>
    <message>
        <source>номер в таблице «%1» должен быть числом 1-%2</source>
        <translation>row &quot;%1&quot; must be a number 1-%2</translation>
    </message>
    <message>
        <source>номер в таблице %1 указан и в строке %2</source>
        <translation>row %1 is also on line %2</translation>
    </message>
    <message>
        <source>код ключа «%1»: %2</source>
        <translation>key code &quot;%1&quot; %2</translation>
    </message>
    <message>
        <source>код ключа %1 есть и в строке %2</source>
        <translation>key code %1 is also on line %2</translation>
    </message>
    <message>
        <source>имя не в кодировке UTF-8 (сохраните список как CSV в UTF-8)</source>
        <translation>the name is not UTF-8 text (save the list as CSV in UTF-8)</translation>
    </message>
    <message>
        <source>имя «%1»: %2</source>
        <translation>name &quot;%1&quot; %2</translation>
    </message>
    <message>
        <source>периметры «%1»: допустимы номера 1-%2</source>
        <translation>perimeters &quot;%1&quot; must be numbers 1-%2</translation>
    </message>
    <message>
        <source>свободных мест в таблице нет: в ней %1 ключей</source>
        <translation>no free row is left: the table holds %1 keys</translation>
    </message>
    <message>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
</context>
<context>
    <name>Dialogs</name>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Не сохранять</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>Differences</name>
    <message>
        <source>Сравнение с файлом конфигурации</source>
        <translation>Compare with a configuration file</translation>
    </message>
    <message>
        <source>Различия с контроллером</source>
        <translation>Differences from the controller</translation>
    </message>
    <message>
        <source>Значение в контроллере</source>
        <translation>Value in the controller</translation>
    </message>
    <message>
        <source>Взять из контроллера</source>
        <translation>Take from the controller</translation>
    </message>
    <message>
        <source>Различия с файлом</source>
        <translation>Differences from the file</translation>
    </message>
    <message>
        <source>Значение в файле</source>
        <translation>Value in the file</translation>
    </message>
    <message>
        <source>Взять из файла</source>
        <translation>Take from the file</translation>
    </message>
    <message>
        <source>Показать параметры, которыми конфигурация отличается от контроллера</source>
        <translation>Show the settings in which the configuration differs from the controller</translation>
    </message>
    <message>
        <source>Показать параметры, которыми конфигурация отличается от файла</source>
        <translation>Show the settings in which the configuration differs from the file</translation>
    </message>
    <message>
        <source>Файлы конфигурации (*.cnt)</source>
        <translation>Configuration files (*.cnt)</translation>
    </message>
    <message>
        <source>Неизвестный формат файла</source>
        <translation>Unknown file format</translation>
    </message>
    <message>
        <source>Невозможно открыть файл</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>&amp;Различия с контроллером…</source>
        <translation>&amp;Differences from the controller…</translation>
    </message>
    <message>
        <source>Сра&amp;внить с файлом…</source>
        <translation>Co&amp;mpare with a file…</translation>
    </message>
    <message>
        <source>Контроллер на %1</source>
        <translation>Controller on %1</translation>
    </message>
    <message>
        <source>Файл: %1</source>
        <translation>File: %1</translation>
    </message>
</context>
<context>
    <name>Drawings</name>
    <message>
        <source>:/pictures/controller.svg</source>
        <translation>:/pictures/en/controller.svg</translation>
    </message>
    <message>
        <source>:/pictures/inputs.svg</source>
        <translation>:/pictures/en/inputs.svg</translation>
    </message>
    <message>
        <source>:/pictures/outputs.svg</source>
        <translation>:/pictures/en/outputs.svg</translation>
    </message>
</context>
<context>
    <name>FieldDifferences</name>
    <message>
        <source>знак конца</source>
        <translation>end mark</translation>
    </message>
    <message>
        <source>байты после конца текста</source>
        <translation>bytes after the text&apos;s end</translation>
    </message>
    <message>
        <source>биты в памяти</source>
        <translation>stored bits</translation>
    </message>
</context>
<context>
    <name>InputChartActions</name>
    <message>
        <source>Сохранение показаний входа</source>
        <translation>Saving the input&apos;s readings</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
    <message>
        <source>Файл уже существует, заменить?</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>Journal</name>
    <message>
        <source>Программирование</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>Программирование изменений</source>
        <translation>Programming the changes</translation>
    </message>
    <message>
        <source>Чтение</source>
        <translation>Reading</translation>
    </message>
    <message>
        <source>Сравнение</source>
        <translation>Comparison</translation>
    </message>
    <message>
        <source>Чтение IMEI</source>
        <translation>Reading the IMEI</translation>
    </message>
    <message>
        <source>Пропущено повреждённых строк журнала: %1</source>
        <translation>Damaged journal lines skipped: %1</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>IMEI</source>
        <translation>IMEI</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Записано байт</source>
        <translation>Bytes written</translation>
    </message>
    <message>
        <source>Резервная копия</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
</context>
<context>
    <name>KeyListActions</name>
    <message>
        <source>Экспорт ключей</source>
        <translation>Export keys</translation>
    </message>
    <message>
        <source>Импорт ключей</source>
        <translation>Import keys</translation>
    </message>
    <message>
        <source>Списки ключей CSV (*.csv)</source>
        <translation>Key lists CSV (*.csv)</translation>
    </message>
    <message>
        <source>Таблица ключей не изменена: в списке есть ошибки.
</source>
        <translation>The key table was not changed: the list has errors.
</translation>
    </message>
    <message>
        <source>
Строка %1: %2</source>
        <translation>
Line %1: %2</translation>
    </message>
    <message>
        <source>
… и ещё %1</source>
        <translation>
… and %1 more</translation>
    </message>
    <message>
        <source>Файл уже существует, заменить?</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
</context>
<context>
    <name>Monitor</name>
    <message>
        <source>Настройка COM порта...</source>
        <translation>COM port settings...</translation>
    </message>
    <message>
        <source>Версия %1 не поддерживается</source>
        <translation>Version %1 is not supported</translation>
    </message>
    <message>
        <source>Регистрация ключей Touch Memory</source>
        <translation>Touch Memory key registration</translation>
    </message>
    <message>
        <source>Ключ с кодом: %1, уже внесен в таблицу</source>
        <translation>The key with the code %1 is in the table already</translation>
    </message>
</context>
<context>
    <name>NetworkState</name>
    <message>
        <source>Неверный PIN, карта заблокирована</source>
        <translation>Wrong PIN, card blocked</translation>
    </message>
    <message>
        <source>Неверный PIN, осталась 1 попытка</source>
        <translation>Wrong PIN, 1 attempt left</translation>
    </message>
    <message>
        <source>Неверный PIN, повторите ввод</source>
        <translation>Wrong PIN, enter it again</translation>
    </message>
    <message>
        <source>Регистрация в сети...</source>
        <translation>Registering in the network...</translation>
    </message>
    <message>
        <source>Зарегистрирован в сети. Ожидание...</source>
        <translation>Registered in the network. Waiting...</translation>
    </message>
    <message>
        <source>Отсутствует SIM карта</source>
        <translation>No SIM card</translation>
    </message>
    <message>
        <source>Неизвестное состояние</source>
        <translation>Unknown state</translation>
    </message>
</context>
<context>
    <name>OperatorFiles</name>
    <message>
        <source>Невозможно открыть файл %1
%2</source>
        <translation>Cannot open the file %1
%2</translation>
    </message>
    <message>
        <source>Невозможно записать файл %1
%2</source>
        <translation>Cannot write the file %1
%2</translation>
    </message>
</context>
<context>
    <name>PortDescriptions</name>
    <message>
        <source>встроенный порт</source>
        <translation>on-board port</translation>
    </message>
    <message>
        <source>USB адаптер</source>
        <translation>USB adapter</translation>
    </message>
    <message>
        <source>порт UART</source>
        <translation>UART port</translation>
    </message>
    <message>
        <source>постоянное имя адаптера</source>
        <translation>adapter&apos;s stable name</translation>
    </message>
    <message>
        <source>эмулятор контроллера</source>
        <translation>controller emulator</translation>
    </message>
    <message>
        <source>выбранный порт (устройства сейчас нет в списке)</source>
        <translation>chosen port (the device is not present now)</translation>
    </message>
    <message>
        <source>%1, драйвер %2</source>
        <translation>%1, driver %2</translation>
    </message>
</context>
<context>
    <name>PortTrouble</name>
    <message>
        <source>Устройства %1 нет: адаптер не подключён или порт назван неверно. Подключите адаптер или выберите другой порт.</source>
        <translation>There is no device %1: the adapter is not plugged in or the port is misnamed. Plug the adapter in or choose another port.</translation>
    </message>
    <message>
        <source>Нет доступа к %1: порт открывают только члены группы %2. Выполните в терминале: sudo usermod -aG %2 $USER, затем выйдите из сеанса и войдите снова.</source>
        <translation>No access to %1: only members of the group %2 may open the port. Run in a terminal: sudo usermod -aG %2 $USER, then log out and log in again.</translation>
    </message>
    <message>
        <source>Нет доступа к %1: вы уже в группе %2, но этот сеанс начат раньше. Выйдите из сеанса и войдите снова.</source>
        <translation>No access to %1: you are in the group %2 already, but this session started before that. Log out and log in again.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой. Закройте её и выберите порт снова.</source>
        <translation>The port %1 is in use by another program. Close it and choose the port again.</translation>
    </message>
    <message>
        <source>Порт %1 занят другой программой: %2. Закройте её и выберите порт снова.</source>
        <translation>The port %1 is in use by another program: %2. Close it and choose the port again.</translation>
    </message>
    <message>
        <source>Устройство %1 пропало: адаптер отключён. Подключите его и выберите порт снова.</source>
        <translation>The device %1 has gone: the adapter was unplugged. Plug it in and choose the port again.</translation>
    </message>
    <message>
        <source>%1 не последовательный порт. Выберите другое устройство.</source>
        <translation>%1 is not a serial port. Choose another device.</translation>
    </message>
    <message>
        <source>Порт %1 не открывается: %2.</source>
        <translation>The port %1 does not open: %2.</translation>
    </message>
    <message>
        <source> %1 не найден.</source>
        <translation> %1 not found.</translation>
    </message>
    <message>
        <source> %1 занят.</source>
        <translation> %1 in use.</translation>
    </message>
    <message>
        <source> %1 нет доступа.</source>
        <translation> %1 no access.</translation>
    </message>
    <message>
        <source>(без имени)</source>
        <translation>(unnamed)</translation>
    </message>
    <message>
        <source>Нет доступа к %1: права устройства (%2, владелец %3) не дают открыть его никому, кроме владельца. Обычный последовательный порт принадлежит группе dialout с правом чтения и записи: задайте это правилом udev, например файлом /etc/udev/rules.d/99-serial.rules со строкой KERNEL==&quot;%4&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;; затем выполните sudo udevadm trigger и sudo usermod -aG dialout $USER, выйдите из сеанса и войдите снова.</source>
        <translation>No access to %1: the device&apos;s permissions (%2, owner %3) let no one but its owner open it. A normal serial port belongs to the group dialout with read and write access: set that with a udev rule, for example a file /etc/udev/rules.d/99-serial.rules with the line KERNEL==&quot;%4&quot;, GROUP=&quot;dialout&quot;, MODE=&quot;0660&quot;; then run sudo udevadm trigger and sudo usermod -aG dialout $USER, log out and log in again.</translation>
    </message>
    <message>
        <source>Нет доступа к %1, хотя права устройства (%2) разрешают чтение и запись всем: открыть его не даёт система (права папки на пути к нему или политика безопасности). Проверьте их: ls -ld %1 и папки над ним.</source>
        <translation>No access to %1, although the device&apos;s permissions (%2) let everyone read and write it: the system refuses it (the permissions of a folder on its path, or a security policy). Check them: ls -ld %1 and the folders above it.</translation>
    </message>
    <message>
        <source>%1 — папка, а не последовательный порт. Выберите устройство, например /dev/ttyUSB0.</source>
        <translation>%1 is a folder, not a serial port. Choose a device, for example /dev/ttyUSB0.</translation>
    </message>
    <message>
        <source> %1 не COM порт.</source>
        <translation> %1 is not a COM port.</translation>
    </message>
    <message>
        <source> %1 не открывается.</source>
        <translation> %1 does not open.</translation>
    </message>
</context>
<context>
    <name>QFileDialog</name>
    <message>
        <source>%1
Directory not found.
Please verify the correct directory name was given.</source>
        <translation>%1
Directory not found.
Please verify the correct directory name was given.</translation>
    </message>
</context>
<context>
    <name>Register</name>
    <message>
        <source>«%1» не называет реестр. Укажите файл SQLite (путь к *.sqlite), строку подключения PostgreSQL («host=сервер dbname=база»), адрес postgresql://… или имя службы из pg_service.conf.</source>
        <translation>“%1” names no register. Give a SQLite file (a path to *.sqlite), a PostgreSQL connection string (“host=server dbname=base”), a postgresql://… address or a service name from pg_service.conf.</translation>
    </message>
    <message>
        <source>В строке подключения не должно быть пароля: программа не хранит и не передаёт пароли. Пароль берут средства libpq: файл ~/.pgpass, файл служб pg_service.conf, вход peer или сертификат.</source>
        <translation>The connection string must not hold a password: the program neither keeps nor passes passwords. libpq takes it from its own means: the ~/.pgpass file, a pg_service.conf service, peer or certificate authentication.</translation>
    </message>
    <message>
        <source>Значение «%1» в строке подключения содержит «;», а её нельзя передать драйверу. Задайте это значение в файле служб pg_service.conf и укажите имя службы.</source>
        <translation>The value of “%1” in the connection string holds a “;”, which cannot be passed to the driver. Put it in a pg_service.conf service and give the service name.</translation>
    </message>
    <message>
        <source>Нет драйвера Qt SQL %1. Установите пакет libqt6sql6-sqlite (SQLite) или libqt6sql6-psql (PostgreSQL).</source>
        <translation>The Qt SQL driver %1 is missing. Install the package libqt6sql6-sqlite (SQLite) or libqt6sql6-psql (PostgreSQL).</translation>
    </message>
    <message>
        <source>Папку реестра %1 нельзя создать: %2. Укажите другой файл в --register или TARNEX_REGISTER.</source>
        <translation>The register&apos;s folder %1 cannot be made: %2. Name another file with --register or TARNEX_REGISTER.</translation>
    </message>
    <message>
        <source>%1 — не база данных реестра (%2). Файл не изменён. Укажите другой файл в --register или TARNEX_REGISTER либо уберите этот: новый реестр создаётся при первом обращении.</source>
        <translation>%1 is not a register database (%2). The file is left as it is. Name another file with --register or TARNEX_REGISTER, or move this one away: a new register is made on first use.</translation>
    </message>
    <message>
        <source>это папка</source>
        <translation>it is a folder</translation>
    </message>
    <message>
        <source>в нём таблицы другой программы</source>
        <translation>it holds another program&apos;s tables</translation>
    </message>
    <message>
        <source>Реестр %1 недоступен: %2. Проверьте, что сервер PostgreSQL запущен, а строка подключения и права верны, и повторите.</source>
        <translation>The register %1 cannot be reached: %2. Check that the PostgreSQL server runs and that the connection string and rights are right, then try again.</translation>
    </message>
    <message>
        <source>Реестр %1 создан более новой программой (схема %2, эта программа знает схемы до %3) и не изменён. Обновите программу.</source>
        <translation>The register %1 was made by a newer program (schema %2; this program knows schemas up to %3) and is left as it is. Update the program.</translation>
    </message>
    <message>
        <source>В базе %1 нет таблиц реестра, а роль %2 не может их создать (%3). Владелец базы создаёт их один раз: tarnex-cli register init --roles.</source>
        <translation>The database %1 holds no register tables and the role %2 may not make them (%3). The database&apos;s owner makes them once: tarnex-cli register init --roles.</translation>
    </message>
    <message>
        <source>Схема реестра %1 старее этой программы (%2, нужна %3), а обновить её может только владелец базы: tarnex-cli register init.</source>
        <translation>The register %1 has an older schema than this program (%2; %3 is needed), and only the database&apos;s owner may bring it up to date: tarnex-cli register init.</translation>
    </message>
    <message>
        <source>Связь с реестром %1 потеряна: %2. Ничего не записано. Повторите, когда сервер снова доступен: программа подключится заново.</source>
        <translation>The connection to the register %1 was lost: %2. Nothing was written. Try again once the server is back: the program connects anew.</translation>
    </message>
    <message>
        <source>Диск реестра %1 заполнен: ничего не записано, реестр остался прежним. Освободите место и повторите.</source>
        <translation>The disk of the register %1 is full: nothing was written, the register is as it was. Free some space and try again.</translation>
    </message>
    <message>
        <source>Роль %1 может только читать реестр %2: ничего не записано. Записывают члены роли tarnex_writer; попросите владельца базы: GRANT tarnex_writer TO %1.</source>
        <translation>The role %1 may only read the register %2: nothing was written. Members of tarnex_writer write; ask the database&apos;s owner: GRANT tarnex_writer TO %1.</translation>
    </message>
    <message>
        <source>Файл реестра %1 доступен только для чтения: ничего не записано. Дайте право записи на файл и его папку или укажите другой файл.</source>
        <translation>The register file %1 may only be read: nothing was written. Allow writing to the file and its folder, or name another file.</translation>
    </message>
    <message>
        <source>Реестр %1 занят другой программой дольше 10 с: ничего не записано. Повторите позже.</source>
        <translation>The register %1 was held by another program for more than 10 s: nothing was written. Try again later.</translation>
    </message>
    <message>
        <source>Реестр %1 отказал: %2. Ничего не записано.</source>
        <translation>The register %1 refused: %2. Nothing was written.</translation>
    </message>
    <message>
        <source>Файл реестра %1 не записывается: %2. Ничего не записано; проверьте диск и права на файл и его папку.</source>
        <translation>The register file %1 cannot be written: %2. Nothing was written; check the disk and the rights on the file and its folder.</translation>
    </message>
    <message>
        <source>В реестре нет объекта «%1». Список объектов: tarnex-cli register sites.</source>
        <translation>The register holds no site “%1”. The sites are listed by tarnex-cli register sites.</translation>
    </message>
    <message>
        <source>У объекта «%1» нет версии %2: есть версии с 1 по %3.</source>
        <translation>The site “%1” has no version %2: it has versions 1 to %3.</translation>
    </message>
    <message>
        <source>У объекта «%1» ещё нет версий.</source>
        <translation>The site “%1” has no versions yet.</translation>
    </message>
    <message>
        <source>Объект «%1» уже есть (номер %2). Выберите другое имя.</source>
        <translation>A site “%1” is already there (number %2). Choose another name.</translation>
    </message>
    <message>
        <source>У объекта должно быть имя.</source>
        <translation>A site needs a name.</translation>
    </message>
    <message>
        <source>В поле «%1» не должно быть управляющих символов (перевод строки, табуляция).</source>
        <translation>The %1 must not hold control characters (line breaks, tabs).</translation>
    </message>
    <message>
        <source>IMEI %1 уже привязан к объекту «%2». Сначала отвяжите его там.</source>
        <translation>The IMEI %1 is already bound to the site “%2”. Unbind it there first.</translation>
    </message>
    <message>
        <source>«%1» — не IMEI: нужны 14–16 цифр.</source>
        <translation>“%1” is not an IMEI: 14 to 16 digits are needed.</translation>
    </message>
    <message>
        <source>У объекта «%1» нет версии %2, от которой ведётся правка (новейшая — %3).</source>
        <translation>The site “%1” has no version %2 to start from (the newest is %3).</translation>
    </message>
    <message>
        <source>Версия %2 объекта «%1» повреждена: в образе %3 байт вместо 1840.</source>
        <translation>Version %2 of the site “%1” is damaged: its image holds %3 bytes instead of 1840.</translation>
    </message>
    <message>
        <source>Роли есть только у реестра на PostgreSQL; реестр SQLite — файл одного пользователя.</source>
        <translation>Roles exist only in a register on PostgreSQL; a SQLite register is one user&apos;s file.</translation>
    </message>
    <message>
        <source>Роли tarnex_writer и tarnex_reader не созданы: роли %1 это не позволено (%2). Выполните init --roles от имени владельца базы с правом CREATEROLE.</source>
        <translation>The roles tarnex_writer and tarnex_reader were not made: the role %1 may not (%2). Run init --roles as the database&apos;s owner with the CREATEROLE right.</translation>
    </message>
    <message>
        <source>права на таблицы реестра выдаёт их владелец, %1</source>
        <translation>only the tables&apos; owner, %1, grants rights on them</translation>
    </message>
    <message>
        <source>В реестре %1 уже есть объекты (%2): переносить можно только в пустой реестр.</source>
        <translation>The register %1 already holds sites (%2): a register is copied only into an empty one.</translation>
    </message>
    <message>
        <source>Реестр %1 нельзя перенести сам в себя.</source>
        <translation>The register %1 cannot be copied into itself.</translation>
    </message>
    <message>
        <source>Проверка копии не сошлась: %1.</source>
        <translation>The copy does not check out: %1.</translation>
    </message>
    <message>
        <source>%1 В %2 ничего не изменено.</source>
        <translation>%1 Nothing was changed in %2.</translation>
    </message>
    <message>
        <source>сохранение</source>
        <translation>saved</translation>
    </message>
    <message>
        <source>программирование</source>
        <translation>programmed</translation>
    </message>
    <message>
        <source>чтение</source>
        <translation>read</translation>
    </message>
    <message>
        <source>импорт</source>
        <translation>imported</translation>
    </message>
    <message>
        <source>восстановление</source>
        <translation>restored</translation>
    </message>
    <message>
        <source>слияние</source>
        <translation>merged</translation>
    </message>
    <message>
        <source>имя</source>
        <translation>name</translation>
    </message>
    <message>
        <source>группа</source>
        <translation>group</translation>
    </message>
    <message>
        <source>метка</source>
        <translation>tag</translation>
    </message>
</context>
<context>
    <name>RegisterWaitingBox</name>
    <message>
        <source>Реестр объектов</source>
        <translation>Site register</translation>
    </message>
    <message>
        <source>Ожидание ответа реестра объектов %1…

Если реестр не отвечает (сервер недоступен, файл занят другой программой), ожидание закончится само примерно через 10 секунд. Можно прекратить ожидание сейчас: правки в редакторе останутся, а о том, чем закончится действие, скажет строка состояния.</source>
        <translation>Waiting for the site register %1…

A register that does not answer (a server out of reach, a file another program keeps busy) is given up by itself after about 10 seconds. You may stop waiting now: the edits stay in the editor, and the status line will say how the action ended.</translation>
    </message>
    <message>
        <source>Прекратить ожидание</source>
        <translation>Stop waiting</translation>
    </message>
</context>
<context>
    <name>ReportActions</name>
    <message>
        <source>Отчёт</source>
        <translation>Report</translation>
    </message>
    <message>
        <source>Документы PDF (*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>Файл уже существует, заменить?</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
    <message>
        <source>Невозможно записать файл </source>
        <translation>Cannot write the file </translation>
    </message>
    <message>
        <source>Печать отчёта</source>
        <translation>Print the report</translation>
    </message>
    <message>
        <source>Сохранить отчёт о конфигурации для объекта в файл PDF</source>
        <translation>Save the configuration report for the site as a PDF file</translation>
    </message>
    <message>
        <source>Напечатать отчёт о конфигурации для объекта</source>
        <translation>Print the configuration report for the site</translation>
    </message>
    <message>
        <source>О&amp;тчёт…</source>
        <translation>R&amp;eport…</translation>
    </message>
    <message>
        <source>&amp;Печать…</source>
        <translation>&amp;Print…</translation>
    </message>
</context>
<context>
    <name>SafeFile</name>
    <message>
        <source>ошибок нет</source>
        <translation>no error</translation>
    </message>
    <message>
        <source>файл или папка не найдены: проверьте путь</source>
        <translation>no such file or folder: check the path</translation>
    </message>
    <message>
        <source>нет прав доступа: выберите файл или папку, доступные вам</source>
        <translation>permission denied: choose a file or folder you may use</translation>
    </message>
    <message>
        <source>это не обычный файл (папка, канал или устройство): укажите обычный файл</source>
        <translation>not a regular file (a folder, pipe or device): name a regular file</translation>
    </message>
    <message>
        <source>файл слишком велик (больше 1 МБ): проверьте, тот ли это файл</source>
        <translation>the file is too large (over 1 MB): check that it is the right file</translation>
    </message>
    <message>
        <source>файл или диск защищены от записи: разрешите запись или выберите другое место</source>
        <translation>the file or disk is write-protected: allow writing or choose another place</translation>
    </message>
    <message>
        <source>на диске нет места (или исчерпан предел размера): освободите место</source>
        <translation>no space left on the disk (or a size limit is reached): free some space</translation>
    </message>
    <message>
        <source>ошибка чтения или записи: проверьте диск</source>
        <translation>read or write error: check the disk</translation>
    </message>
</context>
<context>
    <name>SiteKeeper</name>
    <message>
        <source>Версии объекта «%1» не сохранены в реестре: %2</source>
        <translation>The versions of the site “%1” were not kept in the register: %2</translation>
    </message>
    <message>
        <source>Строка журнала объекта «%1» не сохранена в реестре: %2</source>
        <translation>The journal line of the site “%1” was not kept in the register: %2</translation>
    </message>
    <message>
        <source>В реестре: версия %1 объекта «%2» — запрограммированная конфигурация.</source>
        <translation>In the register: version %1 of the site “%2”, the configuration programmed.</translation>
    </message>
    <message>
        <source>В реестре: версия %1 объекта «%2» — конфигурация контроллера до программирования.</source>
        <translation>In the register: version %1 of the site “%2”, the controller&apos;s configuration before programming.</translation>
    </message>
    <message>
        <source>В реестре: версия %1 объекта «%2» — считанная конфигурация.</source>
        <translation>In the register: version %1 of the site “%2”, the configuration read.</translation>
    </message>
</context>
<context>
    <name>SiteReport</name>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>код %1</source>
        <translation>code %1</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>“%1”</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
    <message>
        <source>%1 мин</source>
        <translation>%1 min</translation>
    </message>
    <message>
        <source>не задан</source>
        <translation>not set</translation>
    </message>
    <message>
        <source>Название входа</source>
        <translation>Input name</translation>
    </message>
    <message>
        <source>Тип входа</source>
        <translation>Input type</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>без кода</source>
        <translation>no code</translation>
    </message>
    <message>
        <source>%1, периметры: %2</source>
        <translation>%1, perimeters: %2</translation>
    </message>
    <message>
        <source>Ключи TouchMemory</source>
        <translation>TouchMemory keys</translation>
    </message>
    <message>
        <source>Ключ %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>Ключи</source>
        <translation>Keys</translation>
    </message>
    <message>
        <source>не заданы</source>
        <translation>none</translation>
    </message>
    <message>
        <source>Конфигурация GSM контроллера Tarnex</source>
        <translation>Tarnex GSM controller configuration</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Дата</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>IMEI контроллера</source>
        <translation>Controller IMEI</translation>
    </message>
    <message>
        <source>Версия контроллера</source>
        <translation>Controller version</translation>
    </message>
    <message>
        <source>Монтаж выполнил</source>
        <translation>Installed by</translation>
    </message>
    <message>
        <source>Конфигурацию принял</source>
        <translation>Configuration accepted by</translation>
    </message>
    <message>
        <source>Страница %1 из %2</source>
        <translation>Page %1 of %2</translation>
    </message>
    <message>
        <source>Страница %1</source>
        <translation>Page %1</translation>
    </message>
    <message>
        <source>подпись</source>
        <translation>signature</translation>
    </message>
    <message>
        <source>фамилия, инициалы</source>
        <translation>name</translation>
    </message>
    <message>
        <source>дата</source>
        <translation>date</translation>
    </message>
    <message>
        <source>сообщения не отмечены</source>
        <translation>no message ticked</translation>
    </message>
</context>
<context>
    <name>SystemError</name>
    <message>
        <source>открыто слишком много файлов</source>
        <translation>too many files are open</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>out of memory</translation>
    </message>
    <message>
        <source>файловая система только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>файл занят</source>
        <translation>the file is busy</translation>
    </message>
    <message>
        <source>устройство временно недоступно</source>
        <translation>the device is temporarily unavailable</translation>
    </message>
    <message>
        <source>операция прервана</source>
        <translation>the operation was interrupted</translation>
    </message>
    <message>
        <source>устройство не принимает настройки порта</source>
        <translation>the device does not take the port&apos;s settings</translation>
    </message>
    <message>
        <source>устройство не ответило вовремя</source>
        <translation>the device did not respond in time</translation>
    </message>
    <message>
        <source>ошибка связи с адаптером</source>
        <translation>communication with the adapter failed</translation>
    </message>
    <message>
        <source>порт закрыт</source>
        <translation>the port is closed</translation>
    </message>
    <message>
        <source>системная ошибка %1</source>
        <translation>system error %1</translation>
    </message>
</context>
<context>
    <name>Tarnex</name>
    <message>
        <source>Программатор GSM контроллера Tarnex</source>
        <translation>Tarnex GSM controller programmer</translation>
    </message>
    <message>
        <source>Программа уже запущена</source>
        <translation>The program is already running</translation>
    </message>
    <message>
        <source>нет экрана для окна программы (не заданы DISPLAY и WAYLAND_DISPLAY). Запустите её в сеансе рабочего стола; в терминале с контроллером работает tarnex-cli.</source>
        <translation>no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set). Start it in a desktop session; in a terminal, tarnex-cli works with the controller.</translation>
    </message>
    <message>
        <source>не удаётся работать в домашней папке %1</source>
        <translation>cannot work in the home folder %1</translation>
    </message>
</context>
<context>
    <name>TransferRecord</name>
    <message>
        <source>Строка журнала не записана: %1</source>
        <translation>The journal line was not written: %1</translation>
    </message>
    <message>
        <source>Контроллер не сверен с реестром объектов: %1</source>
        <translation>The controller was not checked against the site register: %1</translation>
    </message>
    <message>
        <source>Считанная конфигурация не сохранена в объекте «%1»: контроллер принадлежит объекту «%2».</source>
        <translation>The configuration read is not kept for the site “%1”: the controller belongs to the site “%2”.</translation>
    </message>
</context>
<context>
    <name>TransferResult</name>
    <message>
        <source>Указанный COM порт не найден</source>
        <translation>The selected COM port was not found</translation>
    </message>
    <message>
        <source>Контроллер не найден на %1</source>
        <translation>Controller not found on %1</translation>
    </message>
    <message>
        <source>Контроллер версии %1 не поддерживается</source>
        <translation>Controller version %1 is not supported</translation>
    </message>
    <message>
        <source>Ошибка передачи данных</source>
        <translation>Data transfer error</translation>
    </message>
    <message>
        <source>Ошибка передачи данных, код ошибки %1</source>
        <translation>Data transfer error, error code %1</translation>
    </message>
    <message>
        <source>Ошибка в конфигурации контроллера</source>
        <translation>Error in the controller&apos;s configuration</translation>
    </message>
    <message>
        <source>Конфигурация контроллера отличается от текущей</source>
        <translation>The controller&apos;s configuration differs from the current one</translation>
    </message>
    <message>
        <source>Резервная копия не сохранена</source>
        <translation>The backup was not saved</translation>
    </message>
    <message>
        <source>Программирование завершено успешно</source>
        <translation>Programming completed successfully</translation>
    </message>
    <message>
        <source>Программирование завершено успешно: %1 байт</source>
        <translation>Programming completed successfully: %1 bytes</translation>
    </message>
    <message>
        <source>Конфигурация считана</source>
        <translation>Configuration read</translation>
    </message>
    <message>
        <source>Конфигурация контроллера соответствует текущей</source>
        <translation>The controller&apos;s configuration matches the current one</translation>
    </message>
    <message>
        <source>, блок %1</source>
        <translation>, block %1</translation>
    </message>
    <message>
        <source>Код 0: контроллер принял запись, но в его ответе другой адрес или длина. Повторите программирование.</source>
        <translation>Code 0: the controller accepted a write, but its reply names another address or length. Program it again.</translation>
    </message>
    <message>
        <source>Код %1 неизвестен: контроллер не принял запись. Повторите программирование.</source>
        <translation>Unknown code %1: the controller did not accept the write. Program it again.</translation>
    </message>
    <message>
        <source>Программирование не завершено: команда завершения не передана</source>
        <translation>Programming not ended: the end-of-programming command was not sent</translation>
    </message>
    <message>
        <source>Передача прервана</source>
        <translation>Transfer interrupted</translation>
    </message>
    <message>
        <source>Контроллер хранит записанную конфигурацию, но не получил команду завершения программирования. Проверьте связь и запрограммируйте контроллер снова полностью.</source>
        <translation>The controller holds the configuration written but was not told to end programming. Check the connection and program the controller again in full.</translation>
    </message>
    <message>
        <source>Контроллер не изменён.</source>
        <translation>The controller was not changed.</translation>
    </message>
    <message>
        <source>Контроллер изменён (записано %1 байт), но программирование не завершено: запрограммируйте его снова полностью.</source>
        <translation>The controller was changed (%1 bytes written) but programming was not ended: program it again in full.</translation>
    </message>
    <message>
        <source>Указанный COM порт занят</source>
        <translation>The selected COM port is in use</translation>
    </message>
    <message>
        <source>Нет доступа к указанному COM порту</source>
        <translation>No access to the selected COM port</translation>
    </message>
    <message>
        <source>Указанное устройство не COM порт</source>
        <translation>The selected device is not a COM port</translation>
    </message>
    <message>
        <source>Указанный COM порт не открывается</source>
        <translation>The selected COM port does not open</translation>
    </message>
    <message>
        <source>Контроллер принадлежит объекту «%1»</source>
        <translation>The controller belongs to the site “%1”</translation>
    </message>
    <message>
        <source>Программирование объекта «%1» остановлено: контроллер не изменён.</source>
        <translation>Programming of the site “%1” was stopped: the controller was not changed.</translation>
    </message>
</context>
<context>
    <name>TransferStep</name>
    <message>
        <source>Идентификация...</source>
        <translation>Identification...</translation>
    </message>
    <message>
        <source>Программирование [%1-й блок] ...</source>
        <translation>Programming [block %1] ...</translation>
    </message>
    <message>
        <source>Чтение конфигурации [%1-й блок] ...</source>
        <translation>Reading the configuration [block %1] ...</translation>
    </message>
    <message>
        <source>Чтение [%1-й блок] ...</source>
        <translation>Reading [block %1] ...</translation>
    </message>
</context>
<context>
    <name>TransferTime</name>
    <message>
        <source>Блок %1 из %2 · </source>
        <translation>Block %1 of %2 · </translation>
    </message>
    <message>
        <source> · осталось ≈ %1</source>
        <translation> · ≈ %1 left</translation>
    </message>
    <message>
        <source>%1 мин %2 с</source>
        <translation>%1 min %2 s</translation>
    </message>
    <message>
        <source>%1 с</source>
        <translation>%1 s</translation>
    </message>
</context>
<context>
    <name>TreeNode</name>
    <message>
        <source>GSM контроллер Tarnex</source>
        <translation>Tarnex GSM controller</translation>
    </message>
    <message>
        <source>Общие параметры соединений</source>
        <translation>General connection settings</translation>
    </message>
    <message>
        <source>Соединение 1</source>
        <translation>Connection 1</translation>
    </message>
    <message>
        <source>Соединение 2</source>
        <translation>Connection 2</translation>
    </message>
    <message>
        <source>Соединение 3</source>
        <translation>Connection 3</translation>
    </message>
    <message>
        <source>Соединение 4</source>
        <translation>Connection 4</translation>
    </message>
    <message>
        <source>Соединение 5</source>
        <translation>Connection 5</translation>
    </message>
    <message>
        <source>Соединение 6</source>
        <translation>Connection 6</translation>
    </message>
    <message>
        <source>Соединение 7</source>
        <translation>Connection 7</translation>
    </message>
    <message>
        <source>Соединение 8</source>
        <translation>Connection 8</translation>
    </message>
    <message>
        <source>Часы и тестовые сообщения</source>
        <translation>Clock and test messages</translation>
    </message>
    <message>
        <source>Питание, индикация</source>
        <translation>Power, indication</translation>
    </message>
    <message>
        <source>Периметр 1</source>
        <translation>Perimeter 1</translation>
    </message>
    <message>
        <source>Периметр 2</source>
        <translation>Perimeter 2</translation>
    </message>
    <message>
        <source>Периметр 3</source>
        <translation>Perimeter 3</translation>
    </message>
    <message>
        <source>Периметр 4</source>
        <translation>Perimeter 4</translation>
    </message>
    <message>
        <source>Входы</source>
        <translation>Inputs</translation>
    </message>
    <message>
        <source>Вход 1</source>
        <translation>Input 1</translation>
    </message>
    <message>
        <source>Вход 2</source>
        <translation>Input 2</translation>
    </message>
    <message>
        <source>Вход 3</source>
        <translation>Input 3</translation>
    </message>
    <message>
        <source>Вход 4</source>
        <translation>Input 4</translation>
    </message>
    <message>
        <source>Вход 5</source>
        <translation>Input 5</translation>
    </message>
    <message>
        <source>Вход 6</source>
        <translation>Input 6</translation>
    </message>
    <message>
        <source>Вход 7</source>
        <translation>Input 7</translation>
    </message>
    <message>
        <source>Вход 8</source>
        <translation>Input 8</translation>
    </message>
    <message>
        <source>Выходы</source>
        <translation>Outputs</translation>
    </message>
    <message>
        <source>Реле 1</source>
        <translation>Relay 1</translation>
    </message>
    <message>
        <source>Реле 2</source>
        <translation>Relay 2</translation>
    </message>
    <message>
        <source>Выход 1</source>
        <translation>Output 1</translation>
    </message>
    <message>
        <source>Выход 2</source>
        <translation>Output 2</translation>
    </message>
    <message>
        <source>Выход 3</source>
        <translation>Output 3</translation>
    </message>
    <message>
        <source>Выход 4</source>
        <translation>Output 4</translation>
    </message>
    <message>
        <source>Выход 5</source>
        <translation>Output 5</translation>
    </message>
</context>
<context>
    <name>UserData</name>
    <message>
        <source>папку %1 нельзя создать: %2</source>
        <translation>the folder %1 cannot be made: %2</translation>
    </message>
    <message>
        <source>%1 не папка: переименуйте или уберите этот файл, и программа создаст папку</source>
        <translation>%1 is not a folder: rename or remove that file and the program makes the folder</translation>
    </message>
    <message>
        <source>папка %1 принадлежит другому пользователю, а в ней хранятся PIN-коды и коды доступа: удалите её или сделайте своей (chown)</source>
        <translation>the folder %1 belongs to another user, and it would hold PINs and access codes: remove it or make it yours (chown)</translation>
    </message>
    <message>
        <source>права папки %1 нельзя ограничить владельцем: %2</source>
        <translation>the rights of the folder %1 cannot be limited to its owner: %2</translation>
    </message>
</context>
<context>
    <name>VersionDifferences</name>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source> мин</source>
        <translation> min</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>(код %1)</source>
        <translation>(code %1)</translation>
    </message>
    <message>
        <source>(пусто)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>резерв</source>
        <translation>reserved</translation>
    </message>
    <message>
        <source>Ключ %1: </source>
        <translation>Key %1: </translation>
    </message>
</context>
<context>
    <name>tarnex::app::AboutBox</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Версия контроллера: %1</source>
        <translation>Controller version: %1</translation>
    </message>
</context>
<context>
    <name>tarnex::app::ControllerConnection</name>
    <message>
        <source>Чтение из контроллера</source>
        <translation>Reading from the controller</translation>
    </message>
    <message>
        <source>Программирование</source>
        <translation>Programming</translation>
    </message>
    <message>
        <source>Программирование изменений</source>
        <translation>Programming the changes</translation>
    </message>
    <message>
        <source>Сравнение с контроллером</source>
        <translation>Comparison with the controller</translation>
    </message>
    <message>
        <source>Показать IMEI</source>
        <translation>Show IMEI</translation>
    </message>
</context>
<context>
    <name>tarnex::app::SiteActions</name>
    <message>
        <source>О&amp;бъекты…</source>
        <translation>S&amp;ites…</translation>
    </message>
    <message>
        <source>Список объектов реестра: открыть, добавить, история</source>
        <translation>The register’s sites: open, add, history</translation>
    </message>
    <message>
        <source>&amp;История…</source>
        <translation>Site &amp;history…</translation>
    </message>
    <message>
        <source>Версии открытого объекта и их различия</source>
        <translation>The versions of the open site and how they differ</translation>
    </message>
    <message>
        <source>&amp;Реестр объектов…</source>
        <translation>Site &amp;register…</translation>
    </message>
    <message>
        <source>Где хранится реестр объектов</source>
        <translation>Where the site register is kept</translation>
    </message>
    <message>
        <source>Объект «%1» добавлен в реестр.</source>
        <translation>Site “%1” added to the register.</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Выбор сохранён. Сейчас действует реестр, названный в %1; выбранный будет использоваться при запуске без него.</source>
        <translation>The choice is kept. The register named in %1 is in use now; the chosen one will be used when the program starts without it.</translation>
    </message>
    <message>
        <source>Реестр объектов: %1</source>
        <translation>Site register: %1</translation>
    </message>
    <message>
        <source>Реестр не ответил: объект не открыт, в редакторе всё как было.</source>
        <translation>The register did not answer: the site was not opened, the editor is as it was.</translation>
    </message>
    <message>
        <source>Открытие объекта</source>
        <translation>Opening a site</translation>
    </message>
    <message>
        <source>Открытие объекта «%1»</source>
        <translation>Opening site “%1”</translation>
    </message>
    <message>
        <source>Объект «%1», версия %2</source>
        <translation>Site “%1”, version %2</translation>
    </message>
    <message>
        <source>Новейшая версия объекта теперь %1; правки в редакторе будут объединены с ней при сохранении.</source>
        <translation>The site’s newest version is now %1; the edits in the editor will be merged with it when saved.</translation>
    </message>
    <message>
        <source>Восстановление версии %1</source>
        <translation>Restoring version %1</translation>
    </message>
    <message>
        <source>В редакторе версия %1.</source>
        <translation>The editor holds version %1.</translation>
    </message>
    <message>
        <source>Правки остаются в редакторе; их можно сохранить в файл («Сохранить текущую конфигурацию в файл…»).</source>
        <translation>The edits stay in the editor; they can be saved to a file (“Save the current configuration to a file…”).</translation>
    </message>
    <message>
        <source>Объект «%1» взят из реестра %2, а сейчас выбран реестр %3: новую версию сохранить некуда. Верните прежний реестр в «Настройка» → «Реестр объектов…».
%4</source>
        <translation>Site “%1” comes from the register %2, but the register %3 is chosen now: there is nowhere to save a new version. Choose the earlier register again in “Settings” → “Site register…”.
%4</translation>
    </message>
    <message>
        <source>Реестр открыт только для чтения: новую версию объекта «%1» сохранить нельзя.
%2
%3</source>
        <translation>The register is open for reading only: no new version of site “%1” can be saved.
%2
%3</translation>
    </message>
    <message>
        <source>Сохранение версии</source>
        <translation>Saving a version</translation>
    </message>
    <message>
        <source>Изменений нет: в редакторе версия %1 объекта «%2».</source>
        <translation>No changes: the editor holds version %1 of site “%2”.</translation>
    </message>
    <message>
        <source>Реестр не ответил: версия пока не сохранена, правки в редакторе. Чем закончится сохранение, будет сказано здесь.</source>
        <translation>The register did not answer: the version is not saved yet, the edits are in the editor. How the save ends will be shown here.</translation>
    </message>
    <message>
        <source>Правки остаются в редакторе: сохраните версию снова, когда причина будет устранена, или сохраните их в файл.</source>
        <translation>The edits stay in the editor: save the version again once the cause is removed, or save them to a file.</translation>
    </message>
    <message>
        <source>Сохранена версия %1 объекта «%2».</source>
        <translation>Version %1 of site “%2” saved.</translation>
    </message>
    <message>
        <source>Объединение с версией %1</source>
        <translation>Merge with version %1</translation>
    </message>
    <message>
        <source>Новейшая версия %1 уже такая же: ничего не записано.</source>
        <translation>The newest version %1 is the same already: nothing written.</translation>
    </message>
    <message>
        <source>Версия %1 объекта «%2» сохранена и объединена с версией %3 (%4), сохранённой тем временем: в редакторе объединённая версия %5.</source>
        <translation>Version %1 of site “%2” saved and merged with version %3 (%4), saved meanwhile: the editor holds the merged version %5.</translation>
    </message>
    <message>
        <source>Версия не сохранена: %1</source>
        <translation>The version was not saved: %1</translation>
    </message>
    <message>
        <source>Сохранение завершилось позже: версия %1.</source>
        <translation>The save ended later: version %1.</translation>
    </message>
    <message>
        <source>Сохранение завершилось позже: версия %1, объединённая с версией %2 в версию %3. Откройте объект снова, чтобы получить объединённую.</source>
        <translation>The save ended later: version %1, merged with version %2 into version %3. Open the site again to get the merged one.</translation>
    </message>
    <message>
        <source>Версия не сохранена: тем временем сохранена версия %1 с другими значениями тех же параметров. Сохраните снова, чтобы выбрать значения.</source>
        <translation>The version was not saved: version %1 was saved meanwhile with other values of the same settings. Save again to choose the values.</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Версия %1 (%2)</source>
        <translation>Version %1 (%2)</translation>
    </message>
    <message>
        <source>Правки пересекаются</source>
        <translation>The edits clash</translation>
    </message>
    <message>
        <source>Сохранить с выбранными значениями</source>
        <translation>Save with the chosen values</translation>
    </message>
    <message>
        <source>Пока вы правили версию %1 объекта «%2», сохранена версия %3. Эти параметры изменены в обеих по-разному. Ничего не записано: выберите значения и сохраните, или закройте окно — правки останутся в редакторе.</source>
        <translation>While you edited version %1 of site “%2”, version %3 was saved. These settings were changed differently in both. Nothing is written: choose the values and save, or close the window — the edits stay in the editor.</translation>
    </message>
    <message>
        <source>Было в версии %1</source>
        <translation>Was in version %1</translation>
    </message>
    <message>
        <source>Версия не сохранена: значения не выбраны. Правки остаются в редакторе.</source>
        <translation>The version was not saved: no values were chosen. The edits stay in the editor.</translation>
    </message>
    <message>
        <source>Контроллер другого объекта</source>
        <translation>Another site’s controller</translation>
    </message>
    <message>
        <source>Контроллер на линии (IMEI %1) привязан к объекту «%2», а в редакторе открыт объект «%3».

Записать в него конфигурацию объекта «%3»?</source>
        <translation>The controller on the line (IMEI %1) is bound to the site “%2”, while the editor holds the site “%3”.

Write the configuration of the site “%3” into it?</translation>
    </message>
    <message>
        <source>Программировать</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Объект «%1»: версия %2 сохранена в реестре.</source>
        <translation>Site “%1”: version %2 kept in the register.</translation>
    </message>
    <message>
        <source>Контроллер без объекта</source>
        <translation>A controller without a site</translation>
    </message>
    <message>
        <source>Контроллер с IMEI %1 не привязан ни к одному объекту реестра.

Привязать его к открытому объекту «%2» или завести для него новый объект?</source>
        <translation>The controller with the IMEI %1 is bound to no site of the register.

Bind it to the open site “%2”, or make a new site for it?</translation>
    </message>
    <message>
        <source>Привязать к «%1»</source>
        <translation>Bind to “%1”</translation>
    </message>
    <message>
        <source>Новый объект...</source>
        <translation>New site...</translation>
    </message>
    <message>
        <source>Не привязывать</source>
        <translation>Do not bind</translation>
    </message>
    <message>
        <source>Реестр не ответил: контроллер не привязан.</source>
        <translation>The register did not answer: the controller was not bound.</translation>
    </message>
    <message>
        <source>Привязка контроллера</source>
        <translation>Binding the controller</translation>
    </message>
    <message>
        <source>Контроллер с IMEI %1 привязан к объекту «%2».</source>
        <translation>The controller with the IMEI %1 is bound to the site “%2”.</translation>
    </message>
</context>
<context>
    <name>tarnex::app::TForm1</name>
    <message>
        <source>&amp;Правка</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>Изменения на панели «%1»</source>
        <translation>Changes on the panel “%1”</translation>
    </message>
    <message>
        <source>Стандартная конфигурация</source>
        <translation>Default configuration</translation>
    </message>
    <message>
        <source>Открытие файла %1</source>
        <translation>Opening the file %1</translation>
    </message>
    <message>
        <source>Открытие резервной копии</source>
        <translation>Opening a backup</translation>
    </message>
    <message>
        <source>Файлы конфигурации (*.cnt)</source>
        <translation>Configuration files (*.cnt)</translation>
    </message>
    <message>
        <source>Сохранение конфигурации</source>
        <translation>Save the configuration</translation>
    </message>
    <message>
        <source>Открытие файла конфигурации</source>
        <translation>Open a configuration file</translation>
    </message>
    <message>
        <source>Установить стандартную конфигурацию</source>
        <translation>Set the standard configuration</translation>
    </message>
    <message>
        <source>Открыть файл конфигурации</source>
        <translation>Open a configuration file</translation>
    </message>
    <message>
        <source>Сохранить текущую конфигурацию в файл</source>
        <translation>Save the current configuration to a file</translation>
    </message>
    <message>
        <source>Настройка COM порта</source>
        <translation>COM port settings</translation>
    </message>
    <message>
        <source>Загрузить конфигурацию в контроллер</source>
        <translation>Load the configuration into the controller</translation>
    </message>
    <message>
        <source>Считать конфигурацию контроллера</source>
        <translation>Read the controller&apos;s configuration</translation>
    </message>
    <message>
        <source>Считать</source>
        <translation>Read</translation>
    </message>
    <message>
        <source>Сравнить текущую конфигурацию с конфигурацией контроллера</source>
        <translation>Compare the current configuration with the controller&apos;s</translation>
    </message>
    <message>
        <source>Сравнить</source>
        <translation>Compare</translation>
    </message>
    <message>
        <source>Считать IMEI GSM контроллера</source>
        <translation>Read the GSM controller&apos;s IMEI</translation>
    </message>
    <message>
        <source>Клеммы подключения датчиков</source>
        <translation>Sensor terminals</translation>
    </message>
    <message>
        <source>Клеммы подключения внешней нагрузки к реле</source>
        <translation>Terminals for external loads on the relays</translation>
    </message>
    <message>
        <source>Неизвестный формат файла</source>
        <translation>Unknown file format</translation>
    </message>
    <message>
        <source>Невозможно открыть файл</source>
        <translation>Cannot open the file</translation>
    </message>
    <message>
        <source>Файл уже существует, заменить?</source>
        <translation>The file already exists. Replace it?</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл</source>
        <translation>Cannot save the file</translation>
    </message>
    <message>
        <source>Резервные копии</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Невозможно открыть файл %1</source>
        <translation>Cannot open the file %1</translation>
    </message>
    <message>
        <source>Различия с резервной копией</source>
        <translation>Differences from the backup</translation>
    </message>
    <message>
        <source>Значение в копии</source>
        <translation>Value in the backup</translation>
    </message>
    <message>
        <source>Взять из копии</source>
        <translation>Take from the backup</translation>
    </message>
    <message>
        <source>Текущая конфигурация не сохранена, копия не открыта: </source>
        <translation>The current configuration was not saved, the backup was not opened: </translation>
    </message>
    <message>
        <source>Резервные копии конфигураций контроллеров</source>
        <translation>Backups of controller configurations</translation>
    </message>
    <message>
        <source>Журнал обменов с контроллерами</source>
        <translation>Log of exchanges with controllers</translation>
    </message>
    <message>
        <source>Записать в контроллер только отличия, сохранив его резервную копию</source>
        <translation>Write only the differences to the controller, keeping its backup</translation>
    </message>
    <message>
        <source>Сохранить в открытый файл</source>
        <translation>Save to the open file</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Настройка</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Контроллер</source>
        <translation>&amp;Controller</translation>
    </message>
    <message>
        <source>&amp;Отменить</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>&amp;Повторить</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>&amp;Установить стандартную конфигурацию</source>
        <translation>Set the stan&amp;dard configuration</translation>
    </message>
    <message>
        <source>&amp;Открыть файл конфигурации...</source>
        <translation>&amp;Open a configuration file...</translation>
    </message>
    <message>
        <source>Сохранить текущую &amp;конфигурацию в файл...</source>
        <translation>Save the current configuration to &amp;a file...</translation>
    </message>
    <message>
        <source>&amp;Резервные копии…</source>
        <translation>&amp;Backups…</translation>
    </message>
    <message>
        <source>&amp;Журнал операций…</source>
        <translation>Operation &amp;log…</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>&amp;Закрыть          Alt+F4</source>
        <translation>&amp;Close          Alt+F4</translation>
    </message>
    <message>
        <source>&amp;COM порт...</source>
        <translation>&amp;COM port...</translation>
    </message>
    <message>
        <source>&amp;Программировать</source>
        <translation>&amp;Program</translation>
    </message>
    <message>
        <source>Программировать &amp;изменения</source>
        <translation>Program c&amp;hanges</translation>
    </message>
    <message>
        <source>&amp;Считать конфигурацию</source>
        <translation>&amp;Read configuration</translation>
    </message>
    <message>
        <source>Сра&amp;внить конфигурацию</source>
        <translation>&amp;Compare configuration</translation>
    </message>
    <message>
        <source>Показать &amp;IMEI</source>
        <translation>Show &amp;IMEI</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>Последние &amp;файлы</source>
        <translation>&amp;Recent files</translation>
    </message>
    <message>
        <source>&amp;Язык / Language</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>Резервная копия: %1</source>
        <translation>Backup: %1</translation>
    </message>
    <message>
        <source>Невозможно сохранить файл %1
Изменения конфигурации не сохранены.</source>
        <translation>Cannot save the file %1
The configuration changes are not saved.</translation>
    </message>
    <message>
        <source>Сохранить изменения в %1?</source>
        <translation>Save the changes to %1?</translation>
    </message>
    <message>
        <source>Экспорт журнала</source>
        <translation>Journal export</translation>
    </message>
    <message>
        <source>Файлы CSV (*.csv)</source>
        <translation>CSV files (*.csv)</translation>
    </message>
</context>
<context>
    <name>tarnex::editor::ClockPanel</name>
    <message>
        <source>Часы, тестовые и информационные сообщения</source>
        <translation>Clock, test and info messages</translation>
    </message>
    <message>
        <source> Текущее время и дата </source>
        <translation> Current time and date </translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Синхро.</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>Контроллер</source>
        <translation>Controller</translation>
    </message>
    <message>
        <source>Компьютер</source>
        <translation>Computer</translation>
    </message>
    <message>
        <source> Точки выдачи тестового и инф-го сообщений,  ЧЧ:ММ - Ч </source>
        <translation> Times of the test and info messages,  HH:MM - D </translation>
    </message>
    <message>
        <source>Точка </source>
        <translation>Point </translation>
    </message>
    <message>
        <source>Тестовое</source>
        <translation>Test</translation>
    </message>
    <message>
        <source>Информационное</source>
        <translation>Info</translation>
    </message>
    <message>
        <source> Состав информационного сообщения </source>
        <translation> Content of the info message </translation>
    </message>
    <message>
        <source>Вх.</source>
        <translation>In </translation>
    </message>
    <message>
        <source>Реле </source>
        <translation>Relay </translation>
    </message>
    <message>
        <source>Вых.</source>
        <translation>Out </translation>
    </message>
    <message>
        <source>Не верно установлено число</source>
        <translation>The day is wrong</translation>
    </message>
    <message>
        <source>Не верно установлен месяц</source>
        <translation>The month is wrong</translation>
    </message>
    <message>
        <source>Не верно установлен год</source>
        <translation>The year is wrong</translation>
    </message>
    <message>
        <source>Не верно установлены часы</source>
        <translation>The hours are wrong</translation>
    </message>
    <message>
        <source>Не верно установлены минуты</source>
        <translation>The minutes are wrong</translation>
    </message>
    <message>
        <source>Установка времени и даты</source>
        <translation>Setting the time and date</translation>
    </message>
</context>
<context>
    <name>tarnex::editor::ConnectionPanel</name>
    <message>
        <source>Вх.%1</source>
        <translation>In %1</translation>
    </message>
    <message>
        <source>ОХРАНА %1</source>
        <translation>ARM %1</translation>
    </message>
    <message>
        <source>НАБЛЮДЕНИЕ %1</source>
        <translation>DISARM %1</translation>
    </message>
    <message>
        <source>Неисправность питания</source>
        <translation>Power fault</translation>
    </message>
    <message>
        <source>Неиспр. питания / баланс</source>
        <translation>Power fault / balance</translation>
    </message>
    <message>
        <source>Тестовое сообщение</source>
        <translation>Test message</translation>
    </message>
    <message>
        <source>Тест/инфо. сообщение</source>
        <translation>Test/info message</translation>
    </message>
    <message>
        <source>Тип соединения</source>
        <translation>Connection type</translation>
    </message>
    <message>
        <source>Для доставки достаточно дозвониться</source>
        <translation>A connected call counts as delivered</translation>
    </message>
    <message>
        <source>Нет избыточного оповещения о смене режима (охр./набл.)</source>
        <translation>No redundant mode change notice (arm/disarm)</translation>
    </message>
    <message>
        <source>Не оповещать о смене режима, если управление производилось дозвоном с этого соединения</source>
        <translation>No mode change notice when the mode was changed by a call from this connection</translation>
    </message>
    <message>
        <source>Номер</source>
        <translation>Number</translation>
    </message>
    <message>
        <source>принадлежит группе</source>
        <translation>belongs to group</translation>
    </message>
    <message>
        <source>Количество</source>
        <translation>Count</translation>
    </message>
    <message>
        <source>Снять данные с передачи, если не переданны за</source>
        <translation>Drop the data if not sent within</translation>
    </message>
    <message>
        <source>Продолжительность соединения</source>
        <translation>Call duration</translation>
    </message>
    <message>
        <source> Дозвон </source>
        <translation> Calls </translation>
    </message>
    <message>
        <source>Приоритет</source>
        <translation>Transport</translation>
    </message>
    <message>
        <source>транспорта</source>
        <translation>priority</translation>
    </message>
    <message>
        <source>Входящий</source>
        <translation>Incoming</translation>
    </message>
    <message>
        <source>вызов</source>
        <translation>call</translation>
    </message>
</context>
<context>
    <name>tarnex::editor::DifferencesDialog</name>
    <message>
        <source> с</source>
        <translation> s</translation>
    </message>
    <message>
        <source> мин</source>
        <translation> min</translation>
    </message>
    <message>
        <source>да</source>
        <translation>yes</translation>
    </message>
    <message>
        <source>нет</source>
        <translation>no</translation>
    </message>
    <message>
        <source>(пусто)</source>
        <translation>(empty)</translation>
    </message>
    <message>
        <source>Ключ %1: </source>
        <translation>Key %1: </translation>
    </message>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>Значение в образе</source>
        <translation>Value in the image</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Различий нет</source>
        <translation>No differences</translation>
    </message>
    <message>
        <source>Различающихся параметров: %1</source>
        <translation>Settings that differ: %1</translation>
    </message>
    <message>
        <source>(код %1)</source>
        <translation>(code %1)</translation>
    </message>
    <message>
        <source>Выбрать все</source>
        <translation>Tick all</translation>
    </message>
    <message>
        <source>Снять все</source>
        <translation>Untick all</translation>
    </message>
    <message>
        <source>Ваше значение</source>
        <translation>Your value</translation>
    </message>
    <message>
        <source>резерв</source>
        <translation>reserved</translation>
    </message>
    <message>
        <source>Параметров, изменённых с обеих сторон по-разному: %1. В отмеченных строках будет взято значение из столбца «%2», в остальных останется ваше.</source>
        <translation>Settings changed differently on both sides: %1. Ticked rows take the value of the column “%2”, the others keep yours.</translation>
    </message>
</context>
<context>
    <name>tarnex::editor::GeneralPanel</name>
    <message>
        <source>Всегда пдтверждать выполнение SMS команды</source>
        <translation>Always confirm an SMS command</translation>
    </message>
    <message>
        <source>SMS управление только с телефонов из списка</source>
        <translation>SMS control only from listed phones</translation>
    </message>
    <message>
        <source>DTMF управление только с телефонов из списка</source>
        <translation>DTMF control only from listed phones</translation>
    </message>
    <message>
        <source>МТС</source>
        <translation>MTS</translation>
    </message>
    <message>
        <source>Билайн</source>
        <translation>Beeline</translation>
    </message>
    <message>
        <source>Мегафон</source>
        <translation>MegaFon</translation>
    </message>
    <message>
        <source>Установить</source>
        <translation>Set</translation>
    </message>
    <message>
        <source>Установить PIN-код и попытаться зарегистрироваться в сети</source>
        <translation>Set the PIN code and try to register in the network</translation>
    </message>
    <message>
        <source> SIM карта и доступ </source>
        <translation> SIM card and access </translation>
    </message>
    <message>
        <source>PIN код</source>
        <translation>PIN code</translation>
    </message>
    <message>
        <source>Номер телефона SMS центра</source>
        <translation>SMS centre number</translation>
    </message>
    <message>
        <source>Пароль доступа для SMS управления</source>
        <translation>SMS control password</translation>
    </message>
    <message>
        <source>Пароль доступа для DTMF управления</source>
        <translation>DTMF control password</translation>
    </message>
    <message>
        <source> Управление </source>
        <translation> Control </translation>
    </message>
    <message>
        <source> Принцип чередования соединений при дозвоне </source>
        <translation> Order of connections when dialling </translation>
    </message>
    <message>
        <source> Предустановленные шаблоны </source>
        <translation> Presets </translation>
    </message>
    <message>
        <source> Контроль баланса </source>
        <translation> Balance check </translation>
    </message>
    <message>
        <source>Ключевое слово для идентификации сообщения о балансе</source>
        <translation>Key word identifying the balance message</translation>
    </message>
    <message>
        <source>Формировать оповещение при значении равном или меньше (0 - 65535)</source>
        <translation>Notify at or below (0 - 65535)</translation>
    </message>
    <message>
        <source>Команда запроса</source>
        <translation>Request command</translation>
    </message>
    <message>
        <source>Установка PIN-кода</source>
        <translation>Setting the PIN</translation>
    </message>
    <message>
        <source>PIN-код SIM карты состоит из 4-8 цифр. Введите его в поле «PIN код» и нажмите «Установить».</source>
        <translation>A SIM card&apos;s PIN has 4 to 8 digits. Type it into the “PIN code” field and press “Set”.</translation>
    </message>
    <message>
        <source>Осталась 1 попытка: неверный PIN заблокирует карту.
Отправить PIN-код в контроллер?</source>
        <translation>1 attempt left: a wrong PIN will block the card.
Send the PIN to the controller?</translation>
    </message>
</context>
<context>
    <name>tarnex::editor::InputPanel</name>
    <message>
        <source>0 В</source>
        <translation>0 V</translation>
    </message>
    <message>
        <source>Множитель приведения</source>
        <translation>Scaling factor</translation>
    </message>
    <message>
        <source>Со средней точкой</source>
        <translation>With a midpoint</translation>
    </message>
    <message>
        <source>Всегда контролировать этот вход (24 часа в сутки)</source>
        <translation>Always watch this input (24 hours a day)</translation>
    </message>
    <message>
        <source>Все выходы/реле управляется тревожным событием</source>
        <translation>All outputs/relays follow the alarm event</translation>
    </message>
    <message>
        <source>Устанавливать голосовое соединение по номеру 1 из списка</source>
        <translation>Make a voice call to number 1 of the list</translation>
    </message>
    <message>
        <source>Тип входа</source>
        <translation>Input type</translation>
    </message>
    <message>
        <source>Название входа</source>
        <translation>Input name</translation>
    </message>
    <message>
        <source>Название
активного
состояния входа</source>
        <translation>Name of the
input&apos;s
active state</translation>
    </message>
    <message>
        <source>Название
пассивного
состояния входа</source>
        <translation>Name of the
input&apos;s
passive state</translation>
    </message>
    <message>
        <source>Верхняя граница</source>
        <translation>Upper limit</translation>
    </message>
    <message>
        <source>Нижняя граница</source>
        <translation>Lower limit</translation>
    </message>
    <message>
        <source>Текущее значение</source>
        <translation>Current value</translation>
    </message>
    <message>
        <source>Задержка выдачи сигнального
сообщения и управления выходами
при активизации входа, С</source>
        <translation>Delay of the alarm message
and of the outputs
when the input goes active, s</translation>
    </message>
    <message>
        <source>Время восстановления опроса
датчика после срабатывания, Мин</source>
        <translation>Sensor polling resumes
after a trigger, min</translation>
    </message>
    <message>
        <source>В одной охранной сессии
формировать тревожные сообщения</source>
        <translation>Alarm messages in
one armed session</translation>
    </message>
    <message>
        <source>Время усреднения
входного сгнала</source>
        <translation>Input signal
averaging time</translation>
    </message>
    <message>
        <source> При переходе в акт. сост. </source>
        <translation> On going active </translation>
    </message>
    <message>
        <source> При переходе в пасс. сост. </source>
        <translation> On going passive </translation>
    </message>
    <message>
        <source>Активный входной уровень</source>
        <translation>Active input level</translation>
    </message>
    <message>
        <source>Устанавливать голосовое соединение по номеру %1 из списка</source>
        <translation>Make a voice call to number %1 of the list</translation>
    </message>
    <message>
        <source>График…</source>
        <translation>Chart…</translation>
    </message>
    <message>
        <source>Показания входа за последние минуты на графике</source>
        <translation>The input&apos;s readings of the last minutes on a chart</translation>
    </message>
</context>
<context>
    <name>tarnex::editor::KeyGrid</name>
    <message>
        <source>П</source>
        <translation>P</translation>
    </message>
    <message>
        <source>Код ключа TOUCH</source>
        <translation>TOUCH key code</translation>
    </message>
    <message>
        <source>Имя пользователя</source>
        <translation>User name</translation>
    </message>
</context>
<context>
    <name>tarnex::editor::OutputPanel</name>
    <message>
        <source>Разрешено</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Разрешен</source>
        <translation>Enabled</translation>
    </message>
    <message>
        <source>Название</source>
        <translation>Name</translation>
    </message>
    <message>
        <source> Тип коммутации </source>
        <translation> Switching </translation>
    </message>
    <message>
        <source>уровень</source>
        <translation>level</translation>
    </message>
    <message>
        <source>импульс</source>
        <translation>pulse</translation>
    </message>
    <message>
        <source>Сек.</source>
        <translation>s</translation>
    </message>
    <message>
        <source>Разрешено управлять командами по SMS</source>
        <translation>SMS commands allowed</translation>
    </message>
    <message>
        <source>Разрешено управлять по DTMF</source>
        <translation>DTMF control allowed</translation>
    </message>
    <message>
        <source>Инверсия выхода</source>
        <translation>Inverted output</translation>
    </message>
</context>
<context>
    <name>tarnex::editor::PerimeterPanel</name>
    <message>
        <source>Название периметра</source>
        <translation>Perimeter name</translation>
    </message>
    <message>
        <source>Задержка перехода в режим ОХРАНА после касания ключем TouchMemory, С</source>
        <translation>Delay before ARMED after a TouchMemory key, s</translation>
    </message>
    <message>
        <source>В сообщении передавать</source>
        <translation>Send in the message</translation>
    </message>
    <message>
        <source>Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе 1</source>
        <translation>Show the mode (ARMED/DISARMED) on output 1</translation>
    </message>
    <message>
        <source>Режим (ОХРАНА/НАБЛЮДЕНИЕ) отображается на выходе ARM</source>
        <translation>The mode (ARMED/DISARMED) is shown on the ARM output</translation>
    </message>
    <message>
        <source>При переходе в реж. ОХРАНА </source>
        <translation> On ARM </translation>
    </message>
    <message>
        <source> Переход в НАБЛЮДЕНИЕ </source>
        <translation> On DISARM </translation>
    </message>
    <message>
        <source> Связанные с периметром входы </source>
        <translation> Inputs linked to the perimeter </translation>
    </message>
    <message>
        <source>Вх.</source>
        <translation>In </translation>
    </message>
    <message>
        <source>Экспорт ключей…</source>
        <translation>Export keys…</translation>
    </message>
    <message>
        <source>Сохранить таблицу ключей в файл CSV</source>
        <translation>Save the key table to a CSV file</translation>
    </message>
    <message>
        <source>Импорт ключей…</source>
        <translation>Import keys…</translation>
    </message>
    <message>
        <source>Заменить таблицу ключей списком из файла CSV</source>
        <translation>Replace the key table with a list from a CSV file</translation>
    </message>
    <message>
        <source>Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе </source>
        <translation>Show the mode (ARMED/DISARMED) on output </translation>
    </message>
</context>
<context>
    <name>tarnex::editor::PowerPanel</name>
    <message>
        <source> Внешнее питание </source>
        <translation> External power </translation>
    </message>
    <message>
        <source>Формировать сообщение при падении</source>
        <translation>Message on failure</translation>
    </message>
    <message>
        <source>Формировать сообщение при восстановлении</source>
        <translation>Message on recovery</translation>
    </message>
    <message>
        <source>Время усреднения сигнала</source>
        <translation>Signal averaging time</translation>
    </message>
    <message>
        <source>Формировать сообщения не чаще</source>
        <translation>Messages no more often than</translation>
    </message>
    <message>
        <source> Аккумулятор </source>
        <translation> Battery </translation>
    </message>
    <message>
        <source>Формировать сообщение при разряде</source>
        <translation>Message on discharge</translation>
    </message>
    <message>
        <source>Считать разрядом значение меньше или равное, %</source>
        <translation>Discharged at or below, %</translation>
    </message>
    <message>
        <source> Индикация </source>
        <translation> Indication </translation>
    </message>
    <message>
        <source>Индикатор IN8 показывает уровень принимаемого сигнала</source>
        <translation>IN8 indicator shows the received signal level</translation>
    </message>
    <message>
        <source>Выключить все индикаторы, кроме POWER/NET и ARM</source>
        <translation>All indicators off except POWER/NET and ARM</translation>
    </message>
    <message>
        <source>Показывать прошедшую активность входов вспышками</source>
        <translation>Show past input activity as flashes</translation>
    </message>
</context>
<context>
    <name>tarnex::linkui::BackupsDialog</name>
    <message>
        <source>IMEI неизвестен</source>
        <translation>IMEI unknown</translation>
    </message>
    <message>
        <source>Конфигурация программы</source>
        <translation>Program&apos;s configuration</translation>
    </message>
    <message>
        <source>Резервные копии</source>
        <translation>Backups</translation>
    </message>
    <message>
        <source>Папка: </source>
        <translation>Folder: </translation>
    </message>
    <message>
        <source>Контроллер, время</source>
        <translation>Controller, time</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Резервных копий пока нет: они сохраняются при каждом чтении конфигурации контроллера.</source>
        <translation>No backups yet: one is kept at every read of a controller&apos;s configuration.</translation>
    </message>
    <message>
        <source>Открыть в программе</source>
        <translation>Open in the program</translation>
    </message>
    <message>
        <source>Заменить текущую конфигурацию копией; текущая сохраняется как резервная копия</source>
        <translation>Replace the current configuration with the backup; the current one is kept as a backup</translation>
    </message>
    <message>
        <source>Сравнить с программой</source>
        <translation>Compare with the program</translation>
    </message>
    <message>
        <source>Показать параметры, которыми текущая конфигурация отличается от копии</source>
        <translation>Show the settings in which the current configuration differs from the backup</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
</context>
<context>
    <name>tarnex::linkui::JournalDialog</name>
    <message>
        <source>Журнал операций</source>
        <translation>Operation log</translation>
    </message>
    <message>
        <source>Все контроллеры</source>
        <translation>All controllers</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Порт</source>
        <translation>Port</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Результат</source>
        <translation>Result</translation>
    </message>
    <message>
        <source>Записано байт</source>
        <translation>Bytes written</translation>
    </message>
    <message>
        <source>Резервная копия</source>
        <translation>Backup</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Контроллер:</source>
        <translation>Controller:</translation>
    </message>
    <message>
        <source>Файл</source>
        <translation>File</translation>
    </message>
    <message>
        <source>Экспорт CSV…</source>
        <translation>Export CSV…</translation>
    </message>
    <message>
        <source>Сохранить записи выбранного контроллера в файл CSV для таблиц</source>
        <translation>Save the chosen controller&apos;s entries to a CSV file for spreadsheets</translation>
    </message>
</context>
<context>
    <name>tarnex::linkui::TFormReadWriteAtion</name>
    <message>
        <source>Передача данных</source>
        <translation>Data transfer</translation>
    </message>
    <message>
        <source>Закрыть</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Скопировать в буфер</source>
        <translation>Copy</translation>
    </message>
</context>
<context>
    <name>tarnex::monitorui::InputChartWindow</name>
    <message>
        <source>Вход %1</source>
        <translation>Input %1</translation>
    </message>
    <message>
        <source>последние %1 мин</source>
        <translation>last %1 min</translation>
    </message>
    <message>
        <source>Сохранить CSV…</source>
        <translation>Save CSV…</translation>
    </message>
    <message>
        <source>Сохранить все показания входа, записанные за время работы программы, в файл CSV</source>
        <translation>Save all the input&apos;s readings recorded while the program runs to a CSV file</translation>
    </message>
    <message>
        <source>Показания входа записываются, пока его панель открыта и контроллер отвечает.</source>
        <translation>The input&apos;s readings are recorded while its panel is open and the controller answers.</translation>
    </message>
    <message>
        <source>Зона тревоги</source>
        <translation>Alarm zone</translation>
    </message>
    <message>
        <source>Верхняя граница</source>
        <translation>Upper limit</translation>
    </message>
    <message>
        <source>Нижняя граница</source>
        <translation>Lower limit</translation>
    </message>
    <message>
        <source>Показания</source>
        <translation>Readings</translation>
    </message>
    <message>
        <source>График: %1</source>
        <translation>Chart: %1</translation>
    </message>
    <message>
        <source>Температура, %1</source>
        <translation>Temperature, %1</translation>
    </message>
    <message>
        <source>Значение (шкала ±%1)</source>
        <translation>Value (scale ±%1)</translation>
    </message>
    <message>
        <source>Значение (полная шкала %1)</source>
        <translation>Value (full scale %1)</translation>
    </message>
    <message>
        <source>Напряжение, В</source>
        <translation>Voltage, V</translation>
    </message>
</context>
<context>
    <name>tarnex::regui::RegisterSettingsDialog</name>
    <message>
        <source>Реестр объектов</source>
        <translation>Site register</translation>
    </message>
    <message>
        <source>&amp;Файл на этом компьютере (по умолчанию):</source>
        <translation>A &amp;file on this computer (the default):</translation>
    </message>
    <message>
        <source>&amp;Другой реестр:</source>
        <translation>A&amp;nother register:</translation>
    </message>
    <message>
        <source>host=db dbname=tarnex   или   имя службы   или   /путь/к/реестру.sqlite</source>
        <translation>host=db dbname=tarnex   or   a service name   or   /path/to/register.sqlite</translation>
    </message>
    <message>
        <source>Для общего реестра на сервере PostgreSQL: строка подключения libpq («host=db dbname=tarnex», «postgresql://db/tarnex») или имя службы из файла служб. Для другого файла SQLite: путь к нему.</source>
        <translation>For a team register on a PostgreSQL server: a libpq connection string (“host=db dbname=tarnex”, “postgresql://db/tarnex”) or a service name from the service file. For another SQLite file: its path.</translation>
    </message>
    <message>
        <source>Пароль базы данных программа не хранит и не принимает в строке подключения. PostgreSQL берёт его своими средствами: файл паролей ~/.pgpass, файл служб ~/.pg_service.conf, вход под именем пользователя системы (peer) или сертификат.</source>
        <translation>The program neither keeps a database password nor takes one in the connection string. PostgreSQL gets it by its own means: the password file ~/.pgpass, the service file ~/.pg_service.conf, logging in as the system user (peer) or a certificate.</translation>
    </message>
    <message>
        <source>Сейчас используется реестр, названный в командной строке (--register): %1. Выбор ниже будет действовать при запуске без --register.</source>
        <translation>The register named on the command line (--register) is in use now: %1. The choice below applies when the program starts without --register.</translation>
    </message>
    <message>
        <source>Сейчас используется реестр, названный в переменной окружения %1: %2. Выбор ниже будет действовать, когда она не задана.</source>
        <translation>The register named in the environment variable %1 is in use now: %2. The choice below applies when it is not set.</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Введите строку подключения, имя службы или путь к файлу реестра — или выберите файл по умолчанию.</source>
        <translation>Type a connection string, a service name or the path of a register file — or choose the default file.</translation>
    </message>
</context>
<context>
    <name>tarnex::regui::SaveVersionDialog</name>
    <message>
        <source>Сохранение версии</source>
        <translation>Saving a version</translation>
    </message>
    <message>
        <source>Новая версия объекта «%1» (изменена версия %2).</source>
        <translation>A new version of site “%1” (an edit of version %2).</translation>
    </message>
    <message>
        <source>&amp;Комментарий (необязательно):</source>
        <translation>&amp;Comment (optional):</translation>
    </message>
    <message>
        <source>что изменено и зачем</source>
        <translation>what was changed and why</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>&amp;Save</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>tarnex::regui::SiteDetailsDialog</name>
    <message>
        <source>Новый объект</source>
        <translation>New site</translation>
    </message>
    <message>
        <source>Объект «%1»</source>
        <translation>Site “%1”</translation>
    </message>
    <message>
        <source>&amp;Название:</source>
        <translation>&amp;Name:</translation>
    </message>
    <message>
        <source>&amp;Адрес:</source>
        <translation>&amp;Address:</translation>
    </message>
    <message>
        <source>&amp;Заказчик:</source>
        <translation>C&amp;ustomer:</translation>
    </message>
    <message>
        <source>&amp;Контакт:</source>
        <translation>&amp;Contact:</translation>
    </message>
    <message>
        <source>человек, телефон</source>
        <translation>a person, a phone number</translation>
    </message>
    <message>
        <source>&amp;Группа:</source>
        <translation>&amp;Group:</translation>
    </message>
    <message>
        <source>например, Москва/Север</source>
        <translation>e.g. Moscow/North</translation>
    </message>
    <message>
        <source>&amp;Метки:</source>
        <translation>&amp;Tags:</translation>
    </message>
    <message>
        <source>через запятую</source>
        <translation>separated by commas</translation>
    </message>
    <message>
        <source>&amp;IMEI контроллера:</source>
        <translation>Controller’s &amp;IMEI:</translation>
    </message>
    <message>
        <source>14–16 цифр; пусто, если контроллер не назначен</source>
        <translation>14–16 digits; empty when no controller is bound</translation>
    </message>
    <message>
        <source>&amp;Примечания:</source>
        <translation>Note&amp;s:</translation>
    </message>
    <message>
        <source>&amp;Шаблон: предлагать как начало новых объектов</source>
        <translation>Te&amp;mplate: offer it as the start of new sites</translation>
    </message>
    <message>
        <source>Первая версия конфигурации</source>
        <translation>First version of the configuration</translation>
    </message>
    <message>
        <source>конфигурация из &amp;редактора</source>
        <translation>the configuration in the &amp;editor</translation>
    </message>
    <message>
        <source>из ша&amp;блона:</source>
        <translation>from a tem&amp;plate:</translation>
    </message>
    <message>
        <source>&amp;стандартная конфигурация</source>
        <translation>the standard configu&amp;ration</translation>
    </message>
    <message>
        <source>Шаблонов пока нет: отметьте объект как шаблон в его свойствах.</source>
        <translation>There are no templates yet: mark a site as a template in its particulars.</translation>
    </message>
    <message>
        <source>необязательно</source>
        <translation>optional</translation>
    </message>
    <message>
        <source>К&amp;омментарий:</source>
        <translation>C&amp;omment:</translation>
    </message>
    <message>
        <source>&amp;Добавить</source>
        <translation>A&amp;dd</translation>
    </message>
    <message>
        <source>&amp;Сохранить</source>
        <translation>Sa&amp;ve</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Введите название объекта: по нему объект ищут в списке.</source>
        <translation>Type the site’s name: the list is searched by it.</translation>
    </message>
    <message>
        <source>IMEI состоит из 14–16 цифр (его показывает «Показать IMEI», F10); оставьте поле пустым, если контроллер ещё не назначен.</source>
        <translation>An IMEI is 14–16 digits (“Show IMEI”, F10, shows it); leave the field empty when no controller is bound yet.</translation>
    </message>
    <message>
        <source>Реестр не ответил. Проверьте список объектов, прежде чем пробовать снова: действие могло завершиться позже.</source>
        <translation>The register did not answer. Look at the list of sites before trying again: the action may have ended later.</translation>
    </message>
</context>
<context>
    <name>tarnex::regui::SiteListDialog</name>
    <message>
        <source>Объекты</source>
        <translation>Sites</translation>
    </message>
    <message>
        <source>&amp;Поиск:</source>
        <translation>&amp;Search:</translation>
    </message>
    <message>
        <source>название, адрес, заказчик, группа, IMEI или телефон</source>
        <translation>name, address, customer, group, IMEI or phone number</translation>
    </message>
    <message>
        <source>&amp;Открыть</source>
        <translation>&amp;Open</translation>
    </message>
    <message>
        <source>&amp;История…</source>
        <translation>&amp;History…</translation>
    </message>
    <message>
        <source>&amp;Добавить…</source>
        <translation>&amp;Add…</translation>
    </message>
    <message>
        <source>Из&amp;менить…</source>
        <translation>&amp;Edit…</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>Загрузка списка объектов…</source>
        <translation>Loading the list of sites…</translation>
    </message>
    <message>
        <source>Объектов: %1</source>
        <translation>Sites: %1</translation>
    </message>
    <message>
        <source>Найдено объектов: %1 из %2</source>
        <translation>Sites found: %1 of %2</translation>
    </message>
    <message>
        <source>Реестр открыт только для чтения: объекты можно смотреть, но не добавлять и не изменять.
%1</source>
        <translation>The register is open for reading only: sites can be viewed, but not added or changed.
%1</translation>
    </message>
    <message>
        <source>Список может быть неполным.</source>
        <translation>The list may be incomplete.</translation>
    </message>
    <message>
        <source>Список объектов не получен.</source>
        <translation>The list of sites could not be loaded.</translation>
    </message>
</context>
<context>
    <name>tarnex::regui::SiteListModel</name>
    <message>
        <source>%1 (шаблон)</source>
        <translation>%1 (template)</translation>
    </message>
    <message>
        <source>Объект</source>
        <translation>Site</translation>
    </message>
    <message>
        <source>Адрес</source>
        <translation>Address</translation>
    </message>
    <message>
        <source>Заказчик</source>
        <translation>Customer</translation>
    </message>
</context>
<context>
    <name>tarnex::regui::VersionHistoryDialog</name>
    <message>
        <source>История объекта «%1»</source>
        <translation>History of site “%1”</translation>
    </message>
    <message>
        <source>Версия</source>
        <translation>Version</translation>
    </message>
    <message>
        <source>Время</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>Оператор</source>
        <translation>Operator</translation>
    </message>
    <message>
        <source>Действие</source>
        <translation>Action</translation>
    </message>
    <message>
        <source>Комментарий</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>Из версии</source>
        <translation>From version</translation>
    </message>
    <message>
        <source>Узел</source>
        <translation>Node</translation>
    </message>
    <message>
        <source>Параметр</source>
        <translation>Setting</translation>
    </message>
    <message>
        <source>&amp;Восстановить</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>&amp;Закрыть</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>%1
Порт: %2</source>
        <translation>%1
Port: %2</translation>
    </message>
    <message>
        <source>Для сравнения выберите одну или две версии.</source>
        <translation>Choose one or two versions to compare.</translation>
    </message>
    <message>
        <source>Версия %1 — первая: сравнивать её не с чем.</source>
        <translation>Version %1 is the first: there is nothing to compare it with.</translation>
    </message>
    <message>
        <source>Загрузка версий…</source>
        <translation>Loading the versions…</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>Версии %1 и %2 не различаются.</source>
        <translation>Versions %1 and %2 do not differ.</translation>
    </message>
    <message>
        <source>Версия %2 отличается от версии %1 в параметрах: %3</source>
        <translation>Version %2 differs from version %1 in settings: %3</translation>
    </message>
    <message>
        <source>Это и есть новейшая версия.</source>
        <translation>This is the newest version.</translation>
    </message>
    <message>
        <source>Сделать выбранную версию новейшей (новой версией; история сохраняется)</source>
        <translation>Make the chosen version the newest (as a new version; the history stays)</translation>
    </message>
    <message>
        <source>восстановлена версия %1</source>
        <translation>version %1 restored</translation>
    </message>
    <message>
        <source>Реестр не ответил; восстановление могло завершиться позже. Откройте историю снова.</source>
        <translation>The register did not answer; the restore may have ended later. Open the history again.</translation>
    </message>
    <message>
        <source>Версия %1 восстановлена как версия %2 и объединена с версией %3, сохранённой тем временем.</source>
        <translation>Version %1 restored as version %2 and merged with version %3, saved meanwhile.</translation>
    </message>
    <message>
        <source>Версия %1 восстановлена как версия %2.</source>
        <translation>Version %1 restored as version %2.</translation>
    </message>
    <message>
        <source>Новейшая версия уже такая же, как версия %1: ничего не записано.</source>
        <translation>The newest version is the same as version %1 already: nothing written.</translation>
    </message>
    <message>
        <source>Тем временем сохранена версия %1, и в ней по-другому изменены те же параметры: ничего не записано. Посмотрите новую версию в списке и выберите снова.</source>
        <translation>Version %1 was saved meanwhile, with the same settings changed another way: nothing written. Look at the new version in the list and choose again.</translation>
    </message>
</context>
<context>
    <name>tarnex::serialui::TFormCOMPortConfig</name>
    <message>
        <source>Выбор COM порта</source>
        <translation>COM port</translation>
    </message>
    <message>
        <source>Обновить</source>
        <translation>Refresh</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
