/*
 * Builds the picture panels: a bold heading over an SvgPicture that loads its drawing on the first
 * paint and draws it centred, scaled to fit while keeping its proportions.
 */
#include "app/PicturePanel.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QSvgRenderer>
#include <QVBoxLayout>

namespace tarnex::app {

namespace {

// The drawings hold text, so each language has its own: the catalogue names the drawing
// in the interface's language.
[[maybe_unused]] const char* const kDrawings[] = {
    QT_TRANSLATE_NOOP("Drawings", ":/pictures/controller.svg"),
    QT_TRANSLATE_NOOP("Drawings", ":/pictures/inputs.svg"),
    QT_TRANSLATE_NOOP("Drawings", ":/pictures/outputs.svg"),
};

} // namespace

// The path is looked up in the "Drawings" translation context, so a catalogue may map it to
// another language's drawing; with no translation the given path is kept.
SvgPicture::SvgPicture(const QString& resource, QWidget* parent)
    : QWidget(parent), resource_(QCoreApplication::translate("Drawings", resource.toUtf8().constData()))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SvgPicture::paintEvent(QPaintEvent*)
{
    // The renderer is made on the first paint only, as a child freed with the widget; a resource
    // that cannot load leaves it invalid and every paint draws nothing.
    if (!renderer_)
        renderer_ = new QSvgRenderer(resource_, this);
    if (!renderer_->isValid())
        return;
    QSizeF size = renderer_->defaultSize();
    size.scale(QSizeF(width(), height()), Qt::KeepAspectRatio);
    // A 200x100 drawing in a 300x300 widget scales to 300x150 and is placed at (0, 75), centred
    // vertically.
    const QRectF target((width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(), size.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer_->render(&painter, target);
}

QWidget* CreatePicturePanel(const char* name, const QString& heading, const QString& resource, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(name));
    auto* title = new QLabel(heading, panel);
    title->setObjectName(QString::fromLatin1(name) + QStringLiteral("Heading"));
    QFont bold = title->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.25);
    title->setFont(bold);
    auto* page = new QVBoxLayout(panel);
    page->setContentsMargins(12, 8, 12, 12);
    page->addWidget(title);
    page->addWidget(new SvgPicture(resource, panel), 1);
    return panel;
}

} // namespace tarnex::app
