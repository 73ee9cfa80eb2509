// The status bar's fields: the file in use, the port, the controller's version and the
// status line, with their widths and where a text too long for them is cut.
#include "app/MainWindow.h"

#include "app/ElidingLabel.h"

#include <QHBoxLayout>
#include <QStatusBar>

#include <array>

namespace tarnex::app {

namespace {

constexpr std::array<int, TForm1::kStatusFields> kStatusWidths{220, 60, 70, 250};
// The port field grows up to this to show a long port name whole (/dev/ttyUSB0, an
// emulator's link); the status line takes whatever the bar has left.
constexpr int kPortFieldMost = 200;

} // namespace

void TForm1::BuildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // The four fields, left to right from the window's left edge, in one permanent strip
    // (a transient status message never hides them).
    auto* strip = new QWidget(bar);
    auto* row = new QHBoxLayout(strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    const std::array<Qt::Alignment, kStatusFields> alignments{
        Qt::AlignLeft | Qt::AlignVCenter, Qt::AlignCenter, Qt::AlignCenter, Qt::AlignLeft | Qt::AlignVCenter};
    for (int i = 0; i < kStatusFields; ++i) {
        auto* field = new ElidingLabel(strip);
        field->setTextFormat(Qt::PlainText);
        field->setObjectName(QStringLiteral("StatusField%1").arg(i));
        field->setFixedWidth(kStatusWidths[static_cast<std::size_t>(i)]);
        field->setAlignment(alignments[static_cast<std::size_t>(i)]);
        field->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
        field->setIndent(3);
        row->addWidget(field);
        statusFields_[static_cast<std::size_t>(i)] = field;
    }
    statusFields_[1]->SetWidthRange(kStatusWidths[1], kPortFieldMost);
    // A message is cut at its end, never inside it.
    ElidingLabel* line = statusFields_[3];
    line->setMinimumWidth(kStatusWidths[3]);
    line->setMaximumWidth(QWIDGETSIZE_MAX);
    line->SetElideMode(Qt::ElideRight);
    row->setStretchFactor(line, 1);
    bar->addPermanentWidget(strip, 1);
    statusFields_[1]->SetFullText(QStringLiteral("NC"));
}

} // namespace tarnex::app
