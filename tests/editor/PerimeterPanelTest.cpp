/*
 * Checks PerimeterPanel in two parts: the perimeter settings in MainEeprom at Base(k), and a
 * 48-row key grid backed by TouchKeyEeprom records at TouchKeyRecord::Offset(key). The fixture
 * shows the panel at a fixed size and calls Prepare(0), so the grid has laid-out cells for the
 * synthetic mouse events. Tests write bytes, call Fill(k), act through controls, cells or mouse
 * events, then call Commit(k) and compare bytes. In each key record, the tests use eight code
 * bytes at the start, a user name, and a mark byte at +16. The mark byte's low four bits admit the
 * key to perimeters 1-4, while bits 4-7 are left alone.
 */
#include "editor/PerimeterPanel.h"

#include "editor/MaskEdit.h"
#include "editor/SpinnerEdit.h"
#include "image/KeyFields.h"
#include "image/PerimeterFields.h"
#include "support/KeyTableRows.h"
#include "support/WindowTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace tarnex::editor {
namespace {

using namespace perimeter;

using test::FillWithRandomBytes;
using test::SendMouse;
using test::TypeInto;

class PerimeterPanelTest : public ::testing::Test {
public:
    PerimeterPanelTest()
    {
        ApplyDefaults(image);
        // A sized, shown panel gives the grid viewport real cell rectangles for visualRect and the
        // mouse events below.
        panel.resize(713, 500);
        panel.show();
        // Prepare sets the grid's headers, row numbers and column widths before any Fill.
        panel.Prepare(0);
    }

    template <typename W>
    W* control(const QString& name)
    {
        return test::FindControl<W>(panel, name);
    }
    QComboBox* list(const QString& name) { return control<QComboBox>(name); }
    QCheckBox* box(const QString& name) { return control<QCheckBox>(name); }
    QCheckBox* linked(int n) { return box(QStringLiteral("CheckBoxLinkInputs%1").arg(n)); }
    SpinnerEdit* delay() { return control<SpinnerEdit>(QStringLiteral("EditDelayARM")); }
    QLineEdit* delayEdit() { return delay()->findChild<QLineEdit*>(); }
    KeyGrid* grid() { return panel.Grid(); }
    Byte& main(int offset) { return image.MainEeprom[static_cast<std::size_t>(offset)]; }
    // The offset is absolute within TouchKeyEeprom.
    Byte& keys(int offset) { return image.TouchKeyEeprom[static_cast<std::size_t>(offset)]; }

    // Grid rows 1-48, as on screen.
    QPoint cellCentre(int row, int column)
    {
        // Scrolls the cell into view first, so its rectangle lies inside the viewport where the
        // mouse events are delivered.
        grid()->scrollToItem(grid()->item(row - 1, column));
        return grid()->visualRect(grid()->model()->index(row - 1, column)).center();
    }
    void doubleClick(int row, int column)
    {
        // Press, release, double-click, release is the order in which a real double-click arrives.
        // All four events go to the viewport at the cell centre.
        const QPoint at = cellCentre(row, column);
        QWidget* vp = grid()->viewport();
        SendMouse(vp, QEvent::MouseButtonPress, at, Qt::LeftButton);
        SendMouse(vp, QEvent::MouseButtonRelease, at, Qt::NoButton);
        SendMouse(vp, QEvent::MouseButtonDblClick, at, Qt::LeftButton);
        SendMouse(vp, QEvent::MouseButtonRelease, at, Qt::NoButton);
    }
    // Opens the in-place editor of a cell as the operator would, and types into it.
    MaskEdit* typeInCell(int row, int column, const QString& text)
    {
        // The cell is made current before editItem, and OpenEditor fetches the editor opened for
        // it. A null editor is recorded as a failure and nothing is typed.
        grid()->setCurrentCell(row - 1, column);
        grid()->editItem(grid()->item(row - 1, column));
        MaskEdit* editor = grid()->OpenEditor();
        EXPECT_NE(editor, nullptr);
        if (editor) {
            // selectAll then home(false) drops the selection and puts the caret at the first
            // position. The text then fills the mask from its start instead of replacing a
            // selection.
            editor->selectAll();
            editor->home(false);
            TypeInto(editor, text);
        }
        return editor;
    }
    void setKeyBytes(int key, std::array<Byte, 8> code)
    {
        // Writes the eight code bytes at the start of the key's record; the name and mark bytes
        // are not touched.
        std::copy(code.begin(), code.end(), image.TouchKeyEeprom.begin() + TouchKeyRecord::Offset(key));
    }

    ConfigurationImage image;
    PerimeterPanel panel{image};
};

TEST_F(PerimeterPanelTest, ControlsCarryTheirNamesCaptionsAndItems)
{
    EXPECT_EQ(panel.objectName(), "Panel4");
    EXPECT_EQ(grid()->objectName(), "StringGrid1");
    // All 14 reaction lists, arm and disarm for each of the seven relays and outputs, offer the
    // same three items in the same order. The bit tests below show the item index is the stored
    // code.
    const QStringList reactions{"нет реакции", "включить", "выключить"};
    for (int i = 1; i <= 7; ++i) {
        for (const QString& prefix : {QStringLiteral("ComboBoxArmToRele"), QStringLiteral("ComboBoxDisarmToRele")}) {
            QComboBox* l = list(prefix + QString::number(i));
            ASSERT_EQ(l->count(), 3);
            for (int j = 0; j < 3; ++j)
                EXPECT_EQ(l->itemText(j), reactions[j]);
        }
    }
    EXPECT_EQ(list("ComboBoxADHint")->itemText(0), "Код ключа");
    EXPECT_EQ(list("ComboBoxADHint")->itemText(1), "Имя пользователя");
    QComboBox* name = list("ComboBoxPerimetrName");
    EXPECT_TRUE(name->isEditable());
    EXPECT_EQ(name->lineEdit()->maxLength(), 8);
    ASSERT_EQ(name->count(), 4);
    EXPECT_EQ(name->itemText(3), "P4");
    for (int n = 1; n <= 8; ++n) {
        EXPECT_EQ(linked(n)->text(), QStringLiteral("Вх.%1").arg(n));
        // Tristate boxes give each linked input three states, stored as the two-bit codes seen in
        // the bit tests.
        EXPECT_TRUE(linked(n)->isTristate());
    }
    EXPECT_EQ(delay()->Minimum(), 0);
    EXPECT_EQ(delay()->Maximum(), 60);
}

TEST_F(PerimeterPanelTest, PrepareSetsHeadersNumbersAndWidths)
{
    const QStringList titles{"№", "П", "Код ключа TOUCH", "Имя пользователя"};
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(grid()->horizontalHeaderItem(c)->text(), titles[c]);
    EXPECT_EQ(grid()->rowCount(), 48);
    EXPECT_EQ(grid()->columnWidth(0), 20);
    EXPECT_EQ(grid()->columnWidth(1), 16);
    EXPECT_EQ(grid()->columnWidth(2), 142); // (345 - 20) / 2 - 20
    EXPECT_EQ(grid()->columnWidth(3), 142);
    for (int row = 1; row <= 48; ++row)
        EXPECT_EQ(grid()->item(row - 1, 0)->text(), QString::number(row));
    // The code column's editor upper-cases what is typed, as InPlaceEditorsApplyTheirMasks shows.
    // Column 1 has no mask.
    EXPECT_EQ(KeyGridDelegate::MaskFor(2), "!>aaaaaaaaaaaaaaaa;1; ");
    EXPECT_EQ(KeyGridDelegate::MaskFor(3), "aaaaaaaa;0; ");
    EXPECT_TRUE(KeyGridDelegate::MaskFor(1).isEmpty());
    // The mark and number columns are not edited in place; the mark changes by double-click.
    EXPECT_FALSE(grid()->item(0, 1)->flags() & Qt::ItemIsEditable);
    EXPECT_FALSE(grid()->item(0, 0)->flags() & Qt::ItemIsEditable);
}

// Each control, set as the operator would, changes exactly its own bits of the record.
TEST_F(PerimeterPanelTest, EachControlWritesOnlyItsBits)
{
    struct Case {
        const char* what;
        std::function<void(PerimeterPanelTest&)> act;
        int byte; // offset within the perimeter record
        Byte mask;
        Byte value;
    };
    // The cases give the bit layout. Byte 8 holds the delay in bits 0-5, the user-name choice in
    // bit 6 and the output mode in bit 7. Arm reactions are two-bit fields across bytes 9-10: list
    // 1 at bits 0-1 of byte 9, list 5 at bits 0-1 of byte 10. Disarm reactions sit in bytes 11-12.
    // Linked inputs are two-bit fields across bytes 13-14, with grayed as 1 and checked as 2.
    // Typed delays are held to 0-60, and a stray letter is dropped.
    const std::vector<Case> cases{
        {"delay 45", [](PerimeterPanelTest& t) { TypeInto(t.delayEdit(), "45"); }, 8, 0x3F, 45},
        {"delay typed 7x", [](PerimeterPanelTest& t) { TypeInto(t.delayEdit(), "7x"); }, 8, 0x3F, 7},
        {"delay typed 99 holds 60", [](PerimeterPanelTest& t) { TypeInto(t.delayEdit(), "99"); }, 8, 0x3F, 60},
        {"messages name the user", [](PerimeterPanelTest& t) { t.list("ComboBoxADHint")->setCurrentIndex(1); }, 8, 0x40, 0x40},
        {"mode on output", [](PerimeterPanelTest& t) { t.box("CheckBoxRedirectToOut")->setChecked(true); }, 8, 0x80, 0x80},
        {"arm relay 1 on", [](PerimeterPanelTest& t) { t.list("ComboBoxArmToRele1")->setCurrentIndex(1); }, 9, 0x03, 0x01},
        {"arm output 2 off", [](PerimeterPanelTest& t) { t.list("ComboBoxArmToRele4")->setCurrentIndex(2); }, 9, 0xC0, 0x80},
        {"arm output 3 on", [](PerimeterPanelTest& t) { t.list("ComboBoxArmToRele5")->setCurrentIndex(1); }, 10, 0x03, 0x01},
        {"arm output 5 off", [](PerimeterPanelTest& t) { t.list("ComboBoxArmToRele7")->setCurrentIndex(2); }, 10, 0x30, 0x20},
        {"disarm relay 2 off", [](PerimeterPanelTest& t) { t.list("ComboBoxDisarmToRele2")->setCurrentIndex(2); }, 11, 0x0C, 0x08},
        {"disarm output 4 on", [](PerimeterPanelTest& t) { t.list("ComboBoxDisarmToRele6")->setCurrentIndex(1); }, 12, 0x0C, 0x04},
        {"input 1 grayed", [](PerimeterPanelTest& t) { t.linked(1)->setCheckState(Qt::PartiallyChecked); }, 13, 0x03, 0x01},
        {"input 4 checked", [](PerimeterPanelTest& t) { t.linked(4)->setCheckState(Qt::Checked); }, 13, 0xC0, 0x80},
        {"input 8 checked", [](PerimeterPanelTest& t) { t.linked(8)->setCheckState(Qt::Checked); }, 14, 0xC0, 0x80},
    };
    // Every case runs on every perimeter from freshly applied defaults. The whole EEPROM arrays
    // are compared, so a write outside the expected bits fails anywhere.
    for (int k = 0; k < kCount; ++k) {
        for (const Case& c : cases) {
            ApplyDefaults(image);
            main(Base(k) + 10) = 0xC0; // bits 6-7 of the second reaction bytes belong to nobody
            main(Base(k) + 12) = 0xC0;
            panel.Fill(k);
            // The baseline is taken after Fill, so only what the action and Commit do is measured.
            const ConfigurationImage before = image;
            c.act(*this);
            panel.Commit(k);
            ConfigurationImage expected = before;
            Byte& b = expected.MainEeprom[static_cast<std::size_t>(Base(k) + c.byte)];
            b = static_cast<Byte>((b & ~c.mask) | c.value);
            EXPECT_EQ(image.MainEeprom, expected.MainEeprom) << c.what << ", perimeter " << k + 1;
            EXPECT_EQ(image.TouchKeyEeprom, expected.TouchKeyEeprom) << c.what;
        }
    }
}

TEST_F(PerimeterPanelTest, FillShowsRecordAndPrescribedCorrectionsOnCommit)
{
    const int r = Base(3);
    // Pins the layout: Base(3) is 204, so record 3's last settings byte is 218.
    EXPECT_EQ(r + 14, 218);
    main(r + 8) = 0x3F;          // delay 63: beyond the spinner's 60
    main(r + 9) = 0x03;          // relay 1 reaction 3: no item
    main(r + 13) = 0b00'10'01'11; // inputs 1-4: codes 3, 1, 2, 0
    main(r + 14) = 0b10'00'00'00; // input 8: code 2 in the top bits of the word
    panel.Fill(3);
    EXPECT_EQ(delay()->Position(), 60);
    // Reaction code 3 has no list item, so the list shows no selection.
    EXPECT_EQ(list("ComboBoxArmToRele1")->currentIndex(), -1);
    // Code 3 shows unchecked, code 1 partly checked and code 2 checked.
    EXPECT_EQ(linked(1)->checkState(), Qt::Unchecked);
    EXPECT_EQ(linked(2)->checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(linked(3)->checkState(), Qt::Checked);
    EXPECT_EQ(linked(8)->checkState(), Qt::Checked);
    panel.Commit(3);
    EXPECT_EQ(main(r + 8), 0x3C);          // 60, bits 6-7 as they were
    EXPECT_EQ(main(r + 9), 0x03);          // no selection writes all ones
    EXPECT_EQ(main(r + 13), 0b00'10'01'00); // code 3 becomes 0
    EXPECT_EQ(main(r + 14), 0b10'00'00'00);
    EXPECT_EQ(main(r + 15), 0xFF);          // the byte after the last record
}

TEST_F(PerimeterPanelTest, ModeDisplayDependsOnPerimeterAndHiddenBoxCarriesItsBit)
{
    auto* mode = box("CheckBoxRedirectToOut");
    auto* armLabel = control<QLabel>("Label22");
    // For perimeter 1 the mode box stays hidden and a label is shown instead. Commit must still
    // keep bit 7 as it was, whether 0 or 1.
    for (const Byte bit7 : {Byte{0x00}, Byte{0x80}}) {
        main(Base(0) + 8) = static_cast<Byte>(0x05 | bit7);
        panel.Fill(0);
        EXPECT_TRUE(mode->isHidden());
        EXPECT_FALSE(armLabel->isHidden());
        EXPECT_EQ(armLabel->text(), "Режим (ОХРАНА/НАБЛЮДЕНИЕ) отображается на выходе ARM");
        EXPECT_EQ(control<QLabel>("Label21")->text(), "Периметр 1");
        panel.Commit(0);
        EXPECT_EQ(main(Base(0) + 8), 0x05 | bit7);
    }
    // From perimeter 3 on, the box is shown and the label hidden.
    panel.Fill(2);
    EXPECT_FALSE(mode->isHidden());
    EXPECT_TRUE(armLabel->isHidden());
    EXPECT_EQ(mode->text(), "Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе 3");
    EXPECT_EQ(control<QLabel>("Label21")->text(), "Периметр 3");
}

TEST_F(PerimeterPanelTest, NameIsATextFieldInWindows1251)
{
    QComboBox* name = list("ComboBoxPerimetrName");
    panel.Fill(1);
    EXPECT_EQ(name->currentText(), "P2");
    name->setEditText(QStringLiteral("Склад"));
    panel.Commit(1);
    // In Windows-1251: five letters, then one terminator.
    const Byte expected[] = {0xD1, 0xEA, 0xEB, 0xE0, 0xE4, 0x00, 0xFF, 0xFF};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(main(Base(1) + i), expected[i]) << i;
    name->setEditText(QStringLiteral("Периметр")); // 8 letters: no terminator
    panel.Commit(1);
    // The last letter fills byte 7; byte 8 is checked to show that no terminator spilled past the
    // eighth byte.
    EXPECT_EQ(main(Base(1) + 7), 0xF0);
    EXPECT_EQ(main(Base(1) + 8), 0x40);
    panel.Fill(1);
    EXPECT_EQ(name->currentText(), "Периметр");
}

TEST_F(PerimeterPanelTest, KeyCellsShowCodesNamesAndTheShownPerimetersMark)
{
    setKeyBytes(0, {0x2F, 0x93, 0xA0, 0xC4, 0x7E, 0x5B, 0x8D, 0x61});
    setKeyBytes(1, {0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x01});
    setKeyBytes(2, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
    WriteTextField(image, key::User(0), "Ivan");
    keys(TouchKeyRecord::Offset(0) + 16) = 0b0100; // perimeter 3 only
    panel.Fill(2);
    // Each code byte shows as two uppercase hex digits: 0x2F, 0x93 and so on read 2F93.... The
    // 0xFF slot shows as sixteen blanks, and so does key 3, which was left untouched.
    EXPECT_EQ(grid()->KeyCodeAt(1), "2F93A0C47E5B8D61");
    EXPECT_EQ(grid()->KeyCodeAt(2), "0000000000000001");
    EXPECT_EQ(grid()->KeyCodeAt(3), QString(16, u' '));
    EXPECT_EQ(grid()->KeyCodeAt(4), QString(16, u' '));
    EXPECT_EQ(grid()->UserNameAt(1), "Ivan");
    // The mark column shows the bit of the perimeter on screen. Bit 2 is perimeter 3, so the key
    // is marked under Fill(2) and not under Fill(1).
    EXPECT_TRUE(grid()->MarkedAt(1));
    panel.Fill(1);
    EXPECT_FALSE(grid()->MarkedAt(1));
    // Commit for perimeter 2 writes the codes back. The mark byte keeps bit 2, which belongs to
    // perimeter 3.
    panel.Commit(1);
    EXPECT_EQ(keys(0), 0x2F);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(1) + 7), 0x01);
    for (int i = 0; i < 8; ++i) // the 0xFF empty slot is stored as eight zeros
        EXPECT_EQ(keys(TouchKeyRecord::Offset(2) + i), 0x00);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(0) + 16), 0b0100);
}

TEST_F(PerimeterPanelTest, DoubleClickTogglesOnlyTheMarkColumn)
{
    // Key 47 is grid row 48; its mark byte sits at 815.
    const int byte815 = TouchKeyRecord::Offset(47) + 16;
    ASSERT_EQ(byte815, 815);
    keys(byte815) = 0xAB; // 1010 1011: perimeters 1, 2 and 4, and foreign high bits
    panel.Fill(2);
    // With perimeter 3 shown, double-clicking row 48's mark column sets bit 2, so 0xAB becomes
    // 0xAF.
    doubleClick(48, 1);
    EXPECT_TRUE(grid()->MarkedAt(48));
    panel.Commit(2);
    EXPECT_EQ(keys(byte815), 0xAF); // bit 2 set, the rest as they were
    doubleClick(48, 1);
    EXPECT_FALSE(grid()->MarkedAt(48));
    // A double-click on the code column opens an editor, cancelled here, and one on the number
    // column does nothing. Neither touches the mark, so the byte returns to 0xAB.
    doubleClick(47, 2);
    grid()->CancelEditing();
    doubleClick(47, 0);
    EXPECT_FALSE(grid()->MarkedAt(47));
    panel.Commit(2);
    EXPECT_EQ(keys(byte815), 0xAB);
}

TEST_F(PerimeterPanelTest, InPlaceEditorsApplyTheirMasks)
{
    panel.Fill(0);
    // The typed ab12 is upper-cased, and the other twelve of the sixteen positions stay blank
    // after FinishEditing.
    typeInCell(5, 2, QStringLiteral("ab12"));
    grid()->FinishEditing();
    EXPECT_EQ(grid()->KeyCodeAt(5), QStringLiteral("AB12") + QString(12, u' '));
    typeInCell(5, 3, QStringLiteral("Оля"));
    panel.Commit(0); // an open editor is written before the commit
    const int key = TouchKeyRecord::Offset(4);
    // Hex pairs become bytes, AB then 12, and blank positions are stored as zeros.
    const Byte code[] = {0xAB, 0x12, 0, 0, 0, 0, 0, 0};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(keys(key + i), code[i]) << i;
    EXPECT_EQ(ReadTextField(image, key::User(4)), "\xCE\xEB\xFF");
    // Byte 11 is the terminator after the three name bytes, which follow the eight code bytes.
    EXPECT_EQ(keys(key + 11), 0x00);
}

TEST_F(PerimeterPanelTest, EditorOpenedAndLeftOrOvertakenByAFillWritesNothing)
{
    // ':' is refused by the name mask; merely visiting the cell must not drop it.
    WriteTextField(image, key::User(0), "A:B");
    panel.Fill(0);
    // Opening the name editor and finishing without typing must leave the stored name unchanged,
    // colon included.
    grid()->setCurrentCell(0, 3);
    grid()->editItem(grid()->item(0, 3));
    grid()->FinishEditing();
    EXPECT_EQ(grid()->UserNameAt(1), "A:B");

    typeInCell(2, 2, QStringLiteral("1234"));
    // The image changes while an editor holding typed code is still open.
    WriteTextField(image, key::User(1), "new");
    panel.Fill(0); // e.g. a file was opened: the stale editor is dropped
    grid()->FinishEditing();
    EXPECT_EQ(grid()->KeyCodeAt(2), QString(16, u' '));
    EXPECT_EQ(grid()->UserNameAt(2), "new");
}

TEST_F(PerimeterPanelTest, MovedRowCarriesCodeNameAndAllFourMarks)
{
    for (int key = 0; key < 3; ++key) {
        setKeyBytes(key, {Byte(0x11 * (key + 1)), 1, 2, 3, 4, 5, 6, 7});
        WriteTextField(image, key::User(key), std::string("user") + char('1' + key));
    }
    keys(TouchKeyRecord::Offset(0) + 16) = 0x90 | 0b0101; // perimeters 1 and 3
    keys(TouchKeyRecord::Offset(1) + 16) = 0x20 | 0b0010; // perimeter 2
    keys(TouchKeyRecord::Offset(2) + 16) = 0x40 | 0b1000; // perimeter 4
    panel.Fill(1); // perimeter 2 on screen
    // Marks key 0 for perimeter 2 as well, so its low bits become 0111.
    doubleClick(1, 1); // and key 1 admitted to it as well

    // Drag row 1 by its number cell onto row 3.
    QWidget* vp = grid()->viewport();
    SendMouse(vp, QEvent::MouseButtonPress, cellCentre(1, 0), Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, cellCentre(2, 0), Qt::LeftButton);
    SendMouse(vp, QEvent::MouseMove, cellCentre(3, 0), Qt::LeftButton);
    SendMouse(vp, QEvent::MouseButtonRelease, cellCentre(3, 0), Qt::NoButton);

    // Row numbers stay 1-48; only row contents move. Row 1 now holds key 1's data and row 3 holds
    // key 0's.
    for (int row = 1; row <= 48; ++row)
        ASSERT_EQ(grid()->item(row - 1, 0)->text(), QString::number(row));
    EXPECT_EQ(grid()->UserNameAt(1), "user2");
    EXPECT_EQ(grid()->UserNameAt(2), "user3");
    EXPECT_EQ(grid()->UserNameAt(3), "user1");
    EXPECT_TRUE(grid()->MarkedAt(3));
    // Commit writes rows back by position. Record 2 gets key 0's code 0x11 and its name, and
    // records 0 and 1 get codes 0x22 and 0x33.
    panel.Commit(1);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(2)), 0x11);
    EXPECT_EQ(ReadTextField(image, key::User(2)), "user1");
    EXPECT_EQ(keys(TouchKeyRecord::Offset(0)), 0x22);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(1)), 0x33);
    // Marks travel with the key; bits 4-7 stay with the record position.
    EXPECT_EQ(keys(TouchKeyRecord::Offset(0) + 16), 0x90 | 0b0010);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(1) + 16), 0x20 | 0b1000);
    // Record 2 takes key 0's marks 0111 (perimeters 1 and 3, plus the one added for perimeter 2)
    // under its own high bits 0x40.
    EXPECT_EQ(keys(TouchKeyRecord::Offset(2) + 16), 0x40 | 0b0111);

    // And back up: row 3 to row 1 restores the order.
    grid()->MoveRow(3, 1);
    // After MoveRow(3, 1), key 0 is back in record 0 with 0111 under 0x90, and record 2 holds key
    // 2's 1000 again.
    panel.Commit(1);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(0)), 0x11);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(0) + 16), 0x90 | 0b0111);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(2) + 16), 0x40 | 0b1000);
}

TEST_F(PerimeterPanelTest, MonitorEntersAKeyInTheFirstFreeRow)
{
    setKeyBytes(0, {1, 2, 3, 4, 5, 6, 7, 8});
    setKeyBytes(2, {1, 2, 3, 4, 5, 6, 7, 9});
    panel.Fill(0);
    // Rows are 1-based and 0 means none found. Keys 0 and 2 hold codes and key 1 is left at its
    // default, which must read as free.
    ASSERT_EQ(test::FirstFreeKeyRow(panel), 2);
    // Once SetKey fills row 2, rows 1-3 all hold codes and the next free row is 4.
    panel.SetKey(2, QStringLiteral("0123456789ABCDEF"), QStringLiteral("User"));
    EXPECT_EQ(panel.KeyCodeAt(2), "0123456789ABCDEF");
    EXPECT_EQ(test::FirstFreeKeyRow(panel), 4);
    // RowOfKey finds key 2's code in row 3; a code held by no row gives 0.
    EXPECT_EQ(test::RowOfKey(panel, "0102030405060709"), 3);
    EXPECT_EQ(test::RowOfKey(panel, "0102030405060700"), 0);
    panel.Commit(0);
    // Row 2 is record 1, and the code's hex pairs give first byte 0x01 and last byte 0xEF.
    EXPECT_EQ(keys(TouchKeyRecord::Offset(1)), 0x01);
    EXPECT_EQ(keys(TouchKeyRecord::Offset(1) + 7), 0xEF);
    EXPECT_EQ(ReadTextField(image, key::User(1)), "User");

    for (int row = 1; row <= 48; ++row)
        grid()->SetKey(row, QStringLiteral("1"), {});
    // With a code in every row none is free, so the search returns 0. A one-digit code shows
    // padded with blanks to sixteen characters.
    EXPECT_EQ(test::FirstFreeKeyRow(panel), 0);
    EXPECT_EQ(panel.KeyCodeAt(7), QStringLiteral("1") + QString(15, u' '));
}

// Fill then commit with nothing touched, on every record of a random image: only the
// corrections this panel prescribes may change a bit.
TEST_F(PerimeterPanelTest, FillThenCommitChangesOnlyPrescribedCorrections)
{
    // The fixed seed keeps the four rounds repeatable.
    std::mt19937 random(20240611);
    for (int round = 0; round < 4; ++round) {
        FillWithRandomBytes(image, random, test::ByteDraw::LowBits);
        // Round 1 empties every third key slot, switching between eight 0xFF bytes and eight
        // zeros.
        if (round == 1) // empty slots of both kinds
            for (int key = 0; key < TouchKeyRecord::kCount; key += 3)
                setKeyBytes(key, key % 2 ? std::array<Byte, 8>{} : std::array<Byte, 8>{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF});
        // Expected is derived from the image before any panel runs, through the field helpers
        // rather than raw offsets.
        ConfigurationImage expected = image;
        for (int k = 0; k < kCount; ++k) {
            if (ReadBits(expected, EntryDelay(k)) > kEntryDelayMax) // the spinner holds 0-60
                WriteBits(expected, EntryDelay(k), kEntryDelayMax);
            for (int n = 0; n < kLinkedInputCount; ++n) // code 3 shows cleared
                if (ReadBits(expected, LinkedInput(k, n)) == 3)
                    WriteBits(expected, LinkedInput(k, n), 0);
        }
        for (int key = 0; key < TouchKeyRecord::kCount; ++key) // an 0xFF slot is stored blank
            if (DecodeKeyCode(expected, key) == std::string(16, ' '))
                EncodeKeyCode(expected, key, "");
        // Each perimeter is prepared, filled and committed in turn on the same image. One
        // perimeter's commit must therefore leave the others' records and the shared key table as
        // expected.
        for (int k = 0; k < kCount; ++k) {
            panel.Prepare(k);
            panel.Fill(k);
            panel.Commit(k);
        }
        EXPECT_EQ(image, expected) << "round " << round;
        // After the whole-image check, the byte loops name each offset that differs.
        for (std::size_t i = 0; i < image.MainEeprom.size(); ++i)
            EXPECT_EQ(image.MainEeprom[i], expected.MainEeprom[i]) << "MainEeprom byte " << i;
        for (std::size_t i = 0; i < image.TouchKeyEeprom.size(); ++i)
            EXPECT_EQ(image.TouchKeyEeprom[i], expected.TouchKeyEeprom[i]) << "TouchKeyEeprom byte " << i;
    }
}

} // namespace
} // namespace tarnex::editor
