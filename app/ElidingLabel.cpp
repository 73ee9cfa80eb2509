/*
 * Each setter stores its value and calls render, which elides fullText_ to the current contents
 * width and rebuilds the tooltip; resizeEvent renders again, so the text follows any width change,
 * including one set by FitWidth.
 */
#include "app/ElidingLabel.h"

#include <QResizeEvent>

#include <algorithm>

namespace tarnex::app {

void ElidingLabel::SetFullText(const QString& text)
{
    fullText_ = text;
    FitWidth();
    render();
}

void ElidingLabel::SetNote(const QString& note)
{
    note_ = note;
    render();
}

void ElidingLabel::SetElideMode(Qt::TextElideMode mode)
{
    elideMode_ = mode;
    render();
}

void ElidingLabel::SetWidthRange(int least, int most)
{
    least_ = least;
    // Keeps the upper bound at or above the lower, as std::clamp requires: (200, 100) gives
    // exactly 200.
    most_ = std::max(least, most);
    FitWidth();
    render();
}

void ElidingLabel::FitWidth()
{
    if (most_ <= 0)
        return;
    // The text, the indent on both sides and the frame around it.
    const int needed = fontMetrics().horizontalAdvance(fullText_) + 2 * indent() + 2 * frameWidth() + 2;
    setFixedWidth(std::clamp(needed, least_, most_));
}

void ElidingLabel::resizeEvent(QResizeEvent* event)
{
    QLabel::resizeEvent(event);
    render();
}

void ElidingLabel::render()
{
    const int room = contentsRect().width() - 2 * indent();
    // The room goes negative when the label is narrower than its two indents, so it is held at 0.
    const QString shown = fontMetrics().elidedText(fullText_, elideMode_, std::max(room, 0));
    setText(shown);
    QStringList tip;
    if (shown != fullText_)
        tip << fullText_;
    if (!note_.isEmpty())
        tip << note_;
    setToolTip(tip.join(QStringLiteral("\n\n")));
}

} // namespace tarnex::app
