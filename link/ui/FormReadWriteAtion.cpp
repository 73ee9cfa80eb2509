#include "link/ui/FormReadWriteAtion.h"

#include "link/TransferHandOver.h"

#include <algorithm>

#include <QClipboard>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace tarnex::linkui {

namespace {

constexpr int kWidth = 376;
constexpr int kHeight = 115;
constexpr int kLeft = 16;
constexpr int kLabelTop = 20;
constexpr int kLabelWidth = 345;
constexpr int kLabelGap = 6;
constexpr int kBarTop = 52;
constexpr int kButtonTop = 80;

} // namespace

TFormReadWriteAtion::TFormReadWriteAtion(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(tr("Передача данных"));
    setModal(true);
    setFixedSize(kWidth, kHeight);

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::Panel);
    Bevel1->setFrameShadow(QFrame::Raised);
    Bevel1->setGeometry(0, 0, kWidth, kHeight);

    ActionName = new QLabel(this);
    QFont bold = ActionName->font();
    bold.setBold(true);
    ActionName->setFont(bold);
    // Texts come from the controller too; never let them be taken for markup.
    ActionName->setTextFormat(Qt::PlainText);
    ActionName->move(kLeft, kLabelTop);
    ActionName->adjustSize();

    TransferTime = new QLabel(this);
    TransferTime->setTextFormat(Qt::PlainText);
    TransferTime->setGeometry(16, 36, 345, 15);

    ProgressBar = new QProgressBar(this);
    ProgressBar->setGeometry(kLeft, kBarTop, kLabelWidth, 16);
    ProgressBar->setRange(0, kInitialProgressMaximum);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    Button1 = new QPushButton(tr("Закрыть"), this);
    Button1->setGeometry(288, kButtonTop, 75, 25);
    Button1->setEnabled(false);
    // Return and Enter press the focused button; a disabled or hidden one takes no keys.
    Button1->setAutoDefault(true);

    Button2 = new QPushButton(tr("Скопировать в буфер"), this);
    Button2->setGeometry(144, kButtonTop, 131, 25);
    Button2->setAutoDefault(true);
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
    FitLabel();
}

void TFormReadWriteAtion::FitLabel()
{
    // A text wider than the bar (a port failure with its remedy) wraps, and the dialog
    // grows downwards so that nothing of it is cut; short texts keep the designed size.
    ActionName->setWordWrap(false);
    ActionName->adjustSize();
    if (ActionName->width() > kLabelWidth) {
        ActionName->setWordWrap(true);
        ActionName->resize(kLabelWidth, ActionName->heightForWidth(kLabelWidth));
    }
    const int extra = std::max(0, kLabelTop + ActionName->height() + kLabelGap - kBarTop);
    ProgressBar->move(kLeft, kBarTop + extra);
    Button1->move(Button1->x(), kButtonTop + extra);
    Button2->move(Button2->x(), kButtonTop + extra);
    Bevel1->resize(kWidth, kHeight + extra);
    setFixedSize(kWidth, kHeight + extra);
}

void TFormReadWriteAtion::SetProgress(int position, int maximum)
{
    ProgressBar->setMaximum(maximum);
    ProgressBar->setValue(position);
}

void TFormReadWriteAtion::SetTransferTime(const QString& text)
{
    TransferTime->setText(text);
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

} // namespace tarnex::linkui
