// The file actions: the standard configuration, opening and saving configuration files,
// the file in use with its recent list, and the title that marks edits not yet saved.
#include "app/MainWindow.h"

#include "app/MenuText.h"
#include "app/Version.h"
#include "image/ConfigFile.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>

namespace tarnex::app {

namespace {

const char* const kCntFilter = QT_TRANSLATE_NOOP("tarnex::app::TForm1", "Файлы конфигурации (*.cnt)");
const QString kCntSuffix = QStringLiteral("cnt");
const char* const kSaveCaption = QT_TRANSLATE_NOOP("tarnex::app::TForm1", "Сохранение конфигурации");
const char* const kOpenCaption = QT_TRANSLATE_NOOP("tarnex::app::TForm1", "Открытие файла конфигурации");

} // namespace

void TForm1::FileNew1Execute()
{
    ApplyDefaults(Image);
    document_.WorkingConfiguration(); // first: the step belongs to no file
    RecordChange(tr("Стандартная конфигурация"), SelectedIndex());
    FillPanel(SelectedIndex());
    SetStatusText(0, QString::fromLatin1(kWorkingConfigFile));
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
        SetStatusText(0, QString::fromLatin1(kWorkingConfigFile));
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

} // namespace tarnex::app
