#include "app/Dialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QPushButton>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

namespace tarnex::app {

namespace {

// Refuses a name in a folder that does not exist, and stays open, as the open dialog
// refuses a file that does not exist; Qt's save dialog would accept it and leave the
// save to fail afterwards.
class ExistingFolderFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QFileInfo chosen(selectedFiles().value(0));
        if (acceptMode() == AcceptSave && !chosen.isDir() && !QFileInfo(chosen.absolutePath()).isDir()) {
            QMessageBox::warning(this, windowTitle(),
                                 QFileDialog::tr("%1\nDirectory not found.\nPlease verify the correct directory name "
                                                 "was given.")
                                     .arg(QDir::toNativeSeparators(chosen.absolutePath())));
            return;
        }
        QFileDialog::accept();
    }
};

} // namespace

std::unique_ptr<QFileDialog> MakeFileDialog(QWidget* parent, const FileDialogRequest& request,
                                            QFileDialog::AcceptMode mode)
{
    auto dialog = std::make_unique<ExistingFolderFileDialog>(parent, request.title);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog->setNameFilter(request.filter);
    dialog->setDefaultSuffix(request.defaultSuffix);
    // The window asks its own question about replacing a file.
    dialog->setOption(QFileDialog::DontConfirmOverwrite, true);
    if (!request.presetName.isEmpty())
        dialog->selectFile(request.presetName);
    return dialog;
}

namespace {

// On a platform with no screen a message box would wait forever: the message goes to
// the error stream instead.
bool NobodyToAnswer(const QString& caption, const QString& text)
{
    const QString platform = QGuiApplication::platformName();
    if (platform != u"offscreen" && platform != u"minimal")
        return false;
    std::fprintf(stderr, "tarnex: %s: %s\n", caption.toLocal8Bit().constData(), text.toLocal8Bit().constData());
    return true;
}

QString RunFileDialog(QWidget* parent, const FileDialogRequest& request, QFileDialog::AcceptMode mode)
{
    const auto dialog = MakeFileDialog(parent, request, mode);
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles().value(0);
}

} // namespace

QString QtDialogs::OpenFileName(QWidget* parent, const FileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptOpen);
}

QString QtDialogs::SaveFileName(QWidget* parent, const FileDialogRequest& request)
{
    return RunFileDialog(parent, request, QFileDialog::AcceptSave);
}

bool QtDialogs::AskYesNo(QWidget* parent, const QString& caption, const QString& text)
{
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Yes | QMessageBox::No, parent);
    box.setTextFormat(Qt::PlainText);
    // What these questions guard cannot be taken back: only a deliberate Yes says yes.
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

SaveChangesAnswer QtDialogs::AskSaveChanges(QWidget* parent, const QString& caption, const QString& text)
{
    // Nobody to answer: the changes stay in the working configuration, which the exit saves.
    if (NobodyToAnswer(caption, text))
        return SaveChangesAnswer::Discard;
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText); // the text names a file
    QPushButton* save = box.addButton(QCoreApplication::translate("Dialogs", "Сохранить"), QMessageBox::AcceptRole);
    QPushButton* discard =
        box.addButton(QCoreApplication::translate("Dialogs", "Не сохранять"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QCoreApplication::translate("Dialogs", "Отмена"), QMessageBox::RejectRole);
    box.setDefaultButton(save);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == save)
        return SaveChangesAnswer::Save;
    if (box.clickedButton() == discard)
        return SaveChangesAnswer::Discard;
    return SaveChangesAnswer::Cancel;
}

void QtDialogs::Warning(QWidget* parent, const QString& caption, const QString& text)
{
    if (NobodyToAnswer(caption, text))
        return;
    QMessageBox box(QMessageBox::Warning, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText); // texts may carry file names and port errors
    box.exec();
}

void QtDialogs::Error(QWidget* parent, const QString& caption, const QString& text)
{
    if (NobodyToAnswer(caption, text))
        return;
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

int QtDialogs::Exec(QDialog& dialog)
{
    return dialog.exec();
}

} // namespace tarnex::app
