// The status bar with long texts: the port's name while connected, and the status line,
// which takes the bar's remaining width and is cut only at its end.
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
#include "support/PtyPair.h"

#include <QCoreApplication>
#include <QLabel>
#include <QStatusBar>

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

using namespace tarnex;
using namespace tarnex::app;

namespace {

// U+2026 HORIZONTAL ELLIPSIS, the mark the elided status texts are checked for.
const QChar kEllipsis(0x2026);

struct ShownWindow {
    // Declared before form, so the working folder exists when the window is built and is destroyed
    // only after it.
    test::WorkingFolder folder;
    std::unique_ptr<TForm1> form;

    explicit ShownWindow(const std::string& port)
    {
        WindowOptions options;
        options.dialogs = std::make_shared<test::ScriptedDialogs>();
        options.portOverride = port;
        form = std::make_unique<TForm1>(std::move(options));
        // Showing the window and processing events lets the layout give the labels real widths
        // before any check measures them.
        form->show();
        QCoreApplication::processEvents();
    }
    // The fields are found by object name, StatusField1 for the port and StatusField3 for the
    // status line; null if the name is absent.
    QLabel* field(int i) const { return form->statusBar()->findChild<QLabel*>(QStringLiteral("StatusField%1").arg(i)); }
};

// `link` made a symbolic link to a fresh pseudo-terminal for the test's life.
struct PortLink {
    test::PtyPair pty;
    std::string link;
    // Any stale entry at the path is removed first, because create_symlink fails if the path
    // already exists.
    explicit PortLink(std::string path) : link(std::move(path))
    {
        std::filesystem::remove(link);
        std::filesystem::create_symlink(pty.slavePath(), link);
    }
    ~PortLink() { std::filesystem::remove(link); }
};

TEST(StatusBar, AConnectedPortsNameIsShownWholeOrWholeInItsTooltip)
{
    {
        SCOPED_TRACE("a short name wider than the field's 60 pixels");
        // The process id keeps runs of the test in parallel from using the same link.
        PortLink port("/tmp/tarnex-pty-" + std::to_string(::getpid()));
        ShownWindow w(port.link);
        QLabel* field = w.field(1);
        ASSERT_EQ(w.form->StatusText(1).toStdString(), port.link);
        EXPECT_EQ(field->text().toStdString(), port.link);
        EXPECT_GE(field->width(), 60);
        // If the text's pixel width fits in the contents rectangle, the name was shown without
        // being cut.
        EXPECT_LE(field->fontMetrics().horizontalAdvance(field->text()), field->contentsRect().width());
    }
    {
        SCOPED_TRACE("a name too long for the bar");
        test::TempDir dir;
        // A link name far longer than the bar can show, so the field must elide it.
        PortLink port(dir.file("usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0-of-the-test-bench").string());
        ShownWindow w(port.link);
        QLabel* field = w.field(1);
        const QString full = QString::fromStdString(port.link);
        ASSERT_EQ(w.form->StatusText(1), full);
        // Cut in the middle: where it starts and how it ends stay readable.
        EXPECT_TRUE(field->text().contains(kEllipsis)) << field->text().toStdString();
        EXPECT_TRUE(field->text().startsWith(QStringLiteral("/tmp"))) << field->text().toStdString();
        EXPECT_TRUE(field->text().endsWith(QStringLiteral("bench"))) << field->text().toStdString();
        EXPECT_EQ(field->toolTip(), full);
        // The status line keeps most of the bar.
        EXPECT_GE(w.field(3)->width(), 250);
    }
}

TEST(StatusBar, TheStatusLineTakesTheRestOfTheBarAndIsCutOnlyAtItsEnd)
{
    ShownWindow w("/nonexistent/tty");
    QLabel* line = w.field(3);
    EXPECT_GE(line->width(), 250);
    const QRect bar = w.form->statusBar()->contentsRect();
    // The line's right edge lies within 8 pixels of the bar's right end, so it fills the remaining
    // width.
    EXPECT_GE(line->mapTo(w.form->statusBar(), line->rect().topRight()).x(), bar.right() - 8);

    // Rich-text markup in the status text must reach the label unchanged.
    const QString unsupported = QStringLiteral("Версия <b>Q</b> не поддерживается");
    w.form->SetStatusText(3, unsupported);
    EXPECT_EQ(line->text(), unsupported);

    const QString longer = QStringLiteral(
        "Неверный PIN, повторите ввод. Осталась одна попытка: неверный PIN заблокирует SIM-карту, и тогда понадобится "
        "PUK-код оператора");
    w.form->SetStatusText(3, longer);
    ASSERT_TRUE(line->text().endsWith(kEllipsis)) << line->text().toStdString();
    // chopped(1) drops the trailing ellipsis; what is left must be a prefix of the full message,
    // which shows the text was cut only at its end.
    EXPECT_TRUE(longer.startsWith(line->text().chopped(1))) << line->text().toStdString();
    EXPECT_LE(line->fontMetrics().horizontalAdvance(line->text()), line->contentsRect().width());
    // The tooltip still carries the whole message that the label had to cut.
    EXPECT_TRUE(line->toolTip().startsWith(longer)) << line->toolTip().toStdString();
}

} // namespace
