#include "editor/PanelFamily.h"

namespace tarnex::editor {

PanelFamily::PanelFamily(ConfigurationImage& image, int firstPanel, int lastPanel, QWidget* parent)
    : QWidget(parent), image_(image), first_(firstPanel), last_(lastPanel)
{
}

void PanelFamily::prepare(int) {}

} // namespace tarnex::editor
