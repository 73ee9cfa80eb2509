// Defaults of ModemEeprom: 8 connections to "+7", connection n in group n - 1.
#include "image/AreaDefaults.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"

namespace tarnex {

void ApplyModemDefaults(ConfigurationImage& image)
{
    image.ModemEeprom.fill(0x00);
    for (int c = 0; c < ConnectionRecord::kCount; ++c) {
        EncodeBcdDigits(image, connection::Phone(c), "+7");
        WriteBits(image, connection::Group(c), static_cast<unsigned>(c));
        // Undelivered calls and SMS dropped after 16 minutes.
        WriteBits(image, connection::CallDropAfter(c), 15);
        WriteBits(image, connection::SmsDropAfter(c), 15);
    }
}

} // namespace tarnex
