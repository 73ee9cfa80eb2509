#pragma once
// Power and indication settings: MainEeprom bytes 134, 135 and 142, each named after its
// catalogue name ("power.battery.discharge_level" is kBatteryDischargeLevel).
#include "image/Field.h"

namespace tarnex::power {

// Byte 134: external power.
// Averaging time of the power signal: index i means 2^(i+1) seconds.
constexpr BitField kExternalAveragingTime{AreaId::Main, 134, 0, 3};
// Report a loss of external power.
constexpr BitField kExternalFaultMessage{AreaId::Main, 134, 3, 1};
// Least interval between power messages: index i means 2^(i+1) minutes.
constexpr BitField kExternalMessageInterval{AreaId::Main, 134, 4, 3};
// Report the return of external power.
constexpr BitField kExternalRecoveryMessage{AreaId::Main, 134, 7, 1};

// The length an item of either list stands for: 2^(item+1) (seconds or minutes).
constexpr int kPowerOfTwoItems = 8;
constexpr int PowerOfTwoItemLength(int item) { return 2 << item; }

// Byte 135: battery.
// Level in percent at or below which the battery counts as discharged (1-80 from the panel).
constexpr BitField kBatteryDischargeLevel{AreaId::Main, 135, 0, 7};
constexpr int kBatteryDischargeLevelMin = 1;
constexpr int kBatteryDischargeLevelMax = 80;
// Report a discharged battery.
constexpr BitField kBatteryDischargeMessage{AreaId::Main, 135, 7, 1};

// Byte 142: indication; bits 3-7 belong to no setting and are kept.
// Indicator IN8 shows the received GSM signal level.
constexpr BitField kIndicationIn8SignalLevel{AreaId::Main, 142, 0, 1};
// All indicators off except POWER/NET and ARM.
constexpr BitField kIndicationAllOff{AreaId::Main, 142, 1, 1};
// Past activity of the inputs shown by flashes.
constexpr BitField kIndicationActivityFlashes{AreaId::Main, 142, 2, 1};

} // namespace tarnex::power
