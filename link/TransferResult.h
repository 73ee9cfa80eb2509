#pragma once
// How a transfer ended, as a value: its kind and what the kind's text needs. One table
// (TransferResult.cpp) gives every kind its text and its colour; the transfer dialog,
// the command-line tool, programming only what differs and the journal all take them
// from there.
#include <string>
#include <utility>

namespace tarnex {

// Unchanged: a step label keeps whatever colour the label already has.
enum class LabelColour { Unchanged, Red, Blue };

enum class TransferResultKind {
    PortNotFound,       // the port is not open: its device is not there (or was never tried)
    PortBusy,           // ... another program holds it
    PortNoAccess,       // ... its permissions keep this user out
    PortNotSerial,      // ... the name leads to no serial device (a folder, a file)
    PortUnusable,       // ... another failure of the system
    ControllerNotFound, // no reply, a damaged one, or not our controller (argument: the port)
    UnsupportedVersion, // argument: the version as shown
    TransferError,      // no valid reply after three attempts, or the port failed
    WriteRefused,       // the controller's status for a write (argument: the code)
    VerifyError,        // what was read back is not what was written
    Differs,            // compare: the controller holds something else
    NoBackup,           // the controller's backup could not be kept, so nothing was written
    EndNotSent,         // written and verified, but the end of programming could not go out
    Interrupted,        // stopped at the operator's request (Ctrl-C); the detail says what the controller holds
    OtherSite,          // program: the controller is bound to another site (argument: its name), nothing written
    Programmed,
    ProgrammedBytes,    // programming only what differs (argument: the bytes written)
    Read,
    Matches,            // compare, or nothing to write
    Imei,               // argument: the modem's reply as shown
};

struct TransferResult {
    TransferResult() = default;
    TransferResult(TransferResultKind k, std::string a = {}, int b = 0, std::string d = {})
        : kind(k), argument(std::move(a)), block(b), detail(std::move(d))
    {
    }

    TransferResultKind kind = TransferResultKind::TransferError;
    std::string argument;
    // Programming only what differs: the block (1-5) it was working on when it failed.
    int block = 0;
    // Lines shown below the headline: a port's trouble and its remedy, why no backup
    // was kept.
    std::string detail;
    // The argument as the controller sent it (the version, the IMEI reply: Windows-1251
    // bytes), so that a terminal can show it with its escapes; empty otherwise.
    std::string sentBytes;
};

// A program whose end could not be sent: what the controller holds and what to do, above
// the port's trouble (`portTrouble`, may be empty).
TransferResult EndNotSentResult(const std::string& portTrouble);
// A program stopped before anything was written because the controller on the line is
// bound to the site `otherSite`, not to `site`, whose configuration it was to get.
TransferResult OtherSiteResult(const std::string& otherSite, const std::string& site);
// A transfer stopped at the operator's request: whether the controller was changed and,
// if so, how many bytes it took and that programming was not ended.
TransferResult InterruptedResult(int bytesWritten);

LabelColour ColourOf(TransferResultKind kind);
// The blue outcome.
bool Succeeded(TransferResultKind kind);
// The label as shown, in the interface's language.
std::string ResultText(const TransferResult& result);
// A line below the label on what the result means, where the label alone does not say
// (a controller's write error code); empty for every other result.
std::string ResultNote(const TransferResult& result);

} // namespace tarnex
