#pragma once
// One serial device present on the machine, as the port list offers it.
#include <string>

namespace tarnex {

struct SerialDevice {
    enum class Kind { OnBoard, Usb, Uart, StableLink, PseudoTerminal };
    // What TComPort::SetPort takes: "COM1".."COM8" for ttyS0..7 (the settings file can
    // store only these), a bare name under /dev, or a full path for a by-id link.
    std::string name;
    std::string device; // the character device: /dev/ttyUSB0
    Kind kind = Kind::Usb;
    // From sysfs: maker and model when the device tells them ("FTDI FT232R USB UART"),
    // else the chip family its ids or its driver name ("CH340"), else empty.
    std::string model;
    std::string driver; // kernel driver: ftdi_sio, ch341-uart, cp210x, cdc_acm, serial8250
};

} // namespace tarnex
