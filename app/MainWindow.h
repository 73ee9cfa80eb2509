#pragma once
// The main window: the panel tree on the left, the selected panel on the right, the
// menu, the toolbar and the four-field status bar. It owns the configuration image,
// the line to the controller (the port and the thread that talks on it), the monitor
// request flags and every panel, and wires them; panels, transfers and the live monitor
// live in their own folders.
#include "app/Dialogs.h"
#include "app/DocumentState.h"
#include "editor/PanelEditor.h"
#include "image/ConfigurationImage.h"
#include "image/ImageHistory.h"
#include "image/TreeNodes.h"
#include "link/LineOwner.h"
#include "monitor/MonitorRequests.h"

#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QStackedWidget;
class QSplitter;
class QTimer;
class QToolBar;
class QMenu;
class QTreeWidget;
class QTreeWidgetItem;

namespace tarnex::app {

class ElidingLabel;
class ShortcutTips;

struct WindowOptions {
    // --port DEVICE: the port for this run, in place of the one in "RODOred.cfg". The
    // stored choice is written back unchanged at exit unless the operator picks a port
    // in the port dialog.
    std::optional<std::string> portOverride;
    // Creates the panel families (tests put recording families here).
    std::function<std::vector<editor::PanelFamily*>(ConfigurationImage&, QWidget*)> createFamilies;
    // The modal-dialog seam; QtDialogs when empty.
    std::shared_ptr<DialogSeam> dialogs;
    // Lists the ports for the port dialog; TComPort::ListPorts when empty.
    std::function<std::vector<SerialDevice>()> listPorts;
    // The settings file that keeps "Последние файлы" between runs; empty: this run only.
    QString recentFilesStore;
};

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kNodeCount = kTreeNodeCount;
    static constexpr int kStatusFields = 4;

    explicit TForm1(WindowOptions options = {}, QWidget* parent = nullptr);
    ~TForm1() override;

    // Owned for the window's whole life.
    ConfigurationImage Image;
    MonitorRequests Requests;
    // The line to the controller: the port ComPort1 and the one thread that talks on it.
    // Stopped when the window is destroyed; the live monitor refers to it weakly, as it
    // may outlive the window's members.
    LineOwner& Line() const { return *line_; }
    std::weak_ptr<LineOwner> LineRef() const { return line_; }
    // The node whose panel is on screen and is committed on the next node change; -1
    // before the first selection.
    int PreviousNodeIndex = -1;

    // The panel protocol (panel number = the node's depth-first index 0-32).
    editor::PanelEditor& Editor() { return editor_; }
    // Every commit that changes the image is a step of the edit history, named after the
    // panel's node.
    void CommitPanel(int index);
    void FillPanel(int index) { editor_.FillPanel(index); }
    int SelectedIndex() const;
    void SelectNode(int index);
    // The panel that node `index` brings to the front.
    QWidget* PanelFor(int index) const;
    // A panel family by its class (editor::GeneralPanel, ...); null when this window's
    // family of that kind is another class.
    template <class Family>
    Family* Panel() const
    {
        return editor_.Panel<Family>();
    }
    QWidget* VisiblePanel() const;

    QString StatusText(int field) const;
    void SetStatusText(int field, const QString& text);

    // Actions, named as in the action list. The four controller actions start disabled:
    // the controller connection enables and connects them (app/ControllerConnection.h).
    QAction* FileNew1 = nullptr;
    QAction* FileOpen1 = nullptr;
    QAction* FileSave1 = nullptr;
    QAction* FileBackups = nullptr;
    QAction* FileJournal = nullptr;
    QAction* FileSaveCurrent = nullptr; // "Сохранить" (Ctrl+S): into the file in use
    QMenu* RecentFiles = nullptr;       // "Последние файлы"
    QAction* FileClose = nullptr;
    QAction* ComPortConfig = nullptr;
    QAction* Programm = nullptr;
    QAction* ProgrammChanges = nullptr; // programming only what differs, Ctrl+F5
    QAction* ReadConf = nullptr;
    QAction* CompareConf = nullptr;
    QAction* ReadIMEI = nullptr;
    QAction* Abaut = nullptr;
    QAction* EditUndo = nullptr; // "Правка" -> "Отменить", Ctrl+Z
    QAction* EditRedo = nullptr; // "Правка" -> "Повторить", Ctrl+Shift+Z and Ctrl+Y

    QTreeWidget* TreeView1 = nullptr;
    QSplitter* Splitter1 = nullptr;
    QToolBar* ToolBar1 = nullptr;
    QStackedWidget* Panels = nullptr;
    // One-shot, 100 ms after the message loop starts: the controller connection starts
    // the live monitor when it fires.
    QTimer* Timer2 = nullptr;

    DialogSeam& Dialogs() { return *dialogs_; }
    // Status bar field 1: the port's name or "NC", with why it is closed in its tooltip.
    void UpdatePortStatus();

    // Action handlers.
    void FileNew1Execute();
    void FileOpen1Execute();
    // What "Открыть" does once it has a path: the file replaces the image when it loads
    // whole, else a warning says why (also for a file named on the command line).
    void OpenConfigFile(const QString& path);
    void FileSave1Execute();
    void FileSaveCurrentExecute();
    // A site of the register is in use (opened, or a version saved): the title and status
    // field 0 name it, and Ctrl+S asks for siteSaveRequested. `key` names it in the undo
    // history; the image as it is now is what the site holds.
    void SiteInUse(const QString& key, const QString& name);
    // A site the undo history knows was renamed in the register.
    void SiteRenamed(const QString& key, const QString& name);
    // The title names the file in use and marks changes not yet saved to it.
    void RefreshTitle();
    // The panel was filled from a new image (a read): its edits are gone.
    void ImageReplaced();
    // The image, or the operator's edits in the visible panel, differ from the file in use.
    bool HasUnsavedChanges() const;
    QString ShortcutTip(const QAction* action) const;
    void ComPortConfigExecute();
    // app/HistoryMenu.cpp: the backups and the journal of transfers.
    void FileBackupsExecute();
    void FileJournalExecute();
    // Replaces the image by the backup at `path`, keeping the image's state as a backup
    // first; false with `error` (the image unchanged) when either fails.
    bool OpenBackup(const QString& path, QString& error);
    void AbautExecute();

    // app/EditHistory.cpp: undo and redo of the image's changes. Whatever changes the
    // image outside a panel's commit says so here, after the change, with the name the
    // menu shows ("Стандартная конфигурация") and the node to show when it is undone.
    void RecordChange(const QString& name, int node);
    void EditUndoExecute();
    void EditRedoExecute();
    const ImageHistory& History() const { return history_; }
    // The configuration file in use (opened or saved last), or the key of the site in
    // use; empty on the working configuration, default.cnt.
    const QString& ConfigurationFilePath() const { return document_.Path(); }

    // Settings saved, the visible panel committed, "default.cnt" saved; false when
    // "default.cnt" could not be written. Runs as often as asked (the desktop asks before
    // a log-out that the operator may still cancel).
    bool SaveWorkingFiles();
    // Exit: SaveWorkingFiles, and a message naming the file when "default.cnt" could not
    // be written (the edits would otherwise be lost silently). Runs once, whichever way
    // the program is asked to end.
    void RunExitSequence();
    bool ExitSequenceDone() const { return exitDone_; }
    // app/WindowClosing.cpp. "Закрыть" and Alt+F4: like the title bar's close button,
    // they first ask whether to save the changes not yet saved to the file in use.
    void OperatorClose();
    // The program is ended from outside (a signal, the end of the session): the modal
    // dialogs go, the window closes without a question and the message loop ends.
    void CloseFromOutside();

Q_SIGNALS:
    // "Сохранить" (Ctrl+S) with a site of the register in use: a new version is wanted.
    void SiteSaveRequested();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildActions();
    void BuildMenu();
    void BuildLanguageMenu(QMenu& setup);
    void BuildToolBar();
    void BuildStatusBar();
    void BuildTreeAndPanels();
    void ConnectPanelRequests();
    void FormCreate();
    void TreeView1Change(QTreeWidgetItem* current);
    void FileInUse(const QString& path);
    // Undo or redo reached a state of `path` (empty: the working configuration).
    void ReturnToFile(const QString& path);
    void FillRecentFiles();
    void WatchPanelEdits();
    // After every node change: the monitor's node, the input panel's labels.
    void LiveDisplayRefresh();
    void BuildEditMenu(QMenu* edit);
    void ShowHistoryStep(int node);
    void UpdateEditActions();
    // True when closing may go on: no unsaved changes in a file in use other than the
    // working "default.cnt" (which the exit saves), or the operator saved them or chose
    // not to; false for "Отмена" and for a save that failed.
    bool AskToSaveFileInUse();

    WindowOptions options_;
    std::shared_ptr<DialogSeam> dialogs_;
    editor::PanelEditor editor_;
    std::array<ElidingLabel*, kStatusFields> statusFields_{};
    std::array<QTreeWidgetItem*, kNodeCount> nodes_{};
    // The panel of each family and picture, by PanelKind.
    std::array<QWidget*, kPanelKindCount> panels_{};
    // The port name the settings file gave at start (or "COM2"); what the exit writes
    // back while a --port override is in force.
    std::string storedPortName_ = "COM2";
    bool portOverridden_ = false;
    bool exitDone_ = false;
    bool closingFromOutside_ = false;
    DocumentState document_;
    ShortcutTips* shortcutTips_ = nullptr;
    bool panelEdited_ = false;
    ImageHistory history_;
    // A key or the mouse went to the visible panel since its last commit or fill: there
    // may be typing that undo would first make a step.
    bool panelTouched_ = false;
    std::shared_ptr<LineOwner> line_ = std::make_shared<LineOwner>();
};

} // namespace tarnex::app
