#pragma once
// What the window tests read of the main window that the program itself never asks.
#include "app/MainWindow.h"
#include "app/ShortcutTips.h"

#include <QStackedWidget>
#include <QToolBar>

namespace tarnex::test {

// The panel on screen.
inline QWidget* VisiblePanel(const app::TForm1& form)
{
    return form.Panels->currentWidget();
}

// The tooltip the toolbar button of `action` shows: its hint and its key.
inline QString ShortcutTip(const app::TForm1& form, const QAction* action)
{
    const auto* tips = form.ToolBar1->findChild<const app::ShortcutTips*>();
    return tips ? tips->TipFor(action) : QString();
}

} // namespace tarnex::test
