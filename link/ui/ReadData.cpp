#include "link/ui/ReadData.h"

#include "link/TransferHandOver.h"
#include "link/ui/FormReadWriteAtion.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QWidget>

namespace tarnex::ui {

namespace {

// Reports of the engine, posted to the dialog in the order they are made. The thread
// does not wait for them.
class DialogObserver : public TransferObserver {
public:
    DialogObserver(TFormReadWriteAtion* dialog, const std::function<void(const QString&)>& showVersion)
        : dialog_(dialog), showVersion_(showVersion)
    {
    }

    void ShowLabel(const std::string& text, LabelColour colour) override
    {
        QMetaObject::invokeMethod(
            dialog_, [dialog = dialog_, text = QString::fromStdString(text), colour] { dialog->SetLabel(text, colour); },
            Qt::QueuedConnection);
    }

    void ShowProgress(int position, int maximum) override
    {
        QMetaObject::invokeMethod(
            dialog_, [dialog = dialog_, position, maximum] { dialog->SetProgress(position, maximum); },
            Qt::QueuedConnection);
    }

    void ShowVersion(const std::string& text) override
    {
        if (!showVersion_)
            return;
        // Queued on the dialog as well, so it keeps its place among the other reports.
        QMetaObject::invokeMethod(
            dialog_, [show = showVersion_, text = QString::fromStdString(text)] { show(text); },
            Qt::QueuedConnection);
    }

private:
    TFormReadWriteAtion* const dialog_;
    const std::function<void(const QString&)> showVersion_;
};

} // namespace

TReadData::TReadData(TransferMode mode, SerialLine& line, ConfigurationImage& image,
                     TFormReadWriteAtion* dialog, std::function<void(const QString&)> showVersion,
                     QWidget* repaintAfterClose)
    : mode_(mode), line_(line), image_(image), dialog_(dialog), showVersion_(std::move(showVersion)),
      repaintAfterClose_(repaintAfterClose)
{
}

TReadData::~TReadData()
{
    Finish();
}

void TReadData::Finish()
{
    if (isFinished() || !isRunning()) {
        wait();
        return;
    }
    stop_.store(true);
    RequestClose(dialog_->CloseRequested);
    // Normally the thread is past its last hand-over and ends at once. If not, it may be
    // waiting for the GUI thread, so keep serving its calls rather than block on it.
    while (!wait(QDeadlineTimer(20)))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

void TReadData::run()
{
    DialogObserver observer(dialog_, showVersion_);
    TransferEngine engine(line_, image_, observer);
    engine.SetStopFlag(&stop_);
    const bool succeeded = engine.Run(mode_);
    succeeded_.store(succeeded);

    TFormReadWriteAtion* const dialog = dialog_;
    if (succeeded && mode_ == tmReadImei)
        HandOverAndWait([dialog] { dialog->ShowCopyButton(); });
    HandOverAndWait([dialog] { dialog->EnableClose(); });

    DiscardUntilCloseRequested(line_, dialog_->CloseRequested);

    QMetaObject::invokeMethod(dialog_, [dialog] { dialog->CloseByThread(); }, Qt::QueuedConnection);
    QWidget* const window = repaintAfterClose_;
    if (window != nullptr)
        QMetaObject::invokeMethod(window, [window] { window->update(); }, Qt::QueuedConnection);
}

void TReadData::HandOverAndWait(std::function<void()> call)
{
    if (stop_.load())
        return;
    QMetaObject::invokeMethod(dialog_, std::move(call), Qt::BlockingQueuedConnection);
}

} // namespace tarnex::ui
