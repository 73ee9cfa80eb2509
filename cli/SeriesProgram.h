#pragma once
// Programming a series of controllers at once: one thread, port and transfer each, one
// line per port on the terminal, then a table of the outcomes. A port that fails does
// not stop the others.
#include "cli/PortTransfer.h"
#include "image/ConfigurationImage.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tarnex::cli {

// Each port gets its own copy of `image`. Progress goes to `progressOut`: lines redrawn
// in place when `interactive`, else a line per step prefixed with the port. Results
// come back in the order of `ports`.
std::vector<PortResult> ProgramSeries(const ConfigurationImage& image, const std::vector<std::string>& ports,
                                      TransferAction action, std::FILE* progressOut, bool interactive);

// The table: port, IMEI, result, time.
void PrintSeriesSummary(std::FILE* out, const std::vector<PortResult>& results);

} // namespace tarnex::cli
