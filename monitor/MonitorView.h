#pragma once
// What the live monitor changes in the window. The monitor's thread never touches the
// window itself: it packs each effect into a task, hands the task to the window's thread
// (link/HandOver.h) and waits until it has run.
#include "link/LinkFrameCodec.h"

#include <array>
#include <optional>
#include <string>

namespace tarnex {

// The window's side. Every member is called on the window's thread, from a task the
// monitor handed over. Texts are UTF-8.
class MonitorView {
public:
    virtual ~MonitorView() = default;

    // The absolute index of the tree node selected now.
    virtual int SelectedNode() = 0;
    // The monitor's state line (status bar field 3).
    virtual void ShowStatusLine(const std::string& text) = 0;
    // The controller's version text (status bar field 2); empty when no controller
    // answers or the port is closed.
    virtual void ShowVersion(const std::string& text) = 0;
    // With every state line: the controller's NetworkState (the second byte of its
    // identification reply) that the line shows, or nothing when the line says
    // something else (no controller, an unsupported one, the port closed or its dialog
    // open).
    virtual void ShowNetworkState(std::optional<int> /*state*/) {}
    // The clock panel's edits, 17 characters "DD.MM.YY HH:MM:SS".
    virtual void ShowComputerClock(const std::string& text) = 0;
    virtual void ShowControllerClock(const std::string& text) = 0;
    // MainEeprom bytes 121-124 (the SIM PIN) as they stand in the image.
    virtual std::array<LinkFrameCodec::Byte, 4> SimPinBytes() = 0;
    // A touch key at the reader, its code as 16 hexadecimal digits; `newTouch` when this
    // read begins a touch rather than finding the key still held. The key table of the
    // perimeter panel on screen takes it as image/TouchKeyPlacement.h says (the
    // duplicate warning returns once the operator has closed it); with no perimeter
    // panel on screen nothing happens: it is read again at a later cycle there.
    virtual void TouchKeyRead(const std::string& code, bool newTouch) = 0;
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

} // namespace tarnex
