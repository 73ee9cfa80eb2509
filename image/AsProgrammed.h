#pragma once
// The image as programming sends it: every connection a voice connection (bit 6 of
// byte 9 cleared) and the controller's run-time word zeroed with the check byte renewed.
// Comparisons with the controller compare this, so a file that was just programmed is
// equal to the controller it went into.
#include "image/ConnectionFields.h"

namespace tarnex {

inline ConfigurationImage AsProgrammed(ConfigurationImage image)
{
    ResetConnectionsToVoice(image);
    NormaliseFlashSaveArea(image.FlashSaveArea);
    return image;
}

} // namespace tarnex
