#pragma once
// "Контроллер" -> "Различия с контроллером…" and "Файл" -> "Сравнить с файлом…": the
// differing fields of the working image and the controller's (or a file's) in a table,
// from which ticked values are taken into the image.
#include "editor/DifferencesDialog.h"

class QAction;
class QString;

namespace tarnex::app {

class ControllerConnection;
class TForm1;

struct DifferenceActions {
    QAction* withController = nullptr;
    QAction* withFile = nullptr;
};

// Opens the table of the working image against `other` (the dialog keeps its own copy),
// which `source` names ("Файл: /home/…/site.cnt"); taking fields refills the panel, a
// double click shows the field's node.
void ShowDifferences(TForm1& form, const ConfigurationImage& other, const QString& title, const QString& otherTitle,
                     const QString& takeText, const QString& source,
                     editor::DifferencesDialog::ImageView compared = {});

// Adds both actions to the window's menus and wires them.
DifferenceActions InstallDifferenceActions(TForm1& form, ControllerConnection& connection);

} // namespace tarnex::app
