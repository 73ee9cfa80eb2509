/*
 * Replaces the tooltip of each toolbar button with its action's hint followed by the key. The
 * constructor installs itself as an event filter on every button present at that moment.
 * eventFilter then shows TipFor's text in place of the button's own tooltip. Buttons added to the
 * bar later are not watched.
 */
#include "app/ShortcutTips.h"

#include <QAction>
#include <QHelpEvent>
#include <QKeySequence>
#include <QToolBar>
#include <QToolButton>
#include <QToolTip>

namespace tarnex::app {

ShortcutTips::ShortcutTips(QToolBar* bar) : QObject(bar), bar_(bar)
{
    // Actions with no button widget (widgetForAction returns null) are skipped.
    for (QAction* action : bar->actions())
        if (QWidget* button = bar->widgetForAction(action))
            button->installEventFilter(this);
}

QString ShortcutTips::TipFor(const QAction* action) const
{
    const QKeySequence key = action->shortcut();
    if (key.isEmpty() || action->toolTip().isEmpty())
        return action->toolTip();
    // NativeText spells the key as the platform shows it, for example "Ctrl+Shift+O".
    return QStringLiteral("%1 (%2)").arg(action->toolTip(), key.toString(QKeySequence::NativeText));
}

bool ShortcutTips::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto* button = qobject_cast<QToolButton*>(watched);
    QAction* action = button ? button->defaultAction() : nullptr;
    if (!action)
        return false;
    QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), TipFor(action), button);
    // Returning true keeps the button from showing its plain tooltip as well.
    return true;
}

} // namespace tarnex::app
