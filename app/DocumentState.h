#pragma once
// Which configuration file (or site of the register) the window works on, whether the
// image has changes not yet saved to it, and the files used last. The working
// "default.cnt" is no such file: it is saved by itself at exit, so it carries no mark.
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
    // A site of the register was opened, or a version of it saved: the image as it is now
    // is what the site holds. `key` names the site where a file's path would stand (the
    // undo history keeps it) and is never a path; `name` is what the window shows.
    void SiteInUse(const QString& key, const QString& name, const ConfigurationImage& image);
    // The site was renamed; what it holds stays as it was.
    void RenameSite(const QString& key, const QString& name);
    // Back on the working configuration (defaults set): no file in use.
    void WorkingConfiguration();
    // Undo or redo went back to a state of `path`, a file opened or saved in this run: it
    // is in use again, with what it held when it was opened or saved last. The recent
    // list stays as it is.
    void ReturnTo(const QString& path);

    // The file's absolute path, or the site's key.
    const QString& Path() const { return path_; }
    // A file or a site is in use.
    bool HasFile() const { return !path_.isEmpty(); }
    bool IsSite() const { return sites_.contains(path_); }
    // How the window names it: the site's name, the file's path; empty for none.
    QString ShownName() const;
    bool Modified(const ConfigurationImage& image) const;
    // "site.cnt* — " + title (a site: its name), or the title alone without a file.
    QString Title(const QString& title, bool modified) const;

    // Most recent first, at most kRecentCount, only files that still exist.
    QStringList Recent() const;

private:
    void Remember(const QString& path);

    QString path_;
    // What each file used in this run held when it was opened or saved last (1,848 bytes
    // a file), so the mark stays right when undo goes back to an earlier file.
    QHash<QString, ConfigurationImage> saved_;
    QHash<QString, QString> sites_; // a site's key: its name
    QString recentStore_;
    QStringList recent_;
};

} // namespace tarnex::app
