/*
 * Builds one form that serves all four perimeter records and moves data between that form and the
 * image. The field bindings carry the settings of the record on screen, while CommitKeys and
 * FillKeys write and read the key grid across every key record, with grid row n holding key record
 * n-1. Fill stores the shown perimeter in shown_, and the CSV export and import use it to rebuild
 * the grid's view on a copy of the image. Commit first ends any grid edit, then writes the bound
 * fields, then the keys.
 */
#include "editor/PerimeterPanel.h"

#include "editor/Cp1251.h"
#include "editor/MaskEdit.h"
#include "editor/SpinnerEdit.h"
#include "image/KeyFields.h"
#include "image/PerimeterFields.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::editor {

namespace {

// Only the object name is set here; the list starts without items unless the caller adds some.
QComboBox* NewList(const QString& name, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    return list;
}

// An editable name list wide enough for 8 of the widest letters and its arrow.
int NameListWidth(const QComboBox* list)
{
    // For example, if the widest of these letters is 9 px, the width is 8 × 9 + 40 = 112 px.
    int widest = 0;
    for (QChar c : QStringLiteral("WMЖШЩЮ"))
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(c));
    return 8 * widest + 40;
}

// LinkOfBox below is the exact inverse of this mapping, so a fill followed by an unchanged commit
// writes back the same link.
Qt::CheckState BoxState(perimeter::InputLink link)
{
    switch (link) {
    case perimeter::InputLink::Grayed: return Qt::PartiallyChecked;
    case perimeter::InputLink::Checked: return Qt::Checked;
    case perimeter::InputLink::NotLinked: break;
    }
    return Qt::Unchecked;
}

perimeter::InputLink LinkOfBox(Qt::CheckState state)
{
    switch (state) {
    case Qt::PartiallyChecked: return perimeter::InputLink::Grayed;
    case Qt::Checked: return perimeter::InputLink::Checked;
    case Qt::Unchecked: break;
    }
    return perimeter::InputLink::NotLinked;
}

} // namespace

PerimeterPanel::PerimeterPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kKind, parent)
{
    BuildControls();
    BindFields();
}

void PerimeterPanel::BuildControls()
{
    // The heading starts with record 0's caption, and Fill replaces it with the caption of the
    // record it shows.
    Label21 = new QLabel(CaptionOf(0), this);
    Label21->setObjectName(QStringLiteral("Label21"));
    QFont titleFont = Label21->font();
    titleFont.setBold(true);
    // For example, a 10 pt base font becomes 12.5 pt, the same scale the power panel uses for its
    // heading.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    Label21->setFont(titleFont);

    ComboBoxPerimetrName = NewList(QStringLiteral("ComboBoxPerimetrName"), this);
    ComboBoxPerimetrName->addItems(
        {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4")});
    // Index -1 leaves no preset selected, so the edit starts out empty.
    ComboBoxPerimetrName->setCurrentIndex(-1);
    ComboBoxPerimetrName->setEditable(true);
    // The name is stored as typed: no completion toward (and no re-casing to) a preset.
    ComboBoxPerimetrName->setCompleter(nullptr);
    // NoInsert stops Enter from adding the typed name to the list, so the list keeps only P1-P4.
    ComboBoxPerimetrName->setInsertPolicy(QComboBox::NoInsert);
    // At most 8 characters can be typed, which is the same 8 that NameListWidth sizes the list
    // for.
    ComboBoxPerimetrName->lineEdit()->setMaxLength(8);
    ComboBoxPerimetrName->setFixedWidth(NameListWidth(ComboBoxPerimetrName));

    // Typed values outside 0..kEntryDelayMax are clamped by the spinner itself.
    EditDelayARM = new SpinnerEdit(0, perimeter::kEntryDelayMax, this);
    EditDelayARM->setObjectName(QStringLiteral("EditDelayARM"));
    EditDelayARM->setFixedWidth(60);

    ComboBoxADHint = NewList(QStringLiteral("ComboBoxADHint"), this);
    ComboBoxADHint->setFixedWidth(150);

    // Each caption on the left, its control at the right edge: the long delay caption
    // then wraps to two lines only.
    auto* settings = new QVBoxLayout;
    // In each row the caption takes all spare width (stretch 1) and wraps, while the field keeps
    // its own width at the right edge.
    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setWordWrap(true);
        label->setBuddy(field);
        auto* row = new QHBoxLayout;
        row->addWidget(label, 1);
        row->addWidget(field, 0, Qt::AlignRight | Qt::AlignVCenter);
        settings->addLayout(row);
    };
    addRow(tr("Название периметра"), ComboBoxPerimetrName);
    addRow(tr("Задержка перехода в режим ОХРАНА после касания ключем TouchMemory, С"), EditDelayARM);
    addRow(tr("В сообщении передавать"), ComboBoxADHint);

    CheckBoxRedirectToOut = new QCheckBox(tr("Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе 1"), this);
    CheckBoxRedirectToOut->setObjectName(QStringLiteral("CheckBoxRedirectToOut"));
    // Hidden until Fill decides: record 0 shows Label22 in this place, and records 1-3 show the
    // box.
    CheckBoxRedirectToOut->hide();
    Label22 = new QLabel(tr("Режим (ОХРАНА/НАБЛЮДЕНИЕ) отображается на выходе ARM"), this);
    Label22->setObjectName(QStringLiteral("Label22"));
    // The label and the box take turns in one place: the same height keeps the rest of
    // the panel still when perimeter 1 gives way to another.
    Label22->setFixedHeight(CheckBoxRedirectToOut->sizeHint().height());

    // Builds one group of kOutputCount lists, each named prefix plus its 1-based number, stored in
    // array slot i and labelled with output i's node caption.
    auto reactionGroup = [&](const QString& title, const QString& prefix, std::array<QComboBox*, 7>& lists) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        for (int i = 0; i < perimeter::kOutputCount; ++i) {
            // For example, the prefix ComboBoxArmToRele with i = 0 gives ComboBoxArmToRele1.
            auto* list = NewList(prefix + QString::number(i + 1), group);
            list->setFixedWidth(112);
            lists[static_cast<std::size_t>(i)] = list;
            grid->addWidget(new QLabel(NodeCaption(PanelKind::Output, i), group), i, 0);
            grid->addWidget(list, i, 1);
        }
        // The empty third column takes the spare width, so the labels and lists stay packed to the
        // left.
        grid->setColumnStretch(2, 1);
        return group;
    };
    auto* reactionsRow = new QHBoxLayout;
    reactionsRow->addWidget(reactionGroup(tr("При переходе в реж. ОХРАНА "),
                                          QStringLiteral("ComboBoxArmToRele"), ComboBoxArmToRele));
    reactionsRow->addWidget(reactionGroup(tr(" Переход в НАБЛЮДЕНИЕ "),
                                          QStringLiteral("ComboBoxDisarmToRele"), ComboBoxDisarmToRele));

    auto* linked = new QGroupBox(tr(" Связанные с периметром входы "), this);
    auto* linkedGrid = new QGridLayout(linked);
    linkedGrid->setVerticalSpacing(3);
    // The boxes are laid out four per row: n = 5 (Вх.6) lands at row 1, column 1.
    for (int n = 0; n < perimeter::kLinkedInputCount; ++n) {
        auto* box = new QCheckBox(tr("Вх.") + QString::number(n + 1), linked);
        box->setObjectName(QStringLiteral("CheckBoxLinkInputs") + QString::number(n + 1));
        // Tristate lets the Grayed link have a box state of its own (partially checked).
        box->setTristate(true);
        CheckBoxLinkInputs[static_cast<std::size_t>(n)] = box;
        linkedGrid->addWidget(box, n / 4, n % 4);
    }

    // The key table takes the upper right; the long mode caption and the two reaction
    // groups, which need more than half the width, run across the whole panel below.
    auto* upperLeft = new QVBoxLayout;
    upperLeft->setSpacing(6);
    upperLeft->addWidget(Label21);
    upperLeft->addLayout(settings);
    upperLeft->addStretch(1);
    upperLeft->addWidget(linked);

    StringGrid1 = new KeyGrid(this);
    ExportKeysButton = new QPushButton(tr("Экспорт ключей…"), this);
    ExportKeysButton->setObjectName(QStringLiteral("ExportKeysButton"));
    ExportKeysButton->setToolTip(tr("Сохранить таблицу ключей в файл CSV"));
    ImportKeysButton = new QPushButton(tr("Импорт ключей…"), this);
    ImportKeysButton->setObjectName(QStringLiteral("ImportKeysButton"));
    ImportKeysButton->setToolTip(tr("Заменить таблицу ключей списком из файла CSV"));
    // The buttons only raise the panel's signals; they open no file and do not touch the grid
    // themselves.
    connect(ExportKeysButton, &QPushButton::clicked, this, &PerimeterPanel::ExportKeysRequested);
    connect(ImportKeysButton, &QPushButton::clicked, this, &PerimeterPanel::ImportKeysRequested);
    auto* keyButtons = new QHBoxLayout;
    keyButtons->addWidget(ExportKeysButton);
    keyButtons->addWidget(ImportKeysButton);
    auto* keys = new QVBoxLayout;
    keys->setSpacing(4);
    keys->addWidget(StringGrid1, 1);
    keys->addLayout(keyButtons);

    auto* upper = new QHBoxLayout;
    upper->addLayout(upperLeft, 1);
    upper->addLayout(keys);

    // Top to bottom: the upper part, which takes the extra height, then the mode box and label
    // sharing one place, then the reaction row at full width.
    auto* page = new QVBoxLayout(this);
    page->addLayout(upper, 1);
    page->addWidget(CheckBoxRedirectToOut);
    page->addWidget(Label22);
    page->addLayout(reactionsRow);
}

void PerimeterPanel::BindFields()
{
    using namespace perimeter;
    // Each binding pairs a control with a named field; bindings_.Commit and bindings_.Fill then
    // run every pair for the record they are given.
    auto& b = bindings_;
    b.Name(ComboBoxPerimetrName, "perimeter.{}.name");
    // The linked inputs have no single-control binding: the first lambda writes each box's link
    // for record k, and the second reads the links back into the boxes.
    b.Custom(
        [this](ConfigurationImage& img, int k) {
            for (int n = 0; n < kLinkedInputCount; ++n)
                WriteLinkedInput(img, k, n, LinkOfBox(CheckBoxLinkInputs[static_cast<std::size_t>(n)]->checkState()));
        },
        [this](ConfigurationImage& img, int k) {
            for (int n = 0; n < kLinkedInputCount; ++n) {
                QCheckBox* box = CheckBoxLinkInputs[static_cast<std::size_t>(n)];
                // The blocker keeps a fill from emitting stateChanged, so listeners hear only the
                // operator's clicks.
                const QSignalBlocker block(box);
                box->setCheckState(BoxState(ReadLinkedInput(img, k, n)));
            }
        });
    b.Spinner(EditDelayARM, "perimeter.{}.entry_delay");
    // Perimeter 1's mode has its own output (ARM): the box is hidden there but still
    // carries the bit through fill and commit.
    b.Check(CheckBoxRedirectToOut, "perimeter.{}.mode_on_output");
    // Both lists of output i are bound to fields named after OutputName(i), one under arm and one
    // under disarm.
    for (int i = 0; i < kOutputCount; ++i) {
        b.List(ComboBoxArmToRele[static_cast<std::size_t>(i)], "perimeter.{}.arm." + OutputName(i));
        b.List(ComboBoxDisarmToRele[static_cast<std::size_t>(i)], "perimeter.{}.disarm." + OutputName(i));
    }
    b.List(ComboBoxADHint, "perimeter.{}.message_names");
}

void PerimeterPanel::Prepare(int)
{
    // The key grid is the same for every perimeter, so the record number is not used.
    StringGrid1->Prepare();
}

void PerimeterPanel::Commit(int record)
{
    // The cell edit is ended first so that the text still being typed is in the grid before
    // CommitKeys reads it.
    StringGrid1->FinishEditing();
    bindings_.Commit(Image(), record);
    // Keys are written after the bound fields, with `record` as the perimeter whose X marks are
    // taken from the grid.
    CommitKeys(Image(), record);
}

void PerimeterPanel::Fill(int record)
{
    // shown_ is set before anything else, so KeyListCsv and ImportKeyList work on the perimeter
    // just filled.
    shown_ = record;
    const QString number = QString::number(record + 1);
    Label21->setText(CaptionOf(record));
    // Record 0 shows the fixed ARM label, and records 1-3 show the box captioned with their own
    // output number; for example, record 2 reads "на выходе 3".
    Label22->setVisible(record == 0);
    CheckBoxRedirectToOut->setVisible(record != 0);
    CheckBoxRedirectToOut->setText(tr("Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе ") + number);
    bindings_.Fill(Image(), record);
    // An open cell edit is dropped, not finished, before the rows are reloaded from the image.
    StringGrid1->CancelEditing();
    FillKeys(Image(), record);
}

std::vector<std::string> PerimeterPanel::KeyCodes() const
{
    std::vector<std::string> codes;
    // Grid rows are counted from 1, so the loop runs from 1 to kKeyRows inclusive.
    codes.reserve(KeyGrid::kKeyRows);
    for (int row = 1; row <= KeyGrid::kKeyRows; ++row)
        codes.push_back(StringGrid1->KeyCodeAt(row).toStdString());
    return codes;
}

std::string PerimeterPanel::KeyListCsv(char separator) const
{
    // The grid is committed into a copy of the image, so the CSV includes unsaved edits while the
    // real image stays as last committed; shown_ decides whose X marks go out.
    StringGrid1->FinishEditing();
    ConfigurationImage shown = Image();
    CommitKeys(shown, shown_);
    return WriteKeyListCsv(shown, separator);
}

std::vector<KeyListProblem> PerimeterPanel::ImportKeyList(std::string_view csv)
{
    StringGrid1->FinishEditing();
    // The list is read over a copy that already holds the grid's current keys, not over the keys
    // as last committed.
    ConfigurationImage shown = Image();
    CommitKeys(shown, shown_);
    std::vector<KeyListProblem> problems = ReadKeyListCsv(csv, shown);
    // An empty problem list means the grid now shows the imported list; otherwise the copy is
    // discarded.
    if (problems.empty())
        FillKeys(shown, shown_);
    return problems;
}

void PerimeterPanel::CommitKeys(ConfigurationImage& img, int perimeter) const
{
    using namespace perimeter;
    // Every key record is rewritten from its row, not only the rows that changed: the perimeter
    // marks, the code and the user name.
    for (int key = 0; key < TouchKeyRecord::kCount; ++key) {
        const int row = key + 1;
        // The marks of the other perimeters come with the row (a moved key keeps its
        // admissions); the shown perimeter's mark is the X. Bits 4-7 of the byte are
        // not the grid's and stay with the record position.
        WriteKeyPerimeters(img, key, StringGrid1->MembershipAt(row).with(perimeter, StringGrid1->MarkedAt(row)));
        // The code is stored as Windows-1251 bytes; FillKeys decodes it again with FromCp1251.
        EncodeKeyCode(img, key, ToCp1251(StringGrid1->KeyCodeAt(row)));
        WriteName(img, key::User(key), StringGrid1->UserNameAt(row));
    }
}

void PerimeterPanel::FillKeys(const ConfigurationImage& img, int perimeter)
{
    using namespace perimeter;
    for (int key = 0; key < TouchKeyRecord::kCount; ++key) {
        const int row = key + 1;
        // The whole membership goes to the row so that a later CommitKeys can keep the other
        // perimeters' marks; only this perimeter's mark becomes the X.
        const KeyPerimeters marks = ReadKeyPerimeters(img, key);
        StringGrid1->SetMembership(row, marks);
        StringGrid1->SetMarked(row, marks.contains(perimeter));
        StringGrid1->SetKey(row, FromCp1251(DecodeKeyCode(img, key)), ReadName(img, key::User(key)));
    }
}

} // namespace tarnex::editor
