// "Правка" -> "Отменить" / "Повторить": snapshots of the image after every change, and
// the way back and forth through them. Undo and redo touch only the image, the panel and
// the file in use (an opened file undone is the file before it again): nothing is sent
// to the controller.
#include "app/MainWindow.h"

#include "app/MenuText.h"
#include "image/CommitTidying.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QStackedWidget>
#include <QTreeWidget>

#include <functional>

namespace tarnex::app {

namespace {

// Sees every key, click and wheel turn that reaches a widget inside `area`.
class TouchWatch : public QObject {
public:
    TouchWatch(std::function<QWidget*()> area, std::function<void()> touched, QObject* parent)
        : QObject(parent), area_(std::move(area)), touched_(std::move(touched))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress || type == QEvent::MouseButtonPress || type == QEvent::Wheel) {
            QWidget* area = area_();
            if (auto* widget = qobject_cast<QWidget*>(watched); widget && area && area->isAncestorOf(widget))
                touched_();
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<QWidget*()> area_;
    std::function<void()> touched_;
};

} // namespace

void TForm1::BuildEditMenu(QMenu* edit)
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
    // Until then "Отменить" stays enabled once the operator has worked on the panel: undo
    // commits the typing first and takes it back.
    qApp->installEventFilter(new TouchWatch([this] { return static_cast<QWidget*>(Panels); },
                                            [this] {
                                                if (!panelTouched_) {
                                                    panelTouched_ = true;
                                                    UpdateEditActions();
                                                }
                                            },
                                            this));
}

void TForm1::CommitPanel(int index)
{
    editor_.CommitPanel(index);
    panelTouched_ = false;
    // Leaving a panel the operator did not change is no step, though its commit may tidy
    // a byte no control shows.
    if (!(Image == history_.Current()) && DiffersOnlyInTidiedBytes(history_.Current(), Image))
        history_.Amend(Image);
    else if (index >= 0 && index < kNodeCount)
        RecordChange(tr("Изменения на панели «%1»").arg(nodes_[static_cast<std::size_t>(index)]->text(0)),
                     index);
    UpdateEditActions();
}

void TForm1::RecordChange(const QString& name, int node)
{
    if (history_.Record(Image, name.toStdString(), node, document_.Path().toStdString()))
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
    panelTouched_ = false;
    UpdateEditActions();
}

// What is typed on the panel is not a step until it is committed, and undo commits it
// first: "Отменить" is enabled for a step, and for a panel the operator has worked on.
void TForm1::UpdateEditActions()
{
    EditUndo->setEnabled(history_.CanUndo() || panelTouched_);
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
