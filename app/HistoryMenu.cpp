// "Файл" -> "Резервные копии..." and "Журнал операций...": what the transfers left in the
// user data folder.
#include "app/MainWindow.h"

#include "app/Differences.h"
#include "app/Dialogs.h"
#include "app/OperatorFiles.h"
#include "image/AsProgrammed.h"
#include "image/ConfigFile.h"
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "link/ui/BackupsDialog.h"
#include "link/ui/JournalDialog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace tarnex::app {

namespace {

const char* const kBackupsCaption = QT_TRANSLATE_NOOP("tarnex::app::TForm1", "Резервные копии");

// "Экспорт CSV…" of the journal window: the shown controller's entries, newest first.
void ExportJournal(TForm1& form, linkui::JournalDialog& dialog)
{
    const QString caption = TForm1::tr("Экспорт журнала");
    const QString path = form.Dialogs().SaveFileName(
        &dialog, {caption, TForm1::tr("Файлы CSV (*.csv)"), QStringLiteral("csv"), QStringLiteral("journal.csv")});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) &&
        !form.Dialogs().AskYesNo(&dialog, caption, TForm1::tr("Файл уже существует, заменить?")))
        return;
    // A spreadsheet set to decimal commas splits lines at semicolons.
    const char separator = QLocale().decimalPoint() == QLatin1Char(',') ? ';' : ',';
    // The mark tells spreadsheets the text is UTF-8.
    std::string csv = "\xEF\xBB\xBF" + JournalCsvHeading(separator);
    JournalReader reader(dialog.File());
    const std::string controller = dialog.ChosenController();
    for (JournalEntry e; reader.Previous(e);)
        if (InJournalFilter(e, controller))
            csv += JournalCsvLine(e, separator);
    if (reader.Error()) {
        form.Dialogs().Warning(&dialog, caption, QString::fromStdString(reader.Error().Text()));
        return;
    }
    WriteChosenFile(form.Dialogs(), &dialog, caption, path, csv);
}

} // namespace

void TForm1::FileBackupsExecute()
{
    const BackupStore store;
    linkui::BackupsDialog dialog(store, this);
    connect(&dialog, &linkui::BackupsDialog::CompareRequested, this, [this, &dialog](const QString& path) {
        ConfigurationImage backup;
        if (LoadConfigFile(backup, QFile::encodeName(path).toStdString()) != kConfigLoaded) {
            Dialogs().Warning(&dialog, tr(kBackupsCaption), tr("Невозможно открыть файл %1").arg(path));
            return;
        }
        CommitPanel(SelectedIndex());
        // A backup is what a controller held: the image is compared as programming sends it.
        ShowDifferences(*this, backup, tr("Различия с резервной копией"), tr("Значение в копии"),
                        tr("Взять из копии"), tr("Резервная копия: %1").arg(QDir::toNativeSeparators(path)),
                        [](const ConfigurationImage& image) { return AsProgrammed(image); });
    });
    const int chosen = Dialogs().Exec(dialog);
    if (chosen != linkui::BackupsDialog::kOpen || dialog.ChosenPath().isEmpty())
        return;
    QString error;
    if (!OpenBackup(dialog.ChosenPath(), error))
        Dialogs().Warning(this, tr(kBackupsCaption), error);
}

bool TForm1::OpenBackup(const QString& path, QString& error)
{
    ConfigurationImage backup;
    if (LoadConfigFile(backup, QFile::encodeName(path).toStdString()) != kConfigLoaded) {
        error = tr("Невозможно открыть файл %1").arg(path);
        return false;
    }
    // What the operator has typed so far belongs to the state kept.
    CommitPanel(SelectedIndex());
    const KeptBackup kept = BackupStore().KeepProgramImage(Image);
    if (!kept.ok()) {
        error = tr("Текущая конфигурация не сохранена, копия не открыта: ") +
                QString::fromStdString(kept.error.Text());
        return false;
    }
    Image = backup;
    RecordChange(tr("Открытие резервной копии"), SelectedIndex());
    FillPanel(SelectedIndex());
    ImageReplaced(); // the title marks the file in use as changed
    return true;
}

void TForm1::FileJournalExecute()
{
    linkui::JournalDialog dialog(DefaultJournalPath(), this);
    connect(&dialog, &linkui::JournalDialog::ExportRequested, this,
            [this, &dialog] { ExportJournal(*this, dialog); });
    Dialogs().Exec(dialog);
}

} // namespace tarnex::app
