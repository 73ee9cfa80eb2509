#pragma once
// Two edits of one configuration, made from the same version, joined field by field
// through the field catalogue. A field only one side changed takes that side's bits;
// a field both changed to the same bits is no conflict; a field both changed to
// different bits is a conflict and the merge has no result. Reserved bits, which no
// field names, are merged the same way byte by byte, as the differences list them
// ("reserved main+240"), so nothing either side changed is lost. The flash area's check
// byte over its first ten bytes is worked out again when all three images kept it
// right, rather than counted as a change of its own.
#include "image/FieldDifferences.h"

#include <vector>

namespace tarnex::reg {

struct MergeResult {
    ConfigurationImage merged;                 // meaningful only without conflicts
    std::vector<FieldDifference> conflicts;    // in tree order, then reserved bytes
    bool ok() const { return conflicts.empty(); }
};

// `base` is the common parent, `mine` the edit being saved, `theirs` the one saved
// meanwhile.
MergeResult MergeImages(const ConfigurationImage& base, const ConfigurationImage& mine,
                        const ConfigurationImage& theirs);

} // namespace tarnex::reg
