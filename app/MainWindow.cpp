#include "app/MainWindow.h"

#include "app/AboutBox.h"
#include "app/ElidingLabel.h"
#include "app/Language.h"
#include "app/MenuText.h"
#include "app/PicturePanel.h"
#include "app/ShortcutTips.h"
#include "app/Version.h"
#include "editor/ClockPanel.h"
#include "editor/GeneralPanel.h"
#include "editor/InputPanel.h"
#include "editor/PanelFamilies.h"
#include "image/ConfigFile.h"
#include "image/SafeFile.h"
#include "serial/ControllerPort.h"
#include "serial/ProgrammerSettings.h"
#include "serial/ui/ComPortConfigDialog.h"

#include <QAction>
#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>
#include <QActionGroup>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

// The drawings are compiled into the window's static library: register them explicitly,
// since nothing else would pull their object file into the program.
static void InitResources()
{
    Q_INIT_RESOURCE(resources);
}

namespace tarnex::app {

namespace {

constexpr int kClientWidth = 925;
constexpr int kClientHeight = 554;
constexpr int kTreeWidth = 209;
constexpr int kToolBarHeight = 33;
constexpr char kDefaultConfigFile[] = "default.cnt";
constexpr char kDefaultPortName[] = "COM2";

const char* const kCntFilter = QT_TRANSLATE_NOOP("tarnex::app::TForm1", "Файлы конфигурации (*.cnt)");
const QString kCntSuffix = QStringLiteral("cnt");
const char* const kSaveCaption = QT_TRANSLATE_NOOP("tarnex::app::TForm1", "Сохранение конфигурации");
const char* const kOpenCaption = QT_TRANSLATE_NOOP("tarnex::app::TForm1", "Открытие файла конфигурации");

QAction* MakeAction(QObject* parent, const char* name, const QString& text, const QString& hint,
                    const QString& icon = {})
{
    auto* action = new QAction(text, parent);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty())
        action->setToolTip(hint);
    if (!icon.isEmpty())
        action->setIcon(QIcon(icon));
    return action;
}

} // namespace

TForm1::TForm1(WindowOptions options, QWidget* parent)
    : QMainWindow(parent), options_(std::move(options)), dialogs_(options_.dialogs),
      document_(options_.recentFilesStore)
{
    InitResources();
    if (!dialogs_)
        dialogs_ = std::make_shared<QtDialogs>();
    if (!options_.listPorts)
        options_.listPorts = &TComPort::ListPorts;
    if (!options_.createFamilies)
        options_.createFamilies = &editor::CreatePanelFamilies;

    // The window's port: COM2 until the settings say otherwise. (No job has started the
    // line's thread yet.)
    Line().ComPort1.SetPort(kDefaultPortName);
    RaiseSupplyLinesOnOpen(Line().ComPort1);

    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(ProgramTitle());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowIcon(QIcon(QStringLiteral(":/icons/app.svg")));

    BuildActions();
    BuildMenu();
    BuildToolBar();
    BuildStatusBar();
    BuildTreeAndPanels();

    // Client area 925 x 554 under the menu bar; no resizing.
    setFixedSize(kClientWidth, kClientHeight + menuBar()->sizeHint().height());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), size());
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }

    Timer2 = new QTimer(this);
    Timer2->setObjectName(QStringLiteral("Timer2"));
    Timer2->setSingleShot(true);
    Timer2->setInterval(100);

    FormCreate();
    WatchPanelEdits();
    Timer2->start();
}

TForm1::~TForm1()
{
    // The live monitor's turn and a transfer still under way end before anything they
    // reach goes.
    Line().Stop();
}

void TForm1::BuildActions()
{
    FileNew1 = MakeAction(this, "FileNew1", tr("&Установить стандартную конфигурацию"),
                          tr("Установить стандартную конфигурацию"), QStringLiteral(":/icons/new.svg"));
    FileOpen1 = MakeAction(this, "FileOpen1", tr("&Открыть файл конфигурации..."),
                           tr("Открыть файл конфигурации"), QStringLiteral(":/icons/open.svg"));
    FileSave1 = MakeAction(this, "FileSave1", tr("Сохранить текущую &конфигурацию в файл..."),
                           tr("Сохранить текущую конфигурацию в файл"), QStringLiteral(":/icons/save.svg"));
    FileBackups = MakeAction(this, "FileBackups", tr("&Резервные копии…"),
                             tr("Резервные копии конфигураций контроллеров"));
    FileJournal = MakeAction(this, "FileJournal", tr("&Журнал операций…"),
                             tr("Журнал обменов с контроллерами"));
    FileSaveCurrent = MakeAction(this, "FileSaveCurrent", tr("&Сохранить"),
                                 tr("Сохранить в открытый файл"));
    FileSaveCurrent->setShortcut(QKeySequence::Save);
    // Shown in the menu item, so the operator learns it there.
    FileOpen1->setShortcut(QKeySequence::Open);
    FileClose = MakeAction(this, "FileClose", tr("&Закрыть          Alt+F4"), {});
    ComPortConfig = MakeAction(this, "ComPortConfig", tr("&COM порт..."),
                               tr("Настройка COM порта"), QStringLiteral(":/icons/port.svg"));
    Programm = MakeAction(this, "Programm", tr("&Программировать"),
                          tr("Загрузить конфигурацию в контроллер"), QStringLiteral(":/icons/program.svg"));
    ProgrammChanges = MakeAction(this, "ProgrammChanges", tr("Программировать &изменения"),
                                 tr("Записать в контроллер только отличия, сохранив его резервную копию"));
    ReadConf = MakeAction(this, "ReadConf", tr("&Считать конфигурацию"),
                          tr("Считать конфигурацию контроллера"), QStringLiteral(":/icons/read.svg"));
    ReadConf->setIconText(tr("Считать"));
    CompareConf = MakeAction(this, "CompareConf", tr("Сра&внить конфигурацию"),
                             tr("Сравнить текущую конфигурацию с конфигурацией контроллера"),
                             QStringLiteral(":/icons/compare.svg"));
    CompareConf->setIconText(tr("Сравнить"));
    ReadIMEI = MakeAction(this, "ReadIMEI", tr("Показать &IMEI"),
                          tr("Считать IMEI GSM контроллера"), QStringLiteral(":/icons/imei.svg"));
    Abaut = MakeAction(this, "Abaut", tr("&О программе..."), {}, QStringLiteral(":/icons/about.svg"));

    Programm->setShortcut(QKeySequence(Qt::Key_F5));
    ProgrammChanges->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F5));
    ReadConf->setShortcut(QKeySequence(Qt::Key_F6));
    CompareConf->setShortcut(QKeySequence(Qt::Key_F7));
    // The menu shows F10; Ctrl+F10 triggers the action as well.
    ReadIMEI->setShortcuts({QKeySequence(Qt::Key_F10), QKeySequence(Qt::CTRL | Qt::Key_F10)});

    for (QAction* a : {Programm, ProgrammChanges, ReadConf, CompareConf, ReadIMEI}) {
        a->setShortcutContext(Qt::WindowShortcut);
        a->setEnabled(false);
    }

    connect(FileNew1, &QAction::triggered, this, &TForm1::FileNew1Execute);
    connect(FileOpen1, &QAction::triggered, this, &TForm1::FileOpen1Execute);
    connect(FileSave1, &QAction::triggered, this, &TForm1::FileSave1Execute);
    connect(FileSaveCurrent, &QAction::triggered, this, &TForm1::FileSaveCurrentExecute);
    connect(FileClose, &QAction::triggered, this, &TForm1::OperatorClose);
    connect(ComPortConfig, &QAction::triggered, this, &TForm1::ComPortConfigExecute);
    connect(FileBackups, &QAction::triggered, this, &TForm1::FileBackupsExecute);
    connect(FileJournal, &QAction::triggered, this, &TForm1::FileJournalExecute);
    connect(Abaut, &QAction::triggered, this, &TForm1::AbautExecute);
    // Window managers usually close on Alt+F4 themselves; this covers those that don't.
    auto* altF4 = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_F4), this);
    connect(altF4, &QShortcut::activated, this, &TForm1::OperatorClose);
}

void TForm1::BuildMenu()
{
    // Alt and the underlined letter open a menu; in an open menu, the underlined letter
    // of an item (the "&" in its text, one per item, none twice in a menu) picks it. Where
    // an action's text shows outside a menu, Qt shows it without the "&" (the toolbar's
    // iconText, a tooltip made from the text).
    QMenu* file = menuBar()->addMenu(tr("&Файл"));
    file->setObjectName(QStringLiteral("MenuFile"));
    file->addAction(FileNew1);
    file->addAction(FileOpen1);
    RecentFiles = file->addMenu(tr("Последние &файлы"));
    RecentFiles->setObjectName(QStringLiteral("RecentFiles"));
    FillRecentFiles();
    file->addAction(FileSaveCurrent);
    file->addAction(FileSave1);
    file->addSeparator();
    file->addAction(FileBackups);
    file->addAction(FileJournal);
    file->addSeparator();
    file->addAction(FileClose);

    QMenu* edit = menuBar()->addMenu(tr("&Правка"));
    edit->setObjectName(QStringLiteral("MenuEdit"));
    BuildEditMenu(edit);

    QMenu* setup = menuBar()->addMenu(tr("&Настройка"));
    setup->setObjectName(QStringLiteral("MenuSetup"));
    setup->addAction(ComPortConfig);
    BuildLanguageMenu(*setup);

    QMenu* controller = menuBar()->addMenu(tr("&Контроллер"));
    controller->setObjectName(QStringLiteral("MenuController"));
    controller->addAction(Programm);
    controller->addAction(ProgrammChanges);
    controller->addAction(ReadConf);
    controller->addAction(CompareConf);
    controller->addAction(ReadIMEI);

    QMenu* help = menuBar()->addMenu(QStringLiteral("?"));
    help->setObjectName(QStringLiteral("MenuHelp"));
    help->addAction(Abaut);
}

void TForm1::BuildLanguageMenu(QMenu& setup)
{
    // Each language is named in its own words, so that whoever cannot read the other
    // still finds it. The choice takes effect at the next start.
    QMenu* menu = setup.addMenu(tr("&Язык / Language"));
    menu->setObjectName(QStringLiteral("MenuLanguage"));
    auto* group = new QActionGroup(menu);
    const UiLanguage current = ChosenLanguage();
    const std::array<std::tuple<UiLanguage, const char*, QString>, 2> languages{{
        {UiLanguage::Russian, "LanguageRussian", QStringLiteral("&Русский")},
        {UiLanguage::English, "LanguageEnglish", QStringLiteral("&English")},
    }};
    for (const auto& [language, name, text] : languages) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QString::fromLatin1(name));
        action->setCheckable(true);
        action->setChecked(language == current);
        group->addAction(action);
        connect(action, &QAction::triggered, this, [this, language = language, current] {
            StoreLanguage(language);
            if (language == current)
                return;
            dialogs_->Warning(this, ProgramTitle(),
                              language == UiLanguage::English
                                  ? QStringLiteral("The interface will be in English from the next start.")
                                  : QStringLiteral("Интерфейс будет на русском языке со следующего запуска."));
        });
    }
}

void TForm1::BuildToolBar()
{
    ToolBar1 = new QToolBar(this);
    ToolBar1->setObjectName(QStringLiteral("ToolBar1"));
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(kToolBarHeight);
    ToolBar1->setIconSize(QSize(22, 22));
    ToolBar1->setContextMenuPolicy(Qt::PreventContextMenu);
    addToolBar(Qt::TopToolBarArea, ToolBar1);

    for (QAction* a : {FileNew1, FileOpen1, FileSave1})
        ToolBar1->addAction(a);
    ToolBar1->addSeparator();
    const std::array<std::pair<QAction*, int>, 3> controllerButtons{{{Programm, 150}, {ReadConf, 148}, {CompareConf, 148}}};
    for (const auto& [action, width] : controllerButtons) {
        ToolBar1->addAction(action);
        if (auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(action))) {
            button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            button->setFixedWidth(width);
        }
    }
    for (QAction* a : ToolBar1->actions())
        if (auto* button = qobject_cast<QToolButton*>(ToolBar1->widgetForAction(a)))
            button->setAutoRaise(true);
    shortcutTips_ = new ShortcutTips(ToolBar1);
}

void TForm1::BuildTreeAndPanels()
{
    auto* central = new QWidget(this);
    auto* layout = new QHBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    Splitter1 = new QSplitter(Qt::Horizontal, central);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    Splitter1->setChildrenCollapsible(false);
    Splitter1->setHandleWidth(3);
    layout->addWidget(Splitter1);
    setCentralWidget(central);

    TreeView1 = new QTreeWidget(Splitter1);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    TreeView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TreeView1->setSelectionMode(QAbstractItemView::SingleSelection);
    TreeView1->setFixedWidth(kTreeWidth);
    TreeView1->setIndentation(12);
    TreeView1->setRootIsDecorated(false);
    // The tree is narrow for its longest captions: a slightly smaller type keeps them
    // whole; should a font still be too wide, they scroll sideways rather than be cut.
    QFont treeFont = TreeView1->font();
    treeFont.setPointSizeF(treeFont.pointSizeF() * 0.93);
    TreeView1->setFont(treeFont);
    TreeView1->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
    TreeView1->header()->setStretchLastSection(false);
    // The selection stays visible when the tree loses the focus.
    QPalette palette = TreeView1->palette();
    palette.setColor(QPalette::Inactive, QPalette::Highlight, palette.color(QPalette::Active, QPalette::Highlight));
    palette.setColor(QPalette::Inactive, QPalette::HighlightedText,
                     palette.color(QPalette::Active, QPalette::HighlightedText));
    TreeView1->setPalette(palette);

    for (int i = 0; i < kNodeCount; ++i) {
        const TreeNode& node = TreeNodes()[static_cast<std::size_t>(i)];
        QTreeWidgetItem* item = node.parent < 0
                                    ? new QTreeWidgetItem(TreeView1)
                                    : new QTreeWidgetItem(nodes_[static_cast<std::size_t>(node.parent)]);
        item->setText(0, QString::fromStdString(ShownNodeCaption(i)));
        item->setData(0, Qt::UserRole, i);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        nodes_[static_cast<std::size_t>(i)] = item;
    }

    Panels = new QStackedWidget(Splitter1);
    Panels->setObjectName(QStringLiteral("PanelStack"));
    Splitter1->addWidget(TreeView1);
    Splitter1->addWidget(Panels);
    Splitter1->setStretchFactor(1, 1);
    // The splitter refuses every resize: the tree keeps its width.
    Splitter1->handle(1)->setEnabled(false);
    Splitter1->handle(1)->setCursor(Qt::ArrowCursor);

    const auto place = [this](PanelKind kind, QWidget* panel) {
        panels_[static_cast<std::size_t>(kind)] = panel;
        Panels->addWidget(panel);
    };
    for (editor::PanelFamily* family : options_.createFamilies(Image, Panels)) {
        editor_.AddFamily(family);
        place(family->Kind(), family);
    }
    place(PanelKind::Root, CreatePicturePanel(PanelObjectName(PanelKind::Root),
                                              QString::fromStdString(ShownNodeCaption(NodeOf(PanelKind::Root))),
                                              QStringLiteral(":/pictures/controller.svg"), Panels));
    place(PanelKind::Inputs, CreatePicturePanel(PanelObjectName(PanelKind::Inputs), tr("Клеммы подключения датчиков"),
                                                QStringLiteral(":/pictures/inputs.svg"), Panels));
    place(PanelKind::Outputs,
          CreatePicturePanel(PanelObjectName(PanelKind::Outputs), tr("Клеммы подключения внешней нагрузки к реле"),
                             QStringLiteral(":/pictures/outputs.svg"), Panels));
    // A family that is not part of this build still gets its (empty) panel, so every
    // node brings something to the front.
    for (const TreeNode& node : TreeNodes()) {
        if (!panels_[static_cast<std::size_t>(node.panel)]) {
            auto* empty = new QWidget(Panels);
            empty->setObjectName(QString::fromLatin1(node.objectName));
            place(node.panel, empty);
        }
    }
    // The tree keeps its width and the panels take all the rest, whatever the panels'
    // own size hints would ask of the splitter.
    Splitter1->setSizes({kTreeWidth, kClientWidth});

    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { TreeView1Change(current); });
    ConnectPanelRequests();
}

void TForm1::ConnectPanelRequests()
{
    // What the panels ask of the controller waits in Requests until the live monitor
    // takes it at that panel's node.
    if (auto* general = Panel<editor::GeneralPanel>())
        connect(general, &editor::GeneralPanel::PinSetRequested, this, [this] { Requests.PinSetRequested.store(true); });
    if (auto* clock = Panel<editor::ClockPanel>()) {
        connect(clock, &editor::ClockPanel::ClockSetRequested, this,
                [this](const clocks::ClockValues& values) { Requests.RequestClockSet(values); });
        connect(clock, &editor::ClockPanel::ControllerClockEditing, this,
                [this](bool editing) { Requests.ClockEditActive.store(editing); });
    }
}

void TForm1::FormCreate()
{
    // 1. The whole tree expanded, node 0 selected (commits nothing: no panel shown yet).
    TreeView1->expandAll();
    SelectNode(0);

    // 2. The families filled their own drop-down lists when they were created.

    // Temporary files of saves here that a kill cut short (".default.cnt.tmp-...").
    RemoveStaleTemporaries(".");

    // 3. The port from "RODOred.cfg", or COM2; a --port option wins for this run.
    std::string stored = kDefaultPortName;
    if (!LoadProgrammerSettings(stored))
        stored = kDefaultPortName;
    storedPortName_ = stored;
    portOverridden_ = options_.portOverride.has_value();
    const std::string portName = portOverridden_ ? *options_.portOverride : stored;

    // 4-5. The working configuration, or the defaults; no message either way.
    if (LoadConfigFile(Image, kDefaultConfigFile) != kConfigLoaded)
        ApplyDefaults(Image);
    SetStatusText(0, QString::fromLatin1(kDefaultConfigFile));
    history_.Reset(Image);
    UpdateEditActions();

    // 6-7. Open the port quietly.
    Line().Run([this, &portName](SerialLine&) {
        try {
            Line().ComPort1.SetPort(portName);
            Line().ComPort1.Open();
        } catch (const EComPort&) {
            // The status field shows "NC"; transfers report the missing port themselves.
        }
    });
    UpdatePortStatus();
}

int TForm1::SelectedIndex() const
{
    const QTreeWidgetItem* item = TreeView1->currentItem();
    return item ? item->data(0, Qt::UserRole).toInt() : -1;
}

void TForm1::SelectNode(int index)
{
    if (index >= 0 && index < kNodeCount)
        TreeView1->setCurrentItem(nodes_[static_cast<std::size_t>(index)]);
}

QWidget* TForm1::PanelFor(int index) const
{
    const TreeNode* node = NodeAt(index);
    return node ? panels_[static_cast<std::size_t>(node->panel)] : nullptr;
}

QWidget* TForm1::VisiblePanel() const
{
    return Panels->currentWidget();
}

QString TForm1::StatusText(int field) const
{
    return statusFields_.at(static_cast<std::size_t>(field))->FullText();
}

void TForm1::SetStatusText(int field, const QString& text)
{
    statusFields_.at(static_cast<std::size_t>(field))->SetFullText(text);
}

void TForm1::TreeView1Change(QTreeWidgetItem* current)
{
    if (!current)
        return;
    const int p = PreviousNodeIndex;
    if (p >= 0 && !IsWiringNode(p))
        CommitPanel(p);

    const int n = current->data(0, Qt::UserRole).toInt();
    editor_.PreparePanel(n);
    if (!IsWiringNode(n))
        FillPanel(n);
    if (QWidget* panel = PanelFor(n))
        Panels->setCurrentWidget(panel);
    PreviousNodeIndex = n;
    LiveDisplayRefresh();
    ImageReplaced(); // the old panel's edits are in the image now
}

void TForm1::LiveDisplayRefresh()
{
    Requests.SelectedNode.store(SelectedIndex());
    if (auto* inputs = Panel<editor::InputPanel>())
        inputs->UpdateInputLabels();
}

void TForm1::UpdatePortStatus()
{
    const TComPort& port = Line().ComPort1;
    SetStatusText(1, port.Connected() ? QString::fromStdString(port.Port()) : QStringLiteral("NC"));
    // Why the port is closed and what to do, where the operator looks for it.
    const QString trouble = port.Connected() ? QString() : QString::fromStdString(port.TroubleText(0));
    for (int field : {1, 3})
        statusFields_[static_cast<std::size_t>(field)]->SetNote(trouble);
}

void TForm1::FileNew1Execute()
{
    ApplyDefaults(Image);
    document_.WorkingConfiguration(); // first: the step belongs to no file
    RecordChange(tr("Стандартная конфигурация"), SelectedIndex());
    FillPanel(SelectedIndex());
    SetStatusText(0, QString::fromLatin1(kDefaultConfigFile));
    ImageReplaced();
}

void TForm1::FileOpen1Execute()
{
    const QString path = dialogs_->OpenFileName(this, {tr("Открытие файла конфигурации"), tr(kCntFilter),
                                                       kCntSuffix, QString()});
    if (!path.isEmpty())
        OpenConfigFile(path);
}

void TForm1::OpenConfigFile(const QString& path)
{
    // The file replaces the image (only when it loads whole): the panel is not committed.
    switch (LoadConfigFile(Image, QFile::encodeName(path).toStdString())) {
    case kConfigLoaded:
        FileInUse(path); // first: the step belongs to the file opened, undo goes back to the one before
        RecordChange(tr("Открытие файла %1").arg(QFileInfo(path).fileName()), SelectedIndex());
        FillPanel(SelectedIndex());
        SetStatusText(0, path);
        break;
    case kConfigBadCheckByte:
        dialogs_->Warning(this, tr(kOpenCaption), tr("Неизвестный формат файла"));
        break;
    default:
        dialogs_->Warning(this, tr(kOpenCaption), tr("Невозможно открыть файл"));
        break;
    }
}

void TForm1::FileSave1Execute()
{
    const QString preset = StatusText(0);
    const int selected = SelectedIndex();
    CommitPanel(selected);
    FillPanel(selected);

    const QString path = dialogs_->SaveFileName(this, {tr(kSaveCaption), tr(kCntFilter), kCntSuffix, preset});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        !dialogs_->AskYesNo(this, tr(kSaveCaption), tr("Файл уже существует, заменить?")))
        return;
    if (SaveConfigFile(Image, QFile::encodeName(path).toStdString()).status != kConfigSaved) {
        dialogs_->Warning(this, tr(kSaveCaption), tr("Невозможно сохранить файл"));
        return;
    }
    SetStatusText(0, path);
    FileInUse(path);
    history_.FileSavedAs(document_.Path().toStdString());
}

void TForm1::FileSaveCurrentExecute()
{
    if (document_.IsSite()) {
        Q_EMIT SiteSaveRequested();
        return;
    }
    if (!document_.HasFile()) {
        FileSave1Execute(); // no file in use yet: ask for one
        return;
    }
    const int selected = SelectedIndex();
    CommitPanel(selected);
    FillPanel(selected);
    if (SaveConfigFile(Image, QFile::encodeName(document_.Path()).toStdString()).status != kConfigSaved) {
        dialogs_->Warning(this, tr(kSaveCaption), tr("Невозможно сохранить файл"));
        return;
    }
    FileInUse(document_.Path());
}

void TForm1::FileInUse(const QString& path)
{
    document_.FileInUse(path, Image);
    FillRecentFiles();
    ImageReplaced();
}

void TForm1::ReturnToFile(const QString& path)
{
    if (path == document_.Path())
        return;
    if (path.isEmpty()) {
        document_.WorkingConfiguration();
        SetStatusText(0, QString::fromLatin1(kDefaultConfigFile));
    } else {
        document_.ReturnTo(path);
        SetStatusText(0, document_.ShownName());
    }
}


void TForm1::FillRecentFiles()
{
    RecentFiles->clear();
    const QStringList recent = document_.Recent();
    for (int i = 0; i < recent.size(); ++i) {
        // "&1 site.cnt": a digit picks it from the keyboard; the tooltip has the path. An
        // "&" in the name is doubled, so it shows and takes no letter.
        QAction* item = RecentFiles->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(AsMenuText(QFileInfo(recent[i]).fileName())));
        item->setToolTip(recent[i]);
        item->setData(recent[i]);
        connect(item, &QAction::triggered, this, [this, path = recent[i]] { OpenConfigFile(path); });
    }
    RecentFiles->setToolTipsVisible(true);
    RecentFiles->setEnabled(!recent.isEmpty());
}

bool TForm1::HasUnsavedChanges() const
{
    // Edits still in the visible panel count as well as those already in the image.
    return document_.HasFile() && (panelEdited_ || document_.Modified(Image));
}

void TForm1::RefreshTitle()
{
    setWindowTitle(document_.Title(ProgramTitle(), HasUnsavedChanges()));
}

void TForm1::ImageReplaced()
{
    panelEdited_ = false;
    RefreshTitle();
}

void TForm1::WatchPanelEdits()
{
    // The operator's own changes only: these signals do not come from a fill.
    auto edited = [this] {
        if (document_.HasFile() && !panelEdited_) {
            panelEdited_ = true;
            RefreshTitle();
        }
    };
    for (auto* edit : Panels->findChildren<QLineEdit*>())
        connect(edit, &QLineEdit::textEdited, this, edited);
    for (auto* list : Panels->findChildren<QComboBox*>())
        connect(list, &QComboBox::activated, this, edited);
    for (auto* button : Panels->findChildren<QAbstractButton*>())
        if (button->isCheckable())
            connect(button, &QAbstractButton::clicked, this, edited);
}

QString TForm1::ShortcutTip(const QAction* action) const
{
    return shortcutTips_->TipFor(action);
}

void TForm1::ComPortConfigExecute()
{
    // The live monitor leaves the port alone while the flag is up, however this ends.
    Requests.PortDialogOpen.store(true);
    Line().Wake();
    struct Lower {
        TForm1& form;
        ~Lower()
        {
            form.Requests.PortDialogOpen.store(false);
            form.Line().Wake();
        }
    } lower{*this};

    const QString caption = ProgramTitle();
    // A list that cannot be had keeps the dialog from opening; "Обновить" asks again.
    std::vector<SerialDevice> firstList;
    try {
        firstList = options_.listPorts();
    } catch (const EComPort& e) {
        dialogs_->Error(this, caption, QString::fromLocal8Bit(e.what()));
        return;
    }
    auto listPorts = [this, firstList = std::move(firstList), listed = false]() mutable {
        if (listed)
            return options_.listPorts();
        listed = true;
        return std::move(firstList);
    };
    serialui::TFormCOMPortConfig dialog(
        Line(), std::move(listPorts),
        [this, caption](QWidget* parent, const QString& text) { dialogs_->Error(parent, caption, text); }, this);
    dialogs_->Exec(dialog);
    if (dialog.PortRenamed())
        portOverridden_ = false;
    UpdatePortStatus();
}

void TForm1::AbautExecute()
{
    AboutBox box(this);
    dialogs_->Exec(box);
}

bool TForm1::SaveWorkingFiles()
{
    SaveProgrammerSettings(portOverridden_ ? storedPortName_ : Line().ComPort1.Port()); // no message, as at start
    CommitPanel(SelectedIndex());
    return SaveConfigFile(Image, kDefaultConfigFile).status == kConfigSaved;
}

void TForm1::RunExitSequence()
{
    if (exitDone_)
        return;
    exitDone_ = true;
    if (!SaveWorkingFiles()) {
        const QString file = QFileInfo(QString::fromLatin1(kDefaultConfigFile)).absoluteFilePath();
        dialogs_->Warning(this, tr(kSaveCaption),
                          tr("Невозможно сохранить файл %1\nИзменения конфигурации не сохранены.")
                              .arg(QDir::toNativeSeparators(file)));
    }
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // The window manager's close button (a spontaneous close) asks as "Закрыть" does; a
    // close by the program itself (a signal, the end of the session) never asks.
    if (!exitDone_ && event->spontaneous() && !AskToSaveFileInUse()) {
        event->ignore();
        return;
    }
    RunExitSequence();
    event->accept();
}

} // namespace tarnex::app
