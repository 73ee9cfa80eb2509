#pragma once
// Connects the main window's four controller actions (Programm, ReadConf, CompareConf,
// ReadIMEI) to one transfer launcher and enables them.
namespace tarnex::app {
class TForm1;
}

namespace tarnex::ui {

class TTransferLauncher;

// The launcher is a child of the window.
TTransferLauncher* AttachTransfers(app::TForm1& form);

} // namespace tarnex::ui
