#pragma once
// Which configuration file the window works on, whether the image has changes not yet
// saved to it, and the files used last. The working "default.cnt" is no such file: it is
// saved by itself at exit, so it carries no mark.
#include "image/ConfigurationImage.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tarnex::app {

class DocumentState {
public:
    static constexpr int kRecentCount = 5;

    // `recentStore`: the settings file that keeps the recent list between runs; empty
    // keeps it for this run only.
    explicit DocumentState(QString recentStore = {});

    // A file was opened or saved: it is the file in use, the image as it is now is saved.
    void FileInUse(const QString& path, const ConfigurationImage& image);
    // Back on the working configuration (defaults set): no file in use.
    void WorkingConfiguration();
    // Undo or redo went back to a state of `path`, a file opened or saved in this run: it
    // is in use again, with what it held when it was opened or saved last. The recent
    // list stays as it is.
    void ReturnTo(const QString& path);

    const QString& path() const { return path_; }
    bool HasFile() const { return !path_.isEmpty(); }
    bool Modified(const ConfigurationImage& image) const;
    // "site.cnt* — " + title, or the title alone without a file.
    QString Title(const QString& title, bool modified) const;

    // Most recent first, at most kRecentCount, only files that still exist.
    QStringList Recent() const;

private:
    void remember(const QString& path);

    QString path_;
    // What each file used in this run held when it was opened or saved last (1,848 bytes
    // a file), so the mark stays right when undo goes back to an earlier file.
    QHash<QString, ConfigurationImage> saved_;
    QString recentStore_;
    QStringList recent_;
};

} // namespace tarnex::app
