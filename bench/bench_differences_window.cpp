// The differences window's time from the end of a read to the table shown: CPU time of
// building the table of differing fields and showing it, for a one-field difference and
// for two unrelated random images (nearly every field differs).
#include "bench/BenchSupport.h"
#include "editor/DifferencesDialog.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/Records.h"

#include <QApplication>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tarnex;

ConfigurationImage RandomImage(std::mt19937& random)
{
    ConfigurationImage image;
    for (AreaId id : kFileOrder)
        for (Byte& b : image.area(id))
            b = static_cast<Byte>(random());
    return image;
}

struct Figure {
    double milliseconds = 0;
    int rows = 0;
};

// Per table: build the dialog on the two images, show it and let it lay out.
Figure TableShown(ConfigurationImage& mine, const std::vector<ConfigurationImage>& others)
{
    Figure figure;
    const double start = bench::ThreadCpuSeconds();
    for (const ConfigurationImage& other : others) {
        editor::DifferencesDialog dialog(mine, other, QStringLiteral("Различия"), QStringLiteral("Значение"),
                                         QStringLiteral("Взять"));
        dialog.show();
        QApplication::processEvents();
        figure.rows = dialog.RowCount();
    }
    figure.milliseconds = 1e3 * (bench::ThreadCpuSeconds() - start) / static_cast<double>(others.size());
    return figure;
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = bench::SmokeRun(argc, argv);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const std::size_t count = smoke ? 3 : 50;

    std::mt19937 random(4242);
    ConfigurationImage mine = bench::PatternImage();
    std::vector<ConfigurationImage> oneField(count, mine);
    for (ConfigurationImage& other : oneField)
        EncodeBcdDigits(other, connection::Phone(2), "+79161234567");
    std::vector<ConfigurationImage> unrelated;
    for (std::size_t i = 0; i < count; ++i)
        unrelated.push_back(RandomImage(random));

    const Figure one = TableShown(mine, oneField);
    const Figure all = TableShown(mine, unrelated);
    std::printf("differences window: CPU time from the images to the table shown, per table\n");
    std::printf("  one field differs     %8.2f ms (%d row)\n", one.milliseconds, one.rows);
    std::printf("  random against image  %8.2f ms (%d rows)\n", all.milliseconds, all.rows);
    return 0;
}
