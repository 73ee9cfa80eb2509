#pragma once
// "О программе": the program's name, its version and the controller version it supports.
#include <QDialog>

namespace tarnex::app {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    explicit AboutBox(QWidget* parent = nullptr);
};

} // namespace tarnex::app
