// The register failing under the window: a role that may only read, a server that goes
// away and comes back, a disk that is full, and a lock another program holds. Each time
// the operator is told the cause and the remedy, the editor keeps the edits, nothing is
// half written, and the window never waits without a way out.
#include "register/ui/RegisterWindowSupport.h"

#include "register/SqlConnection.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/SiteListModel.h"
#include "register/ui/VersionHistoryDialog.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace tarnex {
namespace {

class SiteFaults : public test::RegisterWindow {
protected:
    void SetUp() override
    {
        RegisterWindow::SetUp();
        if (IsSkipped())
            return;
        site_ = Site("Склад", {{"perimeter.1.entry_delay", "10"}});
    }

    std::size_t Versions() { return other_->History(site_.id)->size(); }

    // The last warning the window showed; empty when none.
    QString LastWarning() const
    {
        for (auto call = dialogs_->calls.crbegin(); call != dialogs_->calls.crend(); ++call)
            if (call->startsWith(u"warning|"))
                return *call;
        return {};
    }

    reg::Site site_;
};

// The register's own limit, reached as a full disk is: SQLite's "database or disk is
// full". The window's connection is the one that must meet it.
void LimitPages(regui::RegisterService& service, int extraPages)
{
    bool done = false;
    service.Post<bool>(
        &service,
        [extraPages](reg::Register& reg) -> reg::Outcome<bool> {
            auto pages = reg.connection().Value(QStringLiteral("PRAGMA page_count"));
            if (!pages.ok())
                return pages.error;
            const auto limit = reg.connection().Value(
                QStringLiteral("PRAGMA max_page_count = %1").arg(pages->toInt() + extraPages));
            if (!limit.ok())
                return limit.error;
            return true;
        },
        [&done](reg::Outcome<bool> set) {
            EXPECT_TRUE(set.ok()) << set.error.message;
            done = true;
        });
    EXPECT_TRUE(test::ProcessUntil([&] { return done; }));
}

TEST_P(SiteFaults, AFullDiskDuringASaveSaysSoKeepsTheEditsAndWritesNothingHalf)
{
    OpenFromList("Склад");
    LimitPages(actions_->Service(), 0);
    // Saves go on in the pages the file has until one needs another.
    std::size_t saved = 1;
    ConfigurationImage edited;
    for (int round = 1; round <= 40 && LastWarning().isEmpty(); ++round) {
        Edit("connection.1.phone", ("+7916000" + std::to_string(1000 + round)).c_str());
        edited = form_->Image;
        SaveWithComment(QStringLiteral("правка %1").arg(round));
        if (LastWarning().isEmpty())
            ++saved;
    }
    const QString warning = LastWarning();
    EXPECT_NE(warning.indexOf(u"заполнен"), -1) << warning.toStdString();
    EXPECT_NE(warning.indexOf(u"Правки остаются в редакторе"), -1) << warning.toStdString();
    EXPECT_TRUE(form_->Image == edited);
    EXPECT_TRUE(form_->HasUnsavedChanges());
    EXPECT_EQ(Versions(), saved);
    EXPECT_EQ(test::ExpectConsistent(*other_, site_.id), static_cast<int>(saved));

    // Room again: the same edits are saved.
    LimitPages(actions_->Service(), 100000);
    SaveWithComment(QStringLiteral("теперь поместится"));
    EXPECT_EQ(Versions(), saved + 1);
    EXPECT_TRUE(other_->GetVersion(site_.id, 0)->image == edited);
}

// Another program holds the register's write lock: after a moment the window offers to
// stop waiting; stopping keeps the edits, and the save, which goes on, says when it ends.
TEST_P(SiteFaults, ALockHeldElsewhereCanBeWaitedOutOrLeftAndTheSaveEndsLater)
{
    OpenFromList("Склад");
    Edit("perimeter.1.entry_delay", "30");
    const ConfigurationImage edited = form_->Image;
    ASSERT_FALSE(other_->connection().Begin()); // BEGIN IMMEDIATE: the write lock
    bool boxSeen = false;
    std::function<void()> stopWaiting = [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal != nullptr && modal->objectName() == u"RegisterWaitingBox") {
            boxSeen = true;
            EXPECT_NE(modal->findChild<QLabel*>()->text().indexOf(QString::fromStdString(fresh().text())), -1);
            modal->findChild<QPushButton*>(QStringLiteral("StopWaitingButton"))->click();
            return;
        }
        QTimer::singleShot(20, stopWaiting);
    };
    QTimer::singleShot(0, stopWaiting);
    SaveWithComment(QStringLiteral("за замком"));
    EXPECT_TRUE(boxSeen);
    EXPECT_TRUE(form_->Image == edited);
    EXPECT_NE(form_->StatusText(3).indexOf(u"не ответил"), -1) << form_->StatusText(3).toStdString();

    other_->connection().Rollback();
    EXPECT_TRUE(test::ProcessUntil([&] { return form_->StatusText(3).contains(u"завершилось позже"); }, 15000))
        << form_->StatusText(3).toStdString();
    EXPECT_EQ(Versions(), 2u);
    EXPECT_TRUE(other_->GetVersion(site_.id, 2)->image == edited);
    // Saving again adds nothing: the register already holds these edits.
    SaveWithComment({});
    EXPECT_EQ(Versions(), 2u);
}

INSTANTIATE_REGISTER_ENGINE(SiteFaults, SQLite);

class ServerRegister : public test::RegisterWindow {};

// A role that may only read: the window says so where it matters and never lets a
// save fail on the server.
TEST_P(ServerRegister, AReadOnlyRoleIsShownAsSuchAndSavingRestoringAndAddingAreNotOffered)
{
    ASSERT_FALSE(other_->MakeRoles()) << other_->MakeRoles().message;
    const reg::Site site = Site("Банк", {{"perimeter.1.entry_delay", "10"}});
    ASSERT_EQ(SaveElsewhere(site.id, "perimeter.1.entry_delay", "20"), 2);
    const std::string reader = "reader_" + fresh().database();
    ASSERT_EQ(test::AdminSql("CREATE ROLE " + reader + " LOGIN IN ROLE tarnex_reader"), "");
    StartWindow(fresh().asRole(reader));

    queue_->Then<regui::SiteListDialog>([this, reader](regui::SiteListDialog& list) {
        EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
        EXPECT_EQ(list.Model().SiteCount(), 1);
        EXPECT_FALSE(list.Notice()->isHidden());
        EXPECT_NE(list.Notice()->text().indexOf(u"только для чтения"), -1) << list.Notice()->text().toStdString();
        EXPECT_NE(list.Notice()->text().indexOf(QString::fromStdString(reader)), -1);
        EXPECT_FALSE(list.AddButton()->isEnabled());
        EXPECT_FALSE(list.EditButton()->isEnabled());
        EXPECT_NE(list.AddButton()->toolTip().indexOf(u"tarnex_writer"), -1) << list.AddButton()->toolTip().toStdString();
        EXPECT_TRUE(list.OpenButton()->isEnabled());
        list.OpenButton()->click();
        return list.result();
    });
    actions_->SitesAction()->trigger();
    EXPECT_EQ(form_->StatusText(0).toStdString(), "Банк");
    EXPECT_EQ(test::Get(form_->Image, "perimeter.1.entry_delay"), "20 s");

    // Ctrl+S explains and keeps the edits; the server is never asked to write.
    Edit("perimeter.1.entry_delay", "30");
    form_->FileSaveCurrent->trigger();
    const QString warning = dialogs_->calls.isEmpty() ? QString() : dialogs_->calls.last();
    EXPECT_TRUE(warning.startsWith(u"warning|")) << warning.toStdString();
    EXPECT_NE(warning.indexOf(u"только для чтения"), -1) << warning.toStdString();
    EXPECT_NE(warning.indexOf(u"в файл"), -1) << warning.toStdString();
    EXPECT_EQ(test::Get(form_->Image, "perimeter.1.entry_delay"), "30 s");
    EXPECT_EQ(other_->History(site.id)->size(), 2u);

    queue_->Then<regui::VersionHistoryDialog>([](regui::VersionHistoryDialog& history) {
        EXPECT_TRUE(test::ProcessUntil([&] { return history.Settled(); }));
        EXPECT_EQ(history.Versions()->rowCount(), 2);
        history.ChooseVersions(1);
        EXPECT_FALSE(history.RestoreButton()->isEnabled());
        EXPECT_NE(history.RestoreButton()->toolTip().indexOf(u"tarnex_writer"), -1);
        return static_cast<int>(QDialog::Rejected);
    });
    actions_->HistoryAction()->trigger();
}

// The server stops while the window works and starts again: the save in between says
// why it failed, the edits stay, and the next save goes through on a new connection.
TEST_P(ServerRegister, AServerThatGoesAwayAndComesBackLosesNoEdit)
{
    Site("Банк", {{"perimeter.1.entry_delay", "10"}});
    OpenFromList("Банк");
    Edit("perimeter.1.entry_delay", "30");
    const ConfigurationImage edited = form_->Image;
    ASSERT_TRUE(test::ControlServer("stop"));
    SaveWithComment(QStringLiteral("без сервера"));
    const QString warning = dialogs_->calls.isEmpty() ? QString() : dialogs_->calls.last();
    ASSERT_TRUE(test::ControlServer("start"));
    EXPECT_TRUE(warning.startsWith(u"warning|")) << warning.toStdString();
    EXPECT_NE(warning.indexOf(u"Правки остаются в редакторе"), -1) << warning.toStdString();
    EXPECT_TRUE(form_->Image == edited);

    other_ = OpenRegister();
    ASSERT_TRUE(other_);
    SaveWithComment(QStringLiteral("сервер вернулся"));
    const auto newest = other_->GetVersion(other_->FindSite("Банк")->id, 0);
    ASSERT_TRUE(newest.ok()) << newest.error.message;
    EXPECT_EQ(newest->number, 2);
    EXPECT_TRUE(newest->image == edited);
}

INSTANTIATE_REGISTER_ENGINE(ServerRegister, PostgreSQL);

} // namespace
} // namespace tarnex
