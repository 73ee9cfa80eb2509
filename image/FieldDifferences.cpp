#include "image/FieldDifferences.h"

namespace tarnex {

std::vector<FieldDifference> FieldDifferences(const ConfigurationImage& a, const ConfigurationImage& b)
{
    std::vector<FieldDifference> differences;
    if (a == b)
        return differences;
    for (const auto& field : FieldCatalogue()) {
        for (const auto& bits : field.place) {
            const auto at = static_cast<std::size_t>(bits.byte);
            if ((a.area(bits.area)[at] ^ b.area(bits.area)[at]) & bits.mask) {
                differences.push_back({&field, bits.area, bits.byte});
                break;
            }
        }
    }
    for (const auto& bits : ReservedPlaces()) {
        const auto at = static_cast<std::size_t>(bits.byte);
        if ((a.area(bits.area)[at] ^ b.area(bits.area)[at]) & bits.mask)
            differences.push_back({nullptr, bits.area, bits.byte});
    }
    return differences;
}

} // namespace tarnex
