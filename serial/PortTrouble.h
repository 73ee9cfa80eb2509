#pragma once
// Why a port cannot be used, in terms the operator can act on: the cause read from the
// system's error and the device, and the texts that say it and what to do about it.
#include <string>

namespace tarnex {

struct PortTrouble {
    enum class Cause { None, NoDevice, NoAccess, Busy, Vanished, NotSerial, Other };
    Cause cause = Cause::None;
    int error = 0;      // the system's error number
    std::string device; // the device path that was opened
    // NoAccess: the group that owns the device (dialout, uucp), and whether the user is
    // already listed in it but this login session predates that.
    std::string group;
    bool memberAfterLogin = false;
    // Busy: the program holding the device ("minicom, pid 1234"), when it can be found.
    std::string holder;
    // NoAccess: whom the device's permissions let read and write it. Group: its group
    // (joining it is the remedy); OwnerOnly: nobody but its owner (the permissions must
    // change first); Everyone: all, so something else refuses it.
    enum class Access { Group, OwnerOnly, Everyone };
    Access access = Access::Group;
    // NoAccess: the device's owner, its permissions as ls shows them ("crw-------"), and
    // its kernel name ("ttyUSB0", for a udev rule).
    std::string owner;
    std::string mode;
    std::string kernelName;
};

// The cause of `error` met on `device` (ENOENT, EACCES, EBUSY, EIO...), with the group
// or the holding program looked up. `procRoot` is where the processes are listed.
PortTrouble DiagnosePort(const std::string& device, int error, const std::string& procRoot = "/proc");

// The cause without looking anything up: cheap enough for every monitor cycle.
PortTrouble::Cause CauseOf(int error);

// Cause and remedy, one or two sentences each, in the interface's language; empty for None.
std::string PortTroubleText(const PortTrouble& trouble);
// The status line's word for a port that is not open: " COM2 не найден.", " COM2 занят.",
// " COM2 нет доступа.", " COM2 не COM порт.", " COM2 не открывается."
std::string PortStateText(const std::string& portName, PortTrouble::Cause cause);

} // namespace tarnex
