/*
 * Gives a named serial port on POSIX behind a COM-style interface. PortBackend does the reading,
 * writing, purging and modem-line work, and DeviceWatch waits for the device to come back. On a
 * successful open, the port learns a stable link to the device (identity_), which later opens
 * prefer over the plain name. After a failed open, the port stores the failure's code and a
 * fingerprint of the watched paths taken before the attempt, and WaitForDevice waits against that
 * fingerprint. The port name, the identity and the fingerprint are shared under nameMutex_, while
 * the connected flag and the last error are atomics.
 */
#include "serial/ComPort.h"

#include "serial/posix/DeviceWatch.h"
#include "serial/posix/PosixPort.h"
#include "serial/posix/SerialDevices.h"
#include "serial/PortTrouble.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <filesystem>
#include <sys/ioctl.h>

namespace tarnex {

namespace {

std::string MessageFor(EComPort::Kind code, int winCode)
{
    std::string text = EComPort::TextFor(code);
    // -1 means no system code came with the failure, so only the fixed text is used.
    if (winCode != -1)
        text += " (win error code: " + std::to_string(winCode) + ")";
    return text;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

} // namespace

EComPort::EComPort(Kind code, int winCode)
    : std::runtime_error(MessageFor(code, winCode)), Code(code), WinCode(winCode)
{
}

std::string EComPort::TextFor(Kind code)
{
    switch (code) {
    case Open: return "Unable to open com port";
    case Write: return "WriteFile function failed";
    case Read: return "ReadFile function failed";
    case Purge: return "PurgeComm function failed";
    case LineSettings: return "SetCommState function failed";
    case Timeouts: return "SetCommTimeouts failed";
    case QueueSizes: return "SetupComm function failed";
    case Status: return "ClearCommError function failed";
    case ModemLines: return "EscapeCommFunction function failed";
    case PortList: return "Registry error";
    }
    return {};
}

TComPort::TComPort() : backend_(std::make_unique<PortBackend>()), watch_(std::make_unique<DeviceWatch>()) {}

TComPort::~TComPort()
{
    Close();
}

void TComPort::Open()
{
    // Opening a port that is already connected does nothing and does not call OnAfterOpen again.
    if (connected_.load())
        return;
    // How the device stands before the open looks for it: a wait after a failure ends
    // on anything that changes from here on, also while the open is failing (udev makes
    // the tty node and then its stable link; taken after the failure, the link would
    // already be counted and the wait would never end).
    const std::string absent = DeviceWatch::Fingerprint(WatchedPaths());
    const std::string path = PathToOpen();
    try {
        OpenDevice(path);
    } catch (const EComPort& e) {
        // Only a positive code is kept; 0 means the failure has no code for TroubleText to
        // diagnose.
        lastOpenError_.store(e.WinCode > 0 ? e.WinCode : 0);
        std::lock_guard lock(nameMutex_);
        absentFingerprint_ = absent;
        throw;
    }
    lastOpenError_.store(0);
    // The identity is learnt from the path actually opened, so a reopen through the link keeps the
    // same link.
    LearnIdentity(path);
    connected_.store(true);
    if (OnAfterOpen)
        OnAfterOpen(*this);
}

void TComPort::OpenDevice(const std::string& path)
{
    backend_->Open(path, BaudRate);
}

void TComPort::Close()
{
    if (!connected_.load())
        return;
    backend_->Close();
    connected_.store(false);
}

bool TComPort::Connected() const
{
    return connected_.load();
}

std::string TComPort::TroubleText(int error) const
{
    // An explicit error takes precedence; without one, the last open failure is diagnosed, and
    // neither gives an empty string.
    const int cause = error != 0 ? error : lastOpenError_.load();
    if (cause == 0)
        return {};
    return PortTroubleText(DiagnosePort(DevicePath(Port()), cause));
}

bool TComPort::Reopen()
{
    try {
        // Open rethrows EComPort after storing the error and fingerprint, so the caller can still
        // call TroubleText and WaitForDevice.
        Open();
    } catch (const EComPort&) {
        return false;
    }
    return true;
}

void TComPort::CloseVanished()
{
    Close();
}

bool TComPort::WaitForDevice()
{
    std::string before;
    {
        std::lock_guard lock(nameMutex_);
        before = absentFingerprint_;
    }
    // A busy device is free again when its holder closes it.
    const bool busy = CauseOf(lastOpenError_.load()) == PortTrouble::Cause::Busy;
    // Returns false only when the paths cannot be watched; any other way the wait ends counts as
    // worth another open.
    return watch_->WaitForChange(WatchedPaths(), before, busy) != DeviceWatch::Woken::Unwatchable;
}

void TComPort::WakeWaits()
{
    watch_->Wake();
}

std::string TComPort::Identity() const
{
    std::lock_guard lock(nameMutex_);
    return identity_;
}

std::string TComPort::PathToOpen() const
{
    const std::string named = DevicePath(Port());
    const std::string identity = Identity();
    std::error_code ec;
    // The learnt link is used only while it exists; when the adapter is gone, the configured name
    // is tried instead.
    if (!identity.empty() && std::filesystem::exists(identity, ec))
        return identity;
    return named;
}

std::vector<std::string> TComPort::WatchedPaths() const
{
    std::vector<std::string> paths{DevicePath(Port())};
    // Both paths are watched, so the device coming back under its name or under its link ends a
    // wait.
    if (std::string identity = Identity(); !identity.empty())
        paths.push_back(std::move(identity));
    return paths;
}

void TComPort::LearnIdentity(const std::string& opened)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path device = fs::canonical(opened, ec);
    std::string found;
    if (!ec) {
        for (fs::directory_iterator it(StableLinkFolder, ec), end; !ec && it != end; it.increment(ec)) {
            std::error_code linkError;
            // Entries that cannot be resolved are skipped; if none resolves to the opened device,
            // identity_ becomes empty.
            if (fs::canonical(it->path(), linkError) == device && !linkError) {
                found = it->path().string();
                break;
            }
        }
    }
    std::lock_guard lock(nameMutex_);
    identity_ = found;
}

std::string TComPort::Port() const
{
    std::lock_guard lock(nameMutex_);
    return port_;
}

void TComPort::SetPort(const std::string& name)
{
    {
        std::lock_guard lock(nameMutex_);
        if (name == port_)
            return;
        port_ = name;
        identity_.clear(); // another device: the adapter's link is learnt again at open
        absentFingerprint_.clear();
    }
    // The reopen happens after the lock is released, since Open reads the port and identity under
    // nameMutex_ itself.
    if (connected_.load()) {
        Close();
        Open();
    }
}

std::chrono::milliseconds ComTimeouts::ReadTotal(int count) const
{
    // The product is taken in 64 bits so that a large count cannot overflow int, e.g. multiplier
    // 10, count 100 and constant 50 give 1050 ms.
    return std::chrono::milliseconds(std::int64_t{ReadTotalMultiplier} * count + ReadTotalConstant);
}

std::chrono::milliseconds ComTimeouts::WriteTotal(int count) const
{
    return std::chrono::milliseconds(std::int64_t{WriteTotalMultiplier} * count + WriteTotalConstant);
}

int TComPort::Read(void* buffer, int count)
{
    return backend_->Read(buffer, count, Timeouts);
}

int TComPort::Write(const void* buffer, int count)
{
    return backend_->Write(buffer, count, Timeouts);
}

void TComPort::ClearBuffer(bool input, bool output)
{
    backend_->Purge(input, output);
}

void TComPort::SetDTR(bool on)
{
    backend_->SetModemLine(TIOCM_DTR, on);
}

void TComPort::SetRTS(bool on)
{
    backend_->SetModemLine(TIOCM_RTS, on);
}

std::string TComPort::DevicePath(const std::string& portName)
{
    if (portName.empty())
        return {};
    if (portName.find('/') != std::string::npos)
        return portName;
    // COM1 to COM8 map to /dev/ttyS0 to /dev/ttyS7, e.g. "COM3" gives "/dev/ttyS2". Any name with
    // a slash is used as a path, and other names are looked up under /dev.
    if (portName.size() == 4 && StartsWith(portName, "COM") && portName[3] >= '1' && portName[3] <= '8')
        return "/dev/ttyS" + std::string(1, static_cast<char>(portName[3] - 1));
    return "/dev/" + portName;
}

void TComPort::SortPortNames(std::vector<std::string>& list)
{
    auto lower = [](const std::string& s) {
        std::string out = s;
        for (auto& c : out)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return out;
    };
    // The comparison ignores case, e.g. "COM1" sorts before "ttyUSB0", and the sort is stable, so
    // names that differ only in case keep their listed order.
    std::stable_sort(list.begin(), list.end(), [&](const std::string& a, const std::string& b) {
        return lower(a) < lower(b);
    });
}

void TComPort::EnumComPorts(std::vector<std::string>& list)
{
    // The list is replaced rather than appended to.
    list.clear();
    for (const SerialDevice& device : ListPorts())
        list.push_back(device.name);
    SortPortNames(list);
}

std::vector<SerialDevice> TComPort::ListPorts()
{
    return ListSerialDevices();
}

std::optional<SerialDevice> TComPort::DescribePort(const std::string& name)
{
    return DescribeDevicePath(name, DevicePath(name));
}

} // namespace tarnex
