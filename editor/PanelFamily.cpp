/*
 * The base of the panel families: names the widget after its family's panel and supplies the
 * caption lookup that the panels use for their headings.
 */
#include "editor/PanelFamily.h"

namespace tarnex::editor {

PanelFamily::PanelFamily(ConfigurationImage& image, PanelKind kind, QWidget* parent)
    : QWidget(parent), image_(image), kind_(kind)
{
    setObjectName(QString::fromLatin1(PanelObjectName(kind)));
}

// Families that need no set-up keep this empty default.
void PanelFamily::Prepare(int) {}

QString NodeCaption(PanelKind kind, int record)
{
    return QString::fromStdString(ShownNodeCaption(NodeOf(kind, record)));
}

} // namespace tarnex::editor
