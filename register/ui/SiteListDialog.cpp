/*
 * Shows the register's sites in a searchable tree and lets the operator pick one. The constructor
 * builds the widgets and calls Reload, which fetches every site row through the service's Post and
 * hands the rows to SiteListModel. Typing runs Search, which asks the register for the numbers of
 * matching sites and narrows the model with Show. The flags loaded_, loading_, searching_ and
 * waitingSearch_ keep at most one search under way and let a selection asked for before loading
 * (wanted_) take effect once rows arrive. UpdateButtons ties the buttons to the current row and to
 * the register's access, and the notice carries either a load or search error (trouble_) or the
 * read-only reason.
 */
#include "register/ui/SiteListDialog.h"

#include "register/ui/SiteListModel.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace tarnex::regui {

// model_ has the dialog as its Qt parent, so it is deleted with the dialog; the view below only
// displays it.
SiteListDialog::SiteListDialog(RegisterService& service, QWidget* parent)
    : QDialog(parent), service_(service), model_(new SiteListModel(this))
{
    setObjectName(QStringLiteral("SiteListDialog"));
    setWindowTitle(tr("Объекты"));

    auto* searchLabel = new QLabel(tr("&Поиск:"), this);
    search_ = new QLineEdit(this);
    search_->setObjectName(QStringLiteral("SiteSearch"));
    search_->setClearButtonEnabled(true);
    search_->setPlaceholderText(tr("название, адрес, заказчик, группа, IMEI или телефон"));
    searchLabel->setBuddy(search_);
    // Every keystroke, and the clear button, reaches Search, which ignores the text until the
    // first load has finished; Reload then applies whatever the box holds.
    connect(search_, &QLineEdit::textChanged, this, &SiteListDialog::Search);

    notice_ = new QLabel(this);
    notice_->setObjectName(QStringLiteral("SiteListNotice"));
    // Plain text, so a register error message is shown exactly as written and is never taken for
    // rich text.
    notice_->setTextFormat(Qt::PlainText);
    notice_->setWordWrap(true);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice_->setFrameStyle(QFrame::StyledPanel);
    notice_->setMargin(6);
    // Hidden until ShowTrouble or UpdateButtons gives it something to say.
    notice_->hide();

    view_ = new QTreeView(this);
    view_->setObjectName(QStringLiteral("SiteList"));
    view_->setModel(model_);
    view_->setUniformRowHeights(true);
    view_->setAlternatingRowColors(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setAllColumnsShowFocus(true);
    QHeaderView* header = view_->header();
    // The last section does not stretch, so the address column takes the spare width, while the
    // other three start at the widths set below and can be dragged.
    header->setStretchLastSection(false);
    header->setSectionResizeMode(SiteListModel::kName, QHeaderView::Interactive);
    header->setSectionResizeMode(SiteListModel::kAddress, QHeaderView::Stretch);
    header->setSectionResizeMode(SiteListModel::kCustomer, QHeaderView::Interactive);
    header->setSectionResizeMode(SiteListModel::kImei, QHeaderView::Interactive);
    header->resizeSection(SiteListModel::kName, 240);
    header->resizeSection(SiteListModel::kCustomer, 170);
    header->resizeSection(SiteListModel::kImei, 140);
    // activated also fires for a group row (Enter or double-click); SiteAt is null there, so only
    // a site row ends the dialog.
    connect(view_, &QTreeView::activated, this, [this](const QModelIndex& index) {
        if (model_->SiteAt(index) != nullptr)
            OpenChosen();
    });
    // The current row, not the selection, decides which site the buttons act on, so any change of
    // it refreshes Open, History and Edit.
    connect(view_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateButtons(); });

    summary_ = new QLabel(this);
    summary_->setObjectName(QStringLiteral("SiteListSummary"));

    auto* buttons = new QDialogButtonBox(this);
    open_ = buttons->addButton(tr("&Открыть"), QDialogButtonBox::AcceptRole);
    open_->setObjectName(QStringLiteral("OpenSiteButton"));
    // Open is the default button, so Enter in the search box opens the current site. The other
    // buttons lose autoDefault so that focusing one of them does not take Enter away from Open.
    open_->setDefault(true);
    history_ = buttons->addButton(tr("&История…"), QDialogButtonBox::ActionRole);
    history_->setObjectName(QStringLiteral("SiteHistoryButton"));
    add_ = buttons->addButton(tr("&Добавить…"), QDialogButtonBox::ActionRole);
    add_->setObjectName(QStringLiteral("AddSiteButton"));
    edit_ = buttons->addButton(tr("Из&менить…"), QDialogButtonBox::ActionRole);
    edit_->setObjectName(QStringLiteral("EditSiteButton"));
    QPushButton* close = buttons->addButton(tr("&Закрыть"), QDialogButtonBox::RejectRole);
    close->setObjectName(QStringLiteral("CloseButton"));
    for (QPushButton* button : {history_, add_, edit_, close})
        button->setAutoDefault(false);
    connect(open_, &QPushButton::clicked, this, &SiteListDialog::OpenChosen);
    connect(history_, &QPushButton::clicked, this, [this] {
        // SelectedSite gives 0 for no row or a group row, so the signal only ever carries a real
        // site number.
        if (const long long site = SelectedSite())
            Q_EMIT HistoryRequested(site);
    });
    connect(add_, &QPushButton::clicked, this, [this] { Q_EMIT AddRequested(); });
    connect(edit_, &QPushButton::clicked, this, [this] {
        if (const long long site = SelectedSite())
            Q_EMIT EditRequested(site);
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Once the register's access is known, Add, Edit and the read-only notice follow it.
    connect(&service_, &RegisterService::AccessKnown, this, &SiteListDialog::UpdateButtons);

    auto* searchRow = new QHBoxLayout;
    searchRow->addWidget(searchLabel);
    searchRow->addWidget(search_, 1);
    auto* page = new QVBoxLayout(this);
    page->addLayout(searchRow);
    page->addWidget(notice_);
    page->addWidget(view_, 1);
    page->addWidget(summary_);
    page->addWidget(buttons);
    resize(900, 560);

    search_->setFocus();
    // The first load starts at once; until its reply arrives, loaded_ is false and Add and Edit
    // stay disabled.
    Reload();
}

void SiteListDialog::Reload(long long select)
{
    // With no id given, a reload keeps the site currently selected once a list has loaded, and
    // before that whatever SelectSite stored in wanted_. Example: calling Reload() after editing
    // site 17 while 17 is selected selects 17 again.
    if (select == 0)
        select = loaded_ ? SelectedSite() : wanted_;
    // loading_ keeps Settled false until the reply comes back.
    loading_ = true;
    summary_->setText(tr("Загрузка списка объектов…"));
    UpdateButtons();
    service_.Post<std::vector<reg::SiteRow>>(
        this, [](reg::Register& reg) { return reg.Sites({}); },
        [this, select](reg::Outcome<std::vector<reg::SiteRow>> sites) {
            loading_ = false;
            // On failure the model is emptied, so the view shows no rows. loaded_ keeps its old
            // value, and that value picks the summary ShowTrouble writes.
            if (!sites.ok()) {
                model_->SetSites({});
                ShowTrouble(QString::fromStdString(sites.error.message));
                return;
            }
            loaded_ = true;
            // A successful load clears earlier trouble so that ShowFound writes the count again
            // and UpdateButtons takes the notice back.
            trouble_.clear();
            // SetSites shows every site, so a search typed before or during the load is applied
            // again below to make the view match the box.
            model_->SetSites(std::move(*sites));
            ShowFound();
            SelectSite(select);
            if (!search_->text().trimmed().isEmpty())
                Search(search_->text());
        });
}

void SiteListDialog::Search(const QString& text)
{
    if (!loaded_)
        return;
    // Blank text shows every site again without asking the register; when all were shown already,
    // Show returns false and nothing is redrawn.
    if (text.trimmed().isEmpty()) {
        // Blank text makes any waiting search pointless. A search still in flight returns later,
        // sees different text in SearchDone and is dropped.
        waitingSearch_.reset();
        const long long selected = SelectedSite();
        if (model_->Show(nullptr)) {
            ShowFound();
            SelectSite(selected);
        }
        return;
    }
    // Only the newest text waits, and each keystroke overwrites the last. Example: typing "a",
    // "ab", "abc" quickly sends "a", then "abc" once "a" returns; "ab" is never asked.
    if (searching_) {
        waitingSearch_ = text;
        return;
    }
    searching_ = true;
    reg::SiteQuery query;
    query.search = text.toStdString();
    service_.Post<std::vector<long long>>(
        this, [query](reg::Register& reg) { return reg.SearchSites(query); },
        [this, text](reg::Outcome<std::vector<long long>> found) { SearchDone(text, std::move(found)); });
}

void SiteListDialog::SearchDone(const QString& text, reg::Outcome<std::vector<long long>> found)
{
    searching_ = false;
    // A waiting text wins: the reply for the older text is thrown away and the newer one sent, so
    // an outdated result never reaches the model.
    if (waitingSearch_) {
        const QString next = *waitingSearch_;
        waitingSearch_.reset();
        Search(next);
        return;
    }
    if (text != search_->text())
        return; // emptied meanwhile: the whole list is shown already
    if (!found.ok()) {
        ShowTrouble(QString::fromStdString(found.error.message));
        return;
    }
    const long long selected = SelectedSite();
    // After a failed search the notice and summary still show the trouble, so ShowFound must run
    // even when the same sites are found again.
    const bool recovered = !trouble_.isEmpty();
    trouble_.clear();
    // Show returns false when the found sites are the ones already shown, which skips the redraw
    // and the reselect.
    if (model_->Show(&*found) || recovered) {
        ShowFound();
        SelectSite(selected);
    }
}

void SiteListDialog::ShowFound()
{
    // A model reset collapses the tree, so each rebuild opens every group again. While trouble is
    // shown, the summary keeps its warning.
    view_->expandAll();
    if (!trouble_.isEmpty())
        return;
    // Example: 3 of 12 sites found gives the "found 3 of 12" text; when all 12 are shown, just the
    // count.
    summary_->setText(model_->ShownCount() == model_->SiteCount()
                          ? tr("Объектов: %1").arg(model_->SiteCount())
                          : tr("Найдено объектов: %1 из %2").arg(model_->ShownCount()).arg(model_->SiteCount()));
    UpdateButtons();
}

long long SiteListDialog::SelectedSite() const
{
    // The current index decides; a group row has no site, so it yields 0.
    const reg::SiteRow* site = model_->SiteAt(view_->currentIndex());
    return site != nullptr ? site->id : 0;
}

void SiteListDialog::SelectSite(long long id)
{
    // Before the first load the id is only remembered, and Reload uses it once the rows arrive.
    if (!loaded_) {
        wanted_ = id;
        return;
    }
    QModelIndex index = id != 0 ? model_->IndexOfSite(id) : QModelIndex();
    if (!index.isValid()) {
        // The first site shown, so that Enter opens what the search found.
        for (QModelIndex at = model_->index(0, 0); at.isValid();) {
            if (model_->SiteAt(at) != nullptr) {
                index = at;
                break;
            }
            at = model_->rowCount(at) > 0 ? model_->index(0, 0, at) : QModelIndex();
        }
    }
    if (index.isValid()) {
        view_->setCurrentIndex(index);
        view_->scrollTo(index);
    }
    UpdateButtons();
}

bool SiteListDialog::Settled() const
{
    return !loading_ && !searching_ && !waitingSearch_;
}

// Open and History need only a site row. Add and Edit also need a loaded list and a register not
// known to be read-only, so while access is still unknown, writing stays allowed.
void SiteListDialog::UpdateButtons()
{
    const bool site = SelectedSite() != 0;
    open_->setEnabled(site);
    history_->setEnabled(site);
    const RegisterAccess& access = service_.Access();
    const bool mayWrite = loaded_ && (!access.known || access.writable);
    add_->setEnabled(mayWrite);
    edit_->setEnabled(mayWrite && site);
    const QString why = access.known && !access.writable ? access.reason : QString();
    add_->setToolTip(why);
    edit_->setToolTip(why);
    // The notice is rewritten only when there is no trouble, so a load or search error is not
    // replaced by the read-only text.
    if (trouble_.isEmpty()) {
        notice_->setText(why.isEmpty() ? QString() : tr("Реестр открыт только для чтения: объекты можно "
                                                        "смотреть, но не добавлять и не изменять.\n%1")
                                                         .arg(why));
        notice_->setVisible(!why.isEmpty());
    }
}

void SiteListDialog::ShowTrouble(const QString& text)
{
    // A non-empty trouble_ keeps ShowFound and UpdateButtons away from the notice and summary
    // until a load or search succeeds.
    trouble_ = text;
    notice_->setText(text);
    notice_->show();
    // After a good load, a failed search or reload says the list may be incomplete; a failed first
    // load says no list was received.
    summary_->setText(loaded_ ? tr("Список может быть неполным.") : tr("Список объектов не получен."));
    UpdateButtons();
}

void SiteListDialog::OpenChosen()
{
    // chosen_ is written even when it is 0, but the dialog is accepted only for a site.
    chosen_ = SelectedSite();
    if (chosen_ != 0)
        accept();
}

} // namespace tarnex::regui
