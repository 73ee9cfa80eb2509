#pragma once
// The input panel's "График…": a window with the chart of the readings the live monitor
// made of an input, which follows the input selected in the tree, and its "Сохранить
// CSV…" through the window's file dialog.
namespace tarnex::app {

class ControllerConnection;
class TForm1;

// Wires the input panel's button; the chart window is made the first time it is asked for.
void InstallInputChart(TForm1& form, ControllerConnection& connection);

} // namespace tarnex::app
