// Defaults of ModemEeprom: 8 connections to "+7", connection n in group n - 1.
#include "image/AreaDefaults.h"
#include "image/Encoders.h"
#include "image/Records.h"

namespace tarnex {

void ApplyModemDefaults(ConfigurationImage& image)
{
    image.ModemEeprom.fill(0x00);
    for (int connection = 0; connection < ConnectionRecord::kCount; ++connection) {
        const int at = ConnectionRecord::Offset(connection);
        EncodeBcdDigits(image, ConnectionPhoneNumber(connection), "+7");
        WriteBits(image, ConnectionGroup(connection), static_cast<unsigned>(connection));
        image.ModemEeprom[static_cast<std::size_t>(at + 16)] = 0xFF;
    }
}

} // namespace tarnex
