#pragma once
// A status bar field: a text wider than the field is shortened (in the middle by
// default, so a long path keeps its folder start and its file name), and the tooltip
// shows it whole, with a note below it when there is one. A field may grow with its text
// between two widths.
#include <QLabel>

namespace tarnex::app {

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void SetFullText(const QString& text);
    QString FullText() const { return fullText_; }
    // Shown in the tooltip under the text (why the port is closed, for instance).
    void SetNote(const QString& note);
    // Where a text too wide is cut: Qt::ElideRight for messages, cut at their end only.
    void SetElideMode(Qt::TextElideMode mode);
    // As wide as the text needs, but no less than `least` and no more than `most` pixels.
    void SetWidthRange(int least, int most);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();
    void FitWidth();

    QString fullText_;
    QString note_;
    Qt::TextElideMode elideMode_ = Qt::ElideMiddle;
    int least_ = 0;
    int most_ = 0; // 0: the width is left to the layout
};

} // namespace tarnex::app
