// Closing the window: the question about a file in use with unsaved changes, and the
// close asked for from outside, which never waits for an answer.
#include "app/MainWindow.h"

#include "app/Version.h"

#include <QApplication>
#include <QDialog>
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
    if (file.absoluteFilePath() == QFileInfo(QStringLiteral("default.cnt")).absoluteFilePath())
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

} // namespace tarnex::app
