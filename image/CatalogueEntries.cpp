// The catalogue's entries, panel by panel in tree order, built on the field places of
// image/*Fields.h and the encoders of image/Encoders.h.
#include "image/CatalogueRefusals.h"
#include "image/ClockFields.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/FieldCatalogue.h"
#include "image/GeneralFields.h"
#include "image/InputFields.h"
#include "image/OutputFields.h"
#include "image/PerimeterFields.h"
#include "image/PowerFields.h"
#include "image/Windows1251.h"

#include <algorithm>

namespace tarnex {

namespace {

std::vector<BitPlace> PlaceOf(BitField f)
{
    return {{f.area, f.byte, static_cast<Byte>(f.allOnes() << f.firstBit)}};
}

std::vector<BitPlace> PlaceOf(WordField f)
{
    return {{f.area, f.byte, 0xFF}, {f.area, f.byte + 1, 0xFF}};
}

std::vector<BitPlace> PlaceOf(ByteRange r)
{
    std::vector<BitPlace> place;
    for (int i = 0; i < r.length; ++i)
        place.push_back({r.area, r.offset + i, 0xFF});
    return place;
}

std::vector<BitPlace> operator+(std::vector<BitPlace> a, const std::vector<BitPlace>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<ListItem> Items(std::initializer_list<const char*> texts)
{
    std::vector<ListItem> items;
    long code = 0;
    for (const char* text : texts)
        items.push_back({code++, text});
    return items;
}

std::vector<ListItem> NumberedItems(int first, int count, const std::string& unit)
{
    std::vector<ListItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back({i, std::to_string(first + i) + unit});
    return items;
}

const std::string& Str(const FieldValue& v)
{
    return std::get<std::string>(v);
}

std::string Numbered(const std::string& prefix, int index)
{
    return prefix + std::to_string(index + 1);
}

// Relay 1, relay 2, outputs 1-5 (0-based k): the captions.
std::string OutputCaptionRu(int k)
{
    return output::IsRelay(k) ? "Реле " + std::to_string(k + 1) : "Выход " + std::to_string(k - 1);
}
std::string OutputCaptionEn(int k)
{
    return output::IsRelay(k) ? "Relay " + std::to_string(k + 1) : "Output " + std::to_string(k - 1);
}

class Builder {
public:
    explicit Builder(std::vector<CatalogueField>& fields) : fields_(fields) {}

    void Node(std::string node, std::string prefix)
    {
        node_ = std::move(node);
        prefix_ = std::move(prefix);
    }

    CatalogueField& Add(const std::string& name, FieldKind kind, std::vector<BitPlace> place, std::string ru,
                        std::string en)
    {
        CatalogueField field;
        field.name = prefix_ + name;
        field.kind = kind;
        field.place = std::move(place);
        field.node = node_;
        field.captionRu = std::move(ru);
        field.captionEn = std::move(en);
        fields_.push_back(std::move(field));
        return fields_.back();
    }

    void Flag(const std::string& name, BitField bits, std::string ru, std::string en)
    {
        auto& f = Add(name, FieldKind::Flag, PlaceOf(bits), std::move(ru), std::move(en));
        f.get = [bits](const ConfigurationImage& image) -> FieldValue { return ReadFlag(image, bits); };
        f.set = [bits](ConfigurationImage& image, const FieldValue& v) { WriteFlag(image, bits, std::get<bool>(v)); };
    }

    void List(const std::string& name, BitField bits, std::vector<ListItem> items, std::string ru, std::string en)
    {
        auto& f = Add(name, FieldKind::List, PlaceOf(bits), std::move(ru), std::move(en));
        f.items = std::move(items);
        f.get = [bits](const ConfigurationImage& image) -> FieldValue { return static_cast<long>(ReadBits(image, bits)); };
        f.set = [bits](ConfigurationImage& image, const FieldValue& v) {
            WriteBits(image, bits, static_cast<unsigned>(std::get<long>(v)));
        };
    }

    void Number(const std::string& name, BitField bits, long minimum, long maximum, std::string unit, std::string ru,
                std::string en)
    {
        auto& f = Add(name, FieldKind::Number, PlaceOf(bits), std::move(ru), std::move(en));
        SetRange(f, minimum, maximum, std::move(unit));
        f.get = [bits](const ConfigurationImage& image) -> FieldValue { return static_cast<long>(ReadBits(image, bits)); };
        f.set = [bits](ConfigurationImage& image, const FieldValue& v) {
            WriteBits(image, bits, static_cast<unsigned>(std::get<long>(v)));
        };
    }

    void Number(const std::string& name, WordField word, long minimum, long maximum, std::string unit, std::string ru,
                std::string en)
    {
        auto& f = Add(name, FieldKind::Number, PlaceOf(word), std::move(ru), std::move(en));
        SetRange(f, minimum, maximum, std::move(unit));
        f.get = [word](const ConfigurationImage& image) -> FieldValue { return static_cast<long>(ReadWord(image, word)); };
        f.set = [word](ConfigurationImage& image, const FieldValue& v) {
            WriteWord(image, word, static_cast<unsigned>(std::get<long>(v)));
        };
    }

    void Digits(const std::string& name, BcdField bcd, int length, FieldKind kind, std::string ru, std::string en)
    {
        auto& f = Add(name, kind, PlaceOf(bcd.bytes), std::move(ru), std::move(en));
        f.length = length;
        f.get = [bcd](const ConfigurationImage& image) -> FieldValue { return DecodeBcdDigits(image, bcd); };
        // A panel's edit may hand over characters beyond digits: they count as
        // Windows-1251 characters, one place each, as the edit shows them.
        f.set = [bcd](ConfigurationImage& image, const FieldValue& v) {
            EncodeBcdDigits(image, bcd, Utf8ToWindows1251(Str(v)));
        };
    }

    // An 8-byte text field: the characters, then one zero when shorter.
    void Text(const std::string& name, ByteRange range, std::string ru, std::string en)
    {
        auto& f = Add(name, FieldKind::Text, PlaceOf(range), std::move(ru), std::move(en));
        f.length = range.length;
        f.get = [range](const ConfigurationImage& image) -> FieldValue {
            return Windows1251ToUtf8(ReadTextField(image, range));
        };
        f.set = [range](ConfigurationImage& image, const FieldValue& v) {
            WriteTextField(image, range, Utf8ToWindows1251(Str(v)));
        };
    }

    // The field added last, for a rule beyond its kind's.
    CatalogueField& Last() { return fields_.back(); }

private:
    static void SetRange(CatalogueField& f, long minimum, long maximum, std::string unit)
    {
        f.minimum = minimum;
        f.maximum = maximum;
        f.unit = std::move(unit);
    }

    std::vector<CatalogueField>& fields_;
    std::string node_;
    std::string prefix_;
};

const std::vector<ListItem> kReactionItems = Items({"нет реакции", "включить", "выключить"});

void AddGeneral(Builder& b)
{
    using namespace general;
    b.Node("Общие параметры соединений", "general.");
    b.Digits("sim_pin", kPin, 8, FieldKind::Digits, "PIN код", "SIM card PIN");
    b.Digits("sms_centre", kSmsCentre, 18, FieldKind::Phone, "Номер телефона SMS центра", "SMS centre number");

    auto& code = b.Add("sms_code", FieldKind::Text, PlaceOf(kSmsPassword), "Пароль доступа для SMS управления",
                       "Access code for SMS control");
    code.length = kSmsPassword.length;
    code.rule = [](const FieldValue& v) {
        const std::string bytes = Utf8ToWindows1251(Str(v));
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return IsSmsCodeCharacter(static_cast<unsigned char>(c)); })
                   ? Refusal()
                   : Refusal(refusal::kSmsCode);
    };
    code.get = [](const ConfigurationImage& image) -> FieldValue {
        return Windows1251ToUtf8(ReadFixedTextField(image, kSmsPassword));
    };
    code.set = [](ConfigurationImage& image, const FieldValue& v) {
        WritePaddedTextField(image, kSmsPassword, Utf8ToWindows1251(Str(v)));
    };

    b.Digits("dtmf_code", kDtmfPassword, 4, FieldKind::Digits, "Пароль доступа для DTMF управления",
             "Access code for DTMF control");
    b.Flag("always_acknowledge", kAlwaysAcknowledge, "Всегда пдтверждать выполнение SMS команды",
           "Always acknowledge an executed SMS command");
    b.Flag("sms_control_only_listed", kSmsControlOnlyList, "SMS управление только с телефонов из списка",
           "SMS control only from the listed phones");
    b.Flag("dtmf_control_only_listed", kDtmfControlOnlyList, "DTMF управление только с телефонов из списка",
           "DTMF control only from the listed phones");
    b.List("dial_priority", kDialPriority,
           Items({"Чередование от 1 до 8 по кольцу, без приоритета.", "Приоритет у соединения с меньшим номером.",
                  "Приоритет у текущего соединения, до полной передачи.",
                  "Приоритет у текущего соединения, до первой неудачи."}),
           "Принцип чередования соединений при дозвоне", "Order of connections when dialling");

    auto& request = b.Add("balance.request_code", FieldKind::Digits, PlaceOf(kBalanceRequest), "Команда запроса",
                          "Balance request code (*NNN#)");
    request.length = kBalanceRequest.length;
    request.exactLength = true;
    request.get = [](const ConfigurationImage& image) -> FieldValue {
        return Windows1251ToUtf8(ReadBalanceRequest(image).substr(1, kBalanceRequest.length));
    };
    request.set = [](ConfigurationImage& image, const FieldValue& v) { WriteBalanceRequest(image, "*" + Str(v) + "#"); };

    auto& word = b.Add("balance.key_word", FieldKind::Text,
                       PlaceOf(kBalanceWord) + PlaceOf(kBalanceWordTerminator),
                       "Ключевое слово для идентификации сообщения о балансе", "Key word of the balance reply");
    word.length = kBalanceWord.length;
    word.get = [](const ConfigurationImage& image) -> FieldValue {
        return Windows1251ToUtf8(ReadBalanceKeyword(image));
    };
    word.set = [](ConfigurationImage& image, const FieldValue& v) { WriteBalanceKeyword(image, Utf8ToWindows1251(Str(v))); };

    b.Number("balance.threshold", kBalanceMinimum, 0, 65535, "",
             "Формировать оповещение при значении равном или меньше (0 - 65535)",
             "Alarm when the balance is at or below");
}

void AddConnection(Builder& b, int c)
{
    using namespace connection;
    b.Node(Numbered("Соединение ", c), Numbered("connection.", c) + ".");
    b.Digits("phone", PhoneNumber(c), 18, FieldKind::Phone, "Номер", "Phone number");
    b.List("group", Group(c), NumberedItems(1, 8, ""), "принадлежит группе", "Group");
    // The panel always shows and writes a voice connection: a stored modem type is kept
    // only as a raw value.
    b.List("type", ConnectionType(c), Items({"Голосовое"}), "Тип соединения", "Connection type");

    const auto minutes = NumberedItems(1, 16, " Мин.");
    b.List("call.count", DialCount(c), NumberedItems(0, 4, ""), "Дозвон: Количество", "Calls: attempts");
    b.List("call.drop_after", CallDropAfter(c), minutes, "Дозвон: Снять данные с передачи, если не переданны за",
           "Calls: drop undelivered data after");
    std::vector<ListItem> durations{{kDurationOfMessage, "По длине сообщения"}, {kDurationByDtmf, "Задается DTMF упр."}};
    for (int s = 1; s <= 60; ++s)
        durations.push_back({s, std::to_string(s) + " Сек."});
    b.List("call.duration", CallDuration(c), durations, "Продолжительность соединения", "Call duration");
    b.Flag("call.delivered_by_call", DeliveredByCall(c), "Для доставки достаточно дозвониться",
           "Getting through is enough for delivery");
    for (int i = 0; i < 8; ++i)
        b.Flag(Numbered("call.input.", i), CallOnInput(c, i), Numbered("Дозвон: Вх.", i), Numbered("Calls: input ", i));
    for (int p = 0; p < 4; ++p) {
        b.Flag(Numbered("call.arm.", p), CallOnArm(c, p), Numbered("Дозвон: ОХРАНА ", p), Numbered("Calls: armed ", p));
        b.Flag(Numbered("call.disarm.", p), CallOnDisarm(c, p), Numbered("Дозвон: НАБЛЮДЕНИЕ ", p),
               Numbered("Calls: disarmed ", p));
    }
    b.Flag("call.power_fault", CallOnPowerFault(c), "Дозвон: Неисправность питания", "Calls: power fault");
    b.Flag("call.test_message", CallOnTestMessage(c), "Дозвон: Тестовое сообщение", "Calls: test message");

    b.List("sms.count", SmsCount(c), NumberedItems(0, 4, ""), "SMS: Количество", "SMS: messages sent");
    b.List("sms.drop_after", SmsDropAfter(c), minutes, "SMS: Снять данные с передачи, если не переданны за",
           "SMS: drop undelivered data after");
    for (int i = 0; i < 8; ++i)
        b.Flag(Numbered("sms.input.", i), SmsOnInput(c, i), Numbered("SMS: Вх.", i), Numbered("SMS: input ", i));
    for (int p = 0; p < 4; ++p) {
        b.Flag(Numbered("sms.arm.", p), SmsOnArm(c, p), Numbered("SMS: ОХРАНА ", p), Numbered("SMS: armed ", p));
        b.Flag(Numbered("sms.disarm.", p), SmsOnDisarm(c, p), Numbered("SMS: НАБЛЮДЕНИЕ ", p),
               Numbered("SMS: disarmed ", p));
    }
    b.Flag("sms.power_fault_or_balance", SmsOnPowerFaultOrBalance(c), "SMS: Неиспр. питания / баланс",
           "SMS: power fault or balance");
    b.Flag("sms.test_or_info_message", SmsOnTestOrInfoMessage(c), "SMS: Тест/инфо. сообщение",
           "SMS: test or information message");

    b.Flag("no_mode_notice", NoRedundantModeNotice(c), "Нет избыточного оповещения о смене режима (охр./набл.)",
           "No redundant notice of a mode change");
    b.List("transport_priority", TransportPriority(c),
           Items({"Дозвон и SMS равноценны", "Посылать SMS только если неудачный дозвон"}), "Приоритет транспорта",
           "Transport priority");
    b.List("incoming_call", IncomingCallAction(c),
           Items({"Принять и перейти в голосовое меню (DTMF управление)", "Отбить (DTMF управление невозможно)"}),
           "Входящий вызов", "Incoming call");
}

void AddClock(Builder& b)
{
    using namespace clocks;
    b.Node("Часы и тестовые сообщения", "clock.");
    for (int j = 0; j < kTimePointCount; ++j) {
        const std::string point = Numbered("point.", j) + ".";
        auto& time = b.Add(point + "time", FieldKind::Time, PlaceOf(TimeEntryMinutes(j)) + PlaceOf(TimeEntryHours(j)),
                           Numbered("Точка ", j) + ": ЧЧ:ММ", Numbered("Point ", j) + ": time");
        time.get = [j](const ConfigurationImage& image) -> FieldValue {
            const unsigned hours = ReadBits(image, TimeEntryHours(j));
            const unsigned minutes = ReadBits(image, TimeEntryMinutes(j));
            std::string text = "00:00";
            text[0] = static_cast<char>('0' + hours / 10 % 10);
            text[1] = static_cast<char>('0' + hours % 10);
            text[3] = static_cast<char>('0' + minutes / 10 % 10);
            text[4] = static_cast<char>('0' + minutes % 10);
            return text;
        };
        time.set = [j](ConfigurationImage& image, const FieldValue& v) {
            WriteBits(image, TimeEntryHours(j), static_cast<unsigned>(std::stoi(Str(v).substr(0, 2))));
            WriteBits(image, TimeEntryMinutes(j), static_cast<unsigned>(std::stoi(Str(v).substr(3, 2))));
        };
        b.List(point + "days", DayPattern(j),
               Items({"Нет оповещения.", "Каждый день.", "2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 числа.",
                      "3,6,9,12,15,18,21,24,27,30 числа.", "4,8,12,16,20,24,28 числа.", "5,10,15,20,25,30 числа.",
                      "6,12,18,24,30 числа.", "7,14,21,28 числа."}),
               Numbered("Точка ", j) + ": Ч", Numbered("Point ", j) + ": days of the month");
        b.Flag(point + "test_message", TestMessage(j), Numbered("Точка ", j) + ": Тестовое",
               Numbered("Point ", j) + ": test message");
        b.Flag(point + "info_message", InfoMessage(j), Numbered("Точка ", j) + ": Информационное",
               Numbered("Point ", j) + ": information message");
    }
    for (int n = 0; n < kInfoInputCount; ++n)
        b.Flag(Numbered("info.input.", n), InfoInput(n), "Состав информационного сообщения: " + Numbered("Вх.", n),
               Numbered("Information message: input ", n));
    for (int m = 0; m < kInfoOutputCount; ++m)
        b.Flag("info." + OutputName(m), InfoOutput(m),
               "Состав информационного сообщения: " +
                   (output::IsRelay(m) ? Numbered("Реле ", m) : "Вых." + std::to_string(m - 1)),
               "Information message: " + OutputCaptionEn(m));
}

void AddPower(Builder& b)
{
    using namespace power;
    b.Node("Питание, индикация", "power.");
    std::vector<ListItem> seconds, minutes;
    for (int i = 0; i < 8; ++i) {
        seconds.push_back({i, std::to_string(2 << i) + " Сек."});
        minutes.push_back({i, std::to_string(2 << i) + " Мин."});
    }
    b.List("external.averaging_time", kSignalAveragingTime, seconds, "Время усреднения сигнала",
           "External power: signal averaging time");
    b.Flag("external.fault_message", kPowerFaultMessage, "Формировать сообщение при падении",
           "External power: message on loss");
    b.Flag("external.recovery_message", kPowerRecoveryMessage, "Формировать сообщение при восстановлении",
           "External power: message on return");
    b.List("external.message_interval", kMessageInterval, minutes, "Формировать сообщения не чаще",
           "External power: messages at most every");
    b.Number("battery.discharge_level", kDischargeLevel, kDischargeLevelMin, kDischargeLevelMax, "%",
             "Считать разрядом значение меньше или равное, %", "Battery: discharged at or below");
    b.Flag("battery.discharge_message", kDischargeMessage, "Формировать сообщение при разряде",
           "Battery: message when discharged");
    b.Flag("indication.in8_signal_level", kIn8ShowsSignalLevel, "Индикатор IN8 показывает уровень принимаемого сигнала",
           "Indicator IN8 shows the GSM signal level");
    b.Flag("indication.all_off", kAllIndicatorsOff, "Выключить все индикаторы, кроме POWER/NET и ARM",
           "All indicators off but POWER/NET and ARM");
    b.Flag("indication.activity_flashes", kPastActivityFlashes, "Показывать прошедшую активность входов вспышками",
           "Past input activity shown by flashes");
}

void AddPerimeter(Builder& b, int p)
{
    using namespace perimeter;
    b.Node(Numbered("Периметр ", p), Numbered("perimeter.", p) + ".");
    b.Text("name", Name(p), "Название периметра", "Perimeter name");
    b.Number("entry_delay", ArmDelay(p), 0, kArmDelayMax, "s",
             "Задержка перехода в режим ОХРАНА после касания ключем TouchMemory, С",
             "Delay before arming after a key touch");
    b.List("message_names", MessageNames(p), Items({"Код ключа", "Имя пользователя"}), "В сообщении передавать",
           "Messages name the key by");
    b.Flag("mode_on_output", ModeOnOutput(p), Numbered("Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе ", p),
           Numbered("Show the mode on output ", p));
    for (int k = 0; k < kOutputCount; ++k)
        b.List("arm." + OutputName(k), ArmReaction(p, k), kReactionItems,
               "При переходе в реж. ОХРАНА: " + OutputCaptionRu(k), "On arming: " + OutputCaptionEn(k));
    for (int k = 0; k < kOutputCount; ++k)
        b.List("disarm." + OutputName(k), DisarmReaction(p, k), kReactionItems,
               "Переход в НАБЛЮДЕНИЕ: " + OutputCaptionRu(k), "On disarming: " + OutputCaptionEn(k));
    for (int n = 0; n < kLinkedInputCount; ++n) {
        auto& link = b.Add(Numbered("linked_input.", n), FieldKind::List, PlaceOf(LinkedInput(p, n)),
                           "Связанные с периметром входы: " + Numbered("Вх.", n),
                           Numbered("Linked inputs: input ", n));
        link.items = Items({"не отмечен", "серый", "отмечен"});
        // Code 3 reads as not linked: the raw bits keep it.
        link.get = [p, n](const ConfigurationImage& image) -> FieldValue {
            return static_cast<long>(ReadBits(image, LinkedInput(p, n)));
        };
        link.set = [p, n](ConfigurationImage& image, const FieldValue& v) {
            WriteInputLink(image, p, n, static_cast<InputLink>(std::get<long>(v)));
        };
    }
}

void AddKeys(Builder& b)
{
    for (int key = 0; key < TouchKeyRecord::kCount; ++key) {
        b.Node("Периметр 1-4: таблица ключей", Numbered("key.", key) + ".");
        auto& code = b.Add("code", FieldKind::KeyCode, PlaceOf(TouchKeyCodeField(key)), "Код ключа TOUCH",
                           "Touch-key code");
        code.get = [key](const ConfigurationImage& image) -> FieldValue {
            const std::string text = DecodeKeyCode(image, key);
            return text.front() == ' ' ? std::string() : text;
        };
        code.set = [key](ConfigurationImage& image, const FieldValue& v) { EncodeKeyCode(image, key, Str(v)); };
        b.Text("user", TouchKeyUserNameField(key), "Имя пользователя", "User name");
        for (int p = 0; p < perimeter::kCount; ++p) {
            auto& member = b.Add(Numbered("perimeter.", p), FieldKind::Flag, PlaceOf(perimeter::KeyMember(key, p)),
                                 Numbered("П (периметр ", p) + ")", Numbered("Accepted in perimeter ", p));
            member.get = [key, p](const ConfigurationImage& image) -> FieldValue {
                return perimeter::ReadKeyPerimeters(image, key).contains(p);
            };
            member.set = [key, p](ConfigurationImage& image, const FieldValue& v) {
                perimeter::WriteKeyPerimeters(image, key,
                                              perimeter::ReadKeyPerimeters(image, key).with(p, std::get<bool>(v)));
            };
        }
    }
}

void AddInput(Builder& b, int k)
{
    using namespace input;
    b.Node(Numbered("Вход ", k), Numbered("input.", k) + ".");
    b.Text("name", Name(k), "Название входа", "Input name");
    b.Text("active_text", ActiveText(k), "Название активного состояния входа", "Active state text");
    b.Text("passive_text", PassiveText(k), "Название пассивного состояния входа", "Passive state text");
    b.List("type", Type(k),
           HasTemperatureType(k) ? Items({"Вход запрещен", "Цифровой", "Аналоговый", "Датчик температуры"})
                                 : Items({"Вход запрещен", "Цифровой", "Аналоговый"}),
           "Тип входа", "Input type");
    b.List("average_time", AverageTime(k),
           Items({"60 мСек.", "120 мСек.", "240 мСек.", "360 мСек.", "480 мСек.", "660 мСек.", "840 мСек.", "1Сек.",
                  "2 Сек.", "3 Сек.", "4 Сек.", "6 Сек.", "8 Сек.", "10 Сек.", "12 Сек.", "15 Сек."}),
           "Время усреднения входного сгнала", "Input averaging time");
    b.List("active_level", ActiveLevel(k),
           Items({"Низкий (Uвх. <= Нижн. гр.) или высокий (Uвх. >= Верхн. гр.)", "Низкий (Uвх. <= Нижн. гр.)",
                  "Свободный (Нижн. гр. <= Uвх. <= Верхн. гр.)", "Высокий (Uвх. >= Верхн. гр.)",
                  "Низкий гистерезисный (Uвх. <= Нижн. гр.)", "Высокий гистерезисный (Uвх. >= Верхн. гр.)"}),
           "Активный входной уровень", "Active level");
    // The panel keeps the lower barrier at or below the upper one.
    const auto barriers = [k](const ConfigurationImage& image) {
        return std::pair{static_cast<int>(ReadBits(image, LowerBarrier(k))),
                         static_cast<int>(ReadBits(image, UpperBarrier(k)))};
    };
    const std::string input = Numbered("input.", k);
    b.Number("upper_barrier", UpperBarrier(k), 0, 255, "", "Верхняя граница", "Upper barrier (raw reading)");
    b.Last().crossRule = [barriers, input](const ConfigurationImage& image) {
        const auto [lower, upper] = barriers(image);
        return BarriersInOrder(lower, upper)
                   ? Refusal()
                   : Refusal(refusal::kNotBelow, {input + ".lower_barrier", std::to_string(lower)});
    };
    b.Number("lower_barrier", LowerBarrier(k), 0, 255, "", "Нижняя граница", "Lower barrier (raw reading)");
    b.Last().crossRule = [barriers, input](const ConfigurationImage& image) {
        const auto [lower, upper] = barriers(image);
        return BarriersInOrder(lower, upper)
                   ? Refusal()
                   : Refusal(refusal::kNotAbove, {input + ".upper_barrier", std::to_string(upper)});
    };
    b.Number("multiplier", Multiplier(k), kMultiplierMin, kMultiplierMax, "", "Множитель приведения",
             "Scale multiplier");
    b.Flag("mid_point", MidPoint(k), "Со средней точкой", "Reading with a mid point");
    auto& delay = b.Add("alarm_delay", FieldKind::Number, PlaceOf(AlarmDelayHalfSeconds(k)),
                        "Задержка выдачи сигнального сообщения и управления выходами при активизации входа, С",
                        "Alarm delay after the input becomes active");
    delay.maximum = kAlarmDelayMaxSeconds;
    delay.step = 2; // kept in units of 2 seconds: an odd number is refused, not rounded
    delay.unit = "s";
    delay.get = [k](const ConfigurationImage& image) -> FieldValue { return static_cast<long>(ReadAlarmDelaySeconds(image, k)); };
    delay.set = [k](ConfigurationImage& image, const FieldValue& v) {
        WriteAlarmDelaySeconds(image, k, static_cast<int>(std::get<long>(v)));
    };
    b.Number("recovery_time", RecoveryMinutes(k), 0, kRecoveryMaxMinutes, "min",
             "Время восстановления опроса датчика после срабатывания, Мин", "Polling resumes after a trigger in");
    b.List("alarm_limit", AlarmLimit(k),
           Items({"без ограничения", "не более 1 раза", "не более 3 раз", "не более 7 раз"}),
           "В одной охранной сессии формировать тревожные сообщения", "Alarm messages per armed session");
    b.Flag("always_guarded", AlwaysGuarded(k), "Всегда контролировать этот вход (24 часа в сутки)",
           "Guarded 24 hours a day");
    b.Flag("all_outputs_on_alarm", AllOutputsOnAlarm(k), "Все выходы/реле управляется тревожным событием",
           "All outputs and relays driven by the alarm");
    b.Flag("voice_call", VoiceCall(k), Numbered("Устанавливать голосовое соединение по номеру ", k) + " из списка",
           Numbered("Voice call to list entry ", k));
    for (int out = 0; out < kOutputCount; ++out)
        b.List("active." + OutputName(out), ActiveReaction(k, out), kReactionItems,
               "При переходе в акт. сост.: " + OutputCaptionRu(out), "On becoming active: " + OutputCaptionEn(out));
    for (int out = 0; out < kOutputCount; ++out)
        b.List("passive." + OutputName(out), PassiveReaction(k, out), kReactionItems,
               "При переходе в пасс. сост.: " + OutputCaptionRu(out), "On becoming passive: " + OutputCaptionEn(out));
}

void AddOutput(Builder& b, int k)
{
    using namespace output;
    b.Node(OutputCaptionRu(k), OutputName(k) + ".");
    b.Flag("enabled", Enabled(k), IsRelay(k) ? "Разрешено" : "Разрешен", "Enabled");
    b.Text("name", Name(k), "Название", "Name");
    b.Number("pulse_length", PulseLength(k), kLevelSwitching, kPulseMax, "s",
             "Тип коммутации: уровень (0) или импульс, Сек.", "Switching: level (0) or pulse length");
    b.Flag("sms_control", SmsControl(k), "Разрешено управлять командами по SMS", "SMS control allowed");
    b.Flag("dtmf_control", DtmfControl(k), "Разрешено управлять по DTMF", "DTMF control allowed");
    b.Flag("inverted", Inverted(k), "Инверсия выхода", "Inverted output");
}

} // namespace

std::string OutputName(int output)
{
    return output::IsRelay(output) ? "relay." + std::to_string(output + 1) : "output." + std::to_string(output - 1);
}

const std::vector<CatalogueField>& FieldCatalogue()
{
    static const std::vector<CatalogueField> fields = [] {
        std::vector<CatalogueField> all;
        all.reserve(1024);
        Builder b(all);
        AddGeneral(b);
        for (int c = 0; c < ConnectionRecord::kCount; ++c)
            AddConnection(b, c);
        AddClock(b);
        AddPower(b);
        for (int p = 0; p < perimeter::kCount; ++p)
            AddPerimeter(b, p);
        AddKeys(b);
        for (int k = 0; k < InputRecord::kCount; ++k)
            AddInput(b, k);
        for (int k = 0; k < OutputRecord::kCount; ++k)
            AddOutput(b, k);
        return all;
    }();
    return fields;
}

} // namespace tarnex
