#include "link/ui/ReadData.h"

#include "link/TransferHandOver.h"
#include "link/TransferTime.h"
#include "link/ui/FormReadWriteAtion.h"

#include <QLabel>
#include <QSocketNotifier>
#include <QStringList>
#include <QWidget>

namespace tarnex::linkui {

namespace {

// Reports of the engine, posted to the dialog in the order they are made. The job does
// not wait for them.
class DialogObserver : public TransferObserver {
public:
    DialogObserver(TFormReadWriteAtion* dialog, TReadData& job, WindowDispatcher& window)
        : dialog_(dialog), job_(job), window_(window)
    {
    }

    void ShowLabel(const std::string& text, LabelColour colour) override
    {
        window_.Post([dialog = dialog_, text = QString::fromStdString(text), colour] { dialog->SetLabel(text, colour); });
        clock_.Label(colour);
        ShowTime();
    }

    void ShowResult(const TransferResult& result) override
    {
        ShowLabel(ResultText(result), ColourOf(result.kind));
        const QString note = QString::fromStdString(ResultNote(result));
        if (!note.isEmpty())
            window_.Post([dialog = dialog_, note] { dialog->SetNote(note); });
    }

    void ShowProgress(int position, int maximum) override
    {
        window_.Post([dialog = dialog_, position, maximum] { dialog->SetProgress(position, maximum); });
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
        // Emitted on the window's thread, in its place among the other reports.
        window_.Post([job = &job_, text = QString::fromStdString(text)] { Q_EMIT job->VersionShown(text); });
    }

private:
    // Posted only when the text changes: most chunks leave it as it was.
    void ShowTime()
    {
        std::string line = ProgressLine(clock_.Estimate());
        if (line == shownTime_)
            return;
        shownTime_ = line;
        window_.Post([dialog = dialog_, text = QString::fromStdString(line)] { dialog->SetTransferTime(text); });
    }

    TFormReadWriteAtion* const dialog_;
    TReadData& job_;
    WindowDispatcher& window_;
    TransferClock clock_;
    std::string shownTime_;
};

// The operator's word on another site's controller, asked on the window's thread while
// the transfer waits on the line's.
class WindowConsent : public ControllerConsent {
public:
    WindowConsent(WindowDispatcher& window, std::shared_ptr<LineYield> stop,
                  std::function<bool(const ControllerCheck&)> ask)
        : window_(window), stop_(std::move(stop)), ask_(std::move(ask))
    {
    }

    bool ProgramAnotherSitesController(const ControllerCheck& check) override
    {
        return HandOverFor<bool>(window_, stop_, [ask = ask_, check] { return ask(check); }).value_or(false);
    }

private:
    WindowDispatcher& window_;
    std::shared_ptr<LineYield> stop_;
    std::function<bool(const ControllerCheck&)> ask_;
};

// The result's note with the troubles under it.
void AddToNote(TFormReadWriteAtion* dialog, const QString& troubles)
{
    const QString note = dialog->ResultNote->isHidden() ? QString() : dialog->ResultNote->text();
    dialog->SetNote(note.isEmpty() ? troubles : note + QLatin1Char('\n') + troubles);
}

} // namespace

TReadData::TReadData(TransferMode mode, ConfigurationImage& image, TFormReadWriteAtion* dialog,
                     QWidget* repaintAfterClose)
    : mode_(mode), image_(image), dialog_(dialog), repaintAfterClose_(repaintAfterClose)
{
    auto* wake = new QSocketNotifier(reports_.WakeDescriptor(), QSocketNotifier::Read, this);
    connect(wake, &QSocketNotifier::activated, this, [this] { reports_.RunPosted(); });
}

void TReadData::SetJournalContext(std::string file, std::string knownImei)
{
    file_ = std::move(file);
    knownImei_ = std::move(knownImei);
}

void TReadData::SetSiteKeeping(TransferKeeping* keeping, std::function<bool(const ControllerCheck&)> ask)
{
    keeping_ = keeping;
    ask_ = std::move(ask);
}

void TReadData::Stop()
{
    // Each of these ends a wait of the job that the window's thread would otherwise have
    // to serve, so the window's thread may wait for the job's end.
    stop_.store(true);
    handOverStop_->Request();
    RequestClose(dialog_->CloseRequested);
}

void TReadData::Run(SerialLine& line)
{
    DialogObserver observer(dialog_, *this, reports_);
    TransferOptions options;
    options.stop = &stop_;
    options.knownImei = knownImei_;
    options.file = file_;
    options.keeping = keeping_;
    WindowConsent consent(reports_, handOverStop_, ask_);
    if (ask_)
        options.consent = &consent;
    const TransferOutcome outcome = RunTransferAction(mode_, line, image_, observer, options);
    const bool succeeded = outcome.succeeded;
    succeeded_.store(succeeded);
    // Only what this transfer itself learned goes back to the window.
    imei_ = outcome.imei == knownImei_ ? std::string() : outcome.imei;
    controller_ = outcome.controller;
    QStringList said;
    for (const std::string& trouble : outcome.troubles) {
        qWarning("%s", trouble.c_str());
        said << QString::fromStdString(trouble);
    }
    // With a site open the operator learns what the register kept, or did not keep and
    // why; without one the dialog stays as it always was.
    if (keeping_ != nullptr)
        for (const std::string& kept : keeping_->KeptLines())
            said << QString::fromStdString(kept);
    if (keeping_ != nullptr && !said.isEmpty())
        reports_.Post([dialog = dialog_, text = said.join(QLatin1Char('\n'))] { AddToNote(dialog, text); });

    TFormReadWriteAtion* const dialog = dialog_;
    if (succeeded && mode_ == tmReadImei)
        HandOverAndWait([dialog] { dialog->ShowCopyButton(); });
    HandOverAndWait([dialog] { dialog->EnableClose(); });

    DiscardUntilCloseRequested(line, dialog_->CloseRequested);

    QWidget* const window = repaintAfterClose_;
    reports_.Post([dialog, window] {
        dialog->CloseByThread();
        if (window != nullptr)
            window->update();
    });
    ended_.store(true);
}

void TReadData::HandOverAndWait(std::function<void()> call)
{
    HandOver(reports_, handOverStop_, std::move(call));
}

} // namespace tarnex::linkui
