/*
 * A dialog for choosing the line's serial port. An editable combo box lists the devices found, and
 * a label under it shows the details of the entry that matches the text. Refresh rebuilds the list
 * and keeps the typed text. OK closes the port and reopens it under the typed name through the
 * line owner's Run, and accepts only once the port reports connected. Cancel, or closing the
 * window after an OK that failed, reopens the port under the name it had when the dialog opened,
 * if it was open then.
 */
#include "serial/ui/ComPortConfigDialog.h"

#include "link/LineOwner.h"
#include "serial/ui/PortDescriptions.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace tarnex::serialui {

namespace {

// These roles sit above Qt::UserRole, so they never clash with Qt's own roles.
constexpr int kNameRole = Qt::UserRole + 1;
constexpr int kDescriptionRole = Qt::UserRole + 2;
constexpr int kDetailsRole = Qt::UserRole + 3;
constexpr int kMinimumWidth = 420;

// The list shows "name — description"; the edit (and the port) get the name alone.
class PortListModel : public QStandardItemModel {
public:
    using QStandardItemModel::QStandardItemModel;

    // EditRole gives the bare name, so picking an entry puts only the name in the edit.
    // DisplayRole joins the name and the description with a dash, and the tooltip shows the
    // details.
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (role == Qt::EditRole)
            return QStandardItemModel::data(index, kNameRole);
        if (role == Qt::DisplayRole)
            return QStringLiteral("%1  —  %2")
                .arg(QStandardItemModel::data(index, kNameRole).toString(),
                     QStandardItemModel::data(index, kDescriptionRole).toString());
        if (role == Qt::ToolTipRole)
            return QStandardItemModel::data(index, kDetailsRole);
        return QStandardItemModel::data(index, role);
    }
};

QStandardItem* MakeItem(const QString& name, const QString& description, const QString& details)
{
    // The item is returned unowned; appendRow in Refresh hands it to the model.
    auto* item = new QStandardItem;
    item->setData(name, kNameRole);
    item->setData(description, kDescriptionRole);
    item->setData(details, kDetailsRole);
    item->setEditable(false);
    return item;
}

} // namespace

TFormCOMPortConfig::TFormCOMPortConfig(LineOwner& line, PortLister listPorts, ErrorBox errorBox, QWidget* parent)
    : QDialog(parent), line_(line), listPorts_(std::move(listPorts)), errorBox_(std::move(errorBox)),
      workingName_(line.ComPort1.Port()), workingOpen_(line.ComPort1.Connected())
{
    setObjectName(QStringLiteral("FormCOMPortConfig"));
    setWindowTitle(tr("Выбор COM порта"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    ComComboBox1 = new QComboBox(this);
    ComComboBox1->setObjectName(QStringLiteral("ComComboBox1"));
    ComComboBox1->setEditable(true);
    // What is typed is what is opened: no completion, no list entry made from it.
    ComComboBox1->setCompleter(nullptr);
    ComComboBox1->setInsertPolicy(QComboBox::NoInsert);
    // Parented to the combo box, so the model is deleted with it.
    model_ = new PortListModel(ComComboBox1);
    ComComboBox1->setModel(model_);

    DeviceDetails = new QLabel(this);
    DeviceDetails->setObjectName(QStringLiteral("DeviceDetails"));
    DeviceDetails->setTextFormat(Qt::PlainText);
    DeviceDetails->setForegroundRole(QPalette::PlaceholderText);
    DeviceDetails->setWordWrap(true);

    RefreshButton = new QPushButton(tr("Обновить"), this);
    RefreshButton->setObjectName(QStringLiteral("RefreshButton"));
    // With autoDefault off, Enter triggers OK rather than Refresh.
    RefreshButton->setAutoDefault(false);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setDefault(true);
    Button2 = new QPushButton(tr("Отмена"), this);
    Button2->setObjectName(QStringLiteral("Button2"));
    connect(RefreshButton, &QPushButton::clicked, this, &TFormCOMPortConfig::Refresh);
    connect(Button1, &QPushButton::clicked, this, &TFormCOMPortConfig::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // Both signals are wired because either typing or picking a row can change whether the edit
    // text matches a row.
    connect(ComComboBox1, &QComboBox::currentTextChanged, this, &TFormCOMPortConfig::ShowDetails);
    connect(ComComboBox1, &QComboBox::currentIndexChanged, this, &TFormCOMPortConfig::ShowDetails);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(RefreshButton);
    buttons->addStretch();
    buttons->addWidget(Button1);
    buttons->addWidget(Button2);
    auto* page = new QVBoxLayout(this);
    page->addWidget(ComComboBox1);
    page->addWidget(DeviceDetails);
    page->addStretch();
    page->addLayout(buttons);

    // Set before Refresh, which reads currentText as the name to select again.
    ComComboBox1->setEditText(QString::fromStdString(workingName_));
    Refresh();
    ShowDetails();
    setFixedSize(std::max(kMinimumWidth, sizeHint().width()), sizeHint().height());
}

void TFormCOMPortConfig::Refresh()
{
    // Saved first because clearing the model and setting the index replace the edit text.
    const QString typed = ComComboBox1->currentText();
    std::vector<SerialDevice> devices;
    try {
        devices = listPorts_ ? listPorts_() : TComPort::ListPorts();
    } catch (const EComPort& e) {
        if (errorBox_)
            errorBox_(this, QString::fromLocal8Bit(e.what()));
    }
    model_->clear();
    // The port as the dialog found it, also after an OK that failed renamed it.
    const QString current = QString::fromStdString(workingName_);
    bool currentListed = false;
    for (const SerialDevice& d : devices)
        currentListed = currentListed || QString::fromStdString(d.name) == current;
    // The port in use stays choosable even when no device list carries its name (an
    // emulator's link outside /dev, a path given in full, an adapter pulled meanwhile).
    if (!currentListed && !current.isEmpty()) {
        // When DescribePort finds nothing, the entry still appears, with a not-listed text and no
        // details.
        const std::optional<SerialDevice> there = TComPort::DescribePort(current.toStdString());
        model_->appendRow(there ? MakeItem(current, DescribeDevice(*there), DeviceDetailsText(*there))
                                : MakeItem(current, NotListedText(), QString()));
    }
    for (const SerialDevice& d : devices)
        model_->appendRow(MakeItem(QString::fromStdString(d.name), DescribeDevice(d), DeviceDetailsText(d)));
    FitListToEntries();

    // The last row whose name equals the typed text wins. With no match, -1 clears the selection,
    // and setEditText then puts the typed text back.
    int selected = -1;
    for (int row = 0; row < model_->rowCount(); ++row)
        if (model_->item(row)->data(kNameRole).toString() == typed)
            selected = row;
    ComComboBox1->setCurrentIndex(selected);
    ComComboBox1->setEditText(typed);
}

void TFormCOMPortConfig::FitListToEntries()
{
    // A by-id name with its model is long: the open list is as wide as its longest entry
    // (the screen permitting), and an entry too long even so loses its end, not its middle.
    QAbstractItemView* view = ComComboBox1->view();
    view->setTextElideMode(Qt::ElideRight);
    // The scroll bar's width is added so that the vertical bar does not cover the end of the
    // widest entry.
    const int scrollBar = view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(view->sizeHintForColumn(0) + 2 * view->frameWidth() + scrollBar);
}

void TFormCOMPortConfig::ShowDetails()
{
    const int row = ComComboBox1->currentIndex();
    // Details are shown only while the edit text equals the selected row's name exactly; any edit
    // that breaks the match clears them.
    const bool matches = row >= 0 && ComComboBox1->itemData(row, kNameRole).toString() == ComComboBox1->currentText();
    DeviceDetails->setText(matches ? ComComboBox1->itemData(row, kDetailsRole).toString() : QString());
}

void TFormCOMPortConfig::Button1Click()
{
    // Set before the attempt, so that cancelling after a failed OK still restores the working
    // port.
    renamed_ = true;
    const std::string name = ComComboBox1->currentText().trimmed().toStdString();
    TComPort& port = line_.ComPort1;
    std::optional<EComPort> failure;
    // Exceptions are caught inside the callback and carried out in failure, which is checked once
    // Run returns.
    line_.Run([&](SerialLine&) {
        try {
            // The port already chosen, chosen again: opened afresh, whatever became of it.
            if (name == port.Port())
                port.Close();
            port.SetPort(name);
            port.Open();
        } catch (const EComPort& e) {
            failure = e;
        }
    });
    if (failure) {
        QString text = QString::fromLocal8Bit(failure->what());
        const int error = failure->Code == EComPort::Open ? 0 : failure->WinCode;
        if (const std::string trouble = port.TroubleText(error); !trouble.empty())
            text += QStringLiteral("\n\n") + QString::fromStdString(trouble);
        if (errorBox_)
            errorBox_(this, text);
        return;
    }
    // An Open that throws nothing but leaves the port not connected keeps the dialog open, with no
    // message.
    if (port.Connected())
        accept();
}

void TFormCOMPortConfig::reject()
{
    GoBackToTheWorkingPort();
    QDialog::reject();
}

void TFormCOMPortConfig::GoBackToTheWorkingPort()
{
    // There is nothing to restore when OK was never pressed, or when the port was closed as the
    // dialog opened.
    if (!renamed_ || !workingOpen_)
        return;
    // Cleared first, so a second call does nothing.
    renamed_ = false;
    TComPort& port = line_.ComPort1;
    // The port is already open under its working name and is left as it is.
    if (port.Connected() && port.Port() == workingName_)
        return;
    line_.Run([&](SerialLine&) {
        try {
            port.Close();
            port.SetPort(workingName_);
            port.Open();
        } catch (const EComPort&) {
            // Gone meanwhile: closed under its own name; the status bar says "NC" and
            // why, and the monitor opens it when the device is back.
        }
    });
}

} // namespace tarnex::serialui
