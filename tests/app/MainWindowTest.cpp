/*
 * Tests the main window with no controller attached: its layout, the depth-first numbered tree,
 * the prepare, commit and fill protocol a node change drives, the loading and saving of
 * default.cnt at start and exit, the file commands, the port dialog with its PortDialogOpen fence,
 * and the about box. Spied replaces every panel family with a SpyFamily that writes to the same
 * list the scripted dialogs record their calls in. Each test therefore compares one ordered
 * transcript of panel and dialog calls, taking and clearing it between steps. Each test works in
 * its own WorkingFolder, and most point the port at a device that does not exist.
 */
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
#include "editor/GeneralPanel.h"
#include "editor/MaskEdit.h"
#include "image/ConfigFile.h"
#include "image/TreeNodes.h"
#include "serial/ProgrammerSettings.h"
#include "serial/ui/ComPortConfigDialog.h"
#include "support/PtyPair.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMenuBar>
#include <QRadioButton>
#include <QSplitter>
#include <QStackedWidget>
#include <QShortcut>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <iterator>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

// Records the panel protocol as it reaches a family: "prepare n", "commit n", "fill n",
// n the node of the record it is asked for.
class SpyFamily : public editor::PanelFamily {
public:
    // Passes the image, kind and parent to PanelFamily and keeps only a reference to the shared
    // log.
    SpyFamily(ConfigurationImage& image, PanelKind kind, QStringList& log, QWidget* parent)
        : PanelFamily(image, kind, parent), log_(log)
    {
    }
    // r is the record within the family. NodeOf turns it into the tree node, so log lines name
    // nodes, e.g. "fill 19" for the third input.
    void Prepare(int r) override { log_ << QStringLiteral("prepare %1").arg(NodeOf(Kind(), r)); }
    void Commit(int r) override { log_ << QStringLiteral("commit %1").arg(NodeOf(Kind(), r)); }
    void Fill(int r) override { log_ << QStringLiteral("fill %1").arg(NodeOf(Kind(), r)); }

private:
    // A reference, so the Spied that owns the list must outlive the window and its families.
    QStringList& log_;
};

struct Spied {
    QStringList log;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();

    // The default port is a path that cannot open, so no test touches a real device unless it
    // passes one.
    WindowOptions options(std::optional<std::string> port = std::string("/nonexistent/tty"))
    {
        WindowOptions o;
        o.portOverride = std::move(port);
        o.dialogs = dialogs;
        // Dialog calls go into the same list as the panel calls, keeping their relative order.
        dialogs->onCall = [this](const QString& call) { log << call; };
        // Seven families, one per kind, all spies. The group nodes "Входы" and "Выходы" get no
        // family, so selecting them logs no prepare or fill.
        o.createFamilies = [this](ConfigurationImage& image, QWidget* parent) {
            std::vector<editor::PanelFamily*> families;
            for (PanelKind kind : {PanelKind::General, PanelKind::Connection, PanelKind::Clock, PanelKind::Power,
                                   PanelKind::Perimeter, PanelKind::Input, PanelKind::Output})
                families.push_back(new SpyFamily(image, kind, log, parent));
            return families;
        };
        return o;
    }
    // Returns what was logged so far and empties the list, so each step compares only its own
    // calls.
    QStringList take()
    {
        QStringList out = log;
        log.clear();
        return out;
    }
};

// Builds a default image that differs from actual only where the defaults are random. Comparing
// with it checks everything else is at its default.
ConfigurationImage DefaultsLike(const ConfigurationImage& actual)
{
    ConfigurationImage expected;
    ApplyDefaults(expected);
    // The default SMS access code is random letters: take the window's.
    for (int i = 113; i <= 120; ++i)
        expected.MainEeprom[static_cast<std::size_t>(i)] = actual.MainEeprom[static_cast<std::size_t>(i)];
    return expected;
}

// Reads the whole file as bytes. A file that cannot be opened yields an empty string.
std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records a test failure if the file does not load, but still returns the image so the caller's
// comparison runs.
ConfigurationImage Loaded(const std::filesystem::path& path)
{
    ConfigurationImage image;
    EXPECT_EQ(LoadConfigFile(image, path.string()), kConfigLoaded);
    return image;
}

// Joins with "; ", the separator the expected transcripts are written with.
QString Texts(const QStringList& lines)
{
    return lines.join(u"; ");
}

} // namespace

TEST(MainWindow, StartsWithoutFilesOnDefaultsWithStatusTexts)
{
    WorkingFolder folder;
    auto dialogs = std::make_shared<ScriptedDialogs>();
    WindowOptions options;
    options.dialogs = dialogs;
    // No port override, so the window uses the stored or default port, COM2 here.
    TForm1 form(options);

    EXPECT_EQ(form.windowTitle(), QStringLiteral("Программатор GSM контроллера Tarnex"));
    EXPECT_EQ(form.SelectedIndex(), 0);
    EXPECT_EQ(form.PreviousNodeIndex, 0);
    EXPECT_EQ(form.VisiblePanel()->objectName(), QStringLiteral("Panel10"));
    EXPECT_EQ(form.StatusText(0), QStringLiteral("default.cnt"));
    EXPECT_EQ(form.Line().ComPort1.Port(), "COM2");
    // Field 1 depends on whether COM2 could be opened on this machine.
    EXPECT_EQ(form.StatusText(1), form.Line().ComPort1.Connected() ? QStringLiteral("COM2") : QStringLiteral("NC"));
    EXPECT_EQ(form.StatusText(2), QString());
    EXPECT_TRUE(form.Image == DefaultsLike(form.Image));
    // No request to the monitor may be raised by construction alone.
    EXPECT_FALSE(form.Requests.PortDialogOpen || form.Requests.PinSetRequested || form.Requests.ClockEditActive ||
                 form.Requests.ClockSetRequested());
    EXPECT_TRUE(dialogs->calls.isEmpty()) << Texts(dialogs->calls).toStdString();

    // Closing writes default.cnt at full size, holding exactly the window's image, and writes the
    // programmer settings file.
    form.close();
    EXPECT_EQ(ReadFile(folder.file("default.cnt")).size(), kConfigFileSize);
    EXPECT_TRUE(Loaded(folder.file("default.cnt")) == form.Image);
    EXPECT_EQ(ReadFile(folder.file(kProgrammerSettingsFile)).size(), kProgrammerSettingsSize);
}

TEST(MainWindow, LayoutTreeStatusBarAndActionsAreAsDesigned)
{
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());

    EXPECT_EQ(form.width(), 925);
    // The client area below the menu bar is 554 pixels high, and equal minimum and maximum sizes
    // keep the window fixed.
    EXPECT_EQ(form.height() - form.menuBar()->sizeHint().height(), 554);
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_EQ(form.TreeView1->width(), 209);
    // A disabled handle keeps the tree's 209 pixels from being dragged.
    EXPECT_FALSE(form.Splitter1->handle(1)->isEnabled());
    EXPECT_EQ(form.ToolBar1->height(), 33);

    // The tree: 33 nodes, depth-first numbering, fully expanded, texts as designed.
    const QStringList expected = {
        "GSM контроллер Tarnex", "Общие параметры соединений", "Соединение 1", "Соединение 2", "Соединение 3",
        "Соединение 4", "Соединение 5", "Соединение 6", "Соединение 7", "Соединение 8",
        "Часы и тестовые сообщения", "Питание, индикация", "Периметр 1", "Периметр 2", "Периметр 3", "Периметр 4",
        "Входы", "Вход 1", "Вход 2", "Вход 3", "Вход 4", "Вход 5", "Вход 6", "Вход 7", "Вход 8", "Выходы",
        "Реле 1", "Реле 2", "Выход 1", "Выход 2", "Выход 3", "Выход 4", "Выход 5"};
    QStringList seen;
    int index = 0;
    // Checks that each item's UserRole equals a running depth-first counter, so node numbers are
    // the depth-first order 0 to 32.
    std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        EXPECT_EQ(item->data(0, Qt::UserRole).toInt(), index++);
        EXPECT_FALSE(item->flags() & Qt::ItemIsEditable);
        if (item->childCount() > 0) {
            EXPECT_TRUE(item->isExpanded()) << item->text(0).toStdString();
        }
        seen << item->text(0);
        for (int i = 0; i < item->childCount(); ++i)
            walk(item->child(i));
    };
    ASSERT_EQ(form.TreeView1->topLevelItemCount(), 1);
    walk(form.TreeView1->topLevelItem(0));
    EXPECT_EQ(seen, expected);
    // The root's children are Общие (node 1), Часы (10), Питание (11), Периметр 1 to 4 (12 to 15),
    // Входы (16, with eight inputs 17 to 24) and Выходы (25, with 26 to 32).
    EXPECT_EQ(form.TreeView1->topLevelItem(0)->child(1)->childCount(), 0); // "Часы..." is a leaf
    EXPECT_EQ(form.TreeView1->topLevelItem(0)->child(7)->childCount(), 8); // "Входы"
    // The selection keeps the same highlight colour when the tree loses focus.
    EXPECT_EQ(form.TreeView1->palette().color(QPalette::Inactive, QPalette::Highlight),
              form.TreeView1->palette().color(QPalette::Active, QPalette::Highlight));

    // Status bar: four permanent fields. The port field ("NC" now) grows with a long port
    // name; the status line takes the rest of the bar.
    const int widths[] = {220, 60, 70, 250};
    // Only the status line has no width limit, so it takes the rest of the bar.
    const int most[] = {220, 60, 70, QWIDGETSIZE_MAX};
    const Qt::Alignment alignments[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignHCenter, Qt::AlignLeft};
    for (int i = 0; i < 4; ++i) {
        auto* field = form.statusBar()->findChild<QLabel*>(QStringLiteral("StatusField%1").arg(i));
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->minimumWidth(), widths[i]);
        EXPECT_EQ(field->maximumWidth(), most[i]);
        EXPECT_EQ(field->alignment() & Qt::AlignHorizontal_Mask, alignments[i]);
    }
    // A transient message must not hide or replace the permanent file name field.
    form.statusBar()->showMessage(QStringLiteral("transient"));
    EXPECT_EQ(form.StatusText(0), QStringLiteral("default.cnt"));

    // Menu bar and actions.
    QStringList menus;
    for (QAction* a : form.menuBar()->actions())
        menus << QString(a->text()).remove(u'&'); // the letter after '&' is the menu's key
    EXPECT_EQ(menus, (QStringList{"Файл", "Правка", "Настройка", "Контроллер", "?"}));
    struct ActionCase {
        QAction* action;
        const char* text;
        const char* iconText;
        const char* hint;
        QList<QKeySequence> keys;
    };
    // Null iconText or hint entries skip that check. Close carries "Alt+F4" only in its text, with
    // no shortcut bound.
    const ActionCase actions[] = {
        {form.FileNew1, "&Установить стандартную конфигурацию", nullptr, "Установить стандартную конфигурацию", {}},
        {form.FileOpen1, "&Открыть файл конфигурации...", nullptr, "Открыть файл конфигурации", {QKeySequence::Open}},
        {form.FileSave1, "Сохранить текущую &конфигурацию в файл...", nullptr, "Сохранить текущую конфигурацию в файл", {}},
        {form.FileClose, "&Закрыть          Alt+F4", nullptr, nullptr, {}},
        {form.ComPortConfig, "&COM порт...", nullptr, "Настройка COM порта", {}},
        {form.Programm, "&Программировать", "Программировать", "Загрузить конфигурацию в контроллер", {QKeySequence(Qt::Key_F5)}},
        {form.ReadConf, "&Считать конфигурацию", "Считать", "Считать конфигурацию контроллера", {QKeySequence(Qt::Key_F6)}},
        {form.CompareConf, "Сра&внить конфигурацию", "Сравнить", "Сравнить текущую конфигурацию с конфигурацией контроллера",
         {QKeySequence(Qt::Key_F7)}},
        {form.ReadIMEI, "Показать &IMEI", nullptr, "Считать IMEI GSM контроллера",
         {QKeySequence(Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_F10)}},
        {form.Abaut, "&О программе...", nullptr, nullptr, {}},
    };
    for (const ActionCase& c : actions) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.action->text(), QString::fromUtf8(c.text));
        if (c.iconText) {
            EXPECT_EQ(c.action->iconText(), QString::fromUtf8(c.iconText));
        }
        if (c.hint) {
            EXPECT_EQ(c.action->toolTip(), QString::fromUtf8(c.hint));
        }
        // Shortcuts are compared as whole lists, so ReadIMEI must have exactly F10 and Ctrl+F10.
        EXPECT_EQ(c.action->shortcuts(), c.keys);
    }
    // With no port open, all four controller actions start disabled.
    for (QAction* a : {form.Programm, form.ReadConf, form.CompareConf, form.ReadIMEI})
        EXPECT_FALSE(a->isEnabled());
    // Ctrl+O shows in the menu item, and nothing else in the window takes the key (two
    // takers would leave it to neither).
    for (const QShortcut* other : form.findChildren<QShortcut*>())
        EXPECT_NE(other->key(), QKeySequence(QKeySequence::Open));

    // Toolbar: three file buttons (glyph only), a separator, three controller buttons.
    const QList<QAction*> bar = form.ToolBar1->actions();
    ASSERT_EQ(bar.size(), 7);
    EXPECT_EQ(bar[0], form.FileNew1);
    EXPECT_EQ(bar[1], form.FileOpen1);
    EXPECT_EQ(bar[2], form.FileSave1);
    EXPECT_TRUE(bar[3]->isSeparator());
    // The widths of the three controller buttons, which show text beside their icon.
    const std::pair<QAction*, int> buttons[] = {{form.Programm, 150}, {form.ReadConf, 148}, {form.CompareConf, 148}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(bar[4 + i], buttons[i].first);
        auto* button = qobject_cast<QToolButton*>(form.ToolBar1->widgetForAction(buttons[i].first));
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->width(), buttons[i].second);
        EXPECT_EQ(button->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        EXPECT_TRUE(button->autoRaise());
    }
    // The file buttons show only their icon, so that icon must exist.
    auto* newButton = qobject_cast<QToolButton*>(form.ToolBar1->widgetForAction(form.FileNew1));
    ASSERT_NE(newButton, nullptr);
    EXPECT_EQ(newButton->toolButtonStyle(), Qt::ToolButtonIconOnly);
    EXPECT_FALSE(form.FileNew1->icon().isNull());
}

TEST(MainWindow, NodeChangeCommitsTheOldPanelThenPreparesAndFillsTheNew)
{
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());
    EXPECT_EQ(Texts(spy.take()), QString()); // the first selection commits nothing

    struct Step {
        int node;
        const char* log;
        const char* panel;
    };
    // Each step gives a node, the expected transcript and the visible panel. From 19 to 16 only 19
    // is committed, because Входы has no family. From 16 to 25 nothing happens. From 13 to 14 the
    // same perimeter family still commits 13 and prepares 14.
    const Step steps[] = {
        {1, "prepare 1; fill 1", "Panel1"},
        {2, "commit 1; prepare 2; fill 2", "Panel5"},
        {9, "commit 2; prepare 9; fill 9", "Panel5"},
        {19, "commit 9; prepare 19; fill 19", "Panel6"},  // "Вход 3"
        {16, "commit 19", "Panel7"},                      // "Входы": picture, no fill
        {25, "", "Panel8"},                               // "Выходы": nothing committed
        {13, "prepare 13; fill 13", "Panel4"},            // "Периметр 2"
        {14, "commit 13; prepare 14; fill 14", "Panel4"}, // grid prepared again
        {0, "commit 14", "Panel10"},
        {10, "prepare 10; fill 10", "Panel2"},
        {11, "commit 10; prepare 11; fill 11", "Panel3"},
        {32, "commit 11; prepare 32; fill 32", "Panel9"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.node);
        // Cleared before each selection, so the check below proves this SelectNode wrote the node.
        form.Requests.SelectedNode = -1;
        form.SelectNode(s.node);
        EXPECT_EQ(Texts(spy.take()), QString::fromLatin1(s.log));
        EXPECT_EQ(form.VisiblePanel()->objectName(), QString::fromLatin1(s.panel));
        EXPECT_EQ(form.PreviousNodeIndex, s.node);
        // The live display refresh: the monitor's node (and the input panel's labels).
        EXPECT_EQ(form.Requests.SelectedNode.load(), s.node);
    }
}

TEST(MainWindow, ExitCommitsTheVisiblePanelAndSavesOnce)
{
    WorkingFolder folder;
    Spied spy;
    {
        TForm1 form(spy.options());
        // Node 25 has no family, so the exit commit logs nothing. The saved file must still equal
        // the image.
        form.SelectNode(25);
        spy.take();
        form.close();
        EXPECT_TRUE(form.ExitSequenceDone());
        EXPECT_EQ(Texts(spy.take()), QString()); // "Выходы": the commit changes nothing
        EXPECT_TRUE(Loaded(folder.file("default.cnt")) == form.Image);
    }
    {
        TForm1 form(spy.options());
        form.SelectNode(20);
        spy.take();
        form.close();
        // The exit sequence has already run during close. Running it again adds no second commit,
        // so the log shows "commit 20" once.
        form.RunExitSequence(); // the application's aboutToQuit after the close
        EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 20"));
    }
}

// The desktop asks for a save before a log-out the operator may cancel: the later real
// exit must still save what was edited since, and say so when it cannot.
TEST(MainWindow, SaveForTheDesktopLeavesTheExitToSaveAgainAndAFailedExitSaveIsNamed)
{
    WorkingFolder folder;
    Spied spy;
    {
        TForm1 form(spy.options());
        form.SelectNode(20);
        spy.take();
        // This save commits node 20 once but does not count as the exit, so close commits and
        // saves again. That is why "commit 20" appears twice.
        EXPECT_TRUE(form.SaveWorkingFiles());
        EXPECT_FALSE(form.ExitSequenceDone());
        form.Image.ExtEeprom[3] ^= 0xFF; // edited after the cancelled log-out
        form.close();
        EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 20; commit 20"));
        EXPECT_TRUE(Loaded(folder.file("default.cnt")) == form.Image);
    }
    {
        TForm1 form(spy.options());
        spy.take();
        std::filesystem::remove(folder.file("default.cnt"));
        // A directory in the file's place makes the exit save fail. Only then does the warning
        // name the file.
        std::filesystem::create_directory(folder.file("default.cnt")); // cannot be written now
        form.close();
        // The warning names the resolved folder path, so the expected text uses the canonical
        // path.
        const QString path = QString::fromStdString(std::filesystem::canonical(folder.path()).string());
        EXPECT_EQ(Texts(spy.take()), QStringLiteral("warning|Сохранение конфигурации|Невозможно сохранить файл "
                                                    "%1/default.cnt\nИзменения конфигурации не сохранены.")
                                         .arg(path));
    }
}

TEST(MainWindow, StartLoadsDefaultCntAndFallsBackToDefaultsWhenDamaged)
{
    WorkingFolder folder;
    ConfigurationImage saved;
    ApplyDefaults(saved);
    saved.MainEeprom[0] = 0x42;
    saved.ExtEeprom[5] = 0x37;
    ASSERT_EQ(SaveConfigFile(saved, "default.cnt").status, 0);
    // The temporary file of a save that a kill cut short goes at the next start.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    const auto stale = folder.file(".default.cnt.tmp-" + std::to_string(ended) + "-0-00112233445566aa");
    std::ofstream(stale) << "half a save";
    {
        Spied spy;
        TForm1 form(spy.options());
        EXPECT_TRUE(form.Image == saved);
        EXPECT_FALSE(std::filesystem::exists(stale));
        // Writes default.cnt so the second window below starts from a known file.
        form.RunExitSequence();
    }
    std::string bytes = ReadFile(folder.file("default.cnt"));
    bytes[1000] = static_cast<char>(bytes[1000] ^ 0x01); // inside TouchKeyEeprom
    std::ofstream(folder.file("default.cnt"), std::ios::binary) << bytes;
    Spied spy;
    TForm1 form(spy.options());
    // A file that fails its check is replaced by the defaults, and the status bar still names
    // default.cnt.
    EXPECT_TRUE(form.Image == DefaultsLike(form.Image));
    EXPECT_EQ(form.StatusText(0), QStringLiteral("default.cnt"));
}

TEST(MainWindow, FileNewAppliesDefaultsAndFillsWithoutCommit)
{
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());
    form.SelectNode(3);
    form.SetStatusText(0, QStringLiteral("/somewhere/else.cnt"));
    form.Image.MainEeprom.fill(0);
    form.Image.ModemEeprom[0] = 0x12;
    // The expected image is the defaults applied to a copy of the edited image. Whatever
    // ApplyDefaults leaves alone, FileNew must leave alone too.
    ConfigurationImage expected = form.Image;
    ApplyDefaults(expected);
    spy.take();
    form.FileNew1->trigger();
    // FileNew refills the selected panel without committing it first, so the edits shown in the
    // panel are dropped.
    EXPECT_EQ(Texts(spy.take()), QStringLiteral("fill 3"));
    std::copy_n(form.Image.MainEeprom.begin() + 113, 8, expected.MainEeprom.begin() + 113); // random letters
    EXPECT_TRUE(form.Image == expected);
    EXPECT_EQ(form.StatusText(0), QStringLiteral("default.cnt"));
}

TEST(MainWindow, FileSaveAsksBeforeReplacingAndReportsFailure)
{
    const QString caption = QStringLiteral("Сохранение конфигурации");
    // The dialog call is followed by its preset file name, which is the status bar's field 0.
    const QString saveCall = QStringLiteral("save|Сохранение конфигурации|Файлы конфигурации (*.cnt)|cnt|");
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());
    form.SelectNode(5);
    spy.take();

    // A new name: commit and refill first, then the dialog preset with the status text.
    const QString fresh = QString::fromStdString(folder.file("fresh.cnt").string());
    spy.dialogs->fileAnswers = {fresh};
    form.FileSave1->trigger();
    // The panel is committed and refilled before the dialog, so the saved file holds the panel's
    // edits.
    EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 5; fill 5; ") + saveCall + QStringLiteral("default.cnt"));
    EXPECT_TRUE(Loaded(folder.file("fresh.cnt")) == form.Image);
    EXPECT_EQ(form.StatusText(0), fresh);

    // The name exists: No leaves the file and the status bar alone.
    const QString existing = QString::fromStdString(folder.file("existing.cnt").string());
    std::ofstream(folder.file("existing.cnt")) << "keep me";
    spy.dialogs->fileAnswers = {existing};
    spy.dialogs->yesNoAnswers = {false};
    form.FileSave1->trigger();
    EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 5; fill 5; ") + saveCall + fresh + QStringLiteral("; ask|") + caption +
                                     QStringLiteral("|Файл уже существует, заменить?"));
    EXPECT_EQ(ReadFile(folder.file("existing.cnt")), "keep me");
    EXPECT_EQ(form.StatusText(0), fresh);

    // Yes replaces it.
    spy.dialogs->fileAnswers = {existing};
    spy.dialogs->yesNoAnswers = {true};
    form.FileSave1->trigger();
    EXPECT_TRUE(Loaded(folder.file("existing.cnt")) == form.Image);
    EXPECT_EQ(form.StatusText(0), existing);
    spy.take();

    // Cancel: the panel was still committed and refilled, nothing else.
    spy.dialogs->fileAnswers = {QString()};
    form.FileSave1->trigger();
    EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 5; fill 5; ") + saveCall + existing);

    // A folder that does not exist: the warning, the status bar stays.
    spy.dialogs->fileAnswers = {QString::fromStdString(folder.file("missing/x.cnt").string())};
    form.FileSave1->trigger();
    EXPECT_TRUE(spy.take().contains(QStringLiteral("warning|Сохранение конфигурации|Невозможно сохранить файл")));
    EXPECT_EQ(form.StatusText(0), existing);
}

TEST(MainWindow, FileOpenReplacesTheImageOnlyWhenTheFileLoads)
{
    const QString openCall = QStringLiteral("open|Открытие файла конфигурации|Файлы конфигурации (*.cnt)|cnt");
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());
    form.SelectNode(12);

    ConfigurationImage other;
    ApplyDefaults(other);
    other.ModemEeprom[3] = 0x99;
    ASSERT_EQ(SaveConfigFile(other, folder.file("good.cnt").string()).status, 0);
    std::string bytes = ReadFile(folder.file("good.cnt"));
    std::string badHeader = bytes;
    badHeader[30] = '6'; // another version than 05.06
    std::ofstream(folder.file("header.cnt"), std::ios::binary) << badHeader;
    std::string badCheck = bytes;
    badCheck[600] = static_cast<char>(badCheck[600] ^ 0x10); // inside TouchKeyEeprom
    std::ofstream(folder.file("check.cnt"), std::ios::binary) << badCheck;
    // A 1000-byte head of the file and the whole file with four extra bytes appended test the size
    // handling. The longer file still loads.
    std::ofstream(folder.file("short.cnt"), std::ios::binary) << bytes.substr(0, 1000);
    std::ofstream(folder.file("long.cnt"), std::ios::binary) << bytes << "tail";

    const ConfigurationImage before = form.Image;
    struct Case {
        const char* file;
        const char* message; // nullptr: loads
    };
    // A bad header, a short file or a missing file all give the same open error. Only the failed
    // check gives the unknown-format message.
    const Case failing[] = {{"header.cnt", "Невозможно открыть файл"},
                            {"check.cnt", "Неизвестный формат файла"},
                            {"short.cnt", "Невозможно открыть файл"},
                            {"absent.cnt", "Невозможно открыть файл"}};
    // Every failure leaves the image and field 0 as they were.
    for (const Case& c : failing) {
        SCOPED_TRACE(c.file);
        spy.take();
        spy.dialogs->fileAnswers = {QString::fromStdString(folder.file(c.file).string())};
        form.FileOpen1->trigger();
        EXPECT_EQ(Texts(spy.take()), openCall + QStringLiteral("; warning|Открытие файла конфигурации|") +
                                         QString::fromUtf8(c.message));
        EXPECT_TRUE(form.Image == before);
        EXPECT_EQ(form.StatusText(0), QStringLiteral("default.cnt"));
    }

    spy.dialogs->fileAnswers = {QString()};
    form.FileOpen1->trigger();
    EXPECT_EQ(Texts(spy.take()), openCall);

    // The file with extra bytes loads the same image as the good one.
    for (const char* name : {"good.cnt", "long.cnt"}) {
        const QString path = QString::fromStdString(folder.file(name).string());
        spy.dialogs->fileAnswers = {path};
        form.FileOpen1->trigger();
        EXPECT_EQ(Texts(spy.take()), openCall + QStringLiteral("; fill 12")); // no commit first
        EXPECT_TRUE(form.Image == other);
        EXPECT_EQ(form.StatusText(0), path);
    }
}

TEST(MainWindow, PortOverrideOpensThatDeviceAndKeepsTheStoredChoice)
{
    WorkingFolder folder;
    // Stores COM5 first, so the test can check the override does not replace it at exit.
    ASSERT_TRUE(SaveProgrammerSettings("COM5", folder.path()).ok());
    tarnex::test::PtyPair pty;
    {
        Spied spy;
        TForm1 form(spy.options(pty.slavePath()));
        EXPECT_TRUE(form.Line().ComPort1.Connected());
        EXPECT_EQ(form.StatusText(1), QString::fromStdString(pty.slavePath()));
        form.close();
    }
    std::string name;
    ASSERT_TRUE(LoadProgrammerSettings(name, folder.path()));
    EXPECT_EQ(name, "COM5");

    Spied spy;
    // The override is used even when it cannot be opened, and field 1 then shows "NC".
    TForm1 form(spy.options("/nonexistent/tty"));
    EXPECT_FALSE(form.Line().ComPort1.Connected());
    EXPECT_EQ(form.StatusText(1), QStringLiteral("NC"));
}

TEST(MainWindow, PortDialogOpensTheChosenPortAndRaisesTheMonitorFenceMeanwhile)
{
    WorkingFolder folder;
    tarnex::test::PtyPair pty;
    const std::string absent = folder.file("absent-tty").string();
    Spied spy;
    WindowOptions options = spy.options("/nonexistent/tty");
    options.listPorts = [&] {
        std::vector<SerialDevice> list(2);
        list[0].name = absent;
        list[1].name = pty.slavePath();
        return list;
    };
    TForm1 form(options);

    // OK on a port that cannot be opened: the error box, the dialog stays; then Cancel.
    spy.dialogs->onExec = [&](QDialog& d) {
        // The fence is up for the whole time the dialog runs.
        EXPECT_TRUE(form.Requests.PortDialogOpen.load());
        auto& dialog = dynamic_cast<serialui::TFormCOMPortConfig&>(d);
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Выбор COM порта"));
        // The port in use comes first and is selected, although no device carries it.
        EXPECT_EQ(dialog.ComComboBox1->count(), 3);
        EXPECT_EQ(dialog.ComComboBox1->currentIndex(), 0);
        EXPECT_EQ(dialog.ComComboBox1->currentText(), QStringLiteral("/nonexistent/tty"));
        dialog.ComComboBox1->setCurrentIndex(1);
        // OK on the absent device shows the error and leaves the dialog open, so its result is
        // still Rejected. Cancel then ends it.
        dialog.Button1->click();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        dialog.Button2->click();
        return dialog.result();
    };
    form.ComPortConfig->trigger();
    const QStringList calls = spy.take();
    ASSERT_EQ(calls.size(), 2) << Texts(calls).toStdString();
    EXPECT_EQ(calls[0], QStringLiteral("exec|Выбор COM порта"));
    EXPECT_TRUE(calls[1].startsWith(QStringLiteral("error|Программатор GSM контроллера Tarnex|Unable to open com port")))
        << calls[1].toStdString();
    EXPECT_FALSE(form.Requests.PortDialogOpen.load());
    // After the failed OK the line names the absent device as its port, while field 1 stays "NC".
    EXPECT_EQ(form.Line().ComPort1.Port(), absent);
    EXPECT_EQ(form.StatusText(1), QStringLiteral("NC"));

    // OK on the working port: it opens, the dialog closes, the status shows its name.
    spy.dialogs->onExec = [&](QDialog& d) {
        auto& dialog = dynamic_cast<serialui::TFormCOMPortConfig&>(d);
        // The next opening preselects that device, because it is now the port in use.
        EXPECT_EQ(dialog.ComComboBox1->currentText(), QString::fromStdString(absent));
        dialog.ComComboBox1->setCurrentIndex(1);
        dialog.Button1->click();
        return dialog.result();
    };
    form.ComPortConfig->trigger();
    EXPECT_TRUE(form.Line().ComPort1.Connected());
    EXPECT_EQ(form.StatusText(1), QString::fromStdString(pty.slavePath()));

    // The operator's choice replaces the --port override at exit: a name the file
    // cannot hold goes beside it.
    form.close();
    std::string name;
    ASSERT_TRUE(LoadProgrammerSettings(name));
    EXPECT_EQ(name, pty.slavePath());
}

TEST(MainWindow, PortListFailureShowsTheErrorAndLowersTheFence)
{
    WorkingFolder folder;
    Spied spy;
    WindowOptions options = spy.options();
    // Listing the ports throws, with error code 2, and the message carries that code.
    options.listPorts = []() -> std::vector<SerialDevice> { throw EComPort(EComPort::PortList, 2); };
    TForm1 form(options);
    spy.take();
    form.ComPortConfig->trigger();
    EXPECT_EQ(Texts(spy.take()),
              QStringLiteral("error|Программатор GSM контроллера Tarnex|Registry error (win error code: 2)"));
    // The fence is lowered again even though the dialog never opened.
    EXPECT_FALSE(form.Requests.PortDialogOpen.load());
}

TEST(MainWindow, AboutBoxNamesProgramVersionAndController)
{
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());
    QStringList texts;
    // The about dialog is not shown. Its label texts are collected and 0 is returned as the exec
    // result.
    spy.dialogs->onExec = [&](QDialog& dialog) {
        for (QLabel* label : dialog.findChildren<QLabel*>())
            texts << label->text();
        return 0;
    };
    form.Abaut->trigger();
    EXPECT_TRUE(texts.contains(QStringLiteral("Программатор GSM контроллера Tarnex")));
    // Exactly one label carries the controller version, and exactly one carries the program
    // version.
    EXPECT_TRUE(texts.filter(QStringLiteral("QK.05.06")).size() == 1) << Texts(texts).toStdString();
    EXPECT_TRUE(texts.filter(QStringLiteral("1.0.0")).size() == 1);
}

TEST(MainWindow, GeneralPanelPresetsAreClearedOnShowAndThePinButtonRaisesTheRequest)
{
    WorkingFolder folder;
    auto dialogs = std::make_shared<ScriptedDialogs>();
    WindowOptions options;
    options.dialogs = dialogs;
    options.portOverride = "/nonexistent/tty";
    TForm1 form(options);
    auto* panel = form.Panel<editor::GeneralPanel>();
    ASSERT_NE(panel, nullptr);

    const int general = NodeOf(PanelKind::General);
    form.SelectNode(general);
    panel->RadioButton2->click(); // "Билайн"
    EXPECT_TRUE(panel->RadioButton2->isChecked());
    // Leaving the general panel and selecting it again clears the operator presets, while the two
    // text fields keep their values.
    form.SelectNode(NodeOf(PanelKind::Connection, 0));
    form.SelectNode(general);
    EXPECT_EQ(panel->MaskEditBalansReqCMD->text(), QStringLiteral("*102#"));
    EXPECT_EQ(panel->MaskEditBalansIdWord->text(), QStringLiteral("Баланс "));
    for (QRadioButton* b : {panel->RadioButton1, panel->RadioButton2, panel->RadioButton3})
        EXPECT_FALSE(b->isChecked());

    // The PIN "4321" is stored two digits per byte, first digit in the high half: 0x43 then 0x21.
    panel->MaskEditPIN->setText(QStringLiteral("4321"));
    EXPECT_FALSE(form.Requests.PinSetRequested.load());
    panel->Button1->click();
    EXPECT_TRUE(form.Requests.PinSetRequested.load());
    EXPECT_EQ(form.Image.MainEeprom[121], 0x43);
    EXPECT_EQ(form.Image.MainEeprom[122], 0x21);
    // The button hides once it has raised the request.
    EXPECT_FALSE(panel->Button1->isVisibleTo(panel));
}

TEST(MainWindow, DropDownListsOfTheFamiliesAreFilledAtStart)
{
    WorkingFolder folder;
    WindowOptions options;
    options.dialogs = std::make_shared<ScriptedDialogs>();
    options.portOverride = "/nonexistent/tty";
    TForm1 form(options);
    struct Case {
        const char* list;
        int count;
        const char* first;
        const char* last;
        int item;
        const char* itemText;
    };
    // "ComboBoxOnLineTime" holds two special entries and then 1 to 60 seconds, 62 items in all,
    // with item 2 being "1 Сек.". The power and recovery lists double from 2, so item 4 is 32.
    const Case cases[] = {
        {"ComboBoxOnLineTime", 62, "По длине сообщения", "60 Сек.", 2, "1 Сек."},
        {"ComboBoxDialTranspWaitTime", 16, "1 Мин.", "16 Мин.", 1, "2 Мин."},
        {"ComboBoxSMSTranspWaitTime", 16, "1 Мин.", "16 Мин.", 1, "2 Мин."},
        {"ComboBoxPowerSignAverTime", 8, "2 Сек.", "256 Сек.", 4, "32 Сек."},
        {"ComboBoxRecoveryTime", 8, "2 Мин.", "256 Мин.", 4, "32 Мин."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        auto* list = form.findChild<QComboBox*>(QString::fromLatin1(c.list));
        ASSERT_NE(list, nullptr);
        ASSERT_EQ(list->count(), c.count);
        EXPECT_EQ(list->itemText(0), QString::fromUtf8(c.first));
        EXPECT_EQ(list->itemText(c.count - 1), QString::fromUtf8(c.last));
        EXPECT_EQ(list->itemText(c.item), QString::fromUtf8(c.itemText));
    }
    EXPECT_EQ(form.findChild<QComboBox*>(QStringLiteral("ComboBoxOnLineTime"))->itemText(1),
              QStringLiteral("Задается DTMF упр."));
    // Every panel of the tree is a real one now.
    for (int node = 0; node < TForm1::kNodeCount; ++node)
        EXPECT_GT(form.PanelFor(node)->children().size(), 0) << node;
}
