#pragma once
// Field by field, what differs between two images: the command line's diff, the
// window's differences table and the reports all use this one computation.
#include "image/FieldCatalogue.h"

#include <string>
#include <vector>

namespace tarnex {

struct FieldDifference {
    const CatalogueField* field = nullptr; // null for a reserved byte
    AreaId area = AreaId::Main;            // a reserved byte's place
    int byte = 0;
};

// Catalogued fields whose bits differ, in tree order, then reserved bytes whose
// reserved bits differ, in file order.
std::vector<FieldDifference> FieldDifferences(const ConfigurationImage& a, const ConfigurationImage& b);

// What differs in a field whose two values are shown alike: `what` in the interface's
// language ("end mark": the key word's terminating byte; "bytes after the text's end";
// else "stored bits"), and that part's bytes on each side in hex ("FF", "00"). All
// empty when the shown values differ.
struct UnseenDifference {
    std::string what;
    std::string before;
    std::string after;
};
UnseenDifference UnseenDifferenceOf(const CatalogueField& field, const ConfigurationImage& a,
                                    const ConfigurationImage& b);

} // namespace tarnex
