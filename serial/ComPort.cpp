#include "serial/ComPort.h"

#include "serial/posix/PosixPort.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <sys/ioctl.h>
#include <sys/stat.h>

namespace tarnex {

namespace {

std::string MessageFor(int code, int winCode)
{
    std::string text = EComPort::TextFor(code);
    if (winCode != -1)
        text += " (win error code: " + std::to_string(winCode) + ")";
    return text;
}

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// A ttyS entry exists for every slot the 8250 driver reserves; only those with a UART
// behind them (type other than 0, "unknown") are ports.
bool IsRealSerial8250(const std::string& name)
{
    std::ifstream type("/sys/class/tty/" + name + "/type");
    int value = 0;
    return type >> value && value != 0;
}

std::string PortNameOf(const std::string& device)
{
    if (StartsWith(device, "ttyS") && device.size() == 5 && device[4] >= '0' && device[4] <= '7')
        return "COM" + std::string(1, static_cast<char>(device[4] + 1));
    return device;
}

} // namespace

EComPort::EComPort(int code, int winCode)
    : std::runtime_error(MessageFor(code, winCode)), Code(code), WinCode(winCode)
{
}

std::string EComPort::TextFor(int code)
{
    switch (code) {
    case 1: return "Unable to open com port";
    case 2: return "WriteFile function failed";
    case 3: return "ReadFile function failed";
    case 5: return "PurgeComm function failed";
    case 7: return "SetCommState function failed";
    case 8: return "SetCommTimeouts failed";
    case 9: return "SetupComm function failed";
    case 10: return "ClearCommError function failed";
    case 12: return "EscapeCommFunction function failed";
    case 23: return "Registry error";
    default: return "Com port error " + std::to_string(code);
    }
}

TComPort::TComPort() : backend_(std::make_unique<PortBackend>()) {}

TComPort::~TComPort()
{
    Close();
}

void TComPort::Open()
{
    if (connected_.load())
        return;
    backend_->Open(DevicePath(Port()), BaudRate);
    connected_.store(true);
    if (OnAfterOpen)
        OnAfterOpen(*this);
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
    }
    if (connected_.load()) {
        Close();
        Open();
    }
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
    std::stable_sort(list.begin(), list.end(), [&](const std::string& a, const std::string& b) {
        return lower(a) < lower(b);
    });
}

void TComPort::EnumComPorts(std::vector<std::string>& list)
{
    list.clear();
    DIR* dir = ::opendir("/sys/class/tty");
    if (!dir) {
        if (errno == ENOENT)
            return; // no sysfs: no ports to offer
        throw EComPort(23, errno);
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        const bool candidate = StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM") ||
                               StartsWith(name, "ttyS") || StartsWith(name, "ttyAMA");
        if (!candidate)
            continue;
        struct stat st{};
        if (::stat(("/sys/class/tty/" + name + "/device").c_str(), &st) != 0)
            continue; // virtual terminal, no hardware behind it
        if (StartsWith(name, "ttyS") && !IsRealSerial8250(name))
            continue;
        if (::stat(("/dev/" + name).c_str(), &st) != 0 || !S_ISCHR(st.st_mode))
            continue;
        list.push_back(PortNameOf(name));
    }
    ::closedir(dir);

    // An emulated controller (tarnex-sim --link /dev/ttySIM0) is a link in /dev to a
    // pseudo-terminal; offering it lets the port dialog pick it like an adapter.
    if (DIR* devDir = ::opendir("/dev")) {
        while (const dirent* entry = ::readdir(devDir)) {
            const std::string name = entry->d_name;
            if (!StartsWith(name, "tty"))
                continue;
            const std::string path = "/dev/" + name;
            struct stat st{};
            if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode))
                continue;
            char target[PATH_MAX];
            if (!::realpath(path.c_str(), target) || !StartsWith(target, "/dev/pts/"))
                continue;
            if (::stat(target, &st) == 0 && S_ISCHR(st.st_mode) &&
                std::find(list.begin(), list.end(), name) == list.end())
                list.push_back(name);
        }
        ::closedir(devDir);
    }
    SortPortNames(list);
}

} // namespace tarnex
