// The progress dialog and the transfer job on the offscreen platform, with tarnex-sim
// on a real pseudo-terminal: what the operator sees when "Закрыть" comes up, the
// clipboard, and that a job left waiting for "Закрыть" still ends when stopped. The
// window's side of a launch is tested with the window (tests/app/TransferActionsTest).
#include "link/ui/FormReadWriteAtion.h"
#include "link/ui/ReadData.h"

#include "image/ConnectionFields.h"
#include "link/LinkFrameCodec.h"
#include "serial/ComPort.h"

#include "link/ui/TransferDialogDriver.h"
#include "support/OpenPort.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tarnex::linkui {
namespace {

// One transfer as the window runs it, without the window: the dialog, the job on a
// line of its own, the modal loop; the versions the job shows are recorded.
struct Harness {
    explicit Harness(SerialLine& port) : line(port) {}

    bool run(TransferMode mode)
    {
        TFormReadWriteAtion dialog(&window);
        TReadData job(mode, image, &dialog, &window);
        QObject::connect(&job, &TReadData::VersionShown, &dialog,
                         [this](const QString& text) { versions.push_back(text); });
        std::future<bool> done = line.Submit(job);
        dialog.exec();
        job.Stop();
        done.wait();
        return job.Succeeded();
    }

    QWidget window;
    QAction action{QStringLiteral("Программировать"), nullptr};
    ConfigurationImage image;
    std::vector<QString> versions;
    LineOwner line;
};

const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);

bool Bit6ClearInAllConnections(const ConfigurationImage& image)
{
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        if (ReadBits(image, connection::Type(c)) != 0)
            return false;
    return true;
}

// The emulator, unpaced and without its frame log, with a port open on it.
struct OpenSim : test::SimPort {
    explicit OpenSim(const std::vector<std::string>& args = {"--fast", "--quiet"}) : SimPort(args) {}
};

TEST(TransferDialogTest, LayoutAndInitialState)
{
    TFormReadWriteAtion dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Передача данных"));
    EXPECT_EQ(dialog.size(), QSize(376, 115));
    EXPECT_FALSE(dialog.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_TRUE(dialog.ActionName->font().bold());
    EXPECT_EQ(dialog.ActionName->pos(), QPoint(16, 20));
    EXPECT_TRUE(dialog.ActionName->text().isEmpty());
    EXPECT_EQ(dialog.ProgressBar->geometry(), QRect(16, 52, 345, 16));
    EXPECT_EQ(dialog.ProgressBar->maximum(), 256);
    EXPECT_EQ(dialog.ProgressBar->value(), 0);
    EXPECT_TRUE(dialog.TransferTime->text().isEmpty());
    EXPECT_EQ(dialog.TransferTime->textFormat(), Qt::PlainText);
    // Between the step label and the bar, inside the dialog.
    EXPECT_GT(dialog.TransferTime->y(), dialog.ActionName->y());
    EXPECT_LE(dialog.TransferTime->geometry().bottom(), dialog.ProgressBar->y());
    EXPECT_TRUE(dialog.rect().contains(dialog.TransferTime->geometry()));
    EXPECT_EQ(dialog.Button1->text(), QStringLiteral("Закрыть"));
    EXPECT_EQ(dialog.Button1->geometry(), QRect(288, 80, 75, 25));
    EXPECT_FALSE(dialog.Button1->isEnabled());
    EXPECT_EQ(dialog.Button2->text(), QStringLiteral("Скопировать в буфер"));
    // Its right edge where designed (144 + 131); wider than 131 where the font needs it.
    EXPECT_EQ(dialog.Button2->geometry().topRight(), QPoint(274, 80));
    EXPECT_GE(dialog.Button2->width(), 131);
    EXPECT_EQ(dialog.Button2->height(), 25);
    EXPECT_TRUE(dialog.Button2->isHidden());
    EXPECT_FALSE(dialog.CloseRequested.load());

    // Neither Esc nor the window manager closes it; only the transfer thread does.
    dialog.show();
    dialog.reject();
    dialog.close();
    EXPECT_TRUE(dialog.isVisible());
    dialog.Button1->setEnabled(true);
    dialog.Button1->click();
    EXPECT_TRUE(dialog.CloseRequested.load());
    EXPECT_TRUE(dialog.isVisible());
    dialog.CloseByThread();
    EXPECT_FALSE(dialog.isVisible());
}

TEST(TransferDialogTest, TheButtonsShowTheirWholeCaptions)
{
    TFormReadWriteAtion dialog;
    dialog.ShowCopyButton();
    dialog.EnableClose();
    for (const QPushButton* button : {dialog.Button1, dialog.Button2}) {
        SCOPED_TRACE(button->text().toStdString());
        // The caption and the style's margins and frame on either side of it.
        const QStyle* style = button->style();
        const int sides = 2 * (style->pixelMetric(QStyle::PM_ButtonMargin, nullptr, button) +
                               style->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, button));
        EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()) + sides);
        EXPECT_GE(button->x(), 16);
    }
    EXPECT_LT(dialog.Button2->geometry().right(), dialog.Button1->x());
}

TEST(TransferDialogTest, LabelColoursAndMarkupStaysText)
{
    TFormReadWriteAtion dialog;
    const QColor normal = dialog.ActionName->palette().color(QPalette::WindowText);
    dialog.SetLabel(QStringLiteral("Идентификация..."), LabelColour::Unchanged);
    EXPECT_EQ(dialog.ActionName->palette().color(QPalette::WindowText), normal);
    dialog.SetLabel(QStringLiteral("Ошибка передачи данных"), LabelColour::Red);
    EXPECT_EQ(dialog.ActionName->palette().color(QPalette::WindowText), kRed);
    dialog.SetLabel(QStringLiteral("<b>x</b>"), LabelColour::Blue);
    EXPECT_EQ(dialog.ActionName->palette().color(QPalette::WindowText), kBlue);
    EXPECT_EQ(dialog.ActionName->textFormat(), Qt::PlainText);
}

TEST(TransferDialogTest, ALongTextWrapsAndTheDialogGrowsToShowItWhole)
{
    TFormReadWriteAtion dialog;
    const QString text = QStringLiteral(
        "Указанный COM порт не найден\nНет доступа к /dev/ttyUSB0: порт открывают только члены группы dialout. "
        "Выполните в терминале: sudo usermod -aG dialout $USER, затем выйдите из сеанса и войдите снова.");
    dialog.SetLabel(text, LabelColour::Red);
    const QRect label = dialog.ActionName->geometry();
    EXPECT_LE(label.right(), dialog.ProgressBar->geometry().right());
    EXPECT_GE(label.height(), dialog.ActionName->heightForWidth(label.width()));
    EXPECT_LT(label.bottom(), dialog.ProgressBar->y());
    EXPECT_LT(dialog.ProgressBar->geometry().bottom(), dialog.Button1->y());
    EXPECT_LE(dialog.Button1->geometry().bottom(), dialog.height());
    EXPECT_GT(dialog.height(), 115);

    // A short text again: back to the designed layout.
    dialog.SetLabel(QStringLiteral("Идентификация..."), LabelColour::Unchanged);
    EXPECT_EQ(dialog.size(), QSize(376, 115));
    EXPECT_EQ(dialog.ProgressBar->geometry(), QRect(16, 52, 345, 16));
    EXPECT_EQ(dialog.Button1->geometry(), QRect(288, 80, 75, 25));
}

// What the dialog shows, top to bottom: the result, its note, the time line, the bar,
// the buttons; none may overlap another or be cut, whatever the length of the texts.
void ExpectNothingOverlaps(const TFormReadWriteAtion& dialog)
{
    std::vector<std::pair<const char*, const QWidget*>> shown{{"result", dialog.ActionName}};
    if (!dialog.ResultNote->isHidden())
        shown.push_back({"note", dialog.ResultNote});
    shown.push_back({"time", dialog.TransferTime});
    shown.push_back({"bar", dialog.ProgressBar});
    shown.push_back({"close", dialog.Button1});
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const QRect r = shown[i].second->geometry();
        SCOPED_TRACE(shown[i].first);
        EXPECT_TRUE(dialog.rect().contains(r));
        if (i + 1 < shown.size()) {
            EXPECT_LT(r.bottom(), shown[i + 1].second->y()) << shown[i + 1].first;
        }
        if (const auto* label = qobject_cast<const QLabel*>(shown[i].second); label && !label->text().isEmpty()) {
            EXPECT_LE(r.right(), dialog.ProgressBar->geometry().right());
            // Every line whole: the wrapped text needs no more room than the label has.
            const QRect needed = label->fontMetrics().boundingRect(QRect(0, 0, r.width(), 10000),
                                                                   int(Qt::TextWordWrap), label->text());
            EXPECT_LE(needed.width(), r.width()) << label->text().toStdString();
            EXPECT_LE(needed.height(), r.height()) << label->text().toStdString();
        }
    }
}

TEST(TransferDialogTest, ResultsOfAnyLengthInEitherLanguageOverlapNothing)
{
    const QString time = QStringLiteral("Блок 3 из 5 · 46 % · осталось ≈ 13 с");
    const struct {
        const char* result;
        const char* note;
    } cases[] = {
        {"Программирование завершено успешно", ""},
        {"Конфигурация контроллера отличается от текущей", ""},
        {"The controller's configuration differs from the current one", ""},
        {"Ошибка передачи данных\nУстройство /dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0 "
         "пропало: адаптер отключён. Подключите его и выберите порт снова.",
         ""},
        {"Data transfer error\nThe device /dev/ttyUSB0 has gone: the adapter was unplugged. Plug it in and "
         "choose the port again.",
         ""},
        {"Ошибка передачи данных, код ошибки 7",
         "Контроллер не принял запись. Что значит его код 7, неизвестно. Повторите программирование."},
        {"Data transfer error, error code 0, block 4",
         "The controller answered another write: the address or length in its reply is not the one sent."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        TFormReadWriteAtion dialog;
        dialog.SetLabel(QStringLiteral("Идентификация..."), LabelColour::Unchanged);
        dialog.SetTransferTime(time);
        ExpectNothingOverlaps(dialog);
        dialog.SetLabel(QString::fromUtf8(c.result), LabelColour::Red);
        dialog.SetNote(QString::fromUtf8(c.note));
        EXPECT_EQ(dialog.ResultNote->isHidden(), *c.note == '\0');
        ExpectNothingOverlaps(dialog);
        // The time line as the end leaves it.
        dialog.SetTransferTime(QStringLiteral("Блок 3 из 5 · 46 %"));
        ExpectNothingOverlaps(dialog);
    }
}

TEST(TransferDialogTest, ReturnAndEnterPressOnlyAFocusedEnabledButton)
{
    for (const int key : {int(Qt::Key_Return), int(Qt::Key_Enter)}) {
        TFormReadWriteAtion dialog;
        dialog.show();
        dialog.SetLabel(QStringLiteral("IMEI 352099001761481"), LabelColour::Blue);
        // Running: nothing is enabled to press, whatever has the focus.
        test::StrikeKey(&dialog, key);
        if (QWidget* focus = dialog.focusWidget())
            test::StrikeKey(focus, key);
        EXPECT_FALSE(dialog.CloseRequested.load());

        dialog.EnableClose();
        dialog.ShowCopyButton();
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        dialog.Button2->setFocus();
        test::StrikeKey(dialog.focusWidget(), key);
        EXPECT_TRUE(dialog.CloseRequested.load());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("IMEI 352099001761481"));
        dialog.CloseByThread();
    }
}

TEST(TransferDialogTest, ProgramShowsItsEndAndClosesOnReturn)
{
    OpenSim line;
    Harness h(line.port);
    ApplyDefaults(h.image);
    for (int c = 0; c < ConnectionRecord::kCount; ++c)
        WriteBits(h.image, connection::Type(c), 1);

    Snapshot shot;
    QElapsedTimer sinceClose;
    WhenFinished(h.action, shot, [&](TFormReadWriteAtion& d) {
        sinceClose.start();
        ASSERT_EQ(d.focusWidget(), d.Button1);
        test::StrikeKey(d.focusWidget(), Qt::Key_Return);
    });
    EXPECT_TRUE(h.run(tmProgram));
    // The port stays open: the job sees the flag within one 3-character read.
    EXPECT_LT(sinceClose.elapsed(), 2000);

    EXPECT_EQ(shot.label, QStringLiteral("Программирование завершено успешно"));
    EXPECT_EQ(shot.colour, kBlue);
    EXPECT_EQ(shot.maximum, 816);
    EXPECT_EQ(shot.value, 816);
    EXPECT_EQ(shot.transferTime, QStringLiteral("Блок 5 из 5 · 100 %"));
    EXPECT_TRUE(shot.note.isEmpty());
    EXPECT_FALSE(shot.button2Visible);
    EXPECT_EQ(h.versions, (std::vector<QString>{QStringLiteral(" "), QStringLiteral("QK.05.06")}));
    EXPECT_EQ(ShownTransferDialog(), nullptr);
    // The image went as programming sends it: the controller got the cleared bits too.
    EXPECT_TRUE(Bit6ClearInAllConnections(h.image));
    for (int c = 0; c < ConnectionRecord::kCount; ++c) {
        const std::string byte9 = line.sim.peek(0x308 + 17 * c + 9, 1);
        EXPECT_EQ(LinkFrameCodec::NibbleOf(byte9[0]) & 0x4, 0) << c;
    }
}

TEST(TransferDialogTest, AControllersWriteErrorCodeGetsANoteOnWhatItMeans)
{
    const struct {
        const char* fault;
        const char* label;
        const char* note;
    } cases[] = {
        {"write-status=7 1 write", "Ошибка передачи данных, код ошибки 7",
         "Код 7 неизвестен: контроллер не принял запись. Повторите программирование."},
        {"wrong-echo 1 write", "Ошибка передачи данных, код ошибки 0",
         "Код 0: контроллер принял запись, но в его ответе другой адрес или длина. Повторите программирование."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fault);
        OpenSim line({"--fast", "--quiet", "--fault", c.fault});
        Harness h(line.port);
        Snapshot shot;
        WhenFinished(h.action, shot, PressClose);
        EXPECT_FALSE(h.run(tmProgram));
        // The label as ever; the meaning on a line of its own.
        EXPECT_EQ(shot.label.toStdString(), c.label);
        EXPECT_EQ(shot.colour, kRed);
        EXPECT_EQ(shot.note.toStdString(), c.note);
        EXPECT_TRUE(shot.transferTime.startsWith(QStringLiteral("Блок 1 из 5 · "))) << shot.transferTime.toStdString();
        EXPECT_FALSE(shot.transferTime.contains(QStringLiteral("осталось"))) << shot.transferTime.toStdString();
    }
}

TEST(TransferDialogTest, ImeiShowsCopyButtonWhichCopiesTheTwentyCharactersAndCloses)
{
    OpenSim line;
    Harness h(line.port);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    Snapshot shot;
    WhenFinished(h.action, shot, [](TFormReadWriteAtion& d) { d.Button2->click(); });
    EXPECT_TRUE(h.run(tmReadImei));

    EXPECT_EQ(shot.label, QStringLiteral("IMEI 352099001761481"));
    EXPECT_EQ(shot.colour, kBlue);
    EXPECT_TRUE(shot.button2Visible);
    EXPECT_EQ(shot.value, shot.maximum);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("IMEI 352099001761481"));
}

TEST(TransferDialogTest, ControllerBytesShowAsTheirWindows1251Characters)
{
    // The IMEI text and the version as the same 20 and 8 characters on the label, on
    // the clipboard and in the status bar; "<b>" stays text.
    const std::string imei = "\xB9 <b>990017614812 \xAB\xBB";
    const QString imeiShown = QStringLiteral("№ <b>990017614812 «»");
    ASSERT_EQ(imei.size(), 20u);
    {
        OpenSim line({"--fast", "--quiet", "--imei", imei});
        Harness h(line.port);
        Snapshot shot;
        WhenFinished(h.action, shot, [](TFormReadWriteAtion& d) { d.Button2->click(); });
        EXPECT_TRUE(h.run(tmReadImei));
        EXPECT_EQ(shot.label, imeiShown);
        EXPECT_EQ(QGuiApplication::clipboard()->text(), imeiShown);
    }
    {
        OpenSim line({"--fast", "--quiet", "--version", "QK.05.0\xC1"});
        Harness h(line.port);
        Snapshot shot;
        WhenFinished(h.action, shot, PressClose);
        EXPECT_FALSE(h.run(tmReadImei));
        EXPECT_EQ(shot.label, QStringLiteral("Контроллер версии QK.05.0Б не поддерживается"));
        EXPECT_EQ(h.versions, (std::vector<QString>{QStringLiteral(" "), QStringLiteral("QK.05.0Б")}));
    }
}

TEST(TransferDialogTest, PortNotOpenShowsOnlyTheRedMessage)
{
    TComPort closed;
    Harness h(closed);
    Snapshot shot;
    WhenFinished(h.action, shot, PressClose);
    EXPECT_FALSE(h.run(tmCompare));
    EXPECT_EQ(shot.label, QStringLiteral("Указанный COM порт не найден"));
    EXPECT_EQ(shot.colour, kRed);
    EXPECT_EQ(shot.value, 0);
    EXPECT_TRUE(h.versions.empty());
}

TEST(TransferDialogTest, AJobWaitingForCloseEndsWhenStopped)
{
    TComPort closed;
    LineOwner line(closed);
    ConfigurationImage image;
    TFormReadWriteAtion dialog;
    TReadData job(tmRead, image, &dialog);
    std::future<bool> done = line.Submit(job);
    // Nobody serves the modal loop here: the job's hand-over of "Закрыть" waits (given
    // the time to get there), and it and the wait for the operator must still end.
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    QElapsedTimer elapsed;
    elapsed.start();
    job.Stop();
    EXPECT_TRUE(done.get());
    EXPECT_TRUE(job.Ended());
    EXPECT_LT(elapsed.elapsed(), 5000);
}

} // namespace
} // namespace tarnex::linkui
