#pragma once
// TReadData: the thread of one transfer. It runs the transfer engine, hands every report
// to the dialog in order (queued calls), waits only for the two hand-overs that must be
// done before it goes on (enabling "Закрыть", showing "Скопировать в буфер"), keeps the
// line drained until the operator closes the dialog, and then closes it. Its waits for
// the GUI thread are the live monitor's abandonable hand-overs, so stopping it from the
// GUI thread never waits on that same thread.
#include "link/TransferEngine.h"
#include "link/TransferRecord.h"
#include "monitor/HandOver.h"

#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace tarnex::linkui {

class TFormReadWriteAtion;

class TReadData : public QThread {
    Q_OBJECT
public:
    // `dialog` must exist before the thread starts and outlive it. `showVersion` runs on
    // the GUI thread with the text for status bar field 2; `repaintAfterClose`, if set,
    // is the window repainted once the dialog has closed.
    // Every transfer leaves its journal line; a read and programming only what differs
    // keep the controller's backup.
    TReadData(TransferAction action, SerialLine& line, ConfigurationImage& image,
              TFormReadWriteAtion* dialog, std::function<void(const QString&)> showVersion,
              QWidget* repaintAfterClose = nullptr);
    TReadData(TransferMode mode, SerialLine& line, ConfigurationImage& image,
              TFormReadWriteAtion* dialog, std::function<void(const QString&)> showVersion,
              QWidget* repaintAfterClose = nullptr)
        : TReadData(ActionOf(mode), line, image, dialog, std::move(showVersion), repaintAfterClose)
    {
    }
    // Ends the thread (see Finish) before the object goes.
    ~TReadData() override;

    // Before start: what the journal line names besides the outcome, the configuration
    // file the image belongs to and the IMEI the window knows for the controller on the
    // port (the reply text of an earlier F10 or Ctrl+F5; empty when none).
    void SetJournalContext(std::string file, std::string knownImei)
    {
        file_ = std::move(file);
        knownImei_ = std::move(knownImei);
    }

    TransferAction Action() const { return action_; }
    // The engine's verdict; valid once the thread has finished.
    bool Succeeded() const { return succeeded_.load(); }
    // The IMEI reply text when the transfer asked for it and got it; valid once the
    // thread has finished.
    const std::string& Imei() const { return imei_; }

    // GUI thread. Waits for the thread's end. Normally it is ending already (it has
    // closed the dialog); when the application is leaving in the middle of a transfer, it
    // is asked to stop: the engine stops at its next step, a pending hand-over is
    // abandoned and the wait for "Закрыть" skipped.
    void Finish();

protected:
    void run() override;

private:
    // Runs `call` on the GUI thread and waits for it, unless the transfer is being stopped.
    void HandOverAndWait(std::function<void()> call);

    class DialogDispatcher : public MonitorDispatcher {
    public:
        explicit DialogDispatcher(TFormReadWriteAtion* dialog) : dialog_(dialog) {}
        void Post(std::function<void()> task) override;

    private:
        TFormReadWriteAtion* const dialog_;
    };

    const TransferAction action_;
    SerialLine& line_;
    ConfigurationImage& image_;
    TFormReadWriteAtion* const dialog_;
    std::function<void(const QString&)> showVersion_;
    QWidget* const repaintAfterClose_; // lives as long as the window
    DialogDispatcher dispatcher_;
    std::atomic<bool> stop_{false};                                  // the engine's
    std::shared_ptr<MonitorStop> handOverStop_ = std::make_shared<MonitorStop>(); // the hand-overs'
    std::atomic<bool> succeeded_{false};
    std::string imei_; // written by the thread before it ends, read after
    std::string file_;
    std::string knownImei_;
};

} // namespace tarnex::linkui
