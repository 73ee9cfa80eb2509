#include "image/ConfigurationDocuments.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <cstdio>

namespace tarnex {

namespace {


constexpr char kFormat[] = "tarnex-configuration";
constexpr int kVersion = 1;

std::string Hex(const std::vector<Byte>& bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(2 * bytes.size());
    for (Byte b : bytes) {
        text.push_back(kDigits[b >> 4]);
        text.push_back(kDigits[b & 0xF]);
    }
    return text;
}

std::optional<std::vector<Byte>> FromHex(const std::string& text)
{
    if (text.size() % 2 != 0)
        return std::nullopt;
    std::vector<Byte> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        unsigned value = 0;
        const auto [ptr, error] = std::from_chars(text.data() + i, text.data() + i + 2, value, 16);
        if (error != std::errc{} || ptr != text.data() + i + 2)
            return std::nullopt;
        bytes.push_back(static_cast<Byte>(value));
    }
    return bytes;
}

// The typed value of a JSON value, or the reason it cannot be one.
std::optional<FieldValue> FromJson(const CatalogueField& field, const nlohmann::json& json, std::string& reason)
{
    switch (field.kind) {
    case FieldKind::Flag:
        if (json.is_boolean())
            return json.get<bool>();
        reason = "must be true or false";
        return std::nullopt;
    case FieldKind::List:
        if (json.is_number_integer())
            return json.get<long>();
        if (json.is_string())
            return ParseValue(field, json.get<std::string>(), reason);
        reason = "must be one of the list's items (its text or its code)";
        return std::nullopt;
    case FieldKind::Number:
        if (json.is_number_integer())
            return json.get<long>();
        reason = "must be a whole number";
        return std::nullopt;
    default:
        if (json.is_string())
            return ParseValue(field, json.get<std::string>(), reason);
        reason = "must be a text";
        return std::nullopt;
    }
}

std::string ReservedKey(AreaId area, int byte)
{
    return std::string(AreaName(area)) + "+" + std::to_string(byte);
}

std::optional<std::pair<AreaId, int>> ParseReservedKey(const std::string& key)
{
    const auto plus = key.find('+');
    if (plus == std::string::npos)
        return std::nullopt;
    const auto area = AreaOfName(std::string_view(key).substr(0, plus));
    int offset = 0;
    const char* end = key.data() + key.size();
    const auto [ptr, error] = std::from_chars(key.data() + plus + 1, end, offset);
    if (!area || error != std::errc{} || ptr != end || plus + 1 == key.size())
        return std::nullopt;
    return std::pair{*area, offset};
}

std::string CaptionOf(const CatalogueField& field, CaptionLanguage captions)
{
    return captions == CaptionLanguage::Russian ? field.node + ": " + field.captionRu : field.captionEn;
}

} // namespace

namespace {

// A JSON string: quotes, backslashes and control characters escaped, UTF-8 kept.
std::string Quoted(const std::string& text)
{
    std::string quoted = "\"";
    quoted.reserve(text.size() + 2);
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (byte < 0x20) {
            char escaped[7];
            std::snprintf(escaped, sizeof escaped, "\\u%04X", byte);
            quoted += escaped;
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

} // namespace

std::string JsonValueText(const CatalogueField& field, const FieldValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "true" : "false";
    if (const long* n = std::get_if<long>(&value))
        return field.kind == FieldKind::List ? Quoted(FormatValue(field, value)) : std::to_string(*n);
    return Quoted(std::get<std::string>(value));
}

std::string ShownValue(const CatalogueField& field, const FieldValue& value)
{
    return field.kind == FieldKind::Text ? JsonValueText(field, value) : FormatValue(field, value);
}

std::string DumpText(const ConfigurationImage& image, CaptionLanguage captions)
{
    std::string text;
    for (const auto& field : FieldCatalogue()) {
        const FieldValue value = field.get(image);
        text += field.name;
        text += " = ";
        text += ShownValue(field, value);
        if (captions != CaptionLanguage::None)
            text += "  # " + CaptionOf(field, captions);
        text += "\n";
    }
    return text;
}

std::string DumpJson(const ConfigurationImage& image)
{
    std::string text;
    for (const auto& field : FieldCatalogue())
        text += (text.empty() ? "{\n  " : ",\n  ") + Quoted(field.name) + ": " + JsonValueText(field, field.get(image));
    return text + "\n}\n";
}

// Written member by member: an ordered JSON object looks every key up on insertion,
// which a thousand fields make slow, and the order is the catalogue's anyway.
std::string ExportJson(const ConfigurationImage& image)
{
    const auto quoted = Quoted;
    std::string fields, raw, reserved;
    ConfigurationImage scratch = image;
    for (const auto& field : FieldCatalogue()) {
        const FieldValue value = field.get(image);
        const bool valid = CheckValue(field, value).empty();
        if (valid)
            fields += (fields.empty() ? "\n    " : ",\n    ") + quoted(field.name) + ": " + JsonValueText(field, value);
        if (!valid || !CheckedValueRestoresBits(image, field, value, scratch))
            raw += (raw.empty() ? "\n    " : ",\n    ") + quoted(field.name) + ": \"" + Hex(RawBits(image, field)) + "\"";
    }
    const auto& places = ReservedPlaces();
    for (std::size_t i = 0; i < places.size();) {
        std::size_t j = i;
        while (j + 1 < places.size() && places[j + 1].area == places[i].area && places[j + 1].byte == places[j].byte + 1)
            ++j;
        const auto area = image.area(places[i].area);
        reserved += (reserved.empty() ? "\n    \"" : ",\n    \"") + ReservedKey(places[i].area, places[i].byte) +
                    "\": \"" + Hex(std::vector<Byte>(area.begin() + places[i].byte, area.begin() + places[j].byte + 1)) +
                    "\"";
        i = j + 1;
    }
    const auto member = [](const char* name, const std::string& body) {
        return std::string("  \"") + name + "\": {" + body + (body.empty() ? "}" : "\n  }");
    };
    return std::string("{\n  \"format\": \"") + kFormat + "\",\n  \"version\": " + std::to_string(kVersion) + ",\n" +
           member("fields", fields) + ",\n" + member("raw", raw) + ",\n" + member("reserved", reserved) + "\n}\n";
}

namespace {

using Member = std::pair<std::string, nlohmann::json>;

// The members of the document's three sections, read as a stream: building the whole
// tree of a thousand fields costs more than applying them.
class DocumentReader : public nlohmann::json_sax<nlohmann::json> {
public:
    std::vector<Member> fields, raw, reserved;
    std::optional<DocumentError> error;

    bool null() override { return Scalar(nullptr); }
    bool boolean(bool value) override { return Scalar(value); }
    bool number_integer(number_integer_t value) override { return Scalar(value); }
    bool number_unsigned(number_unsigned_t value) override { return Scalar(value); }
    bool number_float(number_float_t value, const string_t&) override { return Scalar(value); }
    bool string(string_t& value) override { return Scalar(std::move(value)); }
    bool binary(binary_t&) override { return Scalar(nullptr); }

    bool start_object(std::size_t) override
    {
        ++depth_;
        if (depth_ == 2)
            return OpenSection();
        if (depth_ == 3)
            Section()->emplace_back(key_, nlohmann::json::object());
        return true;
    }
    bool end_object() override
    {
        --depth_;
        return true;
    }
    bool start_array(std::size_t) override
    {
        ++depth_;
        if (depth_ == 1)
            return Fail("must be a JSON object");
        if (depth_ == 2)
            return OpenSection() && Fail("\"" + section_ + "\" must be an object");
        if (depth_ == 3)
            Section()->emplace_back(key_, nlohmann::json::array());
        return true;
    }
    bool end_array() override
    {
        --depth_;
        return true;
    }
    bool key(string_t& name) override
    {
        if (depth_ == 1)
            section_ = name;
        key_ = std::move(name);
        return true;
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) override
    {
        return Fail(std::string("not JSON: ") + e.what());
    }

private:
    template <typename T>
    bool Scalar(T&& value)
    {
        if (depth_ == 0)
            return Fail("must be a JSON object");
        if (depth_ == 1) {
            const nlohmann::json json(std::forward<T>(value));
            if (section_ == "format")
                return json == kFormat || Fail(std::string("\"format\" must be \"") + kFormat + "\"");
            if (section_ == "version")
                return json == kVersion || Fail("\"version\" must be " + std::to_string(kVersion));
            return OpenSection();
        }
        if (depth_ == 2)
            Section()->emplace_back(key_, nlohmann::json(std::forward<T>(value)));
        return true;
    }

    // A member of the document itself: one of the three sections, and an object.
    bool OpenSection()
    {
        if (section_ != "fields" && section_ != "raw" && section_ != "reserved")
            return Fail("unknown member \"" + section_ + "\"");
        if (depth_ != 2)
            return Fail("\"" + section_ + "\" must be an object");
        return true;
    }

    std::vector<Member>* Section() { return section_ == "fields" ? &fields : section_ == "raw" ? &raw : &reserved; }

    bool Fail(std::string reason)
    {
        if (!error)
            error = DocumentError{"document", std::move(reason)};
        return false;
    }

    int depth_ = 0;
    std::string section_;
    std::string key_;
};

} // namespace

std::optional<DocumentError> ImportJson(const std::string& text, ConfigurationImage& image)
{
    DocumentReader document;
    if (!nlohmann::json::sax_parse(text, &document) || document.error)
        return document.error ? document.error : DocumentError{"document", "not JSON"};

    ConfigurationImage result = image;
    {
        for (const auto& [key, value] : document.reserved) {
            const auto place = ParseReservedKey(key);
            const auto bytes = value.is_string() ? FromHex(value.get<std::string>()) : std::nullopt;
            if (!place)
                return DocumentError{"reserved " + key, "must be named AREA+OFFSET (main, modem, touchkey, ext, flash)"};
            if (!bytes)
                return DocumentError{"reserved " + key, "must be a text of hex digit pairs"};
            auto area = result.area(place->first);
            for (std::size_t i = 0; i < bytes->size(); ++i) {
                const int byte = place->second + static_cast<int>(i);
                const Byte mask = ReservedMask(place->first, byte);
                if (mask == 0)
                    return DocumentError{"reserved " + key, ReservedKey(place->first, byte) + " is not a reserved byte"};
                Byte& target = area[static_cast<std::size_t>(byte)];
                target = static_cast<Byte>((target & ~mask) | ((*bytes)[i] & mask));
            }
        }
    }
    {
        for (const auto& [name, json] : document.fields) {
            const CatalogueField* field = FindField(name);
            if (!field)
                return DocumentError{name, "no such field"};
            std::string reason;
            const auto value = FromJson(*field, json, reason);
            if (value)
                reason = SetField(result, *field, *value);
            if (!reason.empty())
                return DocumentError{name, reason};
        }
    }
    {
        for (const auto& [name, json] : document.raw) {
            const CatalogueField* field = FindField(name);
            if (!field)
                return DocumentError{"raw " + name, "no such field"};
            const auto bytes = json.is_string() ? FromHex(json.get<std::string>()) : std::nullopt;
            if (!bytes || bytes->size() != field->place.size())
                return DocumentError{"raw " + name,
                                     "must be " + std::to_string(2 * field->place.size()) + " hex digits"};
            WriteRawBits(result, *field, *bytes);
        }
    }
    image = result;
    return std::nullopt;
}

} // namespace tarnex

namespace tarnex {

namespace {

std::string ValuesText(const CatalogueField& field)
{
    switch (field.kind) {
    case FieldKind::Flag:
        return "yes / no";
    case FieldKind::List: {
        std::string text;
        for (const auto& item : field.items)
            text += (text.empty() ? "" : "; ") + std::to_string(item.code) + " " + item.text;
        return text;
    }
    case FieldKind::Number: {
        std::string text = std::to_string(field.minimum) + "-" + std::to_string(field.maximum);
        if (!field.unit.empty())
            text += " " + field.unit;
        if (field.step != 1)
            text += ", steps of " + std::to_string(field.step);
        return text;
    }
    case FieldKind::Digits:
        return (field.exactLength ? "exactly " : "up to ") + std::to_string(field.length) + " digits";
    case FieldKind::Phone:
        return "\"+\" and digits, up to " + std::to_string(field.length) + " places";
    case FieldKind::Text:
        return "up to " + std::to_string(field.length) + " characters";
    case FieldKind::KeyCode:
        return "16 hex digits, empty for no key";
    case FieldKind::Time:
        return "hh:mm";
    }
    return {};
}

std::string Cell(std::string text)
{
    for (std::size_t at = text.find('|'); at != std::string::npos; at = text.find('|', at + 2))
        text.replace(at, 1, "\\|");
    return text;
}

} // namespace

std::string FieldReferenceMarkdown()
{
    std::string text =
        "# Configuration fields\n\n"
        "Generated by `tarnex-cli fields` from the field catalogue (image/CatalogueEntries.cpp);\n"
        "a test fails when this file is stale. Names are what `tarnex-cli dump`, `get`, `set`,\n"
        "`export`, `import` and `diff` use; records are numbered from 1 as in the tree. Places\n"
        "are byte offsets inside the areas main, modem, touchkey, ext and flash (bits from 0,\n"
        "the least significant). Bits that no field names are reserved and always carried over.\n\n"
        "| Name | Node | Caption | English caption | Kind | Values | Place |\n"
        "|---|---|---|---|---|---|---|\n";
    for (const auto& field : FieldCatalogue())
        text += "| `" + field.name + "` | " + Cell(field.node) + " | " + Cell(field.captionRu) + " | " +
                Cell(field.captionEn) + " | " + std::string(KindName(field.kind)) + " | " + Cell(ValuesText(field)) +
                " | " + PlaceText(field) + " |\n";
    return text;
}

} // namespace tarnex
