/*
 * Reads and writes the files the operator picks in dialogs: the path is turned into a filesystem
 * path, the read goes through ReadInputFile capped at kMaxDocumentSize, the write through
 * WriteFileSafely following symlinks with RightsFor's rights, and either failure becomes a warning
 * naming the path and the refusal's text before the caller gets nullopt or false.
 */
#include "app/OperatorFiles.h"

#include "image/SafeFile.h"
#include "link/UserData.h"

#include <QCoreApplication>
#include <QFile>

#include <filesystem>

namespace tarnex::app {

namespace {

struct OperatorFilesText {
    Q_DECLARE_TR_FUNCTIONS(OperatorFiles)
};

std::filesystem::path PathOf(const QString& path)
{
    // encodeName gives the bytes the operating system uses for the name, so names outside ASCII
    // reach the file the operator chose.
    return QFile::encodeName(path).toStdString();
}

} // namespace

std::optional<QByteArray> ReadChosenFile(DialogSeam& dialogs, QWidget* parent, const QString& caption,
                                         const QString& path)
{
    const InputFile input = ReadInputFile(PathOf(path), kMaxDocumentSize);
    if (input.ok())
        return QByteArray(input.bytes.data(), static_cast<qsizetype>(input.bytes.size()));
    dialogs.Warning(parent, caption,
                    OperatorFilesText::tr("Невозможно открыть файл %1\n%2")
                        .arg(path, QString::fromStdString(FileRefusal(input.trouble).Text())));
    return std::nullopt;
}

bool WriteChosenFile(DialogSeam& dialogs, QWidget* parent, const QString& caption, const QString& path,
                     std::string_view bytes)
{
    const std::filesystem::path file = PathOf(path);
    const WriteResult<FileWrite> written = WriteFileSafely(file, bytes, SymlinkAtTarget::Follow, RightsFor(file));
    if (written.ok())
        return true;
    dialogs.Warning(parent, caption,
                    OperatorFilesText::tr("Невозможно записать файл %1\n%2")
                        .arg(path, QString::fromStdString(written.refusal().Text())));
    return false;
}

} // namespace tarnex::app
