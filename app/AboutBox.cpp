/*
 * Builds the modal about dialog: a fixed-size picture beside a column of three labels (the
 * program's title in a bold, larger font, the program version and the supported controller
 * version), with a single OK button below that accepts the dialog. The page layout is set on the
 * dialog itself, so the dialog keeps exactly the size its contents ask for.
 */
#include "app/AboutBox.h"

#include "app/PicturePanel.h"
#include "app/Version.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tarnex::app {

AboutBox::AboutBox(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutBox"));
    setWindowTitle(tr("О программе"));
    // Only the title and close hints are given with CustomizeWindowHint, so the frame shows no
    // minimise or maximise buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto* picture = new SvgPicture(QStringLiteral(":/pictures/controller.svg"), this);
    picture->setFixedSize(150, 110);

    auto* name = new QLabel(ProgramTitle(), this);
    name->setObjectName(QStringLiteral("ProductName"));
    QFont bold = name->font();
    bold.setBold(true);
    // The font grows by 15%: a 10 pt font becomes 11.5 pt.
    bold.setPointSizeF(bold.pointSizeF() * 1.15);
    name->setFont(bold);
    auto* version = new QLabel(tr("Версия %1").arg(QString::fromLatin1(kProgramVersion)), this);
    version->setObjectName(QStringLiteral("Version"));
    auto* controller = new QLabel(
        tr("Версия контроллера: %1").arg(QString::fromLatin1(kSupportedControllerVersion)), this);
    controller->setObjectName(QStringLiteral("ControllerVersion"));

    auto* texts = new QVBoxLayout;
    texts->addWidget(name);
    texts->addWidget(version);
    texts->addWidget(controller);
    // The stretch keeps the labels at the top when the picture is taller than they are.
    texts->addStretch();
    auto* top = new QHBoxLayout;
    top->addWidget(picture);
    top->addSpacing(12);
    top->addLayout(texts);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(buttons);
    // layout() is the page layout given to the dialog above; the fixed-size constraint means the
    // dialog cannot be resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace tarnex::app
