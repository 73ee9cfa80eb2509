// Sites and versions as stored, on both engines.
#include "RegisterTestSupport.h"

#include <algorithm>

namespace tarnex {
namespace {

using reg::CommitRequest;
using reg::CommitResult;
using reg::Trouble;
using reg::VersionAction;
using test::AddSite;

// Exercises the register's own API without the CLI, on each engine. It checks that committed
// images and their history come back byte for byte after reconnecting. It checks that names,
// comments and tags with quotes, wildcards or SQL text are stored and searched as plain text. It
// checks how search matches words across a site's fields, its group path and the newest version's
// phone numbers. It also checks how EditSite changes only the fields given while keeping names and
// IMEIs unique. Each test opens its own register through the shared test::RegisterEngines fixture.
class RegisterStore : public test::RegisterEngines {};

TEST_P(RegisterStore, VersionsComeBackByteForByteWithTheirHistory)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    // A fixed seed makes the random images the same on every run and on both engines.
    std::mt19937 random(7);
    std::vector<ConfigurationImage> images{test::RandomImage(random)};
    const reg::Site site = AddSite(*reg, "Склад №1", images[0]);
    ASSERT_EQ(site.head, 1);
    const VersionAction actions[] = {VersionAction::Programmed, VersionAction::Read, VersionAction::Saved};
    for (int i = 0; i < 12; ++i) {
        CommitRequest request;
        request.image = test::RandomImage(random);
        request.action = actions[i % 3];
        // A parent is named only every third round, and it is always the newest version at that
        // moment: before round i the newest is i + 1. The other rounds leave it unset, and the
        // history below still shows each version's parent as the one before it.
        request.parent = i % 3 == 2 ? std::optional<int>(i + 1) : std::nullopt;
        request.comment = "шаг " + std::to_string(i);
        request.port = i % 3 == 0 ? "/dev/ttyUSB0" : "";
        const auto saved = reg->Commit(site.id, request);
        ASSERT_TRUE(saved.ok()) << saved.error.message;
        EXPECT_EQ(saved->result, CommitResult::Added);
        EXPECT_EQ(saved->version, i + 2);
        images.push_back(request.image);
    }
    // A fresh connection reads what was committed.
    reg.reset();
    reg = OpenRegister();
    const auto history = reg->History(site.id);
    ASSERT_TRUE(history.ok());
    ASSERT_EQ(history->size(), images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const auto& v = (*history)[i];
        EXPECT_EQ(v.number, static_cast<int>(i) + 1);
        // Version 1 reports parent 0. No version has a second parent, because no commit here
        // merged.
        EXPECT_EQ(v.parent, static_cast<int>(i));
        EXPECT_EQ(v.secondParent, 0);
        EXPECT_EQ(v.operatorName, reg->operatorName());
        // A 25-character time such as the one shown has 'T' at index 10 and the offset's ':' at
        // index 22.
        ASSERT_EQ(v.time.size(), 25u) << v.time; // 2025-03-01T14:05:07+03:00
        EXPECT_EQ(v.time[10], 'T');
        EXPECT_EQ(v.time[22], ':');
        if (i > 0) {
            // Version 1 comes from AddSite, so the round that made version i used actions[(i - 1)
            // % 3].
            EXPECT_EQ(v.action, actions[(i - 1) % 3]);
            EXPECT_EQ(v.comment, "шаг " + std::to_string(i - 1));
        }
        const auto version = reg->GetVersion(site.id, v.number);
        ASSERT_TRUE(version.ok()) << version.error.message;
        EXPECT_TRUE(version->image == images[i]) << "version " << v.number;
    }
    const auto newest = reg->GetVersion(site.id, 0);
    ASSERT_TRUE(newest.ok());
    EXPECT_EQ(newest->number, static_cast<int>(images.size()));
    // Version 99 does not exist (the site has 13 versions), so the result is NoSuchVersion rather
    // than the newest version.
    EXPECT_EQ(reg->GetVersion(site.id, 99).error.kind, Trouble::NoSuchVersion);
}

TEST_P(RegisterStore, NamesAndCommentsKeepAnyCharactersAndAreNeverSql)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    ConfigurationImage image;
    ApplyDefaults(image);
    const std::string names[] = {
        "Robert'); DROP TABLE sites;--", "50% _скидка_", "O'Brien \"кафе\"", "back\\slash ! !!", "Магазин «Ёлка» 🎄",
        "   ", "12"};
    for (const auto& name : names) {
        reg::Site details;
        details.name = name;
        details.address = name + " address";
        details.notes = "строка 1\nстрока 2\t'\"";
        details.tags = {"a'b", " a'b ", "", "тег"};
        const auto added = reg->AddSite(details, image, VersionAction::Saved, "комментарий;\n'--");
        // A name of only spaces is refused as BadInput, and nothing is added for it.
        if (name == "   ") {
            EXPECT_EQ(added.error.kind, Trouble::BadInput);
            continue;
        }
        ASSERT_TRUE(added.ok()) << name << ": " << added.error.message;
        EXPECT_EQ(added->name, name);
        EXPECT_EQ(added->notes, details.notes);
        // The blank tag is dropped, and the space-padded copy of "a'b" does not come back as a tag
        // of its own.
        EXPECT_EQ(added->tags, (std::vector<std::string>{"a'b", "тег"}));
        const auto found = reg->FindSite(name);
        ASSERT_TRUE(found.ok()) << name;
        EXPECT_EQ(found->id, added->id);
        const auto history = reg->History(added->id);
        ASSERT_TRUE(history.ok());
        EXPECT_EQ(history->front().comment, "комментарий;\n'--");
    }
    // The tables are all still there, and "%" and "_" are searched as themselves.
    const auto all = reg->Sites({});
    ASSERT_TRUE(all.ok()) << all.error.message;
    // Six sites: all seven names except the blank one, which was refused.
    EXPECT_EQ(all->size(), 6u);
    const auto percent = reg->Sites({"50%", {}, 0});
    ASSERT_TRUE(percent.ok());
    ASSERT_EQ(percent->size(), 1u);
    EXPECT_EQ(percent->front().name, "50% _скидка_");
    // "%", "_" and "!" are matched as literal characters, so each search finds only the one site
    // whose name contains them.
    EXPECT_EQ(reg->Sites({"_с", {}, 0})->size(), 1u);
    EXPECT_EQ(reg->Sites({"!!", {}, 0})->size(), 1u);
    // A site named like a number is found by its name first; other numbers are numbers.
    EXPECT_EQ(reg->FindSite("12")->name, "12");
    // No site is named "1", so "1" is taken as an id. Id 1 is the first site added.
    EXPECT_EQ(reg->FindSite("1")->name, names[0]);
    EXPECT_EQ(reg->FindSite("999").error.kind, Trouble::NoSuchSite);

    reg::Site bad;
    bad.name = "two\nlines";
    EXPECT_EQ(reg->AddSite(bad, image, VersionAction::Saved, "").error.kind, Trouble::BadInput);
    bad.name = names[1];
    const auto twice = reg->AddSite(bad, image, VersionAction::Saved, "");
    EXPECT_EQ(twice.error.kind, Trouble::NameTaken);
    EXPECT_NE(twice.error.message.find(names[1]), std::string::npos) << twice.error.message;
    // The refused names add nothing, so there are still six sites.
    EXPECT_EQ(reg->Sites({})->size(), 6u);
}

TEST_P(RegisterStore, SearchFindsEveryWordInAnyCaseAcrossTheSiteAndItsPhones)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    ConfigurationImage plain;
    ApplyDefaults(plain);
    ConfigurationImage phoned = plain;
    test::Set(phoned, "connection.3.phone", "+79161234567");
    struct Row {
        const char* name;
        const char* address;
        const char* customer;
        const char* group;
        const char* imei;
        const ConfigurationImage* image;
    } rows[] = {
        {"Аптека", "ул. Ленина, 5", "ООО Здоровье", "Москва/Север", "", &plain},
        {"Склад", "Промзона", "ИП Петров", "Москва/Юг", "356938035643809", &plain},
        {"Дача", "СНТ Берёзка", "Иванов", "Москвария", "", &phoned},
        {"Office", "Main street", "ACME", "", "", &plain},
    };
    for (const auto& r : rows) {
        reg::Site details;
        details.name = r.name;
        details.address = r.address;
        details.customer = r.customer;
        details.group = r.group;
        details.imei = r.imei;
        ASSERT_TRUE(reg->AddSite(details, *r.image, VersionAction::Saved, "").ok()) << r.name;
    }
    // The names found; the numbers a list asks at each keystroke are the same sites.
    const auto names = [&](const std::string& search, const std::string& group = {}) {
        std::vector<std::string> found;
        std::vector<long long> numbers;
        const auto sites = reg->Sites({search, group, 0});
        EXPECT_TRUE(sites.ok()) << sites.error.message;
        for (const auto& s : *sites) {
            found.push_back(s.name);
            numbers.push_back(s.id);
        }
        auto searched = *reg->SearchSites({search, group, 0});
        std::sort(numbers.begin(), numbers.end());
        std::sort(searched.begin(), searched.end());
        EXPECT_EQ(searched, numbers) << search;
        std::sort(found.begin(), found.end());
        return found;
    };
    using Names = std::vector<std::string>;
    EXPECT_EQ(names("аПтЕк"), Names{"Аптека"});        // Cyrillic in any case
    EXPECT_EQ(names("ЛЕНИНА"), Names{"Аптека"});       // address
    EXPECT_EQ(names("петров"), Names{"Склад"});        // customer
    EXPECT_EQ(names("север"), Names{"Аптека"});        // group
    EXPECT_EQ(names("35693803"), Names{"Склад"});      // IMEI
    EXPECT_EQ(names("+7916123"), Names{"Дача"});       // a connection's phone
    // Each word must appear somewhere in the same site, though not necessarily in the same field.
    // "acme ленина" splits across two sites and finds nothing.
    EXPECT_EQ(names("acme main"), Names{"Office"});    // every word, anywhere
    EXPECT_EQ(names("acme ленина"), Names{});
    // A search of only spaces has no words, so it lists every site.
    EXPECT_EQ(names("  "), (Names{"Office", "Аптека", "Дача", "Склад"}));
    // A group takes the groups under it, not names that only start alike.
    EXPECT_EQ(names("", "Москва"), (Names{"Аптека", "Склад"}));
    EXPECT_EQ(names("", "Москва/Юг"), Names{"Склад"});
    EXPECT_EQ(names("склад", "Москвария"), Names{});

    // The phone numbers searched are the newest version's.
    const auto dacha = reg->FindSite("Дача");
    CommitRequest request;
    request.image = plain;
    request.parent = 1;
    // Committing the plain image as Дача's newest version removes the phone number that search
    // looked at.
    ASSERT_TRUE(reg->Commit(dacha->id, request).ok());
    EXPECT_EQ(names("+7916123"), Names{});
    // Lists come in group order, then by name.
    const auto listed = reg->Sites({});
    ASSERT_EQ(listed->size(), 4u);
    // Office has no group and comes first in group order.
    EXPECT_EQ(listed->front().name, "Office");
    // The third field limits the list: 2 gives two of the four sites.
    EXPECT_EQ(reg->Sites({"", "", 2})->size(), 2u);
}

TEST_P(RegisterStore, EditingASiteChangesOnlyWhatIsGivenAndKeepsNamesAndImeisUnique)
{
    auto reg = OpenRegister();
    ASSERT_TRUE(reg);
    ConfigurationImage image;
    ApplyDefaults(image);
    reg::Site first;
    first.name = "Первый";
    first.imei = "356938035643809";
    first.tags = {"охрана"};
    const auto a = reg->AddSite(first, image, VersionAction::Saved, "");
    ASSERT_TRUE(a.ok()) << a.error.message;
    const auto b = AddSite(*reg, "Второй", image);

    reg::SiteChanges changes;
    changes.address = "пр. Мира, 1";
    // The tags are given out of order and come back sorted.
    changes.tags = std::vector<std::string>{"пожарная", "охрана"};
    changes.isTemplate = true;
    const auto edited = reg->EditSite(a->id, changes);
    ASSERT_TRUE(edited.ok()) << edited.error.message;
    EXPECT_EQ(edited->name, "Первый");
    EXPECT_EQ(edited->address, "пр. Мира, 1");
    EXPECT_EQ(edited->imei, "356938035643809");
    EXPECT_TRUE(edited->isTemplate);
    EXPECT_EQ(edited->tags, (std::vector<std::string>{"охрана", "пожарная"}));
    EXPECT_EQ(reg->Sites({"мира", {}, 0})->size(), 1u);

    reg::SiteChanges clash;
    clash.name = "Первый";
    EXPECT_EQ(reg->EditSite(b.id, clash).error.kind, Trouble::NameTaken);
    reg::SiteChanges taken;
    taken.imei = "356938035643809";
    const auto refused = reg->EditSite(b.id, taken);
    EXPECT_EQ(refused.error.kind, Trouble::ImeiTaken);
    // The ImeiTaken message names the site that holds the IMEI.
    EXPECT_NE(refused.error.message.find("Первый"), std::string::npos) << refused.error.message;
    taken.imei = "12345";
    // A five-digit IMEI is refused as BadInput, before any check of who holds it.
    EXPECT_EQ(reg->EditSite(b.id, taken).error.kind, Trouble::BadInput);

    // Unbinding frees the IMEI for another site.
    reg::SiteChanges unbind;
    // Setting the IMEI to an empty string unbinds the site. Leaving the field unset would keep the
    // current binding.
    unbind.imei = "";
    ASSERT_TRUE(reg->EditSite(a->id, unbind).ok());
    taken.imei = "356938035643809";
    ASSERT_TRUE(reg->EditSite(b.id, taken).ok());
    const auto owner = reg->SiteOfImei("356938035643809");
    ASSERT_TRUE(owner.ok() && *owner);
    EXPECT_EQ((*owner)->name, "Второй");
    // An IMEI that no site holds gives an empty result, not an error.
    EXPECT_FALSE(*reg->SiteOfImei("000000000000000"));
    EXPECT_EQ(reg->EditSite(999, changes).error.kind, Trouble::NoSuchSite);
}

// Runs each TEST_P of RegisterStore once for each engine supplied by test::RegisterEngines.
INSTANTIATE_REGISTER_ENGINES(RegisterStore);

} // namespace
} // namespace tarnex
