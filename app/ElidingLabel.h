#pragma once
// A status bar field: a text wider than the field is shortened in the middle (a long
// path keeps its folder start and its file name), and the tooltip shows it whole, with a
// note below it when there is one.
#include <QLabel>

namespace tarnex::app {

class ElidingLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

    void setFullText(const QString& text);
    QString fullText() const { return fullText_; }
    // Shown in the tooltip under the text (why the port is closed, for instance).
    void setNote(const QString& note);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void render();

    QString fullText_;
    QString note_;
};

} // namespace tarnex::app
