#pragma once
// The serial port object: fixed line settings (4800 8N1, no flow control) and the
// read/write time-out rules the link relies on. The operating-system code sits behind
// PortBackend (serial/posix/ on Linux), so another platform can be added beside it.
#include "serial/SerialDevice.h"
#include "serial/SerialLine.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tarnex {

// The one failure type of the port layer: the kind (its number is the port's error
// code) and the system's error number, or -1. The operator reads what() with the
// cause PortTrouble diagnoses beside it.
class EComPort : public std::runtime_error {
public:
    // Every code a port can meet. This port layer raises Open, LineSettings, Read, Write,
    // Purge, ModemLines and PortList; it sets time-outs per call and asks for no queue
    // sizes or status, so Timeouts, QueueSizes and Status have no operation here that
    // fails with them.
    enum Kind : int {
        Open = 1,
        Write = 2,
        Read = 3,
        Purge = 5,
        LineSettings = 7,
        Timeouts = 8,
        QueueSizes = 9,
        Status = 10,
        ModemLines = 12,
        PortList = 23,
    };

    EComPort(Kind code, int winCode);
    Kind Code;
    int WinCode;

    // "Unable to open com port"...: the message without the system's error number.
    static std::string TextFor(Kind code);
};

struct ComTimeouts {
    int ReadInterval = 500;       // ms between two bytes once one has come
    int ReadTotalMultiplier = 5;  // ms per requested byte
    int ReadTotalConstant = 300;  // ms
    int WriteTotalMultiplier = 15;
    int WriteTotalConstant = 200;

    // The whole time a Read or Write of `count` bytes may take, counted from its start;
    // zero when both of its values are zero (no limit).
    std::chrono::milliseconds ReadTotal(int count) const;
    std::chrono::milliseconds WriteTotal(int count) const;
};

class PortBackend; // platform code
class DeviceWatch;

class TComPort : public SerialLine {
public:
    TComPort();
    ~TComPort() override;
    TComPort(const TComPort&) = delete;
    TComPort& operator=(const TComPort&) = delete;

    void Open();
    void Close();
    bool Connected() const override;
    std::string Port() const override;
    // The system error of the last failed Open; 0 once one succeeds.
    int LastOpenError() const override { return lastOpenError_.load(); }
    std::string TroubleText(int error) const override;
    // Same name: nothing. New name: stored; an open port is closed and reopened.
    void SetPort(const std::string& name);

    bool Reopen() override;
    void CloseVanished() override;
    bool WaitForDevice() override;
    void WakeWaits() override;
    // The stable link of the adapter last opened (under /dev/serial/by-id), empty for a
    // device without one. While it exists the port opens through it, so an adapter that
    // comes back under another ttyUSB number is still the same port.
    std::string Identity() const;
    // Where the stable links are; tests point it at a fake tree.
    std::string StableLinkFolder = "/dev/serial/by-id";

    int Read(void* buffer, int count) override;
    int Write(const void* buffer, int count) override;
    void ClearBuffer(bool input, bool output) override;
    void SetDTR(bool on);
    void SetRTS(bool on);

    ComTimeouts Timeouts;
    int BaudRate = 4800;
    // Runs after every successful Open (the window raises DTR, then RTS).
    std::function<void(TComPort&)> OnAfterOpen;

    // Names of the serial ports present, sorted case-insensitively; every name is one
    // SetPort accepts.
    static void EnumComPorts(std::vector<std::string>& list);
    // The same ports with what the system says about each, in the port dialog's order.
    static std::vector<SerialDevice> ListPorts();
    // What the system says about the device the port `name` leads to, when it is a serial
    // device or a pseudo-terminal that no list carries under that name.
    static std::optional<SerialDevice> DescribePort(const std::string& name);
    // Ascending, case-insensitive text order: COM1, COM10, COM2.
    static void SortPortNames(std::vector<std::string>& list);
    // "COM1".."COM8" -> /dev/ttyS0..7, a bare name -> /dev/<name>, a path as it is.
    static std::string DevicePath(const std::string& portName);

protected:
    // Opens the device itself, with the line settings. Tests put a device in place while
    // it runs, as udev may.
    virtual void OpenDevice(const std::string& path);

private:
    // The device to open: the adapter's stable link while it exists, else the name's path.
    std::string PathToOpen() const;
    std::vector<std::string> WatchedPaths() const;
    void LearnIdentity(const std::string& opened);

    mutable std::mutex nameMutex_;
    std::string port_ = "COM1";
    std::string identity_;
    std::string absentFingerprint_; // the device as it stood before the open that last failed
    std::atomic<bool> connected_{false};
    std::atomic<int> lastOpenError_{0};
    std::unique_ptr<PortBackend> backend_;
    std::unique_ptr<DeviceWatch> watch_;
};

} // namespace tarnex
