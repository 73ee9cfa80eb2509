/*
 * Builds the seven panel families, each on the same image and with `parent` as its Qt parent, and
 * hands them back as raw pointers.
 */
#include "editor/PanelFamilies.h"

#include "editor/ClockPanel.h"
#include "editor/ConnectionPanel.h"
#include "editor/GeneralPanel.h"
#include "editor/InputPanel.h"
#include "editor/OutputPanel.h"
#include "editor/PerimeterPanel.h"
#include "editor/PowerPanel.h"

namespace tarnex::editor {

std::vector<PanelFamily*> CreatePanelFamilies(ConfigurationImage& image, QWidget* parent)
{
    std::vector<PanelFamily*> families;

    // The caller receives the families in this order, and if it registers them in this order,
    // Family() also searches them in it.
    families.push_back(new GeneralPanel(image, parent));
    families.push_back(new ConnectionPanel(image, parent));
    families.push_back(new ClockPanel(image, parent));
    families.push_back(new PowerPanel(image, parent));
    families.push_back(new PerimeterPanel(image, parent));
    families.push_back(new InputPanel(image, parent));
    families.push_back(new OutputPanel(image, parent));

    return families;
}

} // namespace tarnex::editor
