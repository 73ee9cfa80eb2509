#include "app/ElidingLabel.h"

#include <QResizeEvent>

namespace tarnex::app {

void ElidingLabel::setFullText(const QString& text)
{
    fullText_ = text;
    render();
}

void ElidingLabel::setNote(const QString& note)
{
    note_ = note;
    render();
}

void ElidingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    render();
}

void ElidingLabel::render()
{
    const int room = contentsRect().width() - 2 * indent();
    const QString shown = fontMetrics().elidedText(fullText_, Qt::ElideMiddle, std::max(room, 0));
    setText(shown);
    QStringList tip;
    if (shown != fullText_)
        tip << fullText_;
    if (!note_.isEmpty())
        tip << note_;
    setToolTip(tip.join(QStringLiteral("\n\n")));
}

} // namespace tarnex::app
