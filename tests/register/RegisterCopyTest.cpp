// register migrate: a SQLite register copied into another register (PostgreSQL, or
// another SQLite file), verified, all or nothing.
#include "RegisterTestSupport.h"
#include "support/RunProcess.h"

#include <fstream>

namespace tarnex {
namespace {

using reg::CommitRequest;

// Fixture for copying a register. Each engine parameter gives a different kind of target through
// fresh(), while source_ stays a separate SQLite register that FillSource must fill before any
// migrate runs.
class RegisterCopy : public test::RegisterEngines {
protected:
    // A SQLite register with sites, tags, merges and a journal.
    void FillSource()
    {
        // The source is opened by its own location, not through OpenRegister, because OpenRegister
        // serves the fresh() target.
        auto opened = reg::Register::Open(source_.location());
        ASSERT_TRUE(opened.ok()) << opened.error.message;
        reg::Register& reg = **opened;
        // A fixed seed makes the random images the same on every run, so a failure can be
        // repeated.
        std::mt19937 random(3);
        for (int s = 1; s <= 3; ++s) {
            reg::Site details;
            // Cyrillic text and single quotes in names and groups check that the copy carries text
            // and quote characters unchanged. All three names contain "кавычки", and the search
            // check later depends on that.
            details.name = "Объект " + std::to_string(s) + " 'кавычки'";
            details.group = "Город/Район " + std::to_string(s);
            // Each site has its own tag plus one shared tag, so the tag lists differ between sites
            // and the comparison is not trivial.
            details.tags = {"t" + std::to_string(s), "общая"};
            details.imei = "35693803564380" + std::to_string(s);
            // Only site 2 is a template, so the copied flag must follow each site rather than
            // being set the same way on all of them.
            details.isTemplate = s == 2;
            const auto site = reg.AddSite(details, test::RandomImage(random), reg::VersionAction::Imported, "первая");
            ASSERT_TRUE(site.ok()) << site.error.message;
            for (int v = 0; v < 3; ++v) {
                CommitRequest request;
                request.image = test::RandomImage(random);
                // Each commit names the current newest version as its parent. v=0 builds on 1 and
                // adds 2, v=1 builds on 2 and adds 3, and v=2 builds on 3 and adds 4. Each of them
                // is a plain add on top.
                request.parent = v + 1;
                ASSERT_TRUE(reg.Commit(site->id, request).ok());
            }
            // An edit of version 2 merged with the newest.
            CommitRequest edit;
            // Version 2 is now older than the newest (4), so this commit goes down the path for
            // edits of older versions. Flipping one bit of byte 200 makes the edit differ from
            // version 2. Only ok() is asserted, not which result kind comes back.
            edit.image = reg.GetVersion(site->id, 2)->image;
            edit.image.MainEeprom[200] ^= 0x01;
            edit.parent = 2;
            const auto merged = reg.Commit(site->id, edit);
            ASSERT_TRUE(merged.ok());
            // Records one image with the action Read and one journal line per site. The line
            // contains a tab. The port and the controller version are recorded too, and the copy
            // is later expected to show that controller version and exactly one journal line.
            ASSERT_TRUE(reg.KeepTransfer(site->id, {{test::RandomImage(random), reg::VersionAction::Read}},
                                         {"2025-01-02T03:04:05+03:00", details.imei, "строка\tжурнала " +
                                                                                         std::to_string(s)},
                                         "/dev/ttyUSB0", "QK.05.06")
                            .ok());
        }
    }

    test::FreshRegister source_{test::TestEngine::SQLite};
};

TEST_P(RegisterCopy, EverySiteVersionAndLineArrivesWholeAndTheCopyIsCheckedAgainstItsSource)
{
    FillSource();
    // The copy is run through the command line, with --to as the target and --register as the
    // source, just as a user would run it.
    auto run = test::RunCli({"register", "migrate", "--to", fresh().text(), "--register", source_.text()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Only the site count in the summary is pinned. The version count depends on how the merges
    // came out.
    EXPECT_NE(run.out.find("объектов 3, версий "), std::string::npos) << run.out;

    // The source is reopened after the child process has finished, so both sides are read as they
    // now stand on disk.
    auto from = reg::Register::Open(source_.location());
    auto to = OpenRegister();
    ASSERT_TRUE(from.ok() && to);
    const auto sites = (*from)->Sites({});
    ASSERT_EQ(sites->size(), 3u);
    for (const auto& row : *sites) {
        // Sites are looked up in the copy by the source's id, so the copy must keep site ids
        // unchanged.
        const auto a = (*from)->SiteById(row.id);
        const auto b = to->SiteById(row.id);
        ASSERT_TRUE(b.ok()) << b.error.message;
        EXPECT_EQ(b->name, a->name);
        EXPECT_EQ(b->group, a->group);
        EXPECT_EQ(b->tags, a->tags);
        EXPECT_EQ(b->imei, a->imei);
        EXPECT_EQ(b->isTemplate, a->isTemplate);
        // Compared with the literal rather than with the source. The value comes from the
        // KeepTransfer call in FillSource.
        EXPECT_EQ(b->controllerVersion, "QK.05.06");
        EXPECT_EQ(b->head, a->head);
        const auto history = (*from)->History(row.id);
        const auto copied = to->History(row.id);
        ASSERT_EQ(copied->size(), history->size());
        for (std::size_t i = 0; i < history->size(); ++i) {
            const auto& x = (*history)[i];
            const auto& y = (*copied)[i];
            // Tying the fields into tuples compares every version field at once, and a mismatch
            // prints both tuples together.
            EXPECT_EQ(std::tie(x.number, x.time, x.operatorName, x.action, x.comment, x.parent, x.secondParent, x.port,
                               x.journalLine),
                      std::tie(y.number, y.time, y.operatorName, y.action, y.comment, y.parent, y.secondParent, y.port,
                               y.journalLine));
            EXPECT_TRUE((*from)->GetVersion(row.id, x.number)->image == to->GetVersion(row.id, x.number)->image);
        }
        // FillSource wrote exactly one journal line per site, so any other count means lines were
        // lost or duplicated.
        EXPECT_EQ(to->Journal(row.id)->size(), 1u);
    }
    // The search works on the copy, and new sites take the next number.
    EXPECT_EQ(to->Sites({"", "Город/Район 2", 0})->size(), 1u);
    // Every name contains "кавычки", so all three sites must match this search.
    EXPECT_EQ(to->Sites({"кавычки", {}, 0})->size(), 3u);
    ConfigurationImage image;
    ApplyDefaults(image);
    // The highest copied id is 3, so a new site on the copy must get 4. This shows that numbering
    // continues from the copied ids.
    EXPECT_EQ(test::AddSite(*to, "Новый", image).id, 4);

    // Into a register that holds sites, or into itself: refused, nothing changed.
    run = test::RunCli({"register", "migrate", "--to", fresh().text(), "--register", source_.text()});
    // The target now holds four sites, so a second migrate into it must be refused. The next check
    // confirms the count is still 4.
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_NE(run.err.find("ничего не изменено"), std::string::npos) << run.err;
    EXPECT_EQ(to->Sites({})->size(), 4u);
    // Source and target are the same register here, which is refused with its own message.
    run = test::RunCli({"register", "migrate", "--to", source_.text(), "--register", source_.text()});
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_NE(run.err.find("сам в себя"), std::string::npos) << run.err;
}

TEST_P(RegisterCopy, ACopyThatCannotBeMadeLeavesTheTargetAsItWas)
{
    FillSource();
    // On SQLite the target is the fresh file path. On PostgreSQL it is replaced below by a
    // connection as a role without rights.
    std::string target = fresh().text();
    if (postgres()) {
        // A role that may connect but not make tables.
        const std::string role = "visitor_" + fresh().database();
        // AdminSql returns an empty string when the statement succeeds. The role gets LOGIN and no
        // grants.
        ASSERT_EQ(test::AdminSql("CREATE ROLE " + role + " LOGIN"), "");
        target = fresh().asRole(role);
    } else {
        // A plain text file sits where the SQLite target should be, so the copy cannot open it as
        // a register.
        std::ofstream(target) << "a spreadsheet, not a register";
    }
    // Takes a byte snapshot of the file, so the test can show it is unchanged after the failed
    // copy. PostgreSQL has no file to snapshot.
    const std::string before = postgres() ? "" : test::ReadWhole(target);
    const auto run = test::RunCli({"register", "migrate", "--to", target, "--register", source_.text()});
    // This failure ends with 69, unlike the 65 of the refusals in the first test.
    EXPECT_EQ(run.exitCode, 69) << run.err;
    EXPECT_NE(run.err.find("ничего не изменено"), std::string::npos) << run.err;
    if (postgres()) {
        // No table was left behind: the owner's first open makes them all.
        EXPECT_NE(test::AdminSql("SELECT 1 FROM sites", fresh().database()), "");
    } else {
        EXPECT_EQ(test::ReadWhole(target), before);
    }
}

// Runs every test above once per register engine.
INSTANTIATE_REGISTER_ENGINES(RegisterCopy);

} // namespace
} // namespace tarnex
