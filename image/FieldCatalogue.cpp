/*
 * Checks, formats and parses the domain values of catalogue fields, and tells where fields lie in
 * the image. CheckValue judges a value by its kind (CheckText handles the string kinds) and then
 * by the field's own rule. SetField stores through the setter only after that. ParseValue only
 * turns text into a value and leaves range, step and length to CheckValue. The name index, the
 * reserved-bit list and the per-area mask table are each built once from FieldCatalogue on first
 * use. RawBits, WriteRawBits and the restore checks work on the masked bytes of a field's place.
 */
#include "image/FieldCatalogue.h"

#include "image/CatalogueLanguage.h"
#include "image/CatalogueRefusals.h"
#include "image/Windows1251.h"
#include "image/TextTrim.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <map>
#include <unordered_map>

namespace tarnex {

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool AllDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), IsDigit);
}

// Equal but for the case of ASCII letters ("analogue", "Analogue").
bool SameLetters(std::string_view a, std::string_view b)
{
    // Only A-Z fold to lower case, so Cyrillic letters must match exactly.
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

std::optional<long> ParseLong(std::string_view text)
{
    long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, value);
    // A trailing non-digit ("30x") leaves ptr short of the end and is refused, as are empty text
    // and values beyond long.
    if (error != std::errc{} || ptr != end || text.empty())
        return std::nullopt;
    return value;
}

// A unit as one language writes it ("s", "с").
std::string ShownUnitIn(const std::string& unit, TextLanguage language)
{
    const auto column = language == TextLanguage::Russian ? &RussianColumn : &EnglishColumn;
    if (unit == "s")
        return column(refusal::kSecondsUnit);
    if (unit == "min")
        return column(refusal::kMinutesUnit);
    // Units other than "s" and "min", such as "%", are written the same in every language.
    return unit;
}

// A unit as the interface writes it ("s" or "с").
std::string ShownUnit(const std::string& unit)
{
    if (unit == "s")
        return Say(refusal::kSecondsUnit);
    if (unit == "min")
        return Say(refusal::kMinutesUnit);
    return unit;
}

// "0-60 s", "0-126 s in steps of 2" in the interface's language.
std::string RangeText(const CatalogueField& field)
{
    std::string text = std::to_string(field.minimum) + "-" + std::to_string(field.maximum);
    if (!field.unit.empty())
        text += " " + ShownUnit(field.unit);
    // Step 2 puts "0-126 s" and "2" into the kSteps text.
    if (field.step != 1)
        text = Say(refusal::kSteps, {text, std::to_string(field.step)});
    return text;
}

// The first character of a UTF-8 text that no terminal or window shows as a character:
// C0 controls, DEL and the C1 controls (U+0098 is the one Windows-1251 maps a byte to).
std::optional<char32_t> UnshowableCharacter(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte < 0x20 || byte == 0x7F)
            return byte;
        // U+0080-U+009F are encoded as 0xC2 followed by 0x80-0x9F, so the second byte is the code
        // point: 0xC2 0x98 gives U+0098.
        if (byte == 0xC2 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            if (next >= 0x80 && next <= 0x9F)
                return next;
        }
    }
    return std::nullopt;
}

std::string CodePointText(char32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(c));
    return text;
}

bool IsEmptyRowCode(std::string_view code)
{
    // Sixteen '0' or sixteen F/f in either case. An empty code has size 0, so it is not caught
    // here and still means no key.
    return code.size() == 16 && (code.find_first_not_of('0') == std::string_view::npos ||
                                 code.find_first_not_of("Ff") == std::string_view::npos);
}

Refusal CheckText(const CatalogueField& field, const std::string& text)
{
    switch (field.kind) {
    case FieldKind::Digits:
        if (!AllDigits(text))
            return Refusal(refusal::kDigits);
        // The exact-length check comes first: with length 4 and exactLength set, "123" gets
        // kExactDigits. An empty text passes AllDigits and is judged by length alone.
        if (field.exactLength && static_cast<int>(text.size()) != field.length)
            return Refusal(refusal::kExactDigits, {std::to_string(field.length)});
        if (static_cast<int>(text.size()) > field.length)
            return Refusal(refusal::kMostDigits, {std::to_string(field.length)});
        return {};
    case FieldKind::Phone: {
        // The "+" is skipped for the digit check but counts toward the length, so "+79161234567"
        // takes 12 places.
        const std::string_view digits = !text.empty() && text[0] == '+' ? std::string_view(text).substr(1) : text;
        if (!AllDigits(digits))
            return Refusal(refusal::kPhoneCharacters);
        if (static_cast<int>(text.size()) > field.length)
            return Refusal(refusal::kPhoneLength, {std::to_string(field.length)});
        return {};
    }
    case FieldKind::Text: {
        if (const auto c = UnshowableCharacter(text))
            return Refusal(refusal::kUnshowable, {CodePointText(*c)});
        const std::string bytes = Utf8ToWindows1251(text);
        // A character Windows-1251 cannot hold changes in the round trip, and any change refuses
        // the text.
        if (Windows1251ToUtf8(bytes) != text)
            return Refusal(refusal::kNotWindows1251);
        // The length counts Windows-1251 bytes, one per character, so a Cyrillic letter counts
        // once even though UTF-8 gives it two bytes.
        if (static_cast<int>(bytes.size()) > field.length)
            return Refusal(refusal::kMostCharacters, {std::to_string(field.length)});
        return {};
    }
    case FieldKind::KeyCode:
        if (!text.empty() && (text.size() != 16 || !std::all_of(text.begin(), text.end(), IsHexDigit)))
            return Refusal(refusal::kKeyCode);
        // The key table stores an empty row so: as a code it would silently become no key.
        if (IsEmptyRowCode(text))
            return Refusal(refusal::kEmptyRowCode);
        return {};
    case FieldKind::Time:
        // "07:30" passes, while "7:30" and "24:00" are refused. stoi runs only after both parts
        // are known to be digits.
        if (text.size() != 5 || text[2] != ':' || !AllDigits(text.substr(0, 2)) || !AllDigits(text.substr(3)) ||
            std::stoi(text.substr(0, 2)) > 23 || std::stoi(text.substr(3)) > 59)
            return Refusal(refusal::kTime);
        return {};
    default:
        return {};
    }
}

} // namespace

Refusal ListItemReason(const CatalogueField& field)
{
    std::string items;
    for (const auto& item : field.items)
        items += (items.empty() ? "" : ", ") + std::to_string(item.code) + " \"" + ShownItem(item) + "\"";
    return Refusal(refusal::kListItem, {items});
}

const ListItem* FindItem(const CatalogueField& field, long code)
{
    for (const auto& item : field.items)
        if (item.code == code)
            return &item;
    return nullptr;
}

Refusal CheckValue(const CatalogueField& field, const FieldValue& value)
{
    Refusal reason;
    switch (field.kind) {
    case FieldKind::Flag:
        if (!std::holds_alternative<bool>(value))
            return Refusal(refusal::kYesOrNo);
        break;
    case FieldKind::List:
        if (!std::holds_alternative<long>(value) || !FindItem(field, std::get<long>(value)))
            return ListItemReason(field);
        break;
    case FieldKind::Number: {
        if (!std::holds_alternative<long>(value))
            return Refusal(refusal::kWholeNumber);
        const long n = std::get<long>(value);
        // The step counts from minimum: in 0-126 by 2, 5 is refused because (5 - 0) % 2 is 1, and
        // 6 passes.
        if (n < field.minimum || n > field.maximum || (n - field.minimum) % field.step != 0)
            return Refusal(refusal::kRange, {RangeText(field)});
        break;
    }
    // Digits, Phone, Text, KeyCode and Time, the string kinds, all land here.
    default:
        if (!std::holds_alternative<std::string>(value))
            return Refusal(refusal::kText);
        reason = CheckText(field, std::get<std::string>(value));
        if (reason)
            return reason;
    }
    // The field's rule runs only after the kind's checks pass, so it can rely on the value's type.
    return field.rule ? field.rule(value) : Refusal();
}

std::string FormatValue(const CatalogueField& field, const FieldValue& value)
{
    if (const bool* flag = std::get_if<bool>(&value))
        return *flag ? "yes" : "no";
    if (const long* n = std::get_if<long>(&value)) {
        if (field.kind == FieldKind::List) {
            const ListItem* item = FindItem(field, *n);
            // A code with no item, such as AllBitsCode from an empty list choice, shows as "(code
            // 7)".
            return item ? ShownItem(*item) : "(code " + std::to_string(*n) + ")";
        }
        return field.unit.empty() ? std::to_string(*n) : std::to_string(*n) + " " + field.unit;
    }
    return std::get<std::string>(value);
}

std::optional<FieldValue> ParseValue(const CatalogueField& field, std::string_view text, Refusal& reason)
{
    reason = Refusal();
    switch (field.kind) {
    case FieldKind::Flag: {
        // Matching happens after trimming and is case-sensitive, so "Yes" is refused.
        static const std::map<std::string, bool, std::less<>> kWords{
            {"yes", true}, {"on", true}, {"true", true}, {"1", true}, {"да", true},
            {"no", false}, {"off", false}, {"false", false}, {"0", false}, {"нет", false}};
        const auto it = kWords.find(Trimmed(text));
        if (it == kWords.end()) {
            reason = Refusal(refusal::kYesOrNo);
            return std::nullopt;
        }
        return it->second;
    }
    case FieldKind::List: {
        const std::string trimmed = Trimmed(text);
        // The catalogue's own text first: what an exported document holds.
        for (const auto& item : field.items)
            if (const std::string russian = ItemText(item, TextLanguage::Russian); russian == text || russian == trimmed)
                return item.code;
        // Next comes a case-insensitive ASCII match in either language. Last, a bare number counts
        // only when an item has that code.
        for (const auto& item : field.items)
            if (SameLetters(ItemText(item, TextLanguage::Russian), trimmed) ||
                SameLetters(ItemText(item, TextLanguage::English), trimmed))
                return item.code;
        if (const auto code = ParseLong(trimmed); code && FindItem(field, *code))
            return *code;
        reason = ListItemReason(field);
        return std::nullopt;
    }
    case FieldKind::Number: {
        // The unit may follow, in either language ("30 s", "30 с").
        std::string number = Trimmed(text);
        // A unit is cut only when a non-digit, such as a space, precedes it. "30 s" and "30 с"
        // give 30, but "30s" stays whole and is refused.
        for (const std::string& unit : {field.unit, ShownUnitIn(field.unit, TextLanguage::Russian)})
            if (!unit.empty() && number.size() > unit.size() && number.ends_with(unit) &&
                !IsDigit(number[number.size() - unit.size() - 1])) {
                number = Trimmed(std::string_view(number).substr(0, number.size() - unit.size()));
                break;
            }
        // Range and step are left to CheckValue: "500" parses here even when the maximum is 60.
        const auto n = ParseLong(number);
        if (!n) {
            reason = Refusal(refusal::kWholeNumberIn, {RangeText(field)});
            return std::nullopt;
        }
        return *n;
    }
    case FieldKind::KeyCode: {
        std::string code(text);
        // Only a-f are raised to upper case. Length and digits are checked later by CheckValue.
        std::transform(code.begin(), code.end(), code.begin(),
                       [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
        return code;
    }
    default:
        // The other string kinds keep their text untrimmed.
        return std::string(text);
    }
}

Refusal SetField(ConfigurationImage& image, const CatalogueField& field, const FieldValue& value)
{
    Refusal reason = CheckValue(field, value);
    // The image is touched only when CheckValue gives no reason.
    if (!reason)
        field.set(image, value);
    return reason;
}

Refusal CheckFieldsTogether(const ConfigurationImage& image, const CatalogueField& field)
{
    return field.crossRule ? field.crossRule(image) : Refusal();
}

std::string_view AreaName(AreaId area)
{
    switch (area) {
    case AreaId::Main: return "main";
    case AreaId::Modem: return "modem";
    case AreaId::TouchKey: return "touchkey";
    case AreaId::Ext: return "ext";
    case AreaId::FlashSave: return "flash";
    }
    return "?";
}

std::optional<AreaId> AreaOfName(std::string_view name)
{
    // Searches the file's areas against AreaName, so "?" and unknown names give nothing.
    for (AreaId area : kFileOrder)
        if (AreaName(area) == name)
            return area;
    return std::nullopt;
}

std::string_view KindName(FieldKind kind)
{
    switch (kind) {
    case FieldKind::Flag: return "flag";
    case FieldKind::List: return "list";
    case FieldKind::Number: return "number";
    case FieldKind::Digits: return "digits";
    case FieldKind::Phone: return "phone number";
    case FieldKind::Text: return "Windows-1251 text";
    case FieldKind::KeyCode: return "touch-key code";
    case FieldKind::Time: return "time";
    }
    return "?";
}

std::string PlaceText(const CatalogueField& field)
{
    std::string text;
    std::size_t i = 0;
    while (i < field.place.size()) {
        const BitPlace& first = field.place[i];
        if (!text.empty())
            text += ", ";
        // The area is named at the first place and then only when it changes. Only at the first
        // place is text empty, so place[i - 1] is never read before index 0.
        if (text.empty() || field.place[i - 1].area != first.area)
            text += std::string(AreaName(first.area)) + " ";
        // A partial byte is named by its lowest and highest set bits: mask 0x18 gives "bits 3-4",
        // and 0x08 gives "bit 3".
        if (first.mask != 0xFF) {
            int low = 0;
            while (!(first.mask >> low & 1))
                ++low;
            int high = 7;
            while (!(first.mask >> high & 1))
                --high;
            text += std::to_string(first.byte) +
                    (low == high ? " bit " + std::to_string(low) : " bits " + std::to_string(low) + "-" + std::to_string(high));
            ++i;
            continue;
        }
        std::size_t j = i;
        // Whole bytes of one area at consecutive offsets merge into one span: modem bytes 0 to 8
        // give "0-8".
        while (j + 1 < field.place.size() && field.place[j + 1].mask == 0xFF && field.place[j + 1].area == first.area &&
               field.place[j + 1].byte == field.place[j].byte + 1)
            ++j;
        text += std::to_string(first.byte);
        if (j > i)
            text += "-" + std::to_string(field.place[j].byte);
        i = j + 1;
    }
    return text;
}

const CatalogueField* FindField(std::string_view name)
{
    // With emplace, a repeated name keeps its first field.
    static const std::unordered_map<std::string_view, const CatalogueField*> byName = [] {
        std::unordered_map<std::string_view, const CatalogueField*> index;
        for (const auto& field : FieldCatalogue())
            index.emplace(field.name, &field);
        return index;
    }();
    const auto it = byName.find(name);
    return it == byName.end() ? nullptr : it->second;
}

long AllBitsCode(const CatalogueField& field)
{
    int bits = 0;
    // Each pass clears the lowest set bit, so masks 0x18 and 0xFF count 10 bits and give code
    // 1023.
    for (const auto& place : field.place)
        for (unsigned mask = place.mask; mask != 0; mask &= mask - 1)
            ++bits;
    return (1L << bits) - 1;
}

const std::vector<ReservedBits>& ReservedPlaces()
{
    static const std::vector<ReservedBits> reserved = [] {
        std::map<std::pair<AreaId, int>, Byte> owned;
        for (const auto& field : FieldCatalogue())
            for (const auto& bits : field.place)
                owned[{bits.area, bits.byte}] |= bits.mask;
        std::vector<ReservedBits> list;
        for (AreaId area : kFileOrder)
            for (int byte = 0; byte < static_cast<int>(AreaSize(area)); ++byte) {
                const auto it = owned.find({area, byte});
                // Owned 0xF0 leaves 0x0F reserved. A byte no field touches is reserved whole as
                // 0xFF, and fully owned bytes are left out.
                const Byte mask = static_cast<Byte>(~(it == owned.end() ? Byte{0} : it->second));
                if (mask != 0)
                    list.push_back({area, byte, mask});
            }
        return list;
    }();
    return reserved;
}

std::vector<Byte> RawBits(const ConfigurationImage& image, const CatalogueField& field)
{
    std::vector<Byte> raw;
    raw.reserve(field.place.size());
    for (const auto& bits : field.place)
        raw.push_back(image.area(bits.area)[static_cast<std::size_t>(bits.byte)] & bits.mask);
    return raw;
}

void WriteRawBits(ConfigurationImage& image, const CatalogueField& field, std::span<const Byte> raw)
{
    // Stops at the shorter of place and raw. Bits outside each mask keep their value.
    for (std::size_t i = 0; i < field.place.size() && i < raw.size(); ++i) {
        const BitPlace& bits = field.place[i];
        Byte& byte = image.area(bits.area)[static_cast<std::size_t>(bits.byte)];
        byte = static_cast<Byte>((byte & ~bits.mask) | (raw[i] & bits.mask));
    }
}

bool ValueRestoresBits(const ConfigurationImage& image, const CatalogueField& field, ConfigurationImage& scratch)
{
    const FieldValue value = field.get(image);
    // A stored value that CheckValue refuses, such as a list code with no item, never counts as
    // restoring.
    return !CheckValue(field, value) && CheckedValueRestoresBits(image, field, value, scratch);
}

bool CheckedValueRestoresBits(const ConfigurationImage& image, const CatalogueField& field, const FieldValue& value,
                              ConfigurationImage& scratch)
{
    // Export asks this of every field: no allocation on the way.
    const auto byteAt = [&field](const ConfigurationImage& of, std::size_t i) -> Byte {
        const BitPlace& bits = field.place[i];
        return of.area(bits.area)[static_cast<std::size_t>(bits.byte)] & bits.mask;
    };
    std::array<Byte, kMostPlaceBytes> stored{};
    for (std::size_t i = 0; i < field.place.size(); ++i)
        stored.at(i) = byteAt(image, i);
    const std::span<const Byte> storedBits(stored.data(), field.place.size());
    bool restores = true;
    // The value is set over all-zero bits and then over all-one bits. A bit the setter leaves
    // alone follows the fill, so it differs from the stored bits in one of the two passes.
    for (const Byte fill : {Byte{0x00}, Byte{0xFF}}) {
        std::array<Byte, kMostPlaceBytes> filled;
        filled.fill(fill);
        WriteRawBits(scratch, field, std::span<const Byte>(filled.data(), field.place.size()));
        field.set(scratch, value);
        // After the first mismatch the comparisons stop, but the second fill still runs.
        for (std::size_t i = 0; i < field.place.size() && restores; ++i)
            restores = byteAt(scratch, i) == stored[i];
    }
    // Putting the original bits back leaves scratch's place bits as they started.
    WriteRawBits(scratch, field, storedBits);
    return restores;
}

bool ValueRestoresBits(const ConfigurationImage& image, const CatalogueField& field)
{
    ConfigurationImage scratch = image;
    return ValueRestoresBits(image, field, scratch);
}

Byte ReservedMask(AreaId area, int byte)
{
    static const auto masks = [] {
        // One table per area, indexed by the AreaId value. Bytes missing from ReservedPlaces stay
        // 0, since every bit there is owned.
        std::array<std::vector<Byte>, 5> perArea;
        for (AreaId id : kFileOrder)
            perArea[static_cast<std::size_t>(id)].assign(AreaSize(id), 0);
        for (const auto& bits : ReservedPlaces())
            perArea[static_cast<std::size_t>(bits.area)][static_cast<std::size_t>(bits.byte)] = bits.mask;
        return perArea;
    }();
    const auto& mask = masks[static_cast<std::size_t>(area)];
    // A byte outside the area gives 0 instead of being read from the table.
    return byte >= 0 && byte < static_cast<int>(mask.size()) ? mask[static_cast<std::size_t>(byte)] : Byte{0};
}

} // namespace tarnex
