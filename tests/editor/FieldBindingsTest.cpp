// Controls are bound by catalogue name, looked up once when bound: a name the catalogue
// does not hold, or a field the control cannot show, stops the panel from being built.
#include "editor/Bindings.h"

#include "editor/SpinnerEdit.h"

#include <QCheckBox>
#include <QComboBox>

#include <gtest/gtest.h>

#include <stdexcept>

namespace tarnex::editor {
namespace {

TEST(FieldBindings, WrongNamesFailWhenBoundNotWhenFilled)
{
    QCheckBox box;
    QComboBox list;
    SpinnerEdit spinner(0, 60);
    FieldBindings perimeters{4};
    EXPECT_THROW(perimeters.Check(&box, "perimeter.{}.no_such_flag"), std::logic_error);
    // Only four perimeters: the fifth record's name does not exist.
    EXPECT_THROW(FieldBindings{5}.Spinner(&spinner, "perimeter.{}.entry_delay"), std::logic_error);
    EXPECT_THROW(perimeters.Check(&box, "perimeter.{}.entry_delay"), std::logic_error);
    EXPECT_THROW(perimeters.Spinner(&spinner, "perimeter.{}.name"), std::logic_error);
    EXPECT_THROW(perimeters.List(&list, "perimeter.{}.entry_delay"), std::logic_error);

    FieldBindings outputs{7, OutputName};
    EXPECT_NO_THROW(outputs.Check(&box, "{}.inverted"));
    ConfigurationImage image;
    box.setChecked(true);
    outputs.Commit(image, 0);
    EXPECT_EQ(std::get<bool>(FindField("relay.1.inverted")->get(image)), true);
    outputs.Commit(image, 6);
    EXPECT_EQ(std::get<bool>(FindField("output.5.inverted")->get(image)), true);
}

// The call duration's items are not in code order (0, 61, then 1-60): each item stands
// for its own code both ways.
TEST(FieldBindings, ListItemsStandForTheirCodesWhateverTheirOrder)
{
    QComboBox list;
    FieldBindings connections{8};
    connections.List(&list, "connection.{}.call.duration");
    ASSERT_EQ(list.count(), 62);
    const CatalogueField& field = *FindField("connection.3.call.duration");
    ConfigurationImage image;
    ApplyDefaults(image);
    for (const auto& [index, code] : {std::pair{0, 0L}, std::pair{1, 61L}, std::pair{2, 1L}, std::pair{61, 60L}}) {
        list.setCurrentIndex(index);
        connections.Commit(image, 2);
        EXPECT_EQ(std::get<long>(field.get(image)), code) << index;
        list.setCurrentIndex(-1);
        connections.Fill(image, 2);
        EXPECT_EQ(list.currentIndex(), index) << code;
    }
}

TEST(FieldBindings, ListWithoutSelectionStoresAllBitsAndCodeWithoutItemShowsNone)
{
    QComboBox list;
    FieldBindings b;
    b.List(&list, "input.1.active_level");
    const CatalogueField& field = *FindField("input.1.active_level");
    ConfigurationImage image;
    ApplyDefaults(image);
    const ConfigurationImage before = image;

    field.set(image, 6L); // no item in this list
    b.Fill(image, 0);
    EXPECT_EQ(list.currentIndex(), -1);
    b.Commit(image, 0);
    EXPECT_EQ(std::get<long>(field.get(image)), AllBitsCode(field));
    EXPECT_EQ(AllBitsCode(field), 7);
    // Only the field's bits changed.
    ConfigurationImage restored = image;
    WriteRawBits(restored, field, RawBits(before, field));
    EXPECT_EQ(restored, before);
}

} // namespace
} // namespace tarnex::editor
