// What transfers leave behind, in the register: backups and journal lines kept before
// it existed (import-backups), and a transfer's images and line kept for the open site
// (SiteKeeper, the register's side of link/TransferKeeping.h).
#include "RegisterTestSupport.h"
#include "image/ConfigFile.h"
#include "link/BackupStore.h"
#include "link/Journal.h"
#include "register/BackupImport.h"
#include "register/SiteKeeper.h"
#include "support/NotRefused.h"
#include "support/RunProcess.h"

#include <fstream>
#include <thread>

namespace tarnex {
namespace {

// kBound is the IMEI given to the bound site; in the first case kOther belongs to no site, and in
// the second it belongs to a second site.
constexpr char kBound[] = "356938035643809";
constexpr char kOther[] = "861234567890123";

class RegisterTransfers : public test::RegisterEngines {};

// tm_mon counts from 0, so 2 is the third month; tm_isdst = -1 lets mktime decide on daylight
// saving, so At(day, hour) is local time, the same clock the journal lines below are written in.
std::chrono::system_clock::time_point At(int day, int hour)
{
    std::tm t{};
    t.tm_year = 2024 - 1900;
    t.tm_mon = 2;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_isdst = -1;
    return std::chrono::system_clock::from_time_t(std::mktime(&t));
}

TEST_P(RegisterTransfers, BackupsAndJournalLinesComeInByImeiOnceInTheOrderTheyWereRead)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    reg::Site details;
    details.name = "Магазин";
    details.imei = kBound;
    // Version 1 of the bound site, so the imported backups must become versions 2 and 3.
    const auto site = reg->AddSite(details, defaults, reg::VersionAction::Saved, "");
    ASSERT_TRUE(site.ok());

    const auto data = fresh().dir().file("data");
    const BackupStore store(data / "backups");
    std::mt19937 random(5);
    // later is drawn first, but earlier is kept with the earlier timestamp, so the expected order
    // of versions follows the backup times, not the order of drawing.
    const ConfigurationImage later = test::RandomImage(random), earlier = test::RandomImage(random);
    const auto first = store.Keep(earlier, kBound, At(2, 8));
    const auto second = store.Keep(later, kBound, At(9, 12));
    ASSERT_TRUE(first.ok() && second.ok());
    // Backups that must not reach the site: one under kOther, which is counted as unmatched, and
    // one with no IMEI, which is counted in withoutImei.
    ASSERT_TRUE(store.Keep(test::RandomImage(random), kOther, At(3, 9)).ok());
    ASSERT_TRUE(store.Keep(test::RandomImage(random), "", At(4, 9)).ok());
    // A copy of the right size that does not load (the store lists only files that can be one).
    std::ofstream(data / "backups" / kBound / "2024-03-05_10-00-00.cnt") << std::string(kConfigFileSize, 'x');
    const auto journal = data / "journal.tsv";
    // The read line names the first backup's path, which ties it to that backup; the program line
    // and kOther's line name no file.
    JournalEntry read{"2024-03-02 08:00:00", "/dev/ttyUSB0", kBound, "QK.05.06", JournalAction::Read,
                      "Чтение завершено", 0, first.path.string(), ""};
    JournalEntry program{"2024-03-06 11:00:00", "/dev/ttyUSB1", kBound, "QK.05.06", JournalAction::Program,
                         "Программирование завершено успешно", 1884, "", ""};
    JournalEntry elsewhere{"2024-03-03 09:00:00", "/dev/ttyUSB0", kOther, "QK.05.06", JournalAction::Read, "ok", 0, "", ""};
    for (const auto& entry : {read, program, elsewhere})
        ASSERT_TRUE(test::NotRefused(AppendJournal(entry, journal)));

    // Expected result: two versions for one site, and both kBound journal lines. kOther is
    // reported as unmatched, the backup with no IMEI is counted apart, and the junk file is listed
    // as unreadable by its name.
    const auto summary = reg::ImportBackups(*reg, data / "backups", journal);
    ASSERT_TRUE(summary.ok()) << summary.error.message;
    EXPECT_EQ(summary->versions, 2);
    EXPECT_EQ(summary->sites, 1);
    EXPECT_EQ(summary->journalLines, 2);
    EXPECT_EQ(summary->unmatched, std::vector<std::string>{kOther});
    EXPECT_EQ(summary->withoutImei, 1);
    ASSERT_EQ(summary->unreadable.size(), 1u);
    EXPECT_NE(summary->unreadable[0].find("2024-03-05_10-00-00.cnt"), std::string::npos);

    const auto history = reg->History(site->id);
    ASSERT_EQ(history->size(), 3u);
    // Index 1 is version 2, because index 0 is the Saved version made when the site was added.
    const auto& v2 = (*history)[1];
    EXPECT_EQ(v2.action, reg::VersionAction::Imported);
    // Version 2 takes its time, port and text from the read line that names its backup; version 3
    // has no such line, so its port stays empty.
    EXPECT_EQ(v2.time, *reg::TimeWithOffsetOf("2024-03-02 08:00:00"));
    EXPECT_EQ(v2.port, "/dev/ttyUSB0");
    EXPECT_EQ(v2.journalLine + "\n", FormatJournalLine(read));
    EXPECT_TRUE(reg->GetVersion(site->id, 2)->image == earlier);
    EXPECT_TRUE(reg->GetVersion(site->id, 3)->image == later);
    EXPECT_EQ((*history)[2].port, "");
    EXPECT_EQ(reg->Journal(site->id)->size(), 2u);

    // Again, from the command line: nothing twice.
    const auto run = test::RunCli({"register", "import-backups", "--from", data.string(), "--register", fresh().text()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Взято резервных копий: 0 (объектов: 0), уже были в реестре: 2; новых строк журнала: 0"),
              std::string::npos)
        << run.out;
    EXPECT_NE(run.out.find(kOther), std::string::npos) << run.out;
    EXPECT_EQ(reg->History(site->id)->size(), 3u);
}

TEST_P(RegisterTransfers, ATransferKeepsItsImagesAndLineForTheOpenSiteAndKnowsWhoseControllerItIs)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    reg::Site a;
    a.name = "Аптека";
    a.imei = kBound;
    reg::Site b;
    b.name = "Банк";
    b.imei = kOther;
    const auto siteA = reg->AddSite(a, defaults, reg::VersionAction::Saved, "");
    ASSERT_TRUE(siteA.ok() && reg->AddSite(b, defaults, reg::VersionAction::Saved, "").ok());

    // A keeper for site A, as the window holds one for its open site.
    reg::SiteKeeper keeper(fresh().location(), siteA->id, "Аптека");
    // CheckController accepts a bare IMEI or one prefixed with "IMEI "; an IMEI that no site has,
    // and an empty one, are both Unbound.
    EXPECT_EQ(keeper.CheckController(kBound).match, ControllerMatch::Own);
    const auto other = keeper.CheckController(std::string("IMEI ") + kOther);
    EXPECT_EQ(other.match, ControllerMatch::OtherSite);
    EXPECT_EQ(other.otherSite, "Банк");
    EXPECT_EQ(other.site, "Аптека");
    EXPECT_EQ(other.imei, kOther);
    const auto unbound = keeper.CheckController("IMEI 490154203237518");
    EXPECT_EQ(unbound.match, ControllerMatch::Unbound);
    EXPECT_EQ(unbound.imei, "490154203237518");
    EXPECT_EQ(keeper.CheckController("").match, ControllerMatch::Unbound);
    EXPECT_EQ(keeper.CheckController("").imei, "");

    std::mt19937 random(9);
    const ConfigurationImage before = test::RandomImage(random), programmed = test::RandomImage(random);
    const JournalEntry line{"2024-03-06 11:00:00", "/dev/ttyUSB1", kBound, "QK.05.07", JournalAction::SafeProgram,
                            "Программирование завершено успешно: 26 байт", 26, "", ""};
    std::string kept = "not called";
    // From the transfer's own thread, as the window's transfers run.
    std::thread transfer([&] {
        kept = keeper.Keep({{KeptImageKind::BeforeProgramming, before}, {KeptImageKind::Programmed, programmed}}, line);
    });
    transfer.join();
    // An empty string means everything was kept.
    EXPECT_EQ(kept, "");
    // The images become versions 2 and 3 in the order they were passed, each remembered with its
    // kind.
    EXPECT_EQ(keeper.KeptVersions(), (std::vector<reg::KeptVersion>{{2, KeptImageKind::BeforeProgramming},
                                                                     {3, KeptImageKind::Programmed}}));
    EXPECT_FALSE(keeper.LastKeepFailed());
    const auto history = reg->History(siteA->id);
    ASSERT_EQ(history->size(), 3u);
    // BeforeProgramming is stored as a Read version and Programmed as a Programmed version; both
    // carry the line's port and text.
    EXPECT_EQ((*history)[1].action, reg::VersionAction::Read);
    EXPECT_EQ((*history)[2].action, reg::VersionAction::Programmed);
    for (int v : {1, 2}) {
        EXPECT_EQ((*history)[static_cast<std::size_t>(v)].port, "/dev/ttyUSB1");
        EXPECT_EQ((*history)[static_cast<std::size_t>(v)].journalLine + "\n", FormatJournalLine(line));
    }
    EXPECT_TRUE(reg->GetVersion(siteA->id, 2)->image == before);
    // Version number 0 asks for the newest version, which is the programmed image.
    EXPECT_TRUE(reg->GetVersion(siteA->id, 0)->image == programmed);
    EXPECT_EQ(reg->SiteById(siteA->id)->controllerVersion, "QK.05.07");
    const auto journal = reg->Journal(siteA->id);
    ASSERT_EQ(journal->size(), 1u);
    EXPECT_EQ((*journal)[0].imei, kBound);

    // Another site's controller programmed all the same: its version says nothing of
    // this site's controller.
    ASSERT_EQ(keeper.CheckController(kOther).match, ControllerMatch::OtherSite);
    JournalEntry forced = line;
    forced.imei = kOther;
    forced.version = "QK.05.99";
    // The image and journal line are still kept for this site, but because the line's IMEI is
    // kOther, controllerVersion keeps its earlier value.
    EXPECT_EQ(keeper.Keep({{KeptImageKind::Programmed, before}}, forced), "");
    EXPECT_EQ(reg->SiteById(siteA->id)->controllerVersion, "QK.05.07");
    EXPECT_EQ(reg->Journal(siteA->id)->size(), 2u);

    // A register that cannot be reached: what was not kept and why, and the check says it
    // could not check.
    const auto junk = fresh().dir().file("junk.sqlite");
    std::ofstream(junk) << "junk";
    reg::SiteKeeper lost(*reg::ParseLocation(junk.string()).location, 1, "Аптека");
    const std::string notKept = lost.Keep({{KeptImageKind::Read, before}}, line);
    EXPECT_EQ(notKept.rfind("Версии объекта «Аптека» не сохранены в реестре: ", 0), 0u) << notKept;
    EXPECT_NE(notKept.find("не база данных"), std::string::npos) << notKept;
    EXPECT_TRUE(lost.KeptVersions().empty());
    EXPECT_TRUE(lost.LastKeepFailed());
    // With no images only the journal line is lost, and the message says so instead of naming
    // versions.
    EXPECT_EQ(lost.Keep({}, line).rfind("Строка журнала объекта «Аптека» не сохранена в реестре: ", 0), 0u);
    const auto unchecked = lost.CheckController(kBound);
    EXPECT_NE(unchecked.error, "");
    // When the register cannot be read, the check reports an error and falls back to Unbound.
    EXPECT_EQ(unchecked.match, ControllerMatch::Unbound);
}

INSTANTIATE_REGISTER_ENGINES(RegisterTransfers);

} // namespace
} // namespace tarnex
