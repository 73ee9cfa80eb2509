#include "image/TouchKeyPlacement.h"

#include "image/Encoders.h"

namespace tarnex {

namespace {

// The first row (1-based) whose code is `code`, 0 for none.
int RowHolding(std::span<const std::string> codes, std::string_view code)
{
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return static_cast<int>(i) + 1;
    return 0;
}

} // namespace

TouchKeyPlacement PlaceTouchKey(std::span<const std::string> codes, const std::string& code, bool newTouch)
{
    TouchKeyPlacement placement;
    if (const int row = RowHolding(codes, code); row > 0) {
        placement.row = row;
        if (newTouch)
            placement.step = TouchKeyPlacement::Step::Warn;
        return placement;
    }
    if (const int row = RowHolding(codes, kEmptyKeyCode); row > 0) {
        placement.step = TouchKeyPlacement::Step::Enter;
        placement.row = row;
        placement.name = "KEY" + std::to_string(row);
    }
    return placement;
}

} // namespace tarnex
