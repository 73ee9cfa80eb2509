// Undo and redo over whole-image snapshots: steps named and tied to their node, nothing
// recorded for no change, redo dropped by a new change, the oldest steps let go, the file
// each state belongs to.
#include "image/ImageHistory.h"

#include "image/CommitTidying.h"

#include <gtest/gtest.h>

namespace tarnex {
namespace {

ConfigurationImage With(Byte value)
{
    ConfigurationImage image;
    image.MainEeprom[7] = value;
    return image;
}

TEST(ImageHistory, UndoAndRedoWalkTheStepsWithTheirNamesAndNodes)
{
    ImageHistory history;
    history.Reset(With(0));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_TRUE(history.Record(With(1), "Соединение 1", 2));
    EXPECT_FALSE(history.Record(With(1), "Соединение 1", 2)); // a commit that changed nothing
    EXPECT_TRUE(history.Record(With(2), "Стандартная конфигурация", 12));

    EXPECT_EQ(history.UndoStep().name, "Стандартная конфигурация");
    EXPECT_EQ(history.Undo(), With(1));
    EXPECT_EQ(history.RedoStep().node, 12);
    EXPECT_EQ(history.UndoStep().node, 2);
    EXPECT_EQ(history.Undo(), With(0));
    EXPECT_FALSE(history.CanUndo());
    EXPECT_EQ(history.Undo(), With(0)); // nothing more to undo: stays

    EXPECT_EQ(history.Redo(), With(1));
    EXPECT_EQ(history.Redo(), With(2));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.Redo(), With(2));
}

TEST(ImageHistory, ANewChangeAfterUndoDropsTheRedoSteps)
{
    ImageHistory history;
    history.Reset(With(0));
    history.Record(With(1), "a", 1);
    history.Record(With(2), "b", 2);
    history.Undo();
    ASSERT_TRUE(history.Record(With(9), "c", 3));
    EXPECT_FALSE(history.CanRedo());
    EXPECT_EQ(history.StepCount(), 2u);
    EXPECT_EQ(history.Undo(), With(1));
    EXPECT_EQ(history.Undo(), With(0));
}

TEST(ImageHistory, KeepsTheNewestStepsUpToItsLimit)
{
    ImageHistory history(100);
    history.Reset(With(0));
    for (int i = 1; i <= 130; ++i)
        history.Record(With(static_cast<Byte>(i)), "step " + std::to_string(i), i % 33);
    EXPECT_EQ(history.StepCount(), 100u);
    int undone = 0;
    while (history.CanUndo()) {
        history.Undo();
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(history.Current(), With(30));
    EXPECT_EQ(history.RedoStep().name, "step 31");
}

TEST(ImageHistory, EachStateKeepsItsFileAndASaveAsRenamesThatFilesStates)
{
    ImageHistory history;
    history.Reset(With(0)); // the working configuration: no file
    EXPECT_TRUE(history.Record(With(1), "Открытие файла a.cnt", 0, "/w/a.cnt"));
    EXPECT_TRUE(history.Record(With(2), "Соединение 1", 2, "/w/a.cnt"));
    // The same bytes from another file are a step of their own.
    EXPECT_TRUE(history.Record(With(2), "Открытие файла b.cnt", 0, "/w/b.cnt"));
    EXPECT_FALSE(history.Record(With(2), "Открытие файла b.cnt", 0, "/w/b.cnt"));
    EXPECT_EQ(history.File(), "/w/b.cnt");
    history.Undo();
    EXPECT_EQ(history.File(), "/w/a.cnt");

    // Saved as c.cnt while on a.cnt's second state: both a.cnt states are c.cnt's now,
    // the working configuration before them and b.cnt after them are not.
    history.FileSavedAs("/w/c.cnt");
    EXPECT_EQ(history.File(), "/w/c.cnt");
    EXPECT_EQ(history.Redo(), With(2));
    EXPECT_EQ(history.File(), "/w/b.cnt");
    history.Undo();
    EXPECT_EQ(history.Undo(), With(1));
    EXPECT_EQ(history.File(), "/w/c.cnt");
    EXPECT_EQ(history.Undo(), With(0));
    EXPECT_EQ(history.File(), "");
}

} // namespace
} // namespace tarnex

TEST(CommitTidying, OnlyTheBalanceWordTerminatorCountsAsTidying)
{
    using namespace tarnex;
    ConfigurationImage before;
    ApplyDefaults(before);
    ConfigurationImage tidied = before;
    tidied.MainEeprom[151] = 0x00;
    ConfigurationImage edited = tidied;
    edited.MainEeprom[150] = 'A';
    ConfigurationImage elsewhere = before;
    elsewhere.ExtEeprom[0] ^= 1;
    EXPECT_TRUE(DiffersOnlyInTidiedBytes(before, before));
    EXPECT_TRUE(DiffersOnlyInTidiedBytes(before, tidied));
    EXPECT_FALSE(DiffersOnlyInTidiedBytes(before, edited));
    EXPECT_FALSE(DiffersOnlyInTidiedBytes(before, elsewhere));
}
