/*
 * Builds the list of serial devices in three scans of the device root: tty nodes with serial
 * names, the links under serial/by-id, and tty-named links that resolve to a pseudo-terminal.
 * Describe adds the driver and a model name for each real tty, taken from the sysfs tty class and
 * the USB device above it. The scans share one error_code, which the by-id and emulator loops
 * clear per entry so that one bad link does not end the scan. The combined list is then sorted by
 * kind and by case-folded name, and DescribeDevicePath gives the same description for one path.
 */
#include "serial/posix/SerialDevices.h"

#include "serial/ComPort.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <fstream>
#include <sys/stat.h>
#include <system_error>

namespace tarnex {

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& s, const char* prefix)
{
    // With a start position of 0, rfind can match only at the front, so this is a prefix test.
    return s.rfind(prefix, 0) == 0;
}

std::string FirstLine(const fs::path& file)
{
    // A file that cannot be opened gives an empty string, which Describe treats as an absent
    // attribute.
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == ' ' || line.back() == '\r'))
        line.pop_back();
    return line;
}

bool IsCharDevice(const fs::path& path)
{
    struct stat st{};
    // stat follows links, so a link that leads to a character device also passes.
    return ::stat(path.c_str(), &st) == 0 && S_ISCHR(st.st_mode);
}

std::string Lower(std::string s)
{
    // The cast to unsigned char keeps bytes above 127 out of tolower's undefined negative range.
    for (auto& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// ttyS0..7 keep the names the settings file can store.
std::string NameFor(const std::string& tty)
{
    // Only the five-character names ttyS0 to ttyS7 are renamed, each to the digit plus one: ttyS3
    // gives "COM4". ttyS8 and ttyS10 keep their names.
    if (tty.size() == 5 && StartsWith(tty, "ttyS") && tty[4] >= '0' && tty[4] <= '7')
        return "COM" + std::string(1, static_cast<char>(tty[4] + 1));
    return tty;
}

std::string DriverChipName(const std::string& driver)
{
    // Used only when no USB ids were found. It maps the kernel driver's name to a family name; an
    // unknown driver leaves the model empty.
    static const std::array<std::pair<const char*, const char*>, 5> kDrivers{{
        {"ftdi_sio", "FTDI"}, {"ch341-uart", "CH340"}, {"ch341", "CH340"}, {"cp210x", "CP210x"}, {"pl2303", "PL2303"},
    }};
    for (const auto& [name, chip] : kDrivers)
        if (driver == name)
            return chip;
    return {};
}

// The model and driver of tty `name` as sysfs has them.
void Describe(const DeviceRoots& roots, const std::string& name, SerialDevice& out)
{
    std::error_code ec;
    // The tty's "device" link leads to the hardware. A tty without it gets no driver and no model.
    const fs::path device = fs::canonical(roots.sys / "class/tty" / name / "device", ec);
    if (ec)
        return;
    // The driver link may be absent; the model search still goes on.
    const fs::path driver = fs::canonical(device / "driver", ec);
    if (!ec)
        out.driver = driver.filename().string();

    // A USB serial device sits a level or two under the USB device that carries its ids.
    fs::path dir = device;
    // Climbs at most four levels and stops at the root. The first directory holding idVendor
    // supplies the model; an error from exists counts as absent.
    for (int up = 0; up < 4 && !dir.empty() && dir != dir.root_path(); ++up, dir = dir.parent_path()) {
        if (!fs::exists(dir / "idVendor", ec))
            continue;
        const std::string maker = FirstLine(dir / "manufacturer");
        const std::string product = FirstLine(dir / "product");
        // The product string alone is used when there is no maker, or when the product already
        // starts with the maker, case-folded ("X" with "X Cable" gives "X Cable"). Otherwise the
        // two are joined. With no product string the vendor and product ids go to UsbChipName.
        if (!product.empty())
            out.model = maker.empty() || StartsWith(Lower(product), Lower(maker).c_str()) ? product
                                                                                           : maker + " " + product;
        else
            out.model = UsbChipName(FirstLine(dir / "idVendor"), FirstLine(dir / "idProduct"));
        break;
    }
    // No USB directory, or nothing usable in it: fall back to the driver's family name.
    if (out.model.empty())
        out.model = DriverChipName(out.driver);
}

SerialDevice::Kind KindOf(const std::string& tty)
{
    // IsSerialTtyName admits only four prefixes, so everything except ttyS and ttyAMA here is
    // ttyUSB or ttyACM.
    if (StartsWith(tty, "ttyS"))
        return SerialDevice::Kind::OnBoard;
    if (StartsWith(tty, "ttyAMA"))
        return SerialDevice::Kind::Uart;
    return SerialDevice::Kind::Usb;
}

bool IsSerialTtyName(const std::string& name)
{
    // The name must be a prefix followed by one or more digits only: "ttyUSB0" passes, while
    // "ttyUSB" and "ttySIM0" fail.
    for (const char* prefix : {"ttyUSB", "ttyACM", "ttyS", "ttyAMA"})
        if (StartsWith(name, prefix) && name.size() > std::char_traits<char>::length(prefix) &&
            std::all_of(name.begin() + static_cast<long>(std::char_traits<char>::length(prefix)), name.end(),
                        [](char c) { return c >= '0' && c <= '9'; }))
            return true;
    return false;
}

// The 8250 driver reserves ttyS slots that have no UART behind them (type 0, "unknown").
bool HasUart(const DeviceRoots& roots, const std::string& tty)
{
    std::ifstream type(roots.sys / "class/tty" / tty / "type");
    int value = 0;
    // A type file that is missing or not a number counts as no UART, the same as 0.
    return type >> value && value != 0;
}

void SortByKindAndName(std::vector<SerialDevice>& list)
{
    // Groups follow the numeric order of Kind. Names that are equal after case-folding keep their
    // scan order, because the sort is stable.
    std::stable_sort(list.begin(), list.end(), [](const SerialDevice& a, const SerialDevice& b) {
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return Lower(a.name) < Lower(b.name);
    });
}

} // namespace

// Compares the lowercased ids with the table in order. For each vendor the entries with a product
// id come before its catch-all entry with a null product, so the most specific name wins. An
// unknown vendor gives an empty string.
std::string UsbChipName(const std::string& vendor, const std::string& product)
{
    struct Chip {
        const char* vendor;
        const char* product; // nullptr: any product of the vendor
        const char* name;
    };
    static const std::array<Chip, 15> kChips{{
        {"0403", "6001", "FTDI FT232R"},   {"0403", "6010", "FTDI FT2232"},  {"0403", "6011", "FTDI FT4232"},
        {"0403", "6014", "FTDI FT232H"},   {"0403", "6015", "FTDI FT-X"},    {"0403", nullptr, "FTDI"},
        {"1a86", "7523", "CH340"},         {"1a86", "5523", "CH341"},        {"1a86", "55d4", "CH9102"},
        {"1a86", nullptr, "WCH CH34x"},    {"10c4", "ea60", "CP210x"},       {"10c4", "ea70", "CP2105"},
        {"10c4", nullptr, "Silicon Labs"}, {"067b", "2303", "PL2303"},       {"067b", nullptr, "Prolific"},
    }};
    // Lowercased because the table holds lowercase hex, so "EA60" matches "ea60".
    const std::string v = Lower(vendor);
    const std::string p = Lower(product);
    for (const Chip& chip : kChips)
        if (v == chip.vendor && (!chip.product || p == chip.product))
            return chip.name;
    return {};
}

std::optional<SerialDevice> DescribeDevicePath(const std::string& name, const std::string& path,
                                               const DeviceRoots& roots)
{
    std::error_code ec;
    // canonical resolves every link in the chain; a broken link, or a target that is not a
    // character device, gives nullopt.
    const fs::path target = fs::canonical(path, ec);
    if (ec || !IsCharDevice(target))
        return std::nullopt;
    SerialDevice d;
    d.name = name;
    d.device = target.string();
    // Pseudo-terminals have no tty class entry to describe, so only the name and node are filled.
    if (StartsWith(target.string(), "/dev/pts/")) {
        d.kind = SerialDevice::Kind::PseudoTerminal;
        return d;
    }
    const std::string tty = target.filename().string();
    // Other character devices, such as a console, are refused.
    if (!IsSerialTtyName(tty))
        return std::nullopt;
    d.kind = KindOf(tty);
    Describe(roots, tty, d);
    return d;
}

std::vector<SerialDevice> ListSerialDevices(const DeviceRoots& roots)
{
    std::vector<SerialDevice> list;
    std::error_code ec;
    const fs::path ttyClass = roots.sys / "class/tty";
    // A missing sysfs is not an error: haveSysfs is false and only the device root is scanned. Any
    // other failure of the check throws.
    const bool haveSysfs = fs::is_directory(ttyClass, ec);
    if (!haveSysfs && ec && ec != std::errc::no_such_file_or_directory)
        throw EComPort(EComPort::PortList, ec.value());
    // The tty class exists but cannot be searched or read: throw with the errno from access.
    if (haveSysfs && ::access(ttyClass.c_str(), R_OK | X_OK) != 0)
        throw EComPort(EComPort::PortList, errno);

    // The devices themselves, by their nodes in /dev.
    for (fs::directory_iterator it(roots.dev, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string tty = it->path().filename().string();
        // A link with a serial name that leads to a character device is also taken here.
        if (!IsSerialTtyName(tty) || !IsCharDevice(it->path()))
            continue;
        // Without sysfs the on-board slots cannot be told from empty ones: leave them out.
        if (StartsWith(tty, "ttyS") && (!haveSysfs || !HasUart(roots, tty)))
            continue;
        SerialDevice d;
        d.name = NameFor(tty);
        d.device = it->path().string();
        d.kind = KindOf(tty);
        Describe(roots, tty, d);
        list.push_back(std::move(d));
    }

    // Stable names of USB adapters: the same link whichever socket the adapter is in.
    for (fs::directory_iterator it(roots.dev / "serial/by-id", ec), end; !ec && it != end; it.increment(ec)) {
        // One step only: the link names the tty node ("../../ttyUSB0"), whose name is
        // the one sysfs knows.
        const fs::path link = fs::read_symlink(it->path(), ec);
        // The relative link is joined to the by-id directory and normalised without following
        // further links: "../../ttyUSB0" under /dev/serial/by-id gives /dev/ttyUSB0.
        const fs::path target = (it->path().parent_path() / link).lexically_normal();
        // Clearing ec is needed because the loop condition tests the same ec; without it one bad
        // link would end the scan.
        if (ec || !IsCharDevice(target)) {
            ec.clear();
            continue;
        }
        SerialDevice d;
        d.name = it->path().string();
        d.device = target.string();
        d.kind = SerialDevice::Kind::StableLink;
        Describe(roots, target.filename().string(), d);
        list.push_back(std::move(d));
    }

    // The controller emulator (tarnex-sim --link /dev/ttySIM0): a link in /dev to a
    // pseudo-terminal.
    ec.clear();
    for (fs::directory_iterator it(roots.dev, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (!StartsWith(name, "tty") || !it->is_symlink(ec))
            continue;
        // Only links that end under /dev/pts are taken; a failure is cleared so the scan goes on.
        const fs::path target = fs::canonical(it->path(), ec);
        if (ec || !StartsWith(target.string(), "/dev/pts/") || !IsCharDevice(target)) {
            ec.clear();
            continue;
        }
        // A name that an earlier scan already listed is not added twice.
        if (std::any_of(list.begin(), list.end(), [&](const SerialDevice& d) { return d.name == name; }))
            continue;
        SerialDevice d;
        d.name = name;
        d.device = target.string();
        d.kind = SerialDevice::Kind::PseudoTerminal;
        list.push_back(std::move(d));
    }
    // The sort runs once, after all three scans.
    SortByKindAndName(list);
    return list;
}

} // namespace tarnex
