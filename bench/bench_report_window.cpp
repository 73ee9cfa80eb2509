// The site report of a full configuration (every connection, key and input set, from a
// random image): wall time from the image to the PDF file written, per report.
#include "bench/BenchSupport.h"
#include "image/SiteReport.h"
#include "report/SiteReportPdf.h"

#include <QApplication>
#include <QDir>

#include <algorithm>
#include <cstdio>
#include <random>

using namespace tarnex;

// Each report is built from the image and written to the PDF inside the timed span, so both steps
// count towards the time; a refusal ends the run with exit code 1 before any time is printed.
int main(int argc, char** argv)
{
    const bool smoke = bench::SmokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The fixed seed gives the same image on every run, so the reports of different runs compare.
    std::mt19937 random(11);
    ConfigurationImage image;
    for (AreaId area : kFileOrder)
        for (Byte& b : image.area(area))
            b = static_cast<Byte>(random());
    // Every report overwrites the same file in the temporary folder, and it is removed once all
    // reports are done.
    const QString path = QDir::temp().filePath(QStringLiteral("tarnex-bench-report.pdf"));
    const int count = smoke ? 2 : 10;
    double worst = 0;
    double total = 0;
    for (int i = 0; i < count; ++i) {
        const auto start = bench::Clock::now();
        if (const Refusal refused =
                report::WriteSiteReportPdf(BuildSiteReport(image, {"site.cnt", "12.12.2026", "", ""}), path)) {
            std::fprintf(stderr, "report: %s\n", refused.Text().c_str());
            return 1;
        }
        const double seconds = bench::SecondsBetween(start, bench::Clock::now());
        worst = std::max(worst, seconds);
        total += seconds;
    }
    QFile::remove(path);
    std::printf("site report of a full configuration, image to PDF file (target < 1000 ms)\n");
    // The mean is total over count, in milliseconds: 10 reports taking 2.5 s in all print 250.0
    // ms.
    std::printf("  mean %8.1f ms, slowest %8.1f ms (%d reports)\n", 1000 * total / count, 1000 * worst, count);
    return 0;
}
