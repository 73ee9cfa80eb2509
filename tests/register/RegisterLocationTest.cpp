// How --register and TARNEX_REGISTER name a register.
#include "register/RegisterLocation.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace tarnex {
namespace {

using reg::Engine;

TEST(RegisterLocation, EachFormNamesItsEngineAndPostgreSQLGetsQuotedKeywordValues)
{
    // Bare paths and the "sqlite:" prefix pick SQLite. A single word becomes a service name.
    // Keyword values are quoted while escapes inside them are kept. URIs are decoded: a
    // percent-encoded socket folder, a UTF-8 database name, and host lists joined with commas and
    // with IPv6 brackets removed.
    const struct {
        const char* text;
        Engine engine;
        const char* result; // the file, or the connection without the added defaults
    } cases[] = {
        {"/srv/tarnex/sites.sqlite", Engine::SQLite, "/srv/tarnex/sites.sqlite"},
        {"sites.sqlite", Engine::SQLite, "sites.sqlite"},
        {"./team.db", Engine::SQLite, "./team.db"},
        {"sqlite:plain", Engine::SQLite, "plain"},
        {"tarnex", Engine::PostgreSQL, "service='tarnex'"},
        {"host=db dbname=sites", Engine::PostgreSQL, "host='db' dbname='sites'"},
        {"host = db  dbname='my sites' user=o\\'neil", Engine::PostgreSQL,
         "host='db' dbname='my sites' user='o\\'neil'"},
        {"postgresql://db.example.com:5433/sites?sslmode=require", Engine::PostgreSQL,
         "host='db.example.com' port='5433' dbname='sites' sslmode='require'"},
        {"postgres://ivanov@%2Fvar%2Frun%2Fpostgresql/%D0%BE%D0%B1", Engine::PostgreSQL,
         "user='ivanov' host='/var/run/postgresql' dbname='об'"},
        {"postgresql://a:1,[::1]:2/x", Engine::PostgreSQL, "host='a,::1' port='1,2' dbname='x'"},
        {"postgresql:///sites", Engine::PostgreSQL, "dbname='sites'"},
    };
    for (const auto& c : cases) {
        // The result carries an optional location, and an error text that explains why the
        // location is empty.
        const auto choice = reg::ParseLocation(c.text);
        ASSERT_TRUE(choice.location) << c.text << ": " << choice.error;
        EXPECT_EQ(choice.location->engine, c.engine) << c.text;
        if (c.engine == Engine::SQLite) {
            // For SQLite only the file path is compared, so connection and shown are not checked
            // for these cases.
            EXPECT_EQ(choice.location->file.string(), c.result);
            continue;
        }
        // Every PostgreSQL connection gets connect_timeout='10' and
        // fallback_application_name='tarnex' appended after the given keywords, unless those
        // keywords are already given, as the check below shows.
        EXPECT_EQ(choice.location->connection,
                  std::string(c.result) + " connect_timeout='10' fallback_application_name='tarnex'")
            << c.text;
        // shown keeps the text exactly as the user wrote it, even when the connection was rebuilt
        // from a URI.
        EXPECT_EQ(choice.location->shown, c.text);
    }
    // A timeout or name given stays as given.
    EXPECT_EQ(reg::ParseLocation("dbname=x connect_timeout=3 application_name=me").location->connection,
              "dbname='x' connect_timeout='3' application_name='me'");
}

TEST(RegisterLocation, PasswordsAndBrokenTextsAreRefusedWithWhatToWriteInstead)
{
    // Each case gives a fragment the error must contain. Passwords point the user to ~/.pgpass,
    // and an options keyword is named in the message.
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"host=db password=secret", "~/.pgpass"},
        {"postgresql://ivanov:secret@db/sites", "~/.pgpass"},
        {"host=db dbname='unclosed", "не называет реестр"},
        {"=x", "не называет реестр"},
        {"host=db options='-c a=1;b'", "«options»"},
        {"postgresql://db/%zz", "не называет реестр"},
        {"two words", "не называет реестр"},
        {"sqlite:", "не называет реестр"},
    };
    for (const auto& c : cases) {
        const auto choice = reg::ParseLocation(c.text);
        // A refused text yields no location at all. Nothing is partly parsed.
        EXPECT_FALSE(choice.location) << c.text;
        EXPECT_NE(choice.error.find(c.says), std::string::npos) << c.text << ": " << choice.error;
    }
}

TEST(RegisterLocation, TheCommandLineWinsOverTheEnvironmentWhichWinsOverTheDefaultFile)
{
    ::unsetenv(reg::kRegisterVariable);
    // With the variable unset and an empty argument, the default file is chosen.
    const auto fallback = reg::ChooseLocation("");
    ASSERT_TRUE(fallback.location);
    EXPECT_EQ(fallback.location->file, reg::DefaultRegisterFile());
    // The default file is register.sqlite inside a folder named tarnex.
    EXPECT_EQ(reg::DefaultRegisterFile().filename(), "register.sqlite");
    EXPECT_EQ(reg::DefaultRegisterFile().parent_path().filename(), "tarnex");
    ::setenv(reg::kRegisterVariable, "service_name", 1);
    // With the variable set and the argument empty, the variable decides. A single word means a
    // PostgreSQL service.
    EXPECT_EQ(reg::ChooseLocation("").location->engine, Engine::PostgreSQL);
    // A non-empty argument wins over the variable, and a path picks SQLite.
    EXPECT_EQ(reg::ChooseLocation("/tmp/r.sqlite").location->engine, Engine::SQLite);
    ::unsetenv(reg::kRegisterVariable);
}

} // namespace
} // namespace tarnex
