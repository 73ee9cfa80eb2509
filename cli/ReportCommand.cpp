// tarnex-cli report: the printable site report of a configuration file as a PDF.
#include "cli/CliFiles.h"
#include "cli/Command.h"
#include "image/SiteReport.h"
#include "report/SiteReportPdf.h"

#include <ctime>
#include <filesystem>
#include <iostream>
#include <memory>

namespace tarnex::cli {
namespace {

// imei and version are optional. They stay empty when not given and only go into the report
// header.
struct ReportArgs {
    std::string file;
    std::string out;
    std::string imei;
    std::string version;
};

// Local date as day.month.year with two-digit day and month, ten characters. The 16-byte buffer
// holds it with its terminator.
std::string Today()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[16];
    std::strftime(text, sizeof text, "%d.%m.%Y", &local);
    return text;
}

int RunReport(const ReportArgs& a)
{
    ConfigurationImage image;
    if (!LoadOrExplain(image, a.file))
        return kExitNoInput;
    // Only the file name, without its directories, goes into the report context, together with
    // today's date.
    const ReportContext context{std::filesystem::path(a.file).filename().string(), Today(), a.imei, a.version};
    // A Refusal that tests true means the PDF was not written. Its reason is explained and
    // kExitCannotWrite is returned.
    if (const Refusal refused = report::WriteSiteReportPdfFile(BuildSiteReport(image, context), a.out)) {
        ExplainNotWritten(a.out, refused);
        return kExitCannotWrite;
    }
    return kExitOk;
}

Runner DeclareReport(CLI::App& sub)
{
    auto args = std::make_shared<ReportArgs>();
    sub.add_option("FILE", args->file, "the configuration file (*.cnt)")->required();
    sub.add_option("OUT", args->out, "the PDF file to write")->required();
    sub.add_option("--imei", args->imei, "the controller's IMEI, for the header");
    sub.add_option("--controller-version", args->version, "the controller's version, for the header");
    return [args] { return RunReport(*args); };
}

const CommandRegistration kReport{
    {"report", "report FILE OUT.pdf [--imei IMEI] [--controller-version V]",
     "the printable site report of FILE as a PDF (A4)",
     "The configuration in the panels' terms, grouped as the tree: connections, clock,\n"
     "power, perimeters with their keys, the key table, inputs and outputs; a header with\n"
     "the file name, the date and what is given of the controller, and lines to sign.",
     DeclareReport}};

} // namespace
} // namespace tarnex::cli
