#pragma once
// What the port dialog says about a device, in the operator's words.
#include "serial/SerialDevice.h"

#include <QString>

namespace tarnex::serialui {

// One line for the list: "FTDI FT232R USB UART", "встроенный порт", ...
QString DescribeDevice(const SerialDevice& device);
// The line under the list: the device node and its driver.
QString DeviceDetailsText(const SerialDevice& device);
// For a port name no device present carries.
QString NotListedText();

} // namespace tarnex::serialui
