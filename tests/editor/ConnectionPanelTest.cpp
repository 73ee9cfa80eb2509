/*
 * Drives ConnectionPanel over the eight connection records in ModemEeprom, record k starting at
 * byte 17*k. Fill(k) shows a record and Commit(k) writes it back. The tests check how list
 * indexes, duration codes and check boxes map onto their own bits, how the phone number is packed
 * into nine BCD bytes with a plus nibble, and that the connection-type bit is always written 0.
 * They also check that a commit stays inside its record and that PanelEditor dispatches panels 2
 * to 9 to records 0 to 7. The random round trip at the end lists every change a plain Fill then
 * Commit may make.
 */
#include "editor/ConnectionPanel.h"

#include "editor/MaskEdit.h"
#include "editor/PanelEditor.h"
#include "image/ConnectionFields.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

#include <gtest/gtest.h>

#include <random>

namespace tarnex::editor {
namespace {

using test::SelectAsOperator;

constexpr int kRecordSize = ConnectionRecord::kSize;

class ConnectionPanelTest : public ::testing::Test {
protected:
    ConfigurationImage image;
    ConnectionPanel panel{image};

    template <typename W>
    W* control(const char* name)
    {
        return test::FindControl<W>(panel, QString::fromLatin1(name));
    }
    QComboBox* list(const char* name) { return control<QComboBox>(name); }
    QCheckBox* box(const char* name) { return control<QCheckBox>(name); }

    // Byte b of record k, addressed as 17*k + b.
    Byte& at(int record, int byte) { return image.ModemEeprom[static_cast<std::size_t>(17 * record + byte)]; }
    void setRecord(int record, Byte value)
    {
        for (int b = 0; b < kRecordSize; ++b)
            at(record, b) = value;
    }
};

TEST_F(ConnectionPanelTest, ListsAreFilledAtConstructionWithTheirItemsInOrder)
{
    EXPECT_EQ(panel.objectName(), "Panel5");
    auto* onLine = list("ComboBoxOnLineTime");
    // Index 0 means by message length and index 1 means DTMF-controlled; indexes 2 to 61 are 1 to
    // 60 seconds.
    ASSERT_EQ(onLine->count(), 62);
    EXPECT_EQ(onLine->itemText(0), "По длине сообщения");
    EXPECT_EQ(onLine->itemText(1), "Задается DTMF упр.");
    EXPECT_EQ(onLine->itemText(2), "1 Сек.");
    EXPECT_EQ(onLine->itemText(61), "60 Сек.");
    for (const char* name : {"ComboBoxDialTranspWaitTime", "ComboBoxSMSTranspWaitTime"}) {
        auto* wait = list(name);
        ASSERT_EQ(wait->count(), 16) << name;
        EXPECT_EQ(wait->itemText(0), "1 Мин.");
        EXPECT_EQ(wait->itemText(15), "16 Мин.");
    }
    EXPECT_EQ(list("ComboBoxGroupNum")->count(), 8);
    EXPECT_EQ(list("ComboBoxGroupNum")->itemText(7), "8");
    EXPECT_EQ(list("ComboBoxDialCount")->count(), 4);
    EXPECT_EQ(list("ComboBoxSMSCount")->count(), 4);
    EXPECT_EQ(list("ComboBoxTranspPrior")->itemText(1), "Посылать SMS только если неудачный дозвон");
    EXPECT_EQ(list("ComboBoxIncomungCallAction")->itemText(1), "Отбить (DTMF управление невозможно)");
    EXPECT_EQ(box("CheckBoxMaskSDisarm4")->text(), "НАБЛЮДЕНИЕ 4");
    EXPECT_EQ(box("CheckBoxMaskSPower")->text(), "Неиспр. питания / баланс");
    // The voice/data list exists but is hidden, matching the type bit that is always written 0.
    EXPECT_FALSE(list("ComboBoxVoiceData")->isVisibleTo(&panel));
}

TEST_F(ConnectionPanelTest, FillShowsTheConnectionNumberInTheHeading)
{
    ApplyDefaults(image);
    panel.Fill(5);
    // Heading and group list count from 1, so record 5 shows as 6.
    EXPECT_EQ(control<QLabel>("Label74")->text(), "Соединение 6");
    EXPECT_EQ(list("ComboBoxGroupNum")->currentText(), "6");
    // Defaults leave only "+7", padded with blanks to the mask's 18 positions.
    EXPECT_EQ(panel.PhoneEdit()->MaskedText(), "+7" + QString(16, u' '));
}

// Call duration: list index <-> code in bits 0-5 of byte 15; bits 6-7 belong to the
// incoming-call list and are left alone by the duration.
TEST_F(ConnectionPanelTest, CallDurationCodeMapsToItsListItem)
{
    struct Case {
        unsigned code;
        int index;        // item shown for the code
        unsigned stored;  // code written back by a commit of that state
    };
    // Code 0 maps to index 0, 61 to index 1, and n from 1 to 60 to index n+1, so 60 shows as item
    // 61. Codes 62 and 63 have no item.
    const Case cases[] = {
        {0, 0, 0},     // "По длине сообщения"
        {61, 1, 61},   // "Задается DTMF упр."
        {1, 2, 1},     // "1 Сек."
        {60, 61, 60},  // "60 Сек."
        {62, -1, 62},  // no item, no selection
        {63, -1, 62},  // no item; a commit of no selection writes 62
    };
    auto* onLine = list("ComboBoxOnLineTime");
    for (const Case& c : cases) {
        // 0x40 is an incoming-call bit that every duration commit must keep.
        at(3, 15) = static_cast<Byte>(0x40 | c.code);
        panel.Fill(3);
        EXPECT_EQ(onLine->currentIndex(), c.index) << "code " << c.code;
        panel.Commit(3);
        EXPECT_EQ(at(3, 15), 0x40 | c.stored) << "code " << c.code;
    }

    at(3, 15) = 0x40;
    panel.Fill(3);
    // Selections follow one another without a Fill, and each commit writes the code of the current
    // item.
    const std::pair<int, unsigned> chosen[] = {{1, 61}, {61, 60}, {0, 0}, {2, 1}};
    for (auto [index, code] : chosen) {
        SelectAsOperator(onLine, index);
        panel.Commit(3);
        EXPECT_EQ(at(3, 15), 0x40 | code) << "item " << index;
    }
}

// Every list writes its item index into its own bits only.
TEST_F(ConnectionPanelTest, ListsWriteTheirIndexIntoTheirOwnBits)
{
    struct Case {
        const char* name;
        int byte;
        int firstBit;
        int width;
        int index;
    };
    const Case cases[] = {
        {"ComboBoxDialCount", 9, 0, 2, 3},
        {"ComboBoxSMSCount", 9, 2, 2, 2},
        {"ComboBoxTranspPrior", 9, 4, 2, 1},
        {"ComboBoxGroupNum", 12, 4, 3, 7},
        {"ComboBoxIncomungCallAction", 15, 6, 2, 1},
        {"ComboBoxDialTranspWaitTime", 16, 0, 4, 15},
        {"ComboBoxSMSTranspWaitTime", 16, 4, 4, 9},
    };
    for (const Case& c : cases) {
        for (Byte background : {Byte{0x00}, Byte{0xFF}}) {
            // Each list is tried over all-zero and all-ones records.
            setRecord(2, background);
            // Byte 15's duration is set to a code that has an item, so the commit rewrites nothing
            // beyond the selected list. Byte 9's type bit is already 0 here.
            at(2, 9) &= 0xBF; // the connection type, always written 0
            at(2, 15) = static_cast<Byte>((at(2, 15) & 0xC0) | 5); // a valid duration
            const ConfigurationImage before = image;
            panel.Fill(2);
            SelectAsOperator(list(c.name), c.index);
            panel.Commit(2);
            // For example, GroupNum at byte 12 bits 4-6 gives mask 0x70. Index 7 sets all three
            // bits, so over 0xFF the byte stays 0xFF.
            const unsigned mask = ((1u << c.width) - 1u) << c.firstBit;
            // 34 is the start of record 2 (2 * 17) in the image taken before.
            const unsigned expected = (before.ModemEeprom[static_cast<std::size_t>(34 + c.byte)] & ~mask) |
                                      (static_cast<unsigned>(c.index) << c.firstBit);
            EXPECT_EQ(at(2, c.byte), expected) << c.name << " over " << int(background);
            for (int b = 0; b < kRecordSize; ++b) {
                if (b != c.byte) {
                    EXPECT_EQ(at(2, b), before.ModemEeprom[static_cast<std::size_t>(34 + b)]) << c.name << " byte " << b;
                }
            }

            // and back: the stored value selects the same item
            panel.Fill(2);
            EXPECT_EQ(list(c.name)->currentIndex(), c.index) << c.name;
        }
    }
}

// Each check box owns one bit; the two source masks keep inputs and perimeter events
// in opposite byte order.
TEST_F(ConnectionPanelTest, CheckBoxesOwnOneBitEach)
{
    struct Case {
        const char* name;
        int byte;
        int bit;
    };
    const Case cases[] = {
        {"CheckBoxNotACK", 9, 7},
        {"CheckBoxMaskDInput1", 10, 0},       {"CheckBoxMaskDInput8", 10, 7},
        {"CheckBoxMaskDArm1", 11, 0},         {"CheckBoxMaskDDisarm1", 11, 1},
        {"CheckBoxMaskDArm3", 11, 4},         {"CheckBoxMaskDDisarm4", 11, 7},
        {"CheckBoxMaskDPower", 12, 0},        {"CheckBoxMaskDTest", 12, 1},
        {"CheckBoxMaskSPower", 12, 2},        {"CheckBoxMaskSTest", 12, 3},
        {"CheckBoxSFNotification", 12, 7},
        {"CheckBoxMaskSArm1", 13, 0},         {"CheckBoxMaskSArm2", 13, 2},
        {"CheckBoxMaskSDisarm4", 13, 7},
        {"CheckBoxMaskSInput1", 14, 0},       {"CheckBoxMaskSInput5", 14, 4},
        {"CheckBoxMaskSInput8", 14, 7},
    };
    for (const Case& c : cases) {
        // image -> control: only this box is checked for a record holding only this bit
        setRecord(6, 0);
        // A record holding only this bit: every other box must show unchecked.
        at(6, c.byte) = static_cast<Byte>(1u << c.bit);
        panel.Fill(6);
        for (QCheckBox* other : panel.findChildren<QCheckBox*>())
            EXPECT_EQ(other->isChecked(), other->objectName() == c.name) << c.name << " shows " << other->objectName().toStdString();

        // control -> image: unchecking it clears exactly that bit of an all-ones record
        setRecord(6, 0xFF);
        // All ones except the type bit in byte 9 and a duration of 61 with incoming bits 0 in byte
        // 15. A commit of this record changes only what the click toggled.
        at(6, 9) = 0xBF;
        at(6, 15) = 0x3D;
        const ConfigurationImage before = image;
        panel.Fill(6);
        // The box starts checked, so the click unchecks it and the expected bytes differ from
        // before only in that bit.
        box(c.name)->click();
        panel.Commit(6);
        for (int b = 0; b < kRecordSize; ++b) {
            // 102 is the start of record 6 (6 * 17).
            const Byte want = before.ModemEeprom[static_cast<std::size_t>(102 + b)] ^
                              (b == c.byte ? static_cast<Byte>(1u << c.bit) : Byte{0});
            EXPECT_EQ(at(6, b), want) << c.name << " byte " << b;
        }
    }
}

TEST_F(ConnectionPanelTest, ConnectionTypeBitIsAlwaysWrittenZero)
{
    for (Byte byte9 : {Byte{0x40}, Byte{0xFF}}) {
        setRecord(4, 0);
        at(4, 9) = byte9;
        panel.Fill(4);
        EXPECT_EQ(list("ComboBoxVoiceData")->currentIndex(), 0);
        SelectAsOperator(list("ComboBoxVoiceData"), 1);
        panel.Commit(4);
        // Whatever the list shows or the operator picks, bit 6 of byte 9 is written 0 and the
        // other bits are kept.
        EXPECT_EQ(at(4, 9), byte9 & 0xBF);
    }
}

TEST(ConnectionFields, ResetToVoiceClearsOnlyTheTypeBitOfAllEightRecords)
{
    ConfigurationImage image;
    image.ModemEeprom.fill(0xFF);
    ResetConnectionsToVoice(image);
    for (std::size_t i = 0; i < image.ModemEeprom.size(); ++i) {
        // Byte 9 of each of the eight records. Bytes from 136 on lie past the records and stay
        // 0xFF.
        const bool typeByte = i < 136 && i % 17 == 9;
        EXPECT_EQ(image.ModemEeprom[i], typeByte ? 0xBF : 0xFF) << "byte " << i;
    }
}

TEST_F(ConnectionPanelTest, PhoneNumberKeepsItsPlusAndClosesUpGaps)
{
    struct Case {
        QString text;
        std::array<Byte, 9> bytes;
        QString shown; // after commit and fill
    };
    // '+' is stored as nibble A, digits two per byte and unused nibbles as F. Eleven digits end
    // with 0x7F, and 18 digits fill all nine bytes. Blanks are dropped, so "+7 000 987 65 43"
    // packs like "+70009876543".
    const Case cases[] = {
        {"+70009876543", {0xA7, 0x00, 0x09, 0x87, 0x65, 0x43, 0xFF, 0xFF, 0xFF}, "+70009876543"},
        {"+7 000 987 65 43", {0xA7, 0x00, 0x09, 0x87, 0x65, 0x43, 0xFF, 0xFF, 0xFF}, "+70009876543"},
        {"89161234567", {0x89, 0x16, 0x12, 0x34, 0x56, 0x7F, 0xFF, 0xFF, 0xFF}, "89161234567"},
        {"", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, ""},
        {"123456789012345678", {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78}, "123456789012345678"},
    };
    for (const Case& c : cases) {
        panel.Fill(1);
        panel.PhoneEdit()->setText(c.text);
        panel.Commit(1);
        for (int i = 0; i < 9; ++i)
            EXPECT_EQ(at(1, i), c.bytes[static_cast<std::size_t>(i)]) << c.text.toStdString() << " byte " << i;
        panel.Fill(1);
        // The number is shown left-justified in the mask's 18 positions.
        EXPECT_EQ(panel.PhoneEdit()->MaskedText(), c.shown.leftJustified(18, u' ')) << c.text.toStdString();
    }
}

TEST_F(ConnectionPanelTest, PhoneNumberTypedWithBlanksIsStoredWithoutThem)
{
    panel.Fill(0);
    MaskEdit* phone = panel.PhoneEdit();
    phone->setFocus();
    phone->selectAll();
    // The field is emptied, then the cursor goes home, so the typed characters start at position
    // 0.
    test::PressKey(phone, Qt::Key_Delete);
    phone->home(false);
    test::TypeInto(phone, "+7 91");
    // The mask keeps the typed blank, but the stored bytes do not: A7 91 and then FF.
    EXPECT_EQ(phone->MaskedText(), "+7 91" + QString(13, u' '));
    panel.Commit(0);
    EXPECT_EQ(at(0, 0), 0xA7);
    EXPECT_EQ(at(0, 1), 0x91);
    EXPECT_EQ(at(0, 2), 0xFF);
}

TEST_F(ConnectionPanelTest, LastConnectionStaysInsideItsRecord)
{
    // An all-0x5A image makes any write outside record 7 visible.
    image.ModemEeprom.fill(0x5A);
    const ConfigurationImage before = image;
    panel.Fill(7);
    panel.PhoneEdit()->setText("+79998887766");
    SelectAsOperator(list("ComboBoxGroupNum"), 2);
    box("CheckBoxMaskSInput8")->click();
    panel.Commit(7);
    // Record 7 covers bytes 119 to 135 (7 * 17 up to 8 * 17 - 1).
    for (std::size_t i = 0; i < image.ModemEeprom.size(); ++i) {
        if (i < 119 || i > 135) {
            EXPECT_EQ(image.ModemEeprom[i], before.ModemEeprom[i]) << "byte " << i;
        }
    }
    EXPECT_EQ(image.ModemEeprom[119], 0xA7);
    // Group item 2 appears as 0x20 in bits 4-6 of byte 12.
    EXPECT_EQ(image.ModemEeprom[119 + 12] & 0x70, 0x20);
    EXPECT_EQ(image.MainEeprom, before.MainEeprom);
}

TEST_F(ConnectionPanelTest, DispatchedByPanelNumbersTwoToNine)
{
    ApplyDefaults(image);
    PanelEditor editor;
    editor.AddFamily(&panel);
    // Panel 9 reaches record 7, shown as "Соединение 8".
    editor.FillPanel(9);
    EXPECT_EQ(panel.Heading()->text(), "Соединение 8");
    EXPECT_EQ(panel.GroupList()->currentIndex(), 7);
    SelectAsOperator(panel.GroupList(), 0);
    editor.CommitPanel(9);
    EXPECT_EQ(at(7, 12) & 0x70, 0x00);
    // Panels 1 and 10 belong to no connection family, so panels 2 to 9 are its whole range.
    EXPECT_EQ(editor.FamilyFor(1), nullptr);
    EXPECT_EQ(editor.FamilyFor(10), nullptr);
}

// Fill then commit, nothing touched, over every record of a random image: the only
// differences are the ones a commit prescribes.
TEST_F(ConnectionPanelTest, FillThenCommitChangesOnlyPrescribedBits)
{
    // Fixed seed, so the twenty images are the same on every run.
    std::mt19937 random(20240517);
    for (int round = 0; round < 20; ++round) {
        test::FillWithRandomBytes(image, random);
        if (round == 0) // a well-formed image must come back unchanged
            ApplyDefaults(image);
        const ConfigurationImage before = image;

        ConfigurationImage expected = image;
        for (int k = 0; k < ConnectionRecord::kCount; ++k) {
            // the phone number in its packed form: digits up to the first empty nibble
            EncodeBcdDigits(expected, connection::Phone(k), DecodeBcdDigits(before, connection::Phone(k)));
            Byte& b9 = expected.ModemEeprom[static_cast<std::size_t>(17 * k + 9)];
            b9 &= 0xBF;                       // connection type: voice
            // Transport priority 2 is read back as 3, which sets both bits.
            if ((b9 & 0x30) == 0x20)          // transport priority 2 has no item: all ones
                b9 |= 0x30;
            Byte& b15 = expected.ModemEeprom[static_cast<std::size_t>(17 * k + 15)];
            if ((b15 & 0x3F) == 63)           // duration without an item: 62
                b15 = static_cast<Byte>((b15 & 0xC0) | 62);
            // Incoming-call action 2 is written back as 3.
            if ((b15 & 0xC0) == 0x80)         // incoming-call action 2 has no item: all ones
                b15 |= 0xC0;
        }

        for (int k = 0; k < ConnectionRecord::kCount; ++k) {
            panel.Fill(k);
            panel.Commit(k);
        }
        // The byte-by-byte assert stops at the first byte that differs and reports its round and
        // offset.
        for (std::size_t i = 0; i < image.ModemEeprom.size(); ++i)
            ASSERT_EQ(image.ModemEeprom[i], expected.ModemEeprom[i]) << "round " << round << " byte " << i;
        EXPECT_TRUE(image == expected) << "round " << round;
        if (round == 0) {
            // Round 0 holds defaults only, so a plain Fill then Commit must leave it unchanged.
            EXPECT_TRUE(image == before);
        }
    }
}

} // namespace
} // namespace tarnex::editor
