#include "link/ui/JournalDialog.h"

#include "link/BackupStore.h"
#include "link/ui/BackupsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace tarnex::linkui {

JournalDialog::JournalDialog(std::vector<JournalEntry> entries, QWidget* parent)
    : QDialog(parent), entries_(std::move(entries))
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(tr("Журнал операций"));
    resize(900, 460);

    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("JournalFilter"));
    filter_->addItem(tr("Все контроллеры"), QString());
    std::set<std::string> controllers;
    for (const auto& e : entries_)
        controllers.insert(ControllerFolderName(e.imei));
    for (const auto& c : controllers)
        filter_->addItem(ControllerDisplayName(c), QString::fromStdString(c));

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("JournalTable"));
    table_->setColumnCount(8);
    table_->setHorizontalHeaderLabels({tr("Время"), tr("Порт"), QStringLiteral("IMEI"),
                                       tr("Версия"), tr("Действие"),
                                       tr("Результат"), tr("Записано байт"),
                                       tr("Резервная копия")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] { Fill(); });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Контроллер:"), this));
    top->addWidget(filter_);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addWidget(buttons);
    Fill();
}

void JournalDialog::Fill()
{
    auto shown = FilterJournal(entries_, filter_->currentData().toString().toStdString());
    std::reverse(shown.begin(), shown.end());
    table_->setRowCount(static_cast<int>(shown.size()));
    for (int row = 0; row < static_cast<int>(shown.size()); ++row) {
        const JournalEntry& e = shown[static_cast<std::size_t>(row)];
        const QString cells[] = {
            QString::fromStdString(e.time),
            QString::fromStdString(e.port),
            QString::fromStdString(e.imei.empty() ? std::string() : ControllerFolderName(e.imei)),
            QString::fromStdString(e.version),
            QString::fromStdString(JournalActionTitle(e.action)),
            QString::fromStdString(e.result),
            QString::number(e.bytesWritten),
            QString::fromStdString(e.backup),
        };
        for (int column = 0; column < 8; ++column)
            table_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    table_->resizeColumnsToContents();
}

} // namespace tarnex::linkui
