// A site's versions: history, one version, saving with a merge, a transfer's images,
// the journal.
#include "image/OperatorText.h"
#include "register/ImageMerge.h"
#include "register/Register.h"
#include "register/RegisterTexts.h"
#include "register/SqlConnection.h"

namespace tarnex::reg {

namespace {

// Q and S convert between std::string and Qt strings, for the values bound to queries and the
// columns read back.
QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string S(const QVariant& value)
{
    return value.toString().toStdString();
}

// The image as ImageBytes' flat bytes, bound to the versions.image column.
QByteArray Bytes(const ConfigurationImage& image)
{
    const std::string bytes = ImageBytes(image);
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// What LockSite hands back: the newest version number, plus the site's name for messages.
struct Locked {
    int head = 0;
    std::string name;
};

} // namespace

// Inside a write transaction: the site's newest version number, with the site's row
// locked against other writers until the transaction ends (SQLite's write lock is
// already the whole file's).
static Outcome<Locked> LockSite(SqlConnection& connection, long long site)
{
    // FOR UPDATE holds the row until commit or rollback. Without it, two writers could read the
    // same head and insert the same next number. SQLite lacks the clause.
    const QString sql = connection.engine() == Engine::PostgreSQL
                            ? QStringLiteral("SELECT head, name FROM sites WHERE id = ? FOR UPDATE")
                            : QStringLiteral("SELECT head, name FROM sites WHERE id = ?");
    auto run = connection.Run(sql, {site});
    if (!run.ok())
        return run.error;
    QSqlQuery* row = *run;
    // There is no row, so the site's number is given as text in place of a name.
    if (!row->next())
        return RegisterError{Trouble::NoSuchSite, Say(kNoSuchSite, {std::to_string(site)})};
    Locked locked{row->value(0).toInt(), S(row->value(1))};
    // Closes the result before the transaction goes on to its inserts.
    row->finish();
    return locked;
}

Outcome<ConfigurationImage> Register::ImageIn(long long site, int number)
{
    const auto bytes = connection_->Value(QStringLiteral("SELECT image FROM versions WHERE site_id = ? AND number = ?"),
                                          {site, number});
    if (!bytes.ok())
        return bytes.error;
    // The site's newest or a parent named by the history, missing: the register is damaged.
    if (bytes->isNull())
        return RegisterError{Trouble::Failed, Say(kBadImage, {std::to_string(site), std::to_string(number), "0"})};
    // A wrong length is reported with the length found, for example 1839. ImageOfBytes accepts
    // only kVersionImageSize.
    const QByteArray data = bytes->toByteArray();
    const auto image = ImageOfBytes(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    if (!image)
        return RegisterError{Trouble::Failed, Say(kBadImage, {std::to_string(site), std::to_string(number),
                                                              std::to_string(data.size())})};
    return *image;
}

Outcome<int> Register::AddVersionIn(long long site, int number, const ConfigurationImage& image,
                                    const CommitRequest& request, int parent, int secondParent)
{
    // An empty time means now; a time given in the request is stored as given.
    const std::string time = request.time.empty() ? TimeWithOffset() : request.time;
    // The number comes from the caller: Commit and KeepTransfer pass head + 1 or head + 2, read
    // under LockSite's lock. The action is stored as its word.
    if (auto error = connection_->Exec(
            QStringLiteral("INSERT INTO versions (site_id, number, image, saved_at, operator, action, comment, parent, "
                           "second_parent, port, journal_line, origin) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {site, number, Bytes(image), Q(time), Q(operatorName()), Q(std::string(ActionName(request.action))),
             Q(request.comment), parent, secondParent, Q(request.port), Q(request.journalLine), Q(request.origin)}))
        return error;
    return number;
}

Outcome<std::vector<VersionInfo>> Register::History(long long site)
{
    // Returns versions oldest first. The image column is left out, so a long history is read
    // without the image bytes.
    auto run = connection_->Run(QStringLiteral("SELECT number, saved_at, operator, action, comment, parent, "
                                               "second_parent, port, journal_line FROM versions WHERE site_id = ? "
                                               "ORDER BY number"),
                                {site});
    if (!run.ok())
        return run.error;
    QSqlQuery* rows = *run;
    std::vector<VersionInfo> history;
    while (rows->next()) {
        VersionInfo v;
        v.number = rows->value(0).toInt();
        v.time = S(rows->value(1));
        v.operatorName = S(rows->value(2));
        // A word not in the table reads as Saved rather than failing the whole history.
        v.action = ActionOfName(S(rows->value(3))).value_or(VersionAction::Saved);
        v.comment = S(rows->value(4));
        v.parent = rows->value(5).toInt();
        v.secondParent = rows->value(6).toInt();
        v.port = S(rows->value(7));
        v.journalLine = S(rows->value(8));
        history.push_back(std::move(v));
    }
    rows->finish();
    return history;
}

Outcome<Version> Register::GetVersion(long long site, int number)
{
    auto owner = SiteById(site);
    if (!owner.ok())
        return owner.error;
    if (owner->head == 0)
        return RegisterError{Trouble::NoSuchVersion, Say(kNoVersions, {owner->name})};
    // Number 0 asks for the newest. With head 5, 0 gives version 5 and 7 fails.
    const int wanted = number == 0 ? owner->head : number;
    if (wanted < 1 || wanted > owner->head)
        return RegisterError{Trouble::NoSuchVersion, Say(kNoSuchVersion, {owner->name, std::to_string(wanted),
                                                                          std::to_string(owner->head)})};
    auto run = connection_->Run(QStringLiteral("SELECT number, saved_at, operator, action, comment, parent, "
                                               "second_parent, port, journal_line, image FROM versions "
                                               "WHERE site_id = ? AND number = ?"),
                                {site, wanted});
    if (!run.ok())
        return run.error;
    QSqlQuery* row = *run;
    // A number in range with no row gets the same message as one out of range.
    if (!row->next())
        return RegisterError{Trouble::NoSuchVersion, Say(kNoSuchVersion, {owner->name, std::to_string(wanted),
                                                                          std::to_string(owner->head)})};
    Version v;
    v.number = row->value(0).toInt();
    v.time = S(row->value(1));
    v.operatorName = S(row->value(2));
    v.action = ActionOfName(S(row->value(3))).value_or(VersionAction::Saved);
    v.comment = S(row->value(4));
    v.parent = row->value(5).toInt();
    v.secondParent = row->value(6).toInt();
    v.port = S(row->value(7));
    v.journalLine = S(row->value(8));
    const QByteArray data = row->value(9).toByteArray();
    // Closes the query before the image is parsed, so a damaged image returns without leaving the
    // result open.
    row->finish();
    const auto image = ImageOfBytes(std::string_view(data.constData(), static_cast<std::size_t>(data.size())));
    if (!image)
        return RegisterError{Trouble::Failed, Say(kBadImage, {owner->name, std::to_string(wanted),
                                                              std::to_string(data.size())})};
    v.image = *image;
    return v;
}

Outcome<CommitOutcome> Register::Commit(long long site, const CommitRequest& request)
{
    if (auto error = connection_->Begin())
        return error;
    // Every failure after Begin goes through fail, which rolls the transaction back before
    // returning the error.
    const auto fail = [this](RegisterError error) -> Outcome<CommitOutcome> {
        connection_->Rollback();
        return error;
    };
    const auto locked = LockSite(*connection_, site);
    if (!locked.ok())
        return fail(locked.error);
    const int head = locked->head;
    CommitOutcome outcome;
    ConfigurationImage newest = request.image;
    // Without a parent, the image is appended as head + 1 with parent head, even when it equals
    // the newest. No comparison or merge is done.
    if (!request.parent) {
        const auto added = AddVersionIn(site, head + 1, request.image, request, head, 0);
        if (!added.ok())
            return fail(added.error);
        outcome.version = head + 1;
    } else {
        const int parent = *request.parent;
        // A site without versions accepts only parent 0; otherwise the parent must be 1 to head.
        // Head 4 with parent 5 is refused as BadInput.
        if (head == 0 ? parent != 0 : parent < 1 || parent > head)
            return fail({Trouble::BadInput, Say(kBadParent, {locked->name, std::to_string(parent), std::to_string(head)})});
        ConfigurationImage theirs;
        // With head 0, theirs stays a default image. In the merge branch, the head is always at
        // least 2.
        if (head > 0) {
            const auto image = ImageIn(site, head);
            if (!image.ok())
                return fail(image.error);
            theirs = *image;
        }
        if (parent == head) {
            // Editing the newest version without changing anything adds no version. The
            // transaction is dropped and the existing head is reported.
            if (head > 0 && theirs == request.image) {
                connection_->Rollback();
                outcome.result = CommitResult::Unchanged;
                outcome.version = head;
                return outcome;
            }
            const auto added = AddVersionIn(site, head + 1, request.image, request, head, 0);
            if (!added.ok())
                return fail(added.error);
            outcome.version = head + 1;
        } else {
            const auto base = ImageIn(site, parent);
            if (!base.ok())
                return fail(base.error);
            // A join that the caller prepared against this very head is used as the merged image.
            // If the head has moved since, a fresh three-way merge of base, edit and newest is run
            // instead.
            MergeResult merge = request.join && request.join->against == head ? MergeResult{request.join->joined, {}}
                                                                              : MergeImages(*base, request.image, theirs);
            outcome.theirs = head;
            // Conflicts, or a merge that yields the newest image unchanged, add nothing. The base
            // and newest images go back with the conflicts, and outcome.theirs tells the caller
            // which head a join must name.
            if (!merge.ok() || merge.merged == theirs) {
                connection_->Rollback();
                outcome.result = merge.ok() ? CommitResult::Unchanged : CommitResult::Conflict;
                outcome.version = head;
                outcome.conflicts = std::move(merge.conflicts);
                outcome.parentImage = *base;
                outcome.theirsImage = theirs;
                return outcome;
            }
            // The operator's edit is kept as it was made, then the merge joins it with
            // the newest: the history shows who changed what.
            const auto edit = AddVersionIn(site, head + 1, request.image, request, parent, 0);
            if (!edit.ok())
                return fail(edit.error);
            CommitRequest merged = request;
            merged.action = VersionAction::Merged;
            // Example: with head 7 and parent 5, version 8 is the edit with parent 5, and version
            // 9 is the merge with parents 7 and 8. Version 9 becomes the head.
            const auto joined = AddVersionIn(site, head + 2, merge.merged, merged, head, head + 1);
            if (!joined.ok())
                return fail(joined.error);
            outcome.result = CommitResult::Merged;
            outcome.version = head + 2;
            newest = merge.merged;
        }
    }
    // The head number and the newest image move together in this transaction: the merged image
    // after a merge, otherwise the request's image.
    if (auto error = SetHeadIn(site, outcome.version, newest))
        return fail(error);
    if (auto error = connection_->Commit())
        return error;
    return outcome;
}

Outcome<std::vector<int>> Register::KeepTransfer(long long site, const std::vector<KeptImageRecord>& images,
                                                 const JournalRecord& line, const std::string& port,
                                                 const std::string& controllerVersion)
{
    if (auto error = connection_->Begin())
        return error;
    const auto fail = [this](RegisterError error) -> Outcome<std::vector<int>> {
        connection_->Rollback();
        return error;
    };
    const auto locked = LockSite(*connection_, site);
    if (!locked.ok())
        return fail(locked.error);
    int head = locked->head;
    std::vector<int> added;
    // Each kept image becomes the next version, with the one before as its parent. For example,
    // head 3 and two images give 4 from 3 and 5 from 4, and {4, 5} is returned.
    for (const auto& kept : images) {
        CommitRequest request;
        request.image = kept.image;
        request.action = kept.action;
        request.port = port;
        request.journalLine = line.line;
        const auto version = AddVersionIn(site, head + 1, kept.image, request, head, 0);
        if (!version.ok())
            return fail(version.error);
        added.push_back(++head);
    }
    // The head moves only if something was added, and it takes the last image.
    if (!images.empty())
        if (auto error = SetHeadIn(site, head, images.back().image))
            return fail(error);
    // An empty controller version leaves the stored one as it was.
    if (!controllerVersion.empty())
        if (auto error = connection_->Exec(QStringLiteral("UPDATE sites SET controller_version = ? WHERE id = ?"),
                                           {Q(controllerVersion), site}))
            return fail(error);
    // A line already in this site's journal is skipped. An empty time means now.
    if (!line.line.empty())
        if (auto error = connection_->Exec(QStringLiteral("INSERT INTO journal (site_id, imei, at, line) "
                                                          "VALUES (?, ?, ?, ?) ON CONFLICT (site_id, line) DO NOTHING"),
                                           {site, Q(line.imei), Q(line.time.empty() ? TimeWithOffset() : line.time),
                                            Q(line.line)}))
            return fail(error);
    if (auto error = connection_->Commit())
        return error;
    return added;
}

Outcome<std::vector<JournalRecord>> Register::Journal(long long site)
{
    auto run = connection_->Run(QStringLiteral("SELECT at, imei, line FROM journal WHERE site_id = ? ORDER BY id"),
                                {site});
    if (!run.ok())
        return run.error;
    std::vector<JournalRecord> lines;
    while ((*run)->next())
        lines.push_back({S((*run)->value(0)), S((*run)->value(1)), S((*run)->value(2))});
    (*run)->finish();
    return lines;
}

Outcome<int> Register::AddJournalLines(long long site, const std::vector<JournalRecord>& lines)
{
    if (auto error = connection_->Begin())
        return error;
    // Counts only the lines actually inserted: five lines with two already known return 3. All
    // lines go in one transaction, so one failing line rolls back those before it.
    int added = 0;
    for (const auto& line : lines) {
        auto run = connection_->Run(QStringLiteral("INSERT INTO journal (site_id, imei, at, line) VALUES (?, ?, ?, ?) "
                                                   "ON CONFLICT (site_id, line) DO NOTHING"),
                                    {site, Q(line.imei), Q(line.time), Q(line.line)});
        if (!run.ok()) {
            connection_->Rollback();
            return run.error;
        }
        added += (*run)->numRowsAffected() > 0 ? 1 : 0;
        (*run)->finish();
    }
    if (auto error = connection_->Commit())
        return error;
    return added;
}

Outcome<bool> Register::HasOrigin(long long site, const std::string& origin)
{
    // True when at least one version of the site carries this origin, the value that AddVersionIn
    // stores from request.origin.
    const auto count = connection_->Value(QStringLiteral("SELECT count(*) FROM versions WHERE site_id = ? AND origin = ?"),
                                          {site, Q(origin)});
    if (!count.ok())
        return count.error;
    return count->toInt() > 0;
}

} // namespace tarnex::reg
