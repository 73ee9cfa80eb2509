#pragma once
// The window's seam to modal dialogs: file choosers, message boxes and the modal run
// of its own dialogs. The program uses QtDialogs; tests install a scripted one, so no
// test ever waits on a modal dialog.
#include <QFileDialog>
#include <QString>

#include <memory>

class QDialog;
class QWidget;

namespace tarnex::app {

// The answer to "save the changes to this file?".
enum class SaveChangesAnswer { Save, Discard, Cancel };

struct FileDialogRequest {
    QString title;
    QString filter;        // "Файлы конфигурации (*.cnt)"
    QString defaultSuffix; // added when the typed name has none
    QString presetName;    // save only: the name shown at first
};

class DialogSeam {
public:
    virtual ~DialogSeam() = default;

    // The chosen path, or an empty text when the operator cancels. Open: the file
    // must exist. Save: its folder must exist; an existing file is not asked about
    // here (the caller asks).
    virtual QString OpenFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual QString SaveFileName(QWidget* parent, const FileDialogRequest& request) = 0;
    // Warning icon, buttons Yes and No (No the default); true for Yes.
    virtual bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Question icon, buttons "Сохранить", "Не сохранять" and "Отмена" (also Esc).
    virtual SaveChangesAnswer AskSaveChanges(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Warning icon, OK.
    virtual void Warning(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Error icon, OK: a failure reported by an exception.
    virtual void Error(QWidget* parent, const QString& caption, const QString& text) = 0;
    // Shows one of the program's own dialogs modally; returns its result code.
    virtual int Exec(QDialog& dialog) = 0;
};

// The file dialog QtDialogs shows. Save refuses a name whose folder does not exist (a
// message, and the dialog stays open), as open refuses a file that does not exist.
std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogRequest& request,
                                            QFileDialog::AcceptMode mode);

class QtDialogs : public DialogSeam {
public:
    QString OpenFileName(QWidget* parent, const FileDialogRequest& request) override;
    QString SaveFileName(QWidget* parent, const FileDialogRequest& request) override;
    bool AskYesNo(QWidget* parent, const QString& caption, const QString& text) override;
    SaveChangesAnswer AskSaveChanges(QWidget* parent, const QString& caption, const QString& text) override;
    void Warning(QWidget* parent, const QString& caption, const QString& text) override;
    void Error(QWidget* parent, const QString& caption, const QString& text) override;
    int Exec(QDialog& dialog) override;
};

} // namespace tarnex::app
