// CPU time per file of the catalogue's commands over random configuration files: the
// dump, the export to JSON, the import back and the field differences with the defaults.
#include "bench/BenchSupport.h"
#include "image/ConfigurationDocuments.h"
#include "image/FieldDifferences.h"

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace tarnex;

// Per-file CPU microseconds of `work` over every image.
double MicrosecondsPerFile(const std::vector<ConfigurationImage>& images, const std::function<void(std::size_t)>& work)
{
    // Thread CPU time only, so time spent waiting does not count; the division below is by 20 or
    // 1000 files, never zero.
    const double start = bench::ThreadCpuSeconds();
    for (std::size_t i = 0; i < images.size(); ++i)
        work(i);
    return 1e6 * (bench::ThreadCpuSeconds() - start) / static_cast<double>(images.size());
}

} // namespace

int main(int argc, char** argv)
{
    const bool smoke = argc > 1 && std::string(argv[1]) == "--smoke";
    const std::size_t count = smoke ? 20 : 1000;
    // A fixed seed gives every run the same random files, so timings from different runs compare.
    std::mt19937 random(1884);
    std::vector<ConfigurationImage> images(count);
    for (auto& image : images)
        for (AreaId area : kFileOrder)
            for (Byte& b : image.area(area))
                b = static_cast<Byte>(random());
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    FieldCatalogue(); // built once, before the clocks run

    std::vector<std::string> documents(count);
    // Each timed loop adds its result sizes here, so every result is used; a zero total is printed
    // as "(nothing ran)".
    std::size_t sink = 0;
    const double dump = MicrosecondsPerFile(images, [&](std::size_t i) {
        sink += DumpText(images[i], CaptionLanguage::None).size();
    });
    // Export must run before import: import reads the documents this loop fills.
    const double exported = MicrosecondsPerFile(images, [&](std::size_t i) { documents[i] = ExportJson(images[i]); });
    int mismatches = 0;
    // Each import starts from the defaults. A true return from ImportJson, or an image that
    // differs from the one exported, counts as one mismatch.
    const double imported = MicrosecondsPerFile(images, [&](std::size_t i) {
        ConfigurationImage image = defaults;
        mismatches += ImportJson(documents[i], image) || !(image == images[i]);
    });
    const double diff = MicrosecondsPerFile(images, [&](std::size_t i) {
        sink += FieldDifferences(defaults, images[i]).size();
    });
    std::printf("catalogue: %zu fields over %zu random files, CPU time per file\n", FieldCatalogue().size(), count);
    std::printf("  dump   %8.1f us\n  export %8.1f us\n  import %8.1f us\n  diff   %8.1f us\n", dump, exported,
                imported, diff);
    std::printf("  export -> import not byte-identical: %d files%s\n", mismatches, sink == 0 ? " (nothing ran)" : "");
    // The exit code is 1 when any file fails the round trip, so a benchmark run also serves as a
    // check.
    return mismatches == 0 ? 0 : 1;
}
