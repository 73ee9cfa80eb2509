// The window as desktop programs behave: the file in use and its unsaved mark in the
// title (undo and redo of an open included), Ctrl+S into that file, recent files, keys
// in the tooltips, a letter for every menu item, long status texts.
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
#include "support/WindowProbes.h"
#include "app/ControllerConnection.h"
#include "app/Differences.h"
#include "app/ReportActions.h"
#include "app/SiteActions.h"
#include "editor/GeneralPanel.h"
#include "editor/MaskEdit.h"
#include "image/ConfigFile.h"
#include "image/TreeNodes.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <gtest/gtest.h>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

const QString kTitle = QStringLiteral("Программатор GSM контроллера Tarnex");

struct Window {
    WorkingFolder folder;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<TForm1> form;

    explicit Window(const QString& recentStore = {})
    {
        WindowOptions options;
        options.dialogs = dialogs;
        options.portOverride = "/nonexistent/tty";
        options.recentFilesStore = recentStore;
        form = std::make_unique<TForm1>(std::move(options));
    }
    std::string title() const { return form->windowTitle().toStdString(); }
    QString file(const char* name) const { return QString::fromStdString(folder.file(name).string()); }
    ConfigurationImage load(const char* name) const
    {
        ConfigurationImage image;
        EXPECT_EQ(LoadConfigFile(image, folder.file(name).string()), kConfigLoaded) << name;
        return image;
    }
    // A telephone number typed on "Соединение 3", committed by leaving the node.
    void editPanel() const
    {
        const int kConnection3 = NodeOf(PanelKind::Connection, 2);
        form->SelectNode(kConnection3);
        auto* phone = form->PanelFor(kConnection3)->findChild<editor::MaskEdit*>(QStringLiteral("MaskEditPhone"));
        ASSERT_NE(phone, nullptr);
        tarnex::test::TypeIntoBlankMask(phone, QStringLiteral("79161234567"));
        form->SelectNode(0);
    }
    QList<QAction*> ToolBarActions() const
    {
        QList<QAction*> buttons;
        for (QAction* action : form->ToolBar1->actions())
            if (!action->isSeparator())
                buttons << action;
        return buttons;
    }
    void saveDefaults(const char* name, Byte marker) const
    {
        ConfigurationImage image;
        ApplyDefaults(image);
        image.ExtEeprom[0] = marker;
        ASSERT_EQ(SaveConfigFile(image, folder.file(name).string()).status, 0);
    }
};

// The title with the file part `prefix` ("site.cnt* — "), as the test output shows it.
std::string Titled(const char* prefix)
{
    return (QString::fromUtf8(prefix) + kTitle).toStdString();
}

// The menus of the menu bar and their submenus, whatever their depth.
QList<const QMenu*> MenusOf(const QMenuBar& bar)
{
    QList<const QMenu*> menus;
    for (const QAction* title : bar.actions())
        if (const QMenu* menu = title->menu())
            menus << menu;
    for (qsizetype i = 0; i < menus.size(); ++i)
        for (const QAction* item : menus[i]->actions())
            if (const QMenu* submenu = item->menu())
                menus << submenu;
    return menus;
}

// The letter that picks a menu item: the character after its one "&" ("&&" is an "&"
// shown), in lower case; none when the text has no "&" or more than one.
QChar MenuLetter(const QString& text)
{
    QChar letter;
    int marks = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != u'&')
            continue;
        ++i;
        if (text[i] != u'&') {
            letter = text[i].toLower();
            ++marks;
        }
    }
    return marks == 1 ? letter : QChar();
}

} // namespace

TEST(DesktopConventions, TitleMarksUnsavedEditsAndCtrlSSavesIntoTheOpenedFile)
{
    Window w;
    w.saveDefaults("site.cnt", 0x11);
    EXPECT_EQ(w.form->windowTitle(), kTitle); // the working default.cnt carries no file name

    w.form->OpenConfigFile(w.file("site.cnt"));
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("site.cnt — ") + kTitle);

    // An edit in the visible panel, not yet committed, marks the title.
    w.form->SelectNode(NodeOf(PanelKind::General));
    auto* panel = w.form->Panel<editor::GeneralPanel>();
    ASSERT_NE(panel, nullptr);
    w.form->show();
    tarnex::test::TypeOver(panel->MaskEditBalansIdWord, QStringLiteral("ZZ"));
    QApplication::processEvents();
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("site.cnt* — ") + kTitle);
    const ConfigurationImage before = w.form->Image; // the edit is not in the image yet

    // Ctrl+S: into site.cnt, without a dialog; the mark goes.
    w.dialogs->calls.clear();
    w.form->FileSaveCurrent->trigger();
    EXPECT_TRUE(w.dialogs->calls.isEmpty()) << w.dialogs->calls.join(u'\n').toStdString();
    EXPECT_EQ(w.form->windowTitle(), QStringLiteral("site.cnt — ") + kTitle);
    ConfigurationImage saved;
    ASSERT_EQ(LoadConfigFile(saved, w.folder.file("site.cnt").string()), kConfigLoaded);
    EXPECT_TRUE(saved == w.form->Image);
    EXPECT_FALSE(saved == before);
    EXPECT_EQ(saved.ExtEeprom[0], 0x11);
    EXPECT_EQ(w.form->FileSaveCurrent->shortcut(), QKeySequence(QKeySequence::Save));

    // The defaults leave the file: no name, and Ctrl+S asks where to save.
    w.form->FileNew1->trigger();
    EXPECT_EQ(w.form->windowTitle(), kTitle);
    w.form->FileSaveCurrent->trigger();
    ASSERT_FALSE(w.dialogs->calls.isEmpty());
    EXPECT_TRUE(w.dialogs->calls.last().startsWith(QStringLiteral("save|"))) << w.dialogs->calls.last().toStdString();
}

TEST(DesktopConventions, RecentFilesListTheLastOpenedFirstAndOpenThem)
{
    WorkingFolder store;
    const QString recent = QString::fromStdString(store.file("recent.ini").string());
    {
        Window w(recent);
        w.saveDefaults("a.cnt", 0xA1);
        w.saveDefaults("b.cnt", 0xB2);
        EXPECT_FALSE(w.form->RecentFiles->isEnabled());
        w.form->OpenConfigFile(w.file("a.cnt"));
        w.form->OpenConfigFile(w.file("b.cnt"));
        const QList<QAction*> items = w.form->RecentFiles->actions();
        ASSERT_EQ(items.size(), 2);
        EXPECT_EQ(items[0]->text(), QStringLiteral("&1 b.cnt"));
        EXPECT_EQ(items[1]->data().toString(), w.file("a.cnt"));

        items[1]->trigger();
        EXPECT_EQ(w.form->Image.ExtEeprom[0], 0xA1);
        EXPECT_EQ(w.form->StatusText(0), w.file("a.cnt"));
        EXPECT_EQ(w.form->RecentFiles->actions()[0]->data().toString(), w.file("a.cnt"));

        // Kept for the next run; a file that has gone is left out.
        QFile::remove(w.file("b.cnt"));
        Window next(recent);
        ASSERT_EQ(next.form->RecentFiles->actions().size(), 1);
        EXPECT_EQ(next.form->RecentFiles->actions()[0]->data().toString(), w.file("a.cnt"));
    }
}

TEST(DesktopConventions, TooltipsNameTheKeysAndLongStatusTextsShortenInTheMiddle)
{
    Window w;
    EXPECT_EQ(test::ShortcutTip(*w.form, w.form->Programm), QStringLiteral("Загрузить конфигурацию в контроллер (F5)"));
    EXPECT_EQ(test::ShortcutTip(*w.form, w.form->FileOpen1), QStringLiteral("Открыть файл конфигурации (Ctrl+O)"));
    EXPECT_EQ(test::ShortcutTip(*w.form, w.form->FileNew1), QStringLiteral("Установить стандартную конфигурацию"));
    // The action keeps its own hint.
    EXPECT_EQ(w.form->Programm->toolTip(), QStringLiteral("Загрузить конфигурацию в контроллер"));

    const QString path = QStringLiteral("/home/installer/objects/2026/north-district/warehouse-12/site-config.cnt");
    w.form->SetStatusText(0, path);
    auto* field = w.form->statusBar()->findChild<QLabel*>(QStringLiteral("StatusField0"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(w.form->StatusText(0), path);
    EXPECT_NE(field->text(), path);
    EXPECT_TRUE(field->text().startsWith(QStringLiteral("/home"))) << field->text().toStdString();
    EXPECT_TRUE(field->text().endsWith(QStringLiteral(".cnt"))) << field->text().toStdString();
    EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width());
    EXPECT_EQ(field->toolTip(), path);

    // The port that did not open: field 1 says "NC", its tooltip why.
    auto* port = w.form->statusBar()->findChild<QLabel*>(QStringLiteral("StatusField1"));
    EXPECT_EQ(port->text(), QStringLiteral("NC"));
    EXPECT_TRUE(port->toolTip().contains(QStringLiteral("Устройства /nonexistent/tty нет"))) << port->toolTip().toStdString();
}

TEST(DesktopConventions, UndoingAnOpenGoesBackToTheFileBeforeItInTheTitleAndForCtrlS)
{
    Window w;
    w.saveDefaults("a.cnt", 0xA1);
    w.saveDefaults("site.cnt", 0x5E);
    const ConfigurationImage working = w.form->Image;

    // From the working default.cnt to site.cnt and back: no file name, no mark.
    w.form->OpenConfigFile(w.file("site.cnt"));
    w.form->EditUndo->trigger();
    EXPECT_TRUE(w.form->Image == working);
    EXPECT_EQ(w.title(), Titled(""));
    EXPECT_EQ(w.form->StatusText(0).toStdString(), "default.cnt");
    w.form->EditRedo->trigger();
    EXPECT_EQ(w.form->Image.ExtEeprom[0], 0x5E);
    EXPECT_EQ(w.title(), Titled("site.cnt — "));
    EXPECT_EQ(w.form->StatusText(0), w.file("site.cnt")) << w.form->StatusText(0).toStdString();

    // a.cnt edited and not saved, then site.cnt opened: undo gives a.cnt back, marked.
    w.form->OpenConfigFile(w.file("a.cnt"));
    const ConfigurationImage opened = w.form->Image;
    w.editPanel();
    const ConfigurationImage edited = w.form->Image;
    ASSERT_FALSE(edited == opened);
    w.form->OpenConfigFile(w.file("site.cnt"));
    w.form->EditUndo->trigger();
    EXPECT_TRUE(w.form->Image == edited);
    EXPECT_EQ(w.title(), Titled("a.cnt* — "));
    EXPECT_EQ(w.form->StatusText(0), w.file("a.cnt")) << w.form->StatusText(0).toStdString();

    // Ctrl+S saves into a.cnt, the file in use again; site.cnt stays as it was.
    w.dialogs->calls.clear();
    w.form->FileSaveCurrent->trigger();
    EXPECT_TRUE(w.dialogs->calls.isEmpty()) << w.dialogs->calls.join(u'\n').toStdString();
    EXPECT_EQ(w.title(), Titled("a.cnt — "));
    EXPECT_TRUE(w.load("a.cnt") == edited);
    EXPECT_EQ(w.load("site.cnt").ExtEeprom[0], 0x5E);

    // Redo (Ctrl+Shift+Z, Ctrl+Y): site.cnt as opened, no mark.
    w.form->EditRedo->trigger();
    EXPECT_EQ(w.title(), Titled("site.cnt — "));
    // Back through a.cnt: as saved (no mark), as opened (marked: a.cnt holds the edit
    // now), then site.cnt's first opening and the working configuration.
    const std::pair<const char*, const char*> back[] = {
        {"a.cnt — ", "a.cnt"}, {"a.cnt* — ", "a.cnt"}, {"site.cnt — ", "site.cnt"}, {"", nullptr}};
    for (const auto& [title, file] : back) {
        w.form->EditUndo->trigger();
        EXPECT_EQ(w.title(), Titled(title));
        EXPECT_EQ(w.form->StatusText(0), file ? w.file(file) : QStringLiteral("default.cnt")) << title;
    }
    EXPECT_FALSE(w.form->History().CanUndo());

    // No file in use: Ctrl+S asks where to save.
    w.form->FileSaveCurrent->trigger();
    ASSERT_FALSE(w.dialogs->calls.isEmpty());
    EXPECT_TRUE(w.dialogs->calls.last().startsWith(QStringLiteral("save|"))) << w.dialogs->calls.last().toStdString();
}

TEST(DesktopConventions, UndoAfterSaveAsStaysWithTheFileSaved)
{
    Window w;
    w.saveDefaults("a.cnt", 0xA1);
    w.form->OpenConfigFile(w.file("a.cnt"));
    w.editPanel();
    const ConfigurationImage edited = w.form->Image;

    w.dialogs->fileAnswers.push_back(w.file("b.cnt"));
    w.form->FileSave1->trigger();
    EXPECT_EQ(w.title(), Titled("b.cnt — "));
    // The edit undone: still b.cnt, which holds the edit, so marked; Ctrl+S writes b.cnt.
    w.form->EditUndo->trigger();
    EXPECT_EQ(w.title(), Titled("b.cnt* — "));
    w.form->FileSaveCurrent->trigger();
    EXPECT_EQ(w.load("b.cnt").ExtEeprom[0], 0xA1);
    EXPECT_FALSE(w.load("b.cnt") == edited);
    EXPECT_TRUE(w.load("a.cnt") == w.form->Image);
    w.form->EditRedo->trigger();
    EXPECT_EQ(w.title(), Titled("b.cnt* — "));
}

// Saved as another file while a redo step of the file is still there: the redo belongs
// to the file saved, in the title and for Ctrl+S, never to the file opened.
TEST(DesktopConventions, RedoAfterSaveAsStaysWithTheFileSaved)
{
    Window w;
    w.saveDefaults("a.cnt", 0xA1);
    w.form->OpenConfigFile(w.file("a.cnt"));
    const ConfigurationImage opened = w.form->Image;
    w.editPanel();
    const ConfigurationImage edited = w.form->Image;
    ASSERT_FALSE(edited == opened);
    w.form->EditUndo->trigger();
    ASSERT_TRUE(w.form->Image == opened);

    w.dialogs->fileAnswers.push_back(w.file("c.cnt"));
    w.form->FileSave1->trigger();
    EXPECT_EQ(w.title(), Titled("c.cnt — "));
    w.form->EditRedo->trigger();
    EXPECT_TRUE(w.form->Image == edited);
    EXPECT_EQ(w.title(), Titled("c.cnt* — "));
    EXPECT_EQ(w.form->StatusText(0), w.file("c.cnt")) << w.form->StatusText(0).toStdString();

    w.dialogs->calls.clear();
    w.form->FileSaveCurrent->trigger();
    EXPECT_TRUE(w.dialogs->calls.isEmpty()) << w.dialogs->calls.join(u'\n').toStdString();
    EXPECT_EQ(w.title(), Titled("c.cnt — "));
    EXPECT_TRUE(w.load("c.cnt") == edited);
    EXPECT_TRUE(w.load("a.cnt") == opened) << "the file opened keeps what it held";
}

// Alt+letter for every item of every menu and submenu, no letter twice in a menu, in
// Russian and in English; a file name or a step's name with an "&" in it takes none, and
// where an action's text shows outside a menu it shows without the "&".
TEST(DesktopConventions, EveryMenuItemHasALetterOfItsOwnInEitherLanguage)
{
    for (const bool english : {false, true}) {
        SCOPED_TRACE(english ? "English" : "Russian");
        QTranslator catalogue;
        if (english) {
            ASSERT_TRUE(catalogue.load(QStringLiteral(":/i18n/tarnex_en.qm")));
            QCoreApplication::installTranslator(&catalogue);
        }
        Window w;
        auto* connection = new ControllerConnection(*w.form);
        InstallDifferenceActions(*w.form, *connection);
        InstallReportActions(*w.form, connection);
        InstallSiteActions(*w.form, w.file("register.sqlite"));
        w.saveDefaults("R&D.cnt", 0x21);
        w.saveDefaults("site.cnt", 0x22);
        w.form->OpenConfigFile(w.file("R&D.cnt"));
        w.form->OpenConfigFile(w.file("site.cnt"));
        w.form->EditUndo->trigger(); // undo and redo both name a step

        EXPECT_EQ(w.form->RecentFiles->actions().value(1)->text().toStdString(), "&2 R&&D.cnt");
        EXPECT_TRUE(w.form->EditUndo->text().endsWith(QStringLiteral(" R&&D.cnt"))) << w.form->EditUndo->text().toStdString();
        EXPECT_EQ(w.form->FileOpen1->text().toStdString(),
                  english ? "&Open a configuration file..." : "&Открыть файл конфигурации...");

        QStringList menus;
        for (const QMenu* menu : MenusOf(*w.form->menuBar())) {
            menus << menu->objectName();
            QHash<QChar, QString> taken;
            for (const QAction* item : menu->actions()) {
                if (item->isSeparator() || item->text().isEmpty())
                    continue;
                const QString where = menu->objectName() + QStringLiteral(": ") + item->text();
                const QChar letter = MenuLetter(item->text());
                EXPECT_FALSE(letter.isNull()) << where.toStdString();
                if (letter.isNull())
                    continue;
                EXPECT_FALSE(taken.contains(letter)) << where.toStdString() << " | " << taken.value(letter).toStdString();
                taken.insert(letter, item->text());
            }
        }
        menus.sort();
        EXPECT_EQ(menus, (QStringList{"MenuController", "MenuEdit", "MenuFile", "MenuHelp", "MenuLanguage",
                                      "MenuSetup", "RecentFiles"}));

        for (QAction* action : w.ToolBarActions()) {
            const auto* button = qobject_cast<QToolButton*>(w.form->ToolBar1->widgetForAction(action));
            ASSERT_NE(button, nullptr);
            EXPECT_FALSE(button->text().contains(u'&')) << button->text().toStdString();
            const QString tip = test::ShortcutTip(*w.form, action);
            EXPECT_FALSE(tip.contains(u'&')) << tip.toStdString();
        }
        for (QAction* action : {w.form->FileClose, w.form->Abaut})
            EXPECT_FALSE(action->toolTip().contains(u'&')) << action->toolTip().toStdString();
    }
}
