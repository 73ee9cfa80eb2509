#pragma once
// The table of the 48 touch-memory keys on the perimeter panels: in-place editors with
// the key-code and user-name masks, and rows dragged to a new position by their number.
#include "editor/MaskEdit.h"
#include "image/PerimeterFields.h"

#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableWidget>

namespace tarnex::editor {

// In-place editors of the key table: the key-code mask (16 letters or digits, upper
// case) in column 2, the user-name mask (8 letters or digits) in column 3.
class KeyGridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    static QString MaskFor(int column);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    MaskEdit* OpenEditor() const { return editor_; }
    void ForgetEditor() { editor_ = nullptr; }

private:
    mutable QPointer<MaskEdit> editor_;
};

// StringGrid1: column 0 the position 1-48, column 1 the mark "X" of the perimeter on
// screen, column 2 "Код ключа TOUCH", column 3 "Имя пользователя". The header row is the
// table's own header, so rows are numbered here as on screen: row 1 is key record 0.
// Rows are dragged by their number cell; a moved row takes its code, name, mark and the
// marks of the other three perimeters along.
class KeyGrid : public QTableWidget {
    Q_OBJECT
public:
    static constexpr int kKeyRows = 48;
    static constexpr int kColumnNumber = 0;
    static constexpr int kColumnMark = 1;
    static constexpr int kColumnCode = 2;
    static constexpr int kColumnName = 3;
    static constexpr int kGridWidth = 345;

    explicit KeyGrid(QWidget* parent = nullptr);

    // Header texts, row numbers and column widths, as a node change sets them up.
    void Prepare();

    // Rows 1-48.
    QString KeyCodeAt(int row) const;
    QString UserNameAt(int row) const;
    bool MarkedAt(int row) const;
    // Perimeter marks of the key on this row, as loaded or carried here by a row move;
    // the mark column overrides the shown perimeter's.
    perimeter::KeyPerimeters MembershipAt(int row) const;
    void SetKey(int row, const QString& code, const QString& name);
    void SetMarked(int row, bool marked);
    void SetMembership(int row, perimeter::KeyPerimeters perimeters);

    // Moves row `from` to position `to` (both 1-48); the rows between close up and
    // column 0 shows 1 ... 48 again.
    void MoveRow(int from, int to);

    // The in-place editor being typed into, or none.
    MaskEdit* OpenEditor() const;
    // Writes an open in-place editor into its cell and closes it.
    void FinishEditing();
    // Closes an open in-place editor without writing it (the cells are being refilled).
    void CancelEditing();

Q_SIGNALS:
    void rowMoved(int from, int to);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QTableWidgetItem* Cell(int row, int column) const;
    void ToggleMark(int tableRow, int column);
    void Renumber();
    int RowAtY(int y) const;

    KeyGridDelegate* delegate_;
    int dragFrom_ = 0;   // grid row pressed in column 0, 0 = none
    int dragTo_ = 0;     // grid row the drag would drop on, 0 = not dragging yet
    QPoint pressPos_;
};

} // namespace tarnex::editor
