// "История…" and the site's particulars: the versions with operator, action and comment,
// the field differences of one or two versions in the interface's words, restoring an
// old version as a new one, and adding a site (from the editor, a template or the
// defaults) or editing one, with the register's refusals shown in the dialog.
#include "register/ui/RegisterWindowSupport.h"

#include "register/ui/SiteDetailsDialog.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/SiteListModel.h"
#include "register/ui/VersionHistoryDialog.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace tarnex {
namespace {

using regui::SiteDetailsDialog;
using regui::SiteListDialog;
using regui::VersionHistoryDialog;
using test::Get;

// Collects the text of every cell in one row, using an empty string where a cell has no item, so
// callers can index columns or join the row without checking for null items first.
QStringList Row(const QTableWidget& table, int row)
{
    QStringList cells;
    for (int column = 0; column < table.columnCount(); ++column)
        cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
    return cells;
}

// Each test starts with a site holding three versions: 1 as created with entry_delay 10, 2 with
// entry_delay 20, and 3 renaming input 4 to ОКНО. Each ASSERT_EQ checks that the save returned the
// next version number, so SetUp stops if the numbering is not 2 then 3.
class SiteHistory : public test::RegisterWindow {
protected:
    void SetUp() override
    {
        RegisterWindow::SetUp();
        // When the engine is unavailable, return before any register call.
        if (IsSkipped())
            return;
        site_ = Site("Склад", {{"perimeter.1.entry_delay", "10"}});
        ASSERT_EQ(SaveElsewhere(site_.id, "perimeter.1.entry_delay", "20"), 2);
        ASSERT_EQ(SaveElsewhere(site_.id, "input.4.name", "ОКНО"), 3);
    }

    reg::Site site_;
};

TEST_P(SiteHistory, VersionsTheirDifferencesAndRestoreAsTheNewestWithTheHistoryKept)
{
    OpenFromList("Склад");
    // The handler is queued before the trigger at the end of the test that opens the dialog. Its
    // returned int is the code the dialog ends with.
    queue_->Then<VersionHistoryDialog>([this](VersionHistoryDialog& history) {
        // The dialog loads its data in the background, so its tables are read only once it reports
        // Settled.
        EXPECT_TRUE(test::ProcessUntil([&] { return history.Settled(); }));
        EXPECT_EQ(history.windowTitle().toStdString(), "История объекта «Склад»");
        QTableWidget& versions = *history.Versions();
        EXPECT_EQ(versions.rowCount(), 3);
        // Leaving early keeps the row and column indexing below from running past a table of the
        // wrong size.
        if (versions.rowCount() != 3)
            return static_cast<int>(QDialog::Rejected);
        // Newest first; the operator, the action, the comment, where it came from.
        const QStringList newest = Row(versions, 0);
        EXPECT_EQ(newest[VersionHistoryDialog::kColumnNumber].toStdString(), "3");
        EXPECT_EQ(newest[VersionHistoryDialog::kColumnOperator].toStdString(), other_->operatorName());
        EXPECT_EQ(newest[VersionHistoryDialog::kColumnAction].toStdString(), "сохранение");
        EXPECT_EQ(newest[VersionHistoryDialog::kColumnComment].toStdString(), "elsewhere");
        EXPECT_EQ(newest[VersionHistoryDialog::kColumnParents].toStdString(), "2");
        // The newest is chosen: its differences with the one it came from.
        EXPECT_EQ(history.Differences()->rowCount(), 1);
        // The cells are group, field label, value in the parent (input 4's default SENSOR4) and
        // value in the chosen version. Values appear as the interface writes them.
        EXPECT_EQ(Row(*history.Differences(), 0).join(u'|').toStdString(), "Вход 4|Название входа|SENSOR4|ОКНО");
        // Restoring is not offered for the newest version.
        EXPECT_FALSE(history.RestoreButton()->isEnabled());

        // Two versions: between them.
        history.ChooseVersions(1, 3);
        EXPECT_TRUE(test::ProcessUntil([&] { return history.Settled(); }));
        EXPECT_EQ(history.Differences()->rowCount(), 2);
        const QStringList delay = Row(*history.Differences(), 0);
        EXPECT_EQ(delay[0].toStdString(), "Периметр 1");
        EXPECT_EQ(delay[1].indexOf(u"Задержка перехода в режим ОХРАНА"), 0) << delay[1].toStdString();
        // The table writes seconds as "с", while Shown and Get elsewhere give "s".
        EXPECT_EQ(delay.mid(2).join(u'|').toStdString(), "10 с|20 с");
        EXPECT_EQ(history.Differences()->horizontalHeaderItem(2)->text().toStdString(), "Версия 1");
        EXPECT_NE(history.Comparison()->text().indexOf(u"параметрах: 2"), -1) << history.Comparison()->text().toStdString();
        // The first has nothing before it.
        history.ChooseVersions(1);
        EXPECT_TRUE(test::ProcessUntil([&] { return history.Settled(); }));
        EXPECT_EQ(history.Differences()->rowCount(), 0);
        EXPECT_NE(history.Comparison()->text().indexOf(u"первая"), -1);

        EXPECT_TRUE(history.RestoreButton()->isEnabled());
        // The restore writes version 4 while the dialog stays open; after it settles, the table
        // holds four rows and the notice names the new number.
        history.RestoreButton()->click();
        EXPECT_TRUE(test::ProcessUntil([&] { return history.Settled(); }));
        EXPECT_EQ(history.Versions()->rowCount(), 4);
        EXPECT_NE(history.Notice()->text().indexOf(u"восстановлена как версия 4"), -1)
            << history.Notice()->text().toStdString();
        return static_cast<int>(QDialog::Rejected);
    });
    actions_->HistoryAction()->trigger();

    const auto versions = *other_->History(site_.id);
    ASSERT_EQ(versions.size(), 4u);
    // Index 3 is version 4. Its parent is the newest at the time of the restore (3), not the
    // restored version 1, and its image equals version 1's image.
    EXPECT_EQ(versions[3].action, reg::VersionAction::Restored);
    EXPECT_EQ(versions[3].parent, 3);
    EXPECT_EQ(versions[3].comment, "восстановлена версия 1");
    EXPECT_TRUE(other_->GetVersion(site_.id, 4)->image == other_->GetVersion(site_.id, 1)->image);
    // The editor had no edits: it shows the restored version, saved.
    EXPECT_EQ(Shown("perimeter.1.entry_delay"), "10 s");
    EXPECT_FALSE(form_->HasUnsavedChanges());
    // With nothing changed, Ctrl+S writes nothing, so the history stays at four.
    form_->FileSaveCurrent->trigger(); // nothing changed: no question, nothing written
    EXPECT_EQ(other_->History(site_.id)->size(), 4u);
}

// Restoring while the editor holds edits: they stay, and saving them merges with the
// restored version rather than undoing it.
TEST_P(SiteHistory, RestoringUnderTheOperatorsEditsKeepsThemAndSavingMerges)
{
    OpenFromList("Склад");
    Edit("connection.1.phone", "+79160000001");
    // RestoreChosen restores without the button, while the editor holds an unsaved phone edit.
    queue_->Then<VersionHistoryDialog>([](VersionHistoryDialog& history) {
        EXPECT_TRUE(test::ProcessUntil([&] { return history.Settled(); }));
        history.ChooseVersions(1);
        history.RestoreChosen();
        return static_cast<int>(QDialog::Rejected);
    });
    actions_->HistoryAction()->trigger();
    EXPECT_EQ(Shown("connection.1.phone"), "+79160000001");
    // The editor still shows version 3's delay: the restored version is not loaded over the edits.
    EXPECT_EQ(Shown("perimeter.1.entry_delay"), "20 s");
    // Saving merges the edit with the restored version 4. The newest version therefore carries
    // both the restored delay of 10 and the new phone, and is marked Merged.
    SaveWithComment({});
    const ConfigurationImage newest = other_->GetVersion(site_.id, 0)->image;
    EXPECT_EQ(Get(newest, "perimeter.1.entry_delay"), "10 s");
    EXPECT_EQ(Get(newest, "connection.1.phone"), "+79160000001");
    EXPECT_EQ(other_->GetVersion(site_.id, 0)->action, reg::VersionAction::Merged);
}

// SiteHistory runs on every register engine; SiteDetails, at the end of this file, runs only on
// SQLite.
INSTANTIATE_REGISTER_ENGINES(SiteHistory);

class SiteDetails : public test::RegisterWindow {};

TEST_P(SiteDetails, ANewSiteStartsFromTheEditorATemplateOrTheDefaultsAndARefusalKeepsTheDialogOpen)
{
    // This site becomes the template offered to new sites. The edit made next happens before any
    // site is open, so the editor's image is the source for "from the editor".
    const reg::Site model = Site("Типовой магазин", {{"input.1.name", "ВИТРИНА"}}, "Шаблоны");
    reg::SiteChanges mark;
    mark.isTemplate = true;
    ASSERT_TRUE(other_->EditSite(model.id, mark).ok());
    Edit("perimeter.2.entry_delay", "50");
    const ConfigurationImage editor = form_->Image;

    // Opens the site list and queues the details handler before Add is clicked, because that
    // dialog opens from inside the list. The handler fills the dialog, presses OK, expects no
    // problem to be shown, and then closes the list.
    const auto add = [this](std::function<void(SiteDetailsDialog&)> fill) {
        queue_->Then<SiteListDialog>([this, fill](SiteListDialog& list) {
            EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
            queue_->Then<SiteDetailsDialog>([fill](SiteDetailsDialog& details) {
                fill(details);
                details.OkButton()->click();
                EXPECT_TRUE(details.Problem()->isHidden()) << details.Problem()->text().toStdString();
                return details.result();
            });
            list.AddButton()->click();
            EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
            return static_cast<int>(QDialog::Rejected);
        });
        actions_->SitesAction()->trigger();
    };

    // The name is trimmed of its spaces and the repeated tag is dropped, keeping the first order.
    // "From the editor" is the default choice, so the first version equals the editor image and
    // the editor then works on this site.
    add([](SiteDetailsDialog& d) {
        d.NameEdit()->setText(QStringLiteral("  Магазин на Мира  "));
        d.GroupEdit()->setText(QStringLiteral("Москва/Север"));
        d.TagsEdit()->setText(QStringLiteral("охрана, пожарная, охрана"));
        d.ImeiEdit()->setText(QStringLiteral("356938035643809"));
        EXPECT_TRUE(d.FromEditorButton()->isChecked());
    });
    const auto fromEditor = other_->FindSite("Магазин на Мира");
    ASSERT_TRUE(fromEditor.ok()) << fromEditor.error.message;
    EXPECT_EQ(fromEditor->group, "Москва/Север");
    EXPECT_EQ(fromEditor->tags, (std::vector<std::string>{"охрана", "пожарная"}));
    EXPECT_EQ(fromEditor->imei, "356938035643809");
    EXPECT_TRUE(other_->GetVersion(fromEditor->id, 0)->image == editor);
    // The editor works on the new site from now on.
    EXPECT_EQ(form_->StatusText(0).toStdString(), "Магазин на Мира");
    EXPECT_FALSE(form_->HasUnsavedChanges());

    // The template list offers the site marked as template, and the new version copies its input 1
    // name.
    add([](SiteDetailsDialog& d) {
        d.NameEdit()->setText(QStringLiteral("Магазин на Ленина"));
        ASSERT_TRUE(d.FromTemplateButton()->isEnabled());
        d.FromTemplateButton()->setChecked(true);
        EXPECT_EQ(d.TemplateList()->currentText().toStdString(), "Типовой магазин");
    });
    const auto fromTemplate = other_->FindSite("Магазин на Ленина");
    ASSERT_TRUE(fromTemplate.ok());
    EXPECT_EQ(Get(other_->GetVersion(fromTemplate->id, 0)->image, "input.1.name"), "ВИТРИНА");

    add([](SiteDetailsDialog& d) {
        d.NameEdit()->setText(QStringLiteral("Пустой"));
        d.FromDefaultsButton()->setChecked(true);
    });
    // The defaults (whose SMS code is drawn at random each time), nothing of the editor's.
    const ConfigurationImage empty = other_->GetVersion(other_->FindSite("Пустой")->id, 0)->image;
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    const CatalogueField& code = *FindField("general.sms_code");
    WriteRawBits(defaults, code, RawBits(empty, code));
    EXPECT_TRUE(empty == defaults);

    // Refused, each with its reason, the dialog still open with what was typed.
    add([](SiteDetailsDialog& d) {
        // Each entry pairs {name, IMEI} with {text expected in the problem label, unused}. The
        // cases are: empty name, a taken name, a short IMEI, and an IMEI already bound to Магазин
        // на Мира. A result of 0 means the dialog did not close.
        const std::pair<const char*, const char*> refusals[][2] = {
            {{"", ""}, {"название", ""}},
            {{"Пустой", ""}, {"Пустой", ""}},
            {{"Новый", "12345"}, {"14–16 цифр", ""}},
            {{"Новый", "356938035643809"}, {"Магазин на Мира", ""}},
        };
        for (const auto& refusal : refusals) {
            d.NameEdit()->setText(QString::fromUtf8(refusal[0].first));
            d.ImeiEdit()->setText(QString::fromUtf8(refusal[0].second));
            d.Submit();
            EXPECT_FALSE(d.Problem()->isHidden()) << refusal[0].first;
            EXPECT_NE(d.Problem()->text().indexOf(QString::fromUtf8(refusal[1].first), 0, Qt::CaseInsensitive), -1)
                << d.Problem()->text().toStdString();
            EXPECT_EQ(d.result(), 0);
        }
        // Valid values are left in the fields, so the OK in add must succeed.
        d.NameEdit()->setText(QStringLiteral("Новый"));
        d.ImeiEdit()->clear();
    });
    EXPECT_TRUE(other_->FindSite("Новый").ok());
    // There are five sites: the template, the three added above and Новый.
    EXPECT_EQ(other_->Sites({})->size(), 5u);
}

TEST_P(SiteDetails, EditingTheOpenSiteRenamesItInTheWindowAndBindsItsController)
{
    Site("Склад");
    OpenFromList("Склад");
    queue_->Then<SiteListDialog>([this](SiteListDialog& list) {
        EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
        queue_->Then<SiteDetailsDialog>([](SiteDetailsDialog& details) {
            EXPECT_EQ(details.NameEdit()->text().toStdString(), "Склад");
            // When an existing site is edited, the dialog has no source choice: the "from the
            // editor" button is absent.
            EXPECT_EQ(details.FromEditorButton(), nullptr);
            details.NameEdit()->setText(QStringLiteral("Склад №2"));
            details.ImeiEdit()->setText(QStringLiteral("356938035643809"));
            details.OkButton()->click();
            return details.result();
        });
        list.EditButton()->click();
        EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
        // After the edit, the list reloads and shows the new name.
        EXPECT_EQ(list.Model().Sites().front().name, "Склад №2");
        return static_cast<int>(QDialog::Rejected);
    });
    actions_->SitesAction()->trigger();
    const auto site = other_->FindSite("Склад №2");
    ASSERT_TRUE(site.ok());
    EXPECT_EQ(site->imei, "356938035643809");
    EXPECT_EQ(form_->StatusText(0).toStdString(), "Склад №2");
    // Renaming the open site updates both the status field and the window title.
    EXPECT_EQ(form_->windowTitle().indexOf(u"Склад №2"), 0);
}

INSTANTIATE_REGISTER_ENGINE(SiteDetails, SQLite);

} // namespace
} // namespace tarnex
