/*
 * Drives ClockPanel over an image with defaults applied. Four notification points are stored in
 * the flash save area as byte pairs from offset 2: the minute byte holds the minute in bits 0-5,
 * the test flag in bit 6 and the information flag in bit 7; the hour byte holds the hour in bits
 * 0-4 and the day-pattern index in bits 5-7. The content boxes own bits of main bytes 157 and 158.
 * Fill(0) shows the image in the controls and Commit(0) writes them back. The fixture's handlers
 * collect clock-set requests, the controller-clock editing state and warnings, so the tests check
 * what the set and sync buttons send and when they refuse.
 */
#include "editor/ClockPanel.h"

#include "editor/MaskEdit.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <random>

namespace tarnex::editor {
namespace {

using test::Differences;
using test::FillWithRandomBytes;
using test::SendMouseAtCentre;
using test::TypeIntoBlankMask;

class ClockPanelTest : public ::testing::Test {
protected:
    ClockPanelTest()
    {
        ApplyDefaults(image);
        // Every request is kept in order. clockText reads only the last one and then clears the
        // list.
        QObject::connect(&panel, &ClockPanel::ClockSetRequested,
                         [this](const clocks::ClockValues& values) { requested.push_back(values); });
        QObject::connect(&panel, &ClockPanel::ControllerClockEditing, [this](bool on) { editing = on; });
        // The warning sink records warnings as "caption|text" instead of showing a dialog, so
        // tests compare one string per warning.
        panel.SetWarningSink([this](const QString& caption, const QString& text) {
            warnings.push_back(caption + u'|' + text);
        });
        panel.resize(713, 500);
    }

    template <typename W>
    W* control(const QString& name)
    {
        return test::FindControl<W>(panel, name);
    }
    // The four points' controls are found by index: 1 to 4 in their object names.
    MaskEdit* time(int n) { return control<MaskEdit>(QStringLiteral("MaskEditTestTime%1").arg(n)); }
    QComboBox* days(int n) { return control<QComboBox>(QStringLiteral("ComboBoxTestTime%1").arg(n)); }
    QCheckBox* box(const QString& name) { return control<QCheckBox>(name); }
    // These return writable references into the image, so a test can set bytes before Fill and
    // read them after Commit.
    Byte& flash(int offset) { return image.FlashSaveArea[static_cast<std::size_t>(offset)]; }
    Byte& main(int offset) { return image.MainEeprom[static_cast<std::size_t>(offset)]; }
    // The clock the last request asks for (seconds are never sent), and forgets it.
    std::string clockText()
    {
        if (requested.empty())
            return "<no request>";
        const clocks::ClockValues last = requested.back();
        requested.clear();
        // The request is formatted with seconds 0, matching the fixed seconds of what the panel
        // sends.
        return clocks::FormatClockText(last, 0);
    }
    void pressSetButton()
    {
        SendMouseAtCentre(panel.SetClockButton(), QEvent::MouseButtonPress);
        // This is sampled between press and release. A request present here shows the button acted
        // on the press, not on the click.
        pressedRequest = !requested.empty();
        SendMouseAtCentre(panel.SetClockButton(), QEvent::MouseButtonRelease);
    }

    ConfigurationImage image;
    // Declared after image, so the image exists when the panel is constructed around it.
    ClockPanel panel{image};
    std::vector<clocks::ClockValues> requested;
    bool editing = false;
    std::vector<QString> warnings;
    bool pressedRequest = false;
};

TEST_F(ClockPanelTest, ListsAndNames)
{
    EXPECT_EQ(panel.objectName(), "Panel2");
    for (int n = 1; n <= 4; ++n) {
        // Eight day patterns. Index 0 means no notification, and the index is what goes into bits
        // 5-7 of the hour byte.
        ASSERT_EQ(days(n)->count(), 8);
        EXPECT_EQ(days(n)->itemText(0), "Нет оповещения.");
        EXPECT_EQ(days(n)->itemText(2), "2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 числа.");
        EXPECT_EQ(days(n)->itemText(7), "7,14,21,28 числа.");
    }
    EXPECT_EQ(box("CheckBoxInfoIn8")->text(), "Вх.8");
    EXPECT_EQ(box("CheckBoxInfoOut2")->text(), "Реле 2");
    // Box names and captions are numbered differently: Out7 carries "Вых.5".
    EXPECT_EQ(box("CheckBoxInfoOut7")->text(), "Вых.5");
    EXPECT_EQ(panel.ControllerClockText(), ClockPanel::kEmptyControllerClock);
    EXPECT_EQ(panel.ComputerClockText(), ClockPanel::kEmptyComputerClock);
    EXPECT_TRUE(panel.ComputerClock()->isReadOnly());
}

TEST_F(ClockPanelTest, TypedTimesAreCappedAndStoredWithTheDayPattern)
{
    struct Case {
        const char* typed;
        int pattern;
        Byte minuteByte; // flags of the defaults: test on, information off
        Byte hourByte;
        const char* shownAfter;
    };
    // Typed digits fill the mask by position and out-of-range values are capped. For example,
    // "1275" gives hour 12 and minute 75, capped to 59, so the minute byte is 0x40|59 and the hour
    // byte is 2<<5|12. "1" fills only the first hour digit, read as 10:00.
    const Case cases[] = {
        {"0705", 3, 0x40 | 5, 3 << 5 | 7, "07:05"},
        {"1", 1, 0x40, 1 << 5 | 10, "10:00"},   // "1-:--" is positional
        {"1275", 2, 0x40 | 59, 2 << 5 | 12, "12:59"},
        {"2575", 7, 0x40 | 59, 7 << 5 | 23, "23:59"},
        {"9999", 1, 0x40 | 59, 1 << 5 | 23, "23:59"},
        {"", 1, 0x40, 0x00, "00:00"},            // empty time: the pattern goes too; a
                                                 // cleared entry reads back as 00:00
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Fill before typing, so each case starts from what the previous commit stored.
        panel.Fill(0);
        TypeIntoBlankMask(time(2), QString::fromLatin1(c.typed));
        days(2)->setCurrentIndex(c.pattern);
        panel.Commit(0);
        EXPECT_EQ(flash(4), c.minuteByte);
        EXPECT_EQ(flash(5), c.hourByte);
        panel.Fill(0);
        EXPECT_EQ(time(2)->MaskedText(), QString::fromLatin1(c.shownAfter));
        // The selected pattern reads back as the top three bits of the stored hour byte.
        EXPECT_EQ(days(2)->currentIndex(), c.hourByte >> 5);
    }
    EXPECT_EQ(time(1)->MaskedText(), "00:00") << "the other points are untouched";
}

TEST_F(ClockPanelTest, EmptyTimeKeepsItsFlagsAndShowsNoNotification)
{
    // Minute byte 0xC0|30 sets both flags; hour byte 1<<5|12 is pattern 1 at hour 12.
    flash(8) = 0xC0 | 30; // point 4: both messages at 12:30 every day
    flash(9) = 1 << 5 | 12;
    panel.Fill(0);
    EXPECT_EQ(days(4)->currentText(), "Каждый день.");
    EXPECT_EQ(time(4)->MaskedText(), "12:30");
    time(4)->SetMaskedText(QString());
    panel.Commit(0);
    // Clearing the time keeps both flag bits and zeroes the minute, the hour and the pattern.
    EXPECT_EQ(flash(8), 0xC0);
    EXPECT_EQ(flash(9), 0x00);
    panel.Fill(0);
    EXPECT_EQ(days(4)->currentText(), "Нет оповещения.");
    EXPECT_EQ(time(4)->MaskedText(), "00:00") << "a cleared entry holds hour 0, minute 0";
    EXPECT_TRUE(box("CheckBoxTest4")->isChecked());
    EXPECT_TRUE(box("CheckBoxInfo4")->isChecked());
}

TEST_F(ClockPanelTest, OutOfRangeStoredTimeIsClearedWhenShown)
{
    struct Case {
        Byte minuteByte, hourByte, minuteAfter;
    };
    // Hour 24 every day; minute 60 on the 7th days; both flags must stay.
    for (const Case c : {Case{0x80 | 15, 1 << 5 | 24, 0x80}, Case{0x40 | 60, 7 << 5 | 5, 0x40}, Case{0xFF, 0xFF, 0xC0}}) {
        flash(2) = c.minuteByte;
        flash(3) = c.hourByte;
        // Fill alone rewrites the out-of-range pair in the image, with no Commit needed.
        panel.Fill(0);
        EXPECT_EQ(flash(2), c.minuteAfter);
        EXPECT_EQ(flash(3), 0x00);
        EXPECT_EQ(time(1)->MaskedText(), "--:--");
        EXPECT_EQ(days(1)->currentText(), "Нет оповещения.");
        EXPECT_EQ(box("CheckBoxTest1")->isChecked(), (c.minuteByte & 0x40) != 0);
        EXPECT_EQ(box("CheckBoxInfo1")->isChecked(), (c.minuteByte & 0x80) != 0);
    }
}

TEST_F(ClockPanelTest, MessageFlagsAndContentBoxesOwnTheirBits)
{
    main(157) = 0x00;
    main(158) = 0xFF;
    panel.Fill(0);
    box("CheckBoxInfo3")->setChecked(true);
    box("CheckBoxTest3")->setChecked(false);
    box("CheckBoxInfoIn1")->setChecked(true);
    box("CheckBoxInfoIn8")->setChecked(true);
    box("CheckBoxInfoOut7")->setChecked(false); // "Вых.5"
    panel.Commit(0);
    // Info3 sets bit 7 and Test3 clears bit 6 of point 3's minute byte.
    EXPECT_EQ(flash(6), 0x80);
    // In1 and In8 set bits 0 and 7 of main 157 from 0x00.
    EXPECT_EQ(main(157), 0x81);
    EXPECT_EQ(main(158), 0xBF) << "bit 6 cleared, bit 7 kept";

    main(158) = 0x01;
    panel.Fill(0);
    EXPECT_TRUE(box("CheckBoxInfoOut1")->isChecked());
    EXPECT_FALSE(box("CheckBoxInfoOut2")->isChecked());
    // The image changes without a Fill. Commit writes the boxes as the last Fill showed them (Out1
    // on) and keeps bit 7.
    main(158) = 0x80;
    panel.Commit(0);
    EXPECT_EQ(main(158), 0x81);
}

TEST_F(ClockPanelTest, FillThenCommitChangesOnlyOutOfRangeTimes)
{
    // Fixed seed, so every run draws the same 200 images.
    std::mt19937 random(1010);
    for (int round = 0; round < 200; ++round) {
        FillWithRandomBytes(image, random, test::ByteDraw::LowBits);
        // On even rounds, each point's minute and hour are forced into range while its flags and
        // pattern bits are kept, so in-range pairs are also checked to pass through unchanged.
        if (round % 2 == 0) // also times within range, half of the rounds
            for (int j = 0; j < 4; ++j) {
                flash(2 + 2 * j) = static_cast<Byte>((flash(2 + 2 * j) & 0xC0) | random() % 60);
                flash(3 + 2 * j) = static_cast<Byte>((flash(3 + 2 * j) & 0xE0) | random() % 24);
            }
        const ConfigurationImage before = image;
        ConfigurationImage expected = before;
        for (int j = 0; j < 4; ++j) {
            Byte& minuteByte = expected.FlashSaveArea[static_cast<std::size_t>(2 + 2 * j)];
            Byte& hourByte = expected.FlashSaveArea[static_cast<std::size_t>(3 + 2 * j)];
            // A pair is cleared if either field is out of range. For example, minute byte 0x7C
            // (minute 60) becomes 0x40 and the hour byte becomes 0.
            if ((minuteByte & 0x3F) > 59 || (hourByte & 0x1F) > 23) {
                minuteByte &= 0xC0;
                hourByte = 0;
            }
        }
        panel.Fill(0);
        panel.Commit(0);
        ASSERT_TRUE(image == expected) << "round " << round << "\n" << Differences(expected, image);
    }
}

TEST_F(ClockPanelTest, SetButtonChecksTheTypedClockOnThePress)
{
    struct Case {
        const char* text;
        const char* message; // nullptr: passes
    };
    // Fields are checked in the order day, month, hours, minutes. Only upper bounds are checked,
    // and the warning names the first field that fails.
    const Case cases[] = {
        {"31.12.99 23:59", nullptr},
        {"32.01.10 10:00", "Не верно установлено число"},
        {"10.13.10 10:00", "Не верно установлен месяц"},
        {"10.10.10 24:00", "Не верно установлены часы"},
        {"10.10.10 10:60", "Не верно установлены минуты"},
        {"40.13.10 24:60", "Не верно установлено число"}, // the first failing field wins
        {"00.00.00 00:00", nullptr},                      // no lower bound
        {"", nullptr},                                    // blank edit: all zero
        {" 5. 3. 9  7: 4", nullptr},                      // leading blanks skipped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        warnings.clear();
        panel.SetControllerClockText(QString::fromLatin1(c.text));
        // The expected request is what the panel shows, parsed and re-formatted with seconds 0.
        const std::string shown =
            clocks::FormatClockText(clocks::ParseClockText(panel.ControllerClockText().toStdString()), 0);
        pressSetButton();
        EXPECT_EQ(pressedRequest, c.message == nullptr) << "acts on the press itself";
        if (c.message == nullptr) {
            EXPECT_TRUE(warnings.empty());
            EXPECT_EQ(clockText(), shown);
        } else {
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_EQ(warnings[0], QStringLiteral("Установка времени и даты|") + QString::fromUtf8(c.message));
            EXPECT_EQ(clockText(), "<no request>");
        }
    }
}

TEST_F(ClockPanelTest, TypedControllerClockHasFixedSeconds)
{
    // Twelve digits are typed, but the last two never reach the seconds, which stay 00.
    TypeIntoBlankMask(panel.ControllerClock(), "050309070459");
    EXPECT_EQ(panel.ControllerClockText(), "05.03.09 07:04:00");
    pressSetButton();
    EXPECT_EQ(clockText(), "05.03.09 07:04:00");

    // Seconds set from code are also replaced by 00.
    panel.SetControllerClockText(QStringLiteral("05.03.09 07:04:37"));
    EXPECT_EQ(panel.ControllerClockText(), "05.03.09 07:04:00");
}

// The edit steps over its literals by itself after a field's last digit; a separator
// typed there as well (as people type a date) must not land in the next field. The
// blank between date and time is the mask's blank character too, the trap here.
TEST_F(ClockPanelTest, TypedSeparatorsStepOverTheEditsOwn)
{
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"01.01.25 10:00:00", "01.01.25 10:00:00"},
        {"01.01.25 10:00", "01.01.25 10:00:00"},
        {"31.12.99 23:59:00", "31.12.99 23:59:00"},
        {"010125 1000", "01.01.25 10:00:00"},
        {"01.01.251000", "01.01.25 10:00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeIntoBlankMask(panel.ControllerClock(), QString::fromLatin1(c.typed));
        EXPECT_EQ(panel.ControllerClockText().toStdString(), c.shown);
        pressSetButton();
        EXPECT_EQ(clockText(), c.shown);
    }
    // A separator typed where the edit has not stepped over one is no digit: it is
    // ignored or fills up its field, as the edit always did.
    TypeIntoBlankMask(time(1), QStringLiteral("07:30"));
    EXPECT_EQ(time(1)->MaskedText().toStdString(), "07:30");
    // A blank typed into a field on purpose (the cursor put there by the operator) still
    // blanks that position.
    panel.SetControllerClockText(QStringLiteral("01.01.25 10:00"));
    // Position 9 is the first hour digit after "01.01.25 ". A blank typed there turns "10" into "
    // 0".
    panel.ControllerClock()->setCursorPosition(9);
    test::TypeInto(panel.ControllerClock(), QStringLiteral(" "));
    EXPECT_EQ(panel.ControllerClockText().toStdString(), "01.01.25  0:00:00");
}

TEST_F(ClockPanelTest, SyncButtonSendsTheComputerClockWithoutChecks)
{
    // Out-of-range fields are kept as they stand, because the sync button does no validation.
    panel.SetComputerClockText(QStringLiteral("99.99.99 99:99:42"));
    EXPECT_EQ(panel.ComputerClockText(), "99.99.99 99:99:42");
    panel.SyncClockButton()->click();
    EXPECT_TRUE(warnings.empty());
    // The seconds 42 are sent as 00.
    EXPECT_EQ(clockText(), "99.99.99 99:99:00");
}

TEST_F(ClockPanelTest, ControllerClockFocusTellsTheMonitor)
{
    // Focus events reach only an active, shown window, so the panel is shown and activated before
    // focus moves.
    panel.show();
    panel.activateWindow();
    QApplication::setActiveWindow(&panel);
    panel.ControllerClock()->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(editing);
    time(1)->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(editing);
}

} // namespace
} // namespace tarnex::editor
