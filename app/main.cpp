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
#include "app/SiteActions.h"
#include "app/SingleInstance.h"
#include "app/Version.h"
#include "image/OperatorText.h"
#include "register/RegisterLocation.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMessageBox>
#include <QSessionManager>
#include <QStandardPaths>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>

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

constexpr tarnex::OperatorText kNoDisplay{
    TARNEX_TEXT("Tarnex", "нет экрана для окна программы (не заданы DISPLAY и WAYLAND_DISPLAY). Запустите её в сеансе "
                          "рабочего стола; в терминале с контроллером работает tarnex-cli."),
    "no display to show the window on (neither DISPLAY nor WAYLAND_DISPLAY is set). Start it in a desktop "
    "session; in a terminal, tarnex-cli works with the controller."};

// A line in error, --help and --version are answered here: the exit code, or -1 when the
// program is to start.
int AnswerCommandLine(const CommandLine& line)
{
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
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    const auto start = std::chrono::steady_clock::now();
    // Without a display Qt would abort the process: the command line is answered, and a
    // start refused with its reason, before it is asked for one.
    QStringList rawArguments;
    for (int i = 0; i < argc; ++i)
        rawArguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine early = ParseCommandLine(rawArguments);
    if (early.error.isEmpty() && (early.help || early.version))
        return AnswerCommandLine(early);
    if (!DisplayAvailable(rawArguments)) {
        // Qt's own options (-style...) count as unknown here: nothing could use them.
        if (const int rc = AnswerCommandLine(early); rc >= 0)
            return rc;
        tarnex::UseTextColumn(ChosenLanguage() == UiLanguage::English ? tarnex::TextLanguage::English
                                                                       : tarnex::TextLanguage::Russian);
        std::fprintf(stderr, "tarnex: %s\n", tarnex::Say(kNoDisplay).c_str());
        return 1;
    }
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tarnex"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kProgramVersion));
    QGuiApplication::setDesktopFileName(QStringLiteral("ru.tarnex.Programmer"));
    InstallTranslations(ChosenLanguage());
    const QString title = ProgramTitle();

    const CommandLine line = ParseCommandLine(QCoreApplication::arguments());
    if (const int rc = AnswerCommandLine(line); rc >= 0)
        return rc;
    if (line.registerText) {
        if (const auto named = tarnex::reg::ParseLocation(line.registerText->toStdString()); !named.location) {
            std::fprintf(stderr, "tarnex: --register: %s\n", named.error.c_str());
            return 2;
        }
    }
    // A file named on the line is found from where the program starts, --home or not.
    const QString fileToOpen = line.file ? QFileInfo(*line.file).absoluteFilePath() : QString();
    if (line.home && !QDir::setCurrent(QDir::homePath())) {
        const QString why = QCoreApplication::translate("Tarnex", "не удаётся работать в домашней папке %1")
                                .arg(QDir::toNativeSeparators(QDir::homePath()));
        std::fprintf(stderr, "tarnex: %s\n", why.toLocal8Bit().constData());
        return 1;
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
    switch (instance.Acquire()) {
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
        InstallSiteActions(form, line.registerText);
        window = &form;
        // The desktop is about to end the session: save now, but the operator may still
        // cancel the log-out and go on working, so the exit sequence stays to come.
        QObject::connect(&app, &QGuiApplication::commitDataRequest, &form,
                         [&form](QSessionManager&) { form.SaveWorkingFiles(); }, Qt::DirectConnection);
        QObject::connect(&app, &QCoreApplication::aboutToQuit, &form, [&form] { form.RunExitSequence(); });
        if (qEnvironmentVariableIntValue("TARNEX_REPORT_FIRST_PAINT") == 1)
            new FirstPaintReport(&form, start);

        form.show();
        if (!fileToOpen.isEmpty())
            form.OpenConfigFile(fileToOpen);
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
