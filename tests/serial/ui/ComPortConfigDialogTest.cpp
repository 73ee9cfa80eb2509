// The port dialog as the operator uses it: devices with their descriptions, the port in
// use selected, a typed device path, "Обновить".
#include "link/LineOwner.h"
#include "serial/ui/ComPortConfigDialog.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"
#include "support/WindowTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarnex;
using tarnex::serialui::TFormCOMPortConfig;
using tarnex::test::PtyPair;

namespace {

std::vector<QString> Shown(const QComboBox& combo)
{
    std::vector<QString> rows;
    for (int i = 0; i < combo.count(); ++i)
        rows.push_back(combo.itemData(i, Qt::DisplayRole).toString());
    return rows;
}

} // namespace

TEST(PortDialog, ListsDevicesWithDescriptionsAndSelectsThePortInUse)
{
    LineOwner line; // the port dialog reopens the port as a job on its line
    TComPort& port = line.ComPort1;
    port.SetPort("ttyUSB0");
    const std::vector<SerialDevice> devices{
        {"COM1", "/dev/ttyS0", SerialDevice::Kind::OnBoard, "", "serial8250"},
        {"ttyUSB0", "/dev/ttyUSB0", SerialDevice::Kind::Usb, "FTDI FT232R USB UART", "ftdi_sio"},
        {"ttyACM0", "/dev/ttyACM0", SerialDevice::Kind::Usb, "", "cdc_acm"},
        {"ttySIM0", "/dev/pts/4", SerialDevice::Kind::PseudoTerminal, "", ""},
    };
    TFormCOMPortConfig dialog(line, [&] { return devices; }, {});
    EXPECT_EQ(Shown(*dialog.ComComboBox1),
              (std::vector<QString>{QStringLiteral("COM1  —  встроенный порт"),
                                    QStringLiteral("ttyUSB0  —  FTDI FT232R USB UART"),
                                    QStringLiteral("ttyACM0  —  USB адаптер"),
                                    QStringLiteral("ttySIM0  —  эмулятор контроллера")}));
    EXPECT_EQ(dialog.ComComboBox1->currentIndex(), 1);
    EXPECT_EQ(dialog.ComComboBox1->currentText(), QStringLiteral("ttyUSB0")); // the edit holds the name alone
    EXPECT_EQ(dialog.DeviceDetails->text(), QStringLiteral("/dev/ttyUSB0, драйвер ftdi_sio"));
    EXPECT_EQ(dialog.RefreshButton->text(), QStringLiteral("Обновить"));
}

TEST(PortDialog, RefreshFindsAPluggedAdapterAndKeepsWhatWasTyped)
{
    LineOwner line;
    TComPort& port = line.ComPort1;
    port.SetPort("/tmp/emulator-link"); // from --port or demonstration mode: no device lists it
    std::vector<SerialDevice> devices{{"COM1", "/dev/ttyS0", SerialDevice::Kind::OnBoard, "", ""}};
    TFormCOMPortConfig dialog(line, [&] { return devices; }, {});
    ASSERT_EQ(dialog.ComComboBox1->count(), 2);
    EXPECT_EQ(dialog.ComComboBox1->currentIndex(), 0);
    EXPECT_EQ(dialog.ComComboBox1->itemData(0, Qt::DisplayRole).toString(),
              QStringLiteral("/tmp/emulator-link  —  выбранный порт (устройства сейчас нет в списке)"));

    devices.push_back({"ttyUSB0", "/dev/ttyUSB0", SerialDevice::Kind::Usb, "CH340", "ch341-uart"});
    dialog.ComComboBox1->lineEdit()->setText(QStringLiteral("ttyUSB0"));
    dialog.RefreshButton->click();
    EXPECT_EQ(dialog.ComComboBox1->count(), 3);
    EXPECT_EQ(dialog.ComComboBox1->currentText(), QStringLiteral("ttyUSB0"));
    EXPECT_EQ(dialog.ComComboBox1->currentIndex(), 2);
    EXPECT_EQ(dialog.DeviceDetails->text(), QStringLiteral("/dev/ttyUSB0, драйвер ch341-uart"));
}

TEST(PortDialog, ATypedDevicePathIsOpenedAndAFailureSaysWhyAndWhatToDo)
{
    PtyPair pty;
    LineOwner line;
    TComPort& port = line.ComPort1;
    port.SetPort("COM7");
    QStringList errors;
    TFormCOMPortConfig dialog(line, [] { return std::vector<SerialDevice>{}; },
                              [&](QWidget*, const QString& text) { errors << text; });

    tarnex::test::TypeOver(dialog.ComComboBox1->lineEdit(), QStringLiteral("/dev/no-such-tty"));
    dialog.Button1->click();
    ASSERT_EQ(errors.size(), 1);
    // The port layer's text, then the cause and the remedy.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Unable to open com port (win error code: 2)\n\n"
                                                    "Устройства /dev/no-such-tty нет")))
        << errors[0].toStdString();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.ComComboBox1->count(), 1); // typing made no list entry

    tarnex::test::TypeOver(dialog.ComComboBox1->lineEdit(), QString::fromStdString(pty.slavePath()));
    dialog.Button1->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(port.Connected());
    EXPECT_EQ(port.Port(), pty.slavePath());
}

// A typo must not cost the operator the working port: Cancel, Escape or the close box
// after an OK that failed go back to the port that was open when the dialog opened, and
// the list keeps offering that port meanwhile.
TEST(PortDialog, CancelAfterAFailedOkGoesBackToTheWorkingPort)
{
    for (const char* way : {"Отмена", "Escape", "close box"}) {
        SCOPED_TRACE(way);
        PtyPair pty;
        LineOwner line;
        TComPort& port = line.ComPort1;
        port.SetPort(pty.slavePath());
        port.Open();
        QStringList errors;
        TFormCOMPortConfig dialog(line, [] { return std::vector<SerialDevice>{}; },
                                  [&](QWidget*, const QString& text) { errors << text; });
        dialog.show();
        tarnex::test::TypeOver(dialog.ComComboBox1->lineEdit(), QStringLiteral("/dev/no-such-tty"));
        dialog.Button1->click();
        ASSERT_EQ(errors.size(), 1);
        EXPECT_FALSE(port.Connected());
        dialog.RefreshButton->click();
        ASSERT_GE(dialog.ComComboBox1->count(), 1);
        EXPECT_EQ(dialog.ComComboBox1->itemText(0), QString::fromStdString(pty.slavePath()));
        EXPECT_EQ(dialog.ComComboBox1->currentText(), QStringLiteral("/dev/no-such-tty")); // what was typed stays

        if (std::string(way) == "Отмена")
            dialog.Button2->click();
        else if (std::string(way) == "Escape") {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&dialog, &escape);
        }
        else
            dialog.close();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(port.Port(), pty.slavePath());
        EXPECT_TRUE(port.Connected());
        EXPECT_FALSE(dialog.PortRenamed());
    }
}

// The port in use is an emulator's link outside /dev (tarnex-sim --link /tmp/x): no
// device list carries it, yet it is there and is described as what it is. No entry of
// the list is cut: the list is as wide as its longest entry.
TEST(PortDialog, AWorkingEmulatorLinkIsDescribedAndNoEntryIsCut)
{
    PtyPair pty;
    tarnex::test::TempDir dir;
    const std::filesystem::path link = dir.file("tarnex-pty");
    std::filesystem::create_symlink(pty.slavePath(), link);
    LineOwner line;
    TComPort& port = line.ComPort1;
    port.SetPort(link.string());
    port.Open();
    const std::vector<SerialDevice> devices{
        {"COM1", "/dev/ttyS0", SerialDevice::Kind::OnBoard, "", "serial8250"},
        {"/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A10K5XYZ-if00-port0", "/dev/ttyUSB0",
         SerialDevice::Kind::StableLink, "FTDI FT232R USB UART", "ftdi_sio"},
    };
    TFormCOMPortConfig dialog(line, [&] { return devices; }, {});
    QComboBox& list = *dialog.ComComboBox1;
    ASSERT_EQ(list.count(), 3);
    EXPECT_EQ(list.itemData(0, Qt::DisplayRole).toString(),
              QString::fromStdString(link.string()) + QStringLiteral("  —  эмулятор контроллера"));
    EXPECT_EQ(list.currentIndex(), 0);
    EXPECT_EQ(dialog.DeviceDetails->text(), QString::fromStdString(pty.slavePath()));

    dialog.show();
    list.showPopup();
    QApplication::processEvents();
    const int room = list.view()->viewport()->width();
    for (int row = 0; row < list.count(); ++row)
        EXPECT_LE(list.view()->sizeHintForIndex(list.model()->index(row, 0)).width(), room)
            << list.itemData(row, Qt::DisplayRole).toString().toStdString();
    list.hidePopup();
}
