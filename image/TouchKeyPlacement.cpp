/*
 * Decides where a key read at the reader goes in the key table, and supplies the warning texts.
 * PlaceTouchKey looks for the code in the table's code column first and, failing that, for the
 * first empty row. KeyCaption and DuplicateKeyText pass their texts through Say.
 */
#include "image/TouchKeyPlacement.h"

#include "image/Encoders.h"
#include "image/OperatorText.h"

namespace tarnex {

namespace {

constexpr OperatorText kKeyCaption{TARNEX_TEXT("Monitor", "Регистрация ключей Touch Memory"),
                                   "Touch Memory key registration"};
constexpr OperatorText kDuplicateKey{TARNEX_TEXT("Monitor", "Ключ с кодом: %1, уже внесен в таблицу"),
                                     "The key with the code %1 is in the table already"};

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
    // A key already in the table wins over any empty row. With codes {"A", empty, "B"} and code
    // "B", the result is row 3: step Warn on a new touch, otherwise Nothing.
    if (const int row = RowHolding(codes, code); row > 0) {
        placement.row = row;
        if (newTouch)
            placement.step = TouchKeyPlacement::Step::Warn;
        return placement;
    }
    // With no empty row the result keeps step Nothing and row 0. An empty row 2 gives Enter, row 2
    // and the name "KEY2".
    if (const int row = RowHolding(codes, kEmptyKeyCode); row > 0) {
        placement.step = TouchKeyPlacement::Step::Enter;
        placement.row = row;
        placement.name = "KEY" + std::to_string(row);
    }
    return placement;
}

std::string KeyCaption()
{
    return Say(kKeyCaption);
}

std::string DuplicateKeyText(const std::string& key)
{
    return Say(kDuplicateKey, {key});
}

} // namespace tarnex
