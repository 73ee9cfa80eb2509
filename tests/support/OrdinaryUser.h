#pragma once
// Permission tests that must hold when the suite runs as root (as CI runs it), where
// the kernel would let root through: the case runs in a forked child as an ordinary
// user, the test's own user or 'nobody' when that is root.
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/types.h>

namespace tarnex::test {

struct OrdinaryUser {
    uid_t uid;
    gid_t gid;
};

// The user the child will run as; nullopt when running as root without a 'nobody'.
std::optional<OrdinaryUser> FindOrdinaryUser();

// Hands `path` to `user` (a no-op when that is the test's own user).
void GiveTo(const std::filesystem::path& path, const OrdinaryUser& user);

// Runs `work` in a child as `user` and returns its result (0-98), or nullopt when the
// child could not become that user or did not end normally.
std::optional<int> RunAs(const OrdinaryUser& user, const std::function<int()>& work);

} // namespace tarnex::test
