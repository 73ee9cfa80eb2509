/*
 * Builds the backups window from a BackupStore listing. Each run of entries with the same
 * controller becomes one top-level row, and each backup becomes a child row that keeps its full
 * path under kPathRole. Making a child row current enables both buttons. Open (the button or a
 * double click) stores the path in chosen_ and ends the dialog with kOpen. Compare emits
 * CompareRequested and leaves the window open. Group rows carry no path, so they leave the buttons
 * disabled and make Choose do nothing.
 */
#include "link/ui/BackupsDialog.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace tarnex::linkui {

namespace {

// Child rows keep the full backup path under this role in column 0; group rows have none, so
// SelectedPath is empty for them.
constexpr int kPathRole = Qt::UserRole;

QString FromPath(const std::filesystem::path& path)
{
    // decodeName turns the native bytes of the path into a QString using the file system's
    // encoding.
    return QFile::decodeName(path.c_str());
}

} // namespace

QString ControllerDisplayName(const std::string& folder)
{
    // The two reserved folder names get readable captions; any other folder name is shown as it
    // stands.
    if (folder == kUnknownController)
        return BackupsDialog::tr("IMEI неизвестен");
    if (folder == kImageFolder)
        return BackupsDialog::tr("Конфигурация программы");
    return QString::fromStdString(folder);
}

BackupsDialog::BackupsDialog(const BackupStore& store, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("BackupsDialog"));
    setWindowTitle(tr("Резервные копии"));
    resize(640, 420);

    auto* where = new QLabel(tr("Папка: ") + FromPath(store.root()), this);
    where->setTextFormat(Qt::PlainText);
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);

    list_ = new QTreeWidget(this);
    list_->setObjectName(QStringLiteral("BackupList"));
    list_->setHeaderLabels({tr("Контроллер, время"), tr("Файл")});
    list_->setRootIsDecorated(true);
    list_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    QTreeWidgetItem* group = nullptr;
    std::string groupName;
    for (const BackupEntry& entry : store.List()) {
        // A new group starts whenever the controller differs from the previous entry's, so one
        // controller's entries form one group only if List() returns them next to each other.
        if (group == nullptr || entry.controller != groupName) {
            groupName = entry.controller;
            group = new QTreeWidgetItem(list_, {ControllerDisplayName(entry.controller)});
            // Only the enabled flag is set, so a group row cannot be selected.
            group->setFlags(Qt::ItemIsEnabled);
            group->setExpanded(true);
        }
        auto* item = new QTreeWidgetItem(group, {QString::fromStdString(entry.time),
                                                 FromPath(entry.path.filename())});
        // Column 1 shows just the file name; the full path lives in the item data and the tooltip.
        item->setData(0, kPathRole, FromPath(entry.path));
        item->setToolTip(1, FromPath(entry.path));
    }
    auto* none = new QLabel(tr("Резервных копий пока нет: они сохраняются при каждом чтении "
                                "конфигурации контроллера."),
                            this);
    none->setWordWrap(true);
    // Set once here: the label shows only when the store listed no backups.
    none->setVisible(list_->topLevelItemCount() == 0);

    auto* buttons = new QDialogButtonBox(this);
    // The AcceptRole button fires the box's accepted signal, which is routed through Choose below
    // rather than straight to accept.
    open_ = buttons->addButton(tr("Открыть в программе"), QDialogButtonBox::AcceptRole);
    open_->setObjectName(QStringLiteral("OpenBackup"));
    open_->setToolTip(tr("Заменить текущую конфигурацию копией; текущая сохраняется как резервная копия"));
    open_->setEnabled(false);
    compare_ = buttons->addButton(tr("Сравнить с программой"), QDialogButtonBox::ActionRole);
    compare_->setObjectName(QStringLiteral("CompareBackup"));
    compare_->setToolTip(tr("Показать параметры, которыми текущая конфигурация отличается от копии"));
    compare_->setEnabled(false);
    buttons->addButton(tr("Закрыть"), QDialogButtonBox::RejectRole);

    connect(list_, &QTreeWidget::currentItemChanged, this, [this] {
        open_->setEnabled(!SelectedPath().isEmpty());
        compare_->setEnabled(!SelectedPath().isEmpty());
    });
    connect(list_, &QTreeWidget::itemDoubleClicked, this, [this] { Choose(kOpen); });
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Choose(kOpen); });
    connect(compare_, &QPushButton::clicked, this, [this] {
        if (const QString path = SelectedPath(); !path.isEmpty())
            Q_EMIT CompareRequested(path);
    });
    // Closing ends the dialog as Rejected, and chosen_ stays as it was, empty unless Choose had
    // set it.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(where);
    layout->addWidget(list_, 1);
    layout->addWidget(none);
    layout->addWidget(buttons);
}

void BackupsDialog::Choose(int result)
{
    // Done only when a backup row is current; pressing open or double-clicking while a group row
    // is current keeps the window open.
    chosen_ = SelectedPath();
    if (!chosen_.isEmpty())
        done(result);
}

QString BackupsDialog::SelectedPath() const
{
    const QTreeWidgetItem* item = list_->currentItem();
    // Empty when nothing is current or the current row is a group row.
    return item != nullptr ? item->data(0, kPathRole).toString() : QString();
}

} // namespace tarnex::linkui
