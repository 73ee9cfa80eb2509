/*
 * Gives the register tests a fresh register on either engine. For SQLite it is a file in a
 * temporary folder; for PostgreSQL it is a newly created database on the server whose superuser
 * connection string comes from TARNEX_TEST_POSTGRES. The fixture's SetUp skips PostgreSQL runs
 * that have no server, then builds a FreshRegister for the case, and OpenRegister opens it through
 * reg::Register. The remaining helpers make random or edited images, add sites, and check that a
 * site's history is numbered without gaps.
 */
#include "RegisterTestSupport.h"

#include "image/FieldCatalogue.h"
#include "register/SqlConnection.h"

#include <atomic>
#include <climits>
#include <cstdlib>
#include <unistd.h>

namespace tarnex::test {

namespace {

// Counts the PostgreSQL databases made by this process; with the process id it names each one
// uniquely (tarnex_t4242_1, then tarnex_t4242_2), so test processes sharing one server do not
// collide.
std::atomic<int> databases{0};

std::string Variable(const char* name)
{
    // An unset variable reads as empty, which every caller here treats as "not given".
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// The admin connection string with another database and role.
std::string Connection(const std::string& database, const std::string& role = "postgres")
{
    std::string text = PostgresAdmin();
    // Each key is replaced where it stands, its value running to the next space or the end, or
    // appended when absent: "host=h user=postgres" with database d becomes "host=h user=postgres
    // dbname=d". This relies on the admin string being keyword=value pairs separated by spaces.
    for (const auto& [key, value] : {std::pair<std::string, std::string>{"dbname=", database}, {"user=", role}}) {
        const auto at = text.find(key);
        if (at == std::string::npos) {
            text += " " + key + value;
            continue;
        }
        const auto end = text.find(' ', at);
        text.replace(at, (end == std::string::npos ? text.size() : end) - at, key + value);
    }
    return text;
}

} // namespace

std::string EngineName(const ::testing::TestParamInfo<TestEngine>& info)
{
    return info.param == TestEngine::SQLite ? "SQLite" : "PostgreSQL";
}

std::string PostgresAdmin()
{
    return Variable("TARNEX_TEST_POSTGRES");
}

std::string AdminSql(const std::string& sql, const std::string& database)
{
    // Parse, connect and execution failures all come back as text, so an empty result is the only
    // success.
    const auto location = reg::ParseLocation(Connection(database));
    if (!location.location)
        return location.error;
    auto connection = reg::SqlConnection::Open(*location.location);
    if (!connection.ok())
        return connection.error.message;
    const auto error = (*connection)->Exec(QString::fromStdString(sql));
    return error ? error.message : std::string();
}

bool ControlServer(const std::string& what)
{
    const std::string control = Variable("TARNEX_TEST_POSTGRES_CONTROL");
    // False both when no control script is named and when the script exits with a non-zero status.
    return !control.empty() && std::system(("bash '" + control + "' " + what).c_str()) == 0;
}

FreshRegister::FreshRegister(TestEngine engine) : engine_(engine)
{
    // SQLite needs no server: the register text is just a path inside this object's own temporary
    // folder, which goes away with it.
    if (engine == TestEngine::SQLite) {
        text_ = dir_.file("register.sqlite").string();
        return;
    }
    database_ = "tarnex_t" + std::to_string(::getpid()) + "_" + std::to_string(++databases);
    const std::string error = AdminSql("CREATE DATABASE " + database_);
    // Throwing fails the test's SetUp; a constructor that throws does not run the destructor, so
    // no DROP is attempted.
    if (!error.empty())
        throw std::runtime_error(error);
    // The register reaches the new database as the admin role; asRole gives the same database
    // under another user.
    text_ = Connection(database_);
}

FreshRegister::~FreshRegister()
{
    // Only PostgreSQL registers set database_; WITH (FORCE) ends connections still open to the
    // database so the drop is not blocked by a leftover register.
    if (!database_.empty())
        AdminSql("DROP DATABASE IF EXISTS " + database_ + " WITH (FORCE)");
}

reg::Location FreshRegister::location() const
{
    // text_ is built by this class from a path or the admin string, so its parse result is
    // dereferenced without a check.
    return *reg::ParseLocation(text_).location;
}

std::string FreshRegister::asRole(const std::string& role) const
{
    return Connection(database_, role);
}

void RegisterEngines::SetUp()
{
    // The PostgreSQL case is skipped rather than failed; GTEST_SKIP returns from SetUp, leaving
    // fresh_ null, which is why RegisterWindow::SetUp checks IsSkipped before opening anything.
    if (postgres() && PostgresAdmin().empty())
        GTEST_SKIP() << "no PostgreSQL server given (scripts/postgres-cluster.sh run ... sets TARNEX_TEST_POSTGRES)";
    fresh_ = std::make_unique<FreshRegister>(GetParam());
}

std::unique_ptr<reg::Register> RegisterEngines::OpenRegister()
{
    // Each call opens a separate connection to the same register, so a test can hold several at
    // once (RegisterWindow keeps one as other_).
    auto opened = reg::Register::Open(fresh_->location());
    EXPECT_TRUE(opened.ok()) << opened.error.message;
    // Null after a failed open, the failure already recorded by the EXPECT above.
    return opened.ok() ? std::move(*opened) : nullptr;
}

ConfigurationImage RandomImage(std::mt19937& random)
{
    ConfigurationImage image;
    std::uniform_int_distribution<int> byte(0, 255);
    // The same seed and the same order of calls give the same images, so tests can compare against
    // what they generated.
    for (AreaId area : kFileOrder)
        for (auto& b : image.area(area))
            b = static_cast<Byte>(byte(random));
    return image;
}

void Set(ConfigurationImage& image, const std::string& field, const std::string& value)
{
    const CatalogueField* f = FindField(field);
    // ASSERT_* only return from this void helper; the caller keeps running, but the failure is
    // recorded.
    ASSERT_NE(f, nullptr) << field;
    Refusal reason;
    const auto parsed = ParseValue(*f, value, reason);
    ASSERT_TRUE(parsed) << field << ": " << reason;
    ASSERT_EQ(SetField(image, *f, *parsed).Text(), "") << field;
}

std::string Get(const ConfigurationImage& image, const std::string& field)
{
    const CatalogueField* f = FindField(field);
    // "?" stands for an unknown field name, so a misspelt field shows up as a mismatch instead of
    // a null dereference.
    return f != nullptr ? FormatValue(*f, f->get(image)) : "?";
}

reg::Site AddSite(reg::Register& reg, const std::string& name, const ConfigurationImage& image, const std::string& group)
{
    reg::Site details;
    details.name = name;
    details.group = group;
    auto added = reg.AddSite(details, image, reg::VersionAction::Saved, "");
    EXPECT_TRUE(added.ok()) << added.error.message;
    // A default Site after a failure, so the caller gets no usable id.
    return added.ok() ? *added : reg::Site{};
}

int ExpectConsistent(reg::Register& reg, long long site)
{
    const auto owner = reg.SiteById(site);
    EXPECT_TRUE(owner.ok()) << owner.error.message;
    const auto history = reg.History(site);
    EXPECT_TRUE(history.ok()) << history.error.message;
    if (!owner.ok() || !history.ok())
        return -1;
    // Versions must come back as 1, 2, 3…; a history of 1, 2, 4 fails at the third entry, and each
    // listed version must also load.
    int number = 0;
    for (const auto& v : *history) {
        EXPECT_EQ(v.number, ++number);
        const auto version = reg.GetVersion(site, v.number);
        EXPECT_TRUE(version.ok()) << "version " << v.number << ": " << version.error.message;
    }
    // The site's head must equal the count: with three versions it must be 3.
    EXPECT_EQ(owner->head, number);
    return number;
}

std::string SelfPath()
{
    char path[PATH_MAX];
    // One byte is held back and readlink adds no terminator, so the returned length builds the
    // string; an error gives an empty path.
    const auto n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    return n > 0 ? std::string(path, static_cast<std::size_t>(n)) : std::string();
}

} // namespace tarnex::test
