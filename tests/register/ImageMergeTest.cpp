// Joining two edits of one version field by field.
#include "RegisterTestSupport.h"
#include "register/ImageMerge.h"

#include <functional>

namespace tarnex {
namespace {

using Edit = std::function<void(ConfigurationImage&)>;

// Returns an edit that sets one named field through test::Set with the value text as given. The
// value read back can be formatted differently: "45" written to entry_delay is expected back as
// "45 s" in the cases below.
Edit Field(const std::string& name, const std::string& value)
{
    return [=](ConfigurationImage& image) { test::Set(image, name, value); };
}

// Returns an edit that changes only the bits under mask in one byte of an area and keeps the
// others. For example, a byte 0xA0 with mask 0x7F and bits 0x15 becomes (0xA0 & 0x80) | 0x15 =
// 0x95.
Edit Bits(AreaId area, int byte, Byte mask, Byte bits)
{
    return [=](ConfigurationImage& image) {
        // A reference, so the write lands in the image itself and not in a copy of the byte.
        Byte& b = image.area(area)[static_cast<std::size_t>(byte)];
        b = static_cast<Byte>((b & ~mask) | (bits & mask));
    };
}

// Runs a and then b on the same image, so that two field edits can make up one side of a case.
// Both are captured by value, so the returned edit outlives the arguments.
Edit Both(Edit a, Edit b)
{
    return [=](ConfigurationImage& image) {
        a(image);
        b(image);
    };
}

// The edit of a side that leaves the base as it was.
void Nothing(ConfigurationImage&) {}

// Uses the field's name when the difference has one, otherwise "reserved <area>+<byte>". This is
// the form the cases and the flash test expect, such as "reserved main+136".
std::string ConflictName(const FieldDifference& d)
{
    return d.field ? d.field->name : "reserved " + std::string(AreaName(d.area)) + "+" + std::to_string(d.byte);
}

// Each case applies its two edits to separate copies of the defaults image and compares the
// conflict names in order. For cases without a conflict it also checks the listed field values,
// and checks that the merge equals both edits applied to the base one after the other.
TEST(ImageMerge, JoinsDisjointEditsAndStopsAtFieldsChangedTwoWays)
{
    // main+158: bit 7 is reserved, the rest belongs to a field.
    ASSERT_EQ(ReservedMask(AreaId::Main, 158), 0x80);
    // Byte 136 of main holds no field at all, so two different writes to it can only conflict as a
    // reserved byte.
    ASSERT_EQ(ReservedMask(AreaId::Main, 136), 0xFF);
    const struct {
        const char* what;
        Edit mine;
        Edit theirs;
        std::vector<std::string> conflicts;
        // Field values the merge holds (when there is no conflict).
        std::vector<std::pair<std::string, std::string>> merged;
    } cases[] = {
        {"different fields", Field("perimeter.2.entry_delay", "45"), Field("connection.1.phone", "+79160000001"),
         {},
         {{"perimeter.2.entry_delay", "45 s"}, {"connection.1.phone", "+79160000001"}}},
        {"the same field to the same value", Both(Field("input.3.name", "ДВЕРЬ"), Field("relay.1.name", "СИРЕНА")),
         Field("input.3.name", "ДВЕРЬ"), {}, {{"input.3.name", "ДВЕРЬ"}, {"relay.1.name", "СИРЕНА"}}},
        {"the same field two ways", Both(Field("perimeter.2.entry_delay", "45"), Field("input.1.name", "A")),
         Both(Field("perimeter.2.entry_delay", "30"), Field("input.2.name", "B")), {"perimeter.2.entry_delay"}, {}},
        {"only the other side changed", Nothing, Field("general.sim_pin", "4321"), {}, {{"general.sim_pin", "4321"}}},
        {"only this side changed", Field("general.sim_pin", "4321"), Nothing, {}, {{"general.sim_pin", "4321"}}},
        // Reserved bits merge bit by bit beside the field sharing their byte.
        {"a reserved bit beside another side's field", Bits(AreaId::Main, 158, 0x80, 0x80),
         Bits(AreaId::Main, 158, 0x7F, 0x15), {}, {}},
        {"reserved bits two ways", Bits(AreaId::Main, 136, 0xFF, 0x11), Bits(AreaId::Main, 136, 0xFF, 0x22),
         {"reserved main+136"}, {}},
        {"reserved bits alike", Bits(AreaId::Main, 136, 0xFF, 0x11), Bits(AreaId::Main, 136, 0xFF, 0x11), {}, {}},
    };
    // Every case starts again from a fresh defaults image, so no case sees another's edits.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ConfigurationImage base;
        ApplyDefaults(base);
        ConfigurationImage mine = base, theirs = base;
        c.mine(mine);
        c.theirs(theirs);
        const auto result = reg::MergeImages(base, mine, theirs);
        std::vector<std::string> conflicts;
        for (const auto& d : result.conflicts)
            conflicts.push_back(ConflictName(d));
        EXPECT_EQ(conflicts, c.conflicts);
        // A merge with conflicts has no merged image worth checking, so only its conflict list is
        // compared.
        if (!result.ok())
            continue;
        for (const auto& [name, value] : c.merged)
            EXPECT_EQ(test::Get(result.merged, name), value) << name;
        // Every bit either side changed is in the merge: applying both edits to the
        // base gives the same image.
        ConfigurationImage both = base;
        // Theirs goes first here. In a case without a conflict no bit is set two different ways,
        // so this order gives the same image as mine first.
        c.theirs(both);
        c.mine(both);
        EXPECT_TRUE(result.merged == both);
    }
}

// Each side sets a different clock point and recomputes the flash check byte at index 10, so the
// two sides end up with different bytes. The merge must take neither side's byte and instead hold
// one computed over its own first 10 merged bytes.
TEST(ImageMerge, TheFlashCheckByteFollowsTheMergedTimesWhenAllThreeKeptItRight)
{
    ConfigurationImage base;
    ApplyDefaults(base);
    // The base gets a correct check byte too, since the byte is merged specially only when all
    // three images kept it right.
    UpdateFlashCheckByte(base.area(AreaId::FlashSave));
    ConfigurationImage mine = base, theirs = base;
    test::Set(mine, "clock.point.1.time", "07:30");
    UpdateFlashCheckByte(mine.area(AreaId::FlashSave));
    test::Set(theirs, "clock.point.2.time", "19:45");
    UpdateFlashCheckByte(theirs.area(AreaId::FlashSave));
    ASSERT_NE(mine.FlashSaveArea[10], theirs.FlashSaveArea[10]);

    const auto result = reg::MergeImages(base, mine, theirs);
    // Streams the first conflict's name only when the assertion fails.
    ASSERT_TRUE(result.ok()) << ConflictName(result.conflicts.front());
    EXPECT_EQ(test::Get(result.merged, "clock.point.1.time"), "07:30");
    EXPECT_EQ(test::Get(result.merged, "clock.point.2.time"), "19:45");
    const auto flash = result.merged.area(AreaId::FlashSave);
    EXPECT_EQ(flash[10], CheckByte(flash.first(10)));

    // A check byte that was not kept right is a reserved byte like any other.
    mine.FlashSaveArea[10] ^= 0x01;
    const auto stale = reg::MergeImages(base, mine, theirs);
    ASSERT_EQ(stale.conflicts.size(), 1u);
    EXPECT_EQ(ConflictName(stale.conflicts[0]), "reserved flash+10");
}

} // namespace
} // namespace tarnex
