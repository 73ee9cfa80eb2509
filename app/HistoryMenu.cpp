// "Файл" -> "Резервные копии..." and "Журнал операций...": what the transfers left in the
// user data folder.
#include "app/MainWindow.h"

#include "app/Dialogs.h"
#include "image/ConfigFile.h"
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/ui/BackupsDialog.h"
#include "link/ui/JournalDialog.h"

#include <QFile>

namespace tarnex::app {

namespace {

const QString kBackupsCaption = QStringLiteral("Резервные копии");

} // namespace

void TForm1::FileBackupsExecute()
{
    const BackupStore store;
    ui::TBackupsDialog dialog(store, this);
    if (Dialogs().exec(dialog) != QDialog::Accepted || dialog.ChosenPath().isEmpty())
        return;
    QString error;
    if (!OpenBackup(dialog.ChosenPath(), error))
        Dialogs().warning(this, kBackupsCaption, error);
}

bool TForm1::OpenBackup(const QString& path, QString& error)
{
    ConfigurationImage backup;
    if (LoadConfigFile(backup, QFile::encodeName(path).toStdString()) != kConfigLoaded) {
        error = QStringLiteral("Невозможно открыть файл ") + path;
        return false;
    }
    // What the operator has typed so far belongs to the state kept.
    CommitPanel(SelectedIndex());
    const KeptBackup kept = BackupStore().Keep(Image, kImageFolder);
    if (!kept.ok()) {
        error = QStringLiteral("Текущая конфигурация не сохранена, копия не открыта: ") +
                QString::fromStdString(kept.error);
        return false;
    }
    Image = backup;
    FillPanel(SelectedIndex());
    return true;
}

void TForm1::FileJournalExecute()
{
    ui::TJournalDialog dialog(ReadJournal(DefaultJournalPath()), this);
    Dialogs().exec(dialog);
}

} // namespace tarnex::app
