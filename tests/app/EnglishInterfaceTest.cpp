#include "app/Language.h"
#include "app/MainWindow.h"
#include "link/BackupStore.h"
#include "link/ui/BackupsDialog.h"
#include "link/ui/FormReadWriteAtion.h"
#include "link/ui/JournalDialog.h"
#include "serial/ui/ComPortConfigDialog.h"

#include "app/AppTestSupport.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

bool HasCyrillic(const QString& text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
}

// Every text an operator can see on `root` and its children (captions, items, headers,
// tooltips, menu entries) that still holds Cyrillic letters, each with the object it is on.
// What the operator typed or the image holds (edit fields) is data, not interface.
class RussianLeftovers {
public:
    QStringList found;

    void walk(QWidget* root)
    {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : widgets)
            widget(w);
        for (QAction* a : root->findChildren<QAction*>())
            action(a);
    }

    void action(QAction* a)
    {
        // Each language is named in its own words in the language menu.
        if (a->objectName() == u"LanguageRussian")
            return;
        check(a, a->text());
        check(a, a->toolTip());
        check(a, a->iconText());
    }

private:
    void check(const QObject* on, const QString& text)
    {
        if (HasCyrillic(text))
            found << QStringLiteral("%1 [%2]: %3")
                         .arg(on->objectName(), QString::fromLatin1(on->metaObject()->className()), text);
    }

    void widget(QWidget* w)
    {
        if (w->isWindow())
            check(w, w->windowTitle());
        check(w, w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w))
            check(w, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w))
            check(w, button->text());
        if (auto* box = qobject_cast<QGroupBox*>(w))
            check(w, box->title());
        if (auto* edit = qobject_cast<QLineEdit*>(w))
            check(w, edit->placeholderText());
        if (auto* menu = qobject_cast<QMenu*>(w))
            check(w, menu->title());
        if (auto* combo = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < combo->count(); ++i)
                check(w, combo->itemText(i));
        if (auto* tabs = qobject_cast<QTabBar*>(w))
            for (int i = 0; i < tabs->count(); ++i)
                check(w, tabs->tabText(i));
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                check(w, header->model()->headerData(i, header->orientation()).toString());
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                for (int c = 0; c < tree->columnCount(); ++c)
                    check(w, (*it)->text(c));
    }
};

// The window's English catalogue installed for the test's lifetime, as main() installs it.
class EnglishInterface : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(english_.load(QStringLiteral(":/i18n/tarnex_en.qm")));
        QCoreApplication::installTranslator(&english_);
    }
    void TearDown() override { QCoreApplication::removeTranslator(&english_); }

    std::unique_ptr<TForm1> window()
    {
        WindowOptions options;
        options.portOverride = std::string("/nonexistent/tty");
        options.dialogs = dialogs_;
        return std::make_unique<TForm1>(std::move(options));
    }

    std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();

private:
    QTranslator english_;
};

// The user's settings in a temporary folder while the object lives.
class SettingsFolder {
public:
    SettingsFolder() { QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, QString::fromStdString(dir_.path())); }
    ~SettingsFolder()
    {
        QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

private:
    test::TempDir dir_;
};

} // namespace

TEST_F(EnglishInterface, MenusToolbarAndTreeHaveNoRussianLeft)
{
    WorkingFolder folder;
    const auto form = window();
    RussianLeftovers leftovers;
    leftovers.walk(form->menuBar());
    leftovers.walk(form->ToolBar1);
    leftovers.walk(form->TreeView1);
    for (QAction* action : form->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        leftovers.action(action);
    EXPECT_TRUE(leftovers.found.isEmpty()) << leftovers.found.join(u'\n').toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnex GSM controller programmer"));
    EXPECT_EQ(form->TreeView1->topLevelItem(0)->child(0)->text(0), QStringLiteral("General connection settings"));
}

TEST_F(EnglishInterface, EveryPanelHasNoRussianLeft)
{
    WorkingFolder folder;
    const auto form = window();
    for (int node = 0; node < TForm1::kNodeCount; ++node) {
        form->SelectNode(node);
        RussianLeftovers leftovers;
        leftovers.walk(form->VisiblePanel());
        EXPECT_TRUE(leftovers.found.isEmpty()) << "node " << node << ":\n" << leftovers.found.join(u'\n').toStdString();
    }
}

TEST_F(EnglishInterface, DialogsHaveNoRussianLeft)
{
    test::TempDir backups;
    TComPort port;
    serialui::TFormCOMPortConfig portDialog(
        port, [] { return std::vector<SerialDevice>{}; }, [](QWidget*, const QString&) {});
    linkui::BackupsDialog backupsDialog{BackupStore(backups.path())};
    linkui::JournalDialog journal({});
    linkui::TFormReadWriteAtion transfer;
    for (QWidget* dialog : std::initializer_list<QWidget*>{&portDialog, &backupsDialog, &journal, &transfer}) {
        RussianLeftovers leftovers;
        leftovers.walk(dialog);
        EXPECT_TRUE(leftovers.found.isEmpty()) << leftovers.found.join(u'\n').toStdString();
    }
}

TEST(Language, FollowsTheFirstRussianOrEnglishOfTheDesktopsLanguagesElseRussian)
{
    const struct {
        QStringList uiLanguages;
        UiLanguage expected;
    } cases[] = {
        {{QStringLiteral("en-US")}, UiLanguage::English},
        {{QStringLiteral("en_GB")}, UiLanguage::English},
        {{QStringLiteral("ru-RU"), QStringLiteral("en-US")}, UiLanguage::Russian},
        {{QStringLiteral("de-DE"), QStringLiteral("en")}, UiLanguage::English},
        {{QStringLiteral("de-DE")}, UiLanguage::Russian},
        {{QStringLiteral("C")}, UiLanguage::Russian},
        {{}, UiLanguage::Russian},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.uiLanguages), c.expected) << c.uiLanguages.join(u':').toStdString();
}

TEST(Language, TheMenuStoresTheChoiceAndSaysWhenItApplies)
{
    SettingsFolder settings;
    WorkingFolder folder;
    StoreLanguage(UiLanguage::Russian);
    auto dialogs = std::make_shared<ScriptedDialogs>();
    WindowOptions options;
    options.portOverride = std::string("/nonexistent/tty");
    options.dialogs = dialogs;
    TForm1 form(std::move(options));
    auto* russian = form.findChild<QAction*>(QStringLiteral("LanguageRussian"));
    auto* english = form.findChild<QAction*>(QStringLiteral("LanguageEnglish"));
    ASSERT_TRUE(russian && english);
    EXPECT_TRUE(russian->isChecked());

    russian->trigger();
    EXPECT_TRUE(dialogs->calls.isEmpty()) << dialogs->calls.join(u'\n').toStdString();
    english->trigger();
    EXPECT_EQ(StoredLanguage(), UiLanguage::English);
    EXPECT_EQ(ChosenLanguage(), UiLanguage::English);
    ASSERT_EQ(dialogs->calls.size(), 1);
    EXPECT_TRUE(dialogs->calls[0].contains(u"next start")) << dialogs->calls[0].toStdString();
}
