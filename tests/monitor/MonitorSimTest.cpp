// The monitor cycle against tarnex-sim on a real pseudo-terminal (unpaced): what the
// controller sees and what the window shows. Each cycle costs the 305 ms pacing read.
#include "monitor/MainPanelControl.h"

#include "MonitorFakes.h"
#include "support/OpenPort.h"

#include <gtest/gtest.h>

using namespace tarnex;
using namespace tarnex::test;
using Cycle = TMainPanelControl::Cycle;

namespace {

// The simulated controller sits behind a real pseudo-terminal, and sim and port refer into the
// SimPort. The monitor, declared last, is built with default options on the real port and
// destroyed before it.
struct SimMonitor : ::testing::Test {
    SimPort line{{"--fast", "--quiet"}};
    SimProcess& sim = line.sim;
    TComPort& port = line.port;
    MonitorRequests requests;
    RecordingView view;
    InlineDispatcher dispatcher;
    TMainPanelControl monitor{port, requests, view, dispatcher};

    Cycle cycleAt(int node)
    {
        requests.SelectedNode = node;
        view.selectedNode = node;
        return monitor.RunCycle();
    }
};

TEST_F(SimMonitor, StatusLineFollowsTheControllersNetworkState)
{
    for (const auto& [state, text] : std::vector<std::pair<int, std::string>>{
             {4, "Зарегистрирован в сети. Ожидание..."}, {5, "Отсутствует SIM карта"}, {9, "Неизвестное состояние"}}) {
        // The control reply must start with "ok", so a rejected setting fails the test here rather
        // than in the text checks below.
        ASSERT_EQ(sim.control("set network " + std::to_string(state)).substr(0, 2), "ok");
        EXPECT_EQ(cycleAt(0), Cycle::Done);
        EXPECT_EQ(view.status[3], text);
        EXPECT_EQ(view.status[2], "QK.05.06");
    }
}

TEST_F(SimMonitor, SilentControllerIsNotFoundAfterThreeAttempts)
{
    sim.control("fault no-reply");
    EXPECT_EQ(cycleAt(17), Cycle::NoController);
    // The not-found text names the port, here the pseudo-terminal's device path.
    EXPECT_EQ(view.status[3], "Контроллер не найден на " + sim.device());
    EXPECT_EQ(view.status[2], "");
    EXPECT_EQ(sim.count("identify"), 3);
    EXPECT_EQ(sim.count("input"), 0);
}

TEST_F(SimMonitor, UnsupportedVersionStopsTheCycle)
{
    sim.control("set version QK.05.07");
    EXPECT_EQ(cycleAt(17), Cycle::NoController);
    EXPECT_EQ(view.status[3], "Версия QK.05.07 не поддерживается");
    EXPECT_EQ(view.status[2], "QK.05.07");
    EXPECT_EQ(sim.count("input"), 0);
}

TEST_F(SimMonitor, AClosedPortIsOpenedAgainWhileItsDeviceIsThere)
{
    // Closing the port first shows that the cycle opens it again by itself before identifying.
    port.Close();
    EXPECT_EQ(cycleAt(0), Cycle::Done);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(view.status[2], "QK.05.06");

    // A port that will not open writes nothing.
    port.Close();
    port.SetPort("/nonexistent/ttyUSB7");
    EXPECT_EQ(cycleAt(1), Cycle::PortClosed);
    EXPECT_EQ(view.status[3], " /nonexistent/ttyUSB7 не найден.");
    // The single identify comes from the first cycle; the port that failed to open sent nothing.
    EXPECT_EQ(sim.count("identify"), 1);
}

TEST_F(SimMonitor, PinGoesToTheControllerOnlyAtNodeOne)
{
    view.pin = {0x12, 0x34, 0xFF, 0xFF};
    requests.PinSetRequested = true;
    cycleAt(10);
    EXPECT_EQ(sim.count("eeprom"), 0);
    cycleAt(1);
    EXPECT_EQ(sim.count("eeprom"), 1);
    EXPECT_EQ(sim.count("register"), 1);
    // The four bytes at that simulator address, read as hex digits, are view.pin.
    EXPECT_EQ(sim.peek(0x108 + 0x79, 4), "1234FFFF");
    // Registration shows in the state of the next cycle.
    cycleAt(1);
    EXPECT_EQ(view.status[3], "Регистрация в сети...");
}

TEST_F(SimMonitor, BadWriteEepromEchoSkipsRegistration)
{
    sim.control("fault wrong-echo 1 eeprom");
    requests.PinSetRequested = true;
    cycleAt(1);
    EXPECT_EQ(sim.count("eeprom"), 1);
    EXPECT_EQ(sim.count("register"), 0);
}

TEST_F(SimMonitor, ClockIsSetThenReadBack)
{
    requests.RequestClockSet(clocks::ParseClockText("24.12.31 23:59:00"));
    cycleAt(10);
    EXPECT_EQ(sim.count("setclock"), 1);
    // The set takes the place of the read in its cycle, and the controller clock shows the time
    // that was set.
    EXPECT_EQ(sim.count("readclock"), 0);
    EXPECT_EQ(view.controllerClock, "24.12.31 23:59:00");
    // The computer clock comes from the default clock here, so only its 17-character length is
    // checked.
    EXPECT_EQ(view.computerClock.size(), 17u);

    requests.ClockEditActive = true;
    cycleAt(10);
    EXPECT_EQ(sim.count("readclock"), 0);

    requests.ClockEditActive = false;
    cycleAt(10);
    EXPECT_EQ(sim.count("readclock"), 1);
    // The simulator's clock has run since the set, so only the date part is compared.
    EXPECT_EQ(view.controllerClock.substr(0, 9), "24.12.31 ");
}

// A key stays on the reader for several cycles: it is entered once and warned about
// once per touch. Taken away (a cycle that reads no key) and held again, it is a new
// touch; so is another key put on in its place.
TEST_F(SimMonitor, KeyHeldToTheReaderIsEnteredOnceAndWarnedOncePerTouch)
{
    const std::string duplicate = "Регистрация ключей Touch Memory|Ключ с кодом: 0A1B2C3D4E5F6071, уже внесен в таблицу";
    view.keys[1] = "1111111111111111";
    cycleAt(12);
    EXPECT_EQ(view.keys[2], std::string(16, ' '));

    sim.control("key 0A1B2C3D4E5F6071");
    for (int cycle = 0; cycle < 3; ++cycle)
        cycleAt(13);
    EXPECT_EQ(view.keys[2], "0A1B2C3D4E5F6071");
    EXPECT_EQ(view.names[2], "KEY2");
    EXPECT_EQ(view.keys[3], std::string(16, ' '));
    EXPECT_TRUE(view.warnings.empty()) << "the key just entered, still on the reader";

    sim.control("key none");
    cycleAt(13);
    sim.control("key 0A1B2C3D4E5F6071");
    for (int cycle = 0; cycle < 3; ++cycle)
        cycleAt(12);
    EXPECT_EQ(view.warnings, std::vector<std::string>{duplicate}) << "touched again: one warning";

    sim.control("key 1111111111111111");
    cycleAt(12);
    sim.control("key 0A1B2C3D4E5F6071");
    cycleAt(12);
    cycleAt(12);
    // Key 1111111111111111 is already in row 1 and warns. Putting 0A1B2C3D4E5F6071 back is a new
    // touch and warns again, while the held cycle after it adds nothing.
    ASSERT_EQ(view.warnings.size(), 3u) << "each key put on in turn is a touch of its own";
    EXPECT_EQ(view.warnings[2], duplicate);
    // There are 1 + 3 + 1 + 3 + 1 + 2 cycles at nodes 12 and 13, and each reads the key once: 11
    // reads.
    EXPECT_EQ(sim.count("key"), 11);
}

TEST_F(SimMonitor, InputReadingsWithDroppedAndMissingReplies)
{
    sim.control("set input 3 201");
    cycleAt(19);
    sim.control("fault wrong-echo 1 input");
    cycleAt(19);
    sim.control("fault short-reply 1 input");
    cycleAt(19);
    // The wrong echo is dropped and shows nothing, while the short reply shows 0, so three cycles
    // leave two readings.
    EXPECT_EQ(view.readings, (std::vector<int>{201, 0}));
}

} // namespace
