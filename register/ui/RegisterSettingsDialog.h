#pragma once
// "Настройка" → "Реестр объектов…": which register the window keeps its sites in, the
// default SQLite file or another one, or a team's PostgreSQL database named by a libpq
// connection string or service name. The dialog says that no password is kept and how
// PostgreSQL gets one, and refuses a connection text that holds one.
#include "register/ui/RegisterChoice.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tarnex::regui {

class RegisterSettingsDialog : public QDialog {
    Q_OBJECT
public:
    // `inUse`: the register the window uses now and where that choice came from.
    RegisterSettingsDialog(const WindowRegister& inUse, QWidget* parent = nullptr);

    // The choice to keep, once accepted: empty for the default file.
    QString ChosenText() const { return chosen_; }

    QRadioButton* DefaultButton() const { return default_; }
    QRadioButton* OtherButton() const { return other_; }
    QLineEdit* TextEdit() const { return text_; }
    QLabel* Problem() const { return problem_; }
    QLabel* OverrideNote() const { return override_; }
    QPushButton* OkButton() const { return ok_; }

    // What OK does: the text is checked and the dialog ends only when it names a register.
    void Submit();

private:
    QRadioButton* default_;
    QRadioButton* other_;
    QLineEdit* text_;
    QLabel* problem_;
    QLabel* override_;
    QPushButton* ok_;
    QString chosen_;
};

} // namespace tarnex::regui
