#pragma once
// In a menu item's text an "&" marks the letter that picks the item.
#include <QString>

namespace tarnex::app {

// `text` that comes from elsewhere (a file name, a step's name) as a menu item shows it:
// its "&" doubled, so it is shown and picks nothing.
inline QString AsMenuText(QString text)
{
    return text.replace(u'&', QStringLiteral("&&"));
}

} // namespace tarnex::app
