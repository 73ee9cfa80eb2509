/*
 * Builds the printable site report from a configuration image by walking the field catalogue in
 * order and cutting it into runs of fields that share a tree node, each run becoming one section
 * of caption/value rows. Most nodes go through NodeRows, which formats each value with ValueText
 * and folds grouped check boxes and lists into one row per group; Condensed then cuts records that
 * do nothing down to their deciding rows. The clock node is built by ClockRows, the key table node
 * is replaced by KeySection, and each perimeter section gets a closing row of its keys. Every
 * fixed text is an OperatorText pair passed through Say.
 */
#include "image/SiteReport.h"

#include "image/CatalogueLanguage.h"
#include "image/ClockFields.h"
#include "image/FieldCatalogue.h"
#include "image/OperatorText.h"
#include "image/PerimeterFields.h"

#include <cctype>
#include <map>

namespace tarnex {

namespace {

// Shown wherever a value, a group or a list of perimeters or keys comes out empty.
const std::string kNone = "—";

constexpr OperatorText kYes{TARNEX_TEXT("SiteReport", "да"), "yes"};
constexpr OperatorText kNo{TARNEX_TEXT("SiteReport", "нет"), "no"};
constexpr OperatorText kCode{TARNEX_TEXT("SiteReport", "код %1"), "code %1"};
constexpr OperatorText kQuoted{TARNEX_TEXT("SiteReport", "«%1»"), "“%1”"};
constexpr OperatorText kSeconds{TARNEX_TEXT("SiteReport", "%1 с"), "%1 s"};
constexpr OperatorText kMinutes{TARNEX_TEXT("SiteReport", "%1 мин"), "%1 min"};
constexpr OperatorText kNotSet{TARNEX_TEXT("SiteReport", "не задан"), "not set"};
constexpr OperatorText kNoMessageTicked{TARNEX_TEXT("SiteReport", "сообщения не отмечены"), "no message ticked"};
constexpr OperatorText kInputName{TARNEX_TEXT("SiteReport", "Название входа"), "Input name"};
constexpr OperatorText kInputType{TARNEX_TEXT("SiteReport", "Тип входа"), "Input type"};
constexpr OperatorText kName{TARNEX_TEXT("SiteReport", "Название"), "Name"};
constexpr OperatorText kNoCode{TARNEX_TEXT("SiteReport", "без кода"), "no code"};
constexpr OperatorText kKeyPerimeters{TARNEX_TEXT("SiteReport", "%1, периметры: %2"), "%1, perimeters: %2"};
constexpr OperatorText kKeysTitle{TARNEX_TEXT("SiteReport", "Ключи TouchMemory"), "TouchMemory keys"};
constexpr OperatorText kKey{TARNEX_TEXT("SiteReport", "Ключ %1"), "Key %1"};
constexpr OperatorText kKeys{TARNEX_TEXT("SiteReport", "Ключи"), "Keys"};
constexpr OperatorText kNoKeys{TARNEX_TEXT("SiteReport", "не заданы"), "none"};
constexpr OperatorText kTitle{TARNEX_TEXT("SiteReport", "Конфигурация GSM контроллера Tarnex"),
                              "Tarnex GSM controller configuration"};
constexpr OperatorText kFile{TARNEX_TEXT("SiteReport", "Файл"), "File"};
constexpr OperatorText kDate{TARNEX_TEXT("SiteReport", "Дата"), "Date"};
constexpr OperatorText kImei{TARNEX_TEXT("SiteReport", "IMEI контроллера"), "Controller IMEI"};
constexpr OperatorText kVersion{TARNEX_TEXT("SiteReport", "Версия контроллера"), "Controller version"};
constexpr OperatorText kInstalledBy{TARNEX_TEXT("SiteReport", "Монтаж выполнил"), "Installed by"};
constexpr OperatorText kAcceptedBy{TARNEX_TEXT("SiteReport", "Конфигурацию принял"), "Configuration accepted by"};

// Seconds and minutes get their own translated forms, any other unit follows the number after a
// space, and no unit leaves the bare number: 30 with "s" gives "30 s" in English.
std::string WithUnit(long n, const std::string& unit)
{
    if (unit == "s")
        return Say(kSeconds, {std::to_string(n)});
    if (unit == "min")
        return Say(kMinutes, {std::to_string(n)});
    return unit.empty() ? std::to_string(n) : std::to_string(n) + " " + unit;
}

// A list value shows the text of the item with that code; a code that no item has is still shown,
// as "code 5" for 5.
std::string ItemText(const CatalogueField& field, long code)
{
    for (const auto& item : field.items)
        if (item.code == code)
            return ShownItem(item);
    return Say(kCode, {std::to_string(code)});
}

// The value is a bool, a long or a string: flags read yes/no, longs go to the list's item or to
// the number with its unit, and strings are what is left.
std::string ValueText(const CatalogueField& field, const FieldValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value))
        return Say(*flag ? kYes : kNo);
    if (const long* n = std::get_if<long>(&value)) {
        if (field.kind == FieldKind::List)
            return ItemText(field, *n);
        return WithUnit(*n, field.unit);
    }
    // Anything that is neither bool nor long must hold a string here, or std::get throws.
    const std::string& text = std::get<std::string>(value);
    if (text.empty())
        return kNone;
    // The request code's edit shows its three digits between the USSD marks.
    if (field.name == "general.balance.request_code")
        return "*" + text + "#";
    // Only Text fields are put in quotes; other string fields are shown as stored.
    return field.kind == FieldKind::Text ? Say(kQuoted, {text}) : text;
}

// "Group: member" captions, in the interface's language.
std::pair<std::string, std::string> GroupAndMember(const CatalogueField& field)
{
    // A caption without ": " is both its own group and its own member; "Дозвон: Вх.1" splits into
    // "Дозвон" and "Вх.1".
    const std::string caption = ShownCaption(field);
    const auto colon = caption.find(": ");
    if (colon == std::string::npos)
        return {caption, caption};
    return {caption.substr(0, colon), caption.substr(colon + 2)};
}

// A list whose first item means "nothing happens": only its other items are worth a line.
bool ListOfNothingFirst(const CatalogueField& field)
{
    // The first item must both have code 0 and be marked as nothing, so a zero value of such a
    // list adds nothing to its group row.
    return field.kind == FieldKind::List && !field.items.empty() && field.items.front().code == 0 &&
           field.items.front().nothing;
}

long Code(const ConfigurationImage& image, const std::string& name)
{
    // The field must exist under that name and hold a long, or the lookup or std::get fails.
    const FieldValue value = FindField(name)->get(image);
    return std::get<long>(value);
}

std::string Text(const ConfigurationImage& image, const std::string& name)
{
    return std::get<std::string>(FindField(name)->get(image));
}

// The rows of one tree node: a field per row, except that the fields whose captions
// share a "group: " prefix make one row of what is set among them.
std::vector<ReportRow> NodeRows(const ConfigurationImage& image, const std::vector<const CatalogueField*>& fields)
{
    // Rows come out in field order; a group's row is placed where its first member stands.
    std::vector<ReportRow> rows;
    // Maps a group's Russian prefix to the index of its row in rows.
    std::map<std::string, std::size_t> groupRow;
    for (const CatalogueField* field : fields) {
        const FieldValue value = field->get(image);
        // Groups are found by the Russian caption, so the same fields form a group whatever
        // language the captions are shown in.
        const auto colon = field->captionRu.find(": ");
        // Only flags and lists that start with "nothing" are grouped; any other field keeps its
        // own row even with ": " in its caption.
        const bool grouped = colon != std::string::npos && (field->kind == FieldKind::Flag || ListOfNothingFirst(*field));
        if (!grouped) {
            rows.push_back({ShownCaption(*field), ValueText(*field, value)});
            continue;
        }
        const auto [group, member] = GroupAndMember(*field);
        // The first member of a group reserves an empty row; later members only add to it.
        auto [it, added] = groupRow.try_emplace(field->captionRu.substr(0, colon), rows.size());
        if (added)
            rows.push_back({group, std::string()});
        std::string part;
        // A ticked flag adds its member name, and a list adds "member — value" unless its code is
        // 0, so flags "Дозвон: Вх.1" and "Дозвон: Вх.3" both ticked give one row "Дозвон" with
        // "Вх.1, Вх.3".
        if (field->kind == FieldKind::Flag)
            part = std::get<bool>(value) ? member : std::string();
        else if (std::get<long>(value) != 0)
            part = member + " — " + ValueText(*field, value);
        if (part.empty())
            continue;
        std::string& text = rows[it->second].value;
        text += (text.empty() ? "" : ", ") + part;
    }
    // A group with nothing set, or a value formatted as empty, still gets a row, showing the dash.
    for (ReportRow& row : rows)
        if (row.value.empty())
            row.value = kNone;
    return rows;
}

// A number with nothing beyond the country code of the defaults ("+7") calls no one.
bool PhoneUnset(const std::string& phone)
{
    // A leading '+' is dropped before comparing, so "", "+", "7" and "+7" all count as unset,
    // while "+79..." does not.
    const std::string digits = phone.rfind('+', 0) == 0 ? phone.substr(1) : phone;
    return digits.empty() || digits == "7";
}

bool Flag(const ConfigurationImage& image, const std::string& name)
{
    return std::get<bool>(FindField(name)->get(image));
}

// Time point j (1-4) as its row of the clock panel: the time, the days and the messages
// ticked. A point on no day sends nothing, and one whose stored time is out of range is
// shown by the panel as cleared ("--:--", "Нет оповещения."): both are unused.
ReportRow ClockPointRow(const ConfigurationImage& image, int j)
{
    // Clock field names count points from 1: "clock.point.2.time".
    const std::string point = "clock.point." + std::to_string(j) + ".";
    const CatalogueField& days = *FindField(point + "days");
    const std::string caption = GroupAndMember(days).first;
    const std::string time = Text(image, point + "time");
    // Reads the two digits at position at, or 99 when they are missing or not digits, so a
    // malformed time falls out of range.
    const auto two = [&time](std::size_t at) {
        const bool digits = time.size() >= at + 2 && std::isdigit(static_cast<unsigned char>(time[at])) != 0 &&
                            std::isdigit(static_cast<unsigned char>(time[at + 1])) != 0;
        return digits ? (time[at] - '0') * 10 + (time[at + 1] - '0') : 99;
    };
    // "07:30" gives 7 and 30 and is shown; "25:00" gives 25 and "7:30" gives 99 from "7:", so both
    // count as unused.
    const bool timeShown = two(0) <= 23 && two(3) <= 59;
    const long pattern = Code(image, point + "days");
    // An unused point shows the text of the days list's code 0 item, or "code 0" if the list has
    // none.
    if (pattern == 0 || !timeShown)
        return {caption, ItemText(days, 0)};
    std::string messages;
    // The messages are named by the member part of their flag captions, in the order test then
    // info.
    for (const char* flag : {"test_message", "info_message"})
        if (Flag(image, point + flag))
            messages += (messages.empty() ? "" : ", ") + GroupAndMember(*FindField(point + flag)).second;
    return {caption, time + ", " + ItemText(days, pattern) + " — " + (messages.empty() ? Say(kNoMessageTicked) : messages)};
}

// The clock node: its points as the panel's rows, then the rest of its fields.
std::vector<ReportRow> ClockRows(const ConfigurationImage& image, const std::vector<const CatalogueField*>& fields)
{
    std::vector<ReportRow> rows;
    std::vector<const CatalogueField*> others;
    // Every point field is taken out here because the point rows are built by ClockPointRow,
    // before the node's other fields whatever their catalogue order.
    for (const CatalogueField* field : fields)
        if (field->name.rfind("clock.point.", 0) != 0)
            others.push_back(field);
    for (int j = 1; j <= clocks::kTimePointCount; ++j)
        rows.push_back(ClockPointRow(image, j));
    for (ReportRow& row : NodeRows(image, others))
        rows.push_back(std::move(row));
    return rows;
}

// Perimeter 1 always shows its mode on output ARM: its panel hides the box that the
// other perimeters have (its bit is only carried along).
bool ShownOnPanel(const CatalogueField& field)
{
    return field.name != "perimeter.1.mode_on_output";
}

// The prefix of a field name that names its record: "connection.3.", "input.5.".
std::string RecordOf(const std::string& name)
{
    // The prefix runs through the second dot: "input.5.name" gives "input.5.".
    const auto first = name.find('.');
    const auto second = name.find('.', first + 1);
    return name.substr(0, second + 1);
}

// A record that does nothing gets its deciding row only.
std::vector<ReportRow> Condensed(const ConfigurationImage& image, const std::string& record, std::vector<ReportRow> rows)
{
    // A connection whose phone is unset collapses to that single row, reading "not set".
    if (record.rfind("connection.", 0) == 0 && PhoneUnset(Text(image, record + "phone")))
        return {{ShownCaption(*FindField(record + "phone")), Say(kNotSet)}};
    // An input of type code 0 keeps only its name and type rows.
    if (record.rfind("input.", 0) == 0 && Code(image, record + "type") == 0)
        return {{Say(kInputName), ValueText(*FindField(record + "name"), FindField(record + "name")->get(image))},
                {Say(kInputType), ValueText(*FindField(record + "type"), FindField(record + "type")->get(image))}};
    // A relay or output with "enabled" cleared keeps only its name and that flag, shown as "no".
    if ((record.rfind("relay.", 0) == 0 || record.rfind("output.", 0) == 0) &&
        !std::get<bool>(FindField(record + "enabled")->get(image)))
        return {{Say(kName), ValueText(*FindField(record + "name"), FindField(record + "name")->get(image))},
                {ShownCaption(*FindField(record + "enabled")), Say(kNo)}};
    return rows;
}

// key is zero-based while the field names count from 1, so key 0 reads "key.1.code".
std::string KeyText(const ConfigurationImage& image, int key)
{
    const std::string code = Text(image, "key." + std::to_string(key + 1) + ".code");
    const std::string user = Text(image, "key." + std::to_string(key + 1) + ".user");
    std::string text = code.empty() ? Say(kNoCode) : code;
    if (!user.empty())
        text += " " + Say(kQuoted, {user});
    return text;
}

bool KeyInUse(const ConfigurationImage& image, int key)
{
    // A slot counts as used when it has a code, a user name or any perimeter bit; all three empty
    // means an unused slot.
    return !Text(image, "key." + std::to_string(key + 1) + ".code").empty() ||
           !Text(image, "key." + std::to_string(key + 1) + ".user").empty() ||
           perimeter::ReadKeyPerimeters(image, key).bits() != 0;
}

ReportSection KeySection(const ConfigurationImage& image)
{
    // One row per used key, as "Key 3" with "code “user”, perimeters: 1, 3"; an empty table still
    // gets one "Keys: none" row.
    ReportSection section{Say(kKeysTitle), {}};
    for (int key = 0; key < TouchKeyRecord::kCount; ++key) {
        if (!KeyInUse(image, key))
            continue;
        std::string perimeters;
        // Perimeters are zero-based inside and numbered from 1 in the text.
        for (int p = 0; p < perimeter::kCount; ++p)
            if (perimeter::ReadKeyPerimeters(image, key).contains(p))
                perimeters += (perimeters.empty() ? "" : ", ") + std::to_string(p + 1);
        section.rows.push_back({Say(kKey, {std::to_string(key + 1)}),
                                Say(kKeyPerimeters, {KeyText(image, key), perimeters.empty() ? kNone : perimeters})});
    }
    if (section.rows.empty())
        section.rows.push_back({Say(kKeys), Say(kNoKeys)});
    return section;
}

// p is zero-based; each key accepted in that perimeter takes a line of its own, as "3: code",
// since the keys are joined with line breaks.
ReportRow PerimeterKeys(const ConfigurationImage& image, int p)
{
    std::string keys;
    for (int key = 0; key < TouchKeyRecord::kCount; ++key)
        if (perimeter::ReadKeyPerimeters(image, key).contains(p))
            keys += (keys.empty() ? "" : "\n") + std::to_string(key + 1) + ": " + KeyText(image, key);
    return {Say(kKeys), keys.empty() ? kNone : keys};
}

} // namespace

SiteReport BuildSiteReport(const ConfigurationImage& image, const ReportContext& context)
{
    SiteReport report;
    report.title = Say(kTitle);
    // Header rows keep this order, and a context text that is empty gets no row.
    const std::pair<const OperatorText*, const std::string*> header[] = {{&kFile, &context.fileName},
                                                                         {&kDate, &context.date},
                                                                         {&kImei, &context.imei},
                                                                         {&kVersion, &context.controllerVersion}};
    for (const auto& [caption, value] : header)
        if (!value->empty())
            report.header.push_back({Say(*caption), *value});

    const auto& catalogue = FieldCatalogue();
    // i is advanced only by the inner loop, which always takes at least the node's first field, so
    // each pass consumes one run of fields with the same Russian node text.
    for (std::size_t i = 0; i < catalogue.size();) {
        const CatalogueField& first = catalogue[i];
        const std::string_view node = first.nodeText.russian;
        // The record prefix comes from the node's first field, so every field of a node is taken
        // to belong to that record.
        const std::string record = RecordOf(first.name);
        std::vector<const CatalogueField*> fields;
        // A node's fields must be adjacent in the catalogue; the same node text further on would
        // start a second section.
        for (; i < catalogue.size() && catalogue[i].nodeText.russian == node; ++i)
            if (ShownOnPanel(catalogue[i]))
                fields.push_back(&catalogue[i]);
        // The key table node gets KeySection instead of its fields; i has already moved past them,
        // so continue goes on to the next node.
        if (node == kKeyTableNode.russian) {
            report.sections.push_back(KeySection(image));
            continue;
        }
        ReportSection section{ShownNode(first), record.rfind("clock.", 0) == 0 ? ClockRows(image, fields)
                                                                    : Condensed(image, record, NodeRows(image, fields))};
        // "perimeter." is 10 characters, so "perimeter.2." yields "2.", stoi reads 2, and
        // PerimeterKeys gets index 1.
        if (record.rfind("perimeter.", 0) == 0)
            section.rows.push_back(PerimeterKeys(image, std::stoi(record.substr(10)) - 1));
        report.sections.push_back(std::move(section));
    }
    report.signatures = {Say(kInstalledBy), Say(kAcceptedBy)};
    return report;
}

std::string ReportFileCaption()
{
    // The same translated text as the caption of the header's file row.
    return Say(kFile);
}

} // namespace tarnex
