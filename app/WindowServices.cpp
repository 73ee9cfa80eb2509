#include "app/WindowServices.h"

#include "app/MainWindow.h"
#include "link/ui/TransferActions.h"
#include "monitor/ui/LiveMonitor.h"

namespace tarnex::app {

void AttachWindowServices(TForm1& form)
{
    // Each service adds its one line here: the transfer actions enable and connect the
    // four controller actions; the live monitor sets the window's monitor hooks
    // (SetLiveMonitorHooks) and its display refresh (SetLiveDisplayRefresh).
    ui::AttachTransfers(form);
    monitorui::AttachLiveMonitor(form);
}

} // namespace tarnex::app
