#pragma once
// Field by field, what differs between two images: the command line's diff, the
// window's differences table and the reports all use this one computation.
#include "image/FieldCatalogue.h"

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

} // namespace tarnex
