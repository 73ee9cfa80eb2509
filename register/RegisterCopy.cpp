/*
 * Copies all rows of the four register tables from an open Register's connection into another
 * database, then checks the copy. CopyRegister refuses a target at the same place as the source,
 * opens the target, holds a read snapshot on the source and one transaction on the target, brings
 * the target's schema up to date and requires it to hold no sites. Copier inserts each table's
 * rows in kTables order and counts them, the PostgreSQL id sequences are moved past the copied
 * ids, and Compare reads both sides again in step. The target commits only when every table
 * matches; every failure goes through one path that rolls both sides back and removes a SQLite
 * file this call made.
 */
#include "register/RegisterCopy.h"

#include "image/OperatorText.h"
#include "register/RegisterTexts.h"
#include "register/Schema.h"
#include "register/SqlConnection.h"

#include <filesystem>
#include <system_error>

namespace tarnex::reg {

namespace {

// One table's rows, in the same order on both sides, and how to write one.
struct Table {
    const char* name;
    // One comma-separated list serves both the SELECT and the INSERT, so each value read lands in
    // the column it came from.
    const char* columns;
    // A key of the table, so both engines give the rows in the same sequence and Compare can walk
    // them in step.
    const char* order;
    int imageColumn; // -1 for none
};

// The array order is the copy order: sites are inserted before the three tables whose rows carry a
// site_id. For versions the image is column index 2.
constexpr Table kTables[] = {
    {"sites",
     "id, name, address, customer, contact, notes, group_path, is_template, imei, controller_version, head, "
     "search_text",
     "id", -1},
    {"site_tags", "site_id, tag", "site_id, tag", -1},
    {"versions",
     "site_id, number, image, saved_at, operator, action, comment, parent, second_parent, port, journal_line, origin",
     "site_id, number", 2},
    {"journal", "id, site_id, imei, at, line", "id", -1},
};

// Commas plus one: "site_id, tag" gives 2.
int ColumnCount(const Table& table)
{
    return static_cast<int>(QString::fromLatin1(table.columns).count(u',')) + 1;
}

QString Select(const Table& table)
{
    return QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
        .arg(QLatin1String(table.columns), QLatin1String(table.name), QLatin1String(table.order));
}

// For site_tags this gives "INSERT INTO site_tags (site_id, tag) VALUES (?, ?)".
QString Insert(const Table& table)
{
    QString marks;
    for (int i = 0; i < ColumnCount(table); ++i)
        marks += i == 0 ? QStringLiteral("?") : QStringLiteral(", ?");
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(table.name), QLatin1String(table.columns), marks);
}

// Values compared as the text both engines give back (numbers of either width alike);
// images as their bytes.
bool Same(const QVariant& a, const QVariant& b, bool image)
{
    if (image)
        return a.toByteArray() == b.toByteArray();
    // Nullness is checked on its own because a null and an empty text both turn into the same
    // empty string.
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}

// A read snapshot of the source: what is copied and what it is compared with are the
// same rows, whatever others write meanwhile.
RegisterError BeginSnapshot(SqlConnection& connection)
{
    // On PostgreSQL the snapshot is fixed for the whole transaction and writes are refused; SQLite
    // gets a plain BEGIN that keeps the reads in one transaction until COMMIT or ROLLBACK.
    return connection.Exec(connection.engine() == Engine::PostgreSQL
                               ? QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY")
                               : QStringLiteral("BEGIN"));
}

struct Copier {
    SqlConnection& from;
    SqlConnection& to;
    CopySummary summary;

    // Reads the source in key order and binds each row's values by position to the insert; the
    // first failed insert stops the table and returns its error.
    RegisterError CopyTable(const Table& table)
    {
        auto rows = from.Run(Select(table));
        if (!rows.ok())
            return rows.error;
        const int columns = ColumnCount(table);
        const QString insert = Insert(table);
        while ((*rows)->next()) {
            QVariantList values;
            for (int c = 0; c < columns; ++c)
                values << (*rows)->value(c);
            if (auto error = to.Exec(insert, values))
                return error;
            Count(table);
        }
        (*rows)->finish();
        return {};
    }

    // Only sites, versions and journal lines are counted; site_tags rows are copied without a
    // count.
    void Count(const Table& table)
    {
        const QLatin1String name(table.name);
        if (name == QLatin1String("sites"))
            ++summary.sites;
        else if (name == QLatin1String("versions"))
            ++summary.versions;
        else if (name == QLatin1String("journal"))
            ++summary.journalLines;
    }

    // Both sides row by row: the reason they differ, or empty.
    Outcome<std::string> Compare(const Table& table)
    {
        // Two statements of the same text run at once on one side each.
        auto mine = from.Run(Select(table));
        if (!mine.ok())
            return mine.error;
        auto theirs = to.Run(Select(table));
        if (!theirs.ok())
            return theirs.error;
        const int columns = ColumnCount(table);
        long row = 0;
        for (;; ++row) {
            const bool a = (*mine)->next();
            const bool b = (*theirs)->next();
            // One side ran out of rows before the other, so the tables hold different numbers of
            // rows.
            if (a != b)
                return std::string(table.name) + ": " + std::to_string(row) + " / " + std::to_string(row + 1) + " rows";
            if (!a)
                break;
            for (int c = 0; c < columns; ++c)
                if (!Same((*mine)->value(c), (*theirs)->value(c), c == table.imageColumn))
                    return std::string(table.name) + " row " + std::to_string(row + 1) + " column " +
                           std::to_string(c + 1);
        }
        (*mine)->finish();
        (*theirs)->finish();
        return std::string();
    }
};

bool SamePlace(const Location& a, const Location& b)
{
    if (a.engine != b.engine)
        return false;
    if (a.engine == Engine::PostgreSQL)
        return a.connection == b.connection;
    std::error_code ec;
    return std::filesystem::weakly_canonical(a.file, ec) == std::filesystem::weakly_canonical(b.file, ec);
}

} // namespace

Outcome<CopySummary> CopyRegister(Register& source, const Location& target)
{
    // Checked before anything is opened, so a register is never copied onto itself.
    if (SamePlace(source.location(), target))
        return RegisterError{Trouble::BadInput, Say(kSameRegister, {target.shown})};
    // Taken before the target is opened, so fail removes only a file that did not exist before
    // this call.
    const bool newFile = target.engine == Engine::SQLite && !std::filesystem::exists(target.file);
    auto opened = SqlConnection::Open(target);
    if (!opened.ok()) {
        RegisterError error = opened.error;
        error.message = Say(kNothingChangedAfter, {error.message, target.shown});
        return error;
    }
    SqlConnection& to = **opened;
    SqlConnection& from = source.connection();
    Copier copier{from, to, {}};
    // Rolls back the target, ends the source's snapshot and releases the target connection before
    // removing the new file, then wraps the message in the text saying nothing changed.
    const auto fail = [&](RegisterError error) -> Outcome<CopySummary> {
        to.Rollback();
        from.Exec(QStringLiteral("ROLLBACK"));
        opened->reset();
        std::error_code ec;
        if (newFile)
            std::filesystem::remove(target.file, ec);
        error.message = Say(kNothingChangedAfter, {error.message, target.shown});
        return error;
    };
    if (auto error = BeginSnapshot(from))
        return fail(error);
    if (auto error = to.Begin())
        return fail(error);
    // The schema comes first so that a fresh target has a sites table for the count below.
    if (auto error = BringSchemaUpToDateIn(to))
        return fail(error);
    const auto held = to.Value(QStringLiteral("SELECT count(*) FROM sites"));
    if (!held.ok())
        return fail(held.error);
    if (held->toLongLong() > 0)
        return fail({Trouble::NotEmpty, Say(kTargetNotEmpty, {target.shown, held->toString().toStdString()})});
    for (const auto& table : kTables)
        if (auto error = copier.CopyTable(table))
            return fail(error);
    if (to.engine() == Engine::PostgreSQL) {
        // The numbers came with the rows: the next site and line follow the last.
        for (const char* table : {"sites", "journal"})
            if (auto error = to.Exec(QStringLiteral("SELECT setval(pg_get_serial_sequence('%1', 'id'), "
                                                    "(SELECT max(id) FROM %1))")
                                         .arg(QLatin1String(table))))
                return fail(error);
    }
    // Runs inside the target's still open transaction, so it reads the rows just inserted before
    // anything is committed.
    for (const auto& table : kTables) {
        const auto differs = copier.Compare(table);
        if (!differs.ok())
            return fail(differs.error);
        if (!differs->empty())
            return fail({Trouble::Failed, Say(kCopyMismatch, {*differs})});
    }
    // The target commits first; the source's COMMIT only ends its read-only snapshot.
    if (auto error = to.Commit())
        return fail(error);
    from.Exec(QStringLiteral("COMMIT"));
    to.ForgetStatements();
    return copier.summary;
}

} // namespace tarnex::reg
