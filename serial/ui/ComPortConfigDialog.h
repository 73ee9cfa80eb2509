#pragma once
// "Выбор COM порта": the operator picks the port the controller hangs on. OK renames
// and opens the window's port at once; the choice reaches "RODOred.cfg" at exit.
#include <QDialog>

#include <functional>
#include <mutex>
#include <string>
#include <vector>

class QComboBox;
class QPushButton;

namespace tarnex {
class TComPort;
}

namespace tarnex::serial {

class TFormCOMPortConfig : public QDialog {
    Q_OBJECT
public:
    // Shows an EComPort message (the window passes its error box).
    using ErrorBox = std::function<void(QWidget* parent, const QString& text)>;

    // `ports`: the names EnumComPorts offered; the port's current name is selected
    // when it is among them, else nothing is.
    TFormCOMPortConfig(TComPort& port, const std::vector<std::string>& ports, ErrorBox errorBox,
                       QWidget* parent = nullptr);

    // Held while OK renames and reopens the port, so that no exchange of the live
    // monitor is in flight meanwhile.
    using PortGuard = std::function<std::unique_lock<std::mutex>()>;
    void setPortGuard(PortGuard guard) { portGuard_ = std::move(guard); }

    // True once OK has been pressed (the port was renamed, whether it opened or not).
    bool okPressed() const { return okPressed_; }

    QComboBox* ComComboBox1 = nullptr;
    QPushButton* Button1 = nullptr; // "OK"
    QPushButton* Button2 = nullptr; // "Отмена"

private:
    void Button1Click();

    TComPort& port_;
    ErrorBox errorBox_;
    PortGuard portGuard_;
    bool okPressed_ = false;
};

} // namespace tarnex::serial
