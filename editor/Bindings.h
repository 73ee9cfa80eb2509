#pragma once
// Table-driven binding of controls to image fields, so panel code keeps only its real
// logic (enabling rules, ranges, pushes between controls). Each binding owns only its
// field's bits (read-modify-write). fill() runs with the control's signals blocked, so
// handlers meant for an operator's change never run during a fill.
//
//   FieldBindings b;
//   b.check(ui.CheckBoxACK, [](int) { return general::kAlwaysAcknowledge; });
//   b.list(ui.ComboBoxDialCount, [](int k) { return connection::DialCount(k); });
//   ...
//   b.commit(image, record);   b.fill(image, record);
#include "image/Encoders.h"

#include <QString>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;

namespace tarnex::editor {

class MaskEdit;
class SpinnerEdit;

// Fixed drop-down list <-> bit field: index written; a value with no item shows no
// selection; no selection commits the field's all-ones value.
void FillList(QComboBox* list, unsigned value);
unsigned ListValue(const QComboBox* list, unsigned allOnes);

// Editable name list <-> 8-byte text field (Windows-1251 in the image).
QString ReadName(const ConfigurationImage& image, ByteRange field);
void WriteName(ConfigurationImage& image, ByteRange field, const QString& text);

class FieldBindings {
public:
    template <typename T>
    using At = std::function<T(int record)>;

    void check(QCheckBox* box, At<BitField> field);
    void list(QComboBox* list, At<BitField> field);
    void spinner(SpinnerEdit* edit, At<BitField> field);
    void name(QComboBox* editableList, At<ByteRange> field);
    void digits(MaskEdit* edit, At<BcdField> field);
    // Anything else: a pair of functions, run in registration order with the rest.
    void custom(std::function<void(ConfigurationImage&, int)> commit,
                std::function<void(ConfigurationImage&, int)> fill);

    void commit(ConfigurationImage& image, int record) const;
    void fill(ConfigurationImage& image, int record) const;

private:
    struct Binding {
        std::function<void(ConfigurationImage&, int)> commit;
        std::function<void(ConfigurationImage&, int)> fill;
    };
    std::vector<Binding> bindings_;
};

} // namespace tarnex::editor
