/*
 * Draws a window charting one input's recorded readings over a recent span, with its upper and
 * lower barrier levels and at most two shaded alarm zones. The constructor builds the controls and
 * the chart, and a one-second timer calls Refresh only while the window is shown. Refresh reads
 * the store's series for the selected input, cuts it into runs at gap samples and turns raw bytes
 * into display values through the InputDisplay that displayOf_ returns. Line series for runs are
 * made on demand by RunSeries and kept, so later refreshes reuse them and only clear the ones left
 * over. Choosing an input emits InputChosen, and the save button emits SaveCsvRequested for the
 * shown input; the accessors near the end read back what was drawn.
 */
#include "monitor/ui/InputChartWindow.h"

#include <QAreaSeries>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <QValueAxis>

#include <array>

namespace tarnex::monitorui {

namespace {

// The span combo's entries in order; the combo index picks the minutes here, so kDefaultSpan, an
// index, opens the chart at 5 minutes.
constexpr std::array<int, 3> kSpanMinutes{1, 5, 15};
constexpr int kDefaultSpan = 1;
// Runs beyond these, the oldest, are left out of the chart: an operator going back and
// forth between inputs for a long time would otherwise ask for hundreds of lines.
constexpr std::size_t kMostRuns = 64;
// The refresh interval; the timer runs only between showEvent and hideEvent.
constexpr int kRefreshMs = 1000;

// X values are whole milliseconds since SampleClock's epoch, the same count DateTimeOf gives the
// time axis, so the points and the axis range share one scale.
qreal ChartTime(SampleClock::time_point at)
{
    return static_cast<qreal>(std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

QDateTime DateTimeOf(SampleClock::time_point at)
{
    return QDateTime::fromMSecsSinceEpoch(
        std::chrono::duration_cast<std::chrono::milliseconds>(at.time_since_epoch()).count());
}

void HideLegendMarker(QChart* chart, QAbstractSeries* series)
{
    for (QLegendMarker* marker : chart->legend()->markers(series))
        marker->setVisible(false);
}

// A flat two-point line at `value` from `from` to `to`; barriers and band edges are drawn this way
// across the visible span only.
void SetLevel(QLineSeries* line, qreal from, qreal to, qreal value)
{
    line->replace(QList<QPointF>{{from, value}, {to, value}});
}

} // namespace

// `now` may be empty, and then Refresh reads SampleClock::now; `store` is held by reference and
// must outlive the window.
InputChartWindow::InputChartWindow(const InputSeriesStore& store, DisplayOf displayOf, QWidget* parent, Now now)
    : QWidget(parent, Qt::Window), store_(store), displayOf_(std::move(displayOf)), now_(std::move(now))
{
    setObjectName(QStringLiteral("InputChartWindow"));
    resize(780, 460);

    inputs_ = new QComboBox(this);
    inputs_->setObjectName(QStringLiteral("ChartInput"));
    // Item k is input k, so Input() is just the combo index, while the labels count from 1.
    for (int k = 0; k < InputSeriesStore::kInputs; ++k)
        inputs_->addItem(tr("Вход %1").arg(k + 1));
    span_ = new QComboBox(this);
    span_->setObjectName(QStringLiteral("ChartSpan"));
    for (int minutes : kSpanMinutes)
        span_->addItem(tr("последние %1 мин").arg(minutes));
    span_->setCurrentIndex(kDefaultSpan);
    save_ = new QPushButton(tr("Сохранить CSV…"), this);
    save_->setObjectName(QStringLiteral("ChartSaveCsv"));
    save_->setToolTip(tr("Сохранить все показания входа, записанные за время работы программы, в файл CSV"));
    note_ = new QLabel(this);
    note_->setObjectName(QStringLiteral("ChartNote"));
    note_->setWordWrap(true);
    note_->setTextFormat(Qt::PlainText);
    note_->setText(tr("Показания входа записываются, пока его панель открыта и контроллер отвечает."));

    BuildChart();
    auto* view = new QChartView(chart_, this);
    view->setObjectName(QStringLiteral("ChartView"));

    auto* top = new QHBoxLayout;
    top->addWidget(inputs_);
    top->addWidget(span_);
    top->addStretch(1);
    top->addWidget(save_);
    auto* page = new QVBoxLayout(this);
    page->addLayout(top);
    page->addWidget(view, 1);
    page->addWidget(note_);

    timer_ = new QTimer(this);
    timer_->setInterval(kRefreshMs);
    connect(timer_, &QTimer::timeout, this, &InputChartWindow::Refresh);
    // QComboBox::activated fires only on the user's choice, so ShowInput setting the index does
    // not emit InputChosen.
    connect(inputs_, &QComboBox::activated, this, [this](int input) {
        UpdateTitle();
        Refresh();
        Q_EMIT InputChosen(input);
    });
    connect(span_, &QComboBox::activated, this, &InputChartWindow::Refresh);
    connect(save_, &QPushButton::clicked, this, [this] { Q_EMIT SaveCsvRequested(Input()); });
    UpdateTitle();
}

void InputChartWindow::BuildChart()
{
    chart_ = new QChart;
    chart_->setAnimationOptions(QChart::NoAnimation);
    chart_->setLocalizeNumbers(true);
    chart_->legend()->setAlignment(Qt::AlignBottom);
    chart_->setMargins(QMargins(4, 4, 4, 4));

    timeAxis_ = new QDateTimeAxis(chart_);
    timeAxis_->setFormat(QStringLiteral("HH:mm:ss"));
    timeAxis_->setTickCount(6);
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    valueAxis_ = new QValueAxis(chart_);
    valueAxis_->setLabelFormat(QStringLiteral("%.4g"));
    valueAxis_->setTickCount(6);
    chart_->addAxis(valueAxis_, Qt::AlignLeft);

    const auto attach = [this](QAbstractSeries* series) {
        chart_->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(valueAxis_);
    };
    // Two bands for at most two alarm ranges; they share one legend entry, so the second band's
    // marker is hidden.
    for (int b = 0; b < 2; ++b) {
        auto* band = new QAreaSeries;
        band->setObjectName(QStringLiteral("ChartAlarmZone"));
        band->setUpperSeries(new QLineSeries(band));
        band->setLowerSeries(new QLineSeries(band));
        band->setName(tr("Зона тревоги"));
        band->setPen(Qt::NoPen);
        band->setBrush(QColor(255, 0, 0, 48));
        attach(band);
        bands_.push_back(band);
    }
    HideLegendMarker(chart_, bands_[1]);

    // Each barrier a colour and a dash of its own, so the legend tells them apart also
    // to an eye that mixes up colours.
    const auto barrier = [&](const QString& name, const QString& objectName, const QPen& pen) {
        auto* line = new QLineSeries;
        line->setObjectName(objectName);
        line->setName(name);
        line->setPen(pen);
        attach(line);
        return line;
    };
    upper_ = barrier(tr("Верхняя граница"), QStringLiteral("ChartUpperBarrier"), QPen(QColor(170, 0, 0), 1.5, Qt::DashLine));
    lower_ = barrier(tr("Нижняя граница"), QStringLiteral("ChartLowerBarrier"),
                     QPen(QColor(110, 40, 170), 1.5, Qt::DashDotLine));
    // Run 0 is made here so it carries the legend name that every later run copies.
    RunSeries(0)->setName(tr("Показания"));
}

QLineSeries* InputChartWindow::RunSeries(std::size_t index)
{
    // Grows runs_ up to `index` and never shrinks it; a run after the first takes the first's name
    // and hides its own marker, so the legend shows one entry.
    while (runs_.size() <= index) {
        auto* run = new QLineSeries;
        run->setObjectName(QStringLiteral("ChartReadings"));
        run->setPen(QPen(QColor(0, 90, 200), 2));
        chart_->addSeries(run);
        run->attachAxis(timeAxis_);
        run->attachAxis(valueAxis_);
        // One entry in the legend stands for all the runs.
        if (!runs_.empty()) {
            run->setName(runs_.front()->name());
            HideLegendMarker(chart_, run);
        }
        runs_.push_back(run);
    }
    return runs_[index];
}

// The axis title follows the same kind of input the display describes: temperature first, then
// analogue, otherwise volts.
QString InputChartWindow::ValueTitle(const input::InputDisplay& display)
{
    // The panel shows degrees for a temperature sensor; an analogue input's values are in
    // whatever its multiplier makes of the full scale; the others are the terminal's volts
    // (their multiplier is the input's voltage range).
    if (display.temperature)
        return tr("Температура, %1").arg(QString::fromStdString(display.Unit()));
    if (display.analogue)
        return display.midPoint ? tr("Значение (шкала ±%1)").arg(display.multiplier)
                                : tr("Значение (полная шкала %1)").arg(display.multiplier);
    return tr("Напряжение, В");
}

void InputChartWindow::ShowInput(int input)
{
    // An input outside 0..kInputs-1, or the one already shown, is ignored, so no refresh runs for
    // nothing.
    if (input < 0 || input >= InputSeriesStore::kInputs || input == Input())
        return;
    inputs_->setCurrentIndex(input);
    UpdateTitle();
    Refresh();
}

int InputChartWindow::Input() const
{
    return inputs_->currentIndex();
}

std::chrono::minutes InputChartWindow::Span() const
{
    // The index comes from the span combo, whose three items match kSpanMinutes.
    return std::chrono::minutes(kSpanMinutes[static_cast<std::size_t>(span_->currentIndex())]);
}

void InputChartWindow::UpdateTitle()
{
    setWindowTitle(tr("График: %1").arg(inputs_->currentText()));
}

void InputChartWindow::Refresh()
{
    const int input = Input();
    const InputSeries& series = store_.Series(input);
    const input::InputDisplay display = displayOf_(input);
    const SampleClock::time_point now = now_ ? now_() : SampleClock::now();
    const SampleClock::time_point from = now - Span();

    // The run that was going on at the left edge comes in from beyond it.
    std::size_t i = series.FirstAtOrAfter(from);
    if (i > 0 && !series[i - 1].Gap())
        --i;
    std::vector<QList<QPointF>> runs;
    QList<QPointF> run;
    for (; i < series.Size(); ++i) {
        const InputSample& sample = series[i];
        // A gap ends the current run; several gaps in a row add no empty runs, since only a
        // non-empty run is pushed.
        if (sample.Gap()) {
            if (!run.isEmpty())
                runs.push_back(std::move(run));
            run = {};
            continue;
        }
        run.append({ChartTime(sample.at), display.Value(sample.raw)});
    }
    if (!run.isEmpty())
        runs.push_back(std::move(run));
    // Only the newest kMostRuns are kept: with 70 runs, the first 6 are erased.
    if (runs.size() > kMostRuns)
        runs.erase(runs.begin(), runs.end() - static_cast<std::ptrdiff_t>(kMostRuns));

    // Most refreshes add a reading or two to the last run: the runs before it are left
    // alone (handing a series new points costs more than comparing its ends).
    const bool rescaled = !(display == drawnDisplay_);
    drawnDisplay_ = display;
    for (std::size_t r = 0; r < std::max(runs.size(), runs_.size()); ++r) {
        QLineSeries* line = RunSeries(r);
        if (r < runs.size()) {
            const QList<QPointF>& points = runs[r];
            // A run with the same count and the same end points is taken as unchanged; at(0) is
            // reached only when the counts match, and points is never empty.
            if (rescaled || line->count() != points.size() || line->at(0) != points.front() ||
                line->at(line->count() - 1) != points.back()) {
                // A lone reading has no line to show it.
                line->setPointsVisible(points.size() == 1);
                line->replace(points);
            }
        } else if (line->count() > 0) {
            line->clear();
        }
    }

    const qreal left = ChartTime(from);
    const qreal right = ChartTime(now);
    SetLevel(upper_, left, right, display.Value(display.upper));
    SetLevel(lower_, left, right, display.Value(display.lower));
    // The raw ranges that count as alarm under the input's rule and barriers; only as many bands
    // as there are ranges are shown.
    const std::vector<input::RawRange> zone = input::AlarmRanges(display.rule, display.lower, display.upper);
    for (std::size_t b = 0; b < bands_.size(); ++b) {
        QAreaSeries* band = bands_[b];
        const bool used = b < zone.size();
        band->setVisible(used);
        if (used) {
            SetLevel(band->upperSeries(), left, right, display.Value(zone[b].to));
            SetLevel(band->lowerSeries(), left, right, display.Value(zone[b].from));
        }
    }
    // Keeps the legend to one alarm entry whenever zones are shown.
    if (!zone.empty())
        HideLegendMarker(chart_, bands_[1]);

    timeAxis_->setRange(DateTimeOf(from), DateTimeOf(now));
    // The axis spans the whole raw range 0-255 through the display, so the scale does not jump
    // with the readings.
    valueAxis_->setRange(display.Value(0), display.Value(255));
    valueAxis_->setTitleText(ValueTitle(display));
    // Saving is enabled when the series holds any sample, even one outside the shown span.
    save_->setEnabled(!series.Empty());
    // The note about when readings are recorded shows only when the span has nothing to draw.
    note_->setVisible(runs.empty());
}

// Returns only the runs that hold points, which is what the last refresh drew.
std::vector<QList<QPointF>> InputChartWindow::Runs() const
{
    std::vector<QList<QPointF>> drawn;
    for (const QLineSeries* run : runs_)
        if (run->count() > 0)
            drawn.push_back(run->points());
    return drawn;
}

qreal InputChartWindow::UpperValue() const
{
    // Both levels read 0 before the first refresh has drawn the barriers.
    return upper_->count() > 0 ? upper_->at(0).y() : 0;
}

qreal InputChartWindow::LowerValue() const
{
    return lower_->count() > 0 ? lower_->at(0).y() : 0;
}

QPen InputChartWindow::UpperPen() const
{
    return upper_->pen();
}

QPen InputChartWindow::LowerPen() const
{
    return lower_->pen();
}

QString InputChartWindow::ValueAxisTitle() const
{
    return valueAxis_->titleText();
}

// Each visible band with points gives a pair of its lower and upper value.
std::vector<std::pair<qreal, qreal>> InputChartWindow::AlarmBands() const
{
    std::vector<std::pair<qreal, qreal>> bands;
    for (const QAreaSeries* band : bands_)
        if (band->isVisible() && band->lowerSeries()->count() > 0)
            bands.emplace_back(band->lowerSeries()->at(0).y(), band->upperSeries()->at(0).y());
    return bands;
}

// Refreshes at once so the window never shows stale points while waiting for the first tick.
void InputChartWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Refresh();
    timer_->start();
}

void InputChartWindow::hideEvent(QHideEvent* event)
{
    timer_->stop();
    QWidget::hideEvent(event);
}

} // namespace tarnex::monitorui
