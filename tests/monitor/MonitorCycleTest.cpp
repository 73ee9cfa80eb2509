// The monitor cycle against a scripted line and a recording window: every check and
// text of the cycle, one cycle at a time on the test's thread.
#include "monitor/MainPanelControl.h"

#include "MonitorFakes.h"
#include "link/LinkCommands.h"
#include "image/TreeNodes.h"

#include <gtest/gtest.h>

#include <cerrno>

using namespace tarnex;
using namespace tarnex::test;
using Cycle = TMainPanelControl::Cycle;

namespace {

// Holds the fakes the monitor is built on. The monitor is declared last, so it is destroyed before
// the line, requests, view and dispatcher it was handed. The inline dispatcher runs each posted
// window task at once, so every view effect of a cycle is visible as soon as RunCycle returns.
struct MonitorFixture : ::testing::Test {
    ScriptedLine line;
    MonitorRequests requests;
    RecordingView view;
    InlineDispatcher dispatcher;
    std::unique_ptr<TMainPanelControl> monitor;

    void SetUp() override
    {
        MonitorOptions options;
        // A fixed computer clock keeps the clock panel text predictable. std::tm counts months
        // from 0 and years from 1900, so month 2 and year 124 mean March 2024, shown as "07.03.24
        // 09:05:03".
        options.localTime = [] {
            std::tm t{};
            t.tm_mday = 7;
            t.tm_mon = 2; // March
            t.tm_year = 124;
            t.tm_hour = 9;
            t.tm_min = 5;
            t.tm_sec = 3;
            return t;
        };
        monitor = std::make_unique<TMainPanelControl>(line, requests, view, dispatcher, options);
        // Every test starts with a controller that answers identify with state 4 and the default
        // version "QK.05.06". Tests that clear the replies or replace this entry change that.
        line.replies[LinkCommand::Identify] = IdentifyReply(4);
    }

    // Points both the request and the window at the same node, so the node polled and the panel
    // shown agree. Only the test that checks a reading against another input's panel sets them
    // apart.
    Cycle cycleAt(int node)
    {
        requests.SelectedNode = node;
        view.selectedNode = node;
        return monitor->RunCycle();
    }
};

TEST_F(MonitorFixture, StatusLineShowsEachNetworkState)
{
    // States 9 and 255 both fall to the unknown text, and the version field is expected to show
    // for every state.
    const std::vector<std::pair<int, std::string>> cases{
        {0, "Неверный PIN, карта заблокирована"}, {1, "Неверный PIN, осталась 1 попытка"},
        {2, "Неверный PIN, повторите ввод"},      {3, "Регистрация в сети..."},
        {4, "Зарегистрирован в сети. Ожидание..."}, {5, "Отсутствует SIM карта"},
        {9, "Неизвестное состояние"},              {255, "Неизвестное состояние"},
    };
    for (const auto& [state, text] : cases) {
        line.replies[LinkCommand::Identify] = IdentifyReply(state);
        cycleAt(0);
        EXPECT_EQ(view.status[3], text) << state;
        EXPECT_EQ(view.status[2], "QK.05.06") << state;
    }
}

// The window shows the PIN button while the SIM waits for its PIN: it learns the state
// with every status line, and that no state is known whenever the line says something else.
TEST_F(MonitorFixture, WindowLearnsTheNetworkStateOrThatNoneIsKnown)
{
    // -1 stands for "nothing reported yet", so it cannot be mistaken for a reported nullopt.
    const auto lastState = [this] { return view.networkStates.empty() ? std::optional<int>(-1) : view.networkStates.back(); };
    for (const int state : {0, 1, 2, 3, 4, 5, 255}) {
        line.replies[LinkCommand::Identify] = IdentifyReply(state);
        // Alternating between node 1 and node 12 shows that the state is reported whichever node
        // is polled.
        cycleAt(state % 2 == 0 ? 1 : 12);
        EXPECT_EQ(lastState(), state);
    }
    line.replies[LinkCommand::Identify] = IdentifyReply(2, "QK.05.07");
    cycleAt(1);
    EXPECT_EQ(lastState(), std::nullopt) << "unsupported version";

    // A good cycle first reports a known state, so the nullopt after it is a new report and not a
    // leftover.
    line.replies[LinkCommand::Identify] = IdentifyReply(2);
    cycleAt(1);
    line.replies.clear();
    cycleAt(1);
    EXPECT_EQ(lastState(), std::nullopt) << "no answer";

    line.replies[LinkCommand::Identify] = IdentifyReply(2);
    cycleAt(1);
    requests.PortDialogOpen = true;
    cycleAt(1);
    EXPECT_EQ(lastState(), std::nullopt) << "port dialog open";
    requests.PortDialogOpen = false;

    cycleAt(1);
    // EIO is one of the errors that closes the port, so the cycle after this one runs on a closed
    // line.
    line.failNextRead = EIO;
    cycleAt(1);
    EXPECT_EQ(lastState(), std::nullopt) << "device gone";
    cycleAt(1);
    EXPECT_EQ(lastState(), std::nullopt) << "port closed";
}

TEST_F(MonitorFixture, NetworkState255EndsTheCycleBeforeTheNodeExchange)
{
    // State 255 ends the cycle as NoController even at node 17, which otherwise reads an input,
    // yet it shows the same text as state 9.
    line.replies[LinkCommand::Identify] = IdentifyReply(255);
    EXPECT_EQ(cycleAt(17), Cycle::NoController);
    EXPECT_EQ(line.count(LinkCommand::ReadInput), 0);
    EXPECT_EQ(view.status[3], "Неизвестное состояние");
}

TEST_F(MonitorFixture, SilentControllerIsTriedThreeTimesThenReportedNotFound)
{
    line.replies.clear();
    // The version is set beforehand so the test can see that a silent controller clears it.
    view.status[2] = "QK.05.06";
    EXPECT_EQ(cycleAt(17), Cycle::NoController);
    EXPECT_EQ(line.count(LinkCommand::Identify), 3);
    EXPECT_EQ(line.count(LinkCommand::ReadInput), 0);
    EXPECT_EQ(view.status[3], "Контроллер не найден на COM2");
    EXPECT_EQ(view.status[2], "");
}

TEST_F(MonitorFixture, IdentifyRetriesWhenThe23rdCharacterIsNotCR)
{
    // An identify reply is ten bytes plus a checksum: 22 hex digits and a CR, 23 characters.
    // Replacing the last character keeps the length but loses the CR.
    std::string bad = IdentifyReply(4);
    bad.back() = '0';
    line.replies[LinkCommand::Identify] = bad;
    cycleAt(0);
    EXPECT_EQ(line.count(LinkCommand::Identify), 3);
    EXPECT_EQ(view.status[3], "Контроллер не найден на COM2");
}

TEST_F(MonitorFixture, DamagedIdentifyRepliesAreNotFound)
{
    // Hex digits 0-19 carry the ten frame bytes, so index 20 is the first checksum digit. Flipping
    // it between '0' and '1' leaves the content alone and breaks only the checksum.
    std::string badChecksum = IdentifyReply(4);
    badChecksum[20] = badChecksum[20] == '0' ? '1' : '0';
    const std::vector<std::string> replies{
        badChecksum,
        FrameLine({0x22, 4, 'Q', 'K', '.', '0', '5', '.', '0', '6'}), // another command byte
        IdentifyReply(4).substr(1),                                    // one short
    };
    for (const std::string& reply : replies) {
        line.replies[LinkCommand::Identify] = reply;
        line.clearWritten();
        EXPECT_EQ(cycleAt(0), Cycle::NoController) << reply;
        EXPECT_EQ(view.status[3], "Контроллер не найден на COM2") << reply;
    }
}

TEST_F(MonitorFixture, OtherVersionIsRefusedAndNoNodeExchangeFollows)
{
    // A ReadInput reply is scripted so that a reading would appear if the node exchange ran at
    // node 17; none does.
    line.replies[LinkCommand::Identify] = IdentifyReply(4, "QK.05.07");
    line.replies[LinkCommand::ReadInput] = FrameLine({0x34, 0, 99});
    EXPECT_EQ(cycleAt(17), Cycle::NoController);
    EXPECT_EQ(view.status[3], "Версия QK.05.07 не поддерживается");
    EXPECT_EQ(view.status[2], "QK.05.07");
    EXPECT_EQ(line.count(LinkCommand::ReadInput), 0);
    EXPECT_TRUE(view.readings.empty());
}

TEST_F(MonitorFixture, VersionEndsAtAZeroByte)
{
    // IdentifyReply pads the version to eight bytes with zeros, so "QK.05" arrives followed by
    // three zero bytes. The text shown stops at the first of them.
    line.replies[LinkCommand::Identify] = IdentifyReply(4, "QK.05");
    cycleAt(0);
    EXPECT_EQ(view.status[3], "Версия QK.05 не поддерживается");
    EXPECT_EQ(view.status[2], "QK.05");
}

TEST_F(MonitorFixture, ClosedPortShowsWhyItIsClosedAndWritesNothing)
{
    // An open error of 0 gives the same "not found" text as ENOENT.
    const std::pair<int, const char*> cases[] = {
        {0, " COM2 не найден."}, {ENOENT, " COM2 не найден."}, {EBUSY, " COM2 занят."}, {EACCES, " COM2 нет доступа."}};
    line.connected = false;
    for (const auto& [error, text] : cases) {
        line.openError = error;
        EXPECT_EQ(cycleAt(1), Cycle::PortClosed);
        EXPECT_EQ(view.status[3], text);
    }
    // Across all four cycles the closed port received no request line.
    EXPECT_TRUE(line.written().empty());
}

TEST_F(MonitorFixture, OpenPortDialogStopsAllPortTraffic)
{
    // The PIN request is raised too, to show that the dialog leaves it pending rather than taking
    // it.
    requests.PortDialogOpen = true;
    requests.PinSetRequested = true;
    EXPECT_EQ(cycleAt(1), Cycle::PortDialog);
    EXPECT_EQ(view.status[3], "Настройка COM порта...");
    EXPECT_TRUE(line.written().empty());
    EXPECT_TRUE(requests.PinSetRequested.load());
}

TEST_F(MonitorFixture, PortFailureInsideACycleEndsItAndTheNextCycleGoesOn)
{
    // EINVAL is not among the errors that close the port. The cycle ends PortFailed with the
    // not-found text, CloseVanished is never called, and the next cycle runs normally.
    line.failNextRead = EINVAL;
    EXPECT_EQ(cycleAt(0), Cycle::PortFailed);
    EXPECT_EQ(view.status[3], " COM2 не найден.");
    EXPECT_EQ(line.closedVanished, 0);
    EXPECT_EQ(cycleAt(0), Cycle::Done);
    EXPECT_EQ(view.status[3], "Зарегистрирован в сети. Ожидание...");
}

TEST_F(MonitorFixture, ADeviceThatWentAwayClosesThePortAndClearsTheVersion)
{
    // Each error is preceded by a good cycle, so the version is on show before the failure clears
    // it. connected is set back each round because CloseVanished cleared it.
    for (const int error : {EIO, ENODEV, ENXIO}) {
        line.connected = true;
        EXPECT_EQ(cycleAt(0), Cycle::Done);
        EXPECT_EQ(view.status[2], "QK.05.06");
        line.failNextRead = error;
        EXPECT_EQ(cycleAt(0), Cycle::PortClosed) << error;
        EXPECT_FALSE(line.connected);
        EXPECT_EQ(view.status[2], "");
        EXPECT_EQ(view.status[3], " COM2 не найден.");
    }
    // Three errors, three CloseVanished calls: each one closed the port once.
    EXPECT_EQ(line.closedVanished, 3);
}

TEST_F(MonitorFixture, PinRequestWaitsForNodeOne)
{
    // Scripts the 13-character echo of the EEPROM write, the registration answer, and a clock
    // reading for the cycle at node 10.
    line.replies[LinkCommand::WriteEepromBytes] = FrameLine({0x11, 0x79, 0x00, 0x04, 0x00});
    line.replies[LinkCommand::RegisterNetwork] = FrameLine({0x30});
    line.replies[LinkCommand::ReadClock] = FrameLine({0x31, 9, 3, 5, 7, 4});
    requests.PinSetRequested = true;

    // At node 10 the request is neither sent nor taken.
    cycleAt(10);
    EXPECT_EQ(line.count(LinkCommand::WriteEepromBytes), 0);
    EXPECT_TRUE(requests.PinSetRequested.load());

    cycleAt(1);
    const std::vector<std::string> written = line.written();
    // At least three lines are written: identify, the EEPROM write and the registration, with the
    // last two in that order. The write carries view.pin's four bytes after the same four leading
    // bytes its reply echoes.
    ASSERT_GE(written.size(), 3u);
    EXPECT_EQ(written[written.size() - 2], FrameLine({0x11, 0x79, 0x00, 0x04, 0x12, 0x34, 0xFF, 0xFF}));
    EXPECT_EQ(written.back(), FrameLine({0x30}));
    EXPECT_FALSE(requests.PinSetRequested.load());

    // Taken once: the next cycle at node 1 only identifies.
    line.clearWritten();
    cycleAt(1);
    EXPECT_EQ(line.count(LinkCommand::WriteEepromBytes), 0);
}

TEST_F(MonitorFixture, PinRequestStaysPendingWhileTheControllerIsAbsent)
{
    // With no answer to identify the cycle ends before the PIN step, so the request stays pending.
    line.replies.clear();
    requests.PinSetRequested = true;
    cycleAt(1);
    EXPECT_TRUE(requests.PinSetRequested.load());
    EXPECT_EQ(line.count(LinkCommand::WriteEepromBytes), 0);
}

TEST_F(MonitorFixture, WrongWriteEepromEchoStopsBeforeRegisterNetwork)
{
    // Each FrameLine adds one checksum byte, so four bytes give 10 hex digits plus CR, which is 11
    // characters. The register reply stays scripted, so only the echo check can keep registration
    // from going out.
    const std::vector<std::string> badReplies{
        FrameLine({0x11, 0x79, 0x00, 0x05, 0x00}), // count echo 5
        FrameLine({0x11, 0x78, 0x00, 0x04, 0x00}), // offset echo
        FrameLine({0x12, 0x79, 0x00, 0x04, 0x00}), // reply code
        FrameLine({0x11, 0x79, 0x00, 0x04}),       // 11 characters, not 13
    };
    line.replies[LinkCommand::RegisterNetwork] = FrameLine({0x30});
    for (const std::string& reply : badReplies) {
        line.replies[LinkCommand::WriteEepromBytes] = reply;
        line.clearWritten();
        // The request is raised again each round, so every case starts with a pending PIN request.
        requests.PinSetRequested = true;
        cycleAt(1);
        EXPECT_EQ(line.count(LinkCommand::WriteEepromBytes), 1) << reply;
        EXPECT_EQ(line.count(LinkCommand::RegisterNetwork), 0) << reply;
    }
}

TEST_F(MonitorFixture, ClockPanelShowsComputerAndControllerClocks)
{
    // The reply bytes after the code are shown as "05.03.09 07:04:00". The third, second and first
    // become day.month.year, the fourth and fifth become hours and minutes, and the seconds show
    // as 00.
    line.replies[LinkCommand::ReadClock] = FrameLine({0x31, 9, 3, 5, 7, 4});
    cycleAt(10);
    EXPECT_EQ(view.computerClock, "07.03.24 09:05:03");
    EXPECT_EQ(view.controllerClock, "05.03.09 07:04:00");
    // The read request is the single byte 0x32, while its reply starts with 0x31.
    EXPECT_EQ(line.written().back(), FrameLine({0x32}));
}

TEST_F(MonitorFixture, ClockReadIsSkippedWhileTheEditHasTheFocus)
{
    line.replies[LinkCommand::ReadClock] = FrameLine({0x31, 9, 3, 5, 7, 4});
    requests.ClockEditActive = true;
    cycleAt(10);
    EXPECT_EQ(line.count(LinkCommand::ReadClock), 0);
    // Nothing was read, so the controller clock keeps its blank mask.
    EXPECT_EQ(view.controllerClock, "  .  .     :  :00");
    EXPECT_EQ(view.computerClock, "07.03.24 09:05:03"); // the computer clock still runs
}

TEST_F(MonitorFixture, ClockSetComesBeforeTheReadAndIgnoresTheFocus)
{
    line.replies[LinkCommand::SetClock] = FrameLine({0x31, 24, 12, 31, 23, 59});
    line.replies[LinkCommand::ReadClock] = FrameLine({0x31, 9, 3, 5, 7, 4});
    requests.ClockEditActive = true;
    // The set goes out although the clock edit has the focus, and it takes the place of the read
    // in this cycle.
    requests.RequestClockSet(clocks::ParseClockText("31.12.24 23:59:00"));
    cycleAt(10);
    EXPECT_EQ(line.count(LinkCommand::ReadClock), 0);
    EXPECT_EQ(line.written().back(), FrameLine({0x31, 24, 12, 31, 23, 59}));
    EXPECT_EQ(view.controllerClock, "31.12.24 23:59:00");
    EXPECT_FALSE(requests.ClockSetRequested());
}

TEST_F(MonitorFixture, ClockRequestPendingAcrossATransferKeepsItsText)
{
    // The request was raised while another node was shown; then a transfer replaced
    // the monitor. The new monitor sends the time the operator asked for, not zeros.
    line.replies[LinkCommand::SetClock] = FrameLine({0x31, 24, 6, 15, 8, 30});
    // The request is raised at node 0, where no clock exchange happens, so it is still pending
    // when the monitor is replaced. The new monitor, built on the same MonitorRequests with
    // default options, finds the text there.
    requests.RequestClockSet(clocks::ParseClockText("15.06.24 08:30:00"));
    cycleAt(0);
    monitor = std::make_unique<TMainPanelControl>(line, requests, view, dispatcher);
    cycleAt(10);
    EXPECT_EQ(line.written().back(), FrameLine({0x31, 24, 6, 15, 8, 30}));
    EXPECT_EQ(view.controllerClock, "15.06.24 08:30:00");
}

TEST_F(MonitorFixture, EmptyClockTextSendsZeros)
{
    line.replies[LinkCommand::SetClock] = FrameLine({0x31, 0, 0, 0, 0, 0});
    // The blank mask parses to all zeros. They go out as five zero bytes and come back shown as
    // "00.00.00 00:00:00".
    requests.RequestClockSet(clocks::ParseClockText("  .  .     :  :00"));
    cycleAt(10);
    EXPECT_EQ(line.written().back(), FrameLine({0x31, 0, 0, 0, 0, 0}));
    EXPECT_EQ(view.controllerClock, "00.00.00 00:00:00");
}

TEST_F(MonitorFixture, ClockRepliesThatFailTheCheckChangeNothing)
{
    const std::vector<std::string> replies{
        FrameLine({0x32, 9, 3, 5, 7, 4}),          // the read's own code: not what comes back
        FrameLine({0x31, 9, 3, 5, 7}),             // short
    };
    // Either reply leaves the blank mask in place.
    for (const std::string& reply : replies) {
        line.replies[LinkCommand::ReadClock] = reply;
        cycleAt(10);
        EXPECT_EQ(view.controllerClock, "  .  .     :  :00") << reply;
    }
}

TEST_F(MonitorFixture, TouchKeyWithoutPresenceChangesNothing)
{
    // With presence byte 0 the reply is read, but the window is never told of a key.
    line.replies[LinkCommand::ReadTouchKey] = FrameLine({0x35, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    cycleAt(12);
    EXPECT_EQ(line.count(LinkCommand::ReadTouchKey), 1);
    EXPECT_TRUE(view.keyReads.empty());
    EXPECT_EQ(view.keys[1], std::string(16, ' '));
    EXPECT_TRUE(view.warnings.empty());
}

TEST_F(MonitorFixture, NewKeyGoesIntoTheFirstEmptyRowWithItsName)
{
    // Rows 1, 2, 3 and 5 are filled, so row 4 is the first empty row, and the key's name carries
    // that number.
    line.replies[LinkCommand::ReadTouchKey] = FrameLine({0x35, 1, 0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF});
    view.keys[1] = "0000000000000001";
    view.keys[2] = "0000000000000002";
    view.keys[3] = "0000000000000003";
    view.keys[5] = "0000000000000005";
    cycleAt(14);
    EXPECT_EQ(view.keys[4], "0123456789ABCDEF");
    EXPECT_EQ(view.names[4], "KEY4");
    EXPECT_EQ(view.keys[6], std::string(16, ' '));

    // Still held to the reader on the next cycles: the same touch, entered once and
    // never warned about.
    cycleAt(14);
    cycleAt(14);
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_EQ(view.keys[6], std::string(16, ' '));
    // The window hears every read: the first as a new touch and the rest as held. A held read
    // neither enters the key again nor warns.
    EXPECT_EQ(view.keyReads, (std::vector<std::string>{"0123456789ABCDEF|new", "0123456789ABCDEF|held",
                                                       "0123456789ABCDEF|held"}));
}

// Only a reply that says no key is at the reader ends a touch: a reply lost or damaged
// says nothing about the key, and a cycle at another node does not read it.
TEST_F(MonitorFixture, OnlyAReadWithoutAKeyEndsATouch)
{
    // Row 7 already holds this code, so the first read warns, and from then on the warning count
    // shows when a new touch began.
    const std::string held = FrameLine({0x35, 1, 0xA0, 0, 0, 0, 0, 0, 0, 0x0B});
    view.keys[7] = "A00000000000000B";
    line.replies[LinkCommand::ReadTouchKey] = held;
    cycleAt(12);
    ASSERT_EQ(view.warnings.size(), 1u);

    line.replies.erase(LinkCommand::ReadTouchKey); // no reply
    cycleAt(12);
    line.replies[LinkCommand::ReadTouchKey] = FrameLine({0x35, 0, 0xA0, 0, 0, 0, 0, 0, 0, 0x0B}).substr(1); // damaged
    cycleAt(12);
    cycleAt(17); // another node
    line.replies[LinkCommand::ReadTouchKey] = held;
    cycleAt(13);
    EXPECT_EQ(view.warnings.size(), 1u);

    // A reply with presence 0 ends the touch, so the same key read again is a new touch and warns
    // a second time.
    line.replies[LinkCommand::ReadTouchKey] = FrameLine({0x35, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    cycleAt(13);
    line.replies[LinkCommand::ReadTouchKey] = held;
    cycleAt(13);
    EXPECT_EQ(view.warnings.size(), 2u);
}

TEST_F(MonitorFixture, KeyAlreadyInTheTableGetsTheDuplicateMessage)
{
    line.replies[LinkCommand::ReadTouchKey] = FrameLine({0x35, 1, 0xA0, 0, 0, 0, 0, 0, 0, 0x0B});
    view.keys[7] = "A00000000000000B";
    cycleAt(12);
    ASSERT_EQ(view.warnings.size(), 1u);
    EXPECT_EQ(view.warnings[0],
              "Регистрация ключей Touch Memory|Ключ с кодом: A00000000000000B, уже внесен в таблицу");
    // A duplicate is only warned about; no empty row receives it.
    EXPECT_EQ(view.keys[1], std::string(16, ' '));
}

TEST_F(MonitorFixture, FullKeyTableTakesNoKeyAndGivesNoMessage)
{
    // Rows 1-48 get "00000000000000" followed by 11 to 58. Each code is sixteen characters, all
    // are distinct, and none equals the code read.
    line.replies[LinkCommand::ReadTouchKey] = FrameLine({0x35, 1, 9, 9, 9, 9, 9, 9, 9, 9});
    for (int row = 1; row <= 48; ++row)
        view.keys[static_cast<std::size_t>(row)] = "00000000000000" + std::to_string(10 + row);
    const std::vector<std::string> keys = view.keys;
    cycleAt(15);
    EXPECT_EQ(line.count(LinkCommand::ReadTouchKey), 1);
    EXPECT_TRUE(view.warnings.empty());
    EXPECT_EQ(view.keys, keys);
}

TEST_F(MonitorFixture, InputReadingIsShownForTheSelectedInput)
{
    // Node 19 asks for input 2, and the reply echoes input 2 with the raw value 200.
    line.replies[LinkCommand::ReadInput] = FrameLine({0x34, 2, 200});
    cycleAt(19);
    EXPECT_EQ(line.written().back(), FrameLine({0x34, 2}));
    EXPECT_EQ(view.readings, std::vector<int>{200});
    EXPECT_EQ(view.inputReads, std::vector<std::string>{"2:200"});
}

TEST_F(MonitorFixture, InputReplyForAnotherInputOrDamagedIsDropped)
{
    std::string badChecksum = FrameLine({0x34, 0, 50});
    badChecksum[5] = badChecksum[5] == '0' ? '1' : '0';
    // At node 17 the request is for input 0. A reply for input 1, one with code 0x33, or one whose
    // value digit was changed so the checksum no longer matches is dropped, and unlike a missing
    // reply it shows nothing at all.
    for (const std::string& reply : {FrameLine({0x34, 1, 50}), FrameLine({0x33, 0, 50}), badChecksum}) {
        line.replies[LinkCommand::ReadInput] = reply;
        cycleAt(17);
        EXPECT_TRUE(view.readings.empty()) << reply;
        EXPECT_TRUE(view.inputReads.empty()) << reply;
    }
}

TEST_F(MonitorFixture, MissingOrShortInputReplyShowsZero)
{
    // The reply for {0x34, 0, 50} is four bytes with its checksum: 8 hex digits and a CR. Cutting
    // it to 8 characters drops the CR.
    line.replies[LinkCommand::ReadInput] = FrameLine({0x34, 0, 50}).substr(0, 8);
    cycleAt(17);
    line.replies.erase(LinkCommand::ReadInput);
    cycleAt(17);
    std::string noCR = FrameLine({0x34, 0, 50});
    noCR.back() = 'A';
    line.replies[LinkCommand::ReadInput] = noCR;
    cycleAt(17);
    EXPECT_EQ(view.readings, (std::vector<int>{0, 0, 0}));
    // Zero is what the panel shows; the readings' history knows there was no answer.
    EXPECT_EQ(view.inputReads, (std::vector<std::string>{"0:-", "0:-", "0:-"}));
}

TEST_F(MonitorFixture, ReadingIsNotShownOnAnotherInputsPanelButKeptForItsInput)
{
    line.replies[LinkCommand::ReadInput] = FrameLine({0x34, 0, 77});
    // The monitor polls input 0 from the request while the window shows input 1's panel.
    requests.SelectedNode = NodeOf(PanelKind::Input, 0);
    view.selectedNode = NodeOf(PanelKind::Input, 1);
    monitor->RunCycle();
    EXPECT_TRUE(view.readings.empty());
    EXPECT_EQ(view.inputReads, std::vector<std::string>{"0:77"});
}

TEST_F(MonitorFixture, NodeExchangeIsASingleAttemptOnASilentLine)
{
    // Identify answers, the node's request does not: the next cycle asks again, so a
    // retry would only slow the monitor down.
    const std::pair<int, Byte> cases[] = {
        {NodeOf(PanelKind::Clock), LinkCommand::ReadClock},
        {NodeOf(PanelKind::Perimeter, 0), LinkCommand::ReadTouchKey},
        {NodeOf(PanelKind::Input, 0), LinkCommand::ReadInput},
    };
    // Only identify is scripted, so each node request goes unanswered, and the cycle still ends
    // Done after a single try.
    for (const auto& [node, command] : cases) {
        line.clearWritten();
        EXPECT_EQ(cycleAt(node), Cycle::Done) << node;
        EXPECT_EQ(line.count(command), 1) << node;
    }
}

TEST_F(MonitorFixture, OtherNodesOnlyIdentify)
{
    // For every node with no live function, only the identify line is written, and the monitor
    // reports that node as the one it polled.
    for (int node = 0; node < kTreeNodeCount; ++node) {
        if (LiveFunctionAt(node) != LiveFunction::None)
            continue;
        line.clearWritten();
        cycleAt(node);
        // CommandOf reads the first two hex digits of "21DF\r" as 0x21, the identify command.
        EXPECT_EQ(line.written(), std::vector<std::string>{"21DF\r"}) << node;
        EXPECT_EQ(monitor->PolledNodeIndex(), node);
    }
}

} // namespace
