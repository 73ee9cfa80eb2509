// The catalogue's entries, panel by panel in tree order, built on the field places of
// image/*Fields.h and the encoders of image/Encoders.h.
#include "image/CatalogueBuilder.h"
#include "image/CatalogueRefusals.h"
#include "image/ClockFields.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/FieldCatalogue.h"
#include "image/GeneralFields.h"
#include "image/InputFields.h"
#include "image/KeyFields.h"
#include "image/OutputFields.h"
#include "image/PerimeterFields.h"
#include "image/PowerFields.h"
#include "image/TreeNodes.h"
#include "image/Windows1251.h"

#include <algorithm>

namespace tarnex {

namespace {

using namespace catalogue;

// Items that are numbers with a unit, in the panel's words. %1 is the number.
constexpr OperatorText kMillisecondsItem{TARNEX_TEXT("CatalogueItem", "%1 мСек."), "%1 ms"};
// Used for the connection's call durations of 1 to 60 seconds, the power panel's averaging times
// and the input averaging times from 2 s up. It renders with a blank, so NumberItem(5,
// kSecondsItem, 5) shows "5 Сек.".
constexpr OperatorText kSecondsItem{TARNEX_TEXT("CatalogueItem", "%1 Сек."), "%1 s"};
// "1Сек." of the input's averaging times, without the blank.
constexpr OperatorText kSecondsItemJoined{TARNEX_TEXT("CatalogueItem", "%1Сек."), "%1 s"};
// Shared by the connection's drop-after lists and the power panel's message interval. A 16-item
// list built from it with NumberedItems(1, 16, ...) shows "1 Мин." for code 0 and "16 Мин." for
// code 15.
constexpr OperatorText kMinutesItem{TARNEX_TEXT("CatalogueItem", "%1 Мин."), "%1 min"};
// A number alone ("1" of the group list): the same in both languages, so no catalogue
// of translations holds it.
constexpr OperatorText kNumberItem{"CatalogueItem", "%1", "%1"};

// Relay 1, relay 2, outputs 1-5 (0-based k): their nodes' captions.
std::string OutputCaptionRu(int k)
{
    // Looks up the output's tree node and copies its Russian caption, so reaction captions such as
    // "При переходе в реж. ОХРАНА: ..." match the node the tree shows. The pointer from NodeAt is
    // dereferenced without a check.
    return NodeAt(NodeOf(PanelKind::Output, k))->caption.russian;
}
// The English counterpart, also used alone by AddClock, which builds its Russian output captions
// itself.
std::string OutputCaptionEn(int k)
{
    return NodeAt(NodeOf(PanelKind::Output, k))->caption.english;
}

// An output's reaction (OutputReaction).
const std::vector<ListItem> kReactionItems = NothingFirst(Items({
    {TARNEX_TEXT("CatalogueItem", "нет реакции"), "no reaction"},
    {TARNEX_TEXT("CatalogueItem", "включить"), "switch on"},
    {TARNEX_TEXT("CatalogueItem", "выключить"), "switch off"},
}));

// Adds the general panel's fields under the "general." prefix. It mixes plain builder calls with
// fields whose getters and setters convert text between UTF-8 and the panel's Windows-1251 bytes.
void AddGeneral(Builder& b)
{
    using namespace general;
    b.Node(NodeOf(PanelKind::General), "general.");
    // An 8-digit PIN stored as BCD digits.
    b.Digits("sim_pin", kSimPin, 8, FieldKind::Digits, "PIN код", "SIM card PIN");
    b.Digits("sms_centre", kSmsCentre, 18, FieldKind::Phone, "Номер телефона SMS центра", "SMS centre number");

    // Built with Add rather than Text because the field takes its length from kSmsCode. It also
    // carries its own character rule and its own Windows-1251 conversion in both directions.
    auto& code = b.Add("sms_code", FieldKind::Text, PlaceOf(kSmsCode), "Пароль доступа для SMS управления",
                       "Access code for SMS control");
    code.length = kSmsCode.length;
    // The value is converted to Windows-1251 before the check, so each byte is tested as the panel
    // will store it. The cast to unsigned char keeps bytes above 127 from reaching
    // IsSmsCodeCharacter as negative numbers. An empty code passes, since all_of over no bytes is
    // true.
    code.rule = [](const FieldValue& v) {
        const std::string bytes = Utf8ToWindows1251(Str(v));
        return std::all_of(bytes.begin(), bytes.end(), [](char c) { return IsSmsCodeCharacter(static_cast<unsigned char>(c)); })
                   ? Refusal()
                   : Refusal(refusal::kSmsCode);
    };
    // Reads the padded bytes and returns them as UTF-8, the form the rule and the setter expect
    // back.
    code.get = [](const ConfigurationImage& image) -> FieldValue {
        return Windows1251ToUtf8(ReadPaddedTextField(image, kSmsCode));
    };
    // Converts back to Windows-1251 before writing, so the bytes written are the same ones the
    // rule checked.
    code.set = [](ConfigurationImage& image, const FieldValue& v) {
        WritePaddedTextField(image, kSmsCode, Utf8ToWindows1251(Str(v)));
    };

    b.Digits("dtmf_code", kDtmfCode, 4, FieldKind::Digits, "Пароль доступа для DTMF управления",
             "Access code for DTMF control");
    b.Flag("always_acknowledge", kAlwaysAcknowledge, "Всегда пдтверждать выполнение SMS команды",
           "Always acknowledge an executed SMS command");
    b.Flag("sms_control_only_listed", kSmsControlOnlyListed, "SMS управление только с телефонов из списка",
           "SMS control only from the listed phones");
    b.Flag("dtmf_control_only_listed", kDtmfControlOnlyListed, "DTMF управление только с телефонов из списка",
           "DTMF control only from the listed phones");
    b.List("dial_priority", kDialPriority,
           Items({
               {TARNEX_TEXT("CatalogueItem", "Чередование от 1 до 8 по кольцу, без приоритета."),
                "Round from 1 to 8, no priority."},
               {TARNEX_TEXT("CatalogueItem", "Приоритет у соединения с меньшим номером."),
                "The lower-numbered connection first."},
               {TARNEX_TEXT("CatalogueItem", "Приоритет у текущего соединения, до полной передачи."),
                "The current connection first, until all is sent."},
               {TARNEX_TEXT("CatalogueItem", "Приоритет у текущего соединения, до первой неудачи."),
                "The current connection first, until it fails."},
           }),
           "Принцип чередования соединений при дозвоне", "Order of connections when dialling");

    // Only the digits are edited. The setter wraps them as "*" + digits + "#". The getter skips
    // the leading star and takes kBalanceRequestCode.length characters. If that length were 3,
    // "100" would be written as "*100#" and read back through substr(1, 3) as "100".
    auto& request = b.Add("balance.request_code", FieldKind::Digits, PlaceOf(kBalanceRequestCode), "Команда запроса",
                          "Balance request code (*NNN#)");
    request.length = kBalanceRequestCode.length;
    request.exactLength = true;
    request.get = [](const ConfigurationImage& image) -> FieldValue {
        return Windows1251ToUtf8(ReadBalanceRequest(image).substr(1, kBalanceRequestCode.length));
    };
    request.set = [](ConfigurationImage& image, const FieldValue& v) { WriteBalanceRequest(image, "*" + Str(v) + "#"); };

    // The place joins the key word's bytes with the separate place of kBalanceKeyWordEnd through
    // the operator+ declared with the builder. The field therefore covers both places, while its
    // length counts only the key word.
    auto& word = b.Add("balance.key_word", FieldKind::Text,
                       PlaceOf(kBalanceKeyWord) + PlaceOf(kBalanceKeyWordEnd),
                       "Ключевое слово для идентификации сообщения о балансе", "Key word of the balance reply");
    word.length = kBalanceKeyWord.length;
    word.get = [](const ConfigurationImage& image) -> FieldValue {
        return Windows1251ToUtf8(ReadBalanceKeyWord(image));
    };
    word.set = [](ConfigurationImage& image, const FieldValue& v) { WriteBalanceKeyWord(image, Utf8ToWindows1251(Str(v))); };

    // The range 0–65535 matches the Russian caption. The unit is left empty because the value is a
    // plain amount.
    b.Number("balance.threshold", kBalanceThreshold, 0, 65535, "",
             "Формировать оповещение при значении равном или меньше (0 - 65535)",
             "Alarm when the balance is at or below");
}

// Adds the fields of connection c, which is 0-based. Numbered makes the prefix 1-based, so c = 0
// gives names such as "connection.1.phone".
void AddConnection(Builder& b, int c)
{
    using namespace connection;
    b.Node(NodeOf(PanelKind::Connection, c), Numbered("connection.", c) + ".");
    b.Digits("phone", Phone(c), 18, FieldKind::Phone, "Номер", "Phone number");
    // Eight items coded 0–7 that show group numbers 1–8. kNumberItem shows the bare number in both
    // languages.
    b.List("group", Group(c), NumberedItems(1, 8, kNumberItem), "принадлежит группе", "Group");
    // The panel always shows and writes a voice connection: a stored modem type is kept
    // only as a raw value.
    b.List("type", Type(c), Items({{TARNEX_TEXT("CatalogueItem", "Голосовое"), "Voice"}}), "Тип соединения",
           "Connection type");
    // Last() reaches the type list just added. Code 1 is given a caption so that a stored 1 can be
    // named, while only code 0 is offered for choice.
    b.Last().unofferedItems = {{1, {TARNEX_TEXT("CatalogueItem", "Модемное"), "Modem"}, {}}};

    // Built once and passed to both the call list and the SMS drop-after list.
    const auto minutes = NumberedItems(1, 16, kMinutesItem);
    // Codes 0–3, each showing its own number, so the code equals the attempt count.
    b.List("call.count", CallCount(c), NumberedItems(0, 4, kNumberItem), "Дозвон: Количество", "Calls: attempts");
    b.List("call.drop_after", CallDropAfter(c), minutes, "Дозвон: Снять данные с передачи, если не переданны за",
           "Calls: drop undelivered data after");
    // As long as the message, set by DTMF, then 1-60 seconds: codes 0, 61, 1-60.
    std::vector<ListItem> durations{
        {kDurationOfMessage, {TARNEX_TEXT("CatalogueItem", "По длине сообщения"), "By message length"}, {}},
        {kDurationByDtmf, {TARNEX_TEXT("CatalogueItem", "Задается DTMF упр."), "Set by DTMF control"}, {}},
    };
    // Unlike NumberedItems, these items are coded with the second count itself, so code 1 shows "1
    // Сек." and code 60 shows "60 Сек.". This leaves 0 and kDurationByDtmf free for the two items
    // listed first.
    for (int s = 1; s <= 60; ++s)
        durations.push_back(NumberItem(s, kSecondsItem, s));
    // Both named items and all sixty numbered ones form one list on the same bits.
    b.List("call.duration", CallDuration(c), durations, "Продолжительность соединения", "Call duration");
    b.Flag("call.delivered_by_call", CallDeliveredByCall(c), "Для доставки достаточно дозвониться",
           "Getting through is enough for delivery");
    // One flag per input: index 0 becomes "call.input.1" with the caption "Дозвон: Вх.1".
    for (int i = 0; i < 8; ++i)
        b.Flag(Numbered("call.input.", i), CallInput(c, i), Numbered("Дозвон: Вх.", i), Numbered("Calls: input ", i));
    // Four perimeters, each with a call flag for arming and one for disarming, named
    // "call.arm.1"–"call.arm.4" and "call.disarm.1"–"call.disarm.4".
    for (int p = 0; p < 4; ++p) {
        b.Flag(Numbered("call.arm.", p), CallArm(c, p), Numbered("Дозвон: ОХРАНА ", p), Numbered("Calls: armed ", p));
        b.Flag(Numbered("call.disarm.", p), CallDisarm(c, p), Numbered("Дозвон: НАБЛЮДЕНИЕ ", p),
               Numbered("Calls: disarmed ", p));
    }
    b.Flag("call.power_fault", CallPowerFault(c), "Дозвон: Неисправность питания", "Calls: power fault");
    b.Flag("call.test_message", CallTestMessage(c), "Дозвон: Тестовое сообщение", "Calls: test message");

    // Same coding as call.count: codes 0–3 are message counts 0–3.
    b.List("sms.count", SmsCount(c), NumberedItems(0, 4, kNumberItem), "SMS: Количество", "SMS: messages sent");
    b.List("sms.drop_after", SmsDropAfter(c), minutes, "SMS: Снять данные с передачи, если не переданны за",
           "SMS: drop undelivered data after");
    // The SMS input flags follow the call input flags' naming pattern.
    for (int i = 0; i < 8; ++i)
        b.Flag(Numbered("sms.input.", i), SmsInput(c, i), Numbered("SMS: Вх.", i), Numbered("SMS: input ", i));
    // The SMS arm and disarm flags use the same four-perimeter numbering as the call flags above.
    for (int p = 0; p < 4; ++p) {
        b.Flag(Numbered("sms.arm.", p), SmsArm(c, p), Numbered("SMS: ОХРАНА ", p), Numbered("SMS: armed ", p));
        b.Flag(Numbered("sms.disarm.", p), SmsDisarm(c, p), Numbered("SMS: НАБЛЮДЕНИЕ ", p),
               Numbered("SMS: disarmed ", p));
    }
    b.Flag("sms.power_fault_or_balance", SmsPowerFaultOrBalance(c), "SMS: Неиспр. питания / баланс",
           "SMS: power fault or balance");
    b.Flag("sms.test_or_info_message", SmsTestOrInfoMessage(c), "SMS: Тест/инфо. сообщение",
           "SMS: test or information message");

    b.Flag("no_mode_notice", NoModeNotice(c), "Нет избыточного оповещения о смене режима (охр./набл.)",
           "No redundant notice of a mode change");
    // Two items, coded 0 and 1 in the order written.
    b.List("transport_priority", TransportPriority(c),
           Items({
               {TARNEX_TEXT("CatalogueItem", "Дозвон и SMS равноценны"), "Calls and SMS are equal"},
               {TARNEX_TEXT("CatalogueItem", "Посылать SMS только если неудачный дозвон"), "SMS only when the call fails"},
           }),
           "Приоритет транспорта", "Transport priority");
    // Code 0 answers with the voice menu and code 1 rejects the call.
    b.List("incoming_call", IncomingCall(c),
           Items({
               {TARNEX_TEXT("CatalogueItem", "Принять и перейти в голосовое меню (DTMF управление)"),
                "Answer with the voice menu (DTMF control)"},
               {TARNEX_TEXT("CatalogueItem", "Отбить (DTMF управление невозможно)"), "Reject (no DTMF control)"},
           }),
           "Входящий вызов", "Incoming call");
}

// The days of the month on which a time point fires.
const std::vector<ListItem> kDayItems = NothingFirst(Items({
    {TARNEX_TEXT("CatalogueItem", "Нет оповещения."), "No message."},
    {TARNEX_TEXT("CatalogueItem", "Каждый день."), "Every day."},
    {TARNEX_TEXT("CatalogueItem", "2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 числа."), "Days 2,4,6,…,30."},
    {TARNEX_TEXT("CatalogueItem", "3,6,9,12,15,18,21,24,27,30 числа."), "Days 3,6,9,…,30."},
    {TARNEX_TEXT("CatalogueItem", "4,8,12,16,20,24,28 числа."), "Days 4,8,12,…,28."},
    {TARNEX_TEXT("CatalogueItem", "5,10,15,20,25,30 числа."), "Days 5,10,15,20,25,30."},
    {TARNEX_TEXT("CatalogueItem", "6,12,18,24,30 числа."), "Days 6,12,18,24,30."},
    {TARNEX_TEXT("CatalogueItem", "7,14,21,28 числа."), "Days 7,14,21,28."},
}));

// Adds the clock panel under "clock.". For each of kTimePointCount time points it adds a time, a
// days list and two message flags. It then adds the information message's input and output flags.
void AddClock(Builder& b)
{
    using namespace clocks;
    b.Node(NodeOf(PanelKind::Clock), "clock.");
    for (int j = 0; j < kTimePointCount; ++j) {
        // For j = 0 the prefix is "point.1.", so the time field is named "clock.point.1.time".
        const std::string point = Numbered("point.", j) + ".";
        // One Time field spans two bit fields, minutes then hours. Its getter and setter convert
        // between the two numbers and one "HH:MM" text.
        auto& time = b.Add(point + "time", FieldKind::Time, PlaceOf(clocks::PointTimeMinutes(j)) + PlaceOf(clocks::PointTimeHours(j)),
                           Numbered("Точка ", j) + ": ЧЧ:ММ", Numbered("Point ", j) + ": time");
        // Builds the text digit by digit from the two raw numbers. Hours 7 and minutes 5 give
        // "07:05". The "/ 10 % 10" keeps one digit per place, so a raw 123 would show as "23".
        time.get = [j](const ConfigurationImage& image) -> FieldValue {
            const unsigned hours = ReadBits(image, clocks::PointTimeHours(j));
            const unsigned minutes = ReadBits(image, clocks::PointTimeMinutes(j));
            std::string text = "00:00";
            text[0] = static_cast<char>('0' + hours / 10 % 10);
            text[1] = static_cast<char>('0' + hours % 10);
            text[3] = static_cast<char>('0' + minutes / 10 % 10);
            text[4] = static_cast<char>('0' + minutes % 10);
            return text;
        };
        // Reads characters 0–1 as hours and 3–4 as minutes, so "07:05" writes 7 and 5. The colon
        // at position 2 is skipped, not checked.
        time.set = [j](ConfigurationImage& image, const FieldValue& v) {
            WriteBits(image, clocks::PointTimeHours(j), static_cast<unsigned>(std::stoi(Str(v).substr(0, 2))));
            WriteBits(image, clocks::PointTimeMinutes(j), static_cast<unsigned>(std::stoi(Str(v).substr(3, 2))));
        };
        b.List(point + "days", PointDays(j), kDayItems, Numbered("Точка ", j) + ": Ч",
               Numbered("Point ", j) + ": days of the month");
        b.Flag(point + "test_message", PointTestMessage(j), Numbered("Точка ", j) + ": Тестовое",
               Numbered("Point ", j) + ": test message");
        b.Flag(point + "info_message", PointInfoMessage(j), Numbered("Точка ", j) + ": Информационное",
               Numbered("Point ", j) + ": information message");
    }
    // Flags naming which inputs the information message reports: n = 0 is "info.input.1",
    // captioned "... Вх.1".
    for (int n = 0; n < kInfoInputCount; ++n)
        b.Flag(Numbered("info.input.", n), InfoInput(n), "Состав информационного сообщения: " + Numbered("Вх.", n),
               Numbered("Information message: input ", n));
    // Names come from OutputName, for example "info.relay.1" or "info.output.1". The Russian
    // caption is built here: relays are numbered m + 1 ("Реле 1"), other outputs m − 1, so m = 2
    // gives "Вых.1". The English caption uses the output node's caption.
    for (int m = 0; m < kInfoOutputCount; ++m)
        b.Flag("info." + OutputName(m), InfoOutput(m),
               "Состав информационного сообщения: " +
                   (output::IsRelay(m) ? Numbered("Реле ", m) : "Вых." + std::to_string(m - 1)),
               "Information message: " + OutputCaptionEn(m));
}

// Adds the power panel under "power.". Its two time lists share one code scheme, and the remaining
// fields are flags and a battery percentage.
void AddPower(Builder& b)
{
    using namespace power;
    b.Node(NodeOf(PanelKind::Power), "power.");
    // Item i stands for 2^(i+1) seconds or minutes.
    std::vector<ListItem> seconds, minutes;
    // Item i is coded i and shows PowerOfTwoItemLength(i). Per the note above, i = 0 shows "2
    // Сек." and "2 Мин.", and i = 3 shows "16 Сек." and "16 Мин.".
    for (int i = 0; i < kPowerOfTwoItems; ++i) {
        seconds.push_back(NumberItem(i, kSecondsItem, PowerOfTwoItemLength(i)));
        minutes.push_back(NumberItem(i, kMinutesItem, PowerOfTwoItemLength(i)));
    }
    b.List("external.averaging_time", kExternalAveragingTime, seconds, "Время усреднения сигнала",
           "External power: signal averaging time");
    b.Flag("external.fault_message", kExternalFaultMessage, "Формировать сообщение при падении",
           "External power: message on loss");
    b.Flag("external.recovery_message", kExternalRecoveryMessage, "Формировать сообщение при восстановлении",
           "External power: message on return");
    b.List("external.message_interval", kExternalMessageInterval, minutes, "Формировать сообщения не чаще",
           "External power: messages at most every");
    // Bounds come from the panel's constants, and the unit is percent.
    b.Number("battery.discharge_level", kBatteryDischargeLevel, kBatteryDischargeLevelMin, kBatteryDischargeLevelMax, "%",
             "Считать разрядом значение меньше или равное, %", "Battery: discharged at or below");
    b.Flag("battery.discharge_message", kBatteryDischargeMessage, "Формировать сообщение при разряде",
           "Battery: message when discharged");
    b.Flag("indication.in8_signal_level", kIndicationIn8SignalLevel, "Индикатор IN8 показывает уровень принимаемого сигнала",
           "Indicator IN8 shows the GSM signal level");
    b.Flag("indication.all_off", kIndicationAllOff, "Выключить все индикаторы, кроме POWER/NET и ARM",
           "All indicators off but POWER/NET and ARM");
    b.Flag("indication.activity_flashes", kIndicationActivityFlashes, "Показывать прошедшую активность входов вспышками",
           "Past input activity shown by flashes");
}

// Adds perimeter p's fields under "perimeter.N.", with N = p + 1. They are a name, an entry delay,
// output display settings, reactions for arming and disarming, and the linked inputs.
void AddPerimeter(Builder& b, int p)
{
    using namespace perimeter;
    b.Node(NodeOf(PanelKind::Perimeter, p), Numbered("perimeter.", p) + ".");
    // Text is the builder's 8-byte text field: the characters, then one zero when shorter.
    b.Text("name", Name(p), "Название периметра", "Perimeter name");
    // Seconds from 0 to kEntryDelayMax, counted from a touch-key contact.
    b.Number("entry_delay", EntryDelay(p), 0, kEntryDelayMax, "s",
             "Задержка перехода в режим ОХРАНА после касания ключем TouchMemory, С",
             "Delay before arming after a key touch");
    b.List("message_names", MessageNames(p),
           Items({
               {TARNEX_TEXT("CatalogueItem", "Код ключа"), "Key code"},
               {TARNEX_TEXT("CatalogueItem", "Имя пользователя"), "User name"},
           }),
           "В сообщении передавать", "Messages name the key by");
    // The caption is numbered with p, so perimeter 0 refers to output 1 and perimeter 3 to output
    // 4.
    b.Flag("mode_on_output", ModeOnOutput(p), Numbered("Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе ", p),
           Numbered("Show the mode on output ", p));
    // One reaction list per output for arming, named for example "arm.relay.1" or "arm.output.3".
    // All share kReactionItems, whose first item means no change.
    for (int k = 0; k < kOutputCount; ++k)
        b.List("arm." + OutputName(k), Arm(p, k), kReactionItems,
               "При переходе в реж. ОХРАНА: " + OutputCaptionRu(k), "On arming: " + OutputCaptionEn(k));
    // The disarming counterpart, named "disarm.relay.1" and so on, with the same items.
    for (int k = 0; k < kOutputCount; ++k)
        b.List("disarm." + OutputName(k), Disarm(p, k), kReactionItems,
               "Переход в НАБЛЮДЕНИЕ: " + OutputCaptionRu(k), "On disarming: " + OutputCaptionEn(k));
    // Built with Add because reading and writing differ. The getter returns raw bits, while the
    // setter goes through WriteLinkedInput with p and n instead of writing the bits directly.
    for (int n = 0; n < kLinkedInputCount; ++n) {
        auto& link = b.Add(Numbered("linked_input.", n), FieldKind::List, PlaceOf(LinkedInput(p, n)),
                           "Связанные с периметром входы: " + Numbered("Вх.", n),
                           Numbered("Linked inputs: input ", n));
        // Three items coded 0–2, the first marked by NothingFirst as the no-effect choice.
        link.items = NothingFirst(Items({
            {TARNEX_TEXT("CatalogueItem", "не отмечен"), "not marked"},
            {TARNEX_TEXT("CatalogueItem", "серый"), "grey"},
            {TARNEX_TEXT("CatalogueItem", "отмечен"), "marked"},
        }));
        // Code 3 reads as not linked: the raw bits keep it.
        link.get = [p, n](const ConfigurationImage& image) -> FieldValue {
            // The raw code is returned as a long, the same type the setter takes from the value.
            return static_cast<long>(ReadBits(image, LinkedInput(p, n)));
        };
        link.set = [p, n](ConfigurationImage& image, const FieldValue& v) {
            // The long code is cast to InputLink. The image writer receives the perimeter and
            // input indexes, not just the bit place.
            WriteLinkedInput(image, p, n, static_cast<InputLink>(std::get<long>(v)));
        };
    }
}

// Adds every touch key's fields: its code, its user name and one membership flag per perimeter.
// The key table has no node of its own, so each key re-enters the first perimeter's node under its
// own "key.N." prefix with kKeyTableNode as the node's text.
void AddKeys(Builder& b)
{
    // Node is called once per key, not once for all keys, so each key's fields get their own
    // "key.N." prefix.
    for (int key = 0; key < TouchKeyRecord::kCount; ++key) {
        // Every perimeter panel shows the key table: the first is where it is found.
        b.Node(NodeOf(PanelKind::Perimeter, 0), Numbered("key.", key) + ".", &kKeyTableNode);
        // A KeyCode field whose text is produced and parsed by DecodeKeyCode and EncodeKeyCode
        // rather than by a generic kind.
        auto& code = b.Add("code", FieldKind::KeyCode, PlaceOf(key::Code(key)), "Код ключа TOUCH",
                           "Touch-key code");
        // A decoded text that begins with a blank is returned as an empty string, so such a key
        // reads as having no code.
        code.get = [key](const ConfigurationImage& image) -> FieldValue {
            const std::string text = DecodeKeyCode(image, key);
            return text.front() == ' ' ? std::string() : text;
        };
        code.set = [key](ConfigurationImage& image, const FieldValue& v) { EncodeKeyCode(image, key, Str(v)); };
        // The user name is the builder's 8-byte text field.
        b.Text("user", key::User(key), "Имя пользователя", "User name");
        // One flag per perimeter, named for example "key.1.perimeter.2". Its place is
        // key::Perimeter(key, p), but reads and writes go through the key's perimeter set.
        for (int p = 0; p < perimeter::kCount; ++p) {
            auto& member = b.Add(Numbered("perimeter.", p), FieldKind::Flag, PlaceOf(key::Perimeter(key, p)),
                                 Numbered("П (периметр ", p) + ")", Numbered("Accepted in perimeter ", p));
            // Membership is read from the whole set that ReadKeyPerimeters returns, by asking
            // whether it contains p.
            member.get = [key, p](const ConfigurationImage& image) -> FieldValue {
                return perimeter::ReadKeyPerimeters(image, key).contains(p);
            };
            // Read, change, write: the current set is read and p is set to the new bool through
            // with(). The whole set is then written back, so the perimeters not being edited are
            // written back as they were read.
            member.set = [key, p](ConfigurationImage& image, const FieldValue& v) {
                perimeter::WriteKeyPerimeters(image, key,
                                              perimeter::ReadKeyPerimeters(image, key).with(p, std::get<bool>(v)));
            };
        }
    }
}

// Adds input k's fields under "input.N.", with N = k + 1. The type list depends on the input. Two
// averaging tables are joined into one list, the two barriers check each other, and the alarm
// delay has its own seconds conversion.
void AddInput(Builder& b, int k)
{
    using namespace input;
    b.Node(NodeOf(PanelKind::Input, k), Numbered("input.", k) + ".");
    // Name, active text and passive text are all 8-byte text fields.
    b.Text("name", Name(k), "Название входа", "Input name");
    b.Text("active_text", ActiveText(k), "Название активного состояния входа", "Active state text");
    b.Text("passive_text", PassiveText(k), "Название пассивного состояния входа", "Passive state text");
    // Inputs 1-2 cannot take a temperature sensor.
    std::vector<ListItem> types = Items({
        {TARNEX_TEXT("CatalogueItem", "Вход запрещен"), "Input disabled"},
        {TARNEX_TEXT("CatalogueItem", "Цифровой"), "Digital"},
        {TARNEX_TEXT("CatalogueItem", "Аналоговый"), "Analogue"},
        {TARNEX_TEXT("CatalogueItem", "Датчик температуры"), "Temperature sensor"},
    });
    // pop_back removes the last item, code 3 "Датчик температуры". Codes 0–2 keep their values
    // either way.
    if (!HasTemperatureType(k))
        types.pop_back();
    b.List("type", Type(k), std::move(types), "Тип входа", "Input type");
    std::vector<ListItem> averaging;
    // Each item's code is the list's size before the push, so codes follow position: 60 ms is code
    // 0, 840 ms is code 6, "1Сек." is code 7, and 2–15 s are codes 8–15. That makes 16 items in
    // all.
    for (const long ms : {60, 120, 240, 360, 480, 660, 840})
        averaging.push_back(NumberItem(static_cast<long>(averaging.size()), kMillisecondsItem, ms));
    averaging.push_back(NumberItem(static_cast<long>(averaging.size()), kSecondsItemJoined, 1));
    for (const long s : {2, 3, 4, 6, 8, 10, 12, 15})
        averaging.push_back(NumberItem(static_cast<long>(averaging.size()), kSecondsItem, s));
    b.List("average_time", AverageTime(k), std::move(averaging), "Время усреднения входного сгнала",
           "Input averaging time");
    // Six items coded 0–5 in the order written.
    b.List("active_level", ActiveLevel(k),
           Items({
               {TARNEX_TEXT("CatalogueItem", "Низкий (Uвх. <= Нижн. гр.) или высокий (Uвх. >= Верхн. гр.)"),
                "Low (Uin <= lower) or high (Uin >= upper)"},
               {TARNEX_TEXT("CatalogueItem", "Низкий (Uвх. <= Нижн. гр.)"), "Low (Uin <= lower)"},
               {TARNEX_TEXT("CatalogueItem", "Свободный (Нижн. гр. <= Uвх. <= Верхн. гр.)"),
                "Within (lower <= Uin <= upper)"},
               {TARNEX_TEXT("CatalogueItem", "Высокий (Uвх. >= Верхн. гр.)"), "High (Uin >= upper)"},
               {TARNEX_TEXT("CatalogueItem", "Низкий гистерезисный (Uвх. <= Нижн. гр.)"),
                "Low with hysteresis (Uin <= lower)"},
               {TARNEX_TEXT("CatalogueItem", "Высокий гистерезисный (Uвх. >= Верхн. гр.)"),
                "High with hysteresis (Uin >= upper)"},
           }),
           "Активный входной уровень", "Active level");
    // The panel keeps the lower barrier at or below the upper one.
    const auto barriers = [k](const ConfigurationImage& image) {
        // Reads both barriers' raw values as ints, so each rule sees the image as it stands after
        // an edit.
        return std::pair{static_cast<int>(ReadBits(image, LowerBarrier(k))),
                         static_cast<int>(ReadBits(image, UpperBarrier(k)))};
    };
    // For example "input.1", used to name the other barrier in a refusal.
    const std::string input = Numbered("input.", k);
    // Range 0–255, a raw reading without unit.
    b.Number("upper_barrier", UpperBarrier(k), 0, 255, "", "Верхняя граница", "Upper barrier (raw reading)");
    // The cross rule checks the image, not the single value. With lower 100 and upper 80, the
    // upper barrier is refused with kNotBelow, naming "input.1.lower_barrier" and "100".
    b.Last().crossRule = [barriers, input](const ConfigurationImage& image) {
        const auto [lower, upper] = barriers(image);
        return BarriersInOrder(lower, upper)
                   ? Refusal()
                   : Refusal(refusal::kNotBelow, {input + ".lower_barrier", std::to_string(lower)});
    };
    // Same 0–255 raw range as the upper barrier.
    b.Number("lower_barrier", LowerBarrier(k), 0, 255, "", "Нижняя граница", "Lower barrier (raw reading)");
    // Mirror of the rule above. In the same case the lower barrier is refused with kNotAbove,
    // naming "input.1.upper_barrier" and "80".
    b.Last().crossRule = [barriers, input](const ConfigurationImage& image) {
        const auto [lower, upper] = barriers(image);
        return BarriersInOrder(lower, upper)
                   ? Refusal()
                   : Refusal(refusal::kNotAbove, {input + ".upper_barrier", std::to_string(upper)});
    };
    // Bounds come from kMultiplierMin and kMultiplierMax, with no unit.
    b.Number("multiplier", Multiplier(k), kMultiplierMin, kMultiplierMax, "", "Множитель приведения",
             "Scale multiplier");
    b.Flag("mid_point", MidPoint(k), "Со средней точкой", "Reading with a mid point");
    // Built with Add because the stored value is not the shown one. Get and set go through
    // ReadAlarmDelaySeconds and WriteAlarmDelaySeconds, which deal in seconds.
    auto& delay = b.Add("alarm_delay", FieldKind::Number, PlaceOf(AlarmDelay(k)),
                        "Задержка выдачи сигнального сообщения и управления выходами при активизации входа, С",
                        "Alarm delay after the input becomes active");
    // Only the maximum is set here, and the minimum is left as the field's default.
    delay.maximum = kAlarmDelayMax;
    delay.step = 2; // kept in units of 2 seconds: an odd number is refused, not rounded
    delay.unit = "s";
    // Returns seconds as a long, the type the setter takes back with std::get<long>.
    delay.get = [k](const ConfigurationImage& image) -> FieldValue { return static_cast<long>(ReadAlarmDelaySeconds(image, k)); };
    delay.set = [k](ConfigurationImage& image, const FieldValue& v) {
        WriteAlarmDelaySeconds(image, k, static_cast<int>(std::get<long>(v)));
    };
    // Minutes from 0 to kRecoveryTimeMax.
    b.Number("recovery_time", RecoveryTime(k), 0, kRecoveryTimeMax, "min",
             "Время восстановления опроса датчика после срабатывания, Мин", "Polling resumes after a trigger in");
    // Four items coded 0–3: no limit, then at most 1, 3 or 7 messages.
    b.List("alarm_limit", AlarmLimit(k),
           Items({
               {TARNEX_TEXT("CatalogueItem", "без ограничения"), "no limit"},
               {TARNEX_TEXT("CatalogueItem", "не более 1 раза"), "at most once"},
               {TARNEX_TEXT("CatalogueItem", "не более 3 раз"), "at most 3 times"},
               {TARNEX_TEXT("CatalogueItem", "не более 7 раз"), "at most 7 times"},
           }),
           "В одной охранной сессии формировать тревожные сообщения", "Alarm messages per armed session");
    b.Flag("always_guarded", AlwaysGuarded(k), "Всегда контролировать этот вход (24 часа в сутки)",
           "Guarded 24 hours a day");
    b.Flag("all_outputs_on_alarm", AllOutputsOnAlarm(k), "Все выходы/реле управляется тревожным событием",
           "All outputs and relays driven by the alarm");
    // The caption is numbered with k, so input 0 refers to list entry 1.
    b.Flag("voice_call", VoiceCall(k), Numbered("Устанавливать голосовое соединение по номеру ", k) + " из списка",
           Numbered("Voice call to list entry ", k));
    // One reaction list per output when the input becomes active, named for example
    // "input.1.active.relay.1".
    for (int out = 0; out < kOutputCount; ++out)
        b.List("active." + OutputName(out), Active(k, out), kReactionItems,
               "При переходе в акт. сост.: " + OutputCaptionRu(out), "On becoming active: " + OutputCaptionEn(out));
    // The same per output when the input becomes passive.
    for (int out = 0; out < kOutputCount; ++out)
        b.List("passive." + OutputName(out), Passive(k, out), kReactionItems,
               "При переходе в пасс. сост.: " + OutputCaptionRu(out), "On becoming passive: " + OutputCaptionEn(out));
}

// Adds output k's fields. The prefix comes from OutputName, so k = 0 gives "relay.1." and k = 2
// gives "output.1.".
void AddOutput(Builder& b, int k)
{
    using namespace output;
    b.Node(NodeOf(PanelKind::Output, k), OutputName(k) + ".");
    // The Russian word's ending is chosen by IsRelay, while the English caption is the same for
    // both.
    b.Flag("enabled", Enabled(k), IsRelay(k) ? "Разрешено" : "Разрешен", "Enabled");
    b.Text("name", Name(k), "Название", "Name");
    // The range starts at kLevelSwitching. The caption reads 0 as level switching and any other
    // value as a pulse length in seconds.
    b.Number("pulse_length", PulseLength(k), kLevelSwitching, kPulseMax, "s",
             "Тип коммутации: уровень (0) или импульс, Сек.", "Switching: level (0) or pulse length");
    b.Flag("sms_control", SmsControl(k), "Разрешено управлять командами по SMS", "SMS control allowed");
    b.Flag("dtmf_control", DtmfControl(k), "Разрешено управлять по DTMF", "DTMF control allowed");
    b.Flag("inverted", Inverted(k), "Инверсия выхода", "Inverted output");
}

} // namespace

// Outside the anonymous namespace, so other files can name it. It is the node text every key field
// receives in AddKeys.
const OperatorText kKeyTableNode{TARNEX_TEXT("CatalogueNode", "Периметр 1-4: таблица ключей"), "Perimeters 1-4: key table"};

// Relays are numbered output + 1 and other outputs output − 1. Per the note on output captions, 0
// gives "relay.1", 1 gives "relay.2" and 2 gives "output.1".
std::string OutputName(int output)
{
    return output::IsRelay(output) ? "relay." + std::to_string(output + 1) : "output." + std::to_string(output - 1);
}

// The order of the Add calls sets the catalogue's order: general, every connection, clock, power,
// every perimeter, keys, every input, every output.
const std::vector<CatalogueField>& FieldCatalogue()
{
    // A function-local static built by an immediately called lambda. It is filled on the first
    // call, and every call returns the same vector.
    static const std::vector<CatalogueField> fields = [] {
        std::vector<CatalogueField> all;
        // Reserves room for up to 1024 fields in one allocation before the builders start adding.
        all.reserve(1024);
        // The builder holds a reference to all, so every Add call below fills this vector.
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
        // Only this filled vector is kept, as the static's value.
        return all;
    }();
    // A const reference to the static, so callers read the fields and cannot change them.
    return fields;
}

} // namespace tarnex
