// Defaults of TouchKeyEeprom: 48 empty key slots, accepted in no perimeter.
#include "image/AreaDefaults.h"

namespace tarnex {

void ApplyTouchKeyDefaults(ConfigurationImage& image)
{
    image.TouchKeyEeprom.fill(0x00);
}

} // namespace tarnex
