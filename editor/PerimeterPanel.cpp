#include "editor/PerimeterPanel.h"

#include "editor/Cp1251.h"
#include "editor/MaskEdit.h"
#include "editor/SpinnerEdit.h"
#include "image/PerimeterFields.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::editor {

namespace {

const QString kMark = QStringLiteral("X");
constexpr int kCodeLength = 16;

// Marks of the four perimeters carried by a row (bits 0-3 of the key's byte 16).
constexpr int kMembershipRole = Qt::UserRole;

QComboBox* NewList(const QString& name, const QStringList& items, QWidget* parent)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(items);
    list->setCurrentIndex(-1);
    return list;
}

// Key codes in fixed pitch at the grid's size: sixteen hex digits fit the code column
// in any common font and read in columns.
QFont KeyCodeFont(const QFont& gridFont)
{
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (gridFont.pointSizeF() > 0)
        fixed.setPointSizeF(gridFont.pointSizeF());
    return fixed;
}

// An editable name list wide enough for 8 of the widest letters and its arrow.
int NameListWidth(const QComboBox* list)
{
    int widest = 0;
    for (QChar c : QStringLiteral("WMЖШЩЮ"))
        widest = std::max(widest, list->fontMetrics().horizontalAdvance(c));
    return 8 * widest + 40;
}

// Linked-input code: 0 not linked (cleared box), 1 grayed, 2 checked; 3 reads as cleared.
Qt::CheckState LinkStateFromCode(unsigned code)
{
    switch (code) {
    case 1: return Qt::PartiallyChecked;
    case 2: return Qt::Checked;
    default: return Qt::Unchecked;
    }
}

unsigned LinkCodeFromState(Qt::CheckState state)
{
    switch (state) {
    case Qt::PartiallyChecked: return 1;
    case Qt::Checked: return 2;
    default: return 0;
    }
}

} // namespace

QString KeyGridDelegate::MaskFor(int column)
{
    switch (column) {
    case KeyGrid::kColumnCode: return QStringLiteral("!>aaaaaaaaaaaaaaaa;1; ");
    case KeyGrid::kColumnName: return QStringLiteral("aaaaaaaa;0; ");
    default: return {};
    }
}

QWidget* KeyGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QString mask = MaskFor(index.column());
    if (mask.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    auto* edit = new MaskEdit(mask, parent);
    edit->setFrame(false);
    if (index.column() == KeyGrid::kColumnCode)
        edit->setFont(KeyCodeFont(option.font));
    editor_ = edit;
    return edit;
}

void KeyGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != KeyGrid::kColumnNumber) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The 20-pixel number column has no room for the usual cell margins: "48" would be
    // elided. Drawn like a fixed cell, the number centred across the whole width.
    painter->fillRect(option.rect, option.palette.button());
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
}

void KeyGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<MaskEdit*>(editor)) {
        edit->setMaskedText(index.data(Qt::EditRole).toString());
        edit->setModified(false);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void KeyGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    auto* edit = qobject_cast<MaskEdit*>(editor);
    if (!edit) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    // An editor only opened and left writes nothing: a stored name with characters the
    // mask refuses stays as it was.
    if (!edit->isModified())
        return;
    QString text = edit->maskedText();
    if (index.column() == KeyGrid::kColumnName) {
        // Unfilled positions at the end are not part of the name.
        while (!text.isEmpty() && text.back() == edit->mask().blank)
            text.chop(1);
    }
    model->setData(index, text, Qt::EditRole);
}

KeyGrid::KeyGrid(QWidget* parent) : QTableWidget(kKeyRows, 4, parent), delegate_(new KeyGridDelegate(this))
{
    setObjectName(QStringLiteral("StringGrid1"));
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFixedWidth(kGridWidth);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(8);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);

    for (int c = 0; c < columnCount(); ++c)
        setHorizontalHeaderItem(c, new QTableWidgetItem);
    for (int r = 0; r < kKeyRows; ++r) {
        // Column 0 is the fixed column that rows are dragged by; column 1 is toggled by
        // double-click, never edited in place.
        auto* number = new QTableWidgetItem;
        number->setFlags(Qt::ItemIsEnabled);
        setItem(r, kColumnNumber, number);
        auto* mark = new QTableWidgetItem;
        mark->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        mark->setTextAlignment(Qt::AlignCenter);
        mark->setData(kMembershipRole, 0u);
        setItem(r, kColumnMark, mark);
        auto* code = new QTableWidgetItem(QString(kCodeLength, u' '));
        code->setFont(KeyCodeFont(font()));
        setItem(r, kColumnCode, code);
        setItem(r, kColumnName, new QTableWidgetItem);
    }
    connect(this, &QTableWidget::cellDoubleClicked, this, &KeyGrid::toggleMark);
    prepare();
}

void KeyGrid::prepare()
{
    const QStringList titles{QStringLiteral("№"), QStringLiteral("П"), QStringLiteral("Код ключа TOUCH"),
                             QStringLiteral("Имя пользователя")};
    for (int c = 0; c < columnCount(); ++c)
        horizontalHeaderItem(c)->setText(titles[c]);
    renumber();
    setColumnWidth(kColumnNumber, 20);
    setColumnWidth(kColumnMark, 16);
    const int keyColumn = (width() - columnWidth(kColumnNumber)) / 2 - 20;
    setColumnWidth(kColumnCode, keyColumn);
    setColumnWidth(kColumnName, keyColumn);
}

QTableWidgetItem* KeyGrid::cell(int row, int column) const
{
    if (row < 1 || row > kKeyRows)
        return nullptr;
    return item(row - 1, column);
}

QString KeyGrid::keyCodeAt(int row) const
{
    const QTableWidgetItem* c = cell(row, kColumnCode);
    return c ? c->text() : QString();
}

QString KeyGrid::userNameAt(int row) const
{
    const QTableWidgetItem* c = cell(row, kColumnName);
    return c ? c->text() : QString();
}

bool KeyGrid::markedAt(int row) const
{
    const QTableWidgetItem* c = cell(row, kColumnMark);
    return c && c->text() == kMark;
}

unsigned KeyGrid::membershipAt(int row) const
{
    const QTableWidgetItem* c = cell(row, kColumnMark);
    return c ? c->data(kMembershipRole).toUInt() : 0u;
}

void KeyGrid::setKey(int row, const QString& code, const QString& name)
{
    if (!cell(row, kColumnCode))
        return;
    // A code cell always holds 16 characters, blanks as spaces.
    QString fixed = code.left(kCodeLength);
    fixed += QString(kCodeLength - fixed.size(), u' ');
    cell(row, kColumnCode)->setText(fixed);
    cell(row, kColumnName)->setText(name);
}

void KeyGrid::setMarked(int row, bool marked)
{
    if (QTableWidgetItem* c = cell(row, kColumnMark))
        c->setText(marked ? kMark : QString());
}

void KeyGrid::setMembership(int row, unsigned bits)
{
    if (QTableWidgetItem* c = cell(row, kColumnMark))
        c->setData(kMembershipRole, bits);
}

int KeyGrid::firstFreeRow() const
{
    return rowOfKey(QString(kCodeLength, u' '));
}

int KeyGrid::rowOfKey(const QString& code) const
{
    for (int row = 1; row <= kKeyRows; ++row)
        if (keyCodeAt(row) == code)
            return row;
    return 0;
}

void KeyGrid::moveRow(int from, int to)
{
    if (from < 1 || from > kKeyRows || to < 1 || to > kKeyRows || from == to)
        return;
    // An in-place editor is tied to a cell position, not to a key.
    finishEditing();
    const int current = currentRow() + 1;
    const int currentColumnIndex = currentColumn();
    std::array<QTableWidgetItem*, 3> moving{};
    for (int c = kColumnMark; c <= kColumnName; ++c)
        moving[static_cast<std::size_t>(c - kColumnMark)] = takeItem(from - 1, c);
    const int step = to > from ? 1 : -1;
    for (int r = from; r != to; r += step)
        for (int c = kColumnMark; c <= kColumnName; ++c)
            setItem(r - 1, c, takeItem(r - 1 + step, c));
    for (int c = kColumnMark; c <= kColumnName; ++c)
        setItem(to - 1, c, moving[static_cast<std::size_t>(c - kColumnMark)]);
    renumber();
    if (current == from)
        setCurrentCell(to - 1, currentColumnIndex);
    Q_EMIT rowMoved(from, to);
}

MaskEdit* KeyGrid::openEditor() const
{
    // A closed editor lives on until the event loop deletes it.
    return state() == QAbstractItemView::EditingState ? delegate_->openEditor() : nullptr;
}

void KeyGrid::finishEditing()
{
    if (MaskEdit* editor = openEditor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    delegate_->forgetEditor();
}

void KeyGrid::cancelEditing()
{
    if (MaskEdit* editor = openEditor())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    delegate_->forgetEditor();
}

void KeyGrid::toggleMark(int tableRow, int column)
{
    if (column != kColumnMark)
        return;
    QTableWidgetItem* mark = item(tableRow, column);
    mark->setText(mark->text() == kMark ? QString() : kMark);
}

void KeyGrid::renumber()
{
    for (int r = 0; r < kKeyRows; ++r)
        item(r, kColumnNumber)->setText(QString::number(r + 1));
}

int KeyGrid::rowAtY(int y) const
{
    const int r = rowAt(y);
    if (r >= 0)
        return r + 1;
    return y < 0 ? std::max(1, rowAt(0)) : kKeyRows;
}

void KeyGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && at.column() == kColumnNumber) {
        finishEditing();
        dragFrom_ = at.row() + 1;
        dragTo_ = 0;
        pressPos_ = event->position().toPoint();
        event->accept();
        return;
    }
    QTableWidget::mousePressEvent(event);
}

void KeyGrid::mouseMoveEvent(QMouseEvent* event)
{
    if (dragFrom_ == 0 || !(event->buttons() & Qt::LeftButton)) {
        QTableWidget::mouseMoveEvent(event);
        return;
    }
    const QPoint pos = event->position().toPoint();
    if (dragTo_ == 0 && (pos - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int edge = verticalHeader()->defaultSectionSize() / 2;
    if (pos.y() < edge)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (pos.y() > viewport()->height() - edge)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    dragTo_ = rowAtY(pos.y());
    viewport()->update();
    event->accept();
}

void KeyGrid::mouseReleaseEvent(QMouseEvent* event)
{
    if (dragFrom_ == 0) {
        QTableWidget::mouseReleaseEvent(event);
        return;
    }
    const int from = dragFrom_;
    const int to = dragTo_;
    dragFrom_ = dragTo_ = 0;
    viewport()->update();
    if (to != 0)
        moveRow(from, to);
    event->accept();
}

void KeyGrid::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    if (dragFrom_ == 0 || dragTo_ == 0 || dragTo_ == dragFrom_)
        return;
    // Where the dragged row will land: below the target row when moving down, above it
    // when moving up.
    const int y = dragTo_ > dragFrom_ ? rowViewportPosition(dragTo_ - 1) + rowHeight(dragTo_ - 1) - 1
                                      : rowViewportPosition(dragTo_ - 1);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().highlight(), 2));
    painter.drawLine(0, y, viewport()->width(), y);
}

PerimeterPanel::PerimeterPanel(ConfigurationImage& image, QWidget* parent)
    : PanelFamily(image, kFirstPanel, kLastPanel, parent)
{
    setObjectName(QStringLiteral("Panel4"));
    buildControls();
    bindFields();
}

void PerimeterPanel::buildControls()
{
    Label21 = new QLabel(QStringLiteral("Периметр 1"), this);
    Label21->setObjectName(QStringLiteral("Label21"));
    QFont titleFont = Label21->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    Label21->setFont(titleFont);

    ComboBoxPerimetrName = NewList(QStringLiteral("ComboBoxPerimetrName"),
                                   {QStringLiteral("P1"), QStringLiteral("P2"), QStringLiteral("P3"), QStringLiteral("P4")},
                                   this);
    ComboBoxPerimetrName->setEditable(true);
    ComboBoxPerimetrName->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxPerimetrName->lineEdit()->setMaxLength(8);
    ComboBoxPerimetrName->setFixedWidth(NameListWidth(ComboBoxPerimetrName));

    EditDelayARM = new SpinnerEdit(0, perimeter::kArmDelayMax, this);
    EditDelayARM->setObjectName(QStringLiteral("EditDelayARM"));
    EditDelayARM->setFixedWidth(60);

    ComboBoxADHint = NewList(QStringLiteral("ComboBoxADHint"),
                             {QStringLiteral("Код ключа"), QStringLiteral("Имя пользователя")}, this);
    ComboBoxADHint->setFixedWidth(150);

    // Each caption on the left, its control at the right edge: the long delay caption
    // then wraps to two lines only.
    auto* settings = new QVBoxLayout;
    auto addRow = [&](const QString& caption, QWidget* field) {
        auto* label = new QLabel(caption, this);
        label->setWordWrap(true);
        label->setBuddy(field);
        auto* row = new QHBoxLayout;
        row->addWidget(label, 1);
        row->addWidget(field, 0, Qt::AlignRight | Qt::AlignVCenter);
        settings->addLayout(row);
    };
    addRow(QStringLiteral("Название периметра"), ComboBoxPerimetrName);
    addRow(QStringLiteral("Задержка перехода в режим ОХРАНА после касания ключем TouchMemory, С"), EditDelayARM);
    addRow(QStringLiteral("В сообщении передавать"), ComboBoxADHint);

    CheckBoxRedirectToOut = new QCheckBox(QStringLiteral("Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе 1"), this);
    CheckBoxRedirectToOut->setObjectName(QStringLiteral("CheckBoxRedirectToOut"));
    CheckBoxRedirectToOut->hide();
    Label22 = new QLabel(QStringLiteral("Режим (ОХРАНА/НАБЛЮДЕНИЕ) отображается на выходе ARM"), this);
    Label22->setObjectName(QStringLiteral("Label22"));
    // The label and the box take turns in one place: the same height keeps the rest of
    // the panel still when perimeter 1 gives way to another.
    Label22->setFixedHeight(CheckBoxRedirectToOut->sizeHint().height());

    const QStringList outputs{QStringLiteral("Реле 1"),  QStringLiteral("Реле 2"),  QStringLiteral("Выход 1"),
                              QStringLiteral("Выход 2"), QStringLiteral("Выход 3"), QStringLiteral("Выход 4"),
                              QStringLiteral("Выход 5")};
    const QStringList reactions{QStringLiteral("нет реакции"), QStringLiteral("включить"), QStringLiteral("выключить")};
    auto reactionGroup = [&](const QString& title, const QString& prefix, std::array<QComboBox*, 7>& lists) {
        auto* group = new QGroupBox(title, this);
        auto* grid = new QGridLayout(group);
        grid->setHorizontalSpacing(6);
        grid->setVerticalSpacing(3);
        for (int i = 0; i < perimeter::kOutputCount; ++i) {
            auto* list = NewList(prefix + QString::number(i + 1), reactions, group);
            list->setFixedWidth(112);
            lists[static_cast<std::size_t>(i)] = list;
            grid->addWidget(new QLabel(outputs[i], group), i, 0);
            grid->addWidget(list, i, 1);
        }
        grid->setColumnStretch(2, 1);
        return group;
    };
    auto* reactionsRow = new QHBoxLayout;
    reactionsRow->addWidget(reactionGroup(QStringLiteral("При переходе в реж. ОХРАНА "),
                                          QStringLiteral("ComboBoxArmToRele"), ComboBoxArmToRele));
    reactionsRow->addWidget(reactionGroup(QStringLiteral(" Переход в НАБЛЮДЕНИЕ "),
                                          QStringLiteral("ComboBoxDisarmToRele"), ComboBoxDisarmToRele));

    auto* linked = new QGroupBox(QStringLiteral(" Связанные с периметром входы "), this);
    auto* linkedGrid = new QGridLayout(linked);
    linkedGrid->setVerticalSpacing(3);
    for (int n = 0; n < perimeter::kLinkedInputCount; ++n) {
        auto* box = new QCheckBox(QStringLiteral("Вх.") + QString::number(n + 1), linked);
        box->setObjectName(QStringLiteral("CheckBoxLinkInputs") + QString::number(n + 1));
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

    auto* upper = new QHBoxLayout;
    upper->addLayout(upperLeft, 1);
    upper->addWidget(StringGrid1);

    auto* page = new QVBoxLayout(this);
    page->addLayout(upper, 1);
    page->addWidget(CheckBoxRedirectToOut);
    page->addWidget(Label22);
    page->addLayout(reactionsRow);
}

void PerimeterPanel::bindFields()
{
    using namespace perimeter;
    auto& b = bindings_;
    b.name(ComboBoxPerimetrName, [](int k) { return Name(k); });
    b.custom(
        [this](ConfigurationImage& img, int k) {
            unsigned word = 0;
            for (int n = 0; n < kLinkedInputCount; ++n)
                word |= LinkCodeFromState(CheckBoxLinkInputs[static_cast<std::size_t>(n)]->checkState()) << (2 * n);
            WriteWord(img, LinkedInputs(k), word);
        },
        [this](ConfigurationImage& img, int k) {
            for (int n = 0; n < kLinkedInputCount; ++n) {
                QCheckBox* box = CheckBoxLinkInputs[static_cast<std::size_t>(n)];
                const QSignalBlocker block(box);
                box->setCheckState(LinkStateFromCode(ReadBits(img, LinkedInput(k, n))));
            }
        });
    b.spinner(EditDelayARM, [](int k) { return ArmDelay(k); });
    // Perimeter 1's mode has its own output (ARM): the box is hidden there but still
    // carries the bit through fill and commit.
    b.check(CheckBoxRedirectToOut, [](int k) { return ModeOnOutput(k); });
    for (int i = 0; i < kOutputCount; ++i) {
        b.list(ComboBoxArmToRele[static_cast<std::size_t>(i)], [i](int k) { return ArmReaction(k, i); });
        b.list(ComboBoxDisarmToRele[static_cast<std::size_t>(i)], [i](int k) { return DisarmReaction(k, i); });
    }
    b.list(ComboBoxADHint, [](int k) { return MessageNames(k); });
}

void PerimeterPanel::prepare(int)
{
    StringGrid1->prepare();
}

void PerimeterPanel::commit(int record)
{
    StringGrid1->finishEditing();
    bindings_.commit(image(), record);
    commitKeys(record);
}

void PerimeterPanel::fill(int record)
{
    const QString number = QString::number(record + 1);
    Label21->setText(QStringLiteral("Периметр ") + number);
    Label22->setVisible(record == 0);
    CheckBoxRedirectToOut->setVisible(record != 0);
    CheckBoxRedirectToOut->setText(QStringLiteral("Отображать режим (ОХРАНА/НАБЛЮДЕНИЕ) на выходе ") + number);
    bindings_.fill(image(), record);
    StringGrid1->cancelEditing();
    fillKeys(record);
}

void PerimeterPanel::commitKeys(int perimeter)
{
    using namespace perimeter;
    for (int key = 0; key < TouchKeyRecord::kCount; ++key) {
        const int row = key + 1;
        // The marks of the other perimeters come with the row (a moved key keeps its
        // admissions); the shown perimeter's mark is the X. Bits 4-7 of the byte are
        // not the grid's and stay with the record position.
        unsigned marks = StringGrid1->membershipAt(row) & KeyMembership(key).allOnes();
        const unsigned own = 1u << perimeter;
        marks = StringGrid1->markedAt(row) ? (marks | own) : (marks & ~own);
        WriteBits(image(), KeyMembership(key), marks);
        EncodeKeyCode(image(), key, ToCp1251(StringGrid1->keyCodeAt(row)));
        WriteName(image(), TouchKeyUserNameField(key), StringGrid1->userNameAt(row));
    }
}

void PerimeterPanel::fillKeys(int perimeter)
{
    using namespace perimeter;
    for (int key = 0; key < TouchKeyRecord::kCount; ++key) {
        const int row = key + 1;
        StringGrid1->setMembership(row, ReadBits(image(), KeyMembership(key)));
        StringGrid1->setMarked(row, ReadFlag(image(), KeyMember(key, perimeter)));
        StringGrid1->setKey(row, FromCp1251(DecodeKeyCode(image(), key)),
                            ReadName(image(), TouchKeyUserNameField(key)));
    }
}

} // namespace tarnex::editor
