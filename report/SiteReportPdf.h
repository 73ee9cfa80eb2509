#pragma once
// The site report on paper: A4 pages of caption/value tables under section bands, the
// header first and the signature lines last, every page numbered. The same painting
// serves the PDF file and the printer.
#include "image/SiteReport.h"

#include <QString>

#include <string>

class QPagedPaintDevice;

namespace tarnex::report {

// Paints onto a device whose painting has not begun; returns the number of pages.
int PaintSiteReport(const SiteReport& report, QPagedPaintDevice& device);

// Writes the report as a PDF file (replacing it only once complete). False with the
// reason when the file cannot be written. Needs a QGuiApplication for the fonts.
bool WriteSiteReportPdf(const SiteReport& report, const QString& path, QString& error);

// The same for a program without a window (tarnex-cli): when no Qt application runs, one
// is started on the offscreen platform for the duration, so no display is needed.
bool WriteSiteReportPdfFile(const SiteReport& report, const std::string& path, std::string& error);

} // namespace tarnex::report
