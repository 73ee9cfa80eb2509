#include "image/ConfigurationDocuments.h"

#include "image/CatalogueLanguage.h"
#include "image/CatalogueRefusals.h"
#include "image/Windows1251.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <iterator>
#include <span>
#include <type_traits>

namespace tarnex {

namespace {


constexpr char kFormat[] = "tarnex-configuration";
constexpr int kVersion = 1;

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

// A value of the fields section: the scalars a field can take, or anything else.
struct JsonScalar {
    enum class Type { Boolean, Integer, String, Other };
    Type type = Type::Other;
    bool flag = false;
    long integer = 0;
    std::string_view text;
};

// The typed value of a JSON value, or the reason it cannot be one.
std::optional<FieldValue> FromJson(const CatalogueField& field, const JsonScalar& json, Refusal& reason)
{
    using Type = JsonScalar::Type;
    switch (field.kind) {
    case FieldKind::Flag:
        if (json.type == Type::Boolean)
            return json.flag;
        reason = Refusal(refusal::kTrueOrFalse);
        return std::nullopt;
    case FieldKind::List:
        if (json.type == Type::Integer)
            return json.integer;
        if (json.type == Type::String)
            return ParseValue(field, json.text, reason);
        reason = ListItemReason(field);
        return std::nullopt;
    case FieldKind::Number:
        if (json.type == Type::Integer)
            return json.integer;
        reason = Refusal(refusal::kWholeNumber);
        return std::nullopt;
    default:
        if (json.type == Type::String)
            return ParseValue(field, json.text, reason);
        reason = Refusal(refusal::kText);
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
    return captions == CaptionLanguage::Russian ? std::string(field.nodeText.russian) + ": " + field.captionRu : field.captionEn;
}

} // namespace

namespace {

// Appends text as a JSON string: quotes, backslashes and control characters escaped
// (DEL and the C1 controls too, U+0098 among them, so that a document printed on a
// terminal cannot work it), UTF-8 kept. Runs of plain characters go in whole.
void AppendQuoted(std::string& out, std::string_view text)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    out += '"';
    std::size_t plain = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        const bool c1 = byte == 0xC2 && next >= 0x80 && next <= 0x9F;
        if (byte >= 0x20 && byte != 0x7F && byte != '"' && byte != '\\' && !c1)
            continue;
        out.append(text.substr(plain, i - plain));
        if (byte < 0x20 || byte == 0x7F || c1) {
            const unsigned code = c1 ? next : byte;
            out += "\\u00";
            out += kDigits[code >> 4];
            out += kDigits[code & 0xF];
            i += c1 ? 1 : 0;
        } else {
            out += '\\';
            out += static_cast<char>(byte);
        }
        plain = i + 1;
    }
    out.append(text.substr(plain));
    out += '"';
}

void AppendNumber(std::string& out, long n)
{
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), n).ptr;
    out.append(digits, end);
}

void AppendJsonValue(std::string& out, const CatalogueField& field, const FieldValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value)) {
        out += *flag ? "true" : "false";
    } else if (const long* n = std::get_if<long>(&value)) {
        if (field.kind != FieldKind::List)
            AppendNumber(out, *n);
        else if (const ListItem* item = FindItem(field, *n))
            AppendQuoted(out, ItemText(*item, TextLanguage::Russian));
        else
            AppendQuoted(out, FormatValue(field, value));
    } else {
        AppendQuoted(out, std::get<std::string>(value));
    }
}

void AppendHex(std::string& out, std::span<const Byte> bytes)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    for (Byte b : bytes) {
        out += kDigits[b >> 4];
        out += kDigits[b & 0xF];
    }
}

// `"name": ` after the separator from the member before, if any. Field names and
// reserved keys are plain lower-case words: nothing in them needs escaping.
void AppendKey(std::string& out, bool& first, std::string_view name)
{
    out += first ? "\n    \"" : ",\n    \"";
    first = false;
    out += name;
    out += "\": ";
}

} // namespace

std::string JsonValueText(const CatalogueField& field, const FieldValue& value)
{
    std::string text;
    AppendJsonValue(text, field, value);
    return text;
}

std::string ShownValue(const CatalogueField& field, const FieldValue& value)
{
    if (field.kind != FieldKind::Text)
        return TerminalSafeText(FormatValue(field, value));
    std::string quoted = "\"";
    quoted += TerminalSafeText(std::get<std::string>(value));
    quoted += '"';
    return quoted;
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
    std::string text = "{";
    bool first = true;
    for (const auto& field : FieldCatalogue()) {
        text += first ? "\n  " : ",\n  ";
        first = false;
        AppendQuoted(text, field.name);
        text += ": ";
        AppendJsonValue(text, field, field.get(image));
    }
    return text + "\n}\n";
}

// Written member by member into one text: an ordered JSON object looks every key up
// on insertion, which a thousand fields make slow, and the order is the catalogue's
// anyway.
std::string ExportJson(const ConfigurationImage& image)
{
    std::string text;
    text.reserve(96 * 1024);
    text += "{\n  \"format\": \"";
    text += kFormat;
    text += "\",\n  \"version\": ";
    AppendNumber(text, kVersion);
    text += ",\n  \"fields\": {";
    std::string raw;
    bool firstField = true, firstRaw = true;
    ConfigurationImage scratch = image;
    for (const auto& field : FieldCatalogue()) {
        const FieldValue value = field.get(image);
        // A value that breaks a rule between fields would be refused by import: its
        // bits travel raw.
        const bool valid = !CheckValue(field, value) && !CheckFieldsTogether(image, field);
        if (valid) {
            AppendKey(text, firstField, field.name);
            AppendJsonValue(text, field, value);
        }
        if (!valid || !CheckedValueRestoresBits(image, field, value, scratch)) {
            AppendKey(raw, firstRaw, field.name);
            raw += '"';
            AppendHex(raw, RawBits(image, field));
            raw += '"';
        }
    }
    text += firstField ? "}" : "\n  }";
    text += ",\n  \"raw\": {";
    text += raw;
    text += firstRaw ? "}" : "\n  }";
    text += ",\n  \"reserved\": {";
    bool firstReserved = true;
    const auto& places = ReservedPlaces();
    for (std::size_t i = 0; i < places.size();) {
        std::size_t j = i;
        while (j + 1 < places.size() && places[j + 1].area == places[i].area && places[j + 1].byte == places[j].byte + 1)
            ++j;
        AppendKey(text, firstReserved, ReservedKey(places[i].area, places[i].byte));
        text += '"';
        AppendHex(text, image.area(places[i].area)
                            .subspan(static_cast<std::size_t>(places[i].byte),
                                     static_cast<std::size_t>(places[j].byte - places[i].byte + 1)));
        text += '"';
        i = j + 1;
    }
    text += firstReserved ? "}" : "\n  }";
    text += "\n}\n";
    return text;
}

namespace {

using KeptMember = std::pair<std::string, nlohmann::json>;

// The document read as a stream, its fields applied to `result` as they come: building
// the whole tree of a thousand fields costs more than applying them. The raw bits and
// the reserved bytes are kept to be applied after; a field's value the raw bits do not
// give is then set again over them.
class DocumentReader : public nlohmann::json_sax<nlohmann::json> {
public:
    explicit DocumentReader(ConfigurationImage& result) : result_(result) {}

    std::vector<KeptMember> raw, reserved;
    std::optional<DocumentError> error;      // in the document's form
    std::optional<DocumentError> fieldError; // the first field refused
    // The fields set, in order, with their values.
    std::vector<std::pair<const CatalogueField*, FieldValue>> named;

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
            Take(nlohmann::json::object());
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
            return Fail(Refusal(refusal::kJsonObject));
        if (depth_ == 2)
            return OpenSection() && Fail(Refusal(refusal::kSectionObject, {section_}));
        if (depth_ == 3)
            Take(nlohmann::json::array());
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
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override
    {
        return Fail(Refusal(refusal::kNotJson, {std::to_string(position)}));
    }

private:
    template <typename T>
    bool Scalar(T&& value)
    {
        if (depth_ == 0)
            return Fail(Refusal(refusal::kJsonObject));
        if (depth_ == 1) {
            const nlohmann::json json(std::forward<T>(value));
            if (section_ == "format")
                return json == kFormat || Fail(Refusal(refusal::kFormat, {kFormat}));
            if (section_ == "version")
                return json == kVersion || Fail(Refusal(refusal::kVersion, {std::to_string(kVersion)}));
            return OpenSection();
        }
        if (depth_ == 2)
            Take(std::forward<T>(value));
        return true;
    }

    // A member of one of the sections: a field is applied at once, the rest kept.
    template <typename T>
    void Take(T&& value)
    {
        if (section_ == "fields")
            ApplyField(ScalarOf(value));
        else
            (section_ == "raw" ? raw : reserved).emplace_back(key_, nlohmann::json(std::forward<T>(value)));
    }

    template <typename T>
    static JsonScalar ScalarOf(const T& value)
    {
        JsonScalar scalar;
        using V = std::decay_t<T>;
        if constexpr (std::is_same_v<V, bool>) {
            scalar.type = JsonScalar::Type::Boolean;
            scalar.flag = value;
        } else if constexpr (std::is_same_v<V, number_integer_t> || std::is_same_v<V, number_unsigned_t>) {
            scalar.type = JsonScalar::Type::Integer;
            scalar.integer = static_cast<long>(value);
        } else if constexpr (std::is_same_v<V, string_t>) {
            scalar.type = JsonScalar::Type::String;
            scalar.text = value;
        }
        return scalar;
    }

    void ApplyField(const JsonScalar& json)
    {
        if (fieldError)
            return; // the first refusal is the one told; the rest is still read for its form
        const CatalogueField* field = Lookup(key_);
        Refusal reason = field ? Refusal() : Refusal(refusal::kNoSuchField);
        std::optional<FieldValue> value;
        if (field) {
            value = FromJson(*field, json, reason);
            if (value)
                reason = SetField(result_, *field, *value);
        }
        if (reason)
            fieldError = DocumentError{key_, std::move(reason)};
        else
            named.emplace_back(field, std::move(*value));
    }

    // An exported document names the fields in the catalogue's order: the one after
    // the last is tried first.
    const CatalogueField* Lookup(const std::string& name)
    {
        const auto& all = FieldCatalogue();
        if (next_ < all.size() && all[next_].name == name)
            return &all[next_++];
        const CatalogueField* field = FindField(name);
        if (field)
            next_ = static_cast<std::size_t>(field - all.data()) + 1;
        return field;
    }

    // A member of the document itself: one of the three sections, and an object.
    bool OpenSection()
    {
        if (section_ != "fields" && section_ != "raw" && section_ != "reserved")
            return Fail(Refusal(refusal::kUnknownSection, {TerminalSafeText(section_)}));
        if (depth_ != 2)
            return Fail(Refusal(refusal::kSectionObject, {section_}));
        return true;
    }

    bool Fail(Refusal reason)
    {
        if (!error)
            error = DocumentError{Say(refusal::kDocument), std::move(reason)};
        return false;
    }

    ConfigurationImage& result_;
    int depth_ = 0;
    std::string section_;
    std::string key_;
    std::size_t next_ = 0;
};

} // namespace

namespace {

std::optional<DocumentError> Import(const std::string& text, ConfigurationImage& image)
{
    ConfigurationImage result = image;
    DocumentReader document(result);
    if (!nlohmann::json::sax_parse(text, &document) || document.error)
        return document.error ? document.error
                              : DocumentError{Say(refusal::kDocument), Refusal(refusal::kNotJson, {"0"})};

    // Reserved bits and field bits never share a bit: the order between them is free.
    for (const auto& [key, value] : document.reserved) {
        const auto place = ParseReservedKey(key);
        const auto bytes = value.is_string() ? FromHex(value.get<std::string>()) : std::nullopt;
        if (!place)
            return DocumentError{"reserved " + key, Refusal(refusal::kReservedKey)};
        if (!bytes)
            return DocumentError{"reserved " + key, Refusal(refusal::kHexPairs)};
        auto area = result.area(place->first);
        for (std::size_t i = 0; i < bytes->size(); ++i) {
            const int byte = place->second + static_cast<int>(i);
            const Byte mask = ReservedMask(place->first, byte);
            if (mask == 0)
                return DocumentError{"reserved " + key,
                                     Refusal(refusal::kNotReserved, {ReservedKey(place->first, byte)})};
            Byte& target = area[static_cast<std::size_t>(byte)];
            target = static_cast<Byte>((target & ~mask) | ((*bytes)[i] & mask));
        }
    }
    if (document.fieldError)
        return document.fieldError;
    // A field's value in the document, by the field's place in the catalogue.
    std::vector<const FieldValue*> valueOf;
    if (!document.raw.empty()) {
        valueOf.assign(FieldCatalogue().size(), nullptr);
        for (const auto& [field, value] : document.named)
            valueOf[static_cast<std::size_t>(field - FieldCatalogue().data())] = &value;
    }
    for (const auto& [name, json] : document.raw) {
        const CatalogueField* field = FindField(name);
        if (!field)
            return DocumentError{"raw " + name, Refusal(refusal::kNoSuchField)};
        const auto bytes = json.is_string() ? FromHex(json.get<std::string>()) : std::nullopt;
        if (!bytes || bytes->size() != field->place.size())
            return DocumentError{"raw " + name,
                                 Refusal(refusal::kHexDigits, {std::to_string(2 * field->place.size())})};
        WriteRawBits(result, *field, *bytes);
        // Export writes a text's bytes after its end here beside its value: a value the
        // bytes do not give was edited, and is stored over them (what lies after the
        // new end is kept where it still fits).
        const auto index = static_cast<std::size_t>(field - FieldCatalogue().data());
        const FieldValue* value = valueOf.empty() ? nullptr : valueOf[index];
        if (value && field->get(result) != *value)
            field->set(result, *value);
    }
    for (const auto& [field, value] : document.named)
        if (Refusal reason = CheckFieldsTogether(result, *field))
            return DocumentError{field->name, std::move(reason)};
    image = result;
    return std::nullopt;
}

} // namespace

std::optional<DocumentError> ImportJson(const std::string& text, ConfigurationImage& image)
{
    std::optional<DocumentError> error = Import(text, image);
    // `where` names the document's own key, which may hold anything.
    if (error)
        error->where = TerminalSafeText(error->where);
    return error;
}

} // namespace tarnex
