// Program entry: the single-instance guard, the main window and the message loop.
#include "app/CommandLine.h"
#include "app/ControllerConnection.h"
#include "app/DemoMode.h"
#include "app/Differences.h"
#include "app/ExitSignals.h"
#include "app/InputChartActions.h"
#include "app/KeyListActions.h"
#include "app/Language.h"
#include "app/MainWindow.h"
#include "app/ReportActions.h"
#include "app/SingleInstance.h"
#include "app/Version.h"

#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <string_view>

using namespace tarnex::app;

namespace {

// With TARNEX_REPORT_FIRST_PAINT=1 the program prints, once its window has been painted
// for the first time, "first-paint-ns <CLOCK_REALTIME in ns>" and the time since main()
// began, then closes (used by bench/startup.sh).
class FirstPaintReport : public QObject {
public:
    FirstPaintReport(QWidget* window, std::chrono::steady_clock::time_point start)
        : QObject(window), window_(window), start_(start)
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Paint && !reported_) {
            reported_ = true;
            // After this event the children paint into the same frame: report once the
            // whole frame is done.
            QTimer::singleShot(0, window_, [this] {
                timespec now{};
                ::clock_gettime(CLOCK_REALTIME, &now);
                const auto sinceMain = std::chrono::duration_cast<std::chrono::microseconds>(
                    std::chrono::steady_clock::now() - start_);
                std::printf("first-paint-ns %lld\nfirst-paint-since-main-ms %.1f\n",
                            static_cast<long long>(now.tv_sec) * 1'000'000'000LL + now.tv_nsec,
                            static_cast<double>(sinceMain.count()) / 1000.0);
                std::fflush(stdout);
                window_->close();
            });
        }
        return false;
    }

private:
    QWidget* window_;
    std::chrono::steady_clock::time_point start_;
    bool reported_ = false;
};

// Platforms with no screen for anyone to look at: a message box there would wait forever.
bool HeadlessPlatform()
{
    const QString platform = QGuiApplication::platformName();
    return platform == u"offscreen" || platform == u"minimal";
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    // --help and --version answer without a display.
    for (int i = 1; i < argc; ++i) {
        const std::string_view word = argv[i];
        if (word == "--help" || word == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
        if (word == "--version") {
            std::printf("tarnex %s (controller %s)\n", kProgramVersion, kSupportedControllerVersion);
            return 0;
        }
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnex"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.tarnex.Programmer"));
    InstallTranslations(ChosenLanguage());
    const QString title = ProgramTitle();

    const CommandLine line = ParseCommandLine(QCoreApplication::arguments());
    if (!line.error.isEmpty()) {
        std::fprintf(stderr, "tarnex: %s\n%s", line.error.toLocal8Bit().constData(), kUsage);
        return 2;
    }
    if (line.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (line.version) {
        std::printf("tarnex %s (controller %s)\n", kProgramVersion, kSupportedControllerVersion);
        return 0;
    }

    // Handlers first: a signal that comes while the window is being built waits in the
    // pipe and closes the window once the message loop runs.
    TForm1* window = nullptr;
    new ExitSignals(
        [&window] {
            if (window)
                window->CloseFromOutside();
            else
                QCoreApplication::quit();
        },
        &app);

    SingleInstance instance;
    switch (instance.acquire()) {
    case SingleInstance::Result::HeldByAnother: {
        const QString running = QCoreApplication::translate("Tarnex", "Программа уже запущена");
        std::fprintf(stderr, "tarnex: %s\n", running.toUtf8().constData());
        if (!HeadlessPlatform())
            QMessageBox::warning(nullptr, title, running);
        return 0;
    }
    case SingleInstance::Result::Failed:
        std::fprintf(stderr,
                     "tarnex: cannot take the lock %s (its folder must be the user's own and not writable by "
                     "others); running without the single-instance guard\n",
                     SingleInstance::LockPath().c_str());
        break;
    case SingleInstance::Result::Acquired:
        break;
    }

    try {
        WindowOptions options;
        options.portOverride = line.port;
        options.recentFilesStore =
            QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) + QStringLiteral("/recent-files.ini");
        // Declared before the window, so the emulator ends after the window is gone.
        DemoController demo;
        if (line.demo) {
            QString error;
            if (!demo.Start(error)) {
                std::fprintf(stderr, "tarnex: %s\n", error.toLocal8Bit().constData());
                return 1;
            }
            options.portOverride = demo.Device();
            std::fprintf(stderr, "tarnex: demonstration mode, controller emulator on %s\n", demo.Device().c_str());
        }
        TForm1 form(std::move(options));
        auto* connection = new ControllerConnection(form);
        InstallDifferenceActions(form, *connection);
        InstallKeyListActions(form);
        InstallReportActions(form, connection);
        InstallInputChart(form, *connection);
        window = &form;
        // The desktop is about to end the session: save now, but the operator may still
        // cancel the log-out and go on working, so the exit sequence stays to come.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                         [&form](QSessionManager&) { form.SaveWorkingFiles(); }, Qt::DirectConnection);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] { form.RunExitSequence(); });
        if (qEnvironmentVariableIntValue("TARNEX_REPORT_FIRST_PAINT") == 1)
            new FirstPaintReport(&form, start);

        form.show();
        if (line.file)
            form.OpenConfigFile(QFileInfo(*line.file).absoluteFilePath());
        const int rc = app.exec();
        window = nullptr;
        return rc;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tarnex: %s\n", e.what());
        if (!HeadlessPlatform())
            QMessageBox::critical(nullptr, title, QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
