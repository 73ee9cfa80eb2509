// A site of the register as the window's document: named in the title and status field
// 0 where a file would be, its key standing for a path in the undo history
// (app/DocumentState.h). What is done with the register is in SiteActions.cpp.
#include "app/MainWindow.h"

namespace tarnex::app {

void TForm1::SiteInUse(const QString& key, const QString& name)
{
    document_.SiteInUse(key, name, Image);
    SetStatusText(0, name);
    ImageReplaced();
}

void TForm1::SiteRenamed(const QString& key, const QString& name)
{
    document_.RenameSite(key, name);
    if (document_.Path() == key) {
        SetStatusText(0, name);
        RefreshTitle();
    }
}

} // namespace tarnex::app
