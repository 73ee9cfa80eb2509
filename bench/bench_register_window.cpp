// The site list of the window ("Объекты…") on a register of 10,000 sites. Prints, as
// ratios to their targets:
//   - the search as the operator types: from a keystroke to the list showing what it
//     found, laid out and painted (< 30 ms a keystroke);
//   - the window's memory for the list: what it grows by per site between a register of
//     1,000 and one of 10,000 sites, against one list row's budget (< 1 KiB a site: the
//     row's texts and its place in the tree; no images, no history).
//   bench_register_window [--smoke]
// SQLite in a temporary folder, one version per site (the list never reads versions).
// --smoke: 300 and 1,000 sites, a few keystrokes.
#include "bench/BenchSupport.h"
#include "image/FieldCatalogue.h"
#include "register/Register.h"
#include "register/SearchText.h"
#include "register/SqlConnection.h"
#include "register/ui/RegisterService.h"
#include "register/ui/SiteListDialog.h"
#include "register/ui/SiteListModel.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tarnex;

constexpr double kKeystrokeTargetMs = 30.0;
constexpr double kBytesPerSiteTarget = 1024.0;

const char* const kCities[] = {"Москва", "Тверь", "Казань", "Самара", "Пермь"};
const char* const kDistricts[] = {"Север", "Юг", "Запад", "Восток", "Центр", "Пригород"};
const char* const kStreets[] = {"Ленина", "Мира", "Садовая", "Лесная", "Заводская", "Новая", "Речная"};

void Fail(const std::string& message)
{
    std::fprintf(stderr, "bench_register_window: %s\n", message.c_str());
    std::exit(1);
}

// A register file of `sites` sites, each with one version, written row by row in one
// transaction as the register writes them.
void Populate(const std::string& file, int sites)
{
    auto opened = reg::Register::Open(*reg::ParseLocation(file).location);
    if (!opened.ok())
        Fail(opened.error.message);
    reg::SqlConnection& db = (*opened)->connection();
    if (auto error = db.Begin())
        Fail(error.message);
    std::mt19937 random(2025);
    ConfigurationImage image;
    ApplyDefaults(image);
    const CatalogueField* phone = FindField("connection.1.phone");
    const std::string bytes = reg::ImageBytes(image);
    for (int s = 1; s <= sites; ++s) {
        const std::string name = "Объект " + std::to_string(s);
        const std::string group = std::string(kCities[s % 5]) + "/" + kDistricts[(s / 5) % 6];
        const std::string address = "ул. " + std::string(kStreets[s % 7]) + ", " + std::to_string(s % 97 + 1);
        const std::string customer = "ООО Клиент " + std::to_string(s % 1500);
        const std::string imei = "3569380" + std::to_string(10000000 + s);
        SetField(image, *phone, FieldValue("+7916" + std::to_string(1000000 + random() % 9000000)));
        const std::string search = reg::SearchText({name, address, customer, group, imei}, image);
        if (auto error = db.Exec(QStringLiteral("INSERT INTO sites (id, name, address, customer, group_path, imei, head, "
                                                "search_text) VALUES (?, ?, ?, ?, ?, ?, 1, ?)"),
                                 {s, QString::fromStdString(name), QString::fromStdString(address),
                                  QString::fromStdString(customer), QString::fromStdString(group),
                                  QString::fromStdString(imei), QString::fromStdString(search)}))
            Fail(error.message);
        if (auto error = db.Exec(QStringLiteral("INSERT INTO versions (site_id, number, image, saved_at, operator, "
                                                "action, parent) VALUES (?, 1, ?, '2025-03-01T10:00:00+03:00', "
                                                "'bench', 'saved', 0)"),
                                 {s, QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()))}))
            Fail(error.message);
    }
    if (auto error = db.Commit())
        Fail(error.message);
}

// Runs the event loop until the list has what was asked, then once more so that it is
// laid out and painted.
bool Settle(regui::SiteListDialog& list)
{
    QElapsedTimer limit;
    limit.start();
    while (!list.Settled()) {
        if (limit.elapsed() > 30000)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        if (!list.Settled())
            QThread::usleep(50);
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    return true;
}

long StatusKiB(const char* key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0)
            return std::atol(line.c_str() + std::strlen(key));
    return 0;
}

// The list on `file`, shown, with a few searches typed: prints the process's peak memory
// in KiB.
int MeasureMemory(const std::string& file)
{
    regui::RegisterService service(reg::ParseLocation(file).location, {});
    {
        regui::SiteListDialog list(service);
        list.show();
        if (!Settle(list))
            Fail("the list did not load");
        for (const char* typed : {"москва", "ленина 5", "+79161", "клиент 14", ""}) {
            list.SearchEdit()->setText(QString::fromUtf8(typed));
            if (!Settle(list))
                Fail("a search did not end");
        }
        std::printf("%ld\n", StatusKiB("VmHWM:"));
    }
    return 0;
}

long PeakKiBOf(const char* self, const std::string& file)
{
    const std::string command = "'" + std::string(self) + "' --memory '" + file + "'";
    std::FILE* child = ::popen(command.c_str(), "r");
    long kib = 0;
    if (child == nullptr || std::fscanf(child, "%ld", &kib) != 1)
        Fail("the memory run failed");
    ::pclose(child);
    return kib;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && std::strcmp(argv[1], "--memory") == 0) {
        QApplication app(argc, argv);
        return MeasureMemory(argv[2]);
    }
    const bool smoke = bench::SmokeRun(argc, argv);
    QApplication app(argc, argv);
    const int small = smoke ? 300 : 1000;
    const int large = smoke ? 1000 : 10000;

    char pattern[] = "/tmp/tarnex-bench-register-window-XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string smallFile = folder + "/small.sqlite";
    const std::string largeFile = folder + "/large.sqlite";
    const auto start = bench::Clock::now();
    Populate(smallFile, small);
    Populate(largeFile, large);
    std::printf("site list on SQLite: %d sites (and %d), made in %.1f s\n", large, small,
                bench::SecondsBetween(start, bench::Clock::now()));

    double worst = 0, total = 0, cpu = 0, cpuWorst = 0;
    int keystrokes = 0;
    double firstList = 0;
    {
        regui::RegisterService service(reg::ParseLocation(largeFile).location, {});
        regui::SiteListDialog list(service);
        const auto opened = bench::Clock::now();
        list.show();
        if (!Settle(list))
            Fail("the list did not load");
        firstList = 1000.0 * bench::SecondsBetween(opened, bench::Clock::now());
        const std::vector<std::string> typed = smoke ? std::vector<std::string>{"москва"}
                                                     : std::vector<std::string>{"москва север", "ленина 5", "+79161",
                                                                                "клиент 14", "35693801000"};
        for (const auto& text : typed) {
            const QString whole = QString::fromStdString(text);
            for (qsizetype n = 1; n <= whole.size(); ++n) {
                const auto before = bench::Clock::now();
                const double cpuBefore = bench::ProcessCpuSeconds();
                list.SearchEdit()->setText(whole.left(n));
                if (!Settle(list))
                    Fail("a search did not end");
                const double ms = 1000.0 * bench::SecondsBetween(before, bench::Clock::now());
                const double cpuMs = 1000.0 * (bench::ProcessCpuSeconds() - cpuBefore);
                cpu += cpuMs;
                cpuWorst = std::max(cpuWorst, cpuMs);
                total += ms;
                worst = std::max(worst, ms);
                ++keystrokes;
            }
            list.SearchEdit()->clear();
            Settle(list);
        }
    }
    const double mean = total / keystrokes;
    std::printf("  %-50s %8.1f ms\n", "the whole list, from open to shown", firstList);
    std::printf("  %-50s %8.2f ms  (target %3.0f ms: %.2f)\n", "a keystroke of the search, mean", mean,
                kKeystrokeTargetMs, mean / kKeystrokeTargetMs);
    std::printf("  %-50s %8.2f ms  (target %3.0f ms: %.2f)\n", "a keystroke of the search, worst", worst,
                kKeystrokeTargetMs, worst / kKeystrokeTargetMs);
    // On a busy machine the wait for a processor adds to the time; the work itself:
    std::printf("  %-50s %8.2f ms  (target %3.0f ms: %.2f)\n", "a keystroke's CPU time (both threads), mean",
                cpu / keystrokes, kKeystrokeTargetMs, cpu / keystrokes / kKeystrokeTargetMs);
    std::printf("  %-50s %8.2f ms  (target %3.0f ms: %.2f)\n", "a keystroke's CPU time (both threads), worst",
                cpuWorst, kKeystrokeTargetMs, cpuWorst / kKeystrokeTargetMs);

    const long smallKiB = PeakKiBOf(argv[0], smallFile);
    const long largeKiB = PeakKiBOf(argv[0], largeFile);
    const double perSite = 1024.0 * static_cast<double>(largeKiB - smallKiB) / (large - small);
    std::printf("  %-50s %8ld KiB and %ld KiB\n", "window's peak memory with the list", smallKiB, largeKiB);
    std::printf("  %-50s %8.0f B   (target %4.0f B: %.2f)\n", "growth per site", perSite, kBytesPerSiteTarget,
                perSite / kBytesPerSiteTarget);
    std::filesystem::remove_all(folder);
    return 0;
}
