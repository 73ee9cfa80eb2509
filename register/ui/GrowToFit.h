#pragma once
// A dialog that is already open and shows a new wrapped text (a refusal's reason) is made
// tall enough for it: Qt keeps a window's size as it is, and wrapped labels would then be
// squeezed over each other.
#include <QLayout>
#include <QWidget>

namespace tarnex::regui {

inline void GrowToFit(QWidget& window)
{
    QLayout* layout = window.layout();
    if (layout == nullptr)
        return;
    layout->activate();
    const int needed = layout->hasHeightForWidth() ? layout->totalHeightForWidth(window.width())
                                                   : layout->totalSizeHint().height();
    if (needed > window.height())
        window.resize(window.width(), needed);
}

} // namespace tarnex::regui
