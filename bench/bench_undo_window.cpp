// Undo in the window: CPU time of one step back, from the menu's action to the panel of
// the step's node filled, over a history of steps spread across the tree's panels.
#include "app/MainWindow.h"
#include "bench/BenchSupport.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/Records.h"

#include <QAction>
#include <QApplication>

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

int main(int argc, char** argv)
{
    using namespace tarnex;
    const bool smoke = bench::SmokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The window reads "default.cnt" from the working folder: give it an empty one.
    const auto folder = std::filesystem::temp_directory_path() / ("tarnex-bench-undo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    std::filesystem::current_path(folder);

    const int steps = smoke ? 10 : 150;
    app::TForm1 form;
    form.show();
    QApplication::processEvents();
    // Steps on the connection, perimeter and input panels in turn, each one number.
    const int nodes[] = {2, 3, 12, 17, 26};
    for (int i = 0; i < steps; ++i) {
        EncodeBcdDigits(form.Image, connection::Phone(i % 8), "+7916" + std::to_string(1000000 + i));
        form.RecordChange(QStringLiteral("шаг"), nodes[i % 5]);
    }

    const int undos = steps - 1;
    const double start = bench::ThreadCpuSeconds();
    for (int i = 0; i < undos; ++i)
        form.EditUndo->trigger();
    const double perStep = 1e3 * (bench::ThreadCpuSeconds() - start) / undos;
    std::printf("undo: CPU time of one step back, panel of its node filled (%d steps)\n", undos);
    std::printf("  one step              %8.3f ms (target < 5 ms)\n", perStep);
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    std::filesystem::remove_all(folder);
    return 0;
}
