#include "image/SiteReport.h"

#include "image/FieldCatalogue.h"
#include "image/PerimeterFields.h"

#include <map>

namespace tarnex {

namespace {

const std::string kNone = "—";
const std::string kKeyNode = "Периметр 1-4: таблица ключей";

std::string Unit(const std::string& unit)
{
    static const std::map<std::string, std::string> kUnits{{"s", "с"}, {"min", "мин"}, {"%", "%"}};
    const auto it = kUnits.find(unit);
    return it == kUnits.end() ? unit : it->second;
}

std::string ValueText(const CatalogueField& field, const FieldValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "да" : "нет";
    if (const long* n = std::get_if<long>(&value)) {
        if (field.kind == FieldKind::List) {
            for (const auto& item : field.items)
                if (item.code == *n)
                    return item.text;
            return "код " + std::to_string(*n);
        }
        return field.unit.empty() ? std::to_string(*n) : std::to_string(*n) + " " + Unit(field.unit);
    }
    const std::string& text = std::get<std::string>(value);
    if (text.empty())
        return kNone;
    return field.kind == FieldKind::Text ? "«" + text + "»" : text;
}

// A list whose first item means "nothing happens": only its other items are worth a line.
bool ListOfNothingFirst(const CatalogueField& field)
{
    static const char* const kNothing[] = {"нет реакции", "не отмечен", "Нет оповещения."};
    if (field.kind != FieldKind::List || field.items.empty() || field.items.front().code != 0)
        return false;
    for (const char* text : kNothing)
        if (field.items.front().text == text)
            return true;
    return false;
}

long Code(const ConfigurationImage& image, const std::string& name)
{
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
    std::vector<ReportRow> rows;
    std::map<std::string, std::size_t> groupRow;
    for (const CatalogueField* field : fields) {
        const FieldValue value = field->get(image);
        const auto colon = field->captionRu.find(": ");
        const bool grouped = colon != std::string::npos && (field->kind == FieldKind::Flag || ListOfNothingFirst(*field));
        if (!grouped) {
            rows.push_back({field->captionRu, ValueText(*field, value)});
            continue;
        }
        const std::string group = field->captionRu.substr(0, colon);
        const std::string member = field->captionRu.substr(colon + 2);
        auto [it, added] = groupRow.try_emplace(group, rows.size());
        if (added)
            rows.push_back({group, std::string()});
        std::string part;
        if (field->kind == FieldKind::Flag)
            part = std::get<bool>(value) ? member : std::string();
        else if (std::get<long>(value) != 0)
            part = member + " — " + ValueText(*field, value);
        if (part.empty())
            continue;
        std::string& text = rows[it->second].value;
        text += (text.empty() ? "" : ", ") + part;
    }
    for (ReportRow& row : rows)
        if (row.value.empty())
            row.value = kNone;
    return rows;
}

// The prefix of a field name that names its record: "connection.3.", "input.5.".
std::string RecordOf(const std::string& name)
{
    const auto first = name.find('.');
    const auto second = name.find('.', first + 1);
    return name.substr(0, second + 1);
}

// A record that does nothing gets its deciding row only.
std::vector<ReportRow> Condensed(const ConfigurationImage& image, const std::string& record, std::vector<ReportRow> rows)
{
    if (record.rfind("connection.", 0) == 0 && Text(image, record + "phone").empty())
        return {{"Номер", "не задан"}};
    if (record.rfind("input.", 0) == 0 && Code(image, record + "type") == 0)
        return {{"Название входа", ValueText(*FindField(record + "name"), FindField(record + "name")->get(image))},
                {"Тип входа", ValueText(*FindField(record + "type"), FindField(record + "type")->get(image))}};
    if ((record.rfind("relay.", 0) == 0 || record.rfind("output.", 0) == 0) &&
        !std::get<bool>(FindField(record + "enabled")->get(image)))
        return {{"Название", ValueText(*FindField(record + "name"), FindField(record + "name")->get(image))},
                {FindField(record + "enabled")->captionRu, "нет"}};
    return rows;
}

std::string KeyText(const ConfigurationImage& image, int key)
{
    const std::string code = Text(image, "key." + std::to_string(key + 1) + ".code");
    const std::string user = Text(image, "key." + std::to_string(key + 1) + ".user");
    std::string text = code.empty() ? "без кода" : code;
    if (!user.empty())
        text += " «" + user + "»";
    return text;
}

bool KeyInUse(const ConfigurationImage& image, int key)
{
    return !Text(image, "key." + std::to_string(key + 1) + ".code").empty() ||
           !Text(image, "key." + std::to_string(key + 1) + ".user").empty() ||
           perimeter::ReadKeyPerimeters(image, key).bits() != 0;
}

ReportSection KeySection(const ConfigurationImage& image)
{
    ReportSection section{"Ключи TouchMemory", {}};
    for (int key = 0; key < TouchKeyRecord::kCount; ++key) {
        if (!KeyInUse(image, key))
            continue;
        std::string perimeters;
        for (int p = 0; p < perimeter::kCount; ++p)
            if (perimeter::ReadKeyPerimeters(image, key).contains(p))
                perimeters += (perimeters.empty() ? "" : ", ") + std::to_string(p + 1);
        section.rows.push_back({"Ключ " + std::to_string(key + 1),
                                KeyText(image, key) + ", периметры: " + (perimeters.empty() ? kNone : perimeters)});
    }
    if (section.rows.empty())
        section.rows.push_back({"Ключи", "не заданы"});
    return section;
}

ReportRow PerimeterKeys(const ConfigurationImage& image, int p)
{
    std::string keys;
    for (int key = 0; key < TouchKeyRecord::kCount; ++key)
        if (perimeter::ReadKeyPerimeters(image, key).contains(p))
            keys += (keys.empty() ? "" : "\n") + std::to_string(key + 1) + ": " + KeyText(image, key);
    return {"Ключи", keys.empty() ? kNone : keys};
}

} // namespace

SiteReport BuildSiteReport(const ConfigurationImage& image, const ReportContext& context)
{
    SiteReport report;
    report.title = "Конфигурация GSM контроллера Tarnex";
    const std::pair<const char*, const std::string*> header[] = {{"Файл", &context.fileName},
                                                                 {"Дата", &context.date},
                                                                 {"IMEI контроллера", &context.imei},
                                                                 {"Версия контроллера", &context.controllerVersion}};
    for (const auto& [caption, value] : header)
        if (!value->empty())
            report.header.push_back({caption, *value});

    const auto& catalogue = FieldCatalogue();
    for (std::size_t i = 0; i < catalogue.size();) {
        const std::string& node = catalogue[i].node;
        const std::string record = RecordOf(catalogue[i].name);
        std::vector<const CatalogueField*> fields;
        for (; i < catalogue.size() && catalogue[i].node == node; ++i)
            fields.push_back(&catalogue[i]);
        if (node == kKeyNode) {
            report.sections.push_back(KeySection(image));
            continue;
        }
        ReportSection section{node, Condensed(image, record, NodeRows(image, fields))};
        if (record.rfind("perimeter.", 0) == 0)
            section.rows.push_back(PerimeterKeys(image, std::stoi(record.substr(10)) - 1));
        report.sections.push_back(std::move(section));
    }
    report.signatures = {"Монтаж выполнил", "Конфигурацию принял"};
    return report;
}

} // namespace tarnex
