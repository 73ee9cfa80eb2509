#pragma once
// The content of the printable site report: the configuration in the panels' terms,
// grouped as the tree, as sections of caption/value rows, with a header and the lines
// for signatures, in the interface's language like the panels. The captions and values come from the
// field catalogue; how it looks on paper is the renderer's business.
#include "image/ConfigurationImage.h"

#include <string>
#include <vector>

namespace tarnex {

struct ReportRow {
    std::string caption;
    std::string value;
};

struct ReportSection {
    std::string title;
    std::vector<ReportRow> rows;
};

// What the report knows beyond the image; empty texts are left out of the header.
struct ReportContext {
    std::string fileName;
    std::string date; // as it should be printed
    std::string imei;
    std::string controllerVersion;
};

struct SiteReport {
    std::string title;
    std::vector<ReportRow> header;
    std::vector<ReportSection> sections;
    std::vector<std::string> signatures; // who signs: one line each
};

// The connections, the clock, power, perimeters with their keys, the key table, inputs
// and outputs. Grouped check boxes ("Дозвон: Вх.1", "Дозвон: Вх.3") become one row of
// the marked ones, reaction lists one row of the outputs that react; a connection
// without a number (or with the default "+7" alone) gets one row, a disabled input and
// a disabled output two. Each clock point is one row as the panel shows it, or unused.
// In the interface's language (LanguageInUse and the core's texts).
SiteReport BuildSiteReport(const ConfigurationImage& image, const ReportContext& context);
// The header row's caption that names the file.
std::string ReportFileCaption();

} // namespace tarnex
