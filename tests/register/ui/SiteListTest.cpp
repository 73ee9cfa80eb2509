// "Файл" → "Объекты…": the sites in their groups, the search as the operator types over
// every column and the connections' phone numbers, and a register that cannot be opened.
#include "register/ui/RegisterWindowSupport.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/SiteListModel.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

#include <fstream>

namespace tarnex {
namespace {

using regui::SiteListDialog;
using regui::SiteListModel;

// The list as the operator sees it, one line per row, indented by depth.
QStringList Rows(const SiteListModel& model, const QModelIndex& parent = {}, int depth = 0)
{
    // Rows walks the tree depth first and puts each row's children straight after it, two spaces
    // deeper per level, which is how the expected text below nests "  Север (1)" and "    Склад"
    // under "Москва (3)".
    QStringList rows;
    for (int row = 0; row < model.rowCount(parent); ++row) {
        const QModelIndex index = model.index(row, 0, parent);
        rows << QString(depth * 2, u' ') + index.data().toString();
        rows << Rows(model, index, depth + 1);
    }
    return rows;
}

// ShownNames goes over Sites() in that order, not over the tree, and keeps only the sites for
// which IndexOfSite gives a valid index, so a site the search leaves out drops away and no match
// joins to "".
QStringList ShownNames(const SiteListModel& model)
{
    QStringList names;
    for (const reg::SiteRow& site : model.Sites())
        if (model.IndexOfSite(site.id).isValid())
            names << QString::fromStdString(site.name);
    return names;
}

// Five sites: three under Москва by the slash-separated group path, one under Тверь, and Гараж
// with no group at the top level.
class SiteList : public test::RegisterWindow {
protected:
    void SetUp() override
    {
        RegisterWindow::SetUp();
        // Once the base set-up has skipped, no sites are made; gtest then does not run the test
        // body either.
        if (IsSkipped())
            return;
        // Only Склад has a phone, under connection 2, so "+7916123" can match nothing but it.
        Site("Склад", {{"connection.2.phone", "+79161234567"}}, "Москва/Север");
        Site("Аптека", {}, "Москва/Юг");
        Site("Офис на Тверской", {}, "Москва");
        Site("Дача", {}, "Тверь");
        Site("Гараж");
        // Аптека alone gets an address, a customer and an IMEI, so the ЛЕНИНА, ромашка and
        // 3569380356 cases each expect it as the only match.
        reg::SiteChanges changes;
        changes.address = "ул. Ленина, 5";
        changes.customer = "ООО Ромашка";
        changes.imei = "356938035643809";
        // ASSERT in SetUp stops the test when the edit fails, before the search cases fail for a
        // reason that has nothing to do with the search.
        ASSERT_TRUE(other_->EditSite(other_->FindSite("Аптека")->id, changes).ok());
    }
};

TEST_P(SiteList, GroupsHoldTheirSitesAndTheSearchFindsWhatIsTypedInAnyColumnOrPhone)
{
    // The handler is queued before the action at the end opens the dialog; its return value is the
    // dialog's result, rejected here.
    queue_->Then<SiteListDialog>([](SiteListDialog& list) {
        // Each look at the model waits for Settled first, because the sites and each search's
        // results arrive after the dialog or the text changes.
        EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
        // A group's count covers its subgroups: Москва (3) is Офис на Тверской directly, plus
        // Склад under Север and Аптека under Юг.
        EXPECT_EQ(Rows(list.Model()).join(u'\n').toStdString(), "Гараж\n"
                                                                  "Москва (3)\n"
                                                                  "  Офис на Тверской\n"
                                                                  "  Север (1)\n"
                                                                  "    Склад\n"
                                                                  "  Юг (1)\n"
                                                                  "    Аптека\n"
                                                                  "Тверь (1)\n"
                                                                  "  Дача");
        EXPECT_EQ(list.Summary()->text().toStdString(), "Объектов: 5");
        EXPECT_TRUE(list.Notice()->isHidden());

        // Each case pairs the typed text with the names ShownNames must give, joined by commas; ""
        // means that no site may match.
        const std::pair<const char*, const char*> cases[] = {
            {"склад", "Склад"},                    // the name, in any case
            {"ЛЕНИНА", "Аптека"},                  // the address
            {"ромашка", "Аптека"},                 // the customer
            {"север", "Склад"},                    // the group
            {"3569380356", "Аптека"},              // the IMEI
            {"+7916123", "Склад"},                 // a connection's phone in the newest version
            {"москва офис", "Офис на Тверской"},   // every word, anywhere
            {"тверь", "Дача"},                     // a group, not the street "Тверской"
            {"тверск", "Офис на Тверской"},
            {"нет такого", ""},
        };
        // Each case types over the previous text rather than adding to it, so no case depends on
        // the one before it.
        for (const auto& [typed, found] : cases) {
            test::TypeOver(list.SearchEdit(), QString::fromUtf8(typed));
            EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); })) << typed;
            EXPECT_EQ(ShownNames(list.Model()).join(u',').toStdString(), found) << typed;
            // Enter opens what was found: the first site found is the one selected.
            EXPECT_EQ(list.OpenButton()->isEnabled(), *found != '\0') << typed;
        }
        // The last case, "нет такого", is still in the box after the loop, so the summary counts 0
        // found of the 5 sites.
        EXPECT_EQ(list.Summary()->text().toStdString(), "Найдено объектов: 0 из 5");
        // Emptied: every site again.
        test::TypeOver(list.SearchEdit(), QString());
        list.SearchEdit()->clear();
        EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
        // ShownCount counts sites, not group rows, so five here means every site is back.
        EXPECT_EQ(list.Model().ShownCount(), 5);
        return static_cast<int>(QDialog::Rejected);
    });
    EXPECT_EQ(actions_->SitesAction()->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+O")));
    // The shortcut is checked first; triggering the action is what opens the dialog for the queued
    // handler.
    actions_->SitesAction()->trigger();
}

// Typed faster than the register answers: only the newest text's sites are shown.
TEST_P(SiteList, KeystrokesFasterThanTheRegisterEndWithTheNewestTextsSites)
{
    queue_->Then<SiteListDialog>([](SiteListDialog& list) {
        EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
        list.SearchEdit()->setFocus();
        // "дача", three backspaces and then "ом" end in "дом", and the search for each earlier
        // text may still be running when the last key is struck.
        test::TypeInto(list.SearchEdit(), QStringLiteral("дача"));
        test::StrikeKey(list.SearchEdit(), Qt::Key_Backspace);
        test::StrikeKey(list.SearchEdit(), Qt::Key_Backspace);
        test::StrikeKey(list.SearchEdit(), Qt::Key_Backspace);
        test::TypeInto(list.SearchEdit(), QStringLiteral("ом"));
        EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
        EXPECT_EQ(list.SearchEdit()->text().toStdString(), "дом");
        // No site's fields contain "дом". An older answer, such as the one for "дача" that finds
        // Дача, arriving last would make this non-empty.
        EXPECT_EQ(ShownNames(list.Model()).join(u',').toStdString(), "");
        // "га" occurs only in Гараж among the names, groups, address and customer set up above.
        test::TypeOver(list.SearchEdit(), QStringLiteral("га"));
        EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); }));
        EXPECT_EQ(ShownNames(list.Model()).join(u',').toStdString(), "Гараж");
        return static_cast<int>(QDialog::Rejected);
    });
    actions_->SitesAction()->trigger();
}

INSTANTIATE_REGISTER_ENGINES(SiteList);

// Something at the register's place that is no register: the list says what and what to
// do, offers nothing to open or add, and the editor is left as it was.
class UnusableRegister : public test::RegisterWindow {};

TEST_P(UnusableRegister, ItsCauseAndRemedyAreShownAndTheEditorKeepsItsImage)
{
    // Each case makes something at the register's place inside a fresh temporary folder and
    // returns the text the window is started with; says is the part the notice must contain.
    struct Case {
        const char* what;
        std::function<std::string(const test::TempDir&)> make;
        const char* says; // a part of the message
    };
    const Case cases[] = {
        {"a text file", [](const test::TempDir& dir) {
             // A plain text file under a .sqlite name, so the name alone does not make it a
             // register.
             std::ofstream(dir.file("notes.sqlite")) << "shopping list\n";
             return dir.file("notes.sqlite").string();
         }, "notes.sqlite"},
        {"a folder", [](const test::TempDir& dir) {
             std::filesystem::create_directory(dir.file("folder.sqlite"));
             return dir.file("folder.sqlite").string();
         }, "folder.sqlite"},
        {"a password in the connection", [](const test::TempDir&) { return std::string("host=db password=secret"); },
         "пароля"},
    };
    for (const Case& c : cases) {
        // StartWindow gets whatever the case returned: a path for the first two cases, a
        // connection text for the third.
        StartWindow(c.make(fresh().dir()));
        Edit("perimeter.1.entry_delay", "20");
        // The editor's image is copied after the edit, so the comparison after the dialog shows
        // that opening the list changed nothing in it.
        const ConfigurationImage before = form_->Image;
        queue_->Then<SiteListDialog>([&c](SiteListDialog& list) {
            EXPECT_TRUE(test::ProcessUntil([&] { return list.Settled(); })) << c.what;
            // The notice's own text goes into the failure message, so a wrong notice can be read
            // off the test output.
            EXPECT_FALSE(list.Notice()->isHidden()) << c.what << ": " << list.Notice()->text().toStdString();
            EXPECT_NE(list.Notice()->text().indexOf(QString::fromUtf8(c.says)), -1)
                << c.what << ": " << list.Notice()->text().toStdString();
            // With an unusable register, neither Open nor Add is enabled and the model holds no
            // site at all.
            EXPECT_FALSE(list.OpenButton()->isEnabled()) << c.what;
            EXPECT_FALSE(list.AddButton()->isEnabled()) << c.what;
            EXPECT_EQ(list.Model().SiteCount(), 0) << c.what;
            return static_cast<int>(QDialog::Rejected);
        });
        actions_->SitesAction()->trigger();
        EXPECT_TRUE(form_->Image == before) << c.what;
        EXPECT_EQ(form_->windowTitle().indexOf(u'*'), -1) << c.what;
    }
}

// Only the SQLite engine: two of the cases put a file or a folder where the register is expected.
INSTANTIATE_REGISTER_ENGINE(UnusableRegister, SQLite);

} // namespace
} // namespace tarnex
