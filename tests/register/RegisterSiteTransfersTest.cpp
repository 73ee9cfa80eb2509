// tarnex-cli register program / read against tarnex-sim on both engines: the identity
// check with a bound and an unbound IMEI, and the versions a transfer leaves (the
// before-image, the programmed image, the read image) with their journal line and port.
#include "RegisterTestSupport.h"
#include "support/RunProcess.h"
#include "support/SimMemory.h"
#include "support/SimProcess.h"

namespace tarnex {
namespace {

using test::ProcessRun;

// Runs tarnex-cli's register program and read commands against a tarnex-sim controller, once per
// register engine, and checks both the register and the simulator afterwards. Each test opens its
// own register, adds sites through the Site helper, and starts a simulator that answers with a
// chosen IMEI reply. It then drives the CLI through Cli, which always points the command at that
// same register. The register's versions, journal lines and ports are compared with the
// simulator's memory areas and with its counts of commands received. A second fixture repeats part
// of this on the PostgreSQL engine under restricted login roles.
constexpr char kBound[] = "356938035643809";
constexpr char kOther[] = "861234567890123";
constexpr char kUnbound[] = "490154203237518";

std::string ImeiReply(const char* imei)
{
    return std::string("IMEI ") + imei;
}

bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

class RegisterSiteTransfers : public test::RegisterEngines {
protected:
    // tarnex-cli register WORDS... --register <this test's register>
    ProcessRun Cli(std::vector<std::string> words, const std::string& registerText = {})
    {
        words.insert(words.begin(), "register");
        words.push_back("--register");
        // An empty registerText means the test's own fresh register. A non-empty one, such as
        // fresh().asRole(reader), lets a test reach the same register under another login.
        words.push_back(registerText.empty() ? fresh().text() : registerText);
        return test::RunCli(words);
    }

    // A site bound to `imei` (none when null) whose newest version has an entry delay of its own.
    reg::Site Site(reg::Register& reg, const std::string& name, const char* imei, const char* delay = "17")
    {
        ConfigurationImage image;
        ApplyDefaults(image);
        // Giving the newest version its own entry delay makes it differ from whatever the
        // simulator holds, so programming it changes the controller's Main area.
        test::Set(image, "perimeter.1.entry_delay", delay);
        reg::Site site = test::AddSite(reg, name, image);
        // A null imei leaves the site unbound. Binding goes through EditSite because AddSite here
        // only takes a name and an image.
        if (imei != nullptr) {
            reg::SiteChanges changes;
            changes.imei = imei;
            EXPECT_TRUE(reg.EditSite(site.id, changes).ok());
        }
        return site;
    }
};

TEST_P(RegisterSiteTransfers, ProgramWritesTheNewestVersionIntoTheSitesControllerAndKeepsWhatItTook)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    const reg::Site site = Site(*reg, "Аптека", kBound);
    test::SimProcess sim({"--fast", "--quiet", "--imei", ImeiReply(kBound)});
    // The simulator's Main area is captured before any command, so it can be matched against the
    // before-image that the program command keeps.
    const std::string held = test::SimAreaHex(sim, AreaId::Main);

    // What the controller held is read first and kept before it is overwritten.
    auto run = Cli({"program", "Аптека", "--port", sim.device()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The site starts with version 1 from Site(). Programming adds version 2, the image read from
    // the controller before writing, and version 3, the image written.
    EXPECT_EQ(run.out, "Программирование завершено успешно\n"
                       "В реестре: версия 2 объекта «Аптека» — конфигурация контроллера до программирования.\n"
                       "В реестре: версия 3 объекта «Аптека» — запрограммированная конфигурация.\n");
    const auto heldVersion = reg->GetVersion(site.id, 2);
    ASSERT_TRUE(heldVersion.ok());
    EXPECT_EQ(heldVersion->action, reg::VersionAction::Read);
    EXPECT_EQ(test::AreaHex(heldVersion->image, AreaId::Main), held);
    // The kept before-image must differ from what the controller holds now, which shows that the
    // write really changed the controller.
    EXPECT_NE(test::AreaHex(heldVersion->image, AreaId::Main), test::SimAreaHex(sim, AreaId::Main));
    // Version number 0 asks for the site's newest version, here version 3.
    const auto newest = reg->GetVersion(site.id, 0);
    ASSERT_TRUE(newest.ok());
    EXPECT_EQ(test::SimAreaHex(sim, AreaId::Main), test::AreaHex(newest->image, AreaId::Main));
    EXPECT_EQ(newest->action, reg::VersionAction::Programmed);
    EXPECT_EQ(newest->port, sim.device());
    // The journal line is tab-separated: the controller's IMEI reply, QK.05.06, the command, its
    // message and the figure 1840, in that order.
    EXPECT_TRUE(Has(newest->journalLine, ImeiReply(kBound) + "\tQK.05.06\tprogram\tПрограммирование завершено успешно\t1840\t"))
        << newest->journalLine;
    EXPECT_TRUE(Has(newest->journalLine, "site:" + reg->location().shown + "#" + std::to_string(site.id)))
        << newest->journalLine;
    auto journal = reg->Journal(site.id);
    // Site() creates no journal line, so the single line is the one left by the program run.
    ASSERT_EQ(journal->size(), 1u);
    EXPECT_EQ((*journal)[0].line, newest->journalLine);
    EXPECT_EQ((*journal)[0].imei, kBound);

    // Changed since: only what differs is written, after the controller's own image is
    // kept as the version before it.
    reg::CommitRequest edit;
    edit.image = newest->image;
    test::Set(edit.image, "perimeter.1.entry_delay", "42");
    // This commit makes version 4 with an entry delay of 42, while the controller still holds
    // version 3's delay of 17.
    ASSERT_TRUE(reg->Commit(site.id, edit).ok());
    // The site is named by its id this time, and --lang en switches the messages to English.
    run = Cli({"program", std::to_string(site.id), "--port", sim.device(), "--changed-only", "--lang", "en"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_TRUE(Has(run.out, "In the register: version 5 of the site “Аптека”, the controller's configuration "
                             "before programming.\n"
                             "In the register: version 6 of the site “Аптека”, the configuration programmed.\n"))
        << run.out;
    const auto history = reg->History(site.id);
    ASSERT_EQ(history->size(), 6u);
    // History is zero-based, so indexes 4 and 5 are versions 5 and 6. Version 5 is the
    // controller's image, still with delay 17, and version 6 is the programmed one with 42.
    EXPECT_EQ((*history)[4].action, reg::VersionAction::Read);
    EXPECT_EQ((*history)[5].action, reg::VersionAction::Programmed);
    EXPECT_EQ((*history)[4].port, sim.device());
    // Get returns the field formatted with its unit, so 17 comes back as "17 s".
    EXPECT_EQ(test::Get(reg->GetVersion(site.id, 5)->image, "perimeter.1.entry_delay"), "17 s");
    EXPECT_EQ(test::Get(reg->GetVersion(site.id, 6)->image, "perimeter.1.entry_delay"), "42 s");
    EXPECT_EQ(test::SimAreaHex(sim, AreaId::Main), test::AreaHex(reg->GetVersion(site.id, 6)->image, AreaId::Main));
    EXPECT_EQ(reg->Journal(site.id)->size(), 2u);
}

TEST_P(RegisterSiteTransfers, AControllerBoundToAnotherSiteIsProgrammedOnlyWithForce)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    const reg::Site site = Site(*reg, "Аптека", kBound);
    // Банк gets a delay of its own and holds kOther, the IMEI the simulator reports, so Аптека's
    // controller is bound to another site.
    Site(*reg, "Банк", kOther, "5");
    test::SimProcess sim({"--fast", "--quiet", "--imei", ImeiReply(kOther)});
    const std::string before = test::SimAreaHex(sim, AreaId::Main);

    auto run = Cli({"program", "Аптека", "--port", sim.device()});
    EXPECT_EQ(run.exitCode, 1) << run.out << run.err;
    EXPECT_EQ(run.out, "Контроллер принадлежит объекту «Банк»\n"
                       "Программирование объекта «Аптека» остановлено: контроллер не изменён.\n");
    EXPECT_TRUE(Has(run.err, "tarnex-cli: Чтобы записать в этот контроллер конфигурацию объекта «Аптека», добавьте "
                             "--force.\n"))
        << run.err;
    // The refusal happens before any write or end command reaches the simulator, so the
    // controller's memory stays as it was.
    EXPECT_EQ(sim.count("write"), 0);
    EXPECT_EQ(sim.count("end"), 0);
    EXPECT_EQ(test::SimAreaHex(sim, AreaId::Main), before);
    EXPECT_EQ(reg->History(site.id)->size(), 1u);
    // The attempt is in the site's journal.
    ASSERT_EQ(reg->Journal(site.id)->size(), 1u);
    EXPECT_TRUE(Has((*reg->Journal(site.id))[0].line, "Контроллер принадлежит объекту «Банк»"));

    run = Cli({"program", "Аптека", "--port", sim.device(), "--force", "--lang", "en"});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    EXPECT_EQ(run.out, "Programming completed successfully\n"
                       "In the register: version 2 of the site “Аптека”, the controller's configuration before "
                       "programming.\n"
                       "In the register: version 3 of the site “Аптека”, the configuration programmed.\n");
    // The forced run numbers its versions 2 and 3 as usual, because the refused attempt added
    // none.
    EXPECT_EQ(test::AreaHex(reg->GetVersion(site.id, 2)->image, AreaId::Main), before);
    EXPECT_EQ(test::SimAreaHex(sim, AreaId::Main), test::AreaHex(reg->GetVersion(site.id, 0)->image, AreaId::Main));
    // Who the controller is bound to is the operator's to change (register edit).
    EXPECT_EQ(reg->SiteOfImei(kOther)->value().name, "Банк");

    // --force only lasts for one run. Without it, the binding check refuses again, even with
    // --changed-only.
    run = Cli({"program", "Аптека", "--port", sim.device(), "--changed-only", "--lang", "en"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Has(run.out, "The controller belongs to the site “Банк”\nProgramming of the site “Аптека” was "
                             "stopped: the controller was not changed.\n"))
        << run.out;
    // The forced program's read before writing and its read-back only.
    EXPECT_EQ(sim.count("read"), 2 * (2 * 4 + 4));
}

TEST_P(RegisterSiteTransfers, AReadIsKeptForTheSiteAndAnUnboundControllerIsOfferedForBinding)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    // Склад stays unbound and Банк holds kOther, so the simulator's kUnbound belongs to no site.
    const reg::Site site = Site(*reg, "Склад", nullptr);
    Site(*reg, "Банк", kOther);
    test::SimProcess sim({"--fast", "--quiet", "--imei", ImeiReply(kUnbound)});

    auto run = Cli({"read", "Склад", "--port", sim.device()});
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // The offer quotes an edit command with Склад's id, and an add command with a placeholder
    // name, both carrying the IMEI just read.
    EXPECT_EQ(run.out, "Конфигурация считана\n"
                       "В реестре: версия 2 объекта «Склад» — считанная конфигурация.\n"
                       "Контроллер с IMEI 490154203237518 не привязан ни к одному объекту. Привязать его к объекту "
                       "«Склад»:\n"
                       "  tarnex-cli register edit " +
                           std::to_string(site.id) +
                           " --imei 490154203237518\n"
                           "или завести для него новый объект:\n"
                           "  tarnex-cli register add НАЗВАНИЕ --imei 490154203237518\n");
    const auto read = reg->GetVersion(site.id, 0);
    EXPECT_EQ(read->action, reg::VersionAction::Read);
    EXPECT_EQ(read->port, sim.device());
    EXPECT_TRUE(Has(read->journalLine, ImeiReply(kUnbound) + "\tQK.05.06\tread\tКонфигурация считана\t")) << read->journalLine;
    // A read keeps all four memory areas, and each one must match the simulator's byte for byte.
    for (const AreaId area : {AreaId::Main, AreaId::Modem, AreaId::TouchKey, AreaId::Ext})
        EXPECT_EQ(test::AreaHex(read->image, area), test::SimAreaHex(sim, area));

    // Bound as offered: the next read is the site's own, with nothing more to say.
    ASSERT_EQ(Cli({"edit", std::to_string(site.id), "--imei", kUnbound}).exitCode, 0);
    run = Cli({"read", "Склад", "--port", sim.device()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Конфигурация считана\nВ реестре: версия 3 объекта «Склад» — считанная конфигурация.\n");

    // Another site's controller is read but not kept for this one.
    sim.control(std::string("set imei ") + ImeiReply(kOther));
    run = Cli({"read", "Склад", "--port", sim.device()});
    EXPECT_EQ(run.exitCode, 1);
    // The read itself succeeds and prints its message. Keeping the image for Склад is refused, so
    // the exit code is 1.
    EXPECT_EQ(run.out, "Конфигурация считана\n");
    EXPECT_TRUE(Has(run.err, "tarnex-cli: Считанная конфигурация не сохранена в объекте «Склад»: контроллер "
                             "принадлежит объекту «Банк».\n"
                             "tarnex-cli: Прочитать его в объект, к которому он привязан: tarnex-cli register read "
                             "Банк --port " +
                                 sim.device()))
        << run.err;
    // History stays at three versions: version 1 and the two kept reads.
    EXPECT_EQ(reg->History(site.id)->size(), 3u);
}

// Runs each TEST_P of this fixture once for each engine supplied by test::RegisterEngines.
INSTANTIATE_REGISTER_ENGINES(RegisterSiteTransfers);

// A role that only reads never programs or reads through the register: refused before
// the controller is touched. A register that fails to keep a transfer's versions leaves
// the controller's result as it is and says what it could not keep (exit code 69).
class RegisterSiteTransfersOnServer : public RegisterSiteTransfers {};

TEST_P(RegisterSiteTransfersOnServer, AReaderIsRefusedAndAKeepThatFailsLeavesTheResult)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    // MakeRoles must report no trouble here, because the tarnex_reader and tarnex_writer roles are
    // used below.
    ASSERT_FALSE(reg->MakeRoles());
    Site(*reg, "Аптека", kBound);
    test::SimProcess sim({"--fast", "--quiet", "--imei", ImeiReply(kBound)});

    // Deriving the role name from the test's database keeps roles from different runs apart.
    const std::string reader = "reader_" + fresh().database();
    // AdminSql returns an empty string when the statement succeeds.
    ASSERT_EQ(test::AdminSql("CREATE ROLE " + reader + " LOGIN IN ROLE tarnex_reader"), "");
    for (const char* command : {"program", "read"}) {
        const auto run = Cli({command, "Аптека", "--port", sim.device()}, fresh().asRole(reader));
        // Both commands fail with exit code 69, and the error names the GRANT that would let this
        // role write.
        EXPECT_EQ(run.exitCode, 69) << command;
        EXPECT_TRUE(Has(run.err, "GRANT tarnex_writer TO " + reader)) << run.err;
    }
    // No identify command reached the simulator, so the refusal came before the controller was
    // touched.
    EXPECT_EQ(sim.count("identify"), 0);

    // May save versions, but not add journal lines: the keeping fails as a whole.
    const std::string halfWriter = "half_" + fresh().database();
    ASSERT_EQ(test::AdminSql("CREATE ROLE " + halfWriter + " LOGIN IN ROLE tarnex_writer"), "");
    // The revoke is run in this test's database, so the writer role can save versions but cannot
    // insert journal lines.
    ASSERT_EQ(test::AdminSql("REVOKE INSERT ON journal FROM tarnex_writer", fresh().database()), "");
    const auto run = Cli({"program", "Аптека", "--port", sim.device()}, fresh().asRole(halfWriter));
    EXPECT_EQ(run.exitCode, 69) << run.out << run.err;
    // The controller was still programmed, and its success message is printed even though the
    // register kept nothing.
    EXPECT_EQ(run.out, "Программирование завершено успешно\n");
    EXPECT_TRUE(Has(run.err, "tarnex-cli: Версии объекта «Аптека» не сохранены в реестре: ")) << run.err;
    // Site id 1 is Аптека, the only site added. Its history stays at one version, so versions
    // saved in the failed keep did not remain either.
    EXPECT_EQ(reg->History(1)->size(), 1u);
    // Exactly one end command was sent, from this run, because the reader runs never reached the
    // controller.
    EXPECT_EQ(sim.count("end"), 1);
}

// Only PostgreSQL is instantiated, since the test depends on database roles and grants.
INSTANTIATE_REGISTER_ENGINE(RegisterSiteTransfersOnServer, PostgreSQL);

} // namespace
} // namespace tarnex
