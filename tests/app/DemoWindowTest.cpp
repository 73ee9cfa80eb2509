// The whole window against the demonstration controller: the live monitor runs, and a
// newcomer can read, compare, program and read the IMEI, the monitor holding during each
// transfer and going on after it.
#include "app/AppTestSupport.h"
#include "app/ControllerConnection.h"
#include "app/MainWindow.h"
#include "image/Encoders.h"
#include "image/InputFields.h"
#include "link/ui/TransferDialogDriver.h"
#include "monitor/ui/LiveMonitor.h"
#include "support/QtWaiting.h"
#include "support/SimProcess.h"

#include <QAction>

#include <gtest/gtest.h>

using namespace tarnex;
using tarnex::test::ProcessUntil;

namespace {

TEST(DemoWindow, NewcomerReadsComparesProgramsAndReadsTheImeiWhileTheMonitorRuns)
{
    test::WorkingFolder folder;
    // The window gets the emulator's device as its port, so every transfer goes to the simulated
    // controller.
    test::SimProcess sim{{"--demo", "--fast", "--quiet"}};
    app::WindowOptions options;
    options.portOverride = sim.device();
    options.dialogs = std::make_shared<test::ScriptedDialogs>();
    app::TForm1 form(std::move(options));
    auto* connection = new app::ControllerConnection(form);
    monitorui::LiveMonitor* monitor = &connection->Monitor();

    // Nothing is triggered until status field 2 shows this text.
    ASSERT_TRUE(ProcessUntil([&] { return form.StatusText(2) == QStringLiteral("QK.05.06"); }));

    // An empty outcome means that step is checked by its dialog's second button being visible
    // instead of by a label.
    const std::pair<QAction*, QString> steps[] = {
        {form.ReadConf, QStringLiteral("Конфигурация считана")},
        {form.CompareConf, QStringLiteral("Конфигурация контроллера соответствует текущей")},
        {form.Programm, QStringLiteral("Программирование завершено успешно")},
        {form.ReadIMEI, QString()},
    };
    for (const auto& [action, outcome] : steps) {
        linkui::Snapshot shot;
        // Set up before trigger, so that the dialog's state is captured and Close is pressed when
        // the transfer finishes.
        linkui::WhenFinished(*action, shot, linkui::PressClose);
        action->trigger();
        if (!outcome.isEmpty()) {
            EXPECT_EQ(shot.label, outcome) << action->objectName().toStdString();
        } else {
            EXPECT_TRUE(shot.button2Visible) << shot.label.toStdString();
        }
        // The monitor must be running again after every transfer, not only after the last.
        EXPECT_TRUE(monitor->Running()) << action->objectName().toStdString();
        if (action == form.ReadConf) {
            EXPECT_EQ(ReadTextField(form.Image, input::Name(0)), "\xC4\xE2\xE5\xF0\xFC"); // Дверь
        }
    }
    // The new monitor polls again.
    form.SetStatusText(3, QString());
    // Field 3 is cleared first, so that text appearing there again can only come from a poll made
    // after the transfers.
    EXPECT_TRUE(ProcessUntil([&] { return !form.StatusText(3).isEmpty(); }));
}

} // namespace
