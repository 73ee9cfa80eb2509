#include "serial/ui/ComPortConfigDialog.h"

#include "serial/ComPort.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace tarnex::serial {

TFormCOMPortConfig::TFormCOMPortConfig(TComPort& port, const std::vector<std::string>& ports, ErrorBox errorBox,
                                       QWidget* parent)
    : QDialog(parent), port_(port), errorBox_(std::move(errorBox))
{
    setObjectName(QStringLiteral("FormCOMPortConfig"));
    setWindowTitle(QStringLiteral("Выбор COM порта"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(197, 130);

    ComComboBox1 = new QComboBox(this);
    ComComboBox1->setObjectName(QStringLiteral("ComComboBox1"));
    ComComboBox1->setEditable(false);
    const QString current = QString::fromStdString(port_.Port());
    for (const std::string& name : ports)
        ComComboBox1->addItem(QString::fromStdString(name));
    ComComboBox1->setCurrentIndex(ComComboBox1->findText(current, Qt::MatchExactly));

    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(QStringLiteral("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(Button1, &QPushButton::clicked, this, &TFormCOMPortConfig::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* page = new QVBoxLayout(this);
    page->addWidget(ComComboBox1);
    page->addStretch();
    page->addLayout(buttons);
}

void TFormCOMPortConfig::Button1Click()
{
    okPressed_ = true;
    const std::string name = ComComboBox1->currentIndex() >= 0 ? ComComboBox1->currentText().toStdString() : std::string();
    try {
        std::unique_lock<std::mutex> guard;
        if (portGuard_)
            guard = portGuard_();
        port_.SetPort(name);
        port_.Open();
    } catch (const EComPort& e) {
        if (errorBox_)
            errorBox_(this, QString::fromLocal8Bit(e.what()));
        return;
    }
    if (port_.Connected())
        accept();
}

} // namespace tarnex::serial
