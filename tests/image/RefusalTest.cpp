// A refusal is said when it is shown, in the interface's language, the refusals it
// nests included.
#include "image/Refusal.h"

#include <gtest/gtest.h>

#include <sstream>

namespace tarnex {
namespace {

// %1 and %2 are filled from the refusal's arguments. An argument may itself be a Refusal, whose
// text is put in its place.
constexpr OperatorText kNotKept{"Test", "копия %1 не сохранена: %2", "the copy %1 was not kept: %2"};
constexpr OperatorText kNoSpace{"Test", "на диске нет места: освободите место", "no space left: free some space"};

TEST(RefusalTest, IsSaidWhenShownWithTheRefusalsItNestsInOneLanguage)
{
    // The nested refusal fills %2, and its own text is produced only when the outer one is shown.
    const Refusal refusal(kNotKept, {"/tmp/a.cnt", Refusal(kNoSpace)});
    ASSERT_TRUE(refusal);
    EXPECT_EQ(refusal.Text(), "копия /tmp/a.cnt не сохранена: на диске нет места: освободите место");

    // Text is produced at call time in the current column, so these strings stay English after the
    // switch back. The column is restored before the checks so that a failure does not leave later
    // tests in English.
    UseTextColumn(TextLanguage::English);
    const std::string english = refusal.Text();
    const std::string about = About("journal.tsv", refusal).Text();
    UseTextColumn(TextLanguage::Russian);
    EXPECT_EQ(english, "the copy /tmp/a.cnt was not kept: no space left: free some space");
    EXPECT_EQ(about, "journal.tsv: " + english);

    // Streaming a refusal prints the same text as Text().
    std::ostringstream printed;
    printed << About("journal.tsv", Refusal(kNoSpace));
    EXPECT_EQ(printed.str(), "journal.tsv: на диске нет места: освободите место");
}

// A default-constructed refusal tests false and yields empty text, whether asked for or streamed.
TEST(RefusalTest, NothingRefusedSaysNothing)
{
    const Refusal none;
    EXPECT_FALSE(none);
    EXPECT_EQ(none.Text(), "");
    std::ostringstream printed;
    printed << none;
    EXPECT_EQ(printed.str(), "");
}

} // namespace
} // namespace tarnex
