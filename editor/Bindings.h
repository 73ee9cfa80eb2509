#pragma once
// Table-driven binding of controls to the catalogue's fields, so panel code keeps only
// its real logic (enabling rules, ranges, pushes between controls) and each field's
// place is described once, in the catalogue. A control is bound by the field's name;
// in a family of records "{}" stands for the record's key, its number from 1 unless
// the family says otherwise ("perimeter.{}.entry_delay"). Names are looked up once,
// when bound: a name the catalogue does not hold, or a field of another kind, throws
// std::logic_error there, so a panel with a wrong name cannot even be built.
//
// Each binding owns only its field's bits (read-modify-write). fill() runs with the
// control's signals blocked, so handlers meant for an operator's change never run
// during a fill.
//
//   FieldBindings b{perimeter::kCount};
//   b.check(box, "perimeter.{}.mode_on_output");
//   b.list(combo, "perimeter.{}.message_names");
//   ...
//   b.commit(image, record);   b.fill(image, record);
#include "image/Encoders.h"
#include "image/FieldCatalogue.h"

#include <QString>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace tarnex::editor {

class MaskEdit;
class SpinnerEdit;

// A fixed drop-down list shows the items of its list field, in the catalogue's order and
// the interface's language, and then the field's unoffered items; the list keeps the
// field's name in its kFieldProperty. No item is chosen afterwards.
inline constexpr char kFieldProperty[] = "catalogueField";
void ShowItems(QComboBox* list, const CatalogueField& field);
// Fixed drop-down list <-> list code: the item of the code is chosen; a code with no
// item shows no choice, and no choice commits `unchosen`.
void FillList(QComboBox* list, const CatalogueField& field, long code);
long ListValue(const QComboBox* list, const CatalogueField& field, long unchosen);

// Editable name list <-> 8-byte text field (Windows-1251 in the image).
QString ReadName(const ConfigurationImage& image, ByteRange field);
void WriteName(ConfigurationImage& image, ByteRange field, const QString& text);

// The field one name gives for each record of a family, looked up once.
class RecordFields {
public:
    explicit RecordFields(std::vector<const CatalogueField*> fields) : fields_(std::move(fields)) {}
    const CatalogueField& operator[](int record) const { return *fields_.at(static_cast<std::size_t>(record)); }
    std::size_t Size() const { return fields_.size(); }

private:
    std::vector<const CatalogueField*> fields_;
};

class FieldBindings {
public:
    // The key "{}" stands for in the names of record `record` (0-based).
    using RecordKey = std::string (*)(int record);
    static std::string NumberFromOne(int record);

    explicit FieldBindings(int records = 1, RecordKey key = NumberFromOne);

    void Check(QCheckBox* box, std::string_view name);                // a flag
    // A list, its items from the field (per record, where the records' items differ);
    // no choice commits `unchosen`, by default the field's all-ones value (AllBitsCode).
    void List(QComboBox* list, std::string_view name, std::optional<long> unchosen = std::nullopt);
    void Spinner(SpinnerEdit* edit, std::string_view name);           // a number
    void Name(QComboBox* editableList, std::string_view name);        // a text, stored as typed
    void Text(QLineEdit* edit, std::string_view name);                // a text, stored as typed
    void Digits(MaskEdit* edit, std::string_view name);               // digits or a phone number
    // Anything else: a pair of functions, run in registration order with the rest.
    void Custom(std::function<void(ConfigurationImage&, int)> commit,
                std::function<void(ConfigurationImage&, int)> fill);

    void Commit(ConfigurationImage& image, int record) const;
    void Fill(ConfigurationImage& image, int record) const;

    // The field a name gives for each record, for a custom binding: throws as the
    // bindings do when the catalogue has no such field or it is of none of `kinds`.
    RecordFields FieldsNamed(std::string_view name, std::initializer_list<FieldKind> kinds) const;

private:
    struct Binding {
        std::function<void(ConfigurationImage&, int)> commit;
        std::function<void(ConfigurationImage&, int)> fill;
    };
    int records_;
    RecordKey key_;
    std::vector<Binding> bindings_;
};

} // namespace tarnex::editor
