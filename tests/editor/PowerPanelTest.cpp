/*
 * Checks that the power panel shows and stores three bytes of the main EEPROM image. Byte 134
 * holds the averaging time, the interval and two message flags. Byte 135 holds a discharge level
 * with an event flag in bit 7. Bits 0 to 2 of byte 142 hold indication options. Each test writes
 * bytes, calls fill() to show them in the controls, changes controls, then calls commit() and
 * checks the bytes.
 */
#include "editor/PowerPanel.h"

#include "editor/SpinnerEdit.h"
#include "image/PowerFields.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <random>

namespace tarnex::editor {
namespace {

using test::FillWithRandomBytes;
using test::PressKey;
using test::TypeOver;

class PowerPanelTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so the panel already refers to image when the
    // defaults are applied; tests that check displayed values call fill() after setting their
    // bytes.
    PowerPanelTest() { ApplyDefaults(image); }

    // Finds the panel's control of type W by the given name through the test support helper, so
    // every test depends on the controls keeping these object names.
    template <typename W>
    W* control(const char* name)
    {
        return test::FindControl<W>(panel, QString::fromLatin1(name));
    }
    QCheckBox* box(const char* name) { return control<QCheckBox>(name); }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    SpinnerEdit* discharge() { return control<SpinnerEdit>("EditAccDischargeVal"); }
    void commit() { panel.Commit(0); }
    void fill() { panel.Fill(0); }
    // Writable reference to a byte of the main EEPROM area by offset, the same bytes that fill()
    // reads and commit() writes.
    Byte& main(int offset) { return image.MainEeprom[static_cast<std::size_t>(offset)]; }

    ConfigurationImage image;
    PowerPanel panel{image};
};

// Entry i of both lists is 2 to the power i+1, in seconds for averaging and in minutes for the
// interval, so a list index is the 3-bit field stored in byte 134.
TEST_F(PowerPanelTest, ListsArePowersOfTwoWithUnits)
{
    const QStringList seconds{"2 Сек.", "4 Сек.", "8 Сек.", "16 Сек.", "32 Сек.", "64 Сек.", "128 Сек.", "256 Сек."};
    const QStringList minutes{"2 Мин.", "4 Мин.", "8 Мин.", "16 Мин.", "32 Мин.", "64 Мин.", "128 Мин.", "256 Мин."};
    QComboBox* averaging = list("ComboBoxPowerSignAverTime");
    QComboBox* interval = list("ComboBoxRecoveryTime");
    ASSERT_EQ(averaging->count(), 8);
    ASSERT_EQ(interval->count(), 8);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(averaging->itemText(i), seconds[i]);
        EXPECT_EQ(interval->itemText(i), minutes[i]);
    }
    EXPECT_EQ(panel.objectName(), "Panel3");
}

// With the layout the other tests confirm, averaging index 7 gives bits 0 to 2 (0x07), the fault
// flag gives bit 3 (0x08), interval index 0 leaves bits 4 to 6 clear, and the recovery flag gives
// bit 7 (0x80): 0x8F in total.
TEST_F(PowerPanelTest, LongestAveragingShortestIntervalBothMessagesGives0x8F)
{
    // Cleared first so every bit set in the result can only come from the controls.
    main(134) = 0x00;
    fill();
    list("ComboBoxPowerSignAverTime")->setCurrentIndex(7);
    list("ComboBoxRecoveryTime")->setCurrentIndex(0);
    box("CheckBoxExtPowerFault")->setChecked(true);
    box("CheckBoxExtPowerRec")->setChecked(true);
    commit();
    EXPECT_EQ(main(134), 0x8F);
}

TEST_F(PowerPanelTest, FillShowsEveryFieldOfTheBytes)
{
    main(134) = 0x5A; // averaging 2 (8 s), fault on, interval 5 (64 min), recovery off
    // Bit 7 enables the discharge event and the low seven bits give level 33.
    main(135) = 0x80 | 33;
    main(142) = 0xFA; // IN8 off, all off on, flashes off
    fill();
    EXPECT_EQ(list("ComboBoxPowerSignAverTime")->currentText(), "8 Сек.");
    EXPECT_TRUE(box("CheckBoxExtPowerFault")->isChecked());
    EXPECT_EQ(list("ComboBoxRecoveryTime")->currentText(), "64 Мин.");
    EXPECT_FALSE(box("CheckBoxExtPowerRec")->isChecked());
    EXPECT_EQ(discharge()->Position(), 33);
    EXPECT_TRUE(box("CheckBoxBatteryDischargeEventEn")->isChecked());
    EXPECT_FALSE(box("CheckBoxIn8QualLev")->isChecked());
    EXPECT_TRUE(box("CheckBoxAllLedsDis")->isChecked());
    EXPECT_FALSE(box("CheckBoxActSvStBlinkEn")->isChecked());
}

// A stored level below 1 or above 80 is shown clamped into that range, and the next commit writes
// the clamped level while keeping bit 7; for example 0x80|127 shows 80 and is stored back as 0xD0.
TEST_F(PowerPanelTest, StoredDischargeLevelOutsideRangeIsShownAndStoredWithinIt)
{
    struct Case {
        Byte stored;
        int shown;
    };
    for (const Case c : {Case{0x00, 1}, Case{0x80, 1}, Case{81, 80}, Case{0x80 | 127, 80}, Case{0x80 | 80, 80}, Case{1, 1}}) {
        SCOPED_TRACE(int{c.stored});
        main(135) = c.stored;
        fill();
        EXPECT_EQ(discharge()->Position(), c.shown);
        EXPECT_EQ(discharge()->text(), QString::number(c.shown));
        commit();
        EXPECT_EQ(main(135), (c.stored & 0x80) | c.shown) << "bit 7 kept, level saturated";
    }
}

// Typed text is read by its leading integer and clamped: "95" stores 80, "7x" stores 7, "0" stores
// 1. Each case starts from 0x80|20, so bit 7 must survive the commit.
TEST_F(PowerPanelTest, TypedDischargeLevelFollowsLeadingIntegerWithinRange)
{
    auto* edit = discharge()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    struct Case {
        const char* typed;
        int stored;
    };
    for (const Case c : {Case{"95", 80}, Case{"7x", 7}, Case{"0", 1}, Case{"42", 42}}) {
        SCOPED_TRACE(c.typed);
        main(135) = 0x80 | 20;
        fill();
        TypeOver(edit, QString::fromLatin1(c.typed));
        EXPECT_EQ(discharge()->Position(), c.stored);
        commit();
        EXPECT_EQ(main(135), 0x80 | c.stored);
    }
}

// While the operator is still typing, an empty edit or a lone sign stays as typed; once
// the edit is left it shows the level that the next commit stores, not a blank.
TEST_F(PowerPanelTest, LeftEditShowsTheLevelThatWillBeStored)
{
    auto* edit = discharge()->findChild<QLineEdit*>();
    ASSERT_NE(edit, nullptr);
    // None of these texts holds a number. After focus leaves, the spinner falls back to the
    // minimum level 1 rather than keeping the earlier 20, so the byte becomes 0x81.
    for (const char* typed : {"", "-", "  "}) {
        SCOPED_TRACE(typed);
        main(135) = 0x80 | 20;
        fill();
        edit->setFocus();
        edit->selectAll();
        PressKey(edit, Qt::Key_Delete);
        TypeOver(edit, QString::fromLatin1(typed));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        // Leaving the edit is simulated by a synthetic focus-out delivered to the spinner widget,
        // so the test does not need a real window holding focus.
        QApplication::sendEvent(discharge(), &out);
        EXPECT_EQ(discharge()->Position(), 1);
        EXPECT_EQ(edit->text(), QStringLiteral("1"));
        commit();
        EXPECT_EQ(main(135), 0x81);
    }
}

// Starting bytes 0x00, 0xFF and 0xA8 show that bits 3 to 7 pass through unchanged, while the three
// boxes write 0x05: IN8 in bit 0, all-LEDs-off cleared in bit 1, blinking in bit 2.
TEST_F(PowerPanelTest, IndicationBoxesOwnOnlyBitsZeroToTwoOf142)
{
    for (const Byte before : {Byte{0x00}, Byte{0xFF}, Byte{0xA8}}) {
        main(142) = before;
        fill();
        box("CheckBoxIn8QualLev")->setChecked(true);
        box("CheckBoxAllLedsDis")->setChecked(false);
        box("CheckBoxActSvStBlinkEn")->setChecked(true);
        commit();
        EXPECT_EQ(main(142), (before & 0xF8) | 0x05);
    }
}

// Over 200 random images, a fill followed by a commit must leave the image identical except byte
// 135, whose low seven bits are clamped into the discharge range. This catches any control that
// rewrites bits it does not own, and the fixed seed makes a failing round repeat.
TEST_F(PowerPanelTest, FillThenCommitChangesOnlyAnOutOfRangeDischargeLevel)
{
    std::mt19937 random(1111);
    for (int round = 0; round < 200; ++round) {
        FillWithRandomBytes(image, random, test::ByteDraw::LowBits);
        const ConfigurationImage before = image;
        fill();
        commit();
        ConfigurationImage expected = before;
        const int level = before.MainEeprom[135] & 0x7F;
        const int saturated = level < power::kBatteryDischargeLevelMin   ? power::kBatteryDischargeLevelMin
                              : level > power::kBatteryDischargeLevelMax ? power::kBatteryDischargeLevelMax
                                                                  : level;
        expected.MainEeprom[135] = static_cast<Byte>((before.MainEeprom[135] & 0x80) | saturated);
        ASSERT_EQ(image, expected) << "round " << round;
    }
}

} // namespace
} // namespace tarnex::editor
