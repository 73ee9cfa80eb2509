#include "serial/ui/PortDescriptions.h"

namespace tarnex::serial {

namespace {

// The dialog's own texts, in one place.
const char* const kOnBoard = "встроенный порт";
const char* const kUsbAdapter = "USB адаптер";
const char* const kUart = "порт UART";
const char* const kStableLink = "постоянное имя адаптера";
const char* const kEmulator = "эмулятор контроллера";
const char* const kNotListed = "выбранный порт (устройства сейчас нет в списке)";
const char* const kDeviceDriver = "%1, драйвер %2";

} // namespace

QString DescribeDevice(const SerialDevice& device)
{
    const QString model = QString::fromStdString(device.model);
    switch (device.kind) {
    case SerialDevice::Kind::OnBoard: return QString::fromUtf8(kOnBoard);
    case SerialDevice::Kind::Uart: return QString::fromUtf8(kUart);
    case SerialDevice::Kind::PseudoTerminal: return QString::fromUtf8(kEmulator);
    case SerialDevice::Kind::StableLink:
        return model.isEmpty() ? QString::fromUtf8(kStableLink) : model;
    case SerialDevice::Kind::Usb: break;
    }
    return model.isEmpty() ? QString::fromUtf8(kUsbAdapter) : model;
}

QString DeviceDetailsText(const SerialDevice& device)
{
    const QString node = QString::fromStdString(device.device);
    if (device.driver.empty())
        return node;
    return QString::fromUtf8(kDeviceDriver).arg(node, QString::fromStdString(device.driver));
}

QString NotListedText()
{
    return QString::fromUtf8(kNotListed);
}

} // namespace tarnex::serial
