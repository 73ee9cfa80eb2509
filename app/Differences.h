#pragma once
// "Контроллер" -> "Различия с контроллером…" and "Файл" -> "Сравнить с файлом…": the
// differing fields of the working image and the controller's (or a file's) in a table,
// from which ticked values are taken into the image.
class QAction;

namespace tarnex::app {

class ControllerConnection;
class TForm1;

struct DifferenceActions {
    QAction* withController = nullptr;
    QAction* withFile = nullptr;
};

// Adds both actions to the window's menus and wires them.
DifferenceActions InstallDifferenceActions(TForm1& form, ControllerConnection& connection);

} // namespace tarnex::app
