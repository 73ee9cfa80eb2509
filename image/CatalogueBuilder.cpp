/*
 * Turns field descriptions into catalogue entries. Each Builder method records a field's name,
 * kind, image bytes with bit masks, captions and the current node, and attaches get and set
 * functions that go through the shared encoders. Node must be called first, because every Add
 * copies the node, its text and the name prefix in force at that moment.
 */
#include "image/CatalogueBuilder.h"

#include "image/Encoders.h"
#include "image/TreeNodes.h"
#include "image/Windows1251.h"

namespace tarnex::catalogue {

namespace {

void SetRange(CatalogueField& f, long minimum, long maximum, std::string unit)
{
    f.minimum = minimum;
    f.maximum = maximum;
    f.unit = std::move(unit);
}

} // namespace

std::vector<BitPlace> PlaceOf(BitField f)
{
    // The mask is allOnes() shifted to firstBit: if allOnes() is 0x07 and firstBit is 2, the
    // byte's mask is 0x1C.
    return {{f.area, f.byte, static_cast<Byte>(f.allOnes() << f.firstBit)}};
}

std::vector<BitPlace> PlaceOf(WordField f)
{
    // A word covers two whole bytes, byte and byte + 1.
    return {{f.area, f.byte, 0xFF}, {f.area, f.byte + 1, 0xFF}};
}

std::vector<BitPlace> PlaceOf(ByteRange r)
{
    std::vector<BitPlace> place;
    // One full-byte place for each byte of the range, in order.
    for (int i = 0; i < r.length; ++i)
        place.push_back({r.area, r.offset + i, 0xFF});
    return place;
}

std::vector<BitPlace> operator+(std::vector<BitPlace> a, const std::vector<BitPlace>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<ListItem> Items(std::initializer_list<OperatorText> texts)
{
    std::vector<ListItem> items;
    // Codes follow the order given, so {a, b, c} gets codes 0, 1 and 2.
    long code = 0;
    for (const OperatorText& text : texts)
        items.push_back({code++, text, {}});
    return items;
}

std::vector<ListItem> NothingFirst(std::vector<ListItem> items)
{
    // The list must hold at least one item; only the first one is marked as the nothing item.
    items.front().nothing = true;
    return items;
}

ListItem NumberItem(long code, const OperatorText& unit, long number)
{
    return {code, unit, std::to_string(number)};
}

// Codes start at 0 while the shown numbers start at first: first 1 with count 3 gives codes 0-2
// shown as 1, 2 and 3.
std::vector<ListItem> NumberedItems(int first, int count, const OperatorText& unit)
{
    std::vector<ListItem> items;
    for (int i = 0; i < count; ++i)
        items.push_back(NumberItem(i, unit, first + i));
    return items;
}

const std::string& Str(const FieldValue& v)
{
    // Throws std::bad_variant_access when the value holds no string.
    return std::get<std::string>(v);
}

std::string Numbered(const std::string& prefix, int index)
{
    // Index 0 gives prefix + "1", so these names count from 1.
    return prefix + std::to_string(index + 1);
}

void Builder::Node(int node, std::string prefix, const OperatorText* text)
{
    node_ = node;
    // Without an override, the caption comes from the node table's entry for `node`.
    nodeText_ = text ? *text : NodeAt(node)->caption;
    prefix_ = std::move(prefix);
}

CatalogueField& Builder::Add(const std::string& name, FieldKind kind, std::vector<BitPlace> place, std::string ru,
                             std::string en)
{
    CatalogueField field;
    // The prefix and the node are those of the most recent Node call.
    field.name = prefix_ + name;
    field.kind = kind;
    field.place = std::move(place);
    field.node = node_;
    field.nodeText = nodeText_;
    field.captionRu = std::move(ru);
    field.captionEn = std::move(en);
    fields_.push_back(std::move(field));
    // The returned reference stays valid only until the next Add, which may reallocate fields_.
    return fields_.back();
}

void Builder::Flag(const std::string& name, BitField bits, std::string ru, std::string en)
{
    auto& f = Add(name, FieldKind::Flag, PlaceOf(bits), std::move(ru), std::move(en));
    // The lambdas hold their own copy of `bits`, so they remain usable after this call returns.
    f.get = [bits](const ConfigurationImage& image) -> FieldValue { return ReadFlag(image, bits); };
    f.set = [bits](ConfigurationImage& image, const FieldValue& v) { WriteFlag(image, bits, std::get<bool>(v)); };
}

void Builder::List(const std::string& name, BitField bits, std::vector<ListItem> items, std::string ru, std::string en)
{
    auto& f = Add(name, FieldKind::List, PlaceOf(bits), std::move(ru), std::move(en));
    f.items = std::move(items);
    // Get and set pass the raw bit value as the list code, with no lookup in `items`.
    f.get = [bits](const ConfigurationImage& image) -> FieldValue { return static_cast<long>(ReadBits(image, bits)); };
    f.set = [bits](ConfigurationImage& image, const FieldValue& v) {
        WriteBits(image, bits, static_cast<unsigned>(std::get<long>(v)));
    };
}

void Builder::Number(const std::string& name, BitField bits, long minimum, long maximum, std::string unit,
                     std::string ru, std::string en)
{
    auto& f = Add(name, FieldKind::Number, PlaceOf(bits), std::move(ru), std::move(en));
    // The range and unit are kept on the field for its users; get and set move the raw value.
    SetRange(f, minimum, maximum, std::move(unit));
    f.get = [bits](const ConfigurationImage& image) -> FieldValue { return static_cast<long>(ReadBits(image, bits)); };
    f.set = [bits](ConfigurationImage& image, const FieldValue& v) {
        WriteBits(image, bits, static_cast<unsigned>(std::get<long>(v)));
    };
}

void Builder::Number(const std::string& name, WordField word, long minimum, long maximum, std::string unit,
                     std::string ru, std::string en)
{
    auto& f = Add(name, FieldKind::Number, PlaceOf(word), std::move(ru), std::move(en));
    SetRange(f, minimum, maximum, std::move(unit));
    f.get = [word](const ConfigurationImage& image) -> FieldValue { return static_cast<long>(ReadWord(image, word)); };
    f.set = [word](ConfigurationImage& image, const FieldValue& v) {
        WriteWord(image, word, static_cast<unsigned>(std::get<long>(v)));
    };
}

void Builder::Digits(const std::string& name, BcdField bcd, int length, FieldKind kind, std::string ru, std::string en)
{
    auto& f = Add(name, kind, PlaceOf(bcd.bytes), std::move(ru), std::move(en));
    // `length` is stored as given, independent of the number of BCD bytes.
    f.length = length;
    f.get = [bcd](const ConfigurationImage& image) -> FieldValue { return DecodeBcdDigits(image, bcd); };
    // A panel's edit may hand over characters beyond digits: they count as
    // Windows-1251 characters, one place each, as the edit shows them.
    f.set = [bcd](ConfigurationImage& image, const FieldValue& v) {
        EncodeBcdDigits(image, bcd, Utf8ToWindows1251(Str(v)));
    };
}

void Builder::Text(const std::string& name, ByteRange range, std::string ru, std::string en)
{
    auto& f = Add(name, FieldKind::Text, PlaceOf(range), std::move(ru), std::move(en));
    // The length is the range's byte count; get converts the stored Windows-1251 text to UTF-8,
    // and set converts it back.
    f.length = range.length;
    f.get = [range](const ConfigurationImage& image) -> FieldValue {
        return Windows1251ToUtf8(ReadTextField(image, range));
    };
    f.set = [range](ConfigurationImage& image, const FieldValue& v) {
        WriteTextField(image, range, Utf8ToWindows1251(Str(v)));
    };
}

} // namespace tarnex::catalogue
