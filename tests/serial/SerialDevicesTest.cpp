// The port list from fake /dev and /sys trees: which devices are offered, under which
// name, with what description.
#include "serial/ComPort.h"
#include "serial/posix/SerialDevices.h"
#include "support/PtyPair.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tarnex;
using tarnex::test::PtyPair;
using tarnex::test::TempDir;
namespace fs = std::filesystem;

namespace {

// A machine with an on-board port (ttyS0; ttyS1 is an empty 8250 slot), an FTDI adapter
// that tells its maker and model, a CH340 that tells only its ids, an ACM device with no
// USB details, a stale sysfs entry without a node, and an emulator link to a pty.
class FakeMachine {
public:
    // Builds every case from files alone: /dev nodes are symlinks to /dev/null, and sysfs is
    // directories and links laid out by tty() and usb().
    FakeMachine()
    {
        // Both roots lie in the temporary directory, so the lister sees only this fake machine.
        roots.dev = dir.file("dev");
        roots.sys = dir.file("sys");
        // Nodes are links to a real character device: tests cannot make device nodes.
        for (const char* tty : {"ttyS0", "ttyS1", "ttyUSB0", "ttyUSB1", "ttyACM0"})
            link("/dev/null", roots.dev / tty);
        // A regular file named like an adapter; the expected list leaves it out.
        write(roots.dev / "ttyUSB7", "a plain file is no device");
        // The relative target resolves from dev/serial/by-id up two levels to dev/ttyUSB0, so the
        // stable link carries the FTDI model and driver.
        link("../../ttyUSB0", roots.dev / "serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0");
        link(pty.slavePath(), roots.dev / "ttySIM0");

        tty("ttyS0", "devices/platform/serial8250/tty/ttyS0", "serial8250");
        write(roots.sys / "class/tty/ttyS0/type", "4\n");
        tty("ttyS1", "devices/platform/serial8250/tty/ttyS1", "serial8250");
        // Type 0 on the second slot keeps ttyS1 out of the list, while ttyS0 with type 4 appears
        // as COM1.
        write(roots.sys / "class/tty/ttyS1/type", "0\n");
        usb("1-1", "0403", "6001", "FTDI", "FT232R USB UART");
        tty("ttyUSB0", "devices/usb1/1-1/1-1:1.0/ttyUSB0", "ftdi_sio");
        // No maker or model strings, so the expected "CH340" can come only from the ids 1a86 and
        // 7523.
        usb("1-2", "1a86", "7523", "", "");
        tty("ttyUSB1", "devices/usb1/1-2/1-2:1.0/ttyUSB1", "ch341-uart");
        // Its device path lies outside devices/usb1, so no ids are found above it and its model
        // stays empty.
        tty("ttyACM0", "devices/pci0/acm/ttyACM0", "cdc_acm");
        // Sysfs knows ttyUSB9 but dev has no node for it, and the list leaves it out.
        tty("ttyUSB9", "devices/usb1/1-9/1-9:1.0/ttyUSB9", "ftdi_sio");
    }

    TempDir dir;
    PtyPair pty;
    DeviceRoots roots;

private:
    // The temporary ofstream is flushed and closed at the end of the statement.
    static void write(const fs::path& file, const std::string& text)
    {
        fs::create_directories(file.parent_path());
        std::ofstream(file) << text;
    }
    static void link(const fs::path& target, const fs::path& at)
    {
        fs::create_directories(at.parent_path());
        fs::create_symlink(target, at);
    }
    // Writes the ids, and manufacturer and product only when non-empty, into devices/usb1/<id>;
    // the tty device directories of the adapters are nested below it.
    void usb(const std::string& id, const char* vendor, const char* product, const char* maker, const char* model)
    {
        const fs::path d = roots.sys / "devices/usb1" / id;
        write(d / "idVendor", std::string(vendor) + "\n");
        write(d / "idProduct", std::string(product) + "\n");
        if (*maker)
            write(d / "manufacturer", std::string(maker) + "\n");
        if (*model)
            write(d / "product", std::string(model) + "\n");
    }
    // Gives a tty the shape the lister reads: a device directory whose driver link names the
    // driver, and class/tty/<name>/device pointing at that directory.
    void tty(const std::string& name, const std::string& devicePath, const std::string& driver)
    {
        const fs::path device = roots.sys / devicePath;
        fs::create_directories(device);
        fs::create_directories(roots.sys / "bus/drivers" / driver);
        link(roots.sys / "bus/drivers" / driver, device / "driver");
        link(device, roots.sys / "class/tty" / name / "device");
    }
};

} // namespace

TEST(SerialDevices, PresentDevicesAreListedWithNamesAndDescriptions)
{
    FakeMachine machine;
    const std::vector<SerialDevice> list = ListSerialDevices(machine.roots);
    using Kind = SerialDevice::Kind;
    struct Expected {
        std::string name;
        Kind kind;
        std::string model;
        std::string driver;
    };
    const std::vector<Expected> expected{
        {"COM1", Kind::OnBoard, "", "serial8250"},
        {"ttyACM0", Kind::Usb, "", "cdc_acm"},
        {"ttyUSB0", Kind::Usb, "FTDI FT232R USB UART", "ftdi_sio"},
        {"ttyUSB1", Kind::Usb, "CH340", "ch341-uart"},
        {(machine.roots.dev / "serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0").string(), Kind::StableLink,
         "FTDI FT232R USB UART", "ftdi_sio"},
        {"ttySIM0", Kind::PseudoTerminal, "", ""},
    };
    // Stops on a length mismatch, since the loop indexes both vectors with the same i.
    ASSERT_EQ(list.size(), expected.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(list[i].name, expected[i].name) << i;
        EXPECT_EQ(list[i].kind, expected[i].kind) << list[i].name;
        EXPECT_EQ(list[i].model, expected[i].model) << list[i].name;
        EXPECT_EQ(list[i].driver, expected[i].driver) << list[i].name;
    }
    // A stable link is named by its link path, while its device is the node it resolves to.
    EXPECT_EQ(list[4].device, (machine.roots.dev / "ttyUSB0").string());
    EXPECT_EQ(list[5].device, machine.pty.slavePath());
}

TEST(SerialDevices, WithoutSysfsOnlyAdaptersAndLinksAreListed)
{
    FakeMachine machine;
    // With sysfs gone only the dev tree remains; the plain file still stays out.
    fs::remove_all(machine.roots.sys);
    std::vector<std::string> names;
    for (const SerialDevice& d : ListSerialDevices(machine.roots))
        names.push_back(d.name);
    // The on-board slots cannot be told from empty ones without sysfs.
    EXPECT_EQ(names, (std::vector<std::string>{
                         "ttyACM0", "ttyUSB0", "ttyUSB1",
                         (machine.roots.dev / "serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0").string(),
                         "ttySIM0"}));
}

TEST(SerialDevices, ChipNamesComeFromTheUsbIds)
{
    // Ids match in either letter case, an FTDI vendor with an unknown product still gives the
    // maker, and an unknown vendor gives an empty name.
    EXPECT_EQ(UsbChipName("10C4", "EA60"), "CP210x");
    EXPECT_EQ(UsbChipName("067b", "2303"), "PL2303");
    EXPECT_EQ(UsbChipName("0403", "9999"), "FTDI");
    EXPECT_EQ(UsbChipName("abcd", "0001"), "");
}
