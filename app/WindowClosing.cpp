// Closing the window: the question about a file in use with unsaved changes, the close
// asked for from outside, which never waits for an answer, and the exit that keeps the
// port choice and the working configuration.
#include "app/MainWindow.h"

#include "app/Version.h"
#include "image/ConfigFile.h"
#include "serial/ProgrammerSettings.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QFileInfo>

namespace tarnex::app {

void TForm1::OperatorClose()
{
    if (AskToSaveFileInUse())
        close();
}

bool TForm1::AskToSaveFileInUse()
{
    if (!HasUnsavedChanges())
        return true;
    // The working configuration is saved by the exit sequence itself.
    const QFileInfo file(document_.Path());
    if (file.absoluteFilePath() == QFileInfo(QString::fromLatin1(kWorkingConfigFile)).absoluteFilePath())
        return true;
    const QString name = document_.IsSite() ? document_.ShownName() : file.fileName();
    const SaveChangesAnswer answer =
        dialogs_->AskSaveChanges(this, ProgramTitle(), tr("Сохранить изменения в %1?").arg(name));
    // Ended from outside while the question was up: the exit goes on and the file stays
    // as it is (the edits are in "default.cnt").
    if (closingFromOutside_)
        return true;
    switch (answer) {
    case SaveChangesAnswer::Save:
        FileSaveCurrentExecute();
        // A failed save has said why; the window stays with the edits.
        return !HasUnsavedChanges();
    case SaveChangesAnswer::Discard:
        return true;
    case SaveChangesAnswer::Cancel:
        break;
    }
    return false;
}

void TForm1::CloseFromOutside()
{
    closingFromOutside_ = true;
    for (int guard = 0; guard < 16; ++guard) {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == this)
            break;
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        if (QApplication::activeModalWidget() == modal)
            modal->hide();
    }
    close();
    QCoreApplication::quit();
}

bool TForm1::SaveWorkingFiles()
{
    SaveProgrammerSettings(portOverridden_ ? storedPortName_ : Line().ComPort1.Port()); // no message, as at start
    CommitPanel(SelectedIndex());
    return SaveConfigFile(Image, kWorkingConfigFile).status == kConfigSaved;
}

void TForm1::RunExitSequence()
{
    if (exitDone_)
        return;
    exitDone_ = true;
    if (!SaveWorkingFiles()) {
        const QString file = QFileInfo(QString::fromLatin1(kWorkingConfigFile)).absoluteFilePath();
        dialogs_->Warning(this, tr("Сохранение конфигурации"),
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
