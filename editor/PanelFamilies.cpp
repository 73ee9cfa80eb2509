#include "editor/PanelFamilies.h"

#include "editor/ClockPanel.h"
#include "editor/ConnectionPanel.h"
#include "editor/GeneralPanel.h"
#include "editor/InputPanel.h"
#include "editor/OutputPanel.h"
#include "editor/PerimeterPanel.h"
#include "editor/PowerPanel.h"
#include "monitor/MonitorRequests.h"

namespace tarnex::editor {

std::vector<PanelFamily*> CreatePanelFamilies(ConfigurationImage& image, MonitorRequests& requests,
                                              QWidget* parent)
{
    std::vector<PanelFamily*> families;

    auto* general = new GeneralPanel(image, parent);
    QObject::connect(general, &GeneralPanel::pinSetRequested, general,
                     [&requests] { requests.PinSetRequested.store(true); });
    families.push_back(general);
    families.push_back(new ConnectionPanel(image, parent));
    auto* clock = new ClockPanel(image, parent);
    clock->setMonitorRequests(&requests);
    families.push_back(clock);
    families.push_back(new PowerPanel(image, parent));
    families.push_back(new PerimeterPanel(image, parent));
    families.push_back(new InputPanel(image, parent));
    families.push_back(new OutputPanel(image, parent));

    return families;
}

} // namespace tarnex::editor
