// The single-instance lock lives only in a folder private to the user, so another user
// can neither keep the program from starting nor switch the guard off.
#include "app/SingleInstance.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex::app {
namespace {

namespace fs = std::filesystem;

// Sets (or, with nullopt, removes) an environment variable for one scope.
class ScopedEnv {
public:
    // Copies any current value into old_ before the change, since POSIX lets a later setenv
    // overwrite the string that getenv returned, and only then sets or removes the variable.
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    // Puts back the value seen at construction, or unsets the variable if it had none, so the next
    // test sees the environment it started with.
    ~ScopedEnv()
    {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }
    // Copying is deleted so that exactly one object restores each variable.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SingleInstance, WithoutARuntimeFolderTheLockGoesToAPrivateFolderInTheHome)
{
    test::TempDir home;
    // With both XDG folders removed, LockPath has only HOME left, which gives the expected path
    // under .cache.
    const ScopedEnv runtime("XDG_RUNTIME_DIR", std::nullopt);
    const ScopedEnv cache("XDG_CACHE_HOME", std::nullopt);
    const ScopedEnv homeVariable("HOME", home.path().string());

    const std::string path = SingleInstance::LockPath();
    EXPECT_EQ(path, (home.path() / ".cache/tarnex/tarnex.lock").string());
    // lstat does not follow a symbolic link, and masking with 07777 makes the check demand exactly
    // 0700 with no extra bits.
    struct stat st {};
    ASSERT_EQ(::lstat((home.path() / ".cache/tarnex").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0700u);

    // Two guards in one process are enough: while the first holds the lock, the second gets
    // HeldByAnother.
    SingleInstance first;
    SingleInstance second;
    EXPECT_EQ(first.Acquire(path), SingleInstance::Result::Acquired);
    EXPECT_EQ(second.Acquire(path), SingleInstance::Result::HeldByAnother);
}

TEST(SingleInstance, ALockFolderOthersCouldChangeIsRefused)
{
    test::TempDir dir;
    const fs::path shared = dir.file("shared");
    fs::create_directory(shared);
    // perms::all makes the folder 0777, writable by anyone, so it must be refused before any lock
    // file is created there.
    fs::permissions(shared, fs::perms::all);
    // The link points at the test's own folder, so a refusal here comes from the symbolic link
    // itself.
    fs::create_symlink(dir.path(), dir.file("link"));
    fs::create_directory(dir.file("private"));
    fs::permissions(dir.file("private"), fs::perms::owner_all);

    SingleInstance lock;
    EXPECT_EQ(lock.Acquire((shared / "tarnex.lock").string()), SingleInstance::Result::Failed);
    EXPECT_FALSE(fs::exists(shared / "tarnex.lock"));
    EXPECT_EQ(lock.Acquire((dir.file("link") / "tarnex.lock").string()), SingleInstance::Result::Failed);
    // Only root can hand the folder to nobody; under any other user this case is skipped.
    if (::geteuid() == 0) {
        if (const passwd* nobody = ::getpwnam("nobody")) {
            ASSERT_EQ(::chown(dir.file("private").c_str(), nobody->pw_uid, nobody->pw_gid), 0);
            EXPECT_EQ(lock.Acquire((dir.file("private") / "tarnex.lock").string()), SingleInstance::Result::Failed)
                << "another user's folder";
            // Ownership goes back to root, the user running this branch, so the last call meets an
            // owned 0700 folder and acquires.
            ASSERT_EQ(::chown(dir.file("private").c_str(), 0, 0), 0);
        }
    }
    EXPECT_EQ(lock.Acquire((dir.file("private") / "tarnex.lock").string()), SingleInstance::Result::Acquired);
}

} // namespace
} // namespace tarnex::app
