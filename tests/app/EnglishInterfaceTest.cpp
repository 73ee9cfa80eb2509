/*
 * Checks that, with the English catalogue installed, no text an operator can see still holds
 * Cyrillic letters. This covers the main window's menus, toolbar and tree, every panel, the
 * drawings and the dialogs, the texts the core builds, and the status bar after a real read from
 * tarnex-sim. It also covers the differences table, the register dialogs and the input chart.
 * RussianLeftovers walks a widget tree and collects each offending text with the object it sits
 * on; the tests expect its list to be empty. The EnglishInterface fixture installs the translator
 * and switches the core's texts to English in SetUp, then turns both back in TearDown. The last
 * tests cover choosing the language from the desktop's locales and the language menu storing the
 * choice.
 */
#include "app/ControllerConnection.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/PicturePanel.h"
#include "app/SiteActions.h"
#include "editor/DifferencesDialog.h"
#include "image/FieldCatalogue.h"
#include "image/InputFields.h"
#include "image/ConfigurationDocuments.h"
#include "image/SiteReport.h"
#include "image/TouchKeyList.h"
#include "image/TouchKeyPlacement.h"
#include "link/BackupStore.h"
#include "link/Identification.h"
#include "link/Journal.h"
#include "link/TransferEngine.h"
#include "link/TransferTime.h"
#include "link/ui/BackupsDialog.h"
#include "link/ui/FormReadWriteAtion.h"
#include "link/ui/JournalDialog.h"
#include "monitor/MainPanelControl.h"
#include "monitor/ui/InputChartWindow.h"
#include "register/ui/RegisterSettingsDialog.h"
#include "register/ui/SaveVersionDialog.h"
#include "register/ui/SiteDetailsDialog.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/VersionHistoryDialog.h"
#include "serial/PortTrouble.h"
#include "serial/ui/ComPortConfigDialog.h"

#include "app/AppTestSupport.h"
#include "link/ui/TransferDialogDriver.h"
#include "support/QtWaiting.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <QAbstractButton>
#include <QAbstractSeries>
#include <QAction>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QCoreApplication>
#include <QFile>
#include <QGroupBox>
#include <QHeaderView>
#include <QStatusBar>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QStackedWidget>
#include <QTableWidget>
#include <QStandardPaths>
#include <QTabBar>
#include <QToolBar>
#include <QTranslator>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cerrno>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::ProcessUntil;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

bool HasCyrillic(const QString& text)
{
    // Counts only the basic Cyrillic block U+0400 to U+04FF; letters outside that range are not
    // reported.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x0400 && c.unicode() <= 0x04FF; });
}

// Every text an operator can see on `root` and its children (captions, items, headers,
// tooltips, menu entries) that still holds Cyrillic letters, each with the object it is on.
// What the operator typed or the image holds (edit fields) is data, not interface.
class RussianLeftovers {
public:
    // Each entry reads "objectName [ClassName]: text" and is joined into the failure message.
    QStringList found;

    // Prepends `root` because findChildren returns only descendants. Actions are walked separately
    // because they are not widgets.
    void walk(QWidget* root)
    {
        QList<QWidget*> widgets = root->findChildren<QWidget*>();
        widgets.prepend(root);
        for (QWidget* w : widgets)
            widget(w);
        for (QAction* a : root->findChildren<QAction*>())
            action(a);
    }

    // Public, so a test can check actions that no walked widget holds, such as the form's own
    // direct-child actions.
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
    // An empty text holds no Cyrillic, so an unset tooltip or title adds nothing.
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
        // Only the placeholder of an edit is checked; its text is the operator's data.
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
        // Skips a header that has no model, and reads each section's header in the header's own
        // orientation.
        if (auto* header = qobject_cast<QHeaderView*>(w); header && header->model())
            for (int i = 0; i < header->count(); ++i)
                check(w, header->model()->headerData(i, header->orientation()).toString());
        // The iterator visits nested items too, and every column of each item is checked.
        if (auto* tree = qobject_cast<QTreeWidget*>(w))
            for (QTreeWidgetItemIterator it(tree); *it; ++it)
                for (int c = 0; c < tree->columnCount(); ++c)
                    check(w, (*it)->text(c));
    }
};

// The window's English catalogue installed for the test's lifetime, as main() installs
// it, the core's texts going through it too.
class EnglishInterface : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp skips the test body, so no test runs without the catalogue.
        ASSERT_TRUE(english_.load(QStringLiteral(":/i18n/tarnex_en.qm")));
        QCoreApplication::installTranslator(&english_);
        // Routes the core's texts through the same Qt translator.
        SetTextTranslator(&QtCoreText, TextLanguage::English);
    }
    void TearDown() override
    {
        // Returns the core's texts to Russian and removes the translator, so later tests start in
        // Russian.
        UseTextColumn(TextLanguage::Russian);
        QCoreApplication::removeTranslator(&english_);
    }

    // The default port is a path that does not exist, so the window reaches no controller unless a
    // test passes the sim's device.
    std::unique_ptr<TForm1> window(const std::string& port = "/nonexistent/tty")
    {
        WindowOptions options;
        options.portOverride = port;
        options.dialogs = dialogs_;
        return std::make_unique<TForm1>(std::move(options));
    }

    std::shared_ptr<ScriptedDialogs> dialogs_ = std::make_shared<ScriptedDialogs>();

private:
    // Must outlive its installation; TearDown removes it before the fixture is destroyed.
    QTranslator english_;
};

// The user's settings in a temporary folder while the object lives.
class SettingsFolder {
public:
    // Redirects user-scope INI settings to a temporary folder; the destructor points them back at
    // the generic config location.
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
    // Also checks actions that are direct children of the form, in addition to those found under
    // the menu bar and toolbar.
    for (QAction* action : form->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        leftovers.action(action);
    EXPECT_TRUE(leftovers.found.isEmpty()) << leftovers.found.join(u'\n').toStdString();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Tarnex GSM controller programmer"));
    // The first child of the first top-level node in the tree.
    EXPECT_EQ(form->TreeView1->topLevelItem(0)->child(0)->text(0), QStringLiteral("General connection settings"));
}

TEST_F(EnglishInterface, EveryPanelHasNoRussianLeft)
{
    WorkingFolder folder;
    const auto form = window();
    for (int node = 0; node < TForm1::kNodeCount; ++node) {
        // Selecting each node in turn makes its panel the visible one; each panel is walked on its
        // own so the failure names the node.
        form->SelectNode(node);
        RussianLeftovers leftovers;
        leftovers.walk(form->VisiblePanel());
        EXPECT_TRUE(leftovers.found.isEmpty()) << "node " << node << ":\n" << leftovers.found.join(u'\n').toStdString();
    }
}

TEST_F(EnglishInterface, DrawingsAreTheEnglishOnes)
{
    WorkingFolder folder;
    const auto form = window();
    const auto pictures = form->findChildren<SvgPicture*>();
    // The window holds three SvgPicture children. Each one's resource is read raw and searched as
    // UTF-8 text, so words drawn in the SVG count too.
    ASSERT_EQ(pictures.size(), 3);
    for (const SvgPicture* picture : pictures) {
        QFile drawing(picture->Resource());
        ASSERT_TRUE(drawing.open(QIODevice::ReadOnly)) << picture->Resource().toStdString();
        EXPECT_FALSE(HasCyrillic(QString::fromUtf8(drawing.readAll()))) << picture->Resource().toStdString();
    }
}

TEST_F(EnglishInterface, DialogsHaveNoRussianLeft)
{
    test::TempDir backups;
    LineOwner line;
    // Given an empty device list and a callback that does nothing, so the dialog needs no serial
    // hardware.
    serialui::TFormCOMPortConfig portDialog(
        line, [] { return std::vector<SerialDevice>{}; }, [](QWidget*, const QString&) {});
    linkui::BackupsDialog backupsDialog{BackupStore(backups.path())};
    linkui::JournalDialog journal({});
    linkui::TFormReadWriteAtion transfer;
    for (QWidget* dialog : std::initializer_list<QWidget*>{&portDialog, &backupsDialog, &journal, &transfer}) {
        RussianLeftovers leftovers;
        leftovers.walk(dialog);
        EXPECT_TRUE(leftovers.found.isEmpty()) << leftovers.found.join(u'\n').toStdString();
    }
}

// Every text the core builds, each way it can be built, and the report of `image`.
std::vector<std::string> CoreTexts(const ConfigurationImage& image)
{
    std::vector<std::string> texts;
    // Every TransferResultKind from 0 up to Imei.
    for (int kind = 0; kind <= static_cast<int>(TransferResultKind::Imei); ++kind)
        texts.push_back(ResultText({static_cast<TransferResultKind>(kind), "7", 3}));
    texts.insert(texts.end(), {IdentifyingLabel(), ProgrammingLabel(1), ReadingBackLabel(2), ReadingLabel(3)});
    TransferEstimate estimate;
    estimate.known = true;
    estimate.block = 3;
    estimate.percent = 46;
    // Two remaining times, one under and one over a minute, then the finished line.
    for (const double left : {13.0, 75.0}) {
        estimate.secondsLeft = left;
        texts.push_back(ProgressLine(estimate));
    }
    estimate.finished = true;
    texts.push_back(ProgressLine(estimate));
    using Cause = PortTrouble::Cause;
    // Each cause is built twice: plainly, then with memberAfterLogin and a holder set. Each also
    // gets the short port-state text.
    for (const Cause cause : {Cause::NoDevice, Cause::NoAccess, Cause::Busy, Cause::Vanished, Cause::NotSerial, Cause::Other}) {
        PortTrouble trouble;
        trouble.cause = cause;
        trouble.error = EIO;
        trouble.group = "dialout";
        texts.push_back(PortTroubleText(trouble));
        trouble.memberAfterLogin = true;
        trouble.holder = "minicom, pid 1234";
        texts.push_back(PortTroubleText(trouble));
        texts.push_back(PortStateText("COM2", cause));
    }
    // Whom the device lets in, and what the system said, each way it is put.
    for (const PortTrouble::Access access : {PortTrouble::Access::OwnerOnly, PortTrouble::Access::Everyone}) {
        PortTrouble trouble;
        trouble.cause = Cause::NoAccess;
        trouble.error = EACCES;
        trouble.access = access;
        trouble.mode = "crw-------";
        texts.push_back(PortTroubleText(trouble));
    }
    // Each errno is mapped to its cause through CauseOf, with a device path set, so every
    // cause-and-error wording is built.
    for (const int error : {EISDIR, EMFILE, ENFILE, ENOMEM, EROFS, ETXTBSY, EAGAIN, EINTR, EINVAL, ETIMEDOUT, EPROTO,
                            EPIPE, ESHUTDOWN, EBADF, EOVERFLOW}) {
        PortTrouble trouble;
        trouble.cause = CauseOf(error);
        trouble.error = error;
        trouble.device = "/dev/ttyUSB0";
        texts.push_back(PortTroubleText(trouble));
    }
    // Network state texts for the values 0 to 6.
    for (int state = 0; state <= 6; ++state)
        texts.push_back(NetworkStateText(state));
    texts.insert(texts.end(), {PortDialogText(), PortNotFoundText("COM2"), UnsupportedVersionText("QK.05.07"),
                               KeyCaption(), DuplicateKeyText("0123456789ABCDEF")});
    for (const char* action : {JournalAction::Program, JournalAction::SafeProgram, JournalAction::Read,
                               JournalAction::Compare, JournalAction::Imei})
        texts.push_back(JournalActionTitle(action));
    // The refusals of values, documents and key lists (the window shows a key list's).
    ConfigurationImage keys;
    // The problems text for a key list read from CSV into an image of its own.
    texts.push_back(KeyListProblemsText(ReadKeyListCsv("1,,a,1 5\n1,,b,\nx,12,,\n2,0123456789ABCDEF,ABCDEFGHI,\n"
                                                       "3,0123456789ABCDEF,\"\x1B\",\n4,FFFFFFFFFFFFFFFF,,\n",
                                                       keys)));
    for (const auto& [name, typed] : std::initializer_list<std::pair<const char*, const char*>>{
             {"input.1.type", "9"}, {"perimeter.2.entry_delay", "61"}, {"input.1.alarm_delay", "x"},
             {"general.sim_pin", "1a"}, {"connection.1.phone", "1-2"}, {"perimeter.1.name", "\xE2\x82\xBF"}}) {
        Refusal reason;
        // A parse failure leaves the parse refusal; a value that parses is then checked, and
        // CheckValue's refusal replaces the empty one. Both kinds of refusal are therefore built.
        if (const auto value = ParseValue(*FindField(name), typed, reason))
            reason = CheckValue(*FindField(name), *value);
        texts.push_back(reason.Text());
    }
    ConfigurationImage over = image;
    // Imports into a copy; only an error adds a text.
    if (const auto error = ImportJson("{\"raw\": {\"input.1.type\": 1}}", over))
        texts.push_back(error->where + ": " + error->reason.Text());
    const SiteReport report = BuildSiteReport(image, {"site.cnt", "12.12.2026", "352099001761481", "QK.05.06"});
    texts.insert(texts.end(), {report.title, ReportFileCaption()});
    texts.insert(texts.end(), report.signatures.begin(), report.signatures.end());
    // Each section's title and every row's caption and value.
    for (const auto& section : report.sections) {
        texts.push_back(section.title);
        for (const auto& row : section.rows)
            texts.insert(texts.end(), {row.caption, row.value});
    }
    return texts;
}

TEST_F(EnglishInterface, CoreTextsComeFromTheCatalogueAsTheCommandLineToolHasThem)
{
    ConfigurationImage image;
    ApplyDefaults(image);
    // First pass: texts go through the Qt catalogue installed by the fixture.
    const std::vector<std::string> shown = CoreTexts(image);
    // Second pass: the core's English text column is used directly. Both passes must agree element
    // by element.
    UseTextColumn(TextLanguage::English);
    const std::vector<std::string> printed = CoreTexts(image);
    ASSERT_EQ(shown.size(), printed.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The defaults' texts ("Вход 1") are data, typed in Russian.
        if (shown[i].rfind("“", 0) != 0) {
            EXPECT_FALSE(HasCyrillic(QString::fromStdString(shown[i]))) << shown[i];
        }
        EXPECT_EQ(shown[i], printed[i]);
    }
}

TEST_F(EnglishInterface, TransferDialogAndStatusBarAfterARealTransfer)
{
    WorkingFolder folder;
    test::SimProcess sim{{"--fast", "--quiet"}};
    const auto form = window(sim.device());
    // The connection starts monitoring the port; the test waits for status field 3 to show text
    // before reading.
    new ControllerConnection(*form);
    ASSERT_TRUE(ProcessUntil([&] { return !form->StatusText(3).trimmed().isEmpty(); }));

    linkui::Snapshot shot;
    QStringList dialogLeftovers;
    // The walk runs inside the finish callback, while the dialog is still open, and only then
    // closes it.
    linkui::WhenFinished(*form->ReadConf, shot, [&](linkui::TFormReadWriteAtion& dialog) {
        RussianLeftovers leftovers;
        leftovers.walk(&dialog);
        dialogLeftovers = leftovers.found;
        linkui::PressClose(dialog);
    });
    form->ReadConf->trigger();

    EXPECT_EQ(shot.label, QStringLiteral("Configuration read"));
    // "Block 5 of 5" shows that the read reached its last block.
    EXPECT_TRUE(shot.transferTime.startsWith(u"Block 5 of 5")) << shot.transferTime.toStdString();
    EXPECT_TRUE(dialogLeftovers.isEmpty()) << dialogLeftovers.join(u'\n').toStdString();
    // The monitor is back and tells the controller's state.
    ASSERT_TRUE(ProcessUntil([&] { return form->StatusText(3).contains(u"Registered"); }))
        << form->StatusText(3).toStdString();
    RussianLeftovers status;
    status.walk(form->statusBar());
    EXPECT_TRUE(status.found.isEmpty()) << status.found.join(u'\n').toStdString();
}

TEST_F(EnglishInterface, StatusBarOfAPortThatIsNotThere)
{
    WorkingFolder folder;
    const auto form = window();
    new ControllerConnection(*form);
    // With no device at the port, status field 3 reports it as not found.
    ASSERT_TRUE(ProcessUntil([&] { return form->StatusText(3).contains(u"not found"); }))
        << form->StatusText(3).toStdString();
    RussianLeftovers status;
    status.walk(form->statusBar());
    EXPECT_TRUE(status.found.isEmpty()) << status.found.join(u'\n').toStdString();
}

// The differences table: nodes, captions and every value a control shows (list items,
// yes/no, units) are English; only what was typed (texts) is data.
TEST_F(EnglishInterface, DifferencesTableHasNoRussianLeft)
{
    ConfigurationImage image;
    ApplyDefaults(image);
    ConfigurationImage other = image;
    for (const char* assignment : {"input.5.type=2", "perimeter.1.arm.relay.1=1", "clock.point.1.days=1",
                                   "key.5.perimeter.1=yes", "power.external.averaging_time=4",
                                   "perimeter.2.entry_delay=30", "input.3.recovery_time=7",
                                   "general.always_acknowledge=no", "connection.2.call.duration=61"}) {
        // Each assignment is split at '=' into a catalogue name and a typed value; it is parsed
        // and then set, where an empty refusal text means success.
        const std::string word(assignment);
        const CatalogueField& field = *FindField(word.substr(0, word.find('=')));
        Refusal reason;
        const auto value = ParseValue(field, word.substr(word.find('=') + 1), reason);
        ASSERT_TRUE(value) << assignment << ": " << reason;
        ASSERT_EQ(SetField(other, field, *value).Text(), "") << assignment;
    }
    // A key word shown alike on both sides, its end mark differing.
    const CatalogueField& word = *FindField("general.balance.key_word");
    ASSERT_EQ(SetField(image, word, std::string("BAL")).Text(), "");
    ASSERT_EQ(SetField(other, word, std::string("BAL")).Text(), "");
    image.MainEeprom[151] = 0xFF;
    // Nine assignments, the key word's end mark and this input type give 11 rows, with the key
    // word at row 1.
    WriteBits(other, input::Type(0), 3); // a code the list of input 1 has no item for
    editor::DifferencesDialog dialog(image, other, QStringLiteral("Differences"), QStringLiteral("In the file"),
                                     QStringLiteral("Take"));
    ASSERT_EQ(dialog.RowCount(), 11);
    ASSERT_EQ(dialog.FieldAt(1), &word);
    EXPECT_EQ(dialog.Table()->item(1, editor::DifferencesDialog::kColumnImage)->text(),
              QStringLiteral("BAL (end mark FF)"));
    QStringList russian;
    // Every cell is checked, values included, not only the captions.
    for (int row = 0; row < dialog.RowCount(); ++row)
        for (int column = 0; column < dialog.Table()->columnCount(); ++column)
            if (const QString text = dialog.Table()->item(row, column)->text(); HasCyrillic(text))
                russian << text;
    EXPECT_TRUE(russian.isEmpty()) << russian.join(u'\n').toStdString();
}

// The site register's menu entries and dialogs, with a register of Latin-named sites
// (what the operator types is data, not interface).
TEST_F(EnglishInterface, RegisterDialogsHaveNoRussianLeft)
{
    // Keeps the register settings written by the dialogs in a temporary folder.
    SettingsFolder settings;
    WorkingFolder folder;
    const std::string file = folder.file("register.sqlite").string();
    ConfigurationImage image;
    ApplyDefaults(image);
    reg::Site site;
    {
        // Opened inside a block, so this register handle is destroyed before the window opens the
        // same file.
        auto made = reg::Register::Open(*reg::ParseLocation(file).location);
        ASSERT_TRUE(made.ok()) << made.error.message;
        reg::Site details;
        details.name = "Warehouse";
        details.group = "North";
        details.isTemplate = true;
        site = *(*made)->AddSite(details, image, reg::VersionAction::Saved, "first");
        reg::CommitRequest request;
        request.image = image;
        // Flips one bit so the committed version differs from the first; the history's differences
        // table then has rows, as the last check expects.
        request.image.MainEeprom[200] ^= 0x01;
        request.parent = 1;
        ASSERT_TRUE((*made)->Commit(site.id, request).ok());
    }
    const auto form = window();
    SiteActions* actions = InstallSiteActions(*form, QString::fromStdString(file));
    regui::RegisterService& service = actions->Service();
    RussianLeftovers leftovers;
    for (QAction* action : {actions->SitesAction(), actions->HistoryAction(), actions->SettingsAction()})
        leftovers.action(action);

    regui::SiteListDialog list(service);
    ASSERT_TRUE(ProcessUntil([&] { return list.Settled(); }));
    regui::VersionHistoryDialog history(service, site.id, QStringLiteral("Warehouse"));
    ASSERT_TRUE(ProcessUntil([&] { return history.Settled(); }));
    // Choosing version 2 loads its differences; the dialog is awaited again until it has settled.
    history.ChooseVersions(2);
    ASSERT_TRUE(ProcessUntil([&] { return history.Settled(); }));
    regui::SiteDetailsDialog adding(service, image, {{{site.id, QStringLiteral("Warehouse")}}, {}});
    regui::SiteDetailsDialog editing(service, site, {});
    // Submitting without a name shows the refusal, so its text is walked too.
    adding.Submit(); // no name: the refusal shows
    regui::SaveVersionDialog saving(QStringLiteral("Warehouse"), 2);
    regui::RegisterSettingsDialog choosing(regui::ChooseWindowRegister(QString::fromStdString(file)));
    // Chooses the other register with a connection text and submits, so the texts shown for that
    // choice are walked as well.
    choosing.OtherButton()->setChecked(true);
    choosing.TextEdit()->setText(QStringLiteral("host=db password=x"));
    choosing.Submit();
    ConfigurationImage mine = image;
    ConfigurationImage theirs = image;
    // Flips different bits of the same byte on each side, giving a conflict against `image` as the
    // base.
    mine.MainEeprom[200] ^= 0x02;
    theirs.MainEeprom[200] ^= 0x04;
    editor::DifferencesDialog conflict(mine, theirs, QStringLiteral("Clash"), QStringLiteral("Version 3"),
                                       QStringLiteral("Save"));
    conflict.ShowConflicts(image, QStringLiteral("Was"), FieldDifferences(mine, theirs));
    for (QWidget* dialog : std::initializer_list<QWidget*>{&list, &history, &adding, &editing, &saving, &choosing,
                                                           &conflict})
        leftovers.walk(dialog);
    // Table cells are items, not widgets, so they are checked here; a cell with no item is
    // skipped.
    for (QTableWidget* table : {history.Versions(), history.Differences(), conflict.Table()})
        for (int row = 0; row < table->rowCount(); ++row)
            for (int column = 0; column < table->columnCount(); ++column)
                if (const auto* item = table->item(row, column); item && HasCyrillic(item->text()))
                    leftovers.found << item->text();
    EXPECT_TRUE(leftovers.found.isEmpty()) << leftovers.found.join(u'\n').toStdString();
    EXPECT_GT(history.Differences()->rowCount(), 0);
}

TEST_F(EnglishInterface, InputChartHasNoRussianLeft)
{
    InputSeriesStore store;
    // One sample for input 0 at value 100, so the chart has a series to name.
    store.Record(0, SampleClock::now(), 100);
    input::InputDisplay temperature;
    temperature.temperature = true;
    temperature.rule = 0;
    // Reports every input as a temperature input with rule 0.
    monitorui::InputChartWindow window(store, [&](int) { return temperature; });
    window.Refresh();
    RussianLeftovers leftovers;
    leftovers.walk(&window);
    // The legend and the axes are drawn in the chart's scene, not as widgets.
    QChart* chart = window.findChild<QChartView*>()->chart();
    for (QAbstractSeries* series : chart->series())
        if (HasCyrillic(series->name()))
            leftovers.found << series->name();
    for (QAbstractAxis* axis : chart->axes())
        if (HasCyrillic(axis->titleText()))
            leftovers.found << axis->titleText();
    EXPECT_TRUE(leftovers.found.isEmpty()) << leftovers.found.join(u'\n').toStdString();
    // Input 0 is titled "Input 1".
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Chart: Input 1"));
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
    // The first Russian or English entry wins, in either the "en-US" or the "en_GB" form. A list
    // with neither, or an empty list, gives Russian.
    for (const auto& c : cases)
        EXPECT_EQ(LanguageFromLocale(c.uiLanguages), c.expected) << c.uiLanguages.join(u':').toStdString();
}

TEST(Language, TheMenuStoresTheChoiceAndSaysWhenItApplies)
{
    SettingsFolder settings;
    WorkingFolder folder;
    // Stores Russian first, so the menu starts with Russian ticked whatever the desktop's language
    // is.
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

    // Choosing the language already in use shows no dialog. Choosing English stores it and shows
    // exactly one message saying it applies at the next start.
    russian->trigger();
    EXPECT_TRUE(dialogs->calls.isEmpty()) << dialogs->calls.join(u'\n').toStdString();
    english->trigger();
    EXPECT_EQ(StoredLanguage(), UiLanguage::English);
    EXPECT_EQ(ChosenLanguage(), UiLanguage::English);
    ASSERT_EQ(dialogs->calls.size(), 1);
    EXPECT_TRUE(dialogs->calls[0].contains(u"next start")) << dialogs->calls[0].toStdString();
}
