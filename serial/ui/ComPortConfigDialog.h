#pragma once
// "Выбор COM порта": the operator picks the port the controller hangs on, from the
// devices present (each with what the system says about it) or by typing a device path.
// OK renames and opens the window's port at once, as a job on its line (after the live
// monitor's exchange in flight); the choice reaches "RODOred.cfg" at exit. Cancel after
// an OK that failed opens again the port that was open before.
#include "serial/SerialDevice.h"

#include <QDialog>

#include <functional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QStandardItemModel;

namespace tarnex {
class LineOwner;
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

    // The port is the line's ComPort1. Its current name is selected; when no device
    // present has it (a --port path, the emulator of demonstration mode), it is listed
    // first as it is.
    TFormCOMPortConfig(LineOwner& line, PortLister listPorts, ErrorBox errorBox, QWidget* parent = nullptr);
    // True when the dialog leaves the port under the name OK gave it: accepted, or
    // cancelled after a failed OK when no port was open to go back to.
    bool PortRenamed() const { return renamed_; }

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

    LineOwner& line_;
    PortLister listPorts_;
    ErrorBox errorBox_;
    QStandardItemModel* model_ = nullptr;
    // The port as the dialog found it.
    std::string workingName_;
    bool workingOpen_ = false;
    bool renamed_ = false;
};

} // namespace tarnex::serialui
