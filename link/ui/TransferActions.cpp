/*
 * Gives the transfer launcher hooks into the main window: stopping and restarting its live
 * monitor, committing and refilling the selected node's panel, and showing the version text in
 * status field 2. It then creates the launcher with the window's image and port, connects each of
 * the four actions to Launch with its mode, and enables the actions.
 */
#include "link/ui/TransferActions.h"

#include "app/MainWindow.h"
#include "link/ui/TransferLauncher.h"

#include <QAction>
#include <QTimer>

namespace tarnex::ui {

TTransferLauncher* AttachTransfers(app::TForm1& form)
{
    TransferHooks hooks;
    hooks.stopMonitor = [&form] {
        // A transfer started before the first monitor was due: that start comes after the
        // transfer instead, never during it.
        if (form.Timer2 != nullptr)
            form.Timer2->stop();
        form.StopLiveMonitor();
    };
    hooks.startMonitor = [&form] { form.StartLiveMonitor(); };
    hooks.commitPanel = [&form] { form.CommitPanel(form.SelectedIndex()); };
    hooks.fillPanel = [&form] { form.FillPanel(form.SelectedIndex()); };
    hooks.showVersion = [&form](const QString& text) { form.SetStatusText(2, text); };
    auto* launcher = new TTransferLauncher(&form, form.Image, form.ComPort1, std::move(hooks));

    // Each pair binds a window action to the transfer mode it launches.
    const std::pair<QAction*, TransferMode> actions[] = {
        {form.Programm, tmProgram},
        {form.ReadConf, tmRead},
        {form.CompareConf, tmCompare},
        {form.ReadIMEI, tmReadImei},
    };
    for (const auto& [action, mode] : actions) {
        QObject::connect(action, &QAction::triggered, launcher,
                         [launcher, action = action, mode = mode] { launcher->Launch(mode, action); });
        action->setEnabled(true);
    }
    return launcher;
}

} // namespace tarnex::ui
