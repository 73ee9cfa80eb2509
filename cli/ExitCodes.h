#pragma once
// The exit codes of every tarnex-cli command: one table, printed by --help and listed
// in the README. `check` answers with the file's load status itself (0, 1 or 2).
#include <array>
#include <string_view>

namespace tarnex::cli {

enum ExitCode : int {
    kExitOk = 0,          // done; the file loads; the two sides are equal
    kExitNo = 1,          // the controller said no or did not answer (the red outcome);
                          // the two sides differ; check: the file does not load
    kExitBadCheckByte = 2, // check: the file loads only up to a check byte that differs
    kExitUsage = 64,      // wrong arguments
    kExitBadData = 65,    // a name, value or JSON document is wrong; nothing was written
    kExitNoInput = 66,    // an input file cannot be opened, read or loaded
    kExitRegister = 69,   // the site register cannot be opened, read or written (the
                          // message says why and what to do); nothing was written, or a
                          // transfer's result stands but its versions were not kept
    kExitCannotWrite = 73, // the output file cannot be written
    kExitInterrupted = 130, // 128 + SIGINT: Ctrl-C stopped a transfer between two frames
    kExitTerminated = 143,  // 128 + SIGTERM: the same for SIGTERM
};

struct ExitCodeRow {
    ExitCode code;
    std::string_view meaning;
};

inline constexpr std::array<ExitCodeRow, 10> kExitCodeTable{{
    {kExitOk, "success: done, the file loads, the two sides are equal"},
    {kExitNo, "the controller's red outcome (or no controller on the port);\n"
              "       the two sides differ; check: the file does not load;\n"
              "       register commit: a field was changed two ways (nothing written);\n"
              "       register program: the controller is bound to another site"},
    {kExitBadCheckByte, "check: a check byte of the file differs"},
    {kExitUsage, "wrong arguments"},
    {kExitBadData, "a field name, value or JSON document, a site or version is wrong\n"
                   "       (nothing written)"},
    {kExitNoInput, "an input file cannot be opened, read or loaded"},
    {kExitRegister, "register: the site register cannot be opened, read or written;\n"
                    "       register program/read: the versions were not kept"},
    {kExitCannotWrite, "the output file cannot be written"},
    {kExitInterrupted, "Ctrl-C stopped a transfer after the frame under way (its result says\n"
                       "       what the controller holds)"},
    {kExitTerminated, "SIGTERM did the same"},
}};

} // namespace tarnex::cli
