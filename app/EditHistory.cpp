// "Правка" -> "Отменить" / "Повторить": snapshots of the image after every change, and
// the way back and forth through them. Undo and redo touch only the image, the panel and
// the file in use (an opened file undone is the file before it again): nothing is sent
// to the controller.
#include "app/MainWindow.h"

#include "app/MenuText.h"
#include "image/CommitTidying.h"

#include <QAction>
#include <QMenu>
#include <QTreeWidget>

namespace tarnex::app {

void TForm1::buildEditMenu(QMenu* edit)
{
    EditUndo = new QAction(tr("&Отменить"), this);
    EditUndo->setObjectName(QStringLiteral("EditUndo"));
    EditUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    EditRedo = new QAction(tr("&Повторить"), this);
    EditRedo->setObjectName(QStringLiteral("EditRedo"));
    EditRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    for (QAction* a : {EditUndo, EditRedo})
        a->setShortcutContext(Qt::WindowShortcut);
    connect(EditUndo, &QAction::triggered, this, &TForm1::EditUndoExecute);
    connect(EditRedo, &QAction::triggered, this, &TForm1::EditRedoExecute);
    edit->addAction(EditUndo);
    edit->addAction(EditRedo);
    // What is typed on the panel becomes a step when the menu opens, so the menu names it.
    connect(edit, &QMenu::aboutToShow, this, [this] { CommitPanel(SelectedIndex()); });
}

void TForm1::CommitPanel(int index)
{
    editor_.CommitPanel(index);
    // Leaving a panel the operator did not change is no step, though its commit may tidy
    // a byte no control shows.
    if (!(Image == history_.Current()) && DiffersOnlyInTidiedBytes(history_.Current(), Image)) {
        history_.Amend(Image);
        return;
    }
    if (index >= 0 && index < kNodeCount)
        RecordChange(tr("Изменения на панели «%1»").arg(nodes_[static_cast<std::size_t>(index)]->text(0)),
                     index);
}

void TForm1::RecordChange(const QString& name, int node)
{
    if (history_.Record(Image, name.toStdString(), node, document_.path().toStdString()))
        UpdateEditActions();
}

void TForm1::EditUndoExecute()
{
    CommitPanel(SelectedIndex());
    if (!history_.CanUndo())
        return;
    const int node = history_.UndoStep().node;
    Image = history_.Undo();
    ReturnToFile(QString::fromStdString(history_.File()));
    ShowHistoryStep(node);
}

void TForm1::EditRedoExecute()
{
    CommitPanel(SelectedIndex());
    if (!history_.CanRedo())
        return;
    const int node = history_.RedoStep().node;
    Image = history_.Redo();
    ReturnToFile(QString::fromStdString(history_.File()));
    ShowHistoryStep(node);
}

void TForm1::ShowHistoryStep(int node)
{
    // The panel on screen shows the image as it was: leaving it must not commit it back.
    PreviousNodeIndex = -1;
    if (SelectedIndex() == node) {
        editor_.FillPanel(node);
        PreviousNodeIndex = node;
    } else {
        SelectNode(node);
    }
    ImageReplaced();
    UpdateEditActions();
}

// "Отменить" stays enabled: what is typed on the panel is not a step until it is
// committed, and undo commits it first.
void TForm1::UpdateEditActions()
{
    const QString undo = tr("&Отменить");
    const QString redo = tr("&Повторить");
    const auto named = [](const QString& verb, const std::string& step) {
        return verb + QStringLiteral(": ") + AsMenuText(QString::fromStdString(step));
    };
    EditUndo->setText(history_.CanUndo() ? named(undo, history_.UndoStep().name) : undo);
    EditRedo->setEnabled(history_.CanRedo());
    EditRedo->setText(history_.CanRedo() ? named(redo, history_.RedoStep().name) : redo);
}

} // namespace tarnex::app
