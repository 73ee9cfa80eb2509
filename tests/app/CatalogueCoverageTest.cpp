// Every bit a panel writes belongs to a catalogued field: a panel filled from one
// random image is committed into another, and the second image may change only in
// catalogued bits. Over a few rounds each bit a commit writes differs between the two
// images at least once, so a write outside the catalogue cannot hide.
#include "app/MainWindow.h"

#include "app/AppTestSupport.h"
#include "image/FieldCatalogue.h"
#include "support/WindowTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <set>
#include <string>

using namespace tarnex;
using namespace tarnex::app;

namespace {

// "Main 110 bits 20", one line per byte whose reserved bits differ.
std::string ReservedChanges(const ConfigurationImage& before, const ConfigurationImage& after)
{
    std::string out;
    for (AreaId id : kFileOrder) {
        const auto a = before.area(id);
        const auto b = after.area(id);
        for (std::size_t i = 0; i < a.size(); ++i) {
            const unsigned changed = (a[i] ^ b[i]) & ReservedMask(id, static_cast<int>(i));
            if (changed != 0) {
                char line[64];
                std::snprintf(line, sizeof line, "%s %zu: bits %02X\n", std::string(AreaName(id)).c_str(), i, changed);
                out += line;
            }
        }
    }
    return out;
}

TEST(CatalogueCoverage, NamesAreUnique)
{
    std::set<std::string> names;
    for (const CatalogueField& field : FieldCatalogue())
        EXPECT_TRUE(names.insert(field.name).second) << "twice: " << field.name;
    EXPECT_FALSE(names.empty());
}

TEST(CatalogueCoverage, EveryBitAPanelWritesBelongsToACataloguedField)
{
    test::WorkingFolder folder;
    WindowOptions options;
    options.portOverride = std::string("/nonexistent/tty");
    options.dialogs = std::make_shared<test::ScriptedDialogs>();
    TForm1 window(options);
    window.show();

    std::mt19937 random(1103);
    for (int round = 0; round < 8; ++round) {
        const ConfigurationImage shown = test::RandomImage(random);
        const ConfigurationImage target = test::RandomImage(random);
        for (int node = 1; node < TForm1::kNodeCount; ++node) {
            SCOPED_TRACE("round " + std::to_string(round) + ", node " + std::to_string(node));
            // Node 0 is a picture: leaving it and coming back to it writes nothing.
            window.Image = shown;
            window.SelectNode(0);
            window.SelectNode(node);
            window.Image = target;
            window.SelectNode(0);
            EXPECT_EQ(ReservedChanges(target, window.Image), "");
        }
    }
}

} // namespace
