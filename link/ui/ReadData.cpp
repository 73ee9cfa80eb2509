#include "link/ui/ReadData.h"

#include "link/TransferHandOver.h"
#include "link/TransferTime.h"
#include "link/ui/FormReadWriteAtion.h"

#include <QWidget>

namespace tarnex::linkui {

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
        clock_.Label(colour);
        ShowTime();
    }

    void ShowResult(const TransferResult& result) override
    {
        ShowLabel(ResultText(result), ColourOf(result.kind));
        const QString note = QString::fromStdString(ResultNote(result));
        if (!note.isEmpty())
            QMetaObject::invokeMethod(
                dialog_, [dialog = dialog_, note] { dialog->SetNote(note); }, Qt::QueuedConnection);
    }

    void ShowProgress(int position, int maximum) override
    {
        QMetaObject::invokeMethod(
            dialog_, [dialog = dialog_, position, maximum] { dialog->SetProgress(position, maximum); },
            Qt::QueuedConnection);
        clock_.Progress(position);
        ShowTime();
    }

    void ShowPlan(const TransferPlan& plan) override
    {
        clock_.Plan(plan);
        ShowTime();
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
    // Posted only when the text changes: most chunks leave it as it was.
    void ShowTime()
    {
        std::string line = ProgressLine(clock_.Estimate());
        if (line == shownTime_)
            return;
        shownTime_ = line;
        QMetaObject::invokeMethod(
            dialog_, [dialog = dialog_, text = QString::fromStdString(line)] { dialog->SetTransferTime(text); },
            Qt::QueuedConnection);
    }

    TFormReadWriteAtion* const dialog_;
    const std::function<void(const QString&)> showVersion_;
    TransferClock clock_;
    std::string shownTime_;
};

} // namespace

TReadData::TReadData(TransferAction action, SerialLine& line, ConfigurationImage& image,
                     TFormReadWriteAtion* dialog, std::function<void(const QString&)> showVersion,
                     QWidget* repaintAfterClose)
    : action_(action), line_(line), image_(image), dialog_(dialog), showVersion_(std::move(showVersion)),
      repaintAfterClose_(repaintAfterClose), dispatcher_(dialog)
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
    // Each of these ends a wait of the thread that the GUI thread would otherwise have to
    // serve, so the plain wait below cannot dead-lock.
    stop_.store(true);
    handOverStop_->Request();
    RequestClose(dialog_->CloseRequested);
    wait();
}

void TReadData::run()
{
    DialogObserver observer(dialog_, showVersion_);
    TransferOptions options;
    options.stop = &stop_;
    options.knownImei = knownImei_;
    const TransferOutcome outcome = RunTransferAction(action_, line_, image_, observer, BackupStore(), options);
    const bool succeeded = outcome.succeeded;
    succeeded_.store(succeeded);
    // Only what this transfer itself learned goes back to the window.
    imei_ = outcome.imei == knownImei_ ? std::string() : outcome.imei;
    if (const Refusal refused = AppendJournal(JournalEntryFor(action_, line_.Port(), outcome, file_)))
        qWarning("%s", refused.Text().c_str());
    if (!outcome.backupError.empty())
        qWarning("%s", outcome.backupError.c_str());

    TFormReadWriteAtion* const dialog = dialog_;
    if (succeeded && action_ == TransferAction::Imei)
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
    HandOver(dispatcher_, handOverStop_, std::move(call));
}

void TReadData::DialogDispatcher::Post(std::function<void()> task)
{
    // Queued to the dialog: dropped, not run, if the dialog is gone first.
    QMetaObject::invokeMethod(dialog_, std::move(task), Qt::QueuedConnection);
}

} // namespace tarnex::linkui
