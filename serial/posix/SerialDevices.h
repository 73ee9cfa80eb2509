#pragma once
// The serial devices present on a Linux machine: the on-board ports (ttyS with a UART
// behind them), USB adapters (ttyUSB, ttyACM), other UARTs (ttyAMA), their stable links
// under /dev/serial/by-id, and links in /dev to a pseudo-terminal (the controller
// emulator). Each comes with what sysfs says about it.
#include "serial/SerialDevice.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tarnex {

// Where the device and sysfs trees are; tests point these at fake trees.
struct DeviceRoots {
    std::filesystem::path dev = "/dev";
    std::filesystem::path sys = "/sys";
};

// Present devices in a stable order: on-board, USB and UART devices by name, then the
// by-id links, then the emulator links. Throws EComPort 23 when the tty class of sysfs
// exists but cannot be read; no sysfs at all lists only what /dev shows.
std::vector<SerialDevice> ListSerialDevices(const DeviceRoots& roots = {});

// The device `path` leads to, listed under `name`, when it is a serial device or a
// pseudo-terminal (an emulator's link anywhere, a by-path link, /dev/ttyUSB0 given in full);
// empty otherwise.
std::optional<SerialDevice> DescribeDevicePath(const std::string& name, const std::string& path,
                                               const DeviceRoots& roots = {});

// The chip family for a USB vendor:product ("0403", "6001" -> "FTDI FT232R"), or empty.
std::string UsbChipName(const std::string& vendor, const std::string& product);

} // namespace tarnex
