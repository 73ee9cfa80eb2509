// The input chart in the window against tarnex-sim: the readings the monitor makes of
// the selected input reach the chart in the panel's unit, runs break where another input
// was read, the barriers and the alarm zone follow the panel, and the series saves as CSV.
#include "app/InputChartActions.h"

#include "app/AppTestSupport.h"
#include "app/ControllerConnection.h"
#include "app/MainWindow.h"
#include "editor/InputPanel.h"
#include "image/Field.h"
#include "image/InputFields.h"
#include "image/TreeNodes.h"
#include "monitor/ui/InputChartWindow.h"
#include "support/QtWaiting.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"
#include "support/Waiting.h"
#include "support/WindowTestSupport.h"

#include <QComboBox>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

using namespace tarnex;
using namespace tarnex::app;
using namespace tarnex::test;
using namespace std::chrono_literals;

namespace {

constexpr int kInput = 2; // "Вход 3"
const int kNode = NodeOf(PanelKind::Input, kInput);

struct InputChart : ::testing::Test {
    WorkingFolder folder;
    SimProcess sim{{"--fast", "--quiet"}};
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<TForm1> form;
    ControllerConnection* connection = nullptr;

    void SetUp() override
    {
        WindowOptions options;
        options.portOverride = sim.device();
        options.dialogs = dialogs;
        form = std::make_unique<TForm1>(std::move(options));
        connection = new ControllerConnection(*form);
        InstallInputChart(*form, *connection);
        // Analogue, 10 at full scale, barriers 50 and 200, alarm when low or high.
        WriteBits(form->Image, input::Type(kInput), input::kTypeAnalogue);
        WriteWord(form->Image, input::Multiplier(kInput), 10);
        WriteBits(form->Image, input::MidPoint(kInput), 0);
        WriteBits(form->Image, input::LowerBarrier(kInput), 50);
        WriteBits(form->Image, input::UpperBarrier(kInput), 200);
        WriteBits(form->Image, input::ActiveLevel(kInput), 0);
    }
    void TearDown() override
    {
        Watchdog watchdog(10s);
        form.reset();
    }

    editor::InputPanel* panel() const { return qobject_cast<editor::InputPanel*>(form->PanelFor(kNode)); }
    monitorui::InputChartWindow* chart() const
    {
        return form->findChild<monitorui::InputChartWindow*>(QStringLiteral("InputChartWindow"));
    }
    const InputSeries& series(int input) const { return connection->InputReadings().Series(input); }
    // Readings of `raw` at the end of the input's series.
    int trailing(int input, int raw) const
    {
        const InputSeries& s = series(input);
        int n = 0;
        for (std::size_t i = s.Size(); i > 0 && s[i - 1].raw == raw; --i)
            ++n;
        return n;
    }
};

TEST_F(InputChart, ShowsTheReadingsOfTheSelectedInputWithGapsBarriersAndAlarmZone)
{
    sim.control("set input 3 100");
    form->SelectNode(kNode);
    ASSERT_NE(panel(), nullptr);
    panel()->ChartButton()->click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_TRUE(chart()->isVisible());
    EXPECT_EQ(chart()->Input(), kInput);
    ASSERT_TRUE(ProcessUntil([&] { return trailing(kInput, 100) >= 3; }));

    // Another input on screen: the chart follows it, and input 3's run ends.
    sim.control("set input 4 7");
    form->SelectNode(kNode + 1);
    EXPECT_EQ(chart()->Input(), kInput + 1);
    ASSERT_TRUE(ProcessUntil([&] { return trailing(kInput + 1, 7) >= 2; }));
    EXPECT_TRUE(series(kInput).Last().Gap());

    sim.control("set input 3 150");
    form->SelectNode(kNode);
    EXPECT_EQ(chart()->Input(), kInput);
    ASSERT_TRUE(ProcessUntil([&] { return trailing(kInput, 150) >= 2; }));

    chart()->Refresh();
    const auto runs = chart()->Runs();
    ASSERT_EQ(runs.size(), 2u);
    const double v100 = 10 * 100 / 255.0;
    const double v150 = 10 * 150 / 255.0;
    for (const QPointF& p : runs[0])
        EXPECT_DOUBLE_EQ(p.y(), v100);
    EXPECT_GE(runs[0].size(), 3);
    EXPECT_DOUBLE_EQ(runs[1].back().y(), v150);
    EXPECT_LT(runs[0].back().x(), runs[1].front().x());
    for (const auto& run : runs)
        for (qsizetype i = 1; i < run.size(); ++i)
            EXPECT_LE(run[i - 1].x(), run[i].x());

    EXPECT_DOUBLE_EQ(chart()->UpperValue(), 10 * 200 / 255.0);
    EXPECT_DOUBLE_EQ(chart()->LowerValue(), 10 * 50 / 255.0);
    const auto bands = chart()->AlarmBands();
    ASSERT_EQ(bands.size(), 2u);
    EXPECT_DOUBLE_EQ(bands[0].first, 0.0);
    EXPECT_DOUBLE_EQ(bands[0].second, 10 * 50 / 255.0);
    EXPECT_DOUBLE_EQ(bands[1].first, 10 * 200 / 255.0);
    EXPECT_DOUBLE_EQ(bands[1].second, 10.0);

    // The barrier moved on the panel, not yet committed: the chart follows the panel.
    panel()->TrackBarHiBarrier()->setValue(255);
    chart()->Refresh();
    EXPECT_DOUBLE_EQ(chart()->UpperValue(), 10.0);
}

// The chart's own list: an input chosen there is selected in the tree, so that the
// monitor reads it and the chart is not left empty.
TEST_F(InputChart, InputChosenInTheChartsListIsSelectedAndRead)
{
    sim.control("set input 6 42");
    form->SelectNode(kNode);
    panel()->ChartButton()->click();
    ASSERT_NE(chart(), nullptr);
    auto* list = chart()->findChild<QComboBox*>(QStringLiteral("ChartInput"));
    ASSERT_NE(list, nullptr);
    SelectAsOperator(list, 5);
    EXPECT_EQ(form->SelectedIndex(), NodeOf(PanelKind::Input, 5));
    EXPECT_EQ(chart()->Input(), 5);
    ASSERT_TRUE(ProcessUntil([&] { return trailing(5, 42) >= 2; }));
    chart()->Refresh();
    ASSERT_FALSE(chart()->Runs().empty());
    EXPECT_DOUBLE_EQ(chart()->Runs().back().back().y(), 42 * 5 / 255.0) << "input 6 as its panel shows it";
}

// The two barriers are told apart in the legend, and the value axis says what its
// numbers are: degrees for a temperature sensor, the multiplier's scale for an analogue
// input, volts at the terminal for the others.
TEST_F(InputChart, BarriersHaveColoursOfTheirOwnAndTheAxisNamesItsUnit)
{
    WriteBits(form->Image, input::Type(kInput + 1), input::kTypeTemperature);
    WriteBits(form->Image, input::Type(kInput + 2), input::kTypeAnalogue);
    WriteWord(form->Image, input::Multiplier(kInput + 2), 250);
    WriteBits(form->Image, input::MidPoint(kInput + 2), 1);
    WriteBits(form->Image, input::Type(kInput + 3), input::kTypeDigital);
    form->SelectNode(kNode);
    panel()->ChartButton()->click();
    ASSERT_NE(chart(), nullptr);
    EXPECT_NE(chart()->UpperPen().color(), chart()->LowerPen().color());
    EXPECT_NE(chart()->UpperPen().style(), chart()->LowerPen().style());

    const std::pair<int, const char*> cases[] = {
        {kNode, "Значение (полная шкала 10)"},
        {kNode + 1, "Температура, °C"},
        {kNode + 2, "Значение (шкала ±250)"},
        {kNode + 3, "Напряжение, В"},
    };
    for (const auto& [node, title] : cases) {
        form->SelectNode(node);
        chart()->Refresh();
        EXPECT_EQ(chart()->ValueAxisTitle().toStdString(), title);
    }
}

TEST_F(InputChart, SavesTheWholeSeriesAsCsv)
{
    sim.control("set input 3 100");
    form->SelectNode(kNode);
    panel()->ChartButton()->click();
    ASSERT_TRUE(ProcessUntil([&] { return trailing(kInput, 100) >= 2; }));
    form->SelectNode(kNode + 1);
    ASSERT_TRUE(ProcessUntil([&] { return series(kInput).Last().Gap(); }));

    TempDir out;
    const std::string path = out.file("readings.csv").string();
    dialogs->fileAnswers = {QString::fromStdString(path)};
    chart()->ShowInput(kInput);
    auto* save = chart()->findChild<QPushButton*>(QStringLiteral("ChartSaveCsv"));
    ASSERT_NE(save, nullptr);
    ASSERT_TRUE(save->isEnabled());
    save->click();
    ASSERT_EQ(dialogs->calls.size(), 1) << dialogs->calls.join(u'\n').toStdString();
    EXPECT_TRUE(dialogs->calls[0].endsWith(u"|csv|input-3.csv")) << dialogs->calls[0].toStdString();

    const std::string csv = ReadWhole(path);
    ASSERT_EQ(csv.rfind("time,value,unit,raw\n", 0), 0u) << csv;
    EXPECT_NE(csv.find(",3.922,,100\n"), std::string::npos) << csv;
    EXPECT_EQ(csv.substr(csv.size() - 4), ",,,\n") << csv; // the run ended when input 4 was read
}

TEST_F(InputChart, StoppingTheMonitorEndsTheRun)
{
    sim.control("set input 3 30");
    form->SelectNode(kNode);
    ASSERT_TRUE(ProcessUntil([&] { return trailing(kInput, 30) >= 1; }));
    {
        Watchdog watchdog(5s);
        connection->StopMonitor();
    }
    ASSERT_FALSE(series(kInput).Empty());
    EXPECT_TRUE(series(kInput).Last().Gap());
}

} // namespace
