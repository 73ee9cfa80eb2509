// The configuration files of the window: "default.cnt" at start and at exit, the standard
// configuration, opening and saving a file.
#include "app/SpiedWindow.h"

#include <QAction>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

using namespace tarnex;
using namespace tarnex::app;
using namespace tarnex::test;

// The first window must load a default.cnt saved from defaults with two bytes changed, and must
// remove a leftover temporary file at start. After that window's exit sequence has rewritten the
// file, one flipped bit makes the second window fall back to defaults and show "default.cnt" in
// the first status field.
TEST(MainWindow, StartLoadsDefaultCntAndFallsBackToDefaultsWhenDamaged)
{
    // The relative "default.cnt" written below is the same file as folder.file("default.cnt"), so
    // the window started here reads it.
    WorkingFolder folder;
    ConfigurationImage saved;
    ApplyDefaults(saved);
    // Two bytes away from the defaults, so a window that ignored the file and applied defaults
    // would fail the comparison below.
    saved.MainEeprom[0] = 0x42;
    saved.ExtEeprom[5] = 0x37;
    ASSERT_EQ(SaveConfigFile(saved, "default.cnt").status, 0);
    // The temporary file of a save that a kill cut short goes at the next start.
    const pid_t ended = ::fork();
    if (ended == 0)
        ::_exit(0);
    ::waitpid(ended, nullptr, 0);
    // The stale file sits in the same folder as default.cnt, and its name starts with a dot and
    // the file's own name.
    const auto stale = folder.file(".default.cnt.tmp-" + std::to_string(ended) + "-0-00112233445566aa");
    std::ofstream(stale) << "half a save";
    {
        Spied spy;
        TForm1 form(spy.options());
        EXPECT_TRUE(form.Image == saved);
        // Only building the window lies between writing the stale file and this check, so the
        // window's start removed it.
        EXPECT_FALSE(std::filesystem::exists(stale));
        // The exit sequence saves the image to default.cnt again (the next test checks this), so
        // the bytes damaged below come from the window's own save.
        form.RunExitSequence();
    }
    std::string bytes = ReadFile(folder.file("default.cnt"));
    // One flipped bit keeps the length, so the file is refused by its check and not by its size.
    bytes[1000] = static_cast<char>(bytes[1000] ^ 0x01); // inside TouchKeyEeprom
    std::ofstream(folder.file("default.cnt"), std::ios::binary) << bytes;
    Spied spy;
    TForm1 form(spy.options());
    // This compares with DefaultsLike of the image itself rather than with a fresh ApplyDefaults,
    // because the defaults are not fully fixed: the FileNew test below has to copy random letters
    // over.
    EXPECT_TRUE(form.Image == DefaultsLike(form.Image));
    EXPECT_EQ(form.StatusText(0), QStringLiteral("default.cnt"));
}

// Closing the window runs the exit sequence: it commits the shown panel and saves default.cnt.
// Node 25's commit records nothing, while node 20's records "commit 20". A RunExitSequence after
// close adds no second commit.
TEST(MainWindow, ExitCommitsTheVisiblePanelAndSavesOnce)
{
    WorkingFolder folder;
    Spied spy;
    {
        TForm1 form(spy.options());
        form.SelectNode(25);
        // take() empties the record, so only what close() does is compared below.
        spy.take();
        form.close();
        EXPECT_TRUE(form.ExitSequenceDone());
        EXPECT_EQ(Texts(spy.take()), QString()); // "Выходы": the commit changes nothing
        EXPECT_TRUE(Loaded(folder.file("default.cnt")) == form.Image);
    }
    {
        TForm1 form(spy.options());
        form.SelectNode(20);
        spy.take();
        form.close();
        // The record must still hold one "commit 20", so the exit sequence runs only once, however
        // many times it is asked for.
        form.RunExitSequence(); // the application's aboutToQuit after the close
        EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 20"));
    }
}

// The desktop asks for a save before a log-out the operator may cancel: the later real
// exit must still save what was edited since, and say so when it cannot.
TEST(MainWindow, SaveForTheDesktopLeavesTheExitToSaveAgainAndAFailedExitSaveIsNamed)
{
    WorkingFolder folder;
    Spied spy;
    {
        TForm1 form(spy.options());
        form.SelectNode(20);
        spy.take();
        // SaveWorkingFiles commits and saves but is not the exit: ExitSequenceDone stays false, so
        // the close below commits and saves a second time.
        EXPECT_TRUE(form.SaveWorkingFiles());
        EXPECT_FALSE(form.ExitSequenceDone());
        // The image is changed straight after the first save, so default.cnt matches it only if
        // the exit saved again.
        form.Image.ExtEeprom[3] ^= 0xFF; // edited after the cancelled log-out
        form.close();
        // One commit comes from SaveWorkingFiles and one from the exit on close.
        EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 20; commit 20"));
        EXPECT_TRUE(Loaded(folder.file("default.cnt")) == form.Image);
    }
    {
        TForm1 form(spy.options());
        spy.take();
        std::filesystem::remove(folder.file("default.cnt"));
        // A directory in the file's place makes the exit's save fail, so the warning is recorded
        // instead of a commit.
        std::filesystem::create_directory(folder.file("default.cnt")); // cannot be written now
        form.close();
        // The warning names the file under the folder's canonical path, so the expected text is
        // built from that path too.
        const QString path = QString::fromStdString(std::filesystem::canonical(folder.path()).string());
        EXPECT_EQ(Texts(spy.take()), QStringLiteral("warning|Сохранение конфигурации|Невозможно сохранить файл "
                                                    "%1/default.cnt\nИзменения конфигурации не сохранены.")
                                         .arg(path));
    }
}

// File New must fill the shown panel without committing it (the spy sees only "fill 3"), apply the
// defaults over the image and reset the first status field to "default.cnt".
TEST(MainWindow, FileNewAppliesDefaultsAndFillsWithoutCommit)
{
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());
    form.SelectNode(3);
    form.SetStatusText(0, QStringLiteral("/somewhere/else.cnt"));
    // `expected` starts from this altered image before ApplyDefaults, so the comparison also
    // covers any byte that ApplyDefaults leaves alone.
    form.Image.MainEeprom.fill(0);
    form.Image.ModemEeprom[0] = 0x12;
    ConfigurationImage expected = form.Image;
    ApplyDefaults(expected);
    spy.take();
    form.FileNew1->trigger();
    EXPECT_EQ(Texts(spy.take()), QStringLiteral("fill 3"));
    // The eight bytes from 113 differ on each application of the defaults. They are copied from
    // the result into `expected`, so the comparison checks every other byte.
    std::copy_n(form.Image.MainEeprom.begin() + 113, 8, expected.MainEeprom.begin() + 113); // random letters
    EXPECT_TRUE(form.Image == expected);
    EXPECT_EQ(form.StatusText(0), QStringLiteral("default.cnt"));
}

// Every save first commits and refills node 5, then asks for a name with the dialog preset to the
// first status field. The cases are a new name, an existing name declined and then accepted, a
// cancelled dialog, and a folder that does not exist.
TEST(MainWindow, FileSaveAsksBeforeReplacingAndReportsFailure)
{
    const QString caption = QStringLiteral("Сохранение конфигурации");
    // saveCall ends with "|" so that each expectation can append the preset path after it.
    const QString saveCall = QStringLiteral("save|Сохранение конфигурации|Файлы конфигурации (*.cnt)|cnt|");
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());
    form.SelectNode(5);
    spy.take();

    // A new name: commit and refill first, then the dialog preset with the status text.
    const QString fresh = QString::fromStdString(folder.file("fresh.cnt").string());
    spy.dialogs->fileAnswers = {fresh};
    form.FileSave1->trigger();
    // The preset is "default.cnt", the status text the window started with; after the save the
    // status field holds the new path.
    EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 5; fill 5; ") + saveCall + QStringLiteral("default.cnt"));
    EXPECT_TRUE(Loaded(folder.file("fresh.cnt")) == form.Image);
    EXPECT_EQ(form.StatusText(0), fresh);

    // The name exists: No leaves the file and the status bar alone.
    const QString existing = QString::fromStdString(folder.file("existing.cnt").string());
    std::ofstream(folder.file("existing.cnt")) << "keep me";
    spy.dialogs->fileAnswers = {existing};
    spy.dialogs->yesNoAnswers = {false};
    form.FileSave1->trigger();
    // The preset is now the previous save's path, and the replace question comes after the name
    // dialog.
    EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 5; fill 5; ") + saveCall + fresh + QStringLiteral("; ask|") + caption +
                                     QStringLiteral("|Файл уже существует, заменить?"));
    EXPECT_EQ(ReadFile(folder.file("existing.cnt")), "keep me");
    EXPECT_EQ(form.StatusText(0), fresh);

    // Yes replaces it.
    spy.dialogs->fileAnswers = {existing};
    spy.dialogs->yesNoAnswers = {true};
    form.FileSave1->trigger();
    EXPECT_TRUE(Loaded(folder.file("existing.cnt")) == form.Image);
    EXPECT_EQ(form.StatusText(0), existing);
    // take() discards this save's record unchecked, so the next case starts from an empty record.
    spy.take();

    // Cancel: the panel was still committed and refilled, nothing else.
    spy.dialogs->fileAnswers = {QString()};
    form.FileSave1->trigger();
    EXPECT_EQ(Texts(spy.take()), QStringLiteral("commit 5; fill 5; ") + saveCall + existing);

    // A folder that does not exist: the warning, the status bar stays.
    spy.dialogs->fileAnswers = {QString::fromStdString(folder.file("missing/x.cnt").string())};
    form.FileSave1->trigger();
    // Only the start of the warning is checked, since the rest names the path.
    EXPECT_TRUE(spy.take().contains(QStringLiteral("warning|Сохранение конфигурации|Невозможно сохранить файл")));
    EXPECT_EQ(form.StatusText(0), existing);
}

// A damaged or absent file records the open dialog and a warning, and leaves the image and status
// field unchanged. A cancelled dialog records only the open call. good.cnt and long.cnt both load
// and fill node 12 without committing first.
TEST(MainWindow, FileOpenReplacesTheImageOnlyWhenTheFileLoads)
{
    const QString openCall = QStringLiteral("open|Открытие файла конфигурации|Файлы конфигурации (*.cnt)|cnt");
    WorkingFolder folder;
    Spied spy;
    TForm1 form(spy.options());
    form.SelectNode(12);

    ConfigurationImage other;
    ApplyDefaults(other);
    other.ModemEeprom[3] = 0x99;
    ASSERT_EQ(SaveConfigFile(other, folder.file("good.cnt").string()).status, 0);
    std::string bytes = ReadFile(folder.file("good.cnt"));
    std::string badHeader = bytes;
    badHeader[30] = '6'; // another version than 05.06
    std::ofstream(folder.file("header.cnt"), std::ios::binary) << badHeader;
    std::string badCheck = bytes;
    badCheck[600] = static_cast<char>(badCheck[600] ^ 0x10); // inside TouchKeyEeprom
    std::ofstream(folder.file("check.cnt"), std::ios::binary) << badCheck;
    // One file is cut to 1000 bytes and one has extra bytes after the end.
    std::ofstream(folder.file("short.cnt"), std::ios::binary) << bytes.substr(0, 1000);
    std::ofstream(folder.file("long.cnt"), std::ios::binary) << bytes << "tail";

    const ConfigurationImage before = form.Image;
    struct Case {
        const char* file;
        const char* message; // nullptr: loads
    };
    // A bad header, a short file and an absent file share one message; only the check failure
    // reports an unknown format.
    const Case failing[] = {{"header.cnt", "Невозможно открыть файл"},
                            {"check.cnt", "Неизвестный формат файла"},
                            {"short.cnt", "Невозможно открыть файл"},
                            {"absent.cnt", "Невозможно открыть файл"}};
    for (const Case& c : failing) {
        SCOPED_TRACE(c.file);
        spy.take();
        spy.dialogs->fileAnswers = {QString::fromStdString(folder.file(c.file).string())};
        form.FileOpen1->trigger();
        EXPECT_EQ(Texts(spy.take()), openCall + QStringLiteral("; warning|Открытие файла конфигурации|") +
                                         QString::fromUtf8(c.message));
        EXPECT_TRUE(form.Image == before);
        EXPECT_EQ(form.StatusText(0), QStringLiteral("default.cnt"));
    }

    // An empty answer is a cancelled dialog: no warning, no fill.
    spy.dialogs->fileAnswers = {QString()};
    form.FileOpen1->trigger();
    EXPECT_EQ(Texts(spy.take()), openCall);

    // long.cnt loads like good.cnt, so bytes after the image's end are not a reason to refuse.
    for (const char* name : {"good.cnt", "long.cnt"}) {
        const QString path = QString::fromStdString(folder.file(name).string());
        spy.dialogs->fileAnswers = {path};
        form.FileOpen1->trigger();
        EXPECT_EQ(Texts(spy.take()), openCall + QStringLiteral("; fill 12")); // no commit first
        EXPECT_TRUE(form.Image == other);
        EXPECT_EQ(form.StatusText(0), path);
    }
}
