<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="ru">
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
        <source>Различия с контроллером…</source>
        <translation>Differences from the controller…</translation>
    </message>
    <message>
        <source>Показать параметры, которыми конфигурация отличается от контроллера</source>
        <translation>Show the settings in which the configuration differs from the controller</translation>
    </message>
    <message>
        <source>Сравнить с файлом…</source>
        <translation>Compare with a file…</translation>
    </message>
    <message>
        <source>Показать параметры, которыми конфигурация отличается от файла</source>
        <translation>Show the settings in which the configuration differs from the file</translation>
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
</context>
<context>
    <name>tarnex::app::TAboutBox</name>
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
    <name>tarnex::app::TForm1</name>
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
    <message>
        <source>Установить стандартную конфигурацию</source>
        <translation>Set the standard configuration</translation>
    </message>
    <message>
        <source>Открыть файл конфигурации...</source>
        <translation>Open a configuration file...</translation>
    </message>
    <message>
        <source>Открыть файл конфигурации</source>
        <translation>Open a configuration file</translation>
    </message>
    <message>
        <source>Сохранить текущую конфигурацию в файл...</source>
        <translation>Save the current configuration to a file...</translation>
    </message>
    <message>
        <source>Сохранить текущую конфигурацию в файл</source>
        <translation>Save the current configuration to a file</translation>
    </message>
    <message>
        <source>Закрыть          Alt+F4</source>
        <translation>Close          Alt+F4</translation>
    </message>
    <message>
        <source>COM порт...</source>
        <translation>COM port...</translation>
    </message>
    <message>
        <source>Настройка COM порта</source>
        <translation>COM port settings</translation>
    </message>
    <message>
        <source>Программировать</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>Загрузить конфигурацию в контроллер</source>
        <translation>Load the configuration into the controller</translation>
    </message>
    <message>
        <source>Считать конфигурацию</source>
        <translation>Read configuration</translation>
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
        <source>Сравнить конфигурацию</source>
        <translation>Compare configuration</translation>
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
        <source>Показать IMEI</source>
        <translation>Show IMEI</translation>
    </message>
    <message>
        <source>Считать IMEI GSM контроллера</source>
        <translation>Read the GSM controller&apos;s IMEI</translation>
    </message>
    <message>
        <source>О программе...</source>
        <translation>About...</translation>
    </message>
    <message>
        <source>Язык / Language</source>
        <translation>Language</translation>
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
        <source>Резервные копии…</source>
        <translation>Backups…</translation>
    </message>
    <message>
        <source>Резервные копии конфигураций контроллеров</source>
        <translation>Backups of controller configurations</translation>
    </message>
    <message>
        <source>Журнал операций…</source>
        <translation>Operation log…</translation>
    </message>
    <message>
        <source>Журнал обменов с контроллерами</source>
        <translation>Log of exchanges with controllers</translation>
    </message>
    <message>
        <source>Программировать изменения</source>
        <translation>Program changes</translation>
    </message>
    <message>
        <source>Записать в контроллер только отличия, сохранив его резервную копию</source>
        <translation>Write only the differences to the controller, keeping its backup</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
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
        <source>Последние файлы</source>
        <translation>Recent files</translation>
    </message>
    <message>
        <source>&amp;Настройка</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Контроллер</source>
        <translation>&amp;Controller</translation>
    </message>
</context>
<context>
    <name>tarnex::app::Text::Text</name>
    <message>
        <source>Файлы конфигурации (*.cnt)</source>
        <translation type="unfinished">Configuration files (*.cnt)</translation>
    </message>
    <message>
        <source>Неизвестный формат файла</source>
        <translation type="unfinished">Unknown file format</translation>
    </message>
    <message>
        <source>Невозможно открыть файл</source>
        <translation type="unfinished">Cannot open the file</translation>
    </message>
</context>
</TS>
