/*
 * Lays a site report out onto any paged Qt device, so one painting serves both the PDF file and
 * the printer. The layout runs twice: a run without a painter only moves the cursor and counts
 * page breaks, and a second run with a real painter draws the same layout and numbers each page
 * against that count. The PDF is built in memory and handed to WriteFileSafely, which writes the
 * file. When no Qt application exists, a temporary one is started on the offscreen platform,
 * because font metrics need one.
 */
#include "report/SiteReportPdf.h"

#include "image/OperatorText.h"
#include "image/SafeFile.h"
#include "link/UserData.h"

#include <QBuffer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <filesystem>
#include <memory>

namespace tarnex::report {

namespace {

// The report is printed by the command-line tool as well, so its texts are the core's.
constexpr OperatorText kPageOf{TARNEX_TEXT("SiteReport", "Страница %1 из %2"), "Page %1 of %2"};
constexpr OperatorText kPage{TARNEX_TEXT("SiteReport", "Страница %1"), "Page %1"};
constexpr OperatorText kSignature{TARNEX_TEXT("SiteReport", "подпись"), "signature"};
constexpr OperatorText kFullName{TARNEX_TEXT("SiteReport", "фамилия, инициалы"), "name"};
constexpr OperatorText kSignedOn{TARNEX_TEXT("SiteReport", "дата"), "date"};

QString Q(const std::string& text)
{
    return QString::fromStdString(text);
}

// Every size is in points, so text keeps its size at any device resolution; bold is used for
// titles, header values and section bands.
QFont Font(double points, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Lays the report out page by page. A first run only counts the pages, so that the
// second can number them "1 / N".
class Pages {
public:
    // bottom_ leaves two footer-line heights free at the foot of each page for the page number.
    // gap_ and pad_ are 4 and 2 points converted to device units.
    Pages(QPagedPaintDevice& device, QPainter* painter, int pageCount)
        : device_(device), painter_(painter), pageCount_(pageCount), width_(device.width()),
          bottom_(device.height() - Height(Font(7)) * 2), gap_(Points(4)), pad_(Points(2))
    {
    }

    // Returns the number of the last page reached. A run with a null painter draws nothing, so its
    // result is the page count that the painting run needs.
    int Run(const SiteReport& report)
    {
        Header(report);
        for (const auto& section : report.sections)
            SectionOf(section);
        Signatures(report.signatures);
        Footer();
        return page_;
    }

private:
    // Converts points to device units, for example 4 points at a logical 300 dpi is 4 × 300 / 72 ≈
    // 16.7 units.
    double Points(double points) const { return points * device_.logicalDpiY() / 72.0; }
    double Height(const QFont& font) const { return QFontMetricsF(font, &device_).height(); }

    // Wraps the text in a box of the given width and practically unlimited height, so the result
    // is the height the wrapped text actually needs.
    double TextHeight(const QFont& font, double width, const QString& text) const
    {
        return QFontMetricsF(font, &device_)
            .boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text)
            .height();
    }

    void Text(const QRectF& rect, const QFont& font, const QString& t, int flags = Qt::TextWordWrap)
    {
        // In the counting run there is no painter; only the layout arithmetic runs.
        if (!painter_)
            return;
        painter_->setFont(font);
        painter_->setPen(Qt::black);
        painter_->drawText(rect, flags, t);
    }

    void Line(double x1, double y1, double x2, double y2, double widthPoints, Qt::GlobalColor colour = Qt::black)
    {
        if (!painter_)
            return;
        painter_->setPen(QPen(colour, Points(widthPoints)));
        painter_->drawLine(QPointF(x1, y1), QPointF(x2, y2));
    }

    // Starts a new page unless `height` still fits on this one.
    void Room(double height)
    {
        // The y_ == 0 check means a block taller than a whole page is placed at the top of a fresh
        // page instead of breaking forever.
        if (y_ + height <= bottom_ || y_ == 0)
            return;
        // The footer of the page being left is drawn before the break, so every page except the
        // last gets its number here; Run draws the last one.
        Footer();
        // newPage is called only while painting, but page_ advances in both runs, so the count and
        // the drawn pages agree.
        if (painter_)
            device_.newPage();
        ++page_;
        y_ = 0;
    }

    void Footer()
    {
        // In the counting run pageCount_ is 0, so the plain form is chosen; nothing is drawn then
        // anyway.
        const QString number = pageCount_ > 0 ? Q(Say(kPageOf, {std::to_string(page_), std::to_string(pageCount_)}))
                                              : Q(Say(kPage, {std::to_string(page_)}));
        const double h = Height(Font(7));
        Text(QRectF(0, device_.height() - h, width_, h), Font(7), number, Qt::AlignRight);
        // The file name from the header sits left in the footer, limited to 70% of the width so
        // that it stays clear of the right-aligned page number.
        if (!fileName_.isEmpty())
            Text(QRectF(0, device_.height() - h, width_ * 0.7, h), Font(7), fileName_, Qt::AlignLeft);
    }

    void Header(const SiteReport& report)
    {
        const QFont title = Font(15, true);
        const double h = TextHeight(title, width_, Q(report.title));
        Text(QRectF(0, y_, width_, h), title, Q(report.title));
        y_ += h + gap_;
        for (const auto& row : report.header) {
            // The header row whose caption is ReportFileCaption() supplies the footer's file name
            // on this page and on every later one.
            if (row.caption == ReportFileCaption())
                fileName_ = Q(row.value);
            RowOf(row, Font(9, true));
        }
        y_ += gap_ * 2;
    }

    void SectionOf(const ReportSection& section)
    {
        const QFont band = Font(10.5, true);
        const double h = Height(band) + 2 * pad_;
        // The band and the first row are kept together (Room(h + first)), so a section title never
        // ends a page on its own.
        const double first = section.rows.empty() ? 0 : RowHeight(section.rows.front(), Font(9));
        Room(h + first);
        if (painter_)
            painter_->fillRect(QRectF(0, y_, width_, h), QColor(225, 230, 238));
        Text(QRectF(pad_ * 2, y_ + pad_, width_ - pad_ * 4, h), band, Q(section.title), Qt::AlignLeft);
        y_ += h;
        for (const auto& row : section.rows)
            RowOf(row, Font(9));
        y_ += gap_;
    }

    // The caption column takes 42% of the width; the value column takes the rest, minus the
    // padding on both sides and between the columns.
    double CaptionWidth() const { return width_ * 0.42; }
    double ValueWidth() const { return width_ - CaptionWidth() - 3 * pad_; }

    double RowHeight(const ReportRow& row, const QFont& valueFont) const
    {
        const QFont captionFont = Font(9);
        // The row is as tall as the taller of its two wrapped columns, plus padding above and
        // below.
        return std::max(TextHeight(captionFont, CaptionWidth() - 2 * pad_, Q(row.caption)),
                        TextHeight(valueFont, ValueWidth() - pad_, Q(row.value))) +
               2 * pad_;
    }

    void RowOf(const ReportRow& row, const QFont& valueFont)
    {
        const double h = RowHeight(row, valueFont);
        Room(h);
        Text(QRectF(pad_ * 2, y_ + pad_, CaptionWidth() - 2 * pad_, h), Font(9), Q(row.caption));
        Text(QRectF(CaptionWidth() + pad_, y_ + pad_, ValueWidth(), h), valueFont, Q(row.value));
        y_ += h;
        Line(0, y_, width_, y_, 0.3, Qt::lightGray);
    }

    void Signatures(const std::vector<std::string>& who)
    {
        const QFont font = Font(9.5);
        const QFont small = Font(6.5);
        // Each signer needs about two and a half text lines above the rule, one small caption line
        // under it, and a gap.
        const double each = Height(font) * 2.5 + Height(small) + gap_;
        // All signature lines are kept on one page together with the space above them, unless even
        // a fresh page cannot hold them.
        Room(each * static_cast<double>(who.size()) + gap_ * 3);
        y_ += gap_ * 3;
        // The captions' column takes the widest caption (a quarter of the page at least,
        // wrapping beyond nearly half), so that no caption runs into its line.
        double widest = 0;
        for (const std::string& signer : who)
            widest = std::max(widest, QFontMetricsF(font, &device_).horizontalAdvance(Q(signer) + QStringLiteral(":")));
        // For example, on a width of 2000 units a caption of 300 units plus the gaps is raised to
        // 500, and no caption gets more than 900.
        const double captionWidth = std::clamp(widest + gap_ * 2, width_ * 0.25, width_ * 0.45);
        // The width after the caption column is split into three equal slots: signature, name and
        // date.
        const double slot = (width_ - captionWidth) / 3;
        for (const std::string& signer : who) {
            const double base = y_ + Height(font) * 2;
            const QString caption = Q(signer) + QStringLiteral(":");
            const double h = TextHeight(font, captionWidth - gap_ * 2, caption);
            // The caption is bottom-aligned with the rule (base - h), so a wrapped caption grows
            // upwards instead of overlapping the line.
            Text(QRectF(0, base - h, captionWidth - gap_ * 2, h), font, caption, Qt::AlignLeft | Qt::TextWordWrap);
            const QString under[] = {Q(Say(kSignature)), Q(Say(kFullName)), Q(Say(kSignedOn))};
            for (int i = 0; i < 3; ++i) {
                const double x = captionWidth + slot * i;
                Line(x + pad_ * 2, base, x + slot - pad_ * 2, base, 0.5);
                Text(QRectF(x, base + pad_, slot, Height(small)), small, under[i], Qt::AlignHCenter);
            }
            y_ += each;
        }
    }

    QPagedPaintDevice& device_;
    QPainter* painter_;
    int pageCount_;
    double width_;
    double bottom_;
    double gap_;
    double pad_;
    double y_ = 0;
    int page_ = 1;
    QString fileName_;
};

} // namespace

int PaintSiteReport(const SiteReport& report, QPagedPaintDevice& device)
{
    // The counting pass runs on the device before a QPainter is opened on it, so the device's
    // painting has not begun yet.
    const int pages = Pages(device, nullptr, 0).Run(report);
    QPainter painter(&device);
    painter.setRenderHint(QPainter::Antialiasing);
    // The painter stays alive until this function returns, and the document is finished on the
    // device at that point.
    Pages(device, &painter, pages).Run(report);
    return pages;
}

Refusal WriteSiteReportPdf(const SiteReport& report, const QString& path)
{
    // Painted in memory, then written as every file of the program is: never into a
    // FIFO or device at the name, and replacing an earlier report only once complete.
    QByteArray pdf;
    {
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setTitle(QString::fromStdString(report.title));
        writer.setCreator(QStringLiteral("tarnex"));
        writer.setResolution(300);
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(18, 15, 15, 12),
                                         QPageLayout::Millimeter));
        PaintSiteReport(report, writer);
    }
    // The name is encoded with Qt's file-name encoding, so a path with non-ASCII characters
    // reaches the file system unchanged.
    const std::filesystem::path file(QFile::encodeName(path).toStdString());
    return WriteFileSafely(file, std::string_view(pdf.constData(), static_cast<std::size_t>(pdf.size())),
                           SymlinkAtTarget::Follow, RightsFor(file))
        .refusal();
}

Refusal WriteSiteReportPdfFile(const SiteReport& report, const std::string& path)
{
    std::unique_ptr<QGuiApplication> application;
    // An application that already exists, such as the GUI's, is used as it is. Then the offscreen
    // platform is not forced and the message handler is not replaced.
    if (!QCoreApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform's notes (no runtime folder, no session) mean nothing to a terminal.
        qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
        // QGuiApplication keeps references to argc and argv, so they are static and outlive the
        // application object.
        static int argc = 1;
        static char name[] = "tarnex-cli";
        static char* argv[] = {name, nullptr};
        // The temporary application is destroyed when this function returns, after the PDF has
        // been written.
        application = std::make_unique<QGuiApplication>(argc, argv);
    }
    return WriteSiteReportPdf(report, QFile::decodeName(path.c_str()));
}

} // namespace tarnex::report
