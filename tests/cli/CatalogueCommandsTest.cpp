// tarnex-cli dump / get / set / export / import / diff as processes: their output, their
// exit codes, and that a refused change leaves every file as it was.
#include "image/ConfigFile.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/InputFields.h"
#include "image/PerimeterFields.h"

#include "support/RunProcess.h"
#include "support/SimProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <random>

namespace tarnex {
namespace {

using test::ProcessRun;
using test::RunCli;

// Reads the file whole as bytes; a file that cannot be opened gives an empty string, because the
// stream fails at once.
std::string Whole(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class CliCatalogueTest : public ::testing::Test {
protected:
    // Saves into the test's temporary folder and returns the path. A failed save marks the test
    // failed but still returns the path, so the test goes on.
    std::string Save(const ConfigurationImage& image, const std::string& name)
    {
        const auto path = dir.file(name).string();
        EXPECT_EQ(SaveConfigFile(image, path).status, 0);
        return path;
    }

    test::TempDir dir;
};

TEST_F(CliCatalogueTest, ExportImportGivesBackTheFileAndDumpShowsTheValues)
{
    // The fixed seed gives the same bytes on every run. Random bytes in every area make a file
    // that holds no default values.
    std::mt19937 random(7);
    ConfigurationImage image;
    for (AreaId area : kFileOrder)
        for (Byte& b : image.area(area))
            b = static_cast<Byte>(random());
    const auto file = Save(image, "random.cnt");
    const auto json = dir.file("random.json").string();
    const auto copy = dir.file("copy.cnt").string();
    ProcessRun run = RunCli({"export", file, json});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    run = RunCli({"import", json, copy});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // export followed by import must give the file back byte for byte.
    EXPECT_EQ(Whole(copy), Whole(file));
    EXPECT_EQ(RunCli({"dump", copy}).out, RunCli({"dump", file}).out);

    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    // Phone(2) is shown as connection.3.phone: field indexes count from 0 in code and from 1 in
    // names.
    EncodeBcdDigits(defaults, connection::Phone(2), "+79161234567");
    const auto mine = Save(defaults, "mine.cnt");
    run = RunCli({"dump", mine, "--lang", "ru"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(Contains(run.out, "connection.3.phone = +79161234567  # Соединение 3: Номер\n")) << run.out;
    EXPECT_TRUE(Contains(run.out, "perimeter.1.name = \"P1\"")) << run.out;
    run = RunCli({"get", mine, "connection.3.phone", "input.1.type"});
    // Without --lang the output is Russian, so input.1.type shows its Russian item.
    EXPECT_EQ(run.out, "connection.3.phone = +79161234567\ninput.1.type = Вход запрещен\n");
    run = RunCli({"get", mine, "perimeter.1.entry_delay", "perimeter.1.name", "--json"});
    // With --json each value is printed as a JSON value on its own line: a number bare, a text
    // quoted.
    EXPECT_EQ(run.out, "0\n\"P1\"\n");
    run = RunCli({"dump", mine, "--json"});
    const auto dumped = nlohmann::json::parse(run.out, nullptr, false);
    ASSERT_TRUE(dumped.is_object()) << run.out.substr(0, 200);
    EXPECT_EQ(dumped["connection.3.phone"], "+79161234567");
    EXPECT_EQ(dumped["general.always_acknowledge"], true);
    // An unknown field name exits with 65, the same code that set and import give for refused
    // input.
    EXPECT_EQ(RunCli({"get", mine, "no.such"}).exitCode, 65);

}

// Bytes from a file reach no terminal as controls: dump, get and diff show them as
// \xNN; JSON escapes them (DEL and the C1 controls too); an import refusal that echoes
// the document's key or a key list's cell shows it the same way.
TEST_F(CliCatalogueTest, ControlBytesFromFilesAndDocumentsAreShownEscaped)
{
    ConfigurationImage image;
    ApplyDefaults(image);
    const auto plain = Save(image, "plain.cnt");
    // ESC followed by "]" begins a terminal command sequence; it must reach the output only as
    // text.
    WriteTextField(image, input::Name(0), "\x1b]0;X");
    // 0x98 read as a code point is a C1 control, and 0x7F is DEL.
    WriteTextField(image, perimeter::Name(0), "A\x98" "B\x7F");
    image.MainEeprom[152] = 0x1B; // the balance request code "\x1Bc1": ESC c resets a terminal
    image.MainEeprom[153] = 'c';
    image.MainEeprom[154] = '1';
    const auto odd = Save(image, "odd.cnt");

    // Plain output writes each control byte as \x and two upper-case hex digits. Names are quoted;
    // the request code is not.
    EXPECT_EQ(RunCli({"get", odd, "input.1.name", "perimeter.1.name", "general.balance.request_code"}).out,
              "input.1.name = \"\\x1B]0;X\"\nperimeter.1.name = \"A\\x98B\\x7F\"\n"
              "general.balance.request_code = \\x1Bc1\n");
    EXPECT_EQ(RunCli({"get", odd, "perimeter.1.name", "general.balance.request_code", "--json"}).out,
              "\"A\\u0098B\\u007F\"\n\"\\u001Bc1\"\n");
    const ProcessRun dump = RunCli({"dump", odd});
    EXPECT_TRUE(Contains(dump.out, "general.balance.request_code = \\x1Bc1\n")) << dump.out;
    const ProcessRun diff = RunCli({"diff", plain, odd});
    EXPECT_TRUE(Contains(diff.out, "100 -> \\x1Bc1\n")) << diff.out;
    // No output may hold raw ESC or DEL, nor C2 98, the UTF-8 form of U+0098.
    for (const ProcessRun& run : {dump, diff, RunCli({"dump", odd, "--json"}), RunCli({"export", odd, "-"})}) {
        EXPECT_EQ(run.out.find_first_of("\x1B\x7F"), std::string::npos);
        EXPECT_FALSE(Contains(run.out, "\xC2\x98")) << "U+0098 unescaped";
    }

    const auto in = dir.file("in.json").string();
    // The escape is in the JSON key itself, so the refusal that echoes the key must escape it too.
    std::ofstream(in) << "{\"fields\": {\"\\u001b[2Jx\": 1}}";
    const ProcessRun refused = RunCli({"import", in, dir.file("out.cnt").string(), "--lang", "en"});
    EXPECT_EQ(refused.exitCode, 65);
    EXPECT_TRUE(Contains(refused.err, ": \\x1B[2Jx: no such field")) << refused.err;
    EXPECT_EQ(refused.err.find('\x1B'), std::string::npos);
}

TEST_F(CliCatalogueTest, DiffNamesTheChangedPhoneAndTheReservedByte)
{
    ConfigurationImage a;
    ApplyDefaults(a);
    ConfigurationImage b = a;
    EncodeBcdDigits(b, connection::Phone(2), "+79161234567");
    b.MainEeprom[240] = 0x5A;
    const auto first = Save(a, "a.cnt");
    const auto second = Save(b, "b.cnt");
    ProcessRun run = RunCli({"diff", first, second});
    // diff exits 1 when the files differ and 0 when they are the same.
    EXPECT_EQ(run.exitCode, 1);
    // The default phone is shown as "+7". The reserved byte has no field name, so it is named by
    // area and offset, with its values in hex.
    EXPECT_EQ(run.out, "connection.3.phone  Соединение 3: Номер  +7 -> +79161234567\n"
                       "reserved main+240  FF -> 5A\n");
    run = RunCli({"diff", first, first});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    // The same shown value with other bits: what differs is said.
    ConfigurationImage committed = a;
    committed.MainEeprom[151] = 0x00; // the key word's end mark, as the panel's commit writes it
    run = RunCli({"diff", first, Save(committed, "committed.cnt")});
    // Both sides show the same text, so diff adds the differing end mark in parentheses.
    EXPECT_EQ(run.out, "general.balance.key_word  Общие параметры соединений: Ключевое слово для идентификации "
                       "сообщения о балансе  \"Баланс:\" -> \"Баланс:\"  (знак конца FF -> 00)\n");
    // A file that cannot be read gives 66.
    EXPECT_EQ(RunCli({"diff", first, dir.file("none.cnt").string()}).exitCode, 66);
}

TEST_F(CliCatalogueTest, SetChangesTheFieldsOrNothing)
{
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    const auto file = Save(defaults, "site.cnt");
    const std::string before = Whole(file);

    // Every refusal exits 65, names the field and the reason in English (--lang en), and leaves
    // the file byte for byte as it was. This holds even when an earlier word of the same call was
    // valid, as with entry_delay=30 before 61.
    const struct {
        std::vector<std::string> words;
        std::string reason;
    } refused[] = {
        {{"perimeter.2.entry_delay=30", "perimeter.2.entry_delay=61"}, "perimeter.2.entry_delay: must be 0-60 s"},
        {{"connection.3.phone=+7916abc"}, "connection.3.phone: must be decimal digits"},
        {{"no.such=1"}, "no.such: no such field"},
        {{"input.1.type"}, "NAME=VALUE"},
        {{"key.1.code=FFFFFFFFFFFFFFFF"}, "key.1.code: marks an empty row"},
        {{"perimeter.1.name=A\u0098B"}, "perimeter.1.name: holds a character that cannot be shown (U+0098)"},
    };
    for (const auto& c : refused) {
        std::vector<std::string> words{"set", file, "--lang", "en"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        const ProcessRun run = RunCli(words);
        EXPECT_EQ(run.exitCode, 65);
        EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
        EXPECT_EQ(Whole(file), before);
    }
    // In Russian (the locale's language here), the whole refusal is Russian.
    const ProcessRun russian = RunCli({"set", file, "perimeter.2.entry_delay=61"});
    EXPECT_EQ(russian.exitCode, 65);
    EXPECT_EQ(russian.err, "tarnex-cli: perimeter.2.entry_delay: допустимо 0-60 с; " + file + " не изменён\n");

    // These are accepted: a number with its unit, a list item by its Russian text, and "no" for a
    // yes/no field.
    const ProcessRun run = RunCli({"set", file, "perimeter.2.entry_delay=30 s", "input.5.type=Аналоговый",
                                   "connection.3.phone=+79161234567", "general.always_acknowledge=no"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(RunCli({"get", file, "perimeter.2.entry_delay", "input.5.type", "connection.3.phone",
                      "general.always_acknowledge"})
                  .out,
              "perimeter.2.entry_delay = 30 s\ninput.5.type = Аналоговый\nconnection.3.phone = +79161234567\n"
              "general.always_acknowledge = no\n");
}

// List values follow the language (--lang, else the locale); set takes an item in
// either language or its code, and a refusal lists them; JSON keeps the catalogue's
// item texts whatever the language, and import takes either.
TEST_F(CliCatalogueTest, ListValuesInTheChosenLanguage)
{
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    const auto file = Save(defaults, "site.cnt");
    // English item texts are accepted, although output without --lang is Russian.
    ASSERT_EQ(RunCli({"set", file, "input.5.type=Analogue", "perimeter.1.arm.relay.1=switch on"}).exitCode, 0);
    EXPECT_EQ(RunCli({"get", file, "input.5.type", "perimeter.1.arm.relay.1"}).out,
              "input.5.type = Аналоговый\nperimeter.1.arm.relay.1 = включить\n");
    EXPECT_EQ(RunCli({"get", file, "input.5.type", "perimeter.1.arm.relay.1", "--lang", "en"}).out,
              "input.5.type = Analogue\nperimeter.1.arm.relay.1 = switch on\n");
    // --json keeps the catalogue's Russian text even with --lang en.
    EXPECT_EQ(RunCli({"get", file, "input.5.type", "--json", "--lang", "en"}).out, "\"Аналоговый\"\n");
    const ProcessRun dump = RunCli({"dump", file, "--lang", "en"});
    EXPECT_TRUE(Contains(dump.out, "\ninput.5.type = Analogue  # Input type\n")) << dump.out;

    const ProcessRun refused = RunCli({"set", file, "input.5.type=Analog", "--lang", "en"});
    EXPECT_EQ(refused.exitCode, 65);
    // The refusal lists every item with its code and its text in the chosen language.
    EXPECT_TRUE(Contains(refused.err, "0 \"Input disabled\", 1 \"Digital\", 2 \"Analogue\"")) << refused.err;

    const auto other = dir.file("other.cnt").string();
    const auto in = dir.file("in.json").string();
    std::ofstream(in) << R"({"fields": {"input.5.type": "Digital", "perimeter.1.arm.relay.1": "выключить"}})";
    // The document mixes an English item and a Russian one over the base file; both are taken.
    ASSERT_EQ(RunCli({"import", in, other, "--base", file}).exitCode, 0);
    const ProcessRun diff = RunCli({"diff", file, other, "--lang", "en"});
    EXPECT_EQ(diff.out, "perimeter.1.arm.relay.1  Perimeter 1: On arming: Relay 1  switch on -> switch off\n"
                        "input.5.type  Input 5: Input type  Analogue -> Digital\n");
}

// The panels' rules between fields and on the SMS code's characters: a refused value
// names the field and the reason, and the file stays as it was.
TEST_F(CliCatalogueTest, SetAndImportApplyThePanelsRulesBetweenFields)
{
    ConfigurationImage defaults;
    ApplyDefaults(defaults);
    const auto file = Save(defaults, "site.cnt");
    // Setting the barriers to 50 and 100 first gives every case below an existing pair to clash
    // with.
    ASSERT_EQ(RunCli({"set", file, "input.2.lower_barrier=50", "input.2.upper_barrier=100"}).exitCode, 0);

    const struct {
        std::vector<std::string> words;
        std::string refusal; // empty: accepted
    } cases[] = {
        {{"input.2.lower_barrier=150"}, "input.2.lower_barrier: must not be above input.2.upper_barrier (100)"},
        {{"input.2.upper_barrier=40"}, "input.2.upper_barrier: must not be below input.2.lower_barrier (50)"},
        {{"input.2.name=ДВЕРЬ", "input.2.upper_barrier=49"}, "input.2.upper_barrier: must not be below"},
        // Together, in either order: the rule holds once both are made.
        {{"input.2.lower_barrier=150", "input.2.upper_barrier=160"}, ""},
        {{"input.2.upper_barrier=20", "input.2.lower_barrier=20"}, ""},
        {{"general.sms_code=AB*1"}, "general.sms_code: must be letters and digits only"},
        {{"general.sms_code=AB 12"}, "general.sms_code: must be letters and digits only"},
        {{"general.sms_code=Пароль12"}, ""},
        {{"general.sms_code=Пароль123"}, "general.sms_code: must be at most 8 characters"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> words{"set", file, "--lang", "en"};
        words.insert(words.end(), c.words.begin(), c.words.end());
        // `before` is taken for each case, because the accepted cases change the file in turn; the
        // get below sees the last accepted barrier pair, 20 and 20.
        const std::string before = Whole(file);
        const ProcessRun run = RunCli(words);
        SCOPED_TRACE(c.words.front());
        if (c.refusal.empty()) {
            EXPECT_EQ(run.exitCode, 0) << run.err;
            continue;
        }
        EXPECT_EQ(run.exitCode, 65);
        EXPECT_TRUE(Contains(run.err, c.refusal)) << run.err;
        EXPECT_EQ(Whole(file), before);
    }
    EXPECT_EQ(RunCli({"get", file, "input.2.lower_barrier", "input.2.upper_barrier", "general.sms_code"}).out,
              "input.2.lower_barrier = 20\ninput.2.upper_barrier = 20\ngeneral.sms_code = \"Пароль12\"\n");

    const auto in = dir.file("in.json").string();
    const auto out = dir.file("out.cnt").string();
    // Each ofstream truncates in.json, so the second document replaces the first.
    std::ofstream(in) << R"({"fields": {"input.2.upper_barrier": 10}})";
    ProcessRun run = RunCli({"import", in, out, "--base", file, "--lang", "en"});
    EXPECT_EQ(run.exitCode, 65);
    EXPECT_TRUE(Contains(run.err, "input.2.upper_barrier: must not be below input.2.lower_barrier (20)")) << run.err;
    // A refused import creates no output file at all.
    EXPECT_FALSE(std::filesystem::exists(out));
    // With both barriers in one document the rule passes, because it is checked once every field
    // is applied.
    std::ofstream(in) << R"({"fields": {"input.2.upper_barrier": 10, "input.2.lower_barrier": 5}})";
    run = RunCli({"import", in, out, "--base", file});
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

TEST_F(CliCatalogueTest, ImportRefusalsWriteNothing)
{
    const auto out = dir.file("out.cnt").string();
    const struct {
        std::string document;
        std::string message;
    } cases[] = {
        {R"({"fields": {"input.9.type": "Цифровой"}})", "input.9.type: no such field"},
        {R"({"fields": {"input.1.multiplier": "5"}})", "input.1.multiplier: must be a whole number"},
        {R"({"fields": {"input.1.multiplier": 1001}})", "input.1.multiplier: must be 1-1000"},
        {R"({"fields": )", "document: not JSON"},
        {R"({"fields": {"key.2.code": "0000000000000000"}})", "key.2.code: marks an empty row"},
        {R"({"fields": {"input.1.name": "A\u0098B"}})", "input.1.name: holds a character that cannot be shown"},
    };
    for (const auto& c : cases) {
        const auto in = dir.file("in.json").string();
        std::ofstream(in) << c.document;
        const ProcessRun run = RunCli({"import", in, out, "--lang", "en"});
        EXPECT_EQ(run.exitCode, 65);
        EXPECT_TRUE(Contains(run.err, c.message)) << run.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    }
    // A partial document over a base.
    ConfigurationImage base;
    ApplyDefaults(base);
    const auto baseFile = Save(base, "base.cnt");
    const auto in = dir.file("part.json").string();
    std::ofstream(in) << R"({"fields": {"input.1.multiplier": 250}})";
    ASSERT_EQ(RunCli({"import", in, out, "--base", baseFile}).exitCode, 0);
    const ProcessRun diff = RunCli({"diff", baseFile, out});
    EXPECT_EQ(diff.exitCode, 1);
    // Only the one field in the document differs from the base.
    EXPECT_EQ(diff.out, "input.1.multiplier  Вход 1: Множитель приведения  15 -> 250\n");
    // A base that cannot be read gives 66, as in diff.
    EXPECT_EQ(RunCli({"import", in, dir.file("x.cnt").string(), "--base", dir.file("none.cnt").string()}).exitCode,
              66);
}

} // namespace
} // namespace tarnex

namespace tarnex {
namespace {

// With --port, diff compares the file with what the controller holds, in the form programming
// sends it, so a file just programmed shows no difference.
TEST(CliDiff, FileAgainstTheControllerAsProgrammingSendsIt)
{
    test::TempDir dir;
    test::SimProcess sim({"--fast", "--quiet"});
    ConfigurationImage image;
    ApplyDefaults(image);
    WriteBits(image, connection::Type(4), 1); // programming sends it as voice
    const auto file = dir.file("site.cnt").string();
    ASSERT_EQ(SaveConfigFile(image, file).status, 0);
    ASSERT_EQ(RunCli({"program", file, "--port", sim.device()}).exitCode, 0);
    // A change made through the emulator's control after programming still leaves diff empty, so
    // the value it sets is not among those diff compares.
    sim.control("set runtime 4660");

    ProcessRun run = RunCli({"diff", file, "--port", sim.device()});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "");

    sim.control("poke 431 07"); // MainEeprom 167, at 0x108 + 167: perimeter 1's arming delay
    run = RunCli({"diff", file, "--port", sim.device()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(Contains(run.out, "perimeter.1.entry_delay  Периметр 1: ")) << run.out;
    // One file without --port gives 64, unlike the 65 and 66 for refused values and unreadable
    // files.
    EXPECT_EQ(RunCli({"diff", file}).exitCode, 64);
}

} // namespace
} // namespace tarnex
