// Waiting for a closed port's device: every change from the moment an open begins to
// look for the device ends the next wait, also one made while that open is failing
// (udev makes an adapter's tty node and its stable link one after the other).
#include "serial/ComPort.h"

#include "support/PtyPair.h"
#include "support/TempDir.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <functional>
#include <thread>
#include <utility>

using namespace tarnex;
using namespace tarnex::test;
namespace fs = std::filesystem;

namespace {

// Runs `duringOpen` once, while the next open is under way.
class PortWithAStep : public TComPort {
public:
    std::function<void()> duringOpen;

protected:
    void OpenDevice(const std::string& path) override
    {
        if (auto step = std::exchange(duringOpen, nullptr))
            step();
        TComPort::OpenDevice(path);
    }
};

// True when the port's wait for its device ends by itself; a wait that does not is
// woken so that the test can go on.
bool WaitEndsByItself(TComPort& port)
{
    std::atomic<bool> done{false};
    std::thread waiter([&] {
        port.WaitForDevice();
        done = true;
    });
    const bool ended = WaitUntil([&] { return done.load(); });
    if (!ended)
        port.WakeWaits();
    waiter.join();
    return ended;
}

} // namespace

TEST(PortWait, ADeviceThatAppearsWhileAnOpenFailsEndsTheNextWait)
{
    TempDir dir;
    const fs::path link = dir.file("tarnex-pty");
    const fs::path byId = dir.path() / "serial" / "by-id";
    const fs::path stable = byId / "usb-FTDI_FT232R_USB_UART_A10K5XYZ-if00-port0";
    fs::create_directories(byId);
    PtyPair pty;
    fs::create_symlink(pty.slavePath(), link);
    fs::create_symlink(pty.slavePath(), stable);
    PortWithAStep port;
    port.StableLinkFolder = byId.string();
    port.SetPort(link.string());
    port.Open();
    ASSERT_EQ(port.Identity(), stable.string());

    // Pulled: both links go. Plugged in again: the stable link appears while the open
    // tries the port's own name, which does not come back.
    port.CloseVanished();
    fs::remove(link);
    fs::remove(stable);
    port.duringOpen = [&] { fs::create_symlink(pty.slavePath(), stable); };
    EXPECT_THROW(port.Open(), EComPort);

    EXPECT_TRUE(WaitEndsByItself(port)) << "the wait missed the link made during the failed open";
    port.Open();
    EXPECT_TRUE(port.Connected());
}
