// "Правка" -> "Отменить" / "Повторить": steps across panels, each undone with its node
// shown and its panel refilled; a read from tarnex-sim undone without a word to it.
#include "app/AppTestSupport.h"
#include "app/ControllerConnection.h"
#include "app/MainWindow.h"
#include "editor/ConnectionPanel.h"
#include "editor/MaskEdit.h"
#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/TreeNodes.h"
#include "link/ui/TransferDialogDriver.h"
#include "support/SimProcess.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <gtest/gtest.h>

namespace tarnex::app {
namespace {

const int kConnections = NodeOf(PanelKind::General);
const int kConnection3 = NodeOf(PanelKind::Connection, 2);
const int kPerimeter1 = NodeOf(PanelKind::Perimeter, 0);

struct Window {
    test::WorkingFolder folder;
    std::shared_ptr<test::ScriptedDialogs> dialogs = std::make_shared<test::ScriptedDialogs>();
    std::unique_ptr<TForm1> form;

    explicit Window(std::optional<std::string> port = std::nullopt)
    {
        WindowOptions options;
        options.portOverride = port;
        options.dialogs = dialogs;
        form = std::make_unique<TForm1>(options);
    }

    editor::MaskEdit* Phone() const
    {
        return form->PanelFor(kConnection3)->findChild<editor::MaskEdit*>(QStringLiteral("MaskEditPhone"));
    }
    void TypePhone(const QString& digits) const { test::TypeIntoBlankMask(Phone(), digits); }
};

TEST(UndoRedoTest, EditMenuSitsAfterFileWithUndoAndRedoKeys)
{
    Window w;
    QStringList menus;
    for (QAction* a : w.form->menuBar()->actions())
        menus << QString(a->text()).remove(u'&');
    EXPECT_EQ(menus, (QStringList{"Файл", "Правка", "Настройка", "Контроллер", "?"}));
    EXPECT_EQ(w.form->EditUndo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(w.form->EditRedo->shortcuts(),
              (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    EXPECT_EQ(w.form->EditUndo->text(), QStringLiteral("&Отменить"));
    EXPECT_FALSE(w.form->EditRedo->isEnabled());
}

TEST(UndoRedoTest, StepsAcrossNodesAreUndoneOnTheirNodeAndRedoneAgain)
{
    Window w;
    const ConfigurationImage start = w.form->Image;
    w.form->SelectNode(kConnection3);
    const QString startPhone = w.Phone()->text();
    w.TypePhone(QStringLiteral("79161234567"));
    w.form->SelectNode(kPerimeter1); // the commit on leaving is the step
    const ConfigurationImage typed = w.form->Image;
    ASSERT_NE(typed, start);
    EXPECT_EQ(w.form->EditUndo->text(), QStringLiteral("&Отменить: Изменения на панели «Соединение 3»"));

    w.form->FileNew1->trigger(); // defaults (with a new random word in them)
    EXPECT_NE(w.form->Image, typed);
    EXPECT_EQ(w.form->EditUndo->text(), QStringLiteral("&Отменить: Стандартная конфигурация"));

    w.form->EditUndo->trigger();
    EXPECT_EQ(w.form->Image, typed);
    EXPECT_EQ(w.form->SelectedIndex(), kPerimeter1);
    EXPECT_EQ(w.form->EditRedo->text(), QStringLiteral("&Повторить: Стандартная конфигурация"));

    w.form->EditUndo->trigger();
    EXPECT_EQ(w.form->Image, start);
    EXPECT_EQ(w.form->SelectedIndex(), kConnection3);
    EXPECT_EQ(w.Phone()->text(), startPhone);
    EXPECT_EQ(w.form->EditUndo->text(), QStringLiteral("&Отменить"));

    // Redo shows the node again with the typed number, and leaving it commits no change.
    w.form->EditRedo->trigger();
    EXPECT_EQ(w.form->Image, typed);
    EXPECT_EQ(w.form->SelectedIndex(), kConnection3);
    EXPECT_TRUE(w.Phone()->text().contains(QStringLiteral("79161234567"))) << w.Phone()->text().toStdString();
    w.form->SelectNode(kPerimeter1);
    EXPECT_EQ(w.form->Image, typed);
    EXPECT_EQ(w.form->EditRedo->text(), QStringLiteral("&Повторить: Стандартная конфигурация"));
}

TEST(UndoRedoTest, TypingStillOnThePanelIsUndoneFirstAndANewChangeDropsRedo)
{
    Window w;
    const ConfigurationImage start = w.form->Image;
    w.form->SelectNode(kConnection3);
    const QString startPhone = w.Phone()->text();
    w.TypePhone(QStringLiteral("5551234"));
    w.form->EditUndo->trigger(); // commits what is typed, then takes it back
    EXPECT_EQ(w.form->Image, start);
    EXPECT_EQ(w.Phone()->text(), startPhone);
    EXPECT_TRUE(w.form->EditRedo->isEnabled());

    w.TypePhone(QStringLiteral("777"));
    w.form->SelectNode(kPerimeter1);
    EXPECT_FALSE(w.form->EditRedo->isEnabled());
}

// "Отменить" is enabled when there is a step to undo, or typing on the panel that undo
// would first make a step; the menu, opened, shows exactly whether there is a step.
TEST(UndoRedoTest, UndoIsEnabledOnlyWithSomethingToUndo)
{
    Window w;
    QMenu* edit = nullptr;
    for (QMenu* menu : w.form->findChildren<QMenu*>())
        if (menu->actions().contains(w.form->EditUndo))
            edit = menu;
    ASSERT_NE(edit, nullptr);
    EXPECT_FALSE(w.form->EditUndo->isEnabled()) << "a fresh start";
    w.form->SelectNode(kConnection3);
    Q_EMIT edit->aboutToShow();
    EXPECT_FALSE(w.form->EditUndo->isEnabled()) << "a panel shown, nothing typed";

    w.TypePhone(QStringLiteral("5551234"));
    EXPECT_TRUE(w.form->EditUndo->isEnabled()) << "typing on the panel";
    w.form->EditUndo->trigger();
    EXPECT_FALSE(w.form->EditUndo->isEnabled()) << "the typing undone: nothing left";
    EXPECT_TRUE(w.form->EditRedo->isEnabled());

    // Keys that change nothing: the menu, opened, says there is nothing to undo.
    w.Phone()->setFocus();
    test::StrikeKey(w.Phone(), Qt::Key_Right);
    Q_EMIT edit->aboutToShow();
    EXPECT_FALSE(w.form->EditUndo->isEnabled());

    w.TypePhone(QStringLiteral("777"));
    w.form->SelectNode(kPerimeter1);
    EXPECT_TRUE(w.form->EditUndo->isEnabled());
    EXPECT_EQ(w.form->EditUndo->text(), QStringLiteral("&Отменить: Изменения на панели «Соединение 3»"));
}

TEST(UndoRedoTest, ReadFromTheControllerIsUndoneWithoutTalkingToIt)
{
    test::WorkingFolder files;
    ConfigurationImage controller;
    ApplyDefaults(controller);
    EncodeBcdDigits(controller, connection::Phone(2), "+79161234567");
    const auto file = files.file("controller.cnt").string();
    ASSERT_EQ(SaveConfigFile(controller, file).status, 0);
    test::SimProcess sim({"--fast", "--quiet", "--load", file});
    Window w(sim.device());
    auto* connection = new ControllerConnection(*w.form);
    w.form->SelectNode(kConnection3);
    const ConfigurationImage before = w.form->Image;
    const QString startPhone = w.Phone()->text();

    linkui::Snapshot shot;
    linkui::WhenFinished(*w.form->ReadConf, shot, linkui::PressClose);
    w.form->ReadConf->trigger();
    ASSERT_EQ(shot.label, QStringLiteral("Конфигурация считана"));
    ASSERT_NE(w.form->Image, before);
    EXPECT_EQ(w.form->EditUndo->text(), QStringLiteral("&Отменить: Чтение из контроллера"));

    connection->StopMonitor();
    const auto requests = sim.stats();
    w.form->EditUndo->trigger();
    EXPECT_EQ(w.form->Image, before);
    EXPECT_EQ(w.Phone()->text(), startPhone);
    w.form->EditRedo->trigger();
    EXPECT_TRUE(w.Phone()->text().contains(QStringLiteral("79161234567")));
    EXPECT_EQ(sim.stats(), requests);
}

TEST(UndoRedoTest, LeavingAPanelAsItWasIsNoStepAndNoUnsavedChange)
{
    Window w;
    // A file as the defaults leave it: the balance key word's terminator is 0xFF, and the
    // connections panel's commit sets it to 0 although no control shows it.
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    ASSERT_EQ(defaults.MainEeprom[151], 0xFF);
    const std::string path = w.folder.file("site.cnt").string();
    ASSERT_EQ(SaveConfigFile(defaults, path).status, 0);
    w.form->OpenConfigFile(QString::fromStdString(path));
    const QString lastStep = w.form->EditUndo->text();

    w.form->SelectNode(kConnections);
    w.form->SelectNode(kConnection3);
    EXPECT_EQ(w.form->Image.MainEeprom[151], 0x00);
    EXPECT_EQ(w.form->EditUndo->text(), lastStep);
    EXPECT_FALSE(w.form->windowTitle().contains(u'*')) << w.form->windowTitle().toStdString();

    // A real edit on the same panel is a step, tidying included.
    w.TypePhone(QStringLiteral("79161234567"));
    w.form->SelectNode(kConnections);
    EXPECT_NE(w.form->EditUndo->text(), lastStep);
    EXPECT_TRUE(w.form->windowTitle().startsWith(QStringLiteral("site.cnt*")));
}

} // namespace
} // namespace tarnex::app
