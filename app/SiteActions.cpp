// The register's menu entries, its dialogs and opening a site; saving is in
// SiteSaving.cpp.
#include "app/SiteActions.h"

#include "app/MainWindow.h"
#include "app/Version.h"
#include "register/ui/RegisterSettingsDialog.h"
#include "register/ui/SiteDetailsDialog.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/SiteListModel.h"
#include "register/ui/VersionHistoryDialog.h"

#include <QAction>
#include <QMenu>
#include <QTreeView>

#include <set>

namespace tarnex::app {

namespace {

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// The service is built from the chosen register's location and whatever problem the choice
// reported.
std::unique_ptr<regui::RegisterService> MakeService(const regui::WindowRegister& chosen)
{
    return std::make_unique<regui::RegisterService>(chosen.location, chosen.problem);
}

// The action `before` stands before in `menu`, or null to append.
QAction* After(QMenu* menu, QAction* action)
{
    // Returns the item after `action`, so insertAction puts the new entry right behind it. For [A,
    // ComPortConfig, B] the result is B. The result is null, meaning append, when `action` is
    // absent or last.
    const QList<QAction*> items = menu->actions();
    const auto at = items.indexOf(action);
    return at >= 0 && at + 1 < items.size() ? items[at + 1] : nullptr;
}

// What the list knows of templates and groups, for a new or edited site.
regui::SiteDetailsDialog::Choices ChoicesOf(const regui::SiteListDialog& list)
{
    // Rows marked as templates become template choices; a template row's group still counts.
    regui::SiteDetailsDialog::Choices choices;
    // The std::set removes duplicates and sorts, so groups "North", "South", "North" become
    // ["North", "South"].
    std::set<QString> groups;
    for (const reg::SiteRow& row : list.Model().Sites()) {
        if (row.isTemplate)
            choices.templates.emplace_back(row.id, Q(row.name));
        if (!row.group.empty())
            groups.insert(Q(row.group));
    }
    choices.groups = QStringList(groups.begin(), groups.end());
    return choices;
}

} // namespace

// The initialisation order matters: inUse_ is declared before service_, so MakeService reads a
// register that has already been chosen.
SiteActions::SiteActions(TForm1& form, const std::optional<QString>& commandLine)
    : QObject(&form), form_(form), commandLine_(commandLine), inUse_(regui::ChooseWindowRegister(commandLine)),
      service_(MakeService(inUse_))
{
    sites_ = new QAction(tr("О&бъекты…"), &form);
    sites_->setObjectName(QStringLiteral("FileSites"));
    sites_->setToolTip(tr("Список объектов реестра: открыть, добавить, история"));
    sites_->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O));
    history_ = new QAction(tr("&История…"), &form);
    history_->setObjectName(QStringLiteral("FileSiteHistory"));
    history_->setToolTip(tr("Версии открытого объекта и их различия"));
    settings_ = new QAction(tr("&Реестр объектов…"), &form);
    settings_->setObjectName(QStringLiteral("RegisterSettings"));
    settings_->setToolTip(tr("Где хранится реестр объектов"));

    if (auto* file = form.findChild<QMenu*>(QStringLiteral("MenuFile"))) {
        // The site entries go above "FileBackups" when that action is in the menu; otherwise they,
        // and the separator, are appended.
        QAction* before = form.FileBackups != nullptr && file->actions().contains(form.FileBackups) ? form.FileBackups
                                                                                                   : nullptr;
        file->insertAction(before, sites_);
        file->insertAction(before, history_);
        file->insertSeparator(before);
    }
    if (auto* setup = form.findChild<QMenu*>(QStringLiteral("MenuSetup")))
        setup->insertAction(After(setup, form.ComPortConfig), settings_);
    // "История…" is for the site in use, when it is of the register in use; the title
    // names what is in use.
    history_->setEnabled(false);
    // The title changes whenever the document in use changes, so this keeps "История…" matching
    // the site in the editor.
    connect(&form, &QWidget::windowTitleChanged, this, &SiteActions::UpdateHistoryAction);

    connect(sites_, &QAction::triggered, this, &SiteActions::ShowSites);
    connect(history_, &QAction::triggered, this, [this] {
        // Checked again on trigger, since the register in use may have changed after the action
        // was last enabled.
        if (const SiteInEditor* site = CurrentSite(); site && site->registerShown == service_->Shown())
            ShowHistory(site->id, site->name);
    });
    connect(settings_, &QAction::triggered, this, &SiteActions::ShowSettings);
    connect(&form, &TForm1::SiteSaveRequested, this, &SiteActions::SaveVersion);
}

SiteActions::~SiteActions() = default;

// Register "R" and site 12 give "site:R#12". The same id in two registers therefore yields two
// keys.
QString SiteActions::Key(long long site) const
{
    // Never a file's path: those are absolute.
    return QStringLiteral("site:%1#%2").arg(service_->Shown()).arg(site);
}

const SiteActions::SiteInEditor* SiteActions::CurrentSite() const
{
    // While a site is in use, the form's configuration path is that site's key.
    const auto found = known_.find(form_.ConfigurationFilePath());
    return found != known_.end() ? &found->second : nullptr;
}

void SiteActions::Say(const QString& text)
{
    // Messages of this class go to status field 3.
    form_.SetStatusText(3, text);
}

void SiteActions::ShowSites()
{
    // The list lives only for this call. The lambdas below capture it by reference, and their
    // connections end when it is destroyed.
    regui::SiteListDialog list(*service_, &form_);
    if (const SiteInEditor* site = CurrentSite(); site && site->registerShown == service_->Shown())
        list.SelectSite(site->id);
    connect(&list, &regui::SiteListDialog::HistoryRequested, this, [this, &list](long long site) {
        // The name comes from the row under the view's cursor, and is empty when there is none.
        const reg::SiteRow* row = list.Model().SiteAt(list.View()->currentIndex());
        ShowHistory(site, row != nullptr ? Q(row->name) : QString());
        // Reloaded after the history closes, so versions restored there show in the list.
        list.Reload(site);
    });
    connect(&list, &regui::SiteListDialog::AddRequested, this, [this, &list] { AddSite(list); });
    connect(&list, &regui::SiteListDialog::EditRequested, this,
            [this, &list](long long site) { EditSite(list, site); });
    // A chosen site of 0 means none was chosen.
    if (form_.Dialogs().Exec(list) == QDialog::Accepted && list.ChosenSite() != 0)
        OpenSite(list.ChosenSite());
}

void SiteActions::AddSite(regui::SiteListDialog& list)
{
    // What the operator typed on the panel belongs to the configuration offered.
    form_.CommitPanel(form_.SelectedIndex());
    // The dialog is given form_.Image, so a new site can start from the editor's configuration.
    regui::SiteDetailsDialog details(*service_, form_.Image, ChoicesOf(list), &list);
    if (form_.Dialogs().Exec(details) != QDialog::Accepted)
        return;
    const reg::Site& added = details.Site();
    list.Reload(added.id);
    Say(tr("Объект «%1» добавлен в реестр.").arg(Q(added.name)));
    // The editor's configuration is the new site's first version: the editor works on
    // the site from now on.
    if (details.FromEditor())
        UseSite(Key(added.id), added, added.head);
}

void SiteActions::EditSite(regui::SiteListDialog& list, long long site)
{
    // An empty result means the register did not answer; the edit is dropped without a message.
    const auto current = service_->Wait<reg::Site>(&list, [site](reg::Register& reg) { return reg.SiteById(site); });
    if (!current)
        return;
    if (!current->ok()) {
        form_.Dialogs().Warning(&list, tr("Объект"), Q(current->error.message));
        return;
    }
    regui::SiteDetailsDialog details(*service_, **current, ChoicesOf(list), &list);
    if (form_.Dialogs().Exec(details) != QDialog::Accepted)
        return;
    list.Reload(site);
    const QString key = Key(site);
    // Only a site held in the editor during this run has its name updated in the title and undo
    // history.
    if (auto known = known_.find(key); known != known_.end()) {
        known->second.name = Q(details.Site().name);
        form_.SiteRenamed(key, known->second.name);
    }
}

void SiteActions::ShowHistory(long long site, const QString& name)
{
    regui::VersionHistoryDialog history(*service_, site, name, &form_);
    connect(&history, &regui::VersionHistoryDialog::Restored, this,
            [this](long long restoredSite, int version, bool) { Restored(restoredSite, version); });
    form_.Dialogs().Exec(history);
}

void SiteActions::ShowSettings()
{
    regui::RegisterSettingsDialog dialog(inUse_, &form_);
    if (form_.Dialogs().Exec(dialog) != QDialog::Accepted)
        return;
    // Stored first, then resolved again: a register named on the command line or in the
    // environment still takes precedence over the stored choice.
    regui::StoreRegisterText(dialog.ChosenText());
    const regui::WindowRegister chosen = regui::ChooseWindowRegister(commandLine_);
    if (chosen.source == regui::RegisterSource::CommandLine || chosen.source == regui::RegisterSource::Environment) {
        form_.Dialogs().Warning(&form_, ProgramTitle(),
                                tr("Выбор сохранён. Сейчас действует реестр, названный в %1; выбранный будет "
                                   "использоваться при запуске без него.")
                                    .arg(chosen.source == regui::RegisterSource::CommandLine
                                             ? QStringLiteral("--register")
                                             : QString::fromLatin1(reg::kRegisterVariable)));
        return;
    }
    const QString before = service_->Shown();
    inUse_ = chosen;
    // known_ keeps entries of the old register. Their registerShown no longer matches, so history
    // and saving are refused for them until that register is chosen again.
    service_ = MakeService(inUse_);
    // Called directly because switching the register does not change the window title.
    UpdateHistoryAction();
    if (service_->Shown() != before)
        Say(tr("Реестр объектов: %1").arg(service_->Shown()));
}

void SiteActions::UpdateHistoryAction()
{
    const SiteInEditor* site = CurrentSite();
    history_->setEnabled(site != nullptr && site->registerShown == service_->Shown());
}

void SiteActions::OpenSite(long long site)
{
    struct Opened {
        reg::Site site;
        reg::Version newest;
    };
    const int selected = form_.SelectedIndex();
    // Committed before the image is replaced, so the panel's typing is part of the state that gets
    // replaced.
    form_.CommitPanel(selected);
    const auto opened = service_->Wait<Opened>(&form_, [site](reg::Register& reg) -> reg::Outcome<Opened> {
        auto details = reg.SiteById(site);
        if (!details.ok())
            return details.error;
        // Version number 0 is passed to ask for the site's newest version.
        auto newest = reg.GetVersion(site, 0);
        if (!newest.ok())
            return newest.error;
        return Opened{std::move(*details), std::move(*newest)};
    });
    // No answer leaves the editor's image and site untouched.
    if (!opened) {
        Say(tr("Реестр не ответил: объект не открыт, в редакторе всё как было."));
        return;
    }
    if (!opened->ok()) {
        form_.Dialogs().Warning(&form_, tr("Открытие объекта"), Q(opened->error.message));
        return;
    }
    // The image must be replaced before UseSite, because SiteInUse hands the current Image to the
    // document state.
    form_.Image = (*opened)->newest.image;
    UseSite(Key(site), (*opened)->site, (*opened)->newest.number);
    form_.RecordChange(tr("Открытие объекта «%1»").arg(Q((*opened)->site.name)), form_.SelectedIndex());
    form_.FillPanel(form_.SelectedIndex());
    Say(tr("Объект «%1», версия %2").arg(Q((*opened)->site.name)).arg((*opened)->newest.number));
}

void SiteActions::UseSite(const QString& key, const reg::Site& site, int base)
{
    // Overwrites any earlier entry with the same key, resetting the base to `base`.
    known_[key] = SiteInEditor{service_->Shown(), site.id, Q(site.name), base};
    form_.SiteInUse(key, Q(site.name));
}

void SiteActions::Restored(long long site, int version)
{
    const SiteInEditor* current = CurrentSite();
    // Restores of another site, or of a site from a register not in use, leave the editor alone.
    if (current == nullptr || current->id != site || current->registerShown != service_->Shown())
        return;
    // The base is not moved, so the next save names the older parent and the register merges it
    // with the restored version.
    if (form_.HasUnsavedChanges()) {
        // The edits stay; saving them names the old version, so they are merged.
        Say(tr("Новейшая версия объекта теперь %1; правки в редакторе будут объединены с ней при сохранении.")
                .arg(version));
        return;
    }
    const auto newest = service_->Wait<reg::Version>(
        &form_, [site, version](reg::Register& reg) { return reg.GetVersion(site, version); });
    // No answer or an error keeps the editor as it is, without a message.
    if (!newest || !newest->ok())
        return;
    const QString key = form_.ConfigurationFilePath();
    form_.Image = (*newest)->image;
    // The entry exists, because CurrentSite found it under this same key.
    known_[key].base = version;
    form_.RecordChange(tr("Восстановление версии %1").arg(version), form_.SelectedIndex());
    form_.FillPanel(form_.SelectedIndex());
    form_.SiteInUse(key, known_[key].name);
    Say(tr("В редакторе версия %1.").arg(version));
}

SiteActions* InstallSiteActions(TForm1& form, const std::optional<QString>& commandLine)
{
    return new SiteActions(form, commandLine);
}

} // namespace tarnex::app
