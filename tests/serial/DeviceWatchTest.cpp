// Waiting for a device to come back: the wait ends on a change in the folder that holds
// the device's path (or the nearest folder that exists), on a change made before the
// watch began, and on Wake from another thread; it never returns on its own.
#include "serial/posix/DeviceWatch.h"

#include "support/TempDir.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <thread>

using namespace tarnex;
using namespace tarnex::test;
using namespace std::chrono_literals;
using Woken = DeviceWatch::Woken;
namespace fs = std::filesystem;

namespace {

// Runs the wait on its own thread so that the test can act while it waits.
struct Waiter {
    DeviceWatch watch;
    std::atomic<bool> done{false};
    Woken woken = Woken::Unwatchable;
    std::thread thread;

    void start(std::vector<std::string> paths, std::string before = {})
    {
        if (before.empty())
            before = DeviceWatch::Fingerprint(paths);
        thread = std::thread([this, paths = std::move(paths), before = std::move(before)] {
            woken = watch.WaitForChange(paths, before);
            done = true;
        });
    }
    ~Waiter()
    {
        if (thread.joinable()) {
            watch.Wake();
            thread.join();
        }
    }
};

void Touch(const fs::path& path)
{
    std::ofstream(path) << "x";
}

} // namespace

TEST(DeviceWatch, ALinkMadeAgainOrAFolderCreatedEndsTheWait)
{
    TempDir dir;
    // The link's own folder, and a folder that is not there yet (/dev/serial/by-id
    // before the first adapter): the wait sits on the nearest folder that exists.
    const std::string link = dir.file("tarnex-pty").string();
    const std::string deep = (dir.path() / "serial" / "by-id" / "usb-FTDI").string();
    Touch(dir.file("device"));
    for (const std::string& path : {link, deep}) {
        Waiter w;
        w.start({path});
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(w.done.load()) << path << ": returned without a change";
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        fs::create_symlink(dir.file("device"), path);
        ASSERT_TRUE(WaitUntil([&] { return w.done.load(); })) << path;
        w.thread.join();
        EXPECT_EQ(w.woken, Woken::Changed);
    }
}

TEST(DeviceWatch, AChangeBeforeTheWatchBeganEndsItAtOnce)
{
    TempDir dir;
    const std::string path = dir.file("ttyUSB0").string();
    const std::string absent = DeviceWatch::Fingerprint({path});
    Touch(path); // appears between the failed open and the wait
    DeviceWatch watch;
    EXPECT_EQ(watch.WaitForChange({path}, absent), Woken::Changed);
    // Permissions set afterwards (udev giving the node its group) count as a change.
    const std::string before = DeviceWatch::Fingerprint({path});
    fs::permissions(path, fs::perms::owner_read, fs::perm_options::replace);
    EXPECT_NE(DeviceWatch::Fingerprint({path}), before);
}

TEST(DeviceWatch, WakeEndsTheWaitFromAnotherThreadAndUnrelatedFoldersDoNot)
{
    TempDir watched, other;
    Waiter w;
    w.start({watched.file("ttyACM0").string()});
    Touch(other.file("noise"));
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(w.done.load());
    w.watch.Wake();
    ASSERT_TRUE(WaitUntil([&] { return w.done.load(); }));
    w.thread.join();
    EXPECT_EQ(w.woken, Woken::Wake);
}

namespace {

// Makes changes in `folder`, one every few milliseconds, until `done`: a wait on that
// folder ends on one of them whenever its watch is in place.
void ChangeUntilDone(const fs::path& folder, const std::atomic<bool>& done)
{
    for (int n = 0; !done.load() && n < 2500; ++n) {
        Touch(folder / ("noise-" + std::to_string(n)));
        std::this_thread::sleep_for(2ms);
    }
}

} // namespace

// The port dialog opened and closed while the port was open: two wake-ups that nobody
// waited for. They end the next wait, and only that one; the wait after it stays until
// something changes.
TEST(DeviceWatch, WakeUpsNobodyWaitedForEndOneWaitOnly)
{
    TempDir dir;
    Waiter w;
    w.watch.Wake();
    w.watch.Wake();
    const std::string path = dir.file("ttyUSB0").string();
    EXPECT_EQ(w.watch.WaitForChange({path}, DeviceWatch::Fingerprint({path})), Woken::Wake);

    w.start({path});
    ChangeUntilDone(dir.path(), w.done);
    ASSERT_TRUE(w.done.load());
    w.thread.join();
    EXPECT_EQ(w.woken, Woken::Changed) << "a wake-up was used twice";
}

// udev sets the node's group and mode after the node appears: waiting on a node that is
// there, a change of its permissions ends the wait, also when the port's path is a link
// in another folder (a /dev/serial/by-id name, an emulator's link).
TEST(DeviceWatch, APermissionChangeOfTheNodeEndsTheWait)
{
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link in another folder" : "the node itself");
        TempDir devices, links;
        const fs::path node = devices.file("ttyUSB0");
        Touch(node);
        fs::permissions(node, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::replace);
        const fs::path path = throughLink ? links.file("usb-FTDI-if00-port0") : node;
        if (throughLink)
            fs::create_symlink(node, path);

        Waiter w;
        w.start({path.string()});
        std::this_thread::sleep_for(100ms);
        EXPECT_FALSE(w.done.load()) << "returned without a change";
        fs::permissions(node, fs::perms::group_read | fs::perms::group_write, fs::perm_options::add);
        ASSERT_TRUE(WaitUntil([&] { return w.done.load(); }));
        w.thread.join();
        EXPECT_EQ(w.woken, Woken::Changed);
    }
}
