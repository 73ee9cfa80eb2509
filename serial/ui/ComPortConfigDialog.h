#pragma once
// "Выбор COM порта": the operator picks the port the controller hangs on, from the
// devices present (each with what the system says about it) or by typing a device path.
// OK renames and opens the window's port at once; the choice reaches "RODOred.cfg" at exit.
// Cancel after an OK that failed opens again the port that was open before.
#include "serial/SerialDevice.h"

#include <QDialog>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;

namespace tarnex {
class TComPort;
}

namespace tarnex::serialui {

class TFormCOMPortConfig : public QDialog {
    Q_OBJECT
public:
    // Shows a port failure: the port layer's message, then its cause and remedy (the
    // window passes its error box).
    using ErrorBox = std::function<void(QWidget* parent, const QString& text)>;
    // Lists the devices present; runs at the start and on "Обновить". May throw EComPort.
    using PortLister = std::function<std::vector<SerialDevice>()>;

    // The port's current name is selected; when no device present has it (a --port
    // path, the emulator of demonstration mode), it is listed first as it is.
    TFormCOMPortConfig(TComPort& port, PortLister listPorts, ErrorBox errorBox, QWidget* parent = nullptr);

    // Held while OK renames and reopens the port, so that no exchange of the live
    // monitor is in flight meanwhile.
    using PortGuard = std::function<std::unique_lock<std::mutex>()>;
    void setPortGuard(PortGuard guard) { portGuard_ = std::move(guard); }
    // True when the dialog leaves the port under the name OK gave it: accepted, or
    // cancelled after a failed OK when no port was open to go back to.
    bool portRenamed() const { return renamed_; }

    QComboBox* ComComboBox1 = nullptr; // editable: a device path may be typed
    QLabel* DeviceDetails = nullptr;   // the selected device: its node and driver
    QPushButton* RefreshButton = nullptr; // "Обновить"
    QPushButton* Button1 = nullptr; // "OK"
    QPushButton* Button2 = nullptr; // "Отмена"

    // Lists the devices again, keeping the text in the edit.
    void Refresh();
    // Cancel, Escape, the close box: after an OK that failed, the port that was open when
    // the dialog opened is opened again (a typo must not cost the working port).
    void reject() override;

private:
    void Button1Click();
    void ShowDetails();
    void FitListToEntries();
    void GoBackToTheWorkingPort();

    TComPort& port_;
    PortLister listPorts_;
    ErrorBox errorBox_;
    PortGuard portGuard_;
    QStandardItemModel* model_ = nullptr;
    // The port as the dialog found it.
    std::string workingName_;
    bool workingOpen_ = false;
    bool renamed_ = false;
};

} // namespace tarnex::serialui
