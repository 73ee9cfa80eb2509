#pragma once
// One connection to the register's database through Qt SQL, for one thread (a Qt SQL
// connection belongs to the thread that made it). Statements are prepared once and
// kept; values are always bound, never written into SQL text. Every failure comes back
// as a RegisterError that says what happened and what to do. When a PostgreSQL server
// went away, the next statement connects anew.
#include "register/RegisterError.h"
#include "register/RegisterLocation.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

#include <memory>
#include <unordered_map>

namespace tarnex::reg {

class SqlConnection {
public:
    // Connects; a SQLite file and its folder are made when missing (WAL journal).
    static Outcome<std::unique_ptr<SqlConnection>> Open(const Location& location);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    const Location& location() const { return location_; }
    Engine engine() const { return location_.engine; }
    // PostgreSQL's session role, or the login user for a SQLite file.
    const std::string& operatorName() const { return operatorName_; }

    // Runs `sql` (its '?' bound to `values` in order). The query stays valid until the
    // same SQL text runs again.
    Outcome<QSqlQuery*> Run(const QString& sql, const QVariantList& values = {});
    // The same, for statements whose rows are not wanted.
    RegisterError Exec(const QString& sql, const QVariantList& values = {});
    // The first column of the first row, or a null QVariant when there is no row.
    Outcome<QVariant> Value(const QString& sql, const QVariantList& values = {});

    // A write transaction: on SQLite it takes the write lock at once (BEGIN IMMEDIATE),
    // so two writers queue instead of failing halfway.
    RegisterError Begin();
    RegisterError Commit();
    void Rollback();
    bool inTransaction() const { return inTransaction_; }

    // The message for a failure the database reported.
    RegisterError Explain(const QSqlError& error) const;
    // The same when the failure is known to be about rights.
    RegisterError ReadOnly() const;

    // Prepared statements live on the server too: forget them after a schema change.
    void ForgetStatements();

private:
    SqlConnection(Location location, QString name);
    RegisterError Connect();
    RegisterError Reconnect();
    Outcome<QSqlQuery*> RunOnce(const QString& sql);
    RegisterError Classify(const QSqlError& error) const;

    Location location_;
    QString name_;
    std::string operatorName_;
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> statements_; // prepared, by SQL text
    std::unordered_map<QString, std::unique_ptr<QSqlQuery>> once_;       // run as they are
    bool broken_ = false;
    bool inTransaction_ = false;
};

} // namespace tarnex::reg
