// Where a key read at the reader goes in the key table: the first empty row with the
// name "KEY" + row, the duplicate warning once per touch, nothing when the table is full.
#include "image/Encoders.h"
#include "image/TouchKeyPlacement.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

using namespace tarnex;
using Step = TouchKeyPlacement::Step;

namespace {

const std::string kKey = "0123456789ABCDEF";

// 48 rows: `held` puts codes into rows (1-based), `full` fills every other row too.
std::vector<std::string> Table(const std::map<int, std::string>& held, bool full = false)
{
    std::vector<std::string> rows(48, std::string(kEmptyKeyCode));
    for (int row = 1; row <= 48 && full; ++row)
        rows[static_cast<std::size_t>(row - 1)] = "00000000000000" + std::to_string(10 + row);
    for (const auto& [row, code] : held)
        rows[static_cast<std::size_t>(row - 1)] = code;
    return rows;
}

TEST(TouchKeyPlacement, FirstEmptyRowDuplicateOncePerTouchFullTableNothing)
{
    const struct {
        const char* what;
        std::vector<std::string> rows;
        bool newTouch;
        Step step;
        int row;
        const char* name;
    } cases[] = {
        {"empty table", Table({}), true, Step::Enter, 1, "KEY1"},
        {"the gap after three rows", Table({{1, "0000000000000001"}, {2, "0000000000000002"}, {3, "0000000000000003"},
                                           {5, "0000000000000005"}}),
         true, Step::Enter, 4, "KEY4"},
        {"held on after it was entered", Table({{1, "0000000000000001"}, {2, kKey}}), false, Step::Nothing, 2, ""},
        {"there already, a new touch", Table({{7, kKey}}), true, Step::Warn, 7, ""},
        {"there already, still held", Table({{7, kKey}}), false, Step::Nothing, 7, ""},
        {"a full table", Table({}, true), true, Step::Nothing, 0, ""},
        {"a full table, the key in row 48", Table({{48, kKey}}, true), true, Step::Warn, 48, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const TouchKeyPlacement placement = PlaceTouchKey(c.rows, kKey, c.newTouch);
        EXPECT_EQ(placement.step, c.step);
        EXPECT_EQ(placement.row, c.row);
        EXPECT_EQ(placement.name, c.name);
    }
}

} // namespace
