#pragma once
// "Передача данных": the modal progress dialog of a transfer. The transfer (a job on the
// line's thread, TReadData) fills it through queued calls and is the only one that
// closes it; the operator's buttons only raise CloseRequested.
#include "link/TransferEngine.h"

#include <QDialog>

#include <atomic>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

namespace tarnex::linkui {

class TFormReadWriteAtion : public QDialog {
    Q_OBJECT
public:
    explicit TFormReadWriteAtion(QWidget* parent = nullptr);

    QFrame* Bevel1;
    QLabel* ActionName;
    QProgressBar* ProgressBar;
    // The whole transfer's progress and time left, between the step label and its bar.
    QLabel* TransferTime;
    // Below the result: what it means, where that is known (a controller's error code).
    QLabel* ResultNote;
    QPushButton* Button1; // "Закрыть"
    QPushButton* Button2; // "Скопировать в буфер"

    // Set by either button (through RequestClose, which also wakes the waiting job),
    // read by the transfer on the line's thread.
    std::atomic<bool> CloseRequested{false};

    // GUI thread only; the transfer reaches them through queued calls.
    void SetLabel(const QString& text, LabelColour colour);
    void SetProgress(int position, int maximum);
    void SetTransferTime(const QString& text);
    void SetNote(const QString& text); // empty: no note
    void EnableClose();    // "Закрыть" enabled and focused
    void ShowCopyButton(); // after a successful IMEI read
    void CloseByThread();  // ends the modal loop

    void reject() override; // Esc must not close it
    // Hidden by anyone but the transfer (the application is being ended from
    // outside): `abandoned` is emitted first, once, so that a direct connection can end
    // the transfer before the window's exit sequence touches the image.
    void setVisible(bool visible) override;

Q_SIGNALS:
    void Abandoned();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void CopyLabelAndClose();
    void FitLabel();
    bool closingByThread_ = false;
    bool abandoned_ = false;
};

} // namespace tarnex::linkui
