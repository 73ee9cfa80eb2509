/*
 * Shows one site's version history and compares or restores its versions. Load fetches the list
 * through the service's Post, fills versions_ newest first and selects the newest. Each selection
 * change runs Compare, which sets one version against its parent or two against each other,
 * fetches any images images_ lacks, and lets ShowImages fill the differences table from
 * DifferenceRows. RestoreChosen commits the chosen version's image as a new version with the shown
 * newest as parent, waits for the outcome, reports it in the notice and loads the history again.
 * pending_ counts the replies still awaited.
 */
#include "register/ui/VersionHistoryDialog.h"

#include "register/ui/VersionDifferences.h"

#include <QDateTime>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace tarnex::regui {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

QTableWidgetItem* Cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Selectable but never editable; the tooltip repeats the text for columns too narrow to show
    // it.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    item->setToolTip(text);
    return item;
}

// "2025-03-01T14:05:07+03:00" as the operator reads it, in the time it was saved at.
QString ShownTime(const std::string& stored)
{
    const QDateTime time = QDateTime::fromString(Q(stored), Qt::ISODate);
    // A time that does not parse is shown exactly as stored.
    return time.isValid() ? time.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")) : Q(stored);
}

QTableWidget* Table(QWidget* parent, const char* name, const QStringList& headings)
{
    auto* table = new QTableWidget(0, static_cast<int>(headings.size()), parent);
    table->setObjectName(QString::fromLatin1(name));
    table->setHorizontalHeaderLabels(headings);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    return table;
}

} // namespace

VersionHistoryDialog::VersionHistoryDialog(RegisterService& service, long long site, const QString& siteName,
                                           QWidget* parent)
    : QDialog(parent), service_(service), site_(site), siteName_(siteName)
{
    setObjectName(QStringLiteral("VersionHistoryDialog"));
    setWindowTitle(tr("История объекта «%1»").arg(siteName));

    versions_ = Table(this, "VersionTable",
                      {tr("Версия"), tr("Время"), tr("Оператор"), tr("Действие"), tr("Комментарий"), tr("Из версии")});
    // Extended selection lets the operator pick two rows to compare.
    versions_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* header = versions_->horizontalHeader();
    for (int column : {kColumnNumber, kColumnTime, kColumnOperator, kColumnAction, kColumnParents})
        header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(kColumnComment, QHeaderView::Stretch);
    // Load and ChooseVersions block these signals while they change rows, then call Compare and
    // UpdateButtons once themselves.
    connect(versions_, &QTableWidget::itemSelectionChanged, this, [this] {
        Compare();
        UpdateButtons();
    });

    comparison_ = new QLabel(this);
    comparison_->setObjectName(QStringLiteral("ComparisonLabel"));
    comparison_->setTextFormat(Qt::PlainText);
    // The last two headings stay empty until ShowImages puts the compared version numbers there.
    differences_ = Table(this, "VersionDifferences", {tr("Узел"), tr("Параметр"), QString(), QString()});
    differences_->setSelectionMode(QAbstractItemView::SingleSelection);
    QHeaderView* columns = differences_->horizontalHeader();
    columns->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(1, QHeaderView::Stretch);
    columns->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    columns->setSectionResizeMode(3, QHeaderView::ResizeToContents);

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("HistoryNotice"));
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->hide();

    auto* buttons = new QDialogButtonBox(this);
    restore_ = buttons->addButton(tr("&Восстановить"), QDialogButtonBox::ActionRole);
    restore_->setObjectName(QStringLiteral("RestoreButton"));
    restore_->setAutoDefault(false);
    QPushButton* close = buttons->addButton(tr("&Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    connect(restore_, &QPushButton::clicked, this, &VersionHistoryDialog::RestoreChosen);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(&service_, &RegisterService::AccessKnown, this, &VersionHistoryDialog::UpdateButtons);

    auto* lower = new QWidget(this);
    auto* lowerLayout = new QVBoxLayout(lower);
    lowerLayout->setContentsMargins(0, 0, 0, 0);
    lowerLayout->addWidget(comparison_);
    lowerLayout->addWidget(differences_, 1);
    auto* split = new QSplitter(Qt::Vertical, this);
    split->addWidget(versions_);
    split->addWidget(lower);
    split->setChildrenCollapsible(false);
    auto* page = new QVBoxLayout(this);
    page->addWidget(split, 1);
    page->addWidget(notice_);
    page->addWidget(buttons);
    resize(920, 620);

    UpdateButtons();
    Load();
}

void VersionHistoryDialog::Load()
{
    // Raised before the request and lowered in its reply, failed or not; on failure the table
    // keeps its old rows.
    ++pending_;
    const long long site = site_;
    service_.Post<std::vector<reg::VersionInfo>>(
        this, [site](reg::Register& reg) { return reg.History(site); },
        [this](reg::Outcome<std::vector<reg::VersionInfo>> history) {
            --pending_;
            if (!history.ok()) {
                ShowNotice(Q(history.error.message));
                return;
            }
            history_ = std::move(*history);
            // Without the blocker, each row replaced would set off Compare against a half-filled
            // table.
            const QSignalBlocker quiet(versions_);
            versions_->setRowCount(static_cast<int>(history_.size()));
            // Newest first: that is what the operator looks for.
            for (int row = 0; row < versions_->rowCount(); ++row) {
                // Row 0 holds history_'s last entry, which the rest of the code also treats as the
                // newest.
                const reg::VersionInfo& v = history_[history_.size() - 1 - static_cast<std::size_t>(row)];
                versions_->setItem(row, kColumnNumber, Cell(QString::number(v.number)));
                versions_->setItem(row, kColumnTime, Cell(ShownTime(v.time)));
                versions_->setItem(row, kColumnOperator, Cell(Q(v.operatorName)));
                versions_->setItem(row, kColumnAction, Cell(Q(reg::ShownAction(v.action))));
                QTableWidgetItem* comment = Cell(Q(v.comment));
                if (!v.port.empty())
                    comment->setToolTip(tr("%1\nПорт: %2").arg(Q(v.comment), Q(v.port)));
                versions_->setItem(row, kColumnComment, comment);
                // Empty with no parent, "5" for one parent, "5, 7" when a second parent exists.
                QString parents = v.parent > 0 ? QString::number(v.parent) : QString();
                if (v.secondParent > 0)
                    parents += QStringLiteral(", %1").arg(v.secondParent);
                versions_->setItem(row, kColumnParents, Cell(parents));
            }
            if (!history_.empty())
                ChooseVersions(history_.back().number);
            UpdateButtons();
        });
}

void VersionHistoryDialog::ChooseVersions(int first, int second)
{
    // Selection signals are blocked, so Compare and UpdateButtons run once at the end. Rows are
    // matched by the number in their first cell; the current index goes to first without touching
    // the selection.
    const QSignalBlocker quiet(versions_);
    versions_->clearSelection();
    for (int row = 0; row < versions_->rowCount(); ++row) {
        const int number = versions_->item(row, kColumnNumber)->text().toInt();
        if (number == first || (second != 0 && number == second))
            versions_->selectionModel()->select(versions_->model()->index(row, kColumnNumber),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (number == first)
            versions_->selectionModel()->setCurrentIndex(versions_->model()->index(row, kColumnNumber),
                                                         QItemSelectionModel::NoUpdate);
    }
    Compare();
    UpdateButtons();
}

std::vector<int> VersionHistoryDialog::ChosenVersions() const
{
    std::vector<int> chosen;
    // One index per selected row, sorted ascending, so chosen[0] is always the lowest number.
    for (const QModelIndex& row : versions_->selectionModel()->selectedRows(kColumnNumber))
        chosen.push_back(row.data().toInt());
    std::sort(chosen.begin(), chosen.end());
    return chosen;
}

void VersionHistoryDialog::Compare()
{
    const std::vector<int> chosen = ChosenVersions();
    int older = 0, newer = 0;
    // One version is compared with its parent and two with each other, the lower as older.
    // Example: choosing only 7, whose parent is 5, compares 5 with 7; choosing 3 and 7 compares 3
    // with 7.
    if (chosen.size() == 1) {
        newer = chosen[0];
        const auto info = std::find_if(history_.begin(), history_.end(),
                                       [newer](const reg::VersionInfo& v) { return v.number == newer; });
        older = info != history_.end() ? info->parent : 0;
    } else if (chosen.size() == 2) {
        older = chosen[0];
        newer = chosen[1];
    }
    differences_->setRowCount(0);
    // More than two asks for one or two; none leaves the label empty and the table cleared.
    if (newer == 0 || chosen.size() > 2) {
        comparison_->setText(chosen.size() > 2 ? tr("Для сравнения выберите одну или две версии.") : QString());
        return;
    }
    // A parent of 0 marks the site's first version.
    if (older == 0) {
        comparison_->setText(tr("Версия %1 — первая: сравнивать её не с чем.").arg(newer));
        return;
    }
    std::vector<int> missing;
    // Images stay cached in images_ until a restore clears them, so switching among versions
    // already seen needs no request.
    for (int number : {older, newer})
        if (images_.count(number) == 0)
            missing.push_back(number);
    if (missing.empty()) {
        ShowImages(older, newer);
        return;
    }
    comparison_->setText(tr("Загрузка версий…"));
    ++pending_;
    const long long site = site_;
    service_.Post<std::vector<reg::Version>>(
        this,
        [site, missing](reg::Register& reg) -> reg::Outcome<std::vector<reg::Version>> {
            std::vector<reg::Version> versions;
            // All missing versions come in one job; the first failure returns its error and
            // discards what this job had fetched.
            for (int number : missing) {
                auto version = reg.GetVersion(site, number);
                if (!version.ok())
                    return version.error;
                versions.push_back(std::move(*version));
            }
            return versions;
        },
        [this, older, newer](reg::Outcome<std::vector<reg::Version>> versions) {
            --pending_;
            if (!versions.ok()) {
                comparison_->clear();
                ShowNotice(Q(versions.error.message));
                return;
            }
            // The images are kept even if the selection has moved on, so a later comparison reuses
            // them.
            for (auto& version : *versions)
                images_[version.number] = version.image;
            // Only when these are still the versions chosen.
            const std::vector<int> now = ChosenVersions();
            // Only the highest chosen number is checked against the one this request was for.
            if (!now.empty() && now.back() == newer)
                ShowImages(older, newer);
        });
}

void VersionHistoryDialog::ShowImages(int older, int newer)
{
    // at() needs both images present; Compare calls this only once neither is missing.
    const std::vector<DifferenceRow> rows = DifferenceRows(images_.at(older), images_.at(newer));
    differences_->setHorizontalHeaderLabels(
        {tr("Узел"), tr("Параметр"), tr("Версия %1").arg(older), tr("Версия %1").arg(newer)});
    differences_->setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < differences_->rowCount(); ++row) {
        const DifferenceRow& d = rows[static_cast<std::size_t>(row)];
        differences_->setItem(row, 0, Cell(d.node));
        QTableWidgetItem* caption = Cell(d.caption);
        if (!d.name.isEmpty())
            caption->setToolTip(d.caption + u'\n' + d.name);
        differences_->setItem(row, 1, caption);
        differences_->setItem(row, 2, Cell(d.before));
        differences_->setItem(row, 3, Cell(d.after));
    }
    comparison_->setText(rows.empty() ? tr("Версии %1 и %2 не различаются.").arg(older).arg(newer)
                                      : tr("Версия %2 отличается от версии %1 в параметрах: %3")
                                            .arg(older)
                                            .arg(newer)
                                            .arg(rows.size()));
}

void VersionHistoryDialog::UpdateButtons()
{
    // Restore needs exactly one chosen version that is not the newest and a register not known to
    // be read-only. The tooltip gives the read-only reason first, then that the chosen one is the
    // newest, else what restoring does.
    const std::vector<int> chosen = ChosenVersions();
    const int newest = history_.empty() ? 0 : history_.back().number;
    const RegisterAccess& access = service_.Access();
    const bool readOnly = access.known && !access.writable;
    restore_->setEnabled(!readOnly && chosen.size() == 1 && chosen[0] != newest);
    restore_->setToolTip(readOnly ? access.reason
                         : chosen.size() == 1 && chosen[0] == newest
                             ? tr("Это и есть новейшая версия.")
                             : tr("Сделать выбранную версию новейшей (новой версией; история сохраняется)"));
}

void VersionHistoryDialog::ShowNotice(const QString& text)
{
    notice_->setText(text);
    notice_->setVisible(!text.isEmpty());
}

void VersionHistoryDialog::RestoreChosen()
{
    const std::vector<int> chosen = ChosenVersions();
    if (chosen.size() != 1 || history_.empty())
        return;
    const int number = chosen[0];
    const int newest = history_.back().number;
    const long long site = site_;
    const std::string comment = tr("восстановлена версия %1").arg(number).toStdString();
    // Wait gives an empty result when no answer came, and a present result holding the register's
    // outcome otherwise. The chosen version's image is fetched and committed within the same job.
    const auto saved = service_.Wait<reg::CommitOutcome>(
        this, [site, number, newest, comment](reg::Register& reg) -> reg::Outcome<reg::CommitOutcome> {
            auto version = reg.GetVersion(site, number);
            if (!version.ok())
                return version.error;
            reg::CommitRequest request;
            request.image = version->image;
            request.action = reg::VersionAction::Restored;
            request.comment = comment;
            // What the history showed as newest: a version saved since is merged, not lost.
            request.parent = newest;
            return reg.Commit(site, request);
        });
    // With no answer the commit may still finish later, so the history is not reloaded and the
    // operator is asked to open it again.
    if (!saved) {
        ShowNotice(tr("Реестр не ответил; восстановление могло завершиться позже. Откройте историю снова."));
        return;
    }
    if (!saved->ok()) {
        ShowNotice(Q(saved->error.message));
        return;
    }
    // Added and Merged report the new version number and emit Restored; Unchanged and Conflict
    // write nothing and emit nothing.
    switch ((*saved)->result) {
    case reg::CommitResult::Added:
    case reg::CommitResult::Merged: {
        const bool merged = (*saved)->result == reg::CommitResult::Merged;
        ShowNotice(merged ? tr("Версия %1 восстановлена как версия %2 и объединена с версией %3, сохранённой "
                               "тем временем.")
                                .arg(number)
                                .arg((*saved)->version)
                                .arg((*saved)->theirs)
                          : tr("Версия %1 восстановлена как версия %2.").arg(number).arg((*saved)->version));
        Q_EMIT Restored(site_, (*saved)->version, merged);
        break;
    }
    case reg::CommitResult::Unchanged:
        ShowNotice(tr("Новейшая версия уже такая же, как версия %1: ничего не записано.").arg(number));
        break;
    case reg::CommitResult::Conflict:
        ShowNotice(tr("Тем временем сохранена версия %1, и в ней по-другому изменены те же параметры: ничего не "
                      "записано. Посмотрите новую версию в списке и выберите снова.")
                       .arg((*saved)->theirs));
        break;
    }
    // After any outcome the register reported, the cache is dropped and the history reloaded, so
    // versions saved meanwhile appear and the newest is selected again.
    images_.clear();
    Load();
}

} // namespace tarnex::regui
