#pragma once
// The routine behind the window's Программировать (F5), Считать (F6), Сравнить (F7) and
// Показать IMEI (F10, Ctrl+F10), and Программировать изменения (Ctrl+F5): stop the live monitor, prepare the image, run one
// transfer behind the modal dialog, then give the port back to a new monitor. It knows
// the window only through the pieces handed to it here.
#include "link/TransferEngine.h"
#include "link/TransferRecord.h"

#include <QObject>
#include <QString>

#include <functional>

class QAction;
class QWidget;

namespace tarnex::linkui {

class TFormReadWriteAtion;
class TReadData;

struct TransferHooks {
    std::function<void()> stopMonitor;  // terminate the live monitor and wait for its end
    std::function<void()> startMonitor; // create and start a new live monitor
    std::function<void()> commitPanel;  // CommitPanel for the selected tree node
    std::function<void()> fillPanel;    // FillPanel for the selected tree node
    std::function<void(const QString&)> showVersion; // status bar field 2
    std::function<void(const QString&)> learnedImei; // the IMEI reply text a transfer got
    // For the journal: the configuration file the image belongs to, and the IMEI known
    // for the controller on the port (empty when none).
    std::function<QString()> configurationFile;
    std::function<QString()> knownImei;
};

class TransferLauncher : public QObject {
    Q_OBJECT
public:
    // A child of `window`, which parents the dialog and is repainted after it; image and
    // port belong to the window and outlive the launcher.
    TransferLauncher(QWidget* window, ConfigurationImage& image, SerialLine& port, TransferHooks hooks);

    // GUI thread. Returns when the operator has closed the dialog and the new monitor
    // runs. `action` (may be null) is disabled meanwhile. Returns the engine's verdict
    // (true for the blue outcome). A second call while one runs does nothing.
    bool Launch(TransferAction transfer, QAction* action);
    bool Launch(TransferMode mode, QAction* action) { return Launch(ActionOf(mode), action); }
    // A read behind the same dialog into `scratch` in place of the window's image: the
    // visible panel is committed first, nothing is filled after, the window's image is
    // not touched. True when every block was read.
    bool ReadInto(ConfigurationImage& scratch, QAction* action);

    // The dialog and the thread of the transfer under way, or null.
    TFormReadWriteAtion* CurrentDialog() const { return dialog_; }
    TReadData* CurrentThread() const { return thread_; }

private:
    bool Run(TransferAction transfer, QAction* action, ConfigurationImage& target);
    void Prepare(TransferAction transfer);

    QWidget* const window_;
    ConfigurationImage& image_;
    SerialLine& port_;
    TransferHooks hooks_;
    TFormReadWriteAtion* dialog_ = nullptr;
    TReadData* thread_ = nullptr;
    bool running_ = false;
};

} // namespace tarnex::linkui
