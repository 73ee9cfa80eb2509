// The whole editor in the real window: load an image, walk the tree from node 0 to 32
// as an operator does with the arrow key (every node change commits the old panel and
// fills the new one), go back to node 0, and see that nothing changed except the bits
// the panels are meant to correct. A second walk over the result changes nothing.
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
#include "support/WindowProbes.h"
#include "image/ClockFields.h"
#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/GeneralFields.h"
#include "image/InputFields.h"
#include "image/OutputFields.h"
#include "image/PerimeterFields.h"
#include "image/PowerFields.h"
#include "support/WindowTestSupport.h"

#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::Differences;
using tarnex::test::RandomImage;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

// Values that set off every correction at least once, on top of a random image.
void PlantEdgeCases(ConfigurationImage& image)
{
    auto main = [&](int at) -> Byte& { return image.MainEeprom[static_cast<std::size_t>(at)]; };
    const std::string password = "A.b c?9\x98";
    std::copy(password.begin(), password.end(), image.MainEeprom.begin() + 113);
    main(121) = 0x1F; // PIN "1", then digits after the end mark
    main(122) = 0x23;
    main(152) = '1'; // request code "1x2": not three digits
    main(153) = 'x';
    main(154) = '2';
    const std::string word("AB\0junk!", 8);
    std::copy(word.begin(), word.end(), image.MainEeprom.begin() + 143);
    main(151) = 0x77;
    main(135) = 0x80; // discharge level 0
    WriteBits(image, connection::TransportPriority(0), 2);
    WriteBits(image, connection::IncomingCall(1), 2);
    WriteBits(image, connection::CallDuration(2), 63);
    WriteBits(image, connection::Type(3), 1);
    image.ModemEeprom[static_cast<std::size_t>(ConnectionRecord::Offset(4))] = 0x12;
    image.ModemEeprom[static_cast<std::size_t>(ConnectionRecord::Offset(4) + 1)] = 0xB2; // shown as "1"
    image.FlashSaveArea[3] = 24; // hour 24
    image.FlashSaveArea[4] = 0xFD; // minute 61, both flags
    image.FlashSaveArea[5] = 0x2A; // 10 h, every day: cleared with the minutes
    WriteBits(image, perimeter::EntryDelay(1), 63);
    WriteBits(image, perimeter::LinkedInput(2, 5), 3);
    std::fill_n(image.TouchKeyEeprom.begin() + TouchKeyRecord::Offset(7), 8, Byte{0xFF});
    std::fill_n(image.TouchKeyEeprom.begin() + TouchKeyRecord::Offset(8), 8, Byte{0x00});
    WriteBits(image, input::Type(0), input::kTypeAnalogue);
    WriteWord(image, input::Multiplier(0), 0);
    WriteBits(image, input::Type(1), input::kTypeAnalogue);
    WriteWord(image, input::Multiplier(1), 5000);
    WriteBits(image, input::Type(2), input::kTypeDigital);
    WriteBits(image, input::ActiveLevel(2), 6);
    WriteBits(image, input::LowerBarrier(2), 200);
    WriteBits(image, input::UpperBarrier(2), 100);
    WriteFlag(image, input::MidPoint(2), true);
    WriteBits(image, input::Type(3), input::kTypeTemperature);
    WriteBits(image, output::PulseLength(6), 251);
}

// What showing and committing every panel does to an image, panel by panel. Every bit
// not named here must come back as it was.
ConfigurationImage AfterVisitingEveryPanel(const ConfigurationImage& before)
{
    ConfigurationImage x = before;

    // General panel. The SMS access code is written back as it was read, also the
    // characters its edit cannot show: closed up (no blanks), one 0x00, then 0xFF.
    WritePaddedTextField(x, general::kSmsCode, ReadPaddedTextField(before, general::kSmsCode));
    // Digit fields are stored again from the digits shown: the first empty nibble ends
    // the number, so anything after it becomes empty.
    for (BcdField f : {general::kSmsCentre, general::kSimPin, general::kDtmfCode})
        EncodeBcdDigits(x, f, DecodeBcdDigits(before, f));
    // The balance request code: three digits or, with any of them missing, "100".
    {
        auto code = Bytes(x, general::kBalanceRequestCode);
        if (!std::all_of(code.begin(), code.end(), [](Byte b) { return b >= '0' && b <= '9'; }))
            std::copy_n("100", 3, code.begin());
    }
    // The key word: zero-filled after its end, and its terminator at byte 151.
    {
        auto word = Bytes(x, general::kBalanceKeyWord);
        std::fill(std::find(word.begin(), word.end(), Byte{0}), word.end(), Byte{0});
        WriteBits(x, general::kBalanceKeyWordEnd, 0);
    }

    // Connections: phone numbers re-packed, every connection a voice connection, list
    // values without an item written as all ones, duration code 63 (no item) as 62.
    for (int k = 0; k < ConnectionRecord::kCount; ++k) {
        using namespace connection;
        EncodeBcdDigits(x, Phone(k), DecodeBcdDigits(before, Phone(k)));
        WriteBits(x, Type(k), kVoiceConnection);
        if (ReadBits(x, TransportPriority(k)) == 2)
            WriteBits(x, TransportPriority(k), 3);
        if (ReadBits(x, IncomingCall(k)) == 2)
            WriteBits(x, IncomingCall(k), 3);
        if (ReadBits(x, CallDuration(k)) == 63)
            WriteBits(x, CallDuration(k), 62);
    }

    // Clock: a time point holding an impossible time is cleared (hour byte 0 with its
    // day pattern, minutes 0); its two message flags stay.
    for (int j = 0; j < clocks::kTimePointCount; ++j)
        if (ReadBits(x, clocks::PointTimeHours(j)) > 23 || ReadBits(x, clocks::PointTimeMinutes(j)) > 59) {
            WriteBits(x, clocks::PointHourByte(j), 0);
            WriteBits(x, clocks::PointTimeMinutes(j), 0);
        }

    // Power: the discharge level spinner holds 1-80.
    WriteBits(x, power::kBatteryDischargeLevel,
              std::clamp(ReadBits(x, power::kBatteryDischargeLevel), unsigned{power::kBatteryDischargeLevelMin},
                         unsigned{power::kBatteryDischargeLevelMax}));

    // Perimeters: the delay spinner holds 0-60, linked-input code 3 shows cleared, and
    // a key slot marked empty by 0xFF is stored empty as 0x00.
    for (int k = 0; k < perimeter::kCount; ++k) {
        if (ReadBits(x, perimeter::EntryDelay(k)) > perimeter::kEntryDelayMax)
            WriteBits(x, perimeter::EntryDelay(k), perimeter::kEntryDelayMax);
        for (int n = 0; n < perimeter::kLinkedInputCount; ++n)
            if (ReadBits(x, perimeter::LinkedInput(k, n)) == 3)
                WriteBits(x, perimeter::LinkedInput(k, n), 0);
    }
    for (int key = 0; key < TouchKeyRecord::kCount; ++key)
        if (DecodeKeyCode(before, key) == std::string(16, ' '))
            EncodeKeyCode(x, key, "");

    // Inputs: rules 6 and 7 have no item (all ones), the barrier pair ends with lower <=
    // upper, an input that is not analogue gets the default multiplier and no mid point,
    // an analogue one a multiplier of 1-1000.
    for (int k = 0; k < InputRecord::kCount; ++k) {
        if (ReadBits(x, input::ActiveLevel(k)) == 6)
            WriteBits(x, input::ActiveLevel(k), 7);
        const unsigned lower = ReadBits(x, input::LowerBarrier(k));
        if (lower > ReadBits(x, input::UpperBarrier(k)))
            WriteBits(x, input::UpperBarrier(k), lower);
        if (ReadBits(x, input::Type(k)) != input::kTypeAnalogue) {
            WriteWord(x, input::Multiplier(k), static_cast<unsigned>(input::DefaultMultiplier(k)));
            WriteFlag(x, input::MidPoint(k), false);
        } else {
            WriteWord(x, input::Multiplier(k),
                      std::clamp(ReadWord(x, input::Multiplier(k)), unsigned{input::kMultiplierMin},
                                 unsigned{input::kMultiplierMax}));
        }
    }

    // Outputs: a pulse longer than 250 s is stored as 250 s.
    for (int k = 0; k < OutputRecord::kCount; ++k)
        if (ReadBits(x, output::PulseLength(k)) > output::kPulseMax)
            WriteBits(x, output::PulseLength(k), output::kPulseMax);

    return x;
}

class AllPanelsRoundTrip : public ::testing::Test {
protected:
    AllPanelsRoundTrip()
    {
        WindowOptions options;
        options.portOverride = std::string("/nonexistent/tty");
        options.dialogs = dialogs;
        window = std::make_unique<TForm1>(options);
        window->show();
    }
    // Through the window's own "open file" action, as an operator loads a configuration.
    void Load(const ConfigurationImage& image)
    {
        const std::filesystem::path path = folder.file("loaded.cnt");
        ASSERT_EQ(SaveConfigFile(image, path.string()).status, 0);
        dialogs->fileAnswers.push_back(QString::fromStdString(path.string()));
        window->FileOpen1Execute();
        ASSERT_TRUE(window->Image == image) << "the file did not load whole";
    }

    void Press(int key)
    {
        tarnex::test::StrikeKey(window->TreeView1, key);
    }

    // Down from node 0 to node 32, each panel in front in its turn, then Home to node 0
    // (which commits node 32).
    void WalkTheTree()
    {
        window->SelectNode(0);
        ASSERT_EQ(window->SelectedIndex(), 0);
        for (int n = 1; n < TForm1::kNodeCount; ++n) {
            Press(Qt::Key_Down);
            ASSERT_EQ(window->SelectedIndex(), n);
            ASSERT_EQ(window->PreviousNodeIndex, n);
            ASSERT_EQ(test::VisiblePanel(*window), window->PanelFor(n));
        }
        Press(Qt::Key_Home);
        ASSERT_EQ(window->SelectedIndex(), 0);
        ASSERT_EQ(window->PreviousNodeIndex, 0);
    }

    WorkingFolder folder;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<TForm1> window;
};

TEST_F(AllPanelsRoundTrip, WalkingEveryPanelChangesOnlyTheCorrectedBitsAndASecondWalkNothing)
{
    std::mt19937 random(20250301);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ConfigurationImage before = RandomImage(random);
        if (round == 0)
            PlantEdgeCases(before);
        if (round % 2 == 1) // sensible times, so that the time points come back as they were
            for (int j = 0; j < clocks::kTimePointCount; ++j) {
                WriteBits(before, clocks::PointTimeHours(j), static_cast<unsigned>(random() % 24));
                WriteBits(before, clocks::PointTimeMinutes(j), static_cast<unsigned>(random() % 60));
            }
        const ConfigurationImage expected = AfterVisitingEveryPanel(before);

        Load(before);
        WalkTheTree();
        ASSERT_TRUE(window->Image == expected) << "expected -> actual\n" << Differences(expected, window->Image);

        const ConfigurationImage once = window->Image;
        WalkTheTree();
        ASSERT_TRUE(window->Image == once) << "the second walk changed\n" << Differences(once, window->Image);
    }
}

TEST_F(AllPanelsRoundTrip, PlantedValuesComeBackAsTheirCorrections)
{
    std::mt19937 random(7);
    ConfigurationImage before = RandomImage(random);
    PlantEdgeCases(before);
    Load(before);
    WalkTheTree();
    const ConfigurationImage& after = window->Image;
    auto main = [&](int at) { return int{after.MainEeprom[static_cast<std::size_t>(at)]}; };

    EXPECT_EQ(ReadPaddedTextField(after, general::kSmsCode), "A.bc?9\x98");
    EXPECT_EQ(main(120), 0x00);
    EXPECT_EQ(main(121), 0x1F);
    EXPECT_EQ(main(122), 0xFF);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after.MainEeprom[152]), 3), "100");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&after.MainEeprom[143]), 9), std::string("AB\0\0\0\0\0\0\0", 9));
    EXPECT_EQ(main(135), 0x81);
    EXPECT_EQ(ReadBits(after, connection::TransportPriority(0)), 3u);
    EXPECT_EQ(ReadBits(after, connection::IncomingCall(1)), 3u);
    EXPECT_EQ(ReadBits(after, connection::CallDuration(2)), 62u);
    for (int k = 0; k < ConnectionRecord::kCount; ++k)
        EXPECT_EQ(ReadBits(after, connection::Type(k)), 0u) << k;
    EXPECT_EQ(after.FlashSaveArea[3], 0x00);
    EXPECT_EQ(after.FlashSaveArea[4], 0xC0);
    EXPECT_EQ(after.FlashSaveArea[5], 0x00);
    EXPECT_EQ(ReadBits(after, perimeter::EntryDelay(1)), 60u);
    EXPECT_EQ(ReadBits(after, perimeter::LinkedInput(2, 5)), 0u);
    for (int key : {7, 8})
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(after.TouchKeyEeprom[static_cast<std::size_t>(TouchKeyRecord::Offset(key) + i)], 0) << key;
    EXPECT_EQ(ReadWord(after, input::Multiplier(0)), 1u);
    EXPECT_EQ(ReadWord(after, input::Multiplier(1)), 1000u);
    EXPECT_EQ(ReadBits(after, input::ActiveLevel(2)), 7u);
    EXPECT_EQ(ReadBits(after, input::LowerBarrier(2)), 200u);
    EXPECT_EQ(ReadBits(after, input::UpperBarrier(2)), 200u);
    EXPECT_EQ(ReadWord(after, input::Multiplier(2)), 5u);
    EXPECT_FALSE(ReadFlag(after, input::MidPoint(2)));
    EXPECT_EQ(ReadWord(after, input::Multiplier(3)), 5u);
    EXPECT_EQ(ReadBits(after, output::PulseLength(6)), 250u);
}

// "Установить стандартную конфигурацию", then the walk: the defaults come back byte
// for byte, except the key word's terminator, which the defaults leave as it was and
// every commit of the general panel sets to 0.
TEST_F(AllPanelsRoundTrip, DefaultsComeBackWholeExceptTheKeyWordTerminator)
{
    std::mt19937 random(99);
    const ConfigurationImage loaded = RandomImage(random);
    for (bool overLoadedFile : {false, true}) {
        SCOPED_TRACE(overLoadedFile ? "defaults over a loaded file" : "defaults over the start-up image");
        if (overLoadedFile)
            Load(loaded);
        window->FileNew1Execute();
        const ConfigurationImage defaults = window->Image;

        ConfigurationImage expected = defaults;
        WriteBits(expected, general::kBalanceKeyWordEnd, 0);
        EXPECT_TRUE(AfterVisitingEveryPanel(defaults) == expected) << Differences(expected, AfterVisitingEveryPanel(defaults));

        WalkTheTree();
        EXPECT_TRUE(window->Image == expected) << "expected -> actual\n" << Differences(expected, window->Image);
    }
}

} // namespace
