/*
 * Tells whether two images differ only in the balance key word's terminating byte.
 */
#include "image/CommitTidying.h"

#include "image/Field.h"
#include "image/GeneralFields.h"

namespace tarnex {

bool DiffersOnlyInTidiedBytes(const ConfigurationImage& before, const ConfigurationImage& after)
{
    ConfigurationImage tidied = before;
    // With that byte copied from after, == sees only the remaining differences.
    WriteBits(tidied, general::kBalanceKeyWordEnd, ReadBits(after, general::kBalanceKeyWordEnd));
    return tidied == after;
}

} // namespace tarnex
