#pragma once
// The chart of one input's readings over the last minutes: the readings in the unit the
// input panel shows them in, the two barriers as lines and the alarm zone of the
// active-level rule shaded. Where the input was not being read the line breaks. It
// redraws once a second while it is shown; it knows the readings and how to show them,
// not the panel or the monitor.
#include "monitor/InputSeries.h"

#include <QList>
#include <QPen>
#include <QPointF>
#include <QWidget>

#include <functional>
#include <vector>

class QAreaSeries;
class QChart;
class QComboBox;
class QDateTimeAxis;
class QLabel;
class QLineSeries;
class QPushButton;
class QTimer;
class QValueAxis;

namespace tarnex::monitorui {

class InputChartWindow : public QWidget {
    Q_OBJECT
public:
    // How input 0-7 is shown at present.
    using DisplayOf = std::function<input::InputDisplay(int input)>;
    using Now = std::function<SampleClock::time_point()>;

    // `store` outlives the window. `now` gives the right end of the time axis (the system
    // clock when empty).
    InputChartWindow(const InputSeriesStore& store, DisplayOf displayOf, QWidget* parent = nullptr, Now now = {});

    // Shows input 0-7 (another number changes nothing).
    void ShowInput(int input);
    int Input() const;
    // Redraws from the store now; the window does it by itself every second while shown.
    void Refresh();

    // What is drawn, in chart coordinates (x: milliseconds since the epoch, y: the
    // displayed value): each unbroken run of readings; the barriers' values; the alarm
    // zone's bands (lowest and highest value each).
    std::vector<QList<QPointF>> Runs() const;
    qreal UpperValue() const;
    qreal LowerValue() const;
    std::vector<std::pair<qreal, qreal>> AlarmBands() const;
    // The length of the time axis.
    std::chrono::minutes Span() const;
    // How the barriers are drawn, and the title of the value axis.
    QPen UpperPen() const;
    QPen LowerPen() const;
    QString ValueAxisTitle() const;

Q_SIGNALS:
    // "Сохранить CSV…": the whole series of `input` is to be saved.
    void SaveCsvRequested(int input);
    // The operator chose `input` in the window's list: only the input on screen is read,
    // so its panel is to be shown.
    void InputChosen(int input);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The value axis's title: what the numbers are, in the panel's terms.
    static QString ValueTitle(const input::InputDisplay& display);
    void BuildChart();
    QLineSeries* RunSeries(std::size_t index);
    void UpdateTitle();

    const InputSeriesStore& store_;
    DisplayOf displayOf_;
    Now now_;
    QComboBox* inputs_ = nullptr;
    QComboBox* span_ = nullptr;
    QPushButton* save_ = nullptr;
    QLabel* note_ = nullptr;
    QChart* chart_ = nullptr;
    QDateTimeAxis* timeAxis_ = nullptr;
    QValueAxis* valueAxis_ = nullptr;
    std::vector<QLineSeries*> runs_;
    QLineSeries* upper_ = nullptr;
    QLineSeries* lower_ = nullptr;
    std::vector<QAreaSeries*> bands_;
    input::InputDisplay drawnDisplay_;
    QTimer* timer_ = nullptr;
};

} // namespace tarnex::monitorui
