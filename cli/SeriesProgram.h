#pragma once
// Programming a series of controllers at once: one thread, port and transfer each, one
// line per port on the terminal, then a table of the outcomes. A port that fails does
// not stop the others; Ctrl-C stops them all between two frames.
#include "cli/PortTransfer.h"
#include "image/ConfigurationImage.h"

#include <cstdio>
#include <string>
#include <vector>

namespace tarnex::cli {

// Each port gets its own copy of `image`. Progress goes to `progressOut`: lines redrawn
// in place when `interactive`, each shorter than `columns` (0: the terminal's width),
// else a line per step prefixed with the port. Results come back in the order of `ports`.
std::vector<PortResult> ProgramSeries(const ConfigurationImage& image, const std::vector<std::string>& ports,
                                      TransferMode mode, std::FILE* progressOut, bool interactive,
                                      const PortTransferOptions& options = {}, int columns = 0);

// The table: port, IMEI, time and result, the result last so that it can wrap. With
// `columns` (a terminal's width) no line reaches that width; 0 keeps each port on one
// line, for logs and scripts.
void PrintSeriesSummary(std::FILE* out, const std::vector<PortResult>& results, int columns = 0);

} // namespace tarnex::cli
