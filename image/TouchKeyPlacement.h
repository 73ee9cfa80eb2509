#pragma once
// Where a touch key read at the controller's reader goes in the key table: a key the
// table already holds is warned about once per touch (taken away and held again is a
// new touch), a new one goes into the first empty row with the user name "KEY" + row.
#include <span>
#include <string>

namespace tarnex {

struct TouchKeyPlacement {
    enum class Step {
        Nothing, // held on from the same touch, or the table is full
        Enter,   // into `row` with `name`
        Warn,    // the table holds it: KeyCaption / DuplicateKeyText
    };
    Step step = Step::Nothing;
    int row = 0;      // 1-48: Enter's row, or the row that holds the key
    std::string name; // Enter: "KEY" + row
};

// `codes`: the code column of the key table, row 1 first (kEmptyKeyCode for a row
// without a key); `code` the key's 16 hexadecimal digits; `newTouch` whether this read
// begins a touch.
TouchKeyPlacement PlaceTouchKey(std::span<const std::string> codes, const std::string& code, bool newTouch);

// The warning's caption, "Регистрация ключей Touch Memory", and text.
std::string KeyCaption();
std::string DuplicateKeyText(const std::string& key);

} // namespace tarnex
