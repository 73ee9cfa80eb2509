/*
 * Supplies a non-root identity, gives files to it, and runs work in a forked child under it,
 * returning the child's exit code.
 */
#include "support/OrdinaryUser.h"

#include <cerrno>
#include <grp.h>
#include <pwd.h>
#include <system_error>
#include <sys/wait.h>
#include <unistd.h>

namespace tarnex::test {

namespace {

// Exit code of a child that could not switch users; work that itself returns 99 also reads as
// failure.
constexpr int kCannotBecomeUser = 99;

} // namespace

std::optional<OrdinaryUser> FindOrdinaryUser()
{
    // When not root, the current effective ids already serve; as root the nobody account is used,
    // or nullopt when it does not exist.
    if (::geteuid() != 0)
        return OrdinaryUser{::geteuid(), ::getegid()};
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr)
        return std::nullopt;
    return OrdinaryUser{nobody->pw_uid, nobody->pw_gid};
}

void GiveTo(const std::filesystem::path& path, const OrdinaryUser& user)
{
    // lchown changes a symlink itself, not its target; nothing happens when the user is already
    // the effective one.
    if (user.uid != ::geteuid() && ::lchown(path.c_str(), user.uid, user.gid) != 0)
        throw std::filesystem::filesystem_error("chown", path, std::error_code(errno, std::generic_category()));
}

std::optional<int> RunAs(const OrdinaryUser& user, const std::function<int()>& work)
{
    const pid_t child = ::fork();
    if (child < 0)
        return std::nullopt;
    if (child == 0) {
        // Groups and gid are dropped before uid, since after setuid the child may no longer change
        // them.
        if (::geteuid() != user.uid && (::setgroups(0, nullptr) != 0 || ::setgid(user.gid) != 0 ||
                                         ::setuid(user.uid) != 0))
            ::_exit(kCannotBecomeUser);
        ::_exit(work());
    }
    int status = 0;
    // Fork failure, a child ended by a signal or a failed switch all give nullopt.
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) == kCannotBecomeUser)
        return std::nullopt;
    return WEXITSTATUS(status);
}

} // namespace tarnex::test
