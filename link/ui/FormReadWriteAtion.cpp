#include "link/ui/FormReadWriteAtion.h"

#include "link/TransferHandOver.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace tarnex::ui {

TFormReadWriteAtion::TFormReadWriteAtion(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Передача данных"));
    setModal(true);
    setFixedSize(376, 115);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Raised);
    Bevel1->setGeometry(0, 0, 376, 115);

    ActionName = new QLabel(this);
    QFont bold = ActionName->font();
    bold.setBold(true);
    ActionName->setFont(bold);
    // Texts come from the controller too; never let them be taken for markup.
    ActionName->setTextFormat(Qt::PlainText);
    ActionName->move(16, 20);
    ActionName->adjustSize();

    ProgressBar = new QProgressBar(this);
    ProgressBar->setGeometry(16, 52, 345, 16);
    ProgressBar->setRange(0, kInitialProgressMaximum);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    Button1 = new QPushButton(QStringLiteral("Закрыть"), this);
    Button1->setGeometry(288, 80, 75, 25);
    Button1->setEnabled(false);
    Button1->setAutoDefault(false);

    Button2 = new QPushButton(QStringLiteral("Скопировать в буфер"), this);
    Button2->setGeometry(144, 80, 131, 25);
    Button2->setAutoDefault(false);
    Button2->hide();

    connect(Button1, &QPushButton::clicked, this, [this] { RequestClose(CloseRequested); });
    connect(Button2, &QPushButton::clicked, this, &TFormReadWriteAtion::CopyLabelAndClose);
}

void TFormReadWriteAtion::SetLabel(const QString& text, LabelColour colour)
{
    if (colour != LabelColour::Unchanged) {
        QPalette palette = ActionName->palette();
        palette.setColor(QPalette::WindowText, colour == LabelColour::Red ? QColor(255, 0, 0) : QColor(0, 0, 255));
        ActionName->setPalette(palette);
    }
    ActionName->setText(text);
    ActionName->adjustSize();
}

void TFormReadWriteAtion::SetProgress(int position, int maximum)
{
    ProgressBar->setMaximum(maximum);
    ProgressBar->setValue(position);
}

void TFormReadWriteAtion::EnableClose()
{
    Button1->setEnabled(true);
    Button1->setFocus();
    repaint();
}

void TFormReadWriteAtion::ShowCopyButton()
{
    Button2->show();
}

void TFormReadWriteAtion::CloseByThread()
{
    closingByThread_ = true;
    done(QDialog::Accepted);
}

void TFormReadWriteAtion::reject()
{
}

void TFormReadWriteAtion::setVisible(bool visible)
{
    if (!visible && isVisible() && !closingByThread_ && OnAbandon) {
        const auto abandon = std::move(OnAbandon);
        OnAbandon = nullptr;
        abandon();
    }
    QDialog::setVisible(visible);
}

void TFormReadWriteAtion::closeEvent(QCloseEvent* event)
{
    if (closingByThread_)
        event->accept();
    else
        event->ignore();
}

void TFormReadWriteAtion::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void TFormReadWriteAtion::CopyLabelAndClose()
{
    QGuiApplication::clipboard()->setText(ActionName->text());
    RequestClose(CloseRequested);
}

} // namespace tarnex::ui
