/*
 * Checks OutputPanel against the raw bytes of a ConfigurationImage for its seven records: two
 * relays and five outputs. Each test writes bytes, calls Fill(k) to load record k into the
 * controls, acts on the controls, and calls Commit(k) to write them back before inspecting bytes.
 * As these tests read them, record k keeps its pulse length in main byte 96 + 2k, its flags in
 * main byte 97 + 2k, and an eight-byte name at ext byte 192 + 8k. For example, output 5 is k = 6
 * and uses bytes 108, 109 and 240.
 */
#include "editor/OutputPanel.h"

#include "editor/SpinnerEdit.h"
#include "image/OutputFields.h"
#include "image/TreeNodes.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <random>

namespace tarnex::editor {
namespace {

using test::Differences;
using test::FillWithRandomBytes;
using test::TypeOver;

class OutputPanelTest : public ::testing::Test {
protected:
    // The panel member is built before this body runs, so it is bound to the image before
    // ApplyDefaults. Tests call Fill afterwards, and Fill reads the image as it then stands.
    OutputPanelTest() { ApplyDefaults(image); }

    template <typename W>
    W* control(const char* name)
    {
        return test::FindControl<W>(panel, QString::fromLatin1(name));
    }
    QCheckBox* box(const char* name) { return control<QCheckBox>(name); }
    QRadioButton* level() { return control<QRadioButton>("RadioButtonReleLevel"); }
    QRadioButton* pulse() { return control<QRadioButton>("RadioButtonRelePulse"); }
    SpinnerEdit* pulseTime() { return control<SpinnerEdit>("EditRelePulseTime"); }
    QComboBox* name() { return control<QComboBox>("ComboBoxReleName"); }
    // The offset is absolute within MainEeprom and unchecked. Returning a reference lets a test
    // write bytes as well as read them.
    Byte& main(int offset) { return image.MainEeprom[static_cast<std::size_t>(offset)]; }
    std::string extBytes(int offset, int count)
    {
        // Copies count raw bytes with NULs included, so comparisons see terminators and whatever
        // follows them.
        return {reinterpret_cast<const char*>(image.ExtEeprom.data()) + offset, static_cast<std::size_t>(count)};
    }

    ConfigurationImage image;
    OutputPanel panel{image};
};

TEST_F(OutputPanelTest, CaptionsFollowTheRecord)
{
    const char* titles[] = {"Реле 1", "Реле 2", "Выход 1", "Выход 2", "Выход 3", "Выход 4", "Выход 5"};
    for (int k = 0; k < 7; ++k) {
        panel.Fill(k);
        EXPECT_EQ(control<QLabel>("Label6")->text(), QString::fromUtf8(titles[k]));
        EXPECT_EQ(box("CheckBoxReleEn")->text(), k < 2 ? QStringLiteral("Разрешено") : QStringLiteral("Разрешен"));
    }
    EXPECT_EQ(panel.objectName(), "Panel9");
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(NodeOf(panel.Kind(), k), 26 + k);
    EXPECT_EQ(NodeOf(panel.Kind(), 7), -1);
}

TEST_F(OutputPanelTest, PulseByteFillsSwitchingTypeAndCommitsWithinRange)
{
    struct Case {
        Byte stored;
        bool pulse;
        int shown;
        Byte committed;
    };
    // A stored 0 means level switching: the spinner shows its minimum of 1 but is disabled, and
    // Commit writes 0 back. Any nonzero byte means pulse switching; 251 and 255 both show as 250
    // and are committed as 250.
    const Case cases[] = {
        {0, false, 1, 0}, {1, true, 1, 1}, {37, true, 37, 37}, {250, true, 250, 250},
        {251, true, 250, 250}, {255, true, 250, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.stored});
        main(98) = c.stored; // relay 2
        panel.Fill(1);
        EXPECT_EQ(pulse()->isChecked(), c.pulse);
        EXPECT_EQ(level()->isChecked(), !c.pulse);
        EXPECT_EQ(pulseTime()->Position(), c.shown);
        EXPECT_EQ(pulseTime()->isEnabled(), c.pulse);
        panel.Commit(1);
        EXPECT_EQ(main(98), c.committed);
    }
}

TEST_F(OutputPanelTest, LevelForOutput5StoresZeroAndKeepsUpperBitsOfByte109)
{
    main(108) = 12;
    main(109) = 0xA5;
    panel.Fill(6);
    ASSERT_TRUE(pulse()->isChecked());
    // Choosing level writes 0 to pulse byte 108. Flags byte 109 is left whole, 0xA5 included.
    level()->click();
    panel.Commit(6);
    EXPECT_EQ(main(108), 0);
    EXPECT_EQ(main(109), 0xA5);
}

TEST_F(OutputPanelTest, SwitchingTypeEnablesPulseLengthAndKeepsItsValue)
{
    main(100) = 37;
    panel.Fill(2);
    // Level disables the spinner but keeps 37 in it, so returning to pulse commits 37 unchanged.
    level()->click();
    EXPECT_FALSE(pulseTime()->isEnabled());
    EXPECT_EQ(pulseTime()->Position(), 37);
    pulse()->click();
    EXPECT_TRUE(pulseTime()->isEnabled());
    panel.Commit(2);
    EXPECT_EQ(main(100), 37);

    // A stored 0 shows level, and switching to pulse enables the spinner for typing.
    main(100) = 0;
    panel.Fill(2);
    pulse()->click();
    EXPECT_TRUE(pulseTime()->isEnabled());
    TypeOver(pulseTime()->findChild<QLineEdit*>(), "300");
    panel.Commit(2);
    EXPECT_EQ(main(100), 250) << "typed length held within 1-250";
}

TEST_F(OutputPanelTest, FlagsOwnBitsZeroToThreeOfTheSecondByte)
{
    struct Case {
        bool enabled, sms, dtmf, inverted;
        Byte before, after;
    };
    // These cases give the flag layout: bit 0 is enable, bit 1 SMS, bit 2 DTMF and bit 3
    // inversion, with bits 4-7 kept. For example, 0xF0 with enable and DTMF gives 0xF5, and 0x0F
    // with SMS and inversion gives 0x0A.
    const Case cases[] = {
        {true, false, true, false, 0xF0, 0xF5},
        {false, true, false, true, 0x0F, 0x0A},
        {false, false, false, false, 0xFF, 0xF0},
    };
    for (const Case& c : cases) {
        main(103) = c.before;
        panel.Fill(3);
        box("CheckBoxReleEn")->setChecked(c.enabled);
        box("CheckBoxSMSControlEn")->setChecked(c.sms);
        box("CheckBoxDTMFControlEn")->setChecked(c.dtmf);
        box("CheckBoxReleInversion")->setChecked(c.inverted);
        panel.Commit(3);
        EXPECT_EQ(main(103), c.after);
        panel.Fill(3);
        EXPECT_EQ(box("CheckBoxReleEn")->isChecked(), c.enabled);
        EXPECT_EQ(box("CheckBoxSMSControlEn")->isChecked(), c.sms);
        EXPECT_EQ(box("CheckBoxDTMFControlEn")->isChecked(), c.dtmf);
        EXPECT_EQ(box("CheckBoxReleInversion")->isChecked(), c.inverted);
    }
}

TEST_F(OutputPanelTest, NameIsAnEightByteTextFieldPerOutput)
{
    const std::string sensor("SENSOR1\0", 8);
    std::copy(sensor.begin(), sensor.end(), image.ExtEeprom.begin() + 240);
    panel.Fill(6);
    EXPECT_EQ(name()->currentText(), "SENSOR1");
    // LAMP overwrites four bytes of SENSOR1 and adds one terminator, leaving R1 and its own
    // terminator behind.
    TypeOver(name()->lineEdit(), "LAMP");
    panel.Commit(6);
    EXPECT_EQ(extBytes(240, 8), std::string("LAMP\0R1\0", 8)) << "bytes after the terminator are kept";
    EXPECT_EQ(extBytes(232, 8), std::string("OUT4\0\0\0\0", 8)) << "the neighbour is untouched";

    // An eight-character name fills all eight bytes with no terminator; the edit cuts off the
    // rest.
    TypeOver(name()->lineEdit(), "Насос123456");
    EXPECT_EQ(name()->currentText(), "Насос123") << "at most eight characters";
    panel.Commit(6);
    EXPECT_EQ(extBytes(240, 8), "\xCD\xE0\xF1\xEE\xF1" "123");

    // Commit(0) writes the name control into record 0 even though record 6 was the last one
    // filled: the index alone picks the record.
    name()->setCurrentIndex(2);
    panel.Commit(0);
    EXPECT_EQ(extBytes(192, 7), std::string("HEATER\0", 7));
    EXPECT_EQ(name()->count(), 6) << "typed names do not join the preset list";

    image.ExtEeprom[200] = 0xFF; // relay 2: 0xFF reads as "я"
    image.ExtEeprom[201] = 0x00;
    panel.Fill(1);
    EXPECT_EQ(name()->currentText(), "я");
}

// The fixed seed makes the 40 rounds repeatable. The only allowed change is a pulse byte above
// kPulseMax lowered to it. A 0 byte stays 0 because it means level, as in the pulse-byte cases.
TEST_F(OutputPanelTest, FillThenCommitChangesOnlyAnOverlongPulse)
{
    std::mt19937 random(2626);
    for (int round = 0; round < 40; ++round) {
        FillWithRandomBytes(image, random, test::ByteDraw::LowBits);
        for (int k = 0; k < 7; ++k) {
            SCOPED_TRACE(k);
            const ConfigurationImage before = image;
            panel.Fill(k);
            panel.Commit(k);
            ConfigurationImage expected = before;
            Byte& length = expected.MainEeprom[static_cast<std::size_t>(96 + 2 * k)];
            if (length > output::kPulseMax)
                length = output::kPulseMax;
            ASSERT_TRUE(image == expected) << "round " << round << "\n" << Differences(expected, image);
        }
    }
}

} // namespace
} // namespace tarnex::editor
