/*
 * Tests the input panel, which edits one of eight input records at a time, always through the same
 * set of controls. Each record holds twelve main-EEPROM bytes starting at 12 times its index; its
 * name and state texts are stored in the external EEPROM area. Fill(k) loads record k into the
 * controls and Commit(k) writes them back. A test therefore sets bytes, fills, acts as the
 * operator would, commits and compares bytes. The fixture finds controls by object name and can
 * type key by key or paste a whole text into an edit, including the line edit inside a spinner or
 * an editable list. Label and colour tests read state that the panel carries from one input to the
 * next.
 */
#include "editor/InputPanel.h"

#include "editor/Cp1251.h"
#include "editor/SpinnerEdit.h"
#include "image/InputFields.h"
#include "image/OutputFields.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QProgressBar>
#include <QSlider>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace tarnex::editor {
namespace {

using test::SelectAsOperator;

// ---- The panel -------------------------------------------------------------------

class InputPanelTest : public ::testing::Test {
protected:
    // The image is declared first because the panel is built over it, and members are constructed
    // in declaration order.
    ConfigurationImage image;
    InputPanel panel{image};

    // The defaults are applied after the panel has been built, so the controls show record values
    // only after a Fill.
    void SetUp() override { ApplyDefaults(image); }

    template <typename W>
    W* control(const QString& name)
    {
        return test::FindControl<W>(panel, name);
    }
    QComboBox* list(const QString& name) { return control<QComboBox>(name); }
    QCheckBox* box(const QString& name) { return control<QCheckBox>(name); }
    SpinnerEdit* spinner(const QString& name) { return control<SpinnerEdit>(name); }

    // Returns a writable reference to one byte of record k. For example, at(3, 2) is
    // MainEeprom[38], and record 7 spans bytes 84-95.
    Byte& at(int record, int byte) { return image.MainEeprom[static_cast<std::size_t>(12 * record + byte)]; }

    // Returns the widget itself when it is a line edit, otherwise its first child line edit, such
    // as the one inside a SpinnerEdit or an editable list. The result is nullptr when there is
    // none.
    static QLineEdit* editOf(QWidget* widget)
    {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        return edit ? edit : widget->findChild<QLineEdit*>();
    }
    // Types over the whole text of an edit (or the edit inside a spinner or editable
    // list) key by key, as the operator does; the first key replaces the selection.
    static void typeInto(QWidget* widget, const QString& text)
    {
        auto* edit = editOf(widget);
        ASSERT_NE(edit, nullptr);
        // Selecting everything makes the first typed key replace the old text. Empty text types no
        // key at all, so a Delete is pressed to clear the selection.
        edit->selectAll();
        if (text.isEmpty())
            test::PressKey(edit, Qt::Key_Delete);
        test::TypeInto(edit, text);
    }
    // Replaces the whole text at once, as a paste does.
    static void pasteInto(QWidget* widget, const QString& text)
    {
        auto* edit = editOf(widget);
        ASSERT_NE(edit, nullptr);
        edit->selectAll();
        // insert replaces the selection with the whole string in one change, whereas typing lets
        // the edit accept or refuse each key separately.
        edit->insert(text);
    }
    // Searches only the children, so a bare QLineEdit passed in gives an empty string.
    static QString shownText(QWidget* widget)
    {
        auto* edit = widget->findChild<QLineEdit*>();
        return edit ? edit->text() : QString();
    }
};

// The panel's object name is checked, along with the item counts: six active levels, sixteen
// averaging times, four alarm limits and three reactions in each output list. The name list is
// editable and limited to eight characters. Before any fill, the reading label shows 0 V and the
// alarm colour equals the normal colour.
TEST_F(InputPanelTest, ListsCarryTheirItemsInOrder)
{
    EXPECT_EQ(panel.objectName(), "Panel6");
    auto* level = list(u"ComboBoxSensActLevel"_qs);
    ASSERT_EQ(level->count(), 6);
    EXPECT_EQ(level->itemText(0), "Низкий (Uвх. <= Нижн. гр.) или высокий (Uвх. >= Верхн. гр.)");
    EXPECT_EQ(level->itemText(5), "Высокий гистерезисный (Uвх. >= Верхн. гр.)");
    auto* average = list(u"ComboBoxAverageTime"_qs);
    ASSERT_EQ(average->count(), 16);
    EXPECT_EQ(average->itemText(6), "840 мСек.");
    EXPECT_EQ(average->itemText(7), "1Сек.");
    EXPECT_EQ(average->itemText(15), "15 Сек.");
    auto* limit = list(u"ComboBoxAlarmTry"_qs);
    ASSERT_EQ(limit->count(), 4);
    EXPECT_EQ(limit->itemText(3), "не более 7 раз");
    // Covers all fourteen reaction lists, ComboBoxActRele1-7 and ComboBoxPassRele1-7.
    for (int out = 1; out <= 7; ++out)
        for (const QString& group : {u"ComboBoxActRele%1"_qs, u"ComboBoxPassRele%1"_qs}) {
            auto* reaction = list(group.arg(out));
            ASSERT_EQ(reaction->count(), 3);
            EXPECT_EQ(reaction->itemText(0), "нет реакции");
            EXPECT_EQ(reaction->itemText(2), "выключить");
        }
    auto* name = list(u"ComboBoxSensName"_qs);
    EXPECT_TRUE(name->isEditable());
    EXPECT_EQ(name->lineEdit()->maxLength(), 8);
    EXPECT_EQ(name->itemText(4), "HALL");
    EXPECT_EQ(list(u"ComboBoxSensPassSt"_qs)->itemText(6), "CLEAR");
    EXPECT_EQ(panel.LabelCurrentVal()->text(), "0 В");
    EXPECT_EQ(panel.AlarmZoneColour(), panel.NormalColour());
}

// Fill rebuilds the type list for each input. Inputs 1 and 2 get three items, and inputs 3-8 get a
// fourth, the temperature sensor. The title and the voice-call check box both name the input's
// number.
TEST_F(InputPanelTest, FillRebuildsTheTypeListAndRetitlesThePanel)
{
    auto* type = list(u"ComboBoxSensType"_qs);
    for (int k = 0; k < 8; ++k) {
        panel.Fill(k);
        EXPECT_EQ(type->count(), k < 2 ? 3 : 4) << "input " << k + 1;
        EXPECT_EQ(type->itemText(2), "Аналоговый");
        EXPECT_EQ(control<QLabel>(u"Label10"_qs)->text(), u"Вход %1"_qs.arg(k + 1));
        EXPECT_EQ(box(u"CheckBoxListen"_qs)->text(),
                  u"Устанавливать голосовое соединение по номеру %1 из списка"_qs.arg(k + 1));
    }
    EXPECT_EQ(type->itemText(3), "Датчик температуры");
}

// Each plain field: set through its control, commit, and only the field's bits change.
TEST_F(InputPanelTest, ControlsWriteOnlyTheirOwnBits)
{
    struct Case {
        const char* control;
        int value; // item index, or 1 for a check box
        // Maps a record index to the bit field that the control owns in that record.
        BitField (*field)(int);
    };
    const Case cases[] = {
        {"ComboBoxAverageTime", 15, input::AverageTime},
        {"ComboBoxAverageTime", 7, input::AverageTime},
        {"ComboBoxSensActLevel", 5, input::ActiveLevel},
        {"ComboBoxAlarmTry", 3, input::AlarmLimit},
        {"CheckBox24HZone", 1, input::AlwaysGuarded},
        {"CheckBoxListen", 1, input::VoiceCall},
        {"CheckBoxReleToAlarm", 1, input::AllOutputsOnAlarm},
    };
    const int k = 6;
    for (const Case& c : cases) {
        // Each case runs over all-zero and all-one records, so a write that spills into
        // neighbouring bits shows up whichever value those bits hold.
        for (Byte fillValue : {Byte{0x00}, Byte{0xFF}}) {
            for (int b = 0; b < 12; ++b)
                at(k, b) = fillValue;
            // These bytes keep the Fill from prescribing any change. The type is analogue, the
            // multiplier is 100, which is within 1-1000, and the upper barrier is 0xFF, so the
            // lower barrier can never be above it. Byte 0 of 0x00 or 0xFF gives an active-level
            // code of 0 or 7, never the code 6 that a commit rewrites.
            at(k, 1) = 0x80; // analogue, so nothing is reset by the fill
            at(k, 8) = 0xFF;
            at(k, 10) = 100;
            at(k, 11) = 0;
            panel.Fill(k);
            const ConfigurationImage before = image;
            const QString name = QString::fromLatin1(c.control);
            // A control found as a list is selected; otherwise it is a check box, which is clicked
            // only when its state differs from the one wanted.
            if (auto* combo = panel.findChild<QComboBox*>(name)) {
                SelectAsOperator(combo, c.value);
            } else {
                auto* check = box(name);
                if (check->isChecked() != (c.value != 0))
                    check->click();
            }
            panel.Commit(k);
            ConfigurationImage expected = before;
            // For a list, the item index equals the stored code, so the expected image is the old
            // one with only this field set to the value.
            WriteBits(expected, c.field(k), static_cast<unsigned>(c.value));
            EXPECT_EQ(image, expected) << c.control << " = " << c.value << " over 0x" << std::hex << int{fillValue};
        }
    }
}

// Each reaction takes two bits, four outputs to a byte, with output 1 in the lowest bits. The
// active reactions are in byte 3 and bits 0-5 of byte 4, and the passive ones are in bytes 5 and
// 6. For example, active codes 1,2,1,2 for outputs 1-4 read from the top as 10 01 10 01.
TEST_F(InputPanelTest, ReactionListsPackTwoBitsPerOutputInOrder)
{
    const int k = 2;
    for (int b = 3; b <= 6; ++b)
        at(k, b) = 0xC0; // bits 6-7 of bytes 4 and 6 belong to nobody here
    panel.Fill(k);
    for (int out = 0; out < 7; ++out) {
        SelectAsOperator(list(u"ComboBoxActRele%1"_qs.arg(out + 1)), (out % 2) + 1);
        SelectAsOperator(list(u"ComboBoxPassRele%1"_qs.arg(out + 1)), 2 - (out % 2));
    }
    panel.Commit(k);
    // Active: 1,2,1,2 | 1,2,1 -> byte 3 = 10 01 10 01, byte 4 = 11 01 10 01 (bits 6-7 kept)
    EXPECT_EQ(at(k, 3), 0b10011001);
    EXPECT_EQ(at(k, 4), 0b11011001);
    // Passive: 2,1,2,1 | 2,1,2 -> byte 5 = 01 10 01 10, byte 6 = 11 10 01 10
    EXPECT_EQ(at(k, 5), 0b01100110);
    EXPECT_EQ(at(k, 6), 0b11100110);

    // A code 3 has no item: no selection, and the commit writes 3 back.
    at(k, 3) = 0xFF;
    panel.Fill(k);
    EXPECT_EQ(list(u"ComboBoxActRele1"_qs)->currentIndex(), -1);
    panel.Commit(k);
    EXPECT_EQ(at(k, 3), 0xFF);
}

// Byte 2 bits 0-5 hold the alarm delay in two-second units. "7" stores 3 and shows 6 after a fill,
// and "9x" is read as 9, stores 4 and shows 8. "500" saturates at 63, which shows as 126, and
// negative input stores 0. The upper bits set to 0xC0 survive every commit.
TEST_F(InputPanelTest, AlarmDelayIsStoredHalvedAndRecoveryTimeAsTyped)
{
    const int k = 3;
    at(k, 2) = 0xC0;
    panel.Fill(k);
    auto* delay = spinner(u"EditAlarmDelay"_qs);
    struct Case {
        const char* typed;
        unsigned stored;
        int shownAfterFill;
    };
    const Case cases[] = {{"7", 3, 6}, {"126", 63, 126}, {"500", 63, 126}, {"0", 0, 0}, {"-3", 0, 0}, {"9x", 4, 8}};
    for (const Case& c : cases) {
        typeInto(delay, QString::fromLatin1(c.typed));
        panel.Commit(k);
        EXPECT_EQ(at(k, 2), 0xC0 | c.stored) << c.typed;
        panel.Fill(k);
        EXPECT_EQ(delay->Position(), c.shownAfterFill) << c.typed;
        EXPECT_EQ(shownText(delay), QString::number(c.shownAfterFill)) << c.typed;
    }
    // The spinner steps by 2 seconds.
    delay->stepBy(1);
    // The last fill showed 8, so one step up reaches 10.
    EXPECT_EQ(delay->Position(), 10);

    auto* recovery = spinner(u"EditRecoveryTime"_qs);
    // Byte 1 bits 0-5 hold the recovery time as typed, capped at 63, with 0 for empty input. The
    // type bits 0x40 above them must survive each commit.
    at(k, 1) = 0x40; // digital
    panel.Fill(k);
    for (auto [typed, stored] : {std::pair{"63", 63}, {"64", 63}, {"17", 17}, {"", 0}}) {
        typeInto(recovery, QString::fromLatin1(typed));
        panel.Commit(k);
        EXPECT_EQ(at(k, 1), 0x40 | stored) << typed;
    }
}

// The type is in the top two bits of byte 1, so 0xC5 gives type 3 with recovery time 5. Input 1's
// list has no item for type 3 and shows no selection, but the code is written back unchanged.
// Input 5's list has the item.
TEST_F(InputPanelTest, TypeBitsWithoutAnItemShowNoSelectionAndAreWrittenBack)
{
    at(0, 1) = 0xC5; // input 1 has no temperature type
    panel.Fill(0);
    EXPECT_EQ(list(u"ComboBoxSensType"_qs)->currentIndex(), -1);
    panel.Commit(0);
    EXPECT_EQ(at(0, 1), 0xC5);

    at(4, 1) = 0xC5; // input 5 has
    panel.Fill(4);
    EXPECT_EQ(list(u"ComboBoxSensType"_qs)->currentText(), "Датчик температуры");
    panel.Commit(4);
    EXPECT_EQ(at(4, 1), 0xC5);
}

// Choosing the temperature type, code 3, sets both state texts to "C". It also disables the
// multiplier, its label and the signed box, which mirrors the mid-point flag. The multiplier keeps
// 250 until the next fill, which resets it to 5 and clears the mid point because the type is no
// longer analogue.
TEST_F(InputPanelTest, TemperatureTypeSetsTheStateTextsAndTheNextFillResetsTheMultiplier)
{
    const int k = 4;
    at(k, 1) = 0x80; // analogue
    WriteWord(image, input::Multiplier(k), 250);
    WriteFlag(image, input::MidPoint(k), true);
    panel.Fill(k);
    auto* multiplier = spinner(u"EditCorMult"_qs);
    EXPECT_TRUE(multiplier->isEnabled());
    EXPECT_TRUE(control<QLabel>(u"Label48"_qs)->isEnabled());
    EXPECT_TRUE(box(u"CheckBoxSigned"_qs)->isChecked());

    SelectAsOperator(list(u"ComboBoxSensType"_qs), 3);
    EXPECT_EQ(list(u"ComboBoxSensActSt"_qs)->currentText(), "C");
    EXPECT_EQ(list(u"ComboBoxSensPassSt"_qs)->currentText(), "C");
    EXPECT_FALSE(multiplier->isEnabled());
    EXPECT_FALSE(control<QLabel>(u"Label48"_qs)->isEnabled());
    EXPECT_FALSE(box(u"CheckBoxSigned"_qs)->isEnabled());
    EXPECT_EQ(multiplier->Position(), 250); // kept until the next fill

    panel.Commit(k);
    // The type code is read from the top two bits of byte 1.
    EXPECT_EQ(at(k, 1) >> 6, 3);
    EXPECT_EQ(ReadWord(image, input::Multiplier(k)), 250u);
    EXPECT_EQ(ReadTextField(image, input::ActiveText(k)), "C");
    EXPECT_EQ(ReadTextField(image, input::PassiveText(k)), "C");

    panel.Fill(k);
    EXPECT_EQ(multiplier->Position(), 5);
    EXPECT_FALSE(box(u"CheckBoxSigned"_qs)->isChecked());
    panel.Commit(k);
    EXPECT_EQ(ReadWord(image, input::Multiplier(k)), 5u);
    EXPECT_FALSE(ReadFlag(image, input::MidPoint(k)));

    // Back to analogue: the controls come back with their current values.
    SelectAsOperator(list(u"ComboBoxSensType"_qs), 2);
    EXPECT_TRUE(multiplier->isEnabled());
    EXPECT_EQ(multiplier->Position(), 5);
    EXPECT_EQ(list(u"ComboBoxSensActSt"_qs)->currentText(), "C");
}

// For a digital input, Fill replaces any stored multiplier with the input's default, 15 for inputs
// 1-2 and 5 for the others, and clears the mid point. The commit then stores both.
TEST_F(InputPanelTest, NonAnalogueInputsGetTheDefaultMultiplierOnFill)
{
    for (int k : {0, 1, 2, 7}) {
        at(k, 1) = 0x40; // digital
        WriteWord(image, input::Multiplier(k), 777);
        WriteFlag(image, input::MidPoint(k), true);
        panel.Fill(k);
        panel.Commit(k);
        EXPECT_EQ(ReadWord(image, input::Multiplier(k)), k < 2 ? 15u : 5u) << k;
        EXPECT_FALSE(ReadFlag(image, input::MidPoint(k))) << k;
    }
}

// Each case starts from where the previous one left the spinner. For every case the test checks
// the position, the stored word, and the text shown after the commit. Typed values below 1 become
// 1 and values above 1000 become 1000, and both leading zeros and trailing letters are dropped.
TEST_F(InputPanelTest, MultiplierEditRewritesOutOfRangeTyping)
{
    const int k = 2;
    at(k, 1) = 0x80;
    panel.Fill(k);
    auto* multiplier = spinner(u"EditCorMult"_qs);
    struct Case {
        bool pasted;
        const char* text;
        int position;
        const char* shown;
    };
    const Case cases[] = {
        {false, "0", 1, "1"},        {false, "5000", 1000, "1000"}, {true, "-5", 1000, "1000"},
        {false, "1000", 1000, "1000"}, {true, "0042", 42, "42"},    {false, "12ab", 12, "12"},
        {true, "12ab", 12, "12"},    {false, "1001", 1000, "1000"}, {true, "-", 1, "1"},
        {false, "", 1, "1"},         {true, "99999999999", 1000, "1000"}, {false, "7", 7, "7"},
    };
    for (const Case& c : cases) {
        if (c.pasted)
            pasteInto(multiplier, QString::fromLatin1(c.text));
        else
            typeInto(multiplier, QString::fromLatin1(c.text));
        EXPECT_EQ(multiplier->Position(), c.position) << c.text << " pasted " << c.pasted;
        panel.Commit(k);
        EXPECT_EQ(ReadWord(image, input::Multiplier(k)), static_cast<unsigned>(c.position)) << c.text;
        EXPECT_EQ(shownText(multiplier), QString::fromLatin1(c.shown)) << c.text << " pasted " << c.pasted;
    }
    // A stored word out of range is shown within 1-1000.
    WriteWord(image, input::Multiplier(k), 0);
    panel.Fill(k);
    EXPECT_EQ(multiplier->Position(), 1);
    WriteWord(image, input::Multiplier(k), 0xFFFF);
    panel.Fill(k);
    EXPECT_EQ(multiplier->Position(), 1000);
}

// The lower barrier is byte 7 and the upper barrier is byte 8; input 2's defaults are 0x55 and
// 0xAA. Moving either bar past the other drags the other one along. On a fill, the upper bar shows
// the larger of the two stored values, so 150/100 shows 150/150. Starting both bars at 0 and at
// 255 shows that the previous positions play no part.
TEST_F(InputPanelTest, BarriersPushEachOtherAndFillKeepsLowerNotAboveUpper)
{
    const int k = 1;
    panel.Fill(k);
    auto* hi = panel.TrackBarHiBarrier();
    auto* lo = panel.TrackBarLoBarrier();
    EXPECT_EQ(hi->value(), 0xAA);
    EXPECT_EQ(lo->value(), 0x55);

    hi->setValue(40); // below the lower barrier: pushes it down
    EXPECT_EQ(lo->value(), 40);
    lo->setValue(200); // above the upper barrier: pushes it up
    EXPECT_EQ(hi->value(), 200);
    panel.Commit(k);
    EXPECT_EQ(at(k, 7), 200);
    EXPECT_EQ(at(k, 8), 200);

    struct Case {
        Byte lo, hi;
        int shownLo, shownHi;
    };
    const Case cases[] = {{10, 20, 10, 20}, {150, 100, 150, 150}, {255, 0, 255, 255}, {0, 255, 0, 255}, {7, 7, 7, 7}};
    for (const Case& c : cases) {
        for (int start : {0, 255}) { // what the previous input left on the bars plays no part
            hi->setValue(start);
            lo->setValue(start);
            at(k, 7) = c.lo;
            at(k, 8) = c.hi;
            panel.Fill(k);
            EXPECT_EQ(lo->value(), c.shownLo) << int{c.lo} << "/" << int{c.hi} << " from " << start;
            EXPECT_EQ(hi->value(), c.shownHi) << int{c.lo} << "/" << int{c.hi} << " from " << start;
        }
    }
}

// Input 8 defaults to the name SENSOR8 and the state texts ON and OFF. The name is stored in
// Windows-1251 and cut to eight characters.
TEST_F(InputPanelTest, NamesAreTextFieldsInWindows1251)
{
    const int k = 7;
    panel.Fill(k);
    EXPECT_EQ(list(u"ComboBoxSensName"_qs)->currentText(), "SENSOR8");
    EXPECT_EQ(list(u"ComboBoxSensActSt"_qs)->currentText(), "ON");
    EXPECT_EQ(list(u"ComboBoxSensPassSt"_qs)->currentText(), "OFF");

    typeInto(list(u"ComboBoxSensName"_qs), u"Дверь подвала"_qs); // 13 characters: 8 taken
    typeInto(list(u"ComboBoxSensActSt"_qs), u"OPEN"_qs);
    auto* passive = list(u"ComboBoxSensPassSt"_qs);
    passive->setCurrentIndex(6); // picked from the presets
    // setCurrentIndex alone does not emit activated, which Qt raises only when the operator picks
    // an item, so the test emits it as a pick from the presets would.
    Q_EMIT passive->activated(6);
    panel.Commit(k);
    EXPECT_EQ(FromCp1251(ReadTextField(image, input::Name(k))), "Дверь по");
    EXPECT_EQ(ReadTextField(image, input::ActiveText(k)), "OPEN");
    EXPECT_EQ(ReadTextField(image, input::PassiveText(k)), "CLEAR");
    // Input 8's texts end at ExtEeprom byte 191; the output names behind them stay.
    EXPECT_EQ(ReadTextField(image, output::Name(0)), "RELE1");
    EXPECT_EQ(image.ExtEeprom[168], 0xC4); // "Д"
    EXPECT_EQ(image.ExtEeprom[183], 0x00); // terminator after "OPEN": the rest untouched
    EXPECT_EQ(image.ExtEeprom[187], 'A');  // "CLEAR" + 0 ends at 189

    panel.Fill(k);
    EXPECT_EQ(list(u"ComboBoxSensName"_qs)->currentText(), "Дверь по");
    EXPECT_EQ(list(u"ComboBoxSensPassSt"_qs)->currentText(), "CLEAR");
}

// Record 8 spans bytes 84-95, with its multiplier in bytes 94-95, so bytes 96-97 must keep their
// marks. Output 7 is the third output in bytes 4 and 6, occupying bits 4-5, so code 2 gives 0x20
// in each byte.
TEST_F(InputPanelTest, LastRecordStaysWithinItsBytes)
{
    const int k = 7;
    panel.Fill(k);
    for (int b = 0; b < 12; ++b)
        at(k, b) = 0;
    image.MainEeprom[96] = 0x5A;
    image.MainEeprom[97] = 0xA5;
    panel.Fill(k);
    SelectAsOperator(list(u"ComboBoxSensType"_qs), 2);
    SelectAsOperator(list(u"ComboBoxActRele7"_qs), 2);
    SelectAsOperator(list(u"ComboBoxPassRele7"_qs), 2);
    typeInto(spinner(u"EditCorMult"_qs), u"1000"_qs);
    panel.Commit(k);
    EXPECT_EQ(image.MainEeprom[94], 0xE8); // 1000 little-endian at bytes 94-95
    EXPECT_EQ(image.MainEeprom[95], 0x03);
    EXPECT_EQ(image.MainEeprom[96], 0x5A);
    EXPECT_EQ(image.MainEeprom[97], 0xA5);
    EXPECT_EQ(at(k, 4), 0x20);
    EXPECT_EQ(at(k, 6), 0x20);
}

TEST_F(InputPanelTest, LabelsFollowTheBarriersTheReadingAndTheScale)
{
    // The default locale is shared by the whole process, so it is saved here and restored at the
    // end. The C locale makes the decimal point predictable.
    const QLocale saved;
    QLocale::setDefault(QLocale::c());
    const int k = 4;
    at(k, 1) = 0x80; // analogue
    WriteWord(image, input::Multiplier(k), 1000);
    at(k, 7) = 0;
    at(k, 8) = 255;
    panel.Fill(k);
    // With multiplier 1000 and no mid point, the raw range 0-255 maps to 0-1000, so 255 shows as
    // 1000.
    panel.ProgressBarCurrentVal()->setValue(255);
    panel.UpdateInputLabels();
    EXPECT_EQ(panel.LabelHiBarrier()->text(), "1000");
    EXPECT_EQ(panel.LabelLoBarrier()->text(), "0");
    EXPECT_EQ(panel.LabelCurrentVal()->text(), "1000");

    box(u"CheckBoxSigned"_qs)->click(); // its handler refreshes the labels
    // The mid point centres the scale on 128. A reading of 255 gives (255-128)*1000/128 =
    // 992.1875, shown as 992.2, and 0 gives -1000. With multiplier 10, the same reading shows
    // 9.922.
    EXPECT_EQ(panel.LabelCurrentVal()->text(), "992.2");
    EXPECT_EQ(panel.LabelLoBarrier()->text(), "-1000");

    typeInto(spinner(u"EditCorMult"_qs), u"10"_qs);
    EXPECT_EQ(panel.LabelCurrentVal()->text(), "9.922");

    panel.TrackBarHiBarrier()->setValue(128); // the track bar's handler refreshes too
    EXPECT_EQ(panel.LabelHiBarrier()->text(), "0");

    // Temperature: the mid point plays no part.
    SelectAsOperator(list(u"ComboBoxSensType"_qs), 3);
    EXPECT_EQ(panel.LabelHiBarrier()->text(), "33.2° C");
    EXPECT_EQ(panel.LabelLoBarrier()->text(), "-50.2° C");
    EXPECT_EQ(panel.LabelCurrentVal()->text(), "116° C");

    // Under the Russian locale, the same value is shown with a decimal comma.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    panel.UpdateInputLabels();
    EXPECT_EQ(panel.LabelHiBarrier()->text(), "33,2° C");
    QLocale::setDefault(saved);
}

// Rule 4 puts the upper barrier at 150 and the lower barrier at 100. A reading of 90 is red. At
// 120, between the barriers, the previous colour stays, red here. At 160 the colour turns normal,
// at 120 it stays normal, and at 100, on the lower barrier, it turns red again.
TEST_F(InputPanelTest, HysteresisRuleKeepsTheColourBetweenTheBarriersAcrossInputs)
{
    const int k = 3;
    at(k, 0) = 4 << 4; // rule 4, low with hysteresis
    at(k, 7) = 100;
    at(k, 8) = 150;
    panel.Fill(k);
    const QColor red(255, 0, 0);
    // Moves the reading bar, refreshes the labels and the colour, and returns the alarm colour,
    // which also becomes the reading label's background.
    const auto readingIs = [this](int raw) {
        panel.ProgressBarCurrentVal()->setValue(raw);
        panel.UpdateInputLabels();
        panel.UpdateCurrentValueColour();
        return panel.AlarmZoneColour();
    };
    const auto background = [this] { return panel.LabelCurrentVal()->palette().color(QPalette::Window); };
    EXPECT_EQ(readingIs(90), red);
    EXPECT_EQ(background(), red);
    EXPECT_EQ(readingIs(120), red);
    EXPECT_EQ(readingIs(160), panel.NormalColour());
    EXPECT_EQ(background(), panel.NormalColour());
    EXPECT_EQ(readingIs(120), panel.NormalColour());
    EXPECT_EQ(readingIs(100), red);

    // The colour is one for all inputs: switching to another input with rule 5 and a
    // reading between its barriers keeps red (the fill's barrier handlers recompute it
    // with the reading still on the bar, which is inside the band).
    EXPECT_EQ(readingIs(120), red);
    at(5, 0) = 5 << 4;
    at(5, 7) = 50;
    at(5, 8) = 200;
    panel.Fill(5);
    EXPECT_EQ(panel.AlarmZoneColour(), red);
    EXPECT_EQ(readingIs(120), red);
    EXPECT_EQ(readingIs(50), panel.NormalColour());

    // Moving a barrier recomputes the colour (rule 2: free between the barriers).
    SelectAsOperator(list(u"ComboBoxSensActLevel"_qs), 2);
    panel.ProgressBarCurrentVal()->setValue(100);
    panel.TrackBarLoBarrier()->setValue(100);
    EXPECT_EQ(panel.AlarmZoneColour(), red);
    panel.TrackBarLoBarrier()->setValue(101);
    EXPECT_EQ(panel.AlarmZoneColour(), panel.NormalColour());
}

// A fill followed by a commit with nothing touched changes only what the panel itself
// prescribes: an active-level code 6 (no item) becomes all-ones 7, a lower barrier above
// the upper one pulls the upper one up to it, a non-analogue input gets its default
// multiplier and loses the mid point, an analogue one has its multiplier held to 1-1000.
TEST_F(InputPanelTest, FillThenCommitChangesOnlyWhatThePanelPrescribes)
{
    // A fixed seed makes every round's random image the same on each run.
    std::mt19937 random(20261212);
    for (int round = 0; round < 6; ++round) {
        test::FillWithRandomBytes(image, random);
        // Round 0 sets every special case for input 1. Code 6 becomes 7, the upper barrier rises
        // from 100 to 200, and the zero multiplier is clamped to 1.
        if (round == 0) {
            // Input 1 with every special case at once: rule code 6, analogue with
            // multiplier 0, lower barrier above the upper one.
            at(0, 0) = 0x60;
            at(0, 1) = 0x80;
            at(0, 7) = 200;
            at(0, 8) = 100;
            at(0, 10) = 0;
            at(0, 11) = 0;
        }

        // The expected image applies the panel's prescribed changes to a copy, input by input, in
        // the same order the fills will meet them.
        ConfigurationImage expected = image;
        for (int k = 0; k < 8; ++k) {
            if (ReadBits(expected, input::ActiveLevel(k)) == 6)
                WriteBits(expected, input::ActiveLevel(k), 7);
            const unsigned lo = ReadBits(expected, input::LowerBarrier(k));
            if (lo > ReadBits(expected, input::UpperBarrier(k)))
                WriteBits(expected, input::UpperBarrier(k), lo);
            if (ReadBits(expected, input::Type(k)) != input::kTypeAnalogue) {
                WriteWord(expected, input::Multiplier(k), static_cast<unsigned>(input::DefaultMultiplier(k)));
                WriteFlag(expected, input::MidPoint(k), false);
            } else {
                const unsigned m = ReadWord(expected, input::Multiplier(k));
                WriteWord(expected, input::Multiplier(k), std::clamp(m, 1u, 1000u));
            }
        }

        for (int k = 0; k < 8; ++k) {
            panel.Fill(k);
            panel.Commit(k);
        }
        // Every area is compared byte by byte, so a failure names the exact area and offset that
        // differ.
        for (auto area : {AreaId::Main, AreaId::Modem, AreaId::TouchKey, AreaId::Ext, AreaId::FlashSave}) {
            const auto got = image.area(area);
            const auto want = expected.area(area);
            for (std::size_t i = 0; i < got.size(); ++i)
                EXPECT_EQ(int{got[i]}, int{want[i]}) << "round " << round << " area " << static_cast<int>(area)
                                                     << " byte " << i;
        }
    }
}

} // namespace
} // namespace tarnex::editor
