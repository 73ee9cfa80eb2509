#pragma once
// Connects the parts that drive the window from outside the shell: the controller
// transfers (the actions Programm, ReadConf, CompareConf, ReadIMEI) and the live
// monitor with its display refresh. Called once, after the window is built and before
// the message loop runs.
namespace tarnex::app {

class TForm1;

void AttachWindowServices(TForm1& form);

} // namespace tarnex::app
