// "Настройка" → "Реестр объектов…": which register the window uses, kept between runs,
// never with a password; --register and TARNEX_REGISTER come before the kept choice.
#include "register/ui/RegisterWindowSupport.h"

#include "register/ui/RegisterSettingsDialog.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/SiteListModel.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <cstdlib>

namespace tarnex {
namespace {

using regui::RegisterSettingsDialog;
using regui::RegisterSource;

class RegisterSettings : public test::RegisterWindow {
protected:
    // The names of the sites "Объекты…" lists.
    QStringList ListedSites()
    {
        QStringList names;
        queue_->Then<regui::SiteListDialog>([&names](regui::SiteListDialog& list) {
            EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
            for (const reg::SiteRow& row : list.Model().Sites())
                names << QString::fromStdString(row.name);
            return static_cast<int>(QDialog::Rejected);
        });
        actions_->SitesAction()->trigger();
        return names;
    }

    // Another register with one site.
    std::string OtherRegister(const std::string& site)
    {
        const std::string file = fresh().dir().file("team.sqlite").string();
        auto made = reg::Register::Open(*reg::ParseLocation(file).location);
        EXPECT_TRUE(made.ok()) << made.error.message;
        ConfigurationImage image;
        ApplyDefaults(image);
        test::AddSite(**made, site, image);
        return file;
    }
};

TEST_P(RegisterSettings, AChoiceIsKeptBetweenRunsAndAPasswordNeverIs)
{
    Site("Склад");
    const std::string team = OtherRegister("Бригада");
    // Started without --register: the kept choice (none yet) decides.
    StartWindow(std::nullopt);
    EXPECT_EQ(actions_->InUse().source, RegisterSource::Default);
    auto* setup = form_->findChild<QMenu*>(QStringLiteral("MenuSetup"));
    ASSERT_TRUE(setup);
    EXPECT_TRUE(setup->actions().contains(actions_->SettingsAction()));

    queue_->Then<RegisterSettingsDialog>([&team](RegisterSettingsDialog& dialog) {
        dialog.show();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dialog.DefaultButton()->isChecked());
        EXPECT_TRUE(dialog.OverrideNote()->isHidden());
        const QString note = dialog.findChild<QLabel*>(QStringLiteral("PasswordNote"))->text();
        for (const char* means : {"не хранит", ".pgpass", "pg_service.conf", "peer", "сертификат"})
            EXPECT_NE(note.indexOf(QString::fromUtf8(means)), -1) << means;
        // Refused, with the reason; the dialog stays and nothing is kept.
        for (const char* text : {"host=db dbname=tarnex password=secret", "postgresql://ivanov:secret@db/tarnex", " "}) {
            dialog.OtherButton()->setChecked(true);
            dialog.TextEdit()->setText(QString::fromUtf8(text));
            dialog.OkButton()->click();
            EXPECT_EQ(dialog.result(), 0) << text;
            EXPECT_FALSE(dialog.Problem()->isHidden()) << text;
        }
        EXPECT_NE(dialog.Problem()->text().indexOf(u"путь"), -1);
        // The reason gets room of its own in the open dialog: it never lies over the
        // texts above it.
        dialog.TextEdit()->setText(QStringLiteral("host=db password=secret"));
        dialog.Submit();
        QCoreApplication::processEvents();
        QLabel* problem = dialog.Problem();
        EXPECT_GE(problem->height(), problem->heightForWidth(problem->width()));
        const QLabel* above = dialog.findChild<QLabel*>(QStringLiteral("PasswordNote"));
        EXPECT_LE(above->geometry().bottom(), problem->geometry().top());
        EXPECT_GE(above->height(), above->heightForWidth(above->width()));
        EXPECT_TRUE(regui::StoredRegisterText().isEmpty());
        dialog.TextEdit()->setText(QString::fromStdString(team));
        dialog.OkButton()->click();
        return dialog.result();
    });
    actions_->SettingsAction()->trigger();
    EXPECT_EQ(regui::StoredRegisterText().toStdString(), team);
    EXPECT_EQ(ListedSites().join(u',').toStdString(), "Бригада");

    // The next run uses it; its dialog shows it.
    StartWindow(std::nullopt);
    EXPECT_EQ(actions_->InUse().source, RegisterSource::Settings);
    EXPECT_EQ(ListedSites().join(u',').toStdString(), "Бригада");
    queue_->Then<RegisterSettingsDialog>([&team](RegisterSettingsDialog& dialog) {
        EXPECT_TRUE(dialog.OtherButton()->isChecked());
        EXPECT_EQ(dialog.TextEdit()->text().toStdString(), team);
        dialog.DefaultButton()->setChecked(true);
        dialog.OkButton()->click();
        return dialog.result();
    });
    actions_->SettingsAction()->trigger();
    EXPECT_TRUE(regui::StoredRegisterText().isEmpty());
}

TEST_P(RegisterSettings, TheCommandLineAndTheEnvironmentComeBeforeTheKeptChoice)
{
    Site("Склад");
    const std::string team = OtherRegister("Бригада");
    regui::StoreRegisterText(QString::fromStdString(team));

    // --register (as the fixture starts the window) wins; the dialog says so, and a new
    // choice is kept for later without changing the register of this run.
    EXPECT_EQ(actions_->InUse().source, RegisterSource::CommandLine);
    EXPECT_EQ(ListedSites().join(u',').toStdString(), "Склад");
    queue_->Then<RegisterSettingsDialog>([](RegisterSettingsDialog& dialog) {
        EXPECT_FALSE(dialog.OverrideNote()->isHidden());
        EXPECT_NE(dialog.OverrideNote()->text().indexOf(u"--register"), -1);
        dialog.DefaultButton()->setChecked(true);
        dialog.OkButton()->click();
        return dialog.result();
    });
    actions_->SettingsAction()->trigger();
    EXPECT_TRUE(dialogs_->calls.last().startsWith(u"warning|")) << dialogs_->calls.last().toStdString();
    EXPECT_EQ(ListedSites().join(u',').toStdString(), "Склад");

    regui::StoreRegisterText(QString::fromStdString(team));
    ::setenv(reg::kRegisterVariable, fresh().text().c_str(), 1);
    const regui::WindowRegister fromEnvironment = regui::ChooseWindowRegister(std::nullopt);
    ::unsetenv(reg::kRegisterVariable);
    EXPECT_EQ(fromEnvironment.source, RegisterSource::Environment);
    ASSERT_TRUE(fromEnvironment.location);
    EXPECT_EQ(fromEnvironment.location->shown, fresh().text());
    EXPECT_EQ(regui::ChooseWindowRegister(std::nullopt).source, RegisterSource::Settings);
}

// The register changed while a site of the old one is in the editor: its history and
// Ctrl+S do not reach into the new register (whose site with that number is another).
TEST_P(RegisterSettings, ASiteOfTheRegisterLeftIsNeitherSavedNorLookedUpInTheNewOne)
{
    const reg::Site site = Site("Склад");
    const std::string team = OtherRegister("Бригада");
    StartWindow(std::nullopt);
    regui::StoreRegisterText(QString::fromStdString(fresh().text()));
    StartWindow(std::nullopt);
    OpenFromList("Склад");
    EXPECT_TRUE(actions_->HistoryAction()->isEnabled());
    Edit("perimeter.1.entry_delay", "30");

    queue_->Then<RegisterSettingsDialog>([&team](RegisterSettingsDialog& dialog) {
        dialog.OtherButton()->setChecked(true);
        dialog.TextEdit()->setText(QString::fromStdString(team));
        dialog.OkButton()->click();
        return dialog.result();
    });
    actions_->SettingsAction()->trigger();
    EXPECT_FALSE(actions_->HistoryAction()->isEnabled());
    form_->FileSaveCurrent->trigger();
    const QString warning = dialogs_->calls.last();
    EXPECT_TRUE(warning.startsWith(u"warning|")) << warning.toStdString();
    EXPECT_NE(warning.indexOf(QString::fromStdString(team)), -1) << warning.toStdString();
    EXPECT_EQ(other_->History(site.id)->size(), 1u);
    auto teamRegister = reg::Register::Open(*reg::ParseLocation(team).location);
    EXPECT_EQ((*teamRegister)->History(1)->size(), 1u);
    EXPECT_EQ(test::Get(form_->Image, "perimeter.1.entry_delay"), "30 s");
}

INSTANTIATE_REGISTER_ENGINE(RegisterSettings, SQLite);

} // namespace
} // namespace tarnex
