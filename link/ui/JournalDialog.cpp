/*
 * Builds the operation-journal dialog from a controller filter, a read-only table, a note label
 * and export and close buttons, and fills it from a JournalReader that walks the journal backwards
 * from its end. Restart clears the table, opens a new reader and loads one page. LoadMore reads
 * entries until it has added the requested number of rows or reaches the journal's start, and adds
 * each controller it meets to the filter. Scrolling to the bottom loads the next page, and
 * changing the filter starts again from the end. After each page ShowNote reports the reader's
 * error and any skipped lines.
 */
#include "link/ui/JournalDialog.h"

#include "link/BackupStore.h"
#include "link/ui/BackupsDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::linkui {

namespace {

// Must equal the count of header labels and of cells built in LoadMore, which are nine each.
constexpr int kColumns = 9;
// Long results and paths are cut at this width (their tooltip holds the whole text), so
// the file column stays in sight.
constexpr int kMaxColumnWidth = 280;

} // namespace

JournalDialog::JournalDialog(std::filesystem::path file, QWidget* parent) : QDialog(parent), file_(std::move(file))
{
    setObjectName(QStringLiteral("JournalDialog"));
    setWindowTitle(tr("Журнал операций"));
    resize(1100, 480);

    filter_ = new QComboBox(this);
    filter_->setObjectName(QStringLiteral("JournalFilter"));
    filter_->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The empty data makes ChosenController return an empty string for this item, which stands for
    // all controllers.
    filter_->addItem(tr("Все контроллеры"), QString());

    table_ = new QTableWidget(this);
    table_->setObjectName(QStringLiteral("JournalTable"));
    table_->setColumnCount(kColumns);
    table_->setHorizontalHeaderLabels({tr("Время"), tr("Порт"), QStringLiteral("IMEI"), tr("Версия"),
                                       tr("Действие"), tr("Результат"), tr("Записано байт"),
                                       tr("Резервная копия"), tr("Файл")});
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->verticalHeader()->setVisible(false);
    table_->setWordWrap(false); // a cut cell ends in "…"; its tooltip holds the whole text
    table_->horizontalHeader()->setStretchLastSection(true);

    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("JournalNote"));
    note_->setTextFormat(Qt::PlainText);
    note_->setWordWrap(true);
    note_->hide();

    auto* buttons = new QDialogButtonBox(this);
    export_ = buttons->addButton(tr("Экспорт CSV…"), QDialogButtonBox::ActionRole);
    export_->setObjectName(QStringLiteral("JournalExport"));
    export_->setToolTip(tr("Сохранить записи выбранного контроллера в файл CSV для таблиц"));
    buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(export_, &QPushButton::clicked, this, &JournalDialog::ExportRequested);
    // Rows already shown were filtered by the old choice, so the journal is read again from its
    // end.
    connect(filter_, &QComboBox::currentIndexChanged, this, [this] { Restart(); });
    // The next page is read when the list is scrolled to its end.
    connect(table_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        // Once atStart_ is set, reaching the bottom loads nothing more.
        if (value == table_->verticalScrollBar()->maximum() && !atStart_)
            LoadMore();
    });

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(tr("Контроллер:"), this));
    top->addWidget(filter_);
    top->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(table_, 1);
    layout->addWidget(note_);
    layout->addWidget(buttons);
    // Loads the first page so the dialog opens with the newest entries and lists the controllers
    // seen in them.
    Restart();
}

JournalDialog::~JournalDialog() = default;

std::string JournalDialog::ChosenController() const
{
    return filter_->currentData().toString().toStdString();
}

void JournalDialog::Restart()
{
    table_->setRowCount(0);
    // A new reader starts again at the journal's end, and the old one is dropped along with its
    // position.
    reader_ = std::make_unique<JournalReader>(file_);
    atStart_ = false;
    LoadMore();
    // Widths are fitted to the first page only and then capped at kMaxColumnWidth, and later pages
    // keep them.
    table_->resizeColumnsToContents();
    for (int column = 0; column < kColumns; ++column)
        table_->setColumnWidth(column, std::min(table_->columnWidth(column), kMaxColumnWidth));
}

bool JournalDialog::LoadMore(int rows)
{
    const std::string controller = ChosenController();
    // Only rows shown count toward `rows`, so under a filter one page may read many more entries
    // and stops short only at the journal's start.
    for (int added = 0; added < rows;) {
        JournalEntry e;
        if (!reader_->Previous(e)) {
            atStart_ = true;
            break;
        }
        // Every entry read, whether shown or not, adds its controller, so the filter list grows as
        // older entries are read.
        AddController(ControllerFolderName(e.imei));
        if (!InJournalFilter(e, controller))
            continue;
        const QString cells[kColumns] = {
            QString::fromStdString(e.time),
            QString::fromStdString(e.port),
            QString::fromStdString(e.imei.empty() ? std::string() : ControllerFolderName(e.imei)),
            QString::fromStdString(e.version),
            QString::fromStdString(JournalActionTitle(e.action)),
            QString::fromStdString(e.result),
            QString::number(e.bytesWritten),
            QFile::decodeName(e.backup.c_str()),
            QFile::decodeName(e.file.c_str()),
        };
        const int row = table_->rowCount();
        table_->insertRow(row);
        for (int column = 0; column < kColumns; ++column) {
            auto* item = new QTableWidgetItem(cells[column]);
            item->setToolTip(cells[column]);
            table_->setItem(row, column, item);
        }
        ++added;
    }
    ShowNote();
    // For example, after 500 rows with older entries still left, this returns true and atStart_
    // stays false.
    return !atStart_;
}

void JournalDialog::AddController(const std::string& folder)
{
    // A folder already listed is skipped, so the combo never holds duplicates.
    if (!controllers_.insert(folder).second)
        return;
    // In name order after "Все контроллеры"; the choice stays as it is.
    const QSignalBlocker quiet(filter_);
    // The scan starts at 1 to keep the all-controllers item first. With items [all, "a", "c"], the
    // folder "b" stops at 2.
    int at = 1;
    while (at < filter_->count() && filter_->itemData(at).toString().toStdString() < folder)
        ++at;
    filter_->insertItem(at, ControllerDisplayName(folder), QString::fromStdString(folder));
}

void JournalDialog::ShowNote()
{
    QStringList lines;
    if (reader_->Error())
        lines << QString::fromStdString(reader_->Error().Text());
    if (reader_->Skipped() > 0)
        lines << QString::fromStdString(SkippedJournalLinesNote(reader_->Skipped()));
    note_->setText(lines.join(QLatin1Char('\n')));
    // The label stays hidden when there is neither an error nor any skipped line.
    note_->setVisible(!lines.isEmpty());
}

} // namespace tarnex::linkui
