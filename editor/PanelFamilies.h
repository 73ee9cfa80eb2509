#pragma once
// Creates every panel family of the main window. Each family's widget is its panel
// (objectName Panel1..Panel9); the window puts them in its panel stack and registers
// them with the PanelEditor.
#include "editor/PanelFamily.h"

#include <vector>

namespace tarnex::editor {

// The families are children of `parent`.
std::vector<PanelFamily*> CreatePanelFamilies(ConfigurationImage& image, QWidget* parent);

} // namespace tarnex::editor
