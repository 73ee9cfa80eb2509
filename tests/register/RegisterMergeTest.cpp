// Two installers, one site: saving names the version an edit started from, and what was
// saved meanwhile is merged, never overwritten. Both engines, in one process and in
// four at once.
#include "RegisterTestSupport.h"

#include <cstdio>
#include <sstream>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarnex {
namespace {

using reg::CommitRequest;
using reg::CommitResult;
using reg::Trouble;
using reg::VersionAction;

class RegisterMerge : public test::RegisterEngines {
protected:
    void SetUp() override
    {
        RegisterEngines::SetUp();
        if (IsSkipped())
            return;
        reg_ = OpenRegister();
        ASSERT_TRUE(reg_);
        ApplyDefaults(base_);
        site_ = test::AddSite(*reg_, "Офис", base_);
    }

    reg::Outcome<reg::CommitOutcome> Save(int parent, const std::string& field, const std::string& value,
                                           const std::string& comment = {})
    {
        CommitRequest request;
        request.image = reg_->GetVersion(site_.id, parent)->image;
        test::Set(request.image, field, value);
        request.parent = parent;
        request.comment = comment;
        return reg_->Commit(site_.id, request);
    }

    std::size_t Versions() { return reg_->History(site_.id)->size(); }

    std::unique_ptr<reg::Register> reg_;
    ConfigurationImage base_;
    reg::Site site_;
};

TEST_P(RegisterMerge, AnEditOfAnOlderVersionIsKeptAndMergedWithBothParents)
{
    ASSERT_EQ(Save(1, "perimeter.2.entry_delay", "45")->result, CommitResult::Added);
    const auto saved = Save(1, "connection.1.phone", "+79160000001", "телефон охраны");
    ASSERT_TRUE(saved.ok()) << saved.error.message;
    EXPECT_EQ(saved->result, CommitResult::Merged);
    EXPECT_EQ(saved->version, 4);
    EXPECT_EQ(saved->theirs, 2);

    const auto history = reg_->History(site_.id);
    ASSERT_EQ(history->size(), 4u);
    const auto& edit = (*history)[2];
    EXPECT_EQ(edit.action, VersionAction::Saved);
    EXPECT_EQ(edit.parent, 1);
    EXPECT_EQ(edit.comment, "телефон охраны");
    const auto& merge = (*history)[3];
    EXPECT_EQ(merge.action, VersionAction::Merged);
    EXPECT_EQ(merge.parent, 2);
    EXPECT_EQ(merge.secondParent, 3);

    const auto newest = reg_->GetVersion(site_.id, 0);
    EXPECT_EQ(newest->number, 4);
    EXPECT_EQ(test::Get(newest->image, "perimeter.2.entry_delay"), "45 s");
    EXPECT_EQ(test::Get(newest->image, "connection.1.phone"), "+79160000001");
    // The edit itself is kept as the operator made it.
    EXPECT_EQ(test::Get(reg_->GetVersion(site_.id, 3)->image, "perimeter.2.entry_delay"),
              test::Get(base_, "perimeter.2.entry_delay"));
    // The merge's phone is what the search finds.
    EXPECT_EQ(reg_->Sites({"+7916000", {}, 0})->size(), 1u);
}

TEST_P(RegisterMerge, AFieldChangedTwoWaysWritesNothingAndShowsTheThreeValues)
{
    ASSERT_EQ(Save(1, "perimeter.2.entry_delay", "45")->result, CommitResult::Added);
    const auto saved = Save(1, "perimeter.2.entry_delay", "30");
    ASSERT_TRUE(saved.ok()) << saved.error.message;
    EXPECT_EQ(saved->result, CommitResult::Conflict);
    EXPECT_EQ(saved->version, 2);
    ASSERT_EQ(saved->conflicts.size(), 1u);
    const CatalogueField* field = saved->conflicts[0].field;
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->name, "perimeter.2.entry_delay");
    EXPECT_EQ(test::Get(saved->parentImage, field->name), test::Get(base_, field->name));
    EXPECT_EQ(test::Get(saved->theirsImage, field->name), "45 s");
    EXPECT_EQ(Versions(), 2u);
    EXPECT_EQ(test::Get(reg_->GetVersion(site_.id, 0)->image, field->name), "45 s");
}

// After a conflict the operator picks each field's value: the edit is kept as made and
// the choice follows it as the merge of both. When yet another version came meanwhile,
// the choice is not forced over it: the conflict comes back and nothing is written.
TEST_P(RegisterMerge, AJoinMadeByHandIsSavedAfterTheEditWhileItsOtherSideIsStillNewest)
{
    ASSERT_EQ(Save(1, "perimeter.2.entry_delay", "45")->result, CommitResult::Added);
    CommitRequest mine;
    mine.image = base_;
    test::Set(mine.image, "perimeter.2.entry_delay", "30");
    test::Set(mine.image, "connection.1.phone", "+79160000001");
    mine.parent = 1;
    mine.comment = "задержка и телефон";
    const auto conflict = reg_->Commit(site_.id, mine);
    ASSERT_EQ(conflict->result, CommitResult::Conflict);

    // The operator keeps the other side's delay and their own phone.
    ConfigurationImage joined = conflict->theirsImage;
    test::Set(joined, "connection.1.phone", "+79160000001");
    mine.join = reg::HandJoin{conflict->theirs, joined};

    // Someone saved version 3 before the choice was made: asked again, nothing written.
    ASSERT_EQ(Save(2, "input.1.alarm_delay", "8")->result, CommitResult::Added);
    const auto stale = reg_->Commit(site_.id, mine);
    ASSERT_TRUE(stale.ok()) << stale.error.message;
    EXPECT_EQ(stale->result, CommitResult::Conflict);
    EXPECT_EQ(stale->theirs, 3);
    EXPECT_EQ(Versions(), 3u);

    ConfigurationImage joinedAgain = stale->theirsImage;
    test::Set(joinedAgain, "connection.1.phone", "+79160000001");
    mine.join = reg::HandJoin{stale->theirs, joinedAgain};
    const auto saved = reg_->Commit(site_.id, mine);
    ASSERT_TRUE(saved.ok()) << saved.error.message;
    EXPECT_EQ(saved->result, CommitResult::Merged);
    EXPECT_EQ(saved->version, 5);
    const auto history = *reg_->History(site_.id);
    ASSERT_EQ(history.size(), 5u);
    EXPECT_EQ(history[3].parent, 1);
    EXPECT_EQ(history[3].action, VersionAction::Saved);
    EXPECT_EQ(history[4].action, VersionAction::Merged);
    EXPECT_EQ(history[4].parent, 3);
    EXPECT_EQ(history[4].secondParent, 4);
    EXPECT_TRUE(reg_->GetVersion(site_.id, 4)->image == mine.image);
    EXPECT_TRUE(reg_->GetVersion(site_.id, 5)->image == joinedAgain);
    EXPECT_EQ(test::ExpectConsistent(*reg_, site_.id), 5);
}

TEST_P(RegisterMerge, SavingWhatIsAlreadyNewestAddsNoVersionAndABadParentIsRefused)
{
    ASSERT_EQ(Save(1, "perimeter.2.entry_delay", "45")->result, CommitResult::Added);
    // The same edit from the same start, and the newest saved again.
    EXPECT_EQ(Save(1, "perimeter.2.entry_delay", "45")->result, CommitResult::Unchanged);
    CommitRequest again;
    again.image = reg_->GetVersion(site_.id, 2)->image;
    again.parent = 2;
    EXPECT_EQ(reg_->Commit(site_.id, again)->result, CommitResult::Unchanged);
    // A fact (no parent) is always kept: the controller was read and held this.
    again.parent.reset();
    again.action = VersionAction::Read;
    EXPECT_EQ(reg_->Commit(site_.id, again)->result, CommitResult::Added);
    EXPECT_EQ(Versions(), 3u);

    for (int parent : {0, 4, -1}) {
        again.parent = parent;
        const auto refused = reg_->Commit(site_.id, again);
        EXPECT_EQ(refused.error.kind, Trouble::BadInput) << parent;
        EXPECT_NE(refused.error.message.find("Офис"), std::string::npos) << refused.error.message;
    }
    EXPECT_EQ(reg_->Commit(999, again).error.kind, Trouble::NoSuchSite);
    EXPECT_EQ(Versions(), 3u);
}

// Starts this program's --commit-loop helper (RegisterTestMain.cpp), which waits for a
// byte from `gate`; its output comes through a pipe.
std::FILE* StartCommitLoop(const std::string& where, long long site, const std::string& field, int rounds,
                           const std::string& gate)
{
    const std::string command = "'" + test::SelfPath() + "' --commit-loop '" + where + "' " + std::to_string(site) +
                                " " + field + " " + std::to_string(rounds) + " '" + gate + "'";
    return ::popen(command.c_str(), "r");
}

std::vector<std::string> Lines(std::FILE* out)
{
    std::vector<std::string> lines;
    char line[4096];
    while (std::fgets(line, sizeof line, out) != nullptr) {
        std::string text = line;
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        lines.push_back(text);
    }
    return lines;
}

TEST_P(RegisterMerge, FourProcessesSavingAtOnceLoseNoEdit)
{
    constexpr int kRounds = 12;
    const std::vector<std::string> fields{"connection.1.phone", "connection.2.phone", "connection.3.phone",
                                          "connection.4.phone"};
    const auto gate = fresh().dir().file("gate");
    ASSERT_EQ(::mkfifo(gate.c_str(), 0600), 0);
    std::vector<std::FILE*> helpers;
    for (const auto& field : fields)
        helpers.push_back(StartCommitLoop(fresh().text(), site_.id, field, kRounds, gate));
    // One byte each, all at once; the pipe stays open until every helper took its own.
    const int start = ::open(gate.c_str(), O_WRONLY);
    ASSERT_GE(start, 0);
    ASSERT_EQ(::write(start, "GGGG", fields.size()), static_cast<ssize_t>(fields.size()));
    std::size_t expected = 1;
    int merges = 0;
    for (std::size_t i = 0; i < helpers.size(); ++i) {
        ASSERT_NE(helpers[i], nullptr);
        const auto lines = Lines(helpers[i]);
        EXPECT_EQ(::pclose(helpers[i]), 0) << fields[i];
        ASSERT_EQ(lines.size(), static_cast<std::size_t>(kRounds)) << (lines.empty() ? "" : lines.back());
        for (const auto& line : lines) {
            if (line.rfind("added ", 0) == 0)
                expected += 1;
            else if (line.rfind("merged ", 0) == 0)
                expected += 2, ++merges; // the edit and the merge
            else
                ADD_FAILURE() << fields[i] << ": " << line; // no conflict: every field is one process's own
        }
    }
    ::close(start);
    // The gate lets all four start from the same version: the first round merges.
    EXPECT_GT(merges, 0) << "the helpers never saved at the same time";
    // Every process's last value is in the newest version, and every save is in the history.
    const auto newest = reg_->GetVersion(site_.id, 0);
    ASSERT_TRUE(newest.ok()) << newest.error.message;
    for (const auto& field : fields)
        EXPECT_EQ(test::Get(newest->image, field), "+7900" + std::to_string(kRounds)) << field;
    EXPECT_EQ(Versions(), expected);
    EXPECT_EQ(newest->number, static_cast<int>(expected));
}

INSTANTIATE_REGISTER_ENGINES(RegisterMerge);

} // namespace
} // namespace tarnex
