/*
 * Turns a SerialDevice into the translated texts the port dialog shows: a description for the
 * list, a detail line with node and driver, and the label for a name no present device carries.
 * Each text is marked with QT_TRANSLATE_NOOP and translated only at call time, both under the
 * context "PortDescriptions", so the lookup in the translation catalogue matches.
 */
#include "serial/ui/PortDescriptions.h"

#include <QCoreApplication>

namespace tarnex::serialui {

namespace {

// The dialog's own texts, in one place.
const char* const kOnBoard = QT_TRANSLATE_NOOP("PortDescriptions", "встроенный порт");
const char* const kUsbAdapter = QT_TRANSLATE_NOOP("PortDescriptions", "USB адаптер");
const char* const kUart = QT_TRANSLATE_NOOP("PortDescriptions", "порт UART");
const char* const kStableLink = QT_TRANSLATE_NOOP("PortDescriptions", "постоянное имя адаптера");
const char* const kEmulator = QT_TRANSLATE_NOOP("PortDescriptions", "эмулятор контроллера");
const char* const kNotListed = QT_TRANSLATE_NOOP("PortDescriptions", "выбранный порт (устройства сейчас нет в списке)");
const char* const kDeviceDriver = QT_TRANSLATE_NOOP("PortDescriptions", "%1, драйвер %2");

} // namespace

QString DescribeDevice(const SerialDevice& device)
{
    const QString model = QString::fromStdString(device.model);
    // Built-in ports, UARTs and pseudo-terminals get fixed texts. Stable links and USB adapters
    // show the model the system reports, and use a fixed text only when that model is empty.
    switch (device.kind) {
    case SerialDevice::Kind::OnBoard: return QCoreApplication::translate("PortDescriptions", kOnBoard);
    case SerialDevice::Kind::Uart: return QCoreApplication::translate("PortDescriptions", kUart);
    case SerialDevice::Kind::PseudoTerminal: return QCoreApplication::translate("PortDescriptions", kEmulator);
    case SerialDevice::Kind::StableLink:
        return model.isEmpty() ? QCoreApplication::translate("PortDescriptions", kStableLink) : model;
    case SerialDevice::Kind::Usb: break;
    }
    return model.isEmpty() ? QCoreApplication::translate("PortDescriptions", kUsbAdapter) : model;
}

QString DeviceDetailsText(const SerialDevice& device)
{
    const QString node = QString::fromStdString(device.device);
    // With no driver known the node stands alone; otherwise both fill the "%1, драйвер %2"
    // pattern.
    if (device.driver.empty())
        return node;
    return QCoreApplication::translate("PortDescriptions", kDeviceDriver).arg(node, QString::fromStdString(device.driver));
}

QString NotListedText()
{
    return QCoreApplication::translate("PortDescriptions", kNotListed);
}

} // namespace tarnex::serialui
