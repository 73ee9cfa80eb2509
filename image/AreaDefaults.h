#pragma once
// Defaults of each area, one source per area; ApplyDefaults dispatches to these.
#include "image/ConfigurationImage.h"

#include <string>

namespace tarnex {

void ApplyMainDefaults(ConfigurationImage& image);
void ApplyModemDefaults(ConfigurationImage& image);
void ApplyTouchKeyDefaults(ConfigurationImage& image);
void ApplyExtDefaults(ConfigurationImage& image);
void ApplyFlashSaveDefaults(ConfigurationImage& image);

// `count` letters 'A'-'Z', each equally likely, from the system's secure random source.
std::string RandomCapitalLetters(std::size_t count);

} // namespace tarnex
