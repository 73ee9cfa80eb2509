// Opening the register and its sites; versions are in RegisterVersions.cpp.
#include "register/Register.h"

#include "image/OperatorText.h"
#include "register/RegisterTexts.h"
#include "register/Schema.h"
#include "register/SearchText.h"
#include "register/SqlConnection.h"

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace tarnex::reg {

namespace {

// SiteOfRow reads these columns by position, so the two must change together.
const char kSiteColumns[] =
    "SELECT id, name, address, customer, contact, notes, group_path, is_template, imei, controller_version, head "
    "FROM sites WHERE ";

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

std::string S(const QVariant& value)
{
    return value.toString().toStdString();
}

// A NULL for an empty IMEI: the column is unique, and NULLs never clash.
QVariant ImeiValue(const std::string& imei)
{
    return imei.empty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(Q(imei));
}

// Columns are read by index in kSiteColumns order. Tags are not part of the row; SiteWhere adds
// them.
Site SiteOfRow(const QSqlQuery& row)
{
    Site site;
    site.id = row.value(0).toLongLong();
    site.name = S(row.value(1));
    site.address = S(row.value(2));
    site.customer = S(row.value(3));
    site.contact = S(row.value(4));
    site.notes = S(row.value(5));
    site.group = S(row.value(6));
    site.isTemplate = row.value(7).toInt() != 0;
    site.imei = S(row.value(8));
    site.controllerVersion = S(row.value(9));
    site.head = row.value(10).toInt();
    return site;
}

// Control characters are bytes below 0x20 and DEL (0x7F). UTF-8 bytes of non-ASCII letters are
// 0x80 or above and pass.
bool HasControl(const std::string& text)
{
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// Only spaces and tabs are trimmed. For example, " \tA b " becomes "A b", and text made only of
// blanks becomes empty.
std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Tags trimmed, without empty ones and repeats, in order.
std::vector<std::string> CleanTags(const std::vector<std::string>& tags)
{
    std::vector<std::string> clean;
    // For example, [" a", "b", "a ", ""] becomes ["a", "b"].
    for (const auto& tag : tags) {
        const std::string t = Trimmed(tag);
        if (!t.empty() && std::find(clean.begin(), clean.end(), t) == clean.end())
            clean.push_back(t);
    }
    return clean;
}

bool AllDigits(const std::string& text)
{
    // Empty text does not count as all digits, so LooksLikeImei and FindSite's id lookup both
    // reject it.
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

} // namespace

bool LooksLikeImei(const std::string& text)
{
    // IMEI-like means 14 to 16 decimal digits and nothing else. A 15-digit string passes; "12345"
    // and a 15-character string holding a space do not.
    return AllDigits(text) && text.size() >= 14 && text.size() <= 16;
}

Register::Register(std::unique_ptr<SqlConnection> connection) : connection_(std::move(connection)) {}

Register::~Register() = default;

Outcome<std::unique_ptr<Register>> Register::Open(const Location& location)
{
    // The schema is brought up to date before any Register exists, so every Register works on the
    // current schema. If that fails, the error is returned and the connection is destroyed.
    auto connection = SqlConnection::Open(location);
    if (!connection.ok())
        return connection.error;
    if (auto error = BringSchemaUpToDate(**connection))
        return error;
    return std::unique_ptr<Register>(new Register(std::move(*connection)));
}

const Location& Register::location() const
{
    return connection_->location();
}

const std::string& Register::operatorName() const
{
    return connection_->operatorName();
}

SqlConnection& Register::connection()
{
    return *connection_;
}

Outcome<bool> Register::Writable()
{
    // For SQLite, writing needs both the database file and its folder to be writable, since SQLite
    // creates its journal files beside the database. An empty parent path stands for the current
    // directory.
    if (location().engine == Engine::SQLite) {
        const auto& file = location().file;
        const auto folder = file.parent_path().empty() ? std::filesystem::path(".") : file.parent_path();
        return ::access(file.c_str(), W_OK) == 0 && ::access(folder.c_str(), W_OK) == 0;
    }
    // On PostgreSQL, the server is asked whether this user may both insert versions and update
    // sites.
    const auto may = connection_->Value(QStringLiteral("SELECT has_table_privilege('versions', 'INSERT') AND "
                                                       "has_table_privilege('sites', 'UPDATE')"));
    if (!may.ok())
        return may.error;
    return may->toBool();
}

RegisterError Register::MakeRoles()
{
    return reg::MakeRoles(*connection_);
}

namespace {

// The condition of a search and its values, after "WHERE".
QString SearchCondition(const SiteQuery& query, QVariantList& values)
{
    // The condition starts as "1 = 1" so that each clause can be appended with AND. With no words
    // and no group, every site matches.
    QString sql = QStringLiteral("1 = 1");
    for (const auto& word : SearchWords(query.search)) {
        // Each search word must appear somewhere in search_text. LikeEscaped marks LIKE wildcards
        // in the word with '!', so they match literally.
        sql += QStringLiteral(" AND search_text LIKE ? ESCAPE '!'");
        values << Q("%" + LikeEscaped(word) + "%");
    }
    if (!query.group.empty()) {
        // A group matches itself and its subgroups. For example, "North" matches "North" and
        // "North/East" but not "Northern".
        sql += QStringLiteral(" AND (group_path = ? OR group_path LIKE ? ESCAPE '!')");
        values << Q(query.group) << Q(LikeEscaped(query.group) + "/%");
    }
    return sql;
}

} // namespace

Outcome<std::vector<SiteRow>> Register::Sites(const SiteQuery& query)
{
    QVariantList values;
    QString sql = QStringLiteral("SELECT id, name, address, customer, group_path, imei, head, is_template FROM sites "
                                 "WHERE ") +
                  SearchCondition(query, values);
    // Code-point order on both engines, whatever the server's locale.
    sql += connection_->engine() == Engine::PostgreSQL ? QStringLiteral(" ORDER BY group_path COLLATE \"C\", name COLLATE \"C\"")
                                                       : QStringLiteral(" ORDER BY group_path, name");
    // A limit of zero or less adds no LIMIT clause, so every match is returned.
    if (query.limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        values << query.limit;
    }
    auto run = connection_->Run(sql, values);
    if (!run.ok())
        return run.error;
    QSqlQuery* rows = *run;
    std::vector<SiteRow> sites;
    while (rows->next()) {
        SiteRow row;
        row.id = rows->value(0).toLongLong();
        row.name = S(rows->value(1));
        row.address = S(rows->value(2));
        row.customer = S(rows->value(3));
        row.group = S(rows->value(4));
        row.imei = S(rows->value(5));
        row.head = rows->value(6).toInt();
        row.isTemplate = rows->value(7).toInt() != 0;
        sites.push_back(std::move(row));
    }
    // finish tells the driver that no more rows will be fetched from this query.
    rows->finish();
    return sites;
}

Outcome<std::vector<long long>> Register::SearchSites(const SiteQuery& query)
{
    QVariantList values;
    // Unlike Sites, this query has no ORDER BY, so ids come in whatever order the database returns
    // them.
    QString sql = QStringLiteral("SELECT id FROM sites WHERE ") + SearchCondition(query, values);
    if (query.limit > 0) {
        sql += QStringLiteral(" LIMIT ?");
        values << query.limit;
    }
    auto run = connection_->Run(sql, values);
    if (!run.ok())
        return run.error;
    std::vector<long long> ids;
    while ((*run)->next())
        ids.push_back((*run)->value(0).toLongLong());
    (*run)->finish();
    return ids;
}

Outcome<Site> Register::SiteWhere(const char* condition, const QVariantList& values)
{
    auto run = connection_->Run(QString::fromLatin1(kSiteColumns) + QString::fromLatin1(condition), values);
    if (!run.ok())
        return run.error;
    QSqlQuery* row = *run;
    // No row gives NoSuchSite with an empty message. FindSite and SiteById replace it with text
    // naming what was asked for.
    if (!row->next())
        return RegisterError{Trouble::NoSuchSite, {}};
    Site site = SiteOfRow(*row);
    row->finish();
    // Tags come back sorted by tag text, not in the order they were saved.
    auto tags = connection_->Run(QStringLiteral("SELECT tag FROM site_tags WHERE site_id = ? ORDER BY tag"), {site.id});
    if (!tags.ok())
        return tags.error;
    while ((*tags)->next())
        site.tags.push_back(S((*tags)->value(0)));
    (*tags)->finish();
    return site;
}

Outcome<Site> Register::FindSite(const std::string& nameOrNumber)
{
    // The name is tried first, so a site named "42" wins over the site whose id is 42. Any error
    // other than NoSuchSite is returned at once.
    auto byName = SiteWhere("name = ?", {Q(nameOrNumber)});
    if (byName.ok() || byName.error.kind != Trouble::NoSuchSite)
        return byName;
    // Only digit strings shorter than 18 characters are tried as ids. A string of at most 17
    // digits always fits long long, so std::stoll cannot overflow.
    if (AllDigits(nameOrNumber) && nameOrNumber.size() < 18) {
        auto byNumber = SiteWhere("id = ?", {std::stoll(nameOrNumber)});
        if (byNumber.ok() || byNumber.error.kind != Trouble::NoSuchSite)
            return byNumber;
    }
    return RegisterError{Trouble::NoSuchSite, Say(kNoSuchSite, {nameOrNumber})};
}

Outcome<Site> Register::SiteById(long long id)
{
    auto site = SiteWhere("id = ?", {id});
    // The empty-message NoSuchSite from SiteWhere is replaced with one that names the id.
    if (!site.ok() && site.error.kind == Trouble::NoSuchSite)
        return RegisterError{Trouble::NoSuchSite, Say(kNoSuchSite, {std::to_string(id)})};
    return site;
}

Outcome<std::optional<Site>> Register::SiteOfImei(const std::string& imei)
{
    // A missing IMEI is not an error here and comes back as an empty optional. Other errors pass
    // through.
    auto site = SiteWhere("imei = ?", {Q(imei)});
    if (site.ok())
        return std::optional<Site>(std::move(*site));
    if (site.error.kind == Trouble::NoSuchSite)
        return std::optional<Site>();
    return site.error;
}

RegisterError Register::CheckDetails(const Site& details)
{
    // The checks run in this order: empty name, control characters in the name, group and tags,
    // the IMEI's form, then uniqueness. The first failure is returned.
    if (Trimmed(details.name).empty())
        return {Trouble::BadInput, Say(kEmptyName)};
    if (HasControl(details.name))
        return {Trouble::BadInput, Say(kControlInName, {Say(kFieldName)})};
    if (HasControl(details.group))
        return {Trouble::BadInput, Say(kControlInName, {Say(kFieldGroup)})};
    for (const auto& tag : details.tags)
        if (HasControl(tag))
            return {Trouble::BadInput, Say(kControlInName, {Say(kFieldTag)})};
    if (!details.imei.empty() && !LooksLikeImei(details.imei))
        return {Trouble::BadInput, Say(kBadImei, {details.imei})};
    // Unique name and IMEI, asked inside the caller's transaction.
    const auto named = connection_->Value(QStringLiteral("SELECT id FROM sites WHERE name = ? AND id <> ?"),
                                          {Q(details.name), details.id});
    if (!named.ok())
        return named.error;
    // The query leaves out the site's own id, so an edit that keeps its name does not clash with
    // itself. A new site has id 0 here.
    if (!named->isNull())
        return {Trouble::NameTaken, Say(kNameTaken, {details.name, named->toString().toStdString()})};
    // An empty IMEI is stored as NULL, so it is never checked for a clash.
    if (!details.imei.empty()) {
        const auto bound = connection_->Value(QStringLiteral("SELECT name FROM sites WHERE imei = ? AND id <> ?"),
                                              {Q(details.imei), details.id});
        if (!bound.ok())
            return bound.error;
        if (!bound->isNull())
            return {Trouble::ImeiTaken, Say(kImeiTaken, {details.imei, S(*bound)})};
    }
    return {};
}

Outcome<Site> Register::AddSite(const Site& given, const ConfigurationImage& first, VersionAction action,
                                const std::string& comment)
{
    // The id is zeroed so that the uniqueness checks compare against every stored site. Name and
    // tags are cleaned before they are checked and stored.
    Site details = given;
    details.id = 0;
    details.name = Trimmed(details.name);
    details.tags = CleanTags(details.tags);
    // Everything up to Commit runs in one transaction, and fail rolls it back. A failed check,
    // insert, version or head therefore leaves no site behind.
    if (auto error = connection_->Begin())
        return error;
    const auto fail = [this](RegisterError error) -> Outcome<Site> {
        connection_->Rollback();
        return error;
    };
    if (auto error = CheckDetails(details))
        return fail(error);
    auto inserted = connection_->Value(
        QStringLiteral("INSERT INTO sites (name, address, customer, contact, notes, group_path, is_template, imei) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"),
        {Q(details.name), Q(details.address), Q(details.customer), Q(details.contact), Q(details.notes),
         Q(details.group), details.isTemplate ? 1 : 0, ImeiValue(details.imei)});
    if (!inserted.ok())
        return fail(inserted.error);
    const long long id = inserted->toLongLong();
    for (const auto& tag : details.tags)
        if (auto error = connection_->Exec(QStringLiteral("INSERT INTO site_tags (site_id, tag) VALUES (?, ?)"),
                                           {id, Q(tag)}))
            return fail(error);
    CommitRequest request;
    request.action = action;
    request.comment = comment;
    // The first version is number 1. SetHeadIn then makes it the head and fills search_text from
    // the site's details and that image.
    const auto version = AddVersionIn(id, 1, first, request, 0, 0);
    if (!version.ok())
        return fail(version.error);
    if (auto error = SetHeadIn(id, 1, first))
        return fail(error);
    if (auto error = connection_->Commit())
        return error;
    // The site is read back after the commit, so the caller gets its stored id and its tags sorted
    // as stored.
    return SiteById(id);
}

Outcome<Site> Register::EditSite(long long id, const SiteChanges& changes)
{
    if (auto error = connection_->Begin())
        return error;
    const auto fail = [this](RegisterError error) -> Outcome<Site> {
        connection_->Rollback();
        return error;
    };
    // The current row is read inside the transaction. Only fields whose optional in changes is set
    // are replaced.
    auto current = SiteById(id);
    if (!current.ok())
        return fail(current.error);
    Site site = *current;
    const auto take = [](std::string& to, const std::optional<std::string>& from) {
        if (from)
            to = *from;
    };
    take(site.name, changes.name);
    // The name is trimmed even when it is not changed.
    site.name = Trimmed(site.name);
    take(site.address, changes.address);
    take(site.customer, changes.customer);
    take(site.contact, changes.contact);
    take(site.notes, changes.notes);
    take(site.group, changes.group);
    // Setting imei to an empty string unbinds the controller, because ImeiValue writes it as NULL.
    take(site.imei, changes.imei);
    if (changes.isTemplate)
        site.isTemplate = *changes.isTemplate;
    if (changes.tags)
        site.tags = CleanTags(*changes.tags);
    if (auto error = CheckDetails(site))
        return fail(error);
    if (auto error = connection_->Exec(
            QStringLiteral("UPDATE sites SET name = ?, address = ?, customer = ?, contact = ?, notes = ?, "
                           "group_path = ?, is_template = ?, imei = ? WHERE id = ?"),
            {Q(site.name), Q(site.address), Q(site.customer), Q(site.contact), Q(site.notes), Q(site.group),
             site.isTemplate ? 1 : 0, ImeiValue(site.imei), id}))
        return fail(error);
    // Tags are replaced as a whole only when changes.tags is set; an empty list then removes every
    // tag.
    if (changes.tags) {
        if (auto error = connection_->Exec(QStringLiteral("DELETE FROM site_tags WHERE site_id = ?"), {id}))
            return fail(error);
        for (const auto& tag : site.tags)
            if (auto error = connection_->Exec(QStringLiteral("INSERT INTO site_tags (site_id, tag) VALUES (?, ?)"),
                                               {id, Q(tag)}))
                return fail(error);
    }
    // With a head version, SetHeadIn runs again with the head's image, so search_text follows the
    // new name, address, customer, group and IMEI. A site with head 0 keeps its old search_text.
    if (site.head > 0) {
        const auto head = ImageIn(id, site.head);
        if (!head.ok())
            return fail(head.error);
        if (auto error = SetHeadIn(id, site.head, *head))
            return fail(error);
    }
    if (auto error = connection_->Commit())
        return error;
    return SiteById(id);
}

RegisterError Register::NoteControllerVersion(long long id, const std::string& controllerVersion)
{
    // The version is written in a transaction of its own and rolled back if the update fails.
    if (auto error = connection_->Begin())
        return error;
    if (auto error = connection_->Exec(QStringLiteral("UPDATE sites SET controller_version = ? WHERE id = ?"),
                                       {Q(controllerVersion), id})) {
        connection_->Rollback();
        return error;
    }
    return connection_->Commit();
}

// Reads the site's row on the caller's connection, so within AddSite or EditSite it sees the
// details just written. It builds search_text from those five columns and the head image.
RegisterError Register::SetHeadIn(long long site, int head, const ConfigurationImage& headImage)
{
    const auto row = connection_->Run(QStringLiteral("SELECT name, address, customer, group_path, imei FROM sites "
                                                     "WHERE id = ?"),
                                      {site});
    if (!row.ok())
        return row.error;
    QSqlQuery* q = *row;
    // A missing site gives NoSuchSite with its id, and nothing is updated.
    if (!q->next())
        return {Trouble::NoSuchSite, Say(kNoSuchSite, {std::to_string(site)})};
    const std::string text =
        SearchText({S(q->value(0)), S(q->value(1)), S(q->value(2)), S(q->value(3)), S(q->value(4))}, headImage);
    // The row is finished before the UPDATE runs on the same connection.
    q->finish();
    return connection_->Exec(QStringLiteral("UPDATE sites SET head = ?, search_text = ? WHERE id = ?"),
                             {head, Q(text), site});
}

} // namespace tarnex::reg
