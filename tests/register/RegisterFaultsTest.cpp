// What goes wrong around the register: files that are something else, a newer program's
// schema, a program killed while it saves, a server that goes away, a disk that fills.
// Each gives its message and leaves the register as it was.
#include "RegisterTestSupport.h"
#include "image/OperatorText.h"
#include "register/Schema.h"
#include "register/SqlConnection.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace tarnex {
namespace {

using reg::Trouble;

class RegisterFaults : public test::RegisterEngines {};

std::string Poke(const test::FreshRegister& fresh, const std::string& sql)
{
    auto connection = reg::SqlConnection::Open(fresh.location());
    if (!connection.ok())
        return connection.error.message;
    const auto error = (*connection)->Exec(QString::fromStdString(sql));
    return error.message;
}

TEST_P(RegisterFaults, SomethingElseAtTheRegistersPlaceIsRefusedAndLeftAlone)
{
    std::string before;
    if (postgres()) {
        // Another program's database with a table of the same name.
        ASSERT_EQ(Poke(fresh(), "CREATE TABLE sites (x INTEGER)"), "");
    } else {
        std::ofstream(fresh().text()) << "name;address\nАптека;ул. Ленина, 5\n" << std::string(5000, 'x');
        before = test::ReadWhole(fresh().text());
    }
    const auto opened = reg::Register::Open(fresh().location());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error.kind, Trouble::NotADatabase);
    EXPECT_NE(opened.error.message.find(fresh().location().shown), std::string::npos) << opened.error.message;
    EXPECT_NE(opened.error.message.find("--register"), std::string::npos) << opened.error.message;
    if (!postgres()) {
        EXPECT_EQ(test::ReadWhole(fresh().text()), before);
    }

    // A folder where the file should be.
    if (!postgres()) {
        const auto folder = fresh().dir().file("folder.sqlite");
        std::filesystem::create_directory(folder);
        const auto refused = reg::Register::Open(*reg::ParseLocation(folder.string()).location);
        EXPECT_EQ(refused.error.kind, Trouble::NotADatabase) << refused.error.message;
    }
}

TEST_P(RegisterFaults, ANewerSchemaIsRefusedAndLeftUntouched)
{
    {
        auto reg = OpenRegister();
        ASSERT_TRUE(reg);
        ConfigurationImage image;
        ApplyDefaults(image);
        test::AddSite(*reg, "Объект", image);
    }
    ASSERT_EQ(Poke(fresh(), "UPDATE schema_version SET version = 7"), "");
    const auto opened = reg::Register::Open(fresh().location());
    ASSERT_FALSE(opened.ok());
    EXPECT_EQ(opened.error.kind, Trouble::NewerSchema);
    const std::string& message = opened.error.message;
    EXPECT_NE(message.find("7"), std::string::npos) << message;
    EXPECT_NE(message.find(std::to_string(reg::kSchemaVersion)), std::string::npos) << message;
    UseTextColumn(TextLanguage::English);
    const auto english = reg::Register::Open(fresh().location());
    UseTextColumn(TextLanguage::Russian);
    EXPECT_NE(english.error.message.find("newer program"), std::string::npos) << english.error.message;

    // Put back, the register opens with its site.
    ASSERT_EQ(Poke(fresh(), "UPDATE schema_version SET version = " + std::to_string(reg::kSchemaVersion)), "");
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    EXPECT_TRUE(reg->FindSite("Объект").ok());
}

// Starts the --commit-loop helper without a gate; its output through a pipe.
struct Child {
    pid_t pid = -1;
    std::FILE* out = nullptr;
};

Child StartHelper(const std::string& where, long long site, int rounds)
{
    int fds[2];
    if (::pipe(fds) != 0)
        return {};
    std::vector<std::string> words{test::SelfPath(), "--commit-loop", where, std::to_string(site), "connection.1.phone",
                                   std::to_string(rounds), "-"};
    std::vector<char*> argv;
    for (auto& w : words)
        argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], 1);
        ::close(fds[0]);
        ::close(fds[1]);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    return {pid, ::fdopen(fds[0], "r")};
}

TEST_P(RegisterFaults, AProgramKilledWhileSavingLeavesEveryVersionWhole)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    ConfigurationImage image;
    ApplyDefaults(image);
    const reg::Site site = test::AddSite(*reg, "Объект", image);
    std::mt19937 random(11);
    int saved = 1;
    for (int round = 0; round < 6; ++round) {
        Child child = StartHelper(fresh().text(), site.id, 100000);
        ASSERT_NE(child.out, nullptr);
        // Let it save a few versions, then kill it at some moment of the next one.
        const int lines = 1 + static_cast<int>(random() % 12);
        char line[512];
        int last = 0;
        for (int i = 0; i < lines && std::fgets(line, sizeof line, child.out) != nullptr; ++i)
            std::sscanf(line, "%*s %d", &last);
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 3000));
        ::kill(child.pid, SIGKILL);
        while (std::fgets(line, sizeof line, child.out) != nullptr)
            std::sscanf(line, "%*s %d", &last);
        std::fclose(child.out);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status));
        // Everything it reported saved is there, and nothing half.
        auto after = OpenRegister();
        ASSERT_TRUE(after);
        const int versions = test::ExpectConsistent(*after, site.id);
        EXPECT_GE(versions, last);
        EXPECT_GE(versions, saved);
        saved = versions;
    }
    EXPECT_GT(saved, 6);
}

INSTANTIATE_REGISTER_ENGINES(RegisterFaults);

std::vector<std::string> FileLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// A SQLite register on a small disk of its own (a tmpfs in a user and mount namespace,
// so no real disk fills) that fills up while versions are being saved.
class RegisterDiskFull : public test::RegisterEngines {};

TEST_P(RegisterDiskFull, ADiskThatFillsDuringSavesWritesNothingHalfAndSavesAgainOnceFreed)
{
    if (std::system("unshare -Urm true 2>/dev/null") != 0)
        GTEST_SKIP() << "this system lets no user namespace mount a small disk (unshare -Urm)";
    {
        auto reg = OpenRegister();
        ASSERT_TRUE(reg);
        ConfigurationImage image;
        ApplyDefaults(image);
        test::AddSite(*reg, "Объект", image);
    }
    const auto& dir = fresh().dir();
    std::filesystem::create_directory(dir.file("disk"));
    // Arguments: the mount point, this program, the register, the folder for results.
    const char* script = R"(set -e
disk=$1; helper=$2
# A sanitizer build's leak check cannot stop threads inside the namespace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
mount -t tmpfs -o size=384k tarnex "$disk"
cp "$3" "$disk/register.sqlite"
dd if=/dev/zero of="$disk/fill" bs=4096 2>/dev/null || true
# 64 KB left: the register opens, and the disk fills some saves later.
truncate -s -65536 "$disk/fill"
"$helper" --commit-loop "$disk/register.sqlite" 1 connection.1.phone 500 - > "$4/full.txt" || true
rm "$disk/fill"
"$helper" --commit-loop "$disk/register.sqlite" 1 connection.2.phone 1 - > "$4/freed.txt"
cp "$disk/register.sqlite" "$4/after.sqlite"
)";
    std::ofstream(dir.file("disk.sh")) << script;
    const std::string command = "unshare -Urm bash '" + dir.file("disk.sh").string() + "' '" +
                                dir.file("disk").string() + "' '" + test::SelfPath() + "' '" + fresh().text() + "' '" +
                                dir.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);

    const auto full = FileLines(dir.file("full.txt"));
    ASSERT_GE(full.size(), 2u);
    EXPECT_EQ(full.front().rfind("added ", 0), 0u) << full.front();
    EXPECT_NE(full.back().find("заполнен: ничего не записано"), std::string::npos) << full.back();
    const int before = static_cast<int>(full.size()) - 1;
    const auto freed = FileLines(dir.file("freed.txt"));
    ASSERT_EQ(freed.size(), 1u);
    EXPECT_EQ(freed[0].rfind("added ", 0), 0u) << freed[0];

    auto after = reg::Register::Open(*reg::ParseLocation(dir.file("after.sqlite").string()).location);
    ASSERT_TRUE(after.ok()) << after.error.message;
    EXPECT_EQ(test::ExpectConsistent(**after, 1), 1 + before + 1);
}

INSTANTIATE_REGISTER_ENGINE(RegisterDiskFull, SQLite);

mode_t RightsOf(const std::filesystem::path& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// The register in the program's data folder holds what the backups hold (SIM PINs,
// codes, key codes): it is the user's alone whatever the umask, and one an earlier
// version left open is tightened.
TEST(RegisterRights, TheDefaultRegisterIsTheUsersAloneWhateverTheUmask)
{
    const std::filesystem::path file = reg::DefaultRegisterFile();
    const reg::Location location = *reg::ParseLocation("").location;
    ASSERT_EQ(location.file, file);
    for (const bool openedBefore : {false, true}) {
        SCOPED_TRACE(openedBefore ? "left open by an earlier version" : "made now");
        if (openedBefore) {
            ::chmod(file.c_str(), 0644);
            ::chmod(file.parent_path().c_str(), 0777);
        }
        const mode_t mask = ::umask(0);
        auto reg = reg::Register::Open(location);
        ConfigurationImage image;
        ApplyDefaults(image);
        if (reg.ok())
            test::AddSite(**reg, openedBefore ? "Склад" : "Аптека", image); // the log files appear
        ::umask(mask);
        ASSERT_TRUE(reg.ok()) << reg.error.message;
        EXPECT_EQ(RightsOf(file.parent_path()), 0700u);
        for (const char* suffix : {"", "-wal", "-shm"}) {
            const std::filesystem::path made = file.string() + suffix;
            if (std::filesystem::exists(made)) {
                EXPECT_EQ(RightsOf(made), 0600u) << made;
            }
        }
    }
}

} // namespace
} // namespace tarnex
