#pragma once
// What the live monitor changes in the window, and how it gets there. The monitor thread
// never touches the window itself: it packs each effect into a task, hands the task to
// the window's thread through a MonitorDispatcher and waits until it has run.
#include "link/LinkFrameCodec.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

namespace tarnex {

// The window's side. Every member is called on the window's thread, from a task the
// monitor handed over. Texts are UTF-8.
class MonitorView {
public:
    static constexpr int kKeyRows = 48;

    virtual ~MonitorView() = default;

    // The absolute index of the tree node selected now.
    virtual int SelectedNode() = 0;
    // Status bar field 2 (the controller's version) or 3 (the monitor's state line).
    virtual void SetStatusText(int field, const std::string& text) = 0;
    // With every state line: the controller's NetworkState (the second byte of its
    // identification reply) that the line shows, or nothing when the line says
    // something else (no controller, an unsupported one, the port closed or its dialog
    // open).
    virtual void ShowNetworkState(std::optional<int> /*state*/) {}
    // The clock panel's edits, 17 characters "DD.MM.YY HH:MM:SS".
    virtual void SetComputerClockText(const std::string& text) = 0;
    virtual void SetControllerClockText(const std::string& text) = 0;
    // MainEeprom bytes 121-124 (the SIM PIN) as they stand in the image.
    virtual std::array<LinkFrameCodec::Byte, 4> SimPinBytes() = 0;
    // The touch-key table, rows 1-48: the row holding the key code (16 hexadecimal
    // digits), the first row without a key, 0 for none; a row's code and user name.
    virtual int RowOfKey(const std::string& code) = 0;
    virtual int FirstFreeKeyRow() = 0;
    virtual void SetKey(int row, const std::string& code, const std::string& name) = 0;
    // A warning box with an OK button; returns when the operator has closed it.
    virtual void ShowWarning(const std::string& caption, const std::string& text) = 0;
    // The input panel's reading bar := raw (0-255), then its labels and the alarm colour
    // are refreshed.
    virtual void ShowInputReading(int raw) = 0;
    // Every reading of input 0-7, whether or not its panel is still on screen: raw
    // 0-255, or nothing when the controller did not answer. For the readings' history.
    virtual void InputRead(int /*input*/, std::optional<int> /*raw*/) {}
    // The monitor opened the port again, closed it after its device went away, or
    // failed to open it: status bar field 1 names the port or shows "NC" with why.
    virtual void PortChanged() {}
};

// Runs tasks on the window's thread, one at a time, in the order they were posted. Post
// is called on the monitor's thread; it may also run the task at once, before returning
// (a test without a window thread does that).
class MonitorDispatcher {
public:
    virtual ~MonitorDispatcher() = default;
    virtual void Post(std::function<void()> task) = 0;
};

} // namespace tarnex
