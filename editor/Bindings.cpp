#include "editor/Bindings.h"

#include "editor/Cp1251.h"
#include "editor/MaskEdit.h"
#include "editor/SpinnerEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QSignalBlocker>

namespace tarnex::editor {

void FillList(QComboBox* list, unsigned value)
{
    const QSignalBlocker block(list);
    list->setCurrentIndex(value < static_cast<unsigned>(list->count()) ? static_cast<int>(value) : -1);
}

unsigned ListValue(const QComboBox* list, unsigned allOnes)
{
    const int index = list->currentIndex();
    return index < 0 ? allOnes : static_cast<unsigned>(index);
}

QString ReadName(const ConfigurationImage& image, ByteRange field)
{
    return FromCp1251(ReadTextField(image, field));
}

void WriteName(ConfigurationImage& image, ByteRange field, const QString& text)
{
    WriteTextField(image, field, ToCp1251(text));
}

void FieldBindings::check(QCheckBox* box, At<BitField> field)
{
    custom([box, field](ConfigurationImage& image, int r) { WriteFlag(image, field(r), box->isChecked()); },
           [box, field](ConfigurationImage& image, int r) {
               const QSignalBlocker block(box);
               box->setChecked(ReadFlag(image, field(r)));
           });
}

void FieldBindings::list(QComboBox* combo, At<BitField> field)
{
    custom([combo, field](ConfigurationImage& image, int r) {
               const BitField f = field(r);
               WriteBits(image, f, ListValue(combo, f.allOnes()));
           },
           [combo, field](ConfigurationImage& image, int r) { FillList(combo, ReadBits(image, field(r))); });
}

void FieldBindings::spinner(SpinnerEdit* edit, At<BitField> field)
{
    custom([edit, field](ConfigurationImage& image, int r) {
               WriteBits(image, field(r), static_cast<unsigned>(edit->committedPosition()));
           },
           [edit, field](ConfigurationImage& image, int r) {
               const QSignalBlocker block(edit);
               edit->setPosition(static_cast<int>(ReadBits(image, field(r))));
           });
}

void FieldBindings::name(QComboBox* combo, At<ByteRange> field)
{
    custom([combo, field](ConfigurationImage& image, int r) { WriteName(image, field(r), combo->currentText()); },
           [combo, field](ConfigurationImage& image, int r) {
               const QSignalBlocker block(combo);
               combo->setCurrentIndex(-1);
               combo->setEditText(ReadName(image, field(r)));
           });
}

void FieldBindings::digits(MaskEdit* edit, At<BcdField> field)
{
    custom([edit, field](ConfigurationImage& image, int r) {
               EncodeBcdDigits(image, field(r), ToCp1251(edit->maskedText()));
           },
           [edit, field](ConfigurationImage& image, int r) {
               const QSignalBlocker block(edit);
               edit->setMaskedText(FromCp1251(DecodeBcdDigits(image, field(r))));
           });
}

void FieldBindings::custom(std::function<void(ConfigurationImage&, int)> commitFn,
                           std::function<void(ConfigurationImage&, int)> fillFn)
{
    bindings_.push_back({std::move(commitFn), std::move(fillFn)});
}

void FieldBindings::commit(ConfigurationImage& image, int record) const
{
    for (const auto& b : bindings_)
        if (b.commit)
            b.commit(image, record);
}

void FieldBindings::fill(ConfigurationImage& image, int record) const
{
    for (const auto& b : bindings_)
        if (b.fill)
            b.fill(image, record);
}

} // namespace tarnex::editor
