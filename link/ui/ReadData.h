#pragma once
// TReadData: one transfer as a job on the controller's line (link/LineOwner.h). It runs
// the transfer (RunTransferAction: preparation, backup and journal line included), hands
// every report to the dialog in order (its WindowQueue), waits only for the two hand-overs
// that must be done before it goes on (enabling "Закрыть", showing "Скопировать в
// буфер"), keeps the line drained until the operator closes the dialog, and then closes
// it. Its waits for the window's thread give up when it is stopped, so the window's
// thread may stop it and wait for its end.
#include "link/HandOver.h"
#include "link/LineOwner.h"
#include "link/TransferKeeping.h"
#include "link/TransferRecord.h"
#include "link/WindowQueue.h"

#include <QObject>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QWidget;

namespace tarnex::linkui {

class TFormReadWriteAtion;

class TReadData : public QObject, public LineJob {
    Q_OBJECT
public:
    // `dialog` must exist before the job is submitted and outlive it; `image` is what a
    // program or compare sends and a read fills. `repaintAfterClose`, if set, is the
    // window repainted once the dialog has closed.
    TReadData(TransferMode mode, ConfigurationImage& image, TFormReadWriteAtion* dialog,
              QWidget* repaintAfterClose = nullptr);

    // Before the job runs: what the journal line names besides the outcome, the
    // configuration file the image belongs to and the IMEI the window knows for the
    // controller on the port (the reply text of an earlier F10 or Ctrl+F5; empty when
    // none).
    void SetJournalContext(std::string file, std::string knownImei);
    // Before the job runs, with a site of the register open: `keeping` checks the
    // controller once it has named its IMEI and keeps what the transfer took; `ask` runs
    // on the window's thread when programming finds a controller bound to another site
    // (the job waits for it, and takes no answer as "no" when it is stopped meanwhile).
    // What could not be kept is shown under the result.
    void SetSiteKeeping(TransferKeeping* keeping, std::function<bool(const ControllerCheck&)> ask);

    TransferMode Mode() const { return mode_; }
    // The transfer's verdict; valid once the job has ended.
    bool Succeeded() const { return succeeded_.load(); }
    // The IMEI reply text when this transfer asked for it and got it; valid once the job
    // has ended.
    const std::string& Imei() const { return imei_; }
    // The keeper's word on the controller; empty when none was asked. Valid once the job
    // has ended.
    const std::optional<ControllerCheck>& Controller() const { return controller_; }
    // The job's work is over (the dialog is closed, or it was stopped).
    bool Ended() const { return ended_.load(); }

    // On the line's thread.
    void Run(SerialLine& line) override;
    // Any thread: the window is going in the middle of the transfer. The transfer stops
    // at its next frame (the journal says it was interrupted), a pending hand-over is
    // abandoned and the wait for "Закрыть" skipped. The caller then waits for the job's
    // end (LineOwner::Submit's future).
    void Stop() override;

Q_SIGNALS:
    // Status bar field 2: a single blank while the transfer identifies the controller,
    // then its version text. Emitted on the window's thread, in order with the dialog's
    // reports.
    void VersionShown(const QString& text);

private:
    void HandOverAndWait(std::function<void()> call);

    const TransferMode mode_;
    ConfigurationImage& image_;
    TFormReadWriteAtion* const dialog_;
    QWidget* const repaintAfterClose_; // lives as long as the window
    // Everything the job hands to the dialog, in order: dropped, not run, if this goes
    // first.
    WindowQueue reports_;
    std::atomic<bool> stop_{false};                                          // the transfer's
    std::shared_ptr<LineYield> handOverStop_ = std::make_shared<LineYield>(); // the hand-overs'
    std::atomic<bool> succeeded_{false};
    std::atomic<bool> ended_{false};
    std::string imei_; // written by the job before it ends, read after
    std::string file_;
    std::string knownImei_;
    TransferKeeping* keeping_ = nullptr;
    std::function<bool(const ControllerCheck&)> ask_;
    std::optional<ControllerCheck> controller_; // written by the job before it ends, read after
};

} // namespace tarnex::linkui
