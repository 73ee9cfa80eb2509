// "Экспорт ключей…" / "Импорт ключей…" on a perimeter panel: the file holds the table as
// the grid shows it, an import refills the grid and reaches the image with the commit,
// and a bad list is listed by line with the grid left as it was.
#include "app/KeyListActions.h"
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
#include "editor/PerimeterPanel.h"
#include "image/Encoders.h"
#include "image/SafeFile.h"
#include "image/PerimeterFields.h"
#include "image/TreeNodes.h"

#include <QLocale>
#include <QPushButton>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

struct Window {
    Window()
    {
        WindowOptions options;
        options.portOverride = std::string("/nonexistent/tty");
        options.dialogs = dialogs;
        form = std::make_unique<TForm1>(options);
        InstallKeyListActions(*form);
        EncodeKeyCode(form->Image, 0, "0123456789ABCDEF");
        perimeter::WriteKeyPerimeters(form->Image, 0, perimeter::KeyPerimeters::FromBits(0b0011));
        form->SelectNode(NodeOf(PanelKind::Perimeter, 1));
        panel = form->findChild<editor::PerimeterPanel*>();
    }

    void press(const char* button) { form->findChild<QPushButton*>(QString::fromLatin1(button))->click(); }

    WorkingFolder folder;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<TForm1> form;
    editor::PerimeterPanel* panel = nullptr;
};

TEST(KeyListActions, ExportWritesTheGridAsShownAndImportRefillsIt)
{
    Window w;
    w.panel->SetKey(2, QStringLiteral("00000000000000AB"), QStringLiteral("Оля")); // typed, not committed yet
    const std::string exported = w.folder.file("keys.csv").string();
    w.dialogs->fileAnswers.push_back(QString::fromStdString(exported));
    w.press("ExportKeysButton");
    EXPECT_EQ(test::ReadWhole(exported), "row,code,name,perimeters\n"
                                         "1,0123456789ABCDEF,,1 2\n"
                                         "2,00000000000000AB,Оля,\n");

    const std::string list = w.folder.file("site.csv").string();
    std::ofstream(list) << "5,FEDCBA9876543210,Петр,2 4\n";
    w.dialogs->fileAnswers.push_back(QString::fromStdString(list));
    w.press("ImportKeysButton");

    EXPECT_EQ(w.panel->KeyCodeAt(5), QStringLiteral("FEDCBA9876543210"));
    EXPECT_EQ(w.panel->Grid()->UserNameAt(5), QStringLiteral("Петр"));
    EXPECT_TRUE(w.panel->Grid()->MarkedAt(5)); // perimeter 2 is on screen
    EXPECT_EQ(w.panel->KeyCodeAt(1).trimmed(), QString());
    EXPECT_EQ(DecodeKeyCode(w.form->Image, 4), std::string(16, ' ')); // the image takes it with the commit
    w.form->SelectNode(NodeOf(PanelKind::Perimeter, 2));
    EXPECT_EQ(DecodeKeyCode(w.form->Image, 4), "FEDCBA9876543210");
    EXPECT_EQ(perimeter::ReadKeyPerimeters(w.form->Image, 4), perimeter::KeyPerimeters::FromBits(0b1010));
    EXPECT_EQ(perimeter::ReadKeyPerimeters(w.form->Image, 0), perimeter::KeyPerimeters{});
}

// Where numbers take a decimal comma, the list is written with ";" (as a spreadsheet of
// that language reads it).
TEST(KeyListActions, ExportSeparatesWithSemicolonsWhereTheDecimalSeparatorIsAComma)
{
    Window w;
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const std::string exported = w.folder.file("keys.csv").string();
    w.dialogs->fileAnswers.push_back(QString::fromStdString(exported));
    w.press("ExportKeysButton");
    QLocale::setDefault(before);
    EXPECT_EQ(test::ReadWhole(exported), "row;code;name;perimeters\n1;0123456789ABCDEF;;1 2\n");
}

TEST(KeyListActions, BadListIsListedByLineAndTheGridStays)
{
    Window w;
    const std::string list = w.folder.file("bad.csv").string();
    std::ofstream(list) << "row,code,name,perimeters\n1,0123456789ABCDEF,,\n2,0123456789ABCDEF,,\n3,12,,\n";
    w.dialogs->fileAnswers.push_back(QString::fromStdString(list));
    w.press("ImportKeysButton");

    ASSERT_EQ(w.dialogs->calls.size(), 2);
    EXPECT_TRUE(w.dialogs->calls[1].startsWith(QStringLiteral("warning|Импорт ключей|")));
    EXPECT_TRUE(w.dialogs->calls[1].contains(QStringLiteral("Строка 3: код ключа 0123456789ABCDEF есть и в строке 2")))
        << w.dialogs->calls[1].toStdString();
    EXPECT_TRUE(w.dialogs->calls[1].contains(QStringLiteral("Строка 4:")));
    EXPECT_EQ(w.panel->KeyCodeAt(1), QStringLiteral("0123456789ABCDEF"));
    EXPECT_TRUE(w.panel->Grid()->MarkedAt(1));
}

// A FIFO once held the window in the import's open; a huge file was read whole. Both
// are refused with the cause, as is a FIFO chosen to export to, and nothing changes.
TEST(KeyListActions, ListsThatAreNoRegularFileOrTooLargeAreRefusedWithTheCause)
{
    Window w;
    const std::string fifo = w.folder.file("keys.csv").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = w.folder.file("huge.csv").string();
    std::ofstream(huge) << std::string(std::size_t{2} << 20, '\n');
    const QString notRegular = QString::fromStdString(FileRefusal(FileTrouble::NotRegular).Text());
    const QString tooLarge = QString::fromStdString(FileRefusal(FileTrouble::TooLarge).Text());

    for (const auto& [path, cause] : {std::pair{fifo, notRegular}, std::pair{huge, tooLarge}}) {
        w.dialogs->calls.clear();
        w.dialogs->fileAnswers.push_back(QString::fromStdString(path));
        w.press("ImportKeysButton");
        ASSERT_EQ(w.dialogs->calls.size(), 2) << path;
        EXPECT_TRUE(w.dialogs->calls[1].startsWith(QStringLiteral("warning|Импорт ключей|"))) << path;
        EXPECT_TRUE(w.dialogs->calls[1].contains(cause)) << w.dialogs->calls[1].toStdString();
        EXPECT_EQ(w.panel->KeyCodeAt(1), QStringLiteral("0123456789ABCDEF"));
    }

    w.dialogs->calls.clear();
    w.dialogs->fileAnswers.push_back(QString::fromStdString(fifo));
    w.dialogs->yesNoAnswers.push_back(true); // replace the existing name
    w.press("ExportKeysButton");
    ASSERT_EQ(w.dialogs->calls.size(), 3) << w.dialogs->calls.join(u'\n').toStdString();
    EXPECT_TRUE(w.dialogs->calls[2].contains(notRegular)) << w.dialogs->calls[2].toStdString();
    EXPECT_TRUE(std::filesystem::is_fifo(fifo));
}

} // namespace
