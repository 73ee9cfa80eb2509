#pragma once
// What a panel's commit writes without any control showing it: the balance key word's
// terminating zero (byte 151), which the defaults leave at 0xFF and the first commit of
// the connections panel sets to 0. Such a change is not the operator's: it is no undo
// step and no unsaved change of the file in use.
#include "image/ConfigurationImage.h"

namespace tarnex {

// True when `after` differs from `before` only in bytes a commit tidies.
bool DiffersOnlyInTidiedBytes(const ConfigurationImage& before, const ConfigurationImage& after);

} // namespace tarnex
