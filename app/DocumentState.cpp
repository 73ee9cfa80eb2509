/*
 * Tracks the document the window works on: path_ holds a file's absolute path or a site's key,
 * saved_ keeps the image each was last opened or saved with, and sites_ tells site keys from
 * paths. Modified compares the working image with saved_[path_], and Title and ShownName name
 * whatever path_ holds. Only files enter the recent list, which is written to the INI settings
 * file when one was given.
 */
#include "app/DocumentState.h"

#include "image/CommitTidying.h"

#include <QFileInfo>
#include <QSettings>

namespace tarnex::app {

namespace {

const QString kRecentKey = QStringLiteral("recentFiles");

} // namespace

DocumentState::DocumentState(QString recentStore) : recentStore_(std::move(recentStore))
{
    if (!recentStore_.isEmpty())
        recent_ = QSettings(recentStore_, QSettings::IniFormat).value(kRecentKey).toStringList();
}

void DocumentState::FileInUse(const QString& path, const ConfigurationImage& image)
{
    // Made absolute so one file reached by different relative names has a single saved image and a
    // single recent entry.
    path_ = QFileInfo(path).absoluteFilePath();
    saved_.insert(path_, image);
    Remember(path_);
}

void DocumentState::SiteInUse(const QString& key, const QString& name, const ConfigurationImage& image)
{
    path_ = key;
    saved_.insert(key, image);
    sites_.insert(key, name);
}

void DocumentState::RenameSite(const QString& key, const QString& name)
{
    if (sites_.contains(key))
        sites_.insert(key, name);
}

QString DocumentState::ShownName() const
{
    return sites_.value(path_, path_);
}

void DocumentState::WorkingConfiguration()
{
    path_.clear();
}

void DocumentState::ReturnTo(const QString& path)
{
    path_ = path;
}

bool DocumentState::Modified(const ConfigurationImage& image) const
{
    if (!HasFile())
        return false;
    const auto saved = saved_.constFind(path_);
    // A path with no saved image counts as modified; bytes that differ only by commit tidying do
    // not.
    return saved == saved_.cend() || !DiffersOnlyInTidiedBytes(*saved, image);
}

QString DocumentState::Title(const QString& title, bool modified) const
{
    if (!HasFile())
        return title;
    const QString name = IsSite() ? sites_.value(path_) : QFileInfo(path_).fileName();
    return name + (modified ? QStringLiteral("*") : QString()) + QStringLiteral(" — ") + title;
}

QStringList DocumentState::Recent() const
{
    QStringList present;
    for (const QString& path : recent_)
        if (QFileInfo::exists(path))
            present << path;
    // Missing files are dropped before the cut, so the spare entries fill their places: 10 stored
    // with 2 gone gives the first 5 of the other 8.
    return present.mid(0, kRecentCount);
}

void DocumentState::Remember(const QString& path)
{
    recent_.removeAll(path);
    recent_.prepend(path);
    // Some spare entries, so a removed file does not shorten the list at once.
    recent_ = recent_.mid(0, 2 * kRecentCount);
    if (!recentStore_.isEmpty())
        QSettings(recentStore_, QSettings::IniFormat).setValue(kRecentKey, recent_);
}

} // namespace tarnex::app
