// tarnex-cli keys export / import as processes: the list carried from one file to
// another, and a bad list refused by line with the file untouched.
#include "image/ConfigFile.h"
#include "image/Encoders.h"

#include "support/RunProcess.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tarnex {
namespace {

using test::RunCli;

class CliKeysTest : public ::testing::Test {
protected:
    std::string Save(const ConfigurationImage& image, const std::string& name)
    {
        const auto path = dir.file(name).string();
        EXPECT_EQ(SaveConfigFile(image, path), 0);
        return path;
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const auto path = dir.file(name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    test::TempDir dir;
};

TEST_F(CliKeysTest, ExportThenImportCarriesTheKeysToAnotherFile)
{
    ConfigurationImage site;
    ApplyDefaults(site);
    EncodeKeyCode(site, 2, "0123456789ABCDEF");
    WriteTextField(site, TouchKeyUserNameField(2), "\xC8\xE2\xE0\xED"); // "Иван"
    const auto from = Save(site, "site.cnt");
    ConfigurationImage other;
    ApplyDefaults(other);
    const auto to = Save(other, "other.cnt");
    const auto csv = dir.file("keys.csv").string();

    auto run = RunCli({"keys", "export", from, csv});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(test::ReadWhole(csv), "row,code,name,perimeters\n3,0123456789ABCDEF,Иван,\n");
    run = RunCli({"keys", "import", to, csv});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    ConfigurationImage loaded;
    ASSERT_EQ(LoadConfigFile(loaded, to), kConfigLoaded);
    EXPECT_TRUE(AreaEquals(loaded, site, AreaId::TouchKey));
    EXPECT_EQ(RunCli({"keys", "export", to, "-"}).out, test::ReadWhole(csv));
}

TEST_F(CliKeysTest, BadListIsRefusedByLineAndTheFileIsUntouched)
{
    ConfigurationImage image;
    ApplyDefaults(image);
    const auto file = Save(image, "site.cnt");
    const std::string before = test::ReadWhole(file);
    const auto csv = Write("bad.csv", "row,code,name,perimeters\n1,0123456789ABCDEF,,\n2,0123456789ABCDEF,,\n3,XYZ,,\n");

    const auto run = RunCli({"keys", "import", file, csv});

    EXPECT_EQ(run.exitCode, 65);
    EXPECT_NE(run.err.find("bad.csv: line 3: key code 0123456789ABCDEF is also on line 2"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("bad.csv: line 4: key code \"XYZ\""), std::string::npos) << run.err;
    EXPECT_EQ(test::ReadWhole(file), before);
}

TEST_F(CliKeysTest, MissingFilesAndWordsGetTheirExitCodes)
{
    ConfigurationImage image;
    const auto file = Save(image, "site.cnt");
    EXPECT_EQ(RunCli({"keys", "import", file, dir.file("none.csv").string()}).exitCode, 66);
    EXPECT_EQ(RunCli({"keys", "export", dir.file("none.cnt").string(), "-"}).exitCode, 66);
    EXPECT_EQ(RunCli({"keys", "export", file, dir.file("no/such/folder.csv").string()}).exitCode, 73);
    EXPECT_EQ(RunCli({"keys", "rename", file}).exitCode, 64);
}

} // namespace
} // namespace tarnex
