// The demonstration controller: its sample configuration and the life it gives the line.
#include "sim/DemoScenario.h"

#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/Field.h"
#include "image/InputFields.h"
#include "image/KeyFields.h"
#include "sim/ControllerSim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace tarnex;
using namespace tarnex::sim;

// The sample image is checked only through the same field readers the rest of the program uses,
// never by raw offsets.
TEST(DemoScenario, SampleConfigurationHasNamedInputsAPhoneAndTwoKeys)
{
    ConfigurationImage image = DemoConfiguration();
    EXPECT_EQ(ReadTextField(image, input::Name(0)), "\xC4\xE2\xE5\xF0\xFC"); // Дверь
    EXPECT_EQ(ReadBits(image, input::Type(3)), input::kTypeTemperature);
    EXPECT_EQ(DecodeBcdDigits(image, connection::Phone(0)), "+79161234567");
    EXPECT_EQ(DecodeKeyCode(image, 0), "01A2B3C4D5E6F701");
    EXPECT_EQ(DecodeKeyCode(image, 1), "01F0E1D2C3B4A502");
    // A key slot that was never filled decodes as sixteen spaces, so the sample holds only keys 0
    // and 1.
    EXPECT_EQ(DecodeKeyCode(image, 2), std::string(16, ' '));
    EXPECT_TRUE(ReadFlag(image, key::Perimeter(1, 0)));

    // Everything else is the defaults.
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    // Only FlashSaveArea is compared, so the sample's own fields must lie outside it or the
    // defaults would differ there.
    EXPECT_EQ(image.FlashSaveArea, defaults.FlashSaveArea);
}

TEST(DemoScenario, ModemRegistersAndKeysComeAndGo)
{
    SimSettings settings;
    settings.quiet = true;
    ControllerSim sim(settings);
    DemoScenario scenario(sim);
    std::set<std::string> states, keys;
    // Each tick is stepped once and then sampled through the "status" control command, so states
    // that last less than one tick are not seen.
    for (long tick = 0; tick < 420; ++tick) {
        scenario.Step(tick);
        const std::string status = sim.Control("status");
        // Nine characters are "network=" and one digit, so each distinct state lands in the set
        // once.
        states.insert(status.substr(status.find("network="), 9));
        const std::size_t key = status.find("key=");
        // If "key=" is the last field, find returns npos and substr clamps to the end of the line,
        // so the whole remainder is kept.
        keys.insert(status.substr(key, status.find(' ', key) - key));
    }
    // Exactly two states are seen over the run and no other value ever appears.
    EXPECT_EQ(states, (std::set<std::string>{"network=3", "network=4"}));
    // No key, a new one, one of the sample keys.
    EXPECT_EQ(keys.size(), 3u);
    EXPECT_TRUE(keys.count("key=none"));
    EXPECT_TRUE(keys.count("key=01A2B3C4D5E6F701")); // a sample key, at 35 s
}
