/*
 * Finds which catalogued fields and reserved bytes differ between two images, comparing the masked
 * bits of each place. For a field whose two shown values match, it picks out and hexes the part of
 * its stored bytes that differs.
 */
#include "image/FieldDifferences.h"

#include "image/OperatorText.h"

#include <algorithm>

namespace tarnex {

namespace {

constexpr OperatorText kEndMark{TARNEX_TEXT("FieldDifferences", "знак конца"), "end mark"};
constexpr OperatorText kAfterTextEnd{TARNEX_TEXT("FieldDifferences", "байты после конца текста"),
                                     "bytes after the text's end"};
constexpr OperatorText kStoredBits{TARNEX_TEXT("FieldDifferences", "биты в памяти"), "stored bits"};

std::string Hex(const std::vector<Byte>& bytes, std::size_t from)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    for (std::size_t i = from; i < bytes.size(); ++i) {
        // High nibble first: byte 0x9F gives "9F".
        hex += kDigits[bytes[i] >> 4];
        hex += kDigits[bytes[i] & 0xF];
    }
    return hex;
}

} // namespace

UnseenDifference UnseenDifferenceOf(const CatalogueField& field, const ConfigurationImage& a,
                                    const ConfigurationImage& b)
{
    // Differing shown values need no explaining, and all three strings are left empty.
    if (FormatValue(field, field.get(a)) != FormatValue(field, field.get(b)))
        return {};
    const std::vector<Byte> before = RawBits(a, field);
    const std::vector<Byte> after = RawBits(b, field);
    if (field.kind == FieldKind::Text) {
        // The same text on both sides: it ends at the same zero, and only what follows
        // it can differ. A field longer than its text (the key word) ends in the mark
        // that closes an 8-character text.
        const auto end = static_cast<std::size_t>(std::find(before.begin(), before.end(), Byte{0}) - before.begin());
        const auto length = static_cast<std::size_t>(field.length);
        // When only the byte after the text's length differs, the hex starts at index length, for
        // example "00" against "FF".
        if (before.size() > length && std::equal(before.begin(), before.end() - 1, after.begin()))
            return {Say(kEndMark), Hex(before, length), Hex(after, length)};
        // Otherwise, when a zero ends the text, only the bytes after that zero are shown.
        if (end < before.size())
            return {Say(kAfterTextEnd), Hex(before, end + 1), Hex(after, end + 1)};
    }
    return {Say(kStoredBits), Hex(before, 0), Hex(after, 0)};
}

std::vector<FieldDifference> FieldDifferences(const ConfigurationImage& a, const ConfigurationImage& b)
{
    std::vector<FieldDifference> differences;
    // Equal images skip both scans.
    if (a == b)
        return differences;
    for (const auto& field : FieldCatalogue()) {
        for (const auto& bits : field.place) {
            const auto at = static_cast<std::size_t>(bits.byte);
            // A field is listed once, at the first place byte whose masked bits differ.
            if ((a.area(bits.area)[at] ^ b.area(bits.area)[at]) & bits.mask) {
                differences.push_back({&field, bits.area, bits.byte});
                break;
            }
        }
    }
    for (const auto& bits : ReservedPlaces()) {
        const auto at = static_cast<std::size_t>(bits.byte);
        // Only reserved bits count here; owned bits were already compared through their fields.
        if ((a.area(bits.area)[at] ^ b.area(bits.area)[at]) & bits.mask)
            differences.push_back({nullptr, bits.area, bits.byte});
    }
    return differences;
}

} // namespace tarnex
