#pragma once
// A panel with a bold heading and a drawing under it (the controller on the root node,
// the terminal wiring on "Входы" and "Выходы"). The drawing keeps its proportions and
// is rendered only when the panel is painted.
#include <QWidget>

class QSvgRenderer;

namespace tarnex::app {

class SvgPicture : public QWidget {
    Q_OBJECT
public:
    // `resource` as the Russian interface has it; the drawing shown is the catalogue's
    // for the interface's language.
    explicit SvgPicture(const QString& resource, QWidget* parent = nullptr);
    const QString& Resource() const { return resource_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString resource_;
    QSvgRenderer* renderer_ = nullptr;
};

// objectName `name` (Panel10, Panel7, Panel8).
QWidget* CreatePicturePanel(const char* name, const QString& heading, const QString& resource, QWidget* parent);

} // namespace tarnex::app
