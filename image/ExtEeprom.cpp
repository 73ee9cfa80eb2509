// Defaults of ExtEeprom: the names and state texts the controller puts into its SMS.
#include "image/AreaDefaults.h"
#include "image/Encoders.h"
#include "image/Records.h"

#include <string>

namespace tarnex {

void ApplyExtDefaults(ConfigurationImage& image)
{
    image.ExtEeprom.fill(0x00);
    for (int input = 0; input < 8; ++input) {
        WriteTextField(image, InputNameField(input), "SENSOR" + std::to_string(input + 1));
        WriteTextField(image, InputActiveTextField(input), "ON");
        WriteTextField(image, InputPassiveTextField(input), "OFF");
    }
    for (int relay = 0; relay < 2; ++relay)
        WriteTextField(image, OutputNameField(relay), "RELE" + std::to_string(relay + 1));
    for (int output = 0; output < 5; ++output)
        WriteTextField(image, OutputNameField(2 + output), "OUT" + std::to_string(output + 1));
}

} // namespace tarnex
