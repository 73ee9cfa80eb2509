/*
 * Wraps one Qt SQL connection, registered under a name of its own, with statements cached by their
 * SQL text and failures returned as RegisterError. Open adds the connection and calls Connect,
 * which opens it and sets up the session for its engine. Run, Exec and Value go through the
 * caches, while Begin, Commit and Rollback track inTransaction_. Classify sorts native error codes
 * into troubles. On a lost PostgreSQL link it sets broken_, which makes the next Run call
 * Reconnect before anything else.
 */
#include "register/SqlConnection.h"

#include "image/OperatorText.h"
#include "register/RegisterFileRights.h"
#include "register/RegisterTexts.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <system_error>
#include <unistd.h>

namespace tarnex::reg {

namespace {

// Counted across threads, so each connection gets its own Qt connection name.
std::atomic<int> connectionCount{0};

// The name in the effective user's passwd entry, else $USER, else "uid " and the number, e.g. "uid
// 1000".
std::string LoginUser()
{
    if (const passwd* pw = ::getpwuid(::geteuid()); pw != nullptr && pw->pw_name != nullptr)
        return pw->pw_name;
    if (const char* user = std::getenv("USER"); user != nullptr && *user != '\0')
        return user;
    return "uid " + std::to_string(::geteuid());
}

// The database's own words, first line only (libpq adds hints on further lines).
std::string Words(const QSqlError& error)
{
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (const auto end = text.indexOf(u'\n'); end >= 0)
        text.truncate(end);
    return text.trimmed().toStdString();
}

bool LostConnectionWords(const QString& text)
{
    // Matched anywhere in the text, without regard to case; Classify uses this only when the
    // driver gave no error code.
    for (const char* words : {"server closed the connection", "no connection to the server", "terminating connection",
                              "could not send data", "could not receive data", "connection to server", "the database "
                              "system is shutting down", "the database system is starting up"})
        if (text.contains(QLatin1String(words), Qt::CaseInsensitive))
            return true;
    return false;
}

} // namespace

SqlConnection::SqlConnection(Location location, QString name) : location_(std::move(location)), name_(std::move(name)) {}

SqlConnection::~SqlConnection()
{
    // The kept queries are dropped and the scoped QSqlDatabase copy is released before
    // removeDatabase, which expects no query or handle still on the connection.
    ForgetStatements();
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(name_);
}

Outcome<std::unique_ptr<SqlConnection>> SqlConnection::Open(const Location& location)
{
    const bool sqlite = location.engine == Engine::SQLite;
    const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return RegisterError{Trouble::Unreachable, Say(kNoSqlDriver, {driver.toStdString()})};
    if (sqlite) {
        std::error_code ec;
        // A folder at the path is reported as not a database, before PrepareRegisterFile gets to
        // it.
        if (std::filesystem::is_directory(location.file, ec))
            return RegisterError{Trouble::NotADatabase, Say(kNotADatabase, {location.shown, Say(kIsAFolder)})};
        if (const std::string trouble = PrepareRegisterFile(location.file); !trouble.empty())
            return RegisterError{Trouble::Unreachable, trouble};
    }
    const QString name = QStringLiteral("tarnex-register-%1").arg(++connectionCount);
    // Made before addDatabase, so that on any later failure its destructor removes the named
    // connection again.
    std::unique_ptr<SqlConnection> connection(new SqlConnection(location, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
    if (sqlite) {
        db.setDatabaseName(QString::fromStdString(location.file.string()));
        // Writers queue for the lock for up to 10 s (milliseconds).
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    } else {
        // For PostgreSQL the location's connection text goes in as Qt's connect options.
        db.setConnectOptions(QString::fromStdString(location.connection));
    }
    if (auto error = connection->Connect())
        return error;
    return Outcome<std::unique_ptr<SqlConnection>>(std::move(connection));
}

RegisterError SqlConnection::Connect()
{
    QSqlDatabase db = QSqlDatabase::database(name_, false);
    if (!db.open()) {
        const std::string words = Words(db.lastError());
        return {Trouble::Unreachable, Say(kUnreachable, {location_.shown, words})};
    }
    // Cleared only once open succeeds, so a failed reconnect leaves the connection broken and the
    // next Run tries again.
    broken_ = false;
    if (location_.engine == Engine::SQLite) {
        // WAL: readers never wait for the writer, and a commit is one append.
        const auto mode = Value(QStringLiteral("PRAGMA journal_mode=WAL"));
        if (!mode.ok())
            return mode.error;
        if (auto error = Exec(QStringLiteral("PRAGMA foreign_keys=ON")))
            return error;
        // The sites' rows of a large register stay in memory for searches (KiB; the
        // pages are taken only as they are read).
        if (auto error = Exec(QStringLiteral("PRAGMA cache_size=-32768")))
            return error;
        // A SQLite file has no roles, so the operator is named after the login user.
        operatorName_ = LoginUser();
    } else {
        // The server's notices and warnings would reach the terminal through libpq:
        // what matters comes back as errors.
        if (auto error = Exec(QStringLiteral("SET client_min_messages = error")))
            return error;
        const auto role = Value(QStringLiteral("SELECT session_user"));
        if (!role.ok())
            return role.error;
        operatorName_ = role->toString().toStdString();
    }
    return {};
}

RegisterError SqlConnection::Reconnect()
{
    ForgetStatements();
    // Any transaction ended with the old session, so the flag is cleared before connecting again.
    inTransaction_ = false;
    {
        QSqlDatabase db = QSqlDatabase::database(name_, false);
        db.close();
    }
    return Connect();
}

void SqlConnection::ForgetStatements()
{
    statements_.clear();
    once_.clear();
}

Outcome<QSqlQuery*> SqlConnection::Run(const QString& sql, const QVariantList& values)
{
    // A connection that Classify marked broken is connected anew before the statement runs.
    if (broken_) {
        if (auto error = Reconnect())
            return error;
    }
    // Without values, the statement goes unprepared through RunOnce.
    if (values.isEmpty())
        return RunOnce(sql);
    auto& slot = statements_[sql];
    // Prepared on the first use of this SQL text; a failed prepare removes the empty slot, so the
    // next call tries again.
    if (!slot) {
        auto query = std::make_unique<QSqlQuery>(QSqlDatabase::database(name_, false));
        query->setForwardOnly(true);
        if (!query->prepare(sql)) {
            const RegisterError error = Explain(query->lastError());
            statements_.erase(sql);
            return error;
        }
        slot = std::move(query);
    }
    QSqlQuery* query = slot.get();
    // Releases the previous result of this statement, which is why a pointer returned earlier for
    // the same SQL stops being valid.
    query->finish();
    for (int i = 0; i < values.size(); ++i)
        query->bindValue(i, values[i]);
    if (!query->exec()) {
        const RegisterError error = Explain(query->lastError());
        // Classify may just have marked the connection broken, and the prepared statements ended
        // with the server session.
        if (broken_)
            ForgetStatements();
        return error;
    }
    return query;
}

Outcome<QSqlQuery*> SqlConnection::RunOnce(const QString& sql)
{
    // PostgreSQL prepares only queries and data changes: statements without values
    // (transactions, tables, grants) go as they are.
    auto& slot = once_[sql];
    if (!slot) {
        slot = std::make_unique<QSqlQuery>(QSqlDatabase::database(name_, false));
        slot->setForwardOnly(true);
    }
    QSqlQuery* query = slot.get();
    query->finish();
    if (!query->exec(sql)) {
        const RegisterError error = Explain(query->lastError());
        if (broken_)
            ForgetStatements();
        return error;
    }
    return query;
}

RegisterError SqlConnection::Exec(const QString& sql, const QVariantList& values)
{
    auto run = Run(sql, values);
    if (!run.ok())
        return run.error;
    (*run)->finish();
    return {};
}

Outcome<QVariant> SqlConnection::Value(const QString& sql, const QVariantList& values)
{
    auto run = Run(sql, values);
    if (!run.ok())
        return run.error;
    QSqlQuery* query = *run;
    QVariant value = query->next() ? query->value(0) : QVariant();
    // Frees the result at once; otherwise the cached query would hold it until this SQL runs
    // again.
    query->finish();
    return value;
}

RegisterError SqlConnection::Begin()
{
    if (auto error = Exec(location_.engine == Engine::SQLite ? QStringLiteral("BEGIN IMMEDIATE") : QStringLiteral("BEGIN")))
        return error;
    // Set only after BEGIN succeeds, so Rollback does nothing for a transaction that never
    // started.
    inTransaction_ = true;
    return {};
}

RegisterError SqlConnection::Commit()
{
    auto error = Exec(QStringLiteral("COMMIT"));
    // Rollback runs while inTransaction_ is still true; the flag is cleared afterwards, whatever
    // happened.
    if (error)
        Rollback();
    inTransaction_ = false;
    return error;
}

void SqlConnection::Rollback()
{
    if (!inTransaction_)
        return;
    // Cleared before the ROLLBACK runs, so a failing ROLLBACK is not tried again by a later call.
    inTransaction_ = false;
    if (broken_)
        return; // the server ended the transaction with the connection
    // A failed COMMIT on SQLite can leave the transaction open; a ROLLBACK with none
    // open is harmless.
    if (Exec(QStringLiteral("ROLLBACK")))
        ForgetStatements();
}

RegisterError SqlConnection::ReadOnly() const
{
    if (location_.engine == Engine::SQLite)
        return {Trouble::ReadOnly, Say(kReadOnlyFile, {location_.shown})};
    return {Trouble::ReadOnly, Say(kReadOnlyRole, {operatorName_, location_.shown})};
}

RegisterError SqlConnection::Explain(const QSqlError& error) const
{
    // The message comes from Classify; detail keeps the database's own first line beside it.
    RegisterError explained = Classify(error);
    explained.detail = Words(error);
    return explained;
}

RegisterError SqlConnection::Classify(const QSqlError& error) const
{
    const std::string words = Words(error);
    const QString code = error.nativeErrorCode();
    // Classify is const for its callers, yet a lost connection must still set broken_ and
    // inTransaction_.
    auto* self = const_cast<SqlConnection*>(this);
    if (location_.engine == Engine::SQLite) {
        // SQLite's result codes; the low byte is the primary code of an extended one.
        switch (code.toInt() & 0xFF) {
        // Extended codes fold to their primary one: 266 & 0xFF is 10, the I/O case.
        case 26: // SQLITE_NOTADB
        case 11: // SQLITE_CORRUPT
            return {Trouble::NotADatabase, Say(kNotADatabase, {location_.shown, words})};
        case 13: // SQLITE_FULL
            return {Trouble::DiskFull, Say(kDiskFull, {location_.shown})};
        // A write that the file refuses gets the same ReadOnly message as a failure about rights.
        case 8: // SQLITE_READONLY
            return ReadOnly();
        case 5: // SQLITE_BUSY
        case 6: // SQLITE_LOCKED
            return {Trouble::Busy, Say(kBusy, {location_.shown})};
        case 10: // SQLITE_IOERR
        case 14: // SQLITE_CANTOPEN
            return {Trouble::Unreachable, Say(kCannotWriteFile, {location_.shown, words})};
        default:
            return {Trouble::Failed, Say(kDatabaseFailed, {location_.shown, words})};
        }
    }
    // PostgreSQL's SQLSTATE codes.
    if (code == QLatin1String("42501"))
        return ReadOnly();
    if (code.startsWith(QLatin1String("53")))
        return {Trouble::DiskFull, Say(kDiskFull, {location_.shown})};
    // These three codes get the same busy message as SQLite's lock codes.
    if (code == QLatin1String("40001") || code == QLatin1String("40P01") || code == QLatin1String("55P03"))
        return {Trouble::Busy, Say(kBusy, {location_.shown})};
    // The connection counts as lost on a class 08 or 57P code, on lost-connection words when the
    // driver gave no code, or whenever Qt no longer reports it open.
    const bool lost = code.startsWith(QLatin1String("08")) || code.startsWith(QLatin1String("57P")) ||
                      (code.isEmpty() && LostConnectionWords(error.databaseText() + error.driverText())) ||
                      !QSqlDatabase::database(name_, false).isOpen();
    if (lost) {
        // Marks the connection for Reconnect on the next Run and drops the transaction flag, since
        // the server ended the transaction with the session.
        self->broken_ = true;
        self->inTransaction_ = false;
        return {Trouble::ConnectionLost, Say(kConnectionLost, {location_.shown, words})};
    }
    // Anything else, including a PostgreSQL error with the connection intact, is a plain failure.
    return {Trouble::Failed, Say(kDatabaseFailed, {location_.shown, words})};
}

} // namespace tarnex::reg
