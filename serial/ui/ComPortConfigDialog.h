#pragma once
// "Выбор COM порта": the operator picks the port the controller hangs on. OK renames
// and opens the window's port at once; the choice reaches "RODOred.cfg" at exit.
#include <QDialog>

#include <functional>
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

    // True once OK has been pressed (the port was renamed, whether it opened or not).
    bool okPressed() const { return okPressed_; }

    QComboBox* ComComboBox1 = nullptr;
    QPushButton* Button1 = nullptr; // "OK"
    QPushButton* Button2 = nullptr; // "Отмена"

private:
    void Button1Click();

    TComPort& port_;
    ErrorBox errorBox_;
    bool okPressed_ = false;
};

} // namespace tarnex::serial
