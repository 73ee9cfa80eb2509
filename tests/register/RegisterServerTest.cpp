// A register on a PostgreSQL server: the roles that may write or only read, enforced by
// the server itself, and a server that goes away and comes back.
#include "RegisterTestSupport.h"
#include "register/SqlConnection.h"

namespace tarnex {
namespace {

using reg::CommitRequest;
using reg::Trouble;

// Server-side rights fixture. It is instantiated for PostgreSQL only, since roles and grants exist
// only there.
class RegisterServer : public test::RegisterEngines {
protected:
    // A login role in one of the register's group roles (or none), unique to the test.
    std::string LoginRole(const std::string& stem, const std::string& group)
    {
        // The database name makes each role unique to the test. PostgreSQL roles belong to the
        // whole server, not to one database.
        const std::string role = stem + "_" + fresh().database();
        // An empty group gives a login role with no register membership at all.
        const std::string in = group.empty() ? "" : " IN ROLE " + group;
        EXPECT_EQ(test::AdminSql("CREATE ROLE " + role + " LOGIN" + in), "");
        return role;
    }

    // Dereferences the location without checking it, so asRole must always produce text that
    // ParseLocation accepts.
    reg::Location As(const std::string& role) { return *reg::ParseLocation(fresh().asRole(role)).location; }

    // SQL as `role` straight to the server: its refusal, or empty.
    std::string RawSqlAs(const std::string& role, const std::string& sql)
    {
        // Goes through SqlConnection rather than Register, so only the server's own permissions
        // decide whether the statement runs.
        auto connection = reg::SqlConnection::Open(As(role));
        if (!connection.ok())
            return connection.error.message;
        // Returns the server's detail text, which is empty when the statement was accepted.
        return (*connection)->Exec(QString::fromStdString(sql)).detail;
    }
};

TEST_P(RegisterServer, ReadersReadWritersWriteAndNobodyRewritesTheHistory)
{
    // Before the owner makes the tables, a plain role is told who must.
    const std::string stranger = LoginRole("stranger", "");
    // Before the owner has created the tables, a plain role gets SchemaNeedsOwner, and the message
    // tells it to run "register init".
    const auto early = reg::Register::Open(As(stranger));
    ASSERT_FALSE(early.ok());
    EXPECT_EQ(early.error.kind, Trouble::SchemaNeedsOwner);
    EXPECT_NE(early.error.message.find("register init"), std::string::npos) << early.error.message;

    auto owner = OpenRegister();
    ASSERT_TRUE(owner);
    // A false error result means success. The second call must also succeed, because the roles
    // already exist.
    ASSERT_FALSE(owner->MakeRoles()) << owner->MakeRoles().message;
    EXPECT_FALSE(owner->MakeRoles()); // again: nothing to add
    ConfigurationImage image;
    ApplyDefaults(image);
    const reg::Site site = test::AddSite(*owner, "Банк", image);

    const std::string reader = LoginRole("reader", "tarnex_reader");
    auto asReader = reg::Register::Open(As(reader));
    ASSERT_TRUE(asReader.ok()) << asReader.error.message;
    reg::Register& r = **asReader;
    // Writable reports false for a member of the reader group, before any write is attempted.
    EXPECT_FALSE(*r.Writable());
    EXPECT_EQ(r.Sites({})->size(), 1u);
    EXPECT_TRUE(r.GetVersion(site.id, 0).ok());
    CommitRequest request;
    request.image = image;
    test::Set(request.image, "perimeter.1.entry_delay", "20");
    request.parent = 1;
    const auto refused = r.Commit(site.id, request);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error.kind, Trouble::ReadOnly);
    // The refusal names the exact GRANT that would make this login a writer.
    EXPECT_NE(refused.error.message.find("GRANT tarnex_writer TO " + reader), std::string::npos) << refused.error.message;
    reg::Site other;
    other.name = "Почта";
    EXPECT_EQ(r.AddSite(other, image, reg::VersionAction::Saved, "").error.kind, Trouble::ReadOnly);
    // A raw insert is refused by the server itself, not only by the program's check.
    EXPECT_NE(RawSqlAs(reader, "INSERT INTO journal (site_id, at, line) VALUES (1, 'x', 'y')"), "");

    const std::string writer = LoginRole("writer", "tarnex_writer");
    auto asWriter = reg::Register::Open(As(writer));
    ASSERT_TRUE(asWriter.ok()) << asWriter.error.message;
    reg::Register& w = **asWriter;
    EXPECT_TRUE(*w.Writable());
    const auto saved = w.Commit(site.id, request);
    ASSERT_TRUE(saved.ok()) << saved.error.message;
    EXPECT_TRUE(w.AddSite(other, image, reg::VersionAction::Saved, "").ok());
    const auto history = w.History(site.id);
    ASSERT_EQ(history->size(), 2u);
    // Each version records the role that connected. Version 1 was made by the admin connection,
    // and version 2 by the writer login.
    EXPECT_EQ(history->front().operatorName, "postgres");
    EXPECT_EQ(history->back().operatorName, writer);
    // Versions are only ever added, even by writers; making roles is the owner's.
    for (const char* sql : {"UPDATE versions SET comment = 'x'", "DELETE FROM versions", "DELETE FROM sites"})
        EXPECT_NE(RawSqlAs(writer, sql), "") << sql;
    // Writer membership does not allow creating roles. The message names the CREATEROLE right that
    // is missing.
    const auto roles = w.MakeRoles();
    EXPECT_EQ(roles.kind, Trouble::ReadOnly);
    EXPECT_NE(roles.message.find("CREATEROLE"), std::string::npos) << roles.message;
    // Read by the owner, the history is still two whole versions, so the refused statements
    // changed nothing.
    EXPECT_EQ(test::ExpectConsistent(*owner, site.id), 2);
}

TEST_P(RegisterServer, AServerThatGoesAwayGivesItsMessageAndIsUsedAgainWhenBack)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    ConfigurationImage image;
    ApplyDefaults(image);
    const reg::Site site = test::AddSite(*reg, "Гараж", image);
    CommitRequest request;
    request.image = image;
    test::Set(request.image, "general.sim_pin", "1234");
    request.parent = 1;

    // Stops the server while the register is open, so the next commit loses a live connection.
    ASSERT_TRUE(test::ControlServer("stop"));
    const auto lost = reg->Commit(site.id, request);
    ASSERT_FALSE(lost.ok());
    EXPECT_EQ(lost.error.kind, Trouble::ConnectionLost) << lost.error.message;
    EXPECT_NE(lost.error.message.find("Ничего не записано"), std::string::npos) << lost.error.message;
    // A call made once the connection is gone gives a different kind of error than the commit that
    // was cut off.
    const auto away = reg->Sites({});
    ASSERT_FALSE(away.ok());
    EXPECT_EQ(away.error.kind, Trouble::Unreachable) << away.error.message;
    EXPECT_NE(away.error.message.find("сервер PostgreSQL запущен"), std::string::npos) << away.error.message;

    ASSERT_TRUE(test::ControlServer("start"));
    // The same Register object is used again without reopening. It must reconnect by itself.
    const auto saved = reg->Commit(site.id, request);
    ASSERT_TRUE(saved.ok()) << saved.error.message;
    // The lost commit wrote nothing, so this one becomes version 2.
    EXPECT_EQ(saved->version, 2);
    EXPECT_EQ(test::ExpectConsistent(*reg, site.id), 2);
}

TEST_P(RegisterServer, APostgresqlAddressNamesTheSameRegisterAsItsConnectionString)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    ConfigurationImage image;
    ApplyDefaults(image);
    test::AddSite(*reg, "Адрес", image);
    // host=/tmp/... as an address: the socket folder percent-encoded.
    const std::string admin = test::PostgresAdmin();
    // Takes the host value from the admin text, where +5 skips "host=". For example, "host=/tmp/pg
    // port=5432" gives "/tmp/pg".
    const auto at = admin.find("host=") + 5;
    const std::string host = admin.substr(at, admin.find(' ', at) - at);
    std::string encoded;
    for (char c : host)
        encoded += c == '/' ? std::string("%2F") : std::string(1, c);
    const auto location = reg::ParseLocation("postgresql://postgres@" + encoded + "/" + fresh().database());
    ASSERT_TRUE(location.location) << location.error;
    auto same = reg::Register::Open(*location.location);
    ASSERT_TRUE(same.ok()) << same.error.message;
    // The site added through the keyword connection is found through the URI, which proves both
    // forms reach one register.
    EXPECT_TRUE((*same)->FindSite("Адрес").ok());
}

// Instantiated for PostgreSQL only.
INSTANTIATE_REGISTER_ENGINE(RegisterServer, PostgreSQL);

} // namespace
} // namespace tarnex
