/*
 * Shows the key table as a fixed-size grid of numbered rows, each holding a mark, a key code and a
 * user name, with a delegate that edits codes and names through masked edits. Public accessors
 * take row numbers from 1 and ignore rows out of range. The perimeter membership travels in a data
 * role of the mark cell. Pressing on the number column and dragging moves a row: the press
 * finishes any open edit, the move tracks the target and auto-scrolls, the paint draws the landing
 * line, and the release calls MoveRow. MoveRow shifts the cells, renumbers and emits rowMoved. The
 * delegate remembers the last editor it made, so FinishEditing and CancelEditing can reach it
 * while the grid is still in editing state.
 */
#include "editor/KeyGrid.h"

#include "image/Encoders.h"

#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <array>

namespace tarnex::editor {

namespace {

const QString kMark = QStringLiteral("X");
// The text of an empty key code, used to fill each code cell when the grid is built.
const QString kEmptyCode = QString::fromLatin1(kEmptyKeyCode.data(), static_cast<qsizetype>(kEmptyKeyCode.size()));
constexpr int kCodeLength = static_cast<int>(kEmptyKeyCode.size());

// The perimeters' marks carried by a row, as KeyPerimeters::bits().
constexpr int kMembershipRole = Qt::UserRole;

// Key codes in fixed pitch at the grid's size: sixteen hex digits fit the code column
// in any common font and read in columns.
QFont KeyCodeFont(const QFont& gridFont)
{
    // Font sizes given in pixels report a point size of -1, so in that case the fixed font keeps
    // its own size.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    if (gridFont.pointSizeF() > 0)
        fixed.setPointSizeF(gridFont.pointSizeF());
    return fixed;
}

} // namespace

QString KeyGridDelegate::MaskFor(int column)
{
    switch (column) {
    // Sixteen editable positions for the code column and eight for the name column.
    case KeyGrid::kColumnCode: return QStringLiteral("!>aaaaaaaaaaaaaaaa;1; ");
    case KeyGrid::kColumnName: return QStringLiteral("aaaaaaaa;0; ");
    // An empty mask sends createEditor to the default editor for the column.
    default: return {};
    }
}

QWidget* KeyGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                       const QModelIndex& index) const
{
    const QString mask = MaskFor(index.column());
    if (mask.isEmpty())
        return QStyledItemDelegate::createEditor(parent, option, index);
    // Remembered in editor_, which OpenEditor returns while the grid is still editing.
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
    // Button text on a button fill makes the number column look like a header even though it is an
    // ordinary cell.
    painter->setPen(option.palette.color(QPalette::ButtonText));
    painter->drawText(option.rect, Qt::AlignCenter, index.data(Qt::DisplayRole).toString());
}

void KeyGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    if (auto* edit = qobject_cast<MaskEdit*>(editor)) {
        edit->SetMaskedText(index.data(Qt::EditRole).toString());
        // Clearing the flag after the fill means only the operator's typing counts as a change in
        // setModelData.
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
    QString text = edit->MaskedText();
    if (index.column() == KeyGrid::kColumnName) {
        // Unfilled positions at the end are not part of the name.
        while (!text.isEmpty() && text.back() == edit->mask().blank)
            text.chop(1);
    }
    model->setData(index, text, Qt::EditRole);
}

// The table has kKeyRows rows and four columns: number, mark, code and name. The delegate is a
// child of the grid, which owns it.
KeyGrid::KeyGrid(QWidget* parent) : QTableWidget(kKeyRows, 4, parent), delegate_(new KeyGridDelegate(this))
{
    setObjectName(QStringLiteral("StringGrid1"));
    setItemDelegate(delegate_);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The width is fixed, so horizontal scrolling is off. The vertical bar is always shown, so its
    // width never changes the space the columns get.
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setFixedWidth(kGridWidth);

    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is 6 pixels taller than a line of text. mouseMoveEvent takes half this height as
    // its auto-scroll edge.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    QHeaderView* header = horizontalHeader();
    header->setMinimumSectionSize(8);
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignCenter);

    // Empty header items are created so that Prepare can set their titles.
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
        // Each row starts with no perimeter membership; SetMembership replaces it.
        mark->setData(kMembershipRole, 0u);
        setItem(r, kColumnMark, mark);
        // Each code cell starts with the empty-code text in the fixed-pitch font.
        auto* code = new QTableWidgetItem(kEmptyCode);
        code->setFont(KeyCodeFont(font()));
        setItem(r, kColumnCode, code);
        setItem(r, kColumnName, new QTableWidgetItem);
    }
    connect(this, &QTableWidget::cellDoubleClicked, this, &KeyGrid::ToggleMark);
    // Called last because it renumbers the rows and sizes the columns, which needs the items
    // above.
    Prepare();
}

void KeyGrid::Prepare()
{
    const QStringList titles{QStringLiteral("№"), tr("П"), tr("Код ключа TOUCH"),
                             tr("Имя пользователя")};
    for (int c = 0; c < columnCount(); ++c)
        horizontalHeaderItem(c)->setText(titles[c]);
    Renumber();
    setColumnWidth(kColumnNumber, 20);
    setColumnWidth(kColumnMark, 16);
    // The two text columns share what the number column leaves, less 20 each. For a 400-pixel grid
    // that gives (400 - 20) / 2 - 20 = 170 pixels per column.
    const int keyColumn = (width() - columnWidth(kColumnNumber)) / 2 - 20;
    setColumnWidth(kColumnCode, keyColumn);
    setColumnWidth(kColumnName, keyColumn);
}

QTableWidgetItem* KeyGrid::Cell(int row, int column) const
{
    // Rows are counted from 1. Outside 1..kKeyRows the result is null, and the getters then return
    // empty text, no mark, or no membership.
    if (row < 1 || row > kKeyRows)
        return nullptr;
    return item(row - 1, column);
}

QString KeyGrid::KeyCodeAt(int row) const
{
    const QTableWidgetItem* c = Cell(row, kColumnCode);
    return c ? c->text() : QString();
}

QString KeyGrid::UserNameAt(int row) const
{
    const QTableWidgetItem* c = Cell(row, kColumnName);
    return c ? c->text() : QString();
}

bool KeyGrid::MarkedAt(int row) const
{
    const QTableWidgetItem* c = Cell(row, kColumnMark);
    return c && c->text() == kMark;
}

perimeter::KeyPerimeters KeyGrid::MembershipAt(int row) const
{
    const QTableWidgetItem* c = Cell(row, kColumnMark);
    // A cell with no membership data gives 0 from toUInt, so it reads as no perimeters.
    return c ? perimeter::KeyPerimeters::FromBits(c->data(kMembershipRole).toUInt()) : perimeter::KeyPerimeters{};
}

void KeyGrid::SetKey(int row, const QString& code, const QString& name)
{
    if (!Cell(row, kColumnCode))
        return;
    // A code cell always holds 16 characters, blanks as spaces.
    QString fixed = code.left(kCodeLength);
    // Longer codes are cut to kCodeLength characters, and shorter ones are padded with spaces to
    // that length. The name is set as given.
    fixed += QString(kCodeLength - fixed.size(), u' ');
    Cell(row, kColumnCode)->setText(fixed);
    Cell(row, kColumnName)->setText(name);
}

void KeyGrid::SetMarked(int row, bool marked)
{
    if (QTableWidgetItem* c = Cell(row, kColumnMark))
        c->setText(marked ? kMark : QString());
}

void KeyGrid::SetMembership(int row, perimeter::KeyPerimeters perimeters)
{
    if (QTableWidgetItem* c = Cell(row, kColumnMark))
        c->setData(kMembershipRole, perimeters.bits());
}

void KeyGrid::MoveRow(int from, int to)
{
    if (from < 1 || from > kKeyRows || to < 1 || to > kKeyRows || from == to)
        return;
    // An in-place editor is tied to a cell position, not to a key.
    FinishEditing();
    // Converted to a row number from 1 before the cells move, so the current cell can follow the
    // moved row.
    const int current = currentRow() + 1;
    const int currentColumnIndex = currentColumn();
    std::array<QTableWidgetItem*, 3> moving{};
    // Only the mark, code and name cells move; each number cell stays in its row.
    for (int c = kColumnMark; c <= kColumnName; ++c)
        moving[static_cast<std::size_t>(c - kColumnMark)] = takeItem(from - 1, c);
    const int step = to > from ? 1 : -1;
    // The rows between shift one place toward the old position. For a move from 2 to 5, rows 2, 3
    // and 4 take the cells of rows 3, 4 and 5, and row 5 gets the cells taken from row 2.
    for (int r = from; r != to; r += step)
        for (int c = kColumnMark; c <= kColumnName; ++c)
            setItem(r - 1, c, takeItem(r - 1 + step, c));
    for (int c = kColumnMark; c <= kColumnName; ++c)
        setItem(to - 1, c, moving[static_cast<std::size_t>(c - kColumnMark)]);
    Renumber();
    if (current == from)
        setCurrentCell(to - 1, currentColumnIndex);
    // Both numbers are counted from 1, as they were passed in.
    Q_EMIT rowMoved(from, to);
}

MaskEdit* KeyGrid::OpenEditor() const
{
    // A closed editor lives on until the event loop deletes it.
    return state() == QAbstractItemView::EditingState ? delegate_->OpenEditor() : nullptr;
}

void KeyGrid::FinishEditing()
{
    if (MaskEdit* editor = OpenEditor()) {
        // commitData goes through setModelData, so an edit the operator left unchanged still
        // writes nothing.
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    // Forgotten in every case, so a later OpenEditor cannot return an editor that has already
    // closed.
    delegate_->ForgetEditor();
}

void KeyGrid::CancelEditing()
{
    // Unlike FinishEditing, nothing is written back; the cell keeps its old text.
    if (MaskEdit* editor = OpenEditor())
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    delegate_->ForgetEditor();
}

void KeyGrid::ToggleMark(int tableRow, int column)
{
    if (column != kColumnMark)
        return;
    QTableWidgetItem* mark = item(tableRow, column);
    // Only the visible mark toggles on a double-click; the membership role stays as it was.
    mark->setText(mark->text() == kMark ? QString() : kMark);
}

void KeyGrid::Renumber()
{
    // Numbers always run 1..kKeyRows from top to bottom, whatever rows have moved.
    for (int r = 0; r < kKeyRows; ++r)
        item(r, kColumnNumber)->setText(QString::number(r + 1));
}

int KeyGrid::RowAtY(int y) const
{
    const int r = rowAt(y);
    if (r >= 0)
        return r + 1;
    // A point past the last row counts as the last row. Above the view, the answer is never below
    // 1.
    return y < 0 ? std::max(1, rowAt(0)) : kKeyRows;
}

void KeyGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (event->button() == Qt::LeftButton && at.isValid() && at.column() == kColumnNumber) {
        // Any open edit is finished before the drag, because MoveRow moves cells but not editors.
        FinishEditing();
        // The drag source is kept as a row number from 1. A dragFrom_ of 0 means no drag is in
        // progress.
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
    // Small movements after the press are not yet a drag: under the start distance, nothing moves
    // and nothing is drawn.
    if (dragTo_ == 0 && (pos - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    const int edge = verticalHeader()->defaultSectionSize() / 2;
    // Within half a row of the top or bottom edge, each move event scrolls one step. That lets a
    // row be dragged past the visible part of the grid.
    if (pos.y() < edge)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (pos.y() > viewport()->height() - edge)
        verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    dragTo_ = RowAtY(pos.y());
    // Repaints so that paintEvent draws the new landing line.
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
    // The drag state is cleared before MoveRow runs, so the repaint no longer draws the landing
    // line. A release before the drag distance leaves to at 0, and nothing moves.
    dragFrom_ = dragTo_ = 0;
    viewport()->update();
    if (to != 0)
        MoveRow(from, to);
    event->accept();
}

void KeyGrid::paintEvent(QPaintEvent* event)
{
    QTableWidget::paintEvent(event);
    // No line is drawn before the drag has a target, or when the target is the source row.
    if (dragFrom_ == 0 || dragTo_ == 0 || dragTo_ == dragFrom_)
        return;
    // Where the dragged row will land: below the target row when moving down, above it
    // when moving up.
    const int y = dragTo_ > dragFrom_ ? rowViewportPosition(dragTo_ - 1) + rowHeight(dragTo_ - 1) - 1
                                      : rowViewportPosition(dragTo_ - 1);
    QPainter painter(viewport());
    painter.setPen(QPen(palette().highlight(), 2));
    // The line is 2 pixels thick in the highlight colour and runs across the whole viewport.
    painter.drawLine(0, y, viewport()->width(), y);
}

} // namespace tarnex::editor
