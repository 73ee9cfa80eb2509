// tarnex-cli register ...: the commands on both engines, their messages in both
// languages and their exit codes.
#include "RegisterTestSupport.h"
#include "image/ConfigFile.h"
#include "support/RunProcess.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace tarnex {
namespace {

using test::ProcessRun;

// A fixture run once for each register engine. Each test gets a fresh register whose text is
// passed on the command line and whose folder holds the test's files.
class RegisterCli : public test::RegisterEngines {
protected:
    // tarnex-cli register WORDS... --register <this test's register>
    ProcessRun Cli(std::vector<std::string> words)
    {
        // Puts "register" first and "--register" plus the fresh register's text last, so a caller
        // gives only the subcommand and its arguments. The words come by value, so these inserts
        // leave the caller's list alone.
        words.insert(words.begin(), "register");
        words.push_back("--register");
        words.push_back(fresh().text());
        return test::RunCli(words);
    }

    // Paths inside the fresh register's folder, so one test's files never meet another's.
    std::string File(const std::string& name) { return fresh().dir().file(name).string(); }

    // A configuration file with the defaults and some fields set.
    std::string NewFile(const std::string& name, const std::vector<std::string>& assignments = {})
    {
        const std::string path = File(name);
        // Runs plain new and set, outside the register command, and runs set only when there are
        // assignments. Failures are recorded with EXPECT rather than ASSERT, so the path is still
        // returned.
        EXPECT_EQ(test::RunCli({"new", path}).exitCode, 0);
        if (!assignments.empty()) {
            std::vector<std::string> words{"set", path};
            words.insert(words.end(), assignments.begin(), assignments.end());
            const auto set = test::RunCli(words);
            EXPECT_EQ(set.exitCode, 0) << set.err;
        }
        return path;
    }
};

// An empty part always matches, so a case whose expected message is "" checks only the exit code.
bool Has(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// add --from imports a file as version 1. sites lists and filters the sites, show prints one by
// number or name, and checkout writes the stored file back unchanged.
TEST_P(RegisterCli, SitesAreAddedListedShownAndCheckedOutByteForByte)
{
    const std::string original = NewFile("site.cnt", {"connection.2.phone=+79161234567"});
    auto run = Cli({"add", "Аптека \"Ромашка\"", "--from", original, "--address", "ул. Ленина, 5", "--customer",
                    "ООО Здоровье", "--contact", "Иван, +7 916 000", "--group", "Москва/Север", "--tag", "24/7",
                    "--tag", "аптека", "--imei", "356938035643809", "-m", "с объекта"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Объект «Аптека \"Ромашка\"» добавлен: номер 1, версия 1.\n");
    // A second site in another group, so the --group filter below must pick out just one of the
    // two.
    ASSERT_EQ(Cli({"add", "Склад", "--group", "Москва/Юг"}).exitCode, 0);

    run = Cli({"sites"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "Номер  Объект")) << run.out;
    EXPECT_TRUE(Has(run.out, "356938035643809")) << run.out;
    // "+7916123" occurs only in the phone set in the imported file, and exactly one site is
    // expected.
    run = Cli({"sites", "--search", "+7916123", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto listed = nlohmann::json::parse(run.out);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["name"], "Аптека \"Ромашка\"");
    EXPECT_EQ(listed[0]["group"], "Москва/Север");
    EXPECT_EQ(listed[0]["versions"], 1);
    run = Cli({"sites", "--group", "Москва/Юг", "--json"});
    EXPECT_EQ(nlohmann::json::parse(run.out)[0]["name"], "Склад");
    // A search that finds nothing still exits 0; the message goes to stderr and not stdout.
    run = Cli({"sites", "--search", "нет такого"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "Ничего не найдено.\n");

    run = Cli({"show", "1", "--json"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto shown = nlohmann::json::parse(run.out);
    EXPECT_EQ(shown["contact"], "Иван, +7 916 000");
    EXPECT_EQ(shown["tags"], nlohmann::json::array({"24/7", "аптека"}));
    EXPECT_EQ(shown["imei"], "356938035643809");
    // The site is named here by its name, and the English labels come from --lang en.
    run = Cli({"show", "Склад", "--lang", "en"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "Group:")) << run.out;
    EXPECT_TRUE(Has(run.out, ", saved")) << run.out;

    const std::string out = File("out.cnt");
    run = Cli({"checkout", "Аптека \"Ромашка\"", out});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // On stderr, checkout gives the --parent value to pass back with a later commit.
    EXPECT_TRUE(Has(run.err, "--parent 1")) << run.err;
    EXPECT_EQ(test::ReadWhole(out), test::ReadWhole(original));
    run = Cli({"history", "1", "--json"});
    const auto history = nlohmann::json::parse(run.out);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history[0]["action"], "imported");
    EXPECT_EQ(history[0]["comment"], "с объекта");
}

TEST_P(RegisterCli, CommitsMergeOrStopAtAConflictWithTheThreeValues)
{
    ASSERT_EQ(Cli({"add", "Офис"}).exitCode, 0);
    const std::string mine = File("mine.cnt"), theirs = File("theirs.cnt");
    ASSERT_EQ(Cli({"checkout", "Офис", mine}).exitCode, 0);
    // Both files start from version 1; theirs names that version explicitly.
    ASSERT_EQ(Cli({"checkout", "Офис", "--version", "1", theirs}).exitCode, 0);
    ASSERT_EQ(test::RunCli({"set", theirs, "perimeter.2.entry_delay=45"}).exitCode, 0);
    auto run = Cli({"commit", "Офис", theirs, "-m", "задержка", "--parent", "1"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Сохранена версия 2 объекта «Офис».\n");

    ASSERT_EQ(test::RunCli({"set", mine, "connection.1.phone=+79160000001"}).exitCode, 0);
    // mine still names parent 1 while the newest is 2. The edit is stored as version 3 and joined
    // with 2 into version 4.
    run = Cli({"commit", "Офис", mine, "-m", "телефон", "--parent", "1", "--lang", "en"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "The site “Офис” changed since version 1 (the newest was 2): the edit is saved as version 3 "
                       "and joined with the newest in version 4.\n");
    // The same edit from the same start again: the newest holds it already.
    run = Cli({"commit", "Офис", mine, "-m", "ещё раз", "--parent", "1"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Has(run.out, "ничего не записано")) << run.out;

    // The same field two ways: nothing written, exit 1, the three values.
    ASSERT_EQ(test::RunCli({"set", mine, "perimeter.2.entry_delay=30"}).exitCode, 0);
    run = Cli({"commit", "Офис", mine, "-m", "иначе", "--parent", "1"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Has(run.err, "perimeter.2.entry_delay  Периметр 2:")) << run.err;
    EXPECT_TRUE(Has(run.err, "было 0 s  ваше 30 s  в версии 4: 45 s")) << run.err;
    EXPECT_TRUE(Has(run.err, "--parent 4")) << run.err;
    // Still four versions: the failed commit wrote nothing.
    EXPECT_EQ(nlohmann::json::parse(Cli({"history", "Офис", "--json"}).out).size(), 4u);

    // Without --parent the file is an edit of the newest.
    run = Cli({"commit", "Офис", mine, "-m", "как в файле"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "версия 5")) << run.out;

    // Differences: the newest against where it came from; a pair; in English.
    run = Cli({"diff", "Офис"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(Has(run.out, "perimeter.2.entry_delay  Периметр 2:")) << run.out;
    EXPECT_TRUE(Has(run.out, "45 s -> 30 s")) << run.out;
    // Versions 1 and 2 differ only in the entry delay, so the JSON list has one entry, with the
    // node named in English.
    run = Cli({"diff", "Офис", "1", "2", "--lang", "en", "--json"});
    const auto differences = nlohmann::json::parse(run.out);
    ASSERT_EQ(differences.size(), 1u);
    EXPECT_EQ(differences[0]["name"], "perimeter.2.entry_delay");
    EXPECT_EQ(differences[0]["node"], "Perimeter 2");
    EXPECT_EQ(differences[0]["to"], "45 s");
    EXPECT_EQ(Cli({"diff", "Офис", "3", "3"}).exitCode, 0);
}

// Only a site marked --is-template can seed a new one, and the copy's checkout equals the
// template's file.
TEST_P(RegisterCli, TemplatesStartNewSites)
{
    const std::string file = NewFile("template.cnt", {"input.1.name=ДВЕРЬ"});
    ASSERT_EQ(Cli({"add", "Типовой магазин", "--from", file, "--is-template"}).exitCode, 0);
    ASSERT_EQ(Cli({"add", "Обычный"}).exitCode, 0);
    auto run = Cli({"add", "Магазин 2", "--template", "Типовой магазин"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string out = File("copy.cnt");
    ASSERT_EQ(Cli({"checkout", "Магазин 2", out}).exitCode, 0);
    EXPECT_EQ(test::ReadWhole(out), test::ReadWhole(file));

    run = Cli({"add", "Магазин 3", "--template", "Обычный"});
    // An unmarked site used as a template is a data error (65). After edit marks it, the same add
    // succeeds.
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_TRUE(Has(run.err, "не отмечен как шаблон")) << run.err;
    ASSERT_EQ(Cli({"edit", "Обычный", "--is-template", "yes", "--address", "там"}).exitCode, 0);
    EXPECT_EQ(Cli({"add", "Магазин 3", "--template", "Обычный"}).exitCode, 0);
    // Giving both --template and --from is a usage error (64).
    EXPECT_EQ(Cli({"add", "x", "--template", "Обычный", "--from", file}).exitCode, 64);
}

// Going by the cases: 64 is wrong usage, 65 is a site, version or IMEI that does not fit, 66 is an
// input file that is missing or not a configuration, 69 is a file that is not a register, and 73
// is an output that cannot be written.
TEST_P(RegisterCli, WrongSitesVersionsFilesAndRegistersHaveTheirOwnExitCodes)
{
    ASSERT_EQ(Cli({"add", "Дом"}).exitCode, 0);
    const std::string junk = File("junk.cnt");
    std::ofstream(junk) << "not a configuration";
    const struct {
        std::vector<std::string> words;
        int code;
        std::string says;
    } cases[] = {
        {{"show", "Нет такого"}, 65, "нет объекта «Нет такого»"},
        {{"checkout", "Дом", "--version", "7", File("x.cnt")}, 65, "нет версии 7: есть версии с 1 по 1"},
        {{"diff", "Дом", "1", "9"}, 65, "нет версии 9"},
        {{"add", "Дом"}, 65, "уже есть (номер 1)"},
        {{"add", "Двор", "--imei", "12AB"}, 65, "не IMEI"},
        {{"commit", "Дом", junk, "-m", "x"}, 66, junk},
        {{"commit", "Дом", File("none.cnt"), "-m", "x"}, 66, "none.cnt"},
        {{"commit", "Дом", junk}, 64, "--comment"},
        {{"checkout", "Дом", fresh().dir().path().string()}, 73, "не записывается"},
        {{"history"}, 64, "SITE"},
        {{"frobnicate"}, 64, ""},
    };
    for (const auto& c : cases) {
        const ProcessRun run = Cli(c.words);
        EXPECT_EQ(run.exitCode, c.code) << c.words.front() << ": " << run.err;
        EXPECT_TRUE(Has(run.err, c.says)) << run.err;
    }
    // These register texts go through their own --register value and are run only when the engine
    // is not PostgreSQL.
    if (postgres())
        return;
    // The register itself: a text that names none, a file that is something else.
    const std::string notes = File("notes.txt.db");
    std::ofstream(notes) << "заметки";
    const struct {
        std::string where;
        int code;
        std::string says;
    } registers[] = {
        {"host=db password=secret", 64, "не должно быть пароля"},
        {"postgresql://me:secret@db/sites", 64, "не должно быть пароля"},
        {"not a service!", 64, "не называет реестр"},
        {notes, 69, "не база данных реестра"},
    };
    for (const auto& r : registers) {
        // No words follow "sites", so only the register text decides the outcome.
        const ProcessRun run = test::RunCli({"register", "sites", "--register", r.where});
        EXPECT_EQ(run.exitCode, r.code) << r.where << ": " << run.err;
        EXPECT_TRUE(Has(run.err, r.says)) << run.err;
    }
}

TEST_P(RegisterCli, TheEnvironmentNamesTheRegisterWhenTheCommandLineDoesNot)
{
    ::setenv("TARNEX_REGISTER", fresh().text().c_str(), 1);
    const ProcessRun added = test::RunCli({"register", "add", "Из окружения"});
    const ProcessRun listed = test::RunCli({"register", "sites", "--json"});
    ::unsetenv("TARNEX_REGISTER");
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(nlohmann::json::parse(listed.out)[0]["name"], "Из окружения");
    // Cli names the same fresh register explicitly, so it must see the one site added through the
    // environment.
    EXPECT_EQ(nlohmann::json::parse(Cli({"sites", "--json"}).out).size(), 1u);
    // Without either: the default file in the user data folder.
    if (!postgres()) {
        // With neither the variable nor --register, the site goes to DefaultRegisterFile. This
        // part runs only when the engine is not PostgreSQL.
        ASSERT_EQ(test::RunCli({"register", "add", "По умолчанию"}).exitCode, 0);
        EXPECT_TRUE(std::filesystem::exists(reg::DefaultRegisterFile()));
    }
}

// init reports the register's shown location and schema 1. --roles works only on PostgreSQL;
// anywhere else it is a usage error (64).
TEST_P(RegisterCli, InitMakesTheTablesAndOnPostgresqlTheRoles)
{
    auto run = Cli({"init"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "Реестр готов: " + fresh().location().shown + " (схема 1).\n");
    run = Cli({"init", "--roles", "--lang", "en"});
    if (!postgres()) {
        EXPECT_EQ(run.exitCode, 64);
        EXPECT_TRUE(Has(run.err, "Roles exist only in a register on PostgreSQL")) << run.err;
        return;
    }
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(Has(run.out, "CREATE ROLE name LOGIN IN ROLE tarnex_writer")) << run.out;
    // The roles hold their grants on this register's tables.
    EXPECT_EQ(test::AdminSql("DO $$ BEGIN IF NOT has_table_privilege('tarnex_reader', 'versions', 'SELECT') OR "
                             "has_table_privilege('tarnex_reader', 'versions', 'INSERT') OR NOT "
                             "has_table_privilege('tarnex_writer', 'versions', 'INSERT') OR "
                             "has_table_privilege('tarnex_writer', 'versions', 'UPDATE') THEN RAISE 'grants'; END IF; "
                             "END $$",
                             fresh().database()),
              "");
}

// Instantiates every test once per register engine; postgres() tells the tests which engine they
// run on.
INSTANTIATE_REGISTER_ENGINES(RegisterCli);

} // namespace
} // namespace tarnex
