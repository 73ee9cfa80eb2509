/*
 * Merges three configuration images: every catalogue field, then every reserved place, is compared
 * under its bit mask across base, mine and theirs, and Choose picks a side. The result starts as a
 * copy of theirs, so only places taken from mine are rewritten. Conflicts are collected, not
 * resolved. The flash check byte is handled apart from the other bytes: when all three images had
 * it right, it is recomputed at the end instead of being merged.
 */
#include "register/ImageMerge.h"

#include <array>

namespace tarnex::reg {

namespace {

constexpr int kFlashCheckByte = 10; // the check byte over flash bytes 0-9

// The check byte is right when byte 10 of the flash area equals CheckByte over bytes 0-9.
bool FlashCheckByteRight(const ConfigurationImage& image)
{
    const auto flash = image.area(AreaId::FlashSave);
    return flash[kFlashCheckByte] == CheckByte(flash.first(kFlashCheckByte));
}

// Which side's bits of one place the merge takes: 0 base (neither changed), 1 mine,
// 2 theirs (or both, alike), -1 a conflict.
int Choose(bool mineChanged, bool theirsChanged, bool sidesEqual)
{
    // Examples: if only theirs changed, the result is 2. If only mine changed, it is 1. If both
    // changed to the same bits, it is 2. If both changed to different bits, it is -1.
    if (!mineChanged)
        return theirsChanged ? 2 : 0;
    if (!theirsChanged || sidesEqual)
        return theirsChanged ? 2 : 1;
    return -1;
}

} // namespace

MergeResult MergeImages(const ConfigurationImage& base, const ConfigurationImage& mine, const ConfigurationImage& theirs)
{
    MergeResult result;
    result.merged = theirs;
    for (const auto& field : FieldCatalogue()) {
        bool mineChanged = false, theirsChanged = false, equal = true;
        // A field may span several places. A side counts as changed if any place's masked bits
        // differ from base, and the sides count as equal only if every place matches.
        for (const auto& bits : field.place) {
            const auto at = static_cast<std::size_t>(bits.byte);
            const Byte b = base.area(bits.area)[at] & bits.mask;
            const Byte m = mine.area(bits.area)[at] & bits.mask;
            const Byte t = theirs.area(bits.area)[at] & bits.mask;
            mineChanged = mineChanged || m != b;
            theirsChanged = theirsChanged || t != b;
            equal = equal && m == t;
        }
        const int choice = Choose(mineChanged, theirsChanged, equal);
        // Choices 0 and 2 need no writing, because merged already holds theirs. Choice 1 copies
        // mine's masked bits in and leaves the bits outside the mask as they were.
        if (choice == 1) {
            for (const auto& bits : field.place) {
                const auto at = static_cast<std::size_t>(bits.byte);
                Byte& byte = result.merged.area(bits.area)[at];
                byte = static_cast<Byte>((byte & ~bits.mask) | (mine.area(bits.area)[at] & bits.mask));
            }
        } else if (choice < 0) {
            // A field's conflict is reported at the field's first place.
            result.conflicts.push_back({&field, field.place.front().area, field.place.front().byte});
        }
    }
    // The check byte is recomputed only when all three inputs had it right. Otherwise it is merged
    // like any other reserved byte and can conflict.
    const bool recomputeCheckByte = FlashCheckByteRight(base) && FlashCheckByteRight(mine) && FlashCheckByteRight(theirs);
    for (const auto& bits : ReservedPlaces()) {
        // The check byte is skipped here: it follows from bytes 0-9, so a change to it is not
        // merged as a change of its own.
        if (recomputeCheckByte && bits.area == AreaId::FlashSave && bits.byte == kFlashCheckByte)
            continue;
        const auto at = static_cast<std::size_t>(bits.byte);
        const Byte b = base.area(bits.area)[at] & bits.mask;
        const Byte m = mine.area(bits.area)[at] & bits.mask;
        const Byte t = theirs.area(bits.area)[at] & bits.mask;
        const int choice = Choose(m != b, t != b, m == t);
        if (choice == 1) {
            Byte& byte = result.merged.area(bits.area)[at];
            byte = static_cast<Byte>((byte & ~bits.mask) | m);
        } else if (choice < 0) {
            // A reserved conflict carries no field, only its area and byte.
            result.conflicts.push_back({nullptr, bits.area, bits.byte});
        }
    }
    // The check byte is worked out after every other byte is merged, so it covers the final bytes
    // 0-9.
    if (recomputeCheckByte)
        UpdateFlashCheckByte(result.merged.area(AreaId::FlashSave));
    return result;
}

} // namespace tarnex::reg
