#pragma once
// A scripted controller line and a recording window for the monitor's core tests.
#include "image/TouchKeyPlacement.h"
#include "link/HandOver.h"
#include "link/LinkFrameCodec.h"
#include "monitor/MonitorView.h"
#include "serial/ComPort.h"

#include <span>

#include <cerrno>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace tarnex::test {

using LinkFrameCodec::Byte;

// The line of a frame: the bytes, their checksum, hex digits, CR.
inline std::string FrameLine(std::vector<Byte> bytes)
{
    bytes.push_back(LinkFrameCodec::FrameChecksum(bytes.data(), static_cast<int>(bytes.size())));
    std::string line(bytes.size() * 2 + 1, '\0');
    LinkFrameCodec::EncodeFrame(bytes.data(), static_cast<int>(bytes.size()), line.data());
    return line;
}

inline std::string IdentifyReply(int state, const std::string& version = "QK.05.06")
{
    std::vector<Byte> bytes{0x21, static_cast<Byte>(state)};
    for (std::size_t i = 0; i < 8; ++i)
        bytes.push_back(i < version.size() ? static_cast<Byte>(version[i]) : 0);
    return FrameLine(bytes);
}

// The request line's command byte (the first two hex digits).
inline int CommandOf(const std::string& line)
{
    if (line.size() < 2)
        return -1;
    return LinkFrameCodec::NibbleOf(line[0]) * 16 + LinkFrameCodec::NibbleOf(line[1]);
}

// Answers each request written to it with the reply its script gives for the command
// (none: silence). Reads return what is queued at once, never waiting.
class ScriptedLine : public SerialLine {
public:
    bool connected = true;
    std::string port = "COM2";
    // Command byte -> reply line; a command without an entry gets no reply.
    std::map<int, std::string> replies;
    // The system error the next Read raises (EComPort Read), then cleared; 0 for none.
    int failNextRead = 0;
    int closedVanished = 0; // CloseVanished calls
    int openError = 0; // why the port did not open (errno), for the status line

    bool Connected() const override { return connected; }
    int LastOpenError() const override { return openError; }
    std::string Port() const override { return port; }
    void CloseVanished() override
    {
        ++closedVanished;
        connected = false;
    }

    int Read(void* buffer, int count) override
    {
        std::lock_guard lock(mutex_);
        ++reads_;
        if (const int error = std::exchange(failNextRead, 0))
            throw EComPort(EComPort::Read, error);
        const int n = std::min<int>(count, static_cast<int>(pending_.size()));
        std::copy_n(pending_.begin(), n, static_cast<char*>(buffer));
        pending_.erase(0, static_cast<std::size_t>(n));
        return n;
    }
    int Write(const void* buffer, int count) override
    {
        std::lock_guard lock(mutex_);
        const std::string line(static_cast<const char*>(buffer), static_cast<std::size_t>(count));
        written_.push_back(line);
        const auto reply = replies.find(CommandOf(line));
        if (reply != replies.end())
            pending_ += reply->second;
        return count;
    }
    void ClearBuffer(bool input, bool) override
    {
        std::lock_guard lock(mutex_);
        if (input)
            pending_.clear();
    }

    std::vector<std::string> written() const
    {
        std::lock_guard lock(mutex_);
        return written_;
    }
    int count(int command) const
    {
        std::lock_guard lock(mutex_);
        int n = 0;
        for (const std::string& line : written_)
            n += CommandOf(line) == command ? 1 : 0;
        return n;
    }
    void clearWritten()
    {
        std::lock_guard lock(mutex_);
        written_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::string pending_;
    std::vector<std::string> written_;
    int reads_ = 0;
};

// The window as the monitor sees it, recording every effect; its key table takes the
// keys read as the window's does (image/TouchKeyPlacement.h).
class RecordingView : public MonitorView {
public:
    static constexpr int kKeyRows = 48;

    RecordingView() : keys(kKeyRows + 1, std::string(16, ' ')), names(kKeyRows + 1) {}

    int selectedNode = 0;
    std::string status[4]; // the status bar: 2 the version, 3 the state line
    std::string computerClock = "  .  .     :  :  ";
    std::string controllerClock = "  .  .     :  :00";
    std::array<Byte, 4> pin{0x12, 0x34, 0xFF, 0xFF};
    std::vector<std::string> keys;  // rows 1-48 (0 unused)
    std::vector<std::string> names;
    std::vector<std::string> warnings; // caption + "|" + text
    std::vector<std::string> keyReads; // code + "|new" or "|held"
    std::vector<int> readings;
    std::vector<std::string> inputReads; // "input:raw", "input:-" for no answer
    std::vector<std::optional<int>> networkStates; // each one the status line showed
    int effects = 0;

    int SelectedNode() override { return selectedNode; }
    void ShowStatusLine(const std::string& text) override { SetStatusText(3, text); }
    void ShowVersion(const std::string& text) override { SetStatusText(2, text); }
    virtual void SetStatusText(int field, const std::string& text)
    {
        ++effects;
        status[field] = text;
    }
    void ShowComputerClock(const std::string& text) override
    {
        ++effects;
        computerClock = text;
    }
    void ShowControllerClock(const std::string& text) override
    {
        ++effects;
        controllerClock = text;
    }
    std::array<Byte, 4> SimPinBytes() override { return pin; }
    void TouchKeyRead(const std::string& code, bool newTouch) override
    {
        ++effects;
        keyReads.push_back(code + (newTouch ? "|new" : "|held"));
        const TouchKeyPlacement placement = PlaceTouchKey(std::span(keys).subspan(1), code, newTouch);
        if (placement.step == TouchKeyPlacement::Step::Enter) {
            keys.at(static_cast<std::size_t>(placement.row)) = code;
            names.at(static_cast<std::size_t>(placement.row)) = placement.name;
        } else if (placement.step == TouchKeyPlacement::Step::Warn) {
            ShowWarning(KeyCaption(), DuplicateKeyText(code));
        }
    }
    // The duplicate warning; returns when the operator has closed it.
    virtual void ShowWarning(const std::string& caption, const std::string& text)
    {
        warnings.push_back(caption + "|" + text);
    }
    void ShowInputReading(int raw) override
    {
        ++effects;
        readings.push_back(raw);
    }
    void ShowNetworkState(std::optional<int> state) override { networkStates.push_back(state); }
    void InputRead(int input, std::optional<int> raw) override
    {
        inputReads.push_back(std::to_string(input) + ":" + (raw ? std::to_string(*raw) : std::string("-")));
    }
};

// Runs each task at once, on the monitor's own thread.
class InlineDispatcher : public WindowDispatcher {
public:
    void Post(std::function<void()> task) override { task(); }
};

// Keeps tasks until the test runs them (a window thread that is busy elsewhere).
class QueueDispatcher : public WindowDispatcher {
public:
    void Post(std::function<void()> task) override
    {
        std::lock_guard lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    std::size_t queued() const
    {
        std::lock_guard lock(mutex_);
        return tasks_.size();
    }
    // The oldest task, if any.
    void runOne()
    {
        std::function<void()> task;
        {
            std::lock_guard lock(mutex_);
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        task();
    }
    void runAll()
    {
        std::deque<std::function<void()>> tasks;
        {
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks)
            task();
    }

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> tasks_;
};

} // namespace tarnex::test
