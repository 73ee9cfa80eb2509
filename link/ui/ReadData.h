#pragma once
// TReadData: the thread of one transfer. It runs the transfer engine, hands every report
// to the dialog in order (queued calls), waits only for the two hand-overs that must be
// done before it goes on (enabling "Закрыть", showing "Скопировать в буфер"), keeps the
// line drained until the operator closes the dialog, and then closes it.
#include "link/TransferEngine.h"

#include <QThread>

#include <atomic>
#include <functional>

namespace tarnex::ui {

class TFormReadWriteAtion;

class TReadData : public QThread {
    Q_OBJECT
public:
    // `dialog` must exist before the thread starts and outlive it. `showVersion` runs on
    // the GUI thread with the text for status bar field 2; `repaintAfterClose`, if set,
    // is the window repainted once the dialog has closed.
    TReadData(TransferMode mode, SerialLine& line, ConfigurationImage& image,
              TFormReadWriteAtion* dialog, std::function<void(const QString&)> showVersion,
              QWidget* repaintAfterClose = nullptr);
    // Ends the thread (see Finish) before the object goes.
    ~TReadData() override;

    TransferMode Mode() const { return mode_; }
    // The engine's verdict; valid once the thread has finished.
    bool Succeeded() const { return succeeded_.load(); }

    // GUI thread. Waits for the thread's end. Normally it is ending already (it has
    // closed the dialog); when the application is leaving in the middle of a transfer, it
    // is asked to stop and to skip the wait for "Закрыть", and the GUI thread keeps
    // serving the thread's hand-overs while it waits, so the two never wait on each other.
    void Finish();

protected:
    void run() override;

private:
    // Runs `call` on the GUI thread and waits for it, unless the transfer is being stopped.
    void HandOverAndWait(std::function<void()> call);

    const TransferMode mode_;
    SerialLine& line_;
    ConfigurationImage& image_;
    TFormReadWriteAtion* const dialog_;
    std::function<void(const QString&)> showVersion_;
    QWidget* const repaintAfterClose_; // lives as long as the window
    std::atomic<bool> stop_{false};
    std::atomic<bool> succeeded_{false};
};

} // namespace tarnex::ui
