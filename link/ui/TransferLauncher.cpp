#include "link/ui/TransferLauncher.h"

#include "image/ConnectionFields.h"
#include "link/ui/FormReadWriteAtion.h"
#include "link/ui/ReadData.h"

#include <QAction>
#include <QWidget>

#include <memory>

namespace tarnex::linkui {

namespace {

void Call(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

TransferLauncher::TransferLauncher(QWidget* window, ConfigurationImage& image, SerialLine& port,
                                     TransferHooks hooks)
    : QObject(window), window_(window), image_(image), port_(port), hooks_(std::move(hooks))
{
}

bool TransferLauncher::Launch(TransferAction transfer, QAction* action)
{
    return Run(transfer, action, image_);
}

bool TransferLauncher::ReadInto(ConfigurationImage& scratch, QAction* action)
{
    return Run(TransferAction::Read, action, scratch);
}

bool TransferLauncher::Run(TransferAction transfer, QAction* action, ConfigurationImage& target)
{
    if (running_)
        return false;
    running_ = true;
    if (action != nullptr)
        action->setEnabled(false);
    // The monitor and a transfer never share the port: this waits for the monitor's end.
    Call(hooks_.stopMonitor);
    dialog_ = nullptr;
    Prepare(transfer);

    // The dialog exists before the thread starts, so the thread never waits for it.
    auto dialog = std::make_unique<TFormReadWriteAtion>(window_);
    auto thread = std::make_unique<TReadData>(transfer, port_, target, dialog.get(), hooks_.showVersion, window_);
    thread->SetJournalContext(hooks_.configurationFile ? hooks_.configurationFile().toStdString() : std::string(),
                              hooks_.knownImei ? hooks_.knownImei().toStdString() : std::string());
    dialog_ = dialog.get();
    thread_ = thread.get();
    dialog->OnAbandon = [t = thread.get()] { t->Finish(); };
    thread->start(QThread::NormalPriority);
    // Returns when the thread closes the dialog (or the application is leaving).
    dialog->exec();

    // The thread has closed the dialog and is ending; when the modal loop was ended from
    // outside, this stops it. Either way it no longer touches the image after this.
    thread->Finish();
    dialog->OnAbandon = nullptr;
    if (transfer == TransferAction::Read && &target == &image_)
        Call(hooks_.fillPanel); // a failed read has replaced some blocks too
    const bool succeeded = thread->Succeeded();
    if (!thread->Imei().empty() && hooks_.learnedImei)
        hooks_.learnedImei(QString::fromStdString(thread->Imei()));
    thread_ = nullptr;
    thread.reset();
    dialog_ = nullptr;
    dialog.reset();

    Call(hooks_.startMonitor);
    if (action != nullptr)
        action->setEnabled(true);
    running_ = false;
    return succeeded;
}

void TransferLauncher::Prepare(TransferAction transfer)
{
    switch (transfer) {
    case TransferAction::Program:
    case TransferAction::SafeProgram:
        ResetConnectionsToVoice(image_);
        Call(hooks_.commitPanel);
        Call(hooks_.fillPanel);
        break;
    case TransferAction::Compare:
        Call(hooks_.commitPanel);
        Call(hooks_.fillPanel);
        break;
    case TransferAction::Read:
        Call(hooks_.commitPanel);
        break;
    case TransferAction::Imei:
        break;
    }
}

} // namespace tarnex::linkui
