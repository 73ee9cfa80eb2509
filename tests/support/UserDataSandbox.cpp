// Linked into every test program: the user data folder (backups, journal) points into
// a temporary folder of the test process, so that no test and no program it starts
// writes into the real ~/.local/share. Removed when the process ends. The programs
// speak their source language, Russian, whatever the desktop's locale; a test that
// wants English says so.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <unistd.h>

namespace {

class UserDataSandbox {
public:
    UserDataSandbox()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tarnex-test-data-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        path_ = pattern;
        ::setenv("XDG_DATA_HOME", path_.c_str(), 1);
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
            ::unsetenv(name);
        ::setenv("LANG", "C.UTF-8", 1);
    }
    ~UserDataSandbox()
    {
        // Only the process that made it removes it (forked children end with _exit).
        if (::getpid() == owner_) {
            std::error_code ec;
            std::filesystem::remove_all(path_, ec);
        }
    }

private:
    std::filesystem::path path_;
    pid_t owner_ = ::getpid();
};

const UserDataSandbox sandbox;

} // namespace
