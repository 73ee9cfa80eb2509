// Defaults of FlashSaveArea: run-time word zero, four empty test-message times with
// flag bit 6 on. The check byte is left to the transfer, which recomputes it.
#include "image/AreaDefaults.h"
#include "image/ClockFields.h"

namespace tarnex {

void ApplyFlashSaveDefaults(ConfigurationImage& image)
{
    image.FlashSaveArea.fill(0x00);
    for (int entry = 0; entry < TimeEntry::kCount; ++entry)
        WriteFlag(image, clocks::PointTestMessage(entry), true);
}

} // namespace tarnex
