// Closing the window while an opened file has changes not saved to it: the operator is
// asked whether to save them into that file (save, don't save, cancel) before the exit
// sequence; an end asked for from outside (a signal, the desktop's log-out) asks nothing.
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
#include "editor/MaskEdit.h"
#include "image/ConfigFile.h"
#include "image/TreeNodes.h"
#include "support/WindowTestSupport.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTranslator>
#include <QWindow>

#include <gtest/gtest.h>

#include <filesystem>

using namespace tarnex;
using namespace tarnex::app;
using tarnex::test::ScriptedDialogs;
using tarnex::test::WorkingFolder;

namespace {

const int kConnection3 = NodeOf(PanelKind::Connection, 2);
constexpr Byte kSiteMarker = 0x5E;

struct Window {
    WorkingFolder folder;
    std::shared_ptr<ScriptedDialogs> dialogs = std::make_shared<ScriptedDialogs>();
    std::unique_ptr<TForm1> form;
    ConfigurationImage asOpened;

    Window()
    {
        ConfigurationImage site;
        ApplyDefaults(site);
        site.ExtEeprom[0] = kSiteMarker;
        EXPECT_EQ(SaveConfigFile(site, path("site.cnt")).status, 0);
        WindowOptions options;
        options.dialogs = dialogs;
        options.portOverride = "/nonexistent/tty";
        form = std::make_unique<TForm1>(std::move(options));
        form->show();
        form->OpenConfigFile(QString::fromStdString(path("site.cnt")));
        asOpened = form->Image;
    }
    std::string path(const char* name) const { return folder.file(name).string(); }
    // A telephone number typed on "Соединение 3"; left there uncommitted unless `leave`.
    void typePhone(bool leave) const
    {
        form->SelectNode(kConnection3);
        auto* phone = form->PanelFor(kConnection3)->findChild<editor::MaskEdit*>(QStringLiteral("MaskEditPhone"));
        ASSERT_NE(phone, nullptr);
        tarnex::test::TypeIntoBlankMask(phone, QStringLiteral("79161234567"));
        if (leave)
            form->SelectNode(0);
    }
    std::optional<ConfigurationImage> load(const char* name) const
    {
        ConfigurationImage image;
        if (LoadConfigFile(image, path(name)) != kConfigLoaded)
            return std::nullopt;
        return image;
    }
    // The questions asked so far, one a line.
    std::string questions() const { return dialogs->calls.filter(QStringLiteral("askSave|")).join(u'\n').toStdString(); }
    // As the window manager's close button sends it.
    bool closeFromTitleBar() const
    {
        QCloseEvent event;
        QCoreApplication::sendEvent(form->windowHandle(), &event);
        return event.isAccepted();
    }
};

const std::string kQuestion = "askSave|Программатор GSM контроллера Tarnex|Сохранить изменения в site.cnt?";

TEST(Closing, UnsavedChangesInTheOpenedFileAreAskedAboutAndTheAnswerIsFollowed)
{
    using Answer = SaveChangesAnswer;
    const struct {
        Answer answer;
        bool uncommitted; // the edit is still in the visible panel
        bool closed;
        bool siteHasTheEdit;
    } cases[] = {
        {Answer::Save, false, true, true},
        {Answer::Save, true, true, true},
        {Answer::Discard, false, true, false},
        {Answer::Discard, true, true, false},
        {Answer::Cancel, false, false, false},
        {Answer::Cancel, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "answer " << int(c.answer) << (c.uncommitted ? ", in the panel" : ""));
        Window w;
        w.typePhone(!c.uncommitted);
        w.dialogs->saveAnswers.push_back(c.answer);
        w.form->FileClose->trigger();

        EXPECT_EQ(w.questions(), kQuestion);
        EXPECT_EQ(w.form->isVisible(), !c.closed);
        EXPECT_EQ(w.form->ExitSequenceDone(), c.closed);
        const auto site = w.load("site.cnt");
        ASSERT_TRUE(site.has_value());
        EXPECT_EQ(site->ExtEeprom[0], kSiteMarker);
        EXPECT_EQ(!(*site == w.asOpened), c.siteHasTheEdit);
        if (c.closed) {
            // The exit sequence as ever: the working configuration holds the edit.
            const auto working = w.load("default.cnt");
            ASSERT_TRUE(working.has_value());
            EXPECT_FALSE(*working == w.asOpened);
            EXPECT_TRUE(*working == w.form->Image);
        } else {
            // Cancel changes nothing: no file written, the edit and its mark still there.
            EXPECT_FALSE(std::filesystem::exists(w.path("default.cnt")));
            EXPECT_TRUE(w.form->HasUnsavedChanges());
            EXPECT_TRUE(w.form->windowTitle().startsWith(QStringLiteral("site.cnt*"))) << w.form->windowTitle().toStdString();
        }
    }
}

TEST(Closing, TheTitleBarsCloseButtonAsksTooAndCancelKeepsTheWindow)
{
    Window w;
    w.typePhone(true);
    w.dialogs->saveAnswers.push_back(SaveChangesAnswer::Cancel);
    EXPECT_FALSE(w.closeFromTitleBar());
    EXPECT_EQ(w.questions(), kQuestion);
    EXPECT_TRUE(w.form->isVisible());
    EXPECT_FALSE(w.form->ExitSequenceDone());

    w.dialogs->saveAnswers.push_back(SaveChangesAnswer::Save);
    EXPECT_TRUE(w.closeFromTitleBar());
    EXPECT_EQ(w.questions(), kQuestion + "\n" + kQuestion);
    EXPECT_FALSE(*w.load("site.cnt") == w.asOpened);
    EXPECT_TRUE(w.form->ExitSequenceDone());
}

TEST(Closing, ASaveThatFailsSaysWhyAndKeepsTheWindowOpen)
{
    Window w;
    w.typePhone(true);
    // site.cnt can no longer be written: a folder stands at its name.
    std::filesystem::remove(w.path("site.cnt"));
    std::filesystem::create_directory(w.path("site.cnt"));
    w.dialogs->saveAnswers.push_back(SaveChangesAnswer::Save);
    w.form->FileClose->trigger();
    EXPECT_EQ(w.questions(), kQuestion);
    EXPECT_TRUE(w.dialogs->calls.last().startsWith(QStringLiteral("warning|"))) << w.dialogs->calls.last().toStdString();
    EXPECT_TRUE(w.form->isVisible());
    EXPECT_FALSE(w.form->ExitSequenceDone());
    EXPECT_TRUE(w.form->HasUnsavedChanges());
}

TEST(Closing, InEnglishTheQuestionAndTheFailedSavesAreEnglish)
{
    QTranslator english;
    ASSERT_TRUE(english.load(QStringLiteral(":/i18n/tarnex_en.qm")));
    QCoreApplication::installTranslator(&english);
    {
        Window w;
        w.typePhone(true);
        // Neither site.cnt nor the working file can be written: folders stand at their names.
        for (const char* name : {"site.cnt", "default.cnt"}) {
            std::filesystem::remove(w.path(name));
            std::filesystem::create_directory(w.path(name));
        }
        w.dialogs->saveAnswers = {SaveChangesAnswer::Save, SaveChangesAnswer::Discard};
        w.form->FileClose->trigger();
        w.form->FileClose->trigger();
        const std::string working = QFileInfo(QString::fromStdString(w.path("default.cnt"))).absoluteFilePath().toStdString();
        EXPECT_EQ(w.dialogs->calls.join(u'\n').toStdString(),
                  "askSave|Tarnex GSM controller programmer|Save the changes to site.cnt?\n"
                  "warning|Save the configuration|Cannot save the file\n"
                  "askSave|Tarnex GSM controller programmer|Save the changes to site.cnt?\n"
                  "warning|Save the configuration|Cannot save the file " + working +
                      "\nThe configuration changes are not saved.");
        EXPECT_TRUE(w.form->ExitSequenceDone());
    }
    QCoreApplication::removeTranslator(&english);
}

TEST(Closing, NothingIsAskedWithoutUnsavedChangesInAnOpenedFile)
{
    {
        SCOPED_TRACE("the file as opened");
        Window w;
        w.form->FileClose->trigger();
        EXPECT_EQ(w.questions(), "");
        EXPECT_TRUE(w.form->ExitSequenceDone());
    }
    {
        SCOPED_TRACE("saved with Ctrl+S");
        Window w;
        w.typePhone(true);
        w.form->FileSaveCurrent->trigger();
        EXPECT_TRUE(w.closeFromTitleBar());
        EXPECT_EQ(w.questions(), "");
    }
    {
        SCOPED_TRACE("the working default.cnt");
        Window w;
        w.form->FileNew1->trigger();
        w.typePhone(true);
        w.form->FileClose->trigger();
        EXPECT_EQ(w.questions(), "");
        EXPECT_TRUE(w.form->ExitSequenceDone());
        EXPECT_TRUE(*w.load("default.cnt") == w.form->Image);
    }
}

TEST(Closing, AnEndFromOutsideAsksNothingAndKeepsTheEditsInTheWorkingFile)
{
    // A signal (SIGTERM, a log-out) closes the window itself: nobody may be there to answer.
    Window w;
    w.typePhone(false);
    w.form->CloseFromOutside();
    EXPECT_EQ(w.questions(), "");
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_TRUE(w.form->ExitSequenceDone());
    EXPECT_TRUE(*w.load("site.cnt") == w.asOpened);
    EXPECT_FALSE(*w.load("default.cnt") == w.asOpened);
}

TEST(Closing, AnEndFromOutsideWhileTheQuestionIsUpEndsTheProgram)
{
    // The question is open (its answer would be Cancel when the box is rejected) when
    // the signal comes: the program still ends, and site.cnt is left as it was.
    Window w;
    w.typePhone(true);
    w.dialogs->onCall = [&](const QString& call) {
        if (call.startsWith(QStringLiteral("askSave|")))
            w.form->CloseFromOutside();
    };
    w.dialogs->saveAnswers.push_back(SaveChangesAnswer::Cancel);
    w.form->FileClose->trigger();
    EXPECT_FALSE(w.form->isVisible());
    EXPECT_TRUE(w.form->ExitSequenceDone());
    EXPECT_TRUE(*w.load("site.cnt") == w.asOpened);
    EXPECT_TRUE(*w.load("default.cnt") == w.form->Image);
}

} // namespace
