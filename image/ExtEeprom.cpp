// Defaults of ExtEeprom: the names and state texts the controller puts into its SMS.
#include "image/AreaDefaults.h"
#include "image/Encoders.h"
#include "image/InputFields.h"
#include "image/OutputFields.h"

#include <string>

namespace tarnex {

void ApplyExtDefaults(ConfigurationImage& image)
{
    image.ExtEeprom.fill(0x00);
    for (int input = 0; input < 8; ++input) {
        WriteTextField(image, input::Name(input), "SENSOR" + std::to_string(input + 1));
        WriteTextField(image, input::ActiveText(input), "ON");
        WriteTextField(image, input::PassiveText(input), "OFF");
    }
    for (int relay = 0; relay < 2; ++relay)
        WriteTextField(image, output::Name(relay), "RELE" + std::to_string(relay + 1));
    for (int output = 0; output < 5; ++output)
        WriteTextField(image, output::Name(2 + output), "OUT" + std::to_string(output + 1));
}

} // namespace tarnex
