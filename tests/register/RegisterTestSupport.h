#pragma once
// The register's tests run the same cases on both engines: SQLite in a temporary file,
// and PostgreSQL in a fresh database of the server named by TARNEX_TEST_POSTGRES (a
// connection string of a superuser; scripts/postgres-cluster.sh starts a private server
// and sets it). Without that variable the PostgreSQL cases are skipped.
//
//     TEST_P(RegisterStore, Something) { auto reg = OpenRegister(); ... }
//     INSTANTIATE_REGISTER_ENGINES(RegisterStore);
#include "register/Register.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace tarnex::test {

enum class TestEngine { SQLite, PostgreSQL };

std::string EngineName(const ::testing::TestParamInfo<TestEngine>& info);

// The superuser's connection string, or empty when no server was given.
std::string PostgresAdmin();
// Runs SQL as the server's superuser, in database `database` ("postgres" by default);
// the database's error text, or empty.
std::string AdminSql(const std::string& sql, const std::string& database = "postgres");
// Stops or starts the test server again (scripts/postgres-cluster.sh stop|start).
bool ControlServer(const std::string& what);

// A new, empty register on one engine, removed at the end.
class FreshRegister {
public:
    explicit FreshRegister(TestEngine engine);
    ~FreshRegister();
    FreshRegister(const FreshRegister&) = delete;
    FreshRegister& operator=(const FreshRegister&) = delete;

    TestEngine engine() const { return engine_; }
    // What --register and TARNEX_REGISTER take.
    const std::string& text() const { return text_; }
    reg::Location location() const;
    // The PostgreSQL database's name; empty for SQLite.
    const std::string& database() const { return database_; }
    const TempDir& dir() const { return dir_; }
    // The connection string for another role of the same database (PostgreSQL).
    std::string asRole(const std::string& role) const;

private:
    TestEngine engine_;
    TempDir dir_;
    std::string text_;
    std::string database_;
};

class RegisterEngines : public ::testing::TestWithParam<TestEngine> {
protected:
    void SetUp() override;
    // The register, opened (asserts it opens).
    std::unique_ptr<reg::Register> OpenRegister();
    FreshRegister& fresh() { return *fresh_; }
    bool postgres() const { return GetParam() == TestEngine::PostgreSQL; }

    std::unique_ptr<FreshRegister> fresh_;
};

#define INSTANTIATE_REGISTER_ENGINES(suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(Engines, suite,                                                                          \
                             ::testing::Values(::tarnex::test::TestEngine::SQLite,                                    \
                                               ::tarnex::test::TestEngine::PostgreSQL),                               \
                             ::tarnex::test::EngineName)

// Cases that exist on one engine only.
#define INSTANTIATE_REGISTER_ENGINE(suite, engine)                                                                   \
    INSTANTIATE_TEST_SUITE_P(Engines, suite, ::testing::Values(::tarnex::test::TestEngine::engine),                   \
                             ::tarnex::test::EngineName)

// An image with every byte random.
ConfigurationImage RandomImage(std::mt19937& random);
// The defaults with one field set (asserts the value is taken).
void Set(ConfigurationImage& image, const std::string& field, const std::string& value);
std::string Get(const ConfigurationImage& image, const std::string& field);
// A new site holding `image` as version 1.
reg::Site AddSite(reg::Register& reg, const std::string& name, const ConfigurationImage& image,
                  const std::string& group = {});

// Every version of the site is there, numbered 1 to the newest without a gap, and
// loads whole. The number of versions.
int ExpectConsistent(reg::Register& reg, long long site);

// This test program, to run as a helper process (see RegisterTestMain.cpp).
std::string SelfPath();

} // namespace tarnex::test
