#pragma once
// The site report on paper: A4 pages of caption/value tables under section bands, the
// header first and the signature lines last, every page numbered. The same painting
// serves the PDF file and the printer.
#include "image/Refusal.h"
#include "image/SiteReport.h"

#include <QString>

#include <string>

class QPagedPaintDevice;

namespace tarnex::report {

// Paints onto a device whose painting has not begun; returns the number of pages.
int PaintSiteReport(const SiteReport& report, QPagedPaintDevice& device);

// Writes the report as a PDF file (replacing it only once complete). Nothing when it is
// written, else why the file cannot be. Needs a QGuiApplication for the fonts.
Refusal WriteSiteReportPdf(const SiteReport& report, const QString& path);

// The same for a program without a window (tarnex-cli): when no Qt application runs, one
// is started on the offscreen platform for the duration, so no display is needed.
Refusal WriteSiteReportPdfFile(const SiteReport& report, const std::string& path);

} // namespace tarnex::report
