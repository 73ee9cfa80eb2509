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
#include <QStyle>

namespace tarnex::linkui {

namespace {

constexpr int kWidth = 376;
constexpr int kHeight = 115;
constexpr int kLeft = 16;
constexpr int kLabelTop = 20;
constexpr int kLabelWidth = 345;
constexpr int kTimeTop = 36;
constexpr int kTimeHeight = 15;
constexpr int kBarTop = 52;
constexpr int kButtonTop = 80;

constexpr int kButtonHeight = 25;
constexpr int kButtonGap = 13; // between "Скопировать в буфер" and "Закрыть"

// At least `designed` pixels wide, more where the font needs it for the whole caption
// with the style's margins and frame; its right edge at `right`.
void PlaceButton(QPushButton* button, int right, int designed)
{
    const QStyle* style = button->style();
    const int sides = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                           style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
    const int width = std::max(designed, button->fontMetrics().horizontalAdvance(button->text()) + sides);
    button->setGeometry(right - width + 1, kButtonTop, width, kButtonHeight);
}

// `label` at `top`, one line if it fits the bar's width, else wrapped to it; returns the
// first free row below it.
int PlaceLabel(QLabel* label, int top)
{
    label->setWordWrap(false);
    label->adjustSize();
    if (label->width() > kLabelWidth) {
        label->setWordWrap(true);
        label->resize(kLabelWidth, label->heightForWidth(kLabelWidth));
    }
    label->move(kLeft, top);
    return top + label->height();
}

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

    TransferTime = new QLabel(this);
    TransferTime->setTextFormat(Qt::PlainText);
    TransferTime->setGeometry(kLeft, kTimeTop, kLabelWidth, kTimeHeight);

    ResultNote = new QLabel(this);
    ResultNote->setTextFormat(Qt::PlainText);
    ResultNote->hide();

    ProgressBar = new QProgressBar(this);
    ProgressBar->setGeometry(kLeft, kBarTop, kLabelWidth, 16);
    ProgressBar->setRange(0, kInitialProgressMaximum);
    ProgressBar->setValue(0);
    ProgressBar->setTextVisible(false);

    Button1 = new QPushButton(tr("Закрыть"), this);
    PlaceButton(Button1, 362, 75);
    Button1->setEnabled(false);
    // Return and Enter press the focused button; a disabled or hidden one takes no keys.
    Button1->setAutoDefault(true);

    Button2 = new QPushButton(tr("Скопировать в буфер"), this);
    PlaceButton(Button2, std::min(274, Button1->x() - kButtonGap - 1), 131);
    Button2->setAutoDefault(true);
    Button2->hide();

    connect(Button1, &QPushButton::clicked, this, [this] { RequestClose(CloseRequested); });
    connect(Button2, &QPushButton::clicked, this, &TFormReadWriteAtion::CopyLabelAndClose);
    FitLabel();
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
    // Top to bottom: the step or result, its note, the time line, the bar, the buttons.
    // A text wider than the bar (a port failure with its remedy, an English result)
    // wraps, and everything below moves down, the dialog growing with it, so nothing is
    // cut or overlaps; short texts keep the designed places and size.
    int row = PlaceLabel(ActionName, kLabelTop);
    if (!ResultNote->isHidden())
        row = PlaceLabel(ResultNote, row + 2) + 3; // set off from the time line
    // The time line is one short line; its room is kept even while it is empty.
    TransferTime->setWordWrap(true);
    const int timeHeight = std::max(kTimeHeight, TransferTime->heightForWidth(kLabelWidth));
    const int timeTop = std::max(kTimeTop, row + 1);
    TransferTime->setGeometry(kLeft, timeTop, kLabelWidth, timeHeight);
    const int extra = std::max(0, timeTop + timeHeight + 1 - kBarTop);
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
    FitLabel();
}

void TFormReadWriteAtion::SetNote(const QString& text)
{
    ResultNote->setText(text);
    ResultNote->setVisible(!text.isEmpty());
    FitLabel();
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
    if (!visible && isVisible() && !closingByThread_ && !abandoned_) {
        abandoned_ = true;
        Q_EMIT Abandoned();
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
