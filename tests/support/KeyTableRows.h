#pragma once
// The perimeter panel's key table as the tests look rows up in it (the window itself
// places keys through image/TouchKeyPlacement.h).
#include "editor/PerimeterPanel.h"
#include "image/Encoders.h"

#include <string>

namespace tarnex::test {

// The first row (1-48) whose code is `code`, 0 when none is.
inline int RowOfKey(const editor::PerimeterPanel& panel, const std::string& code)
{
    const std::vector<std::string> codes = panel.KeyCodes();
    for (std::size_t i = 0; i < codes.size(); ++i)
        if (codes[i] == code)
            return static_cast<int>(i) + 1;
    return 0;
}

// The first row without a key, 0 when every row holds one.
inline int FirstFreeKeyRow(const editor::PerimeterPanel& panel)
{
    return RowOfKey(panel, std::string(kEmptyKeyCode));
}

} // namespace tarnex::test
