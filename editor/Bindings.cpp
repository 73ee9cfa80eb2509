#include "editor/Bindings.h"

#include "editor/Cp1251.h"
#include "editor/MaskEdit.h"
#include "editor/SpinnerEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <stdexcept>

namespace tarnex::editor {

namespace {

long Number(const FieldValue& value)
{
    return std::get<long>(value);
}

QString Text(const FieldValue& value)
{
    return QString::fromStdString(std::get<std::string>(value));
}

// The list binding stores the chosen index as the code.
bool CodesAreIndexes(const CatalogueField& field)
{
    for (std::size_t i = 0; i < field.items.size(); ++i)
        if (field.items[i].code != static_cast<long>(i))
            return false;
    return true;
}

} // namespace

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

std::string FieldBindings::NumberFromOne(int record)
{
    return std::to_string(record + 1);
}

FieldBindings::FieldBindings(int records, RecordKey key) : records_(records), key_(key) {}

RecordFields FieldBindings::fieldsNamed(std::string_view name, std::initializer_list<FieldKind> kinds) const
{
    std::vector<const CatalogueField*> fields;
    for (int record = 0; record < records_; ++record) {
        std::string full(name);
        if (const auto at = full.find("{}"); at != std::string::npos)
            full.replace(at, 2, key_(record));
        const CatalogueField* field = FindField(full);
        if (!field)
            throw std::logic_error("a control is bound to \"" + full + "\", which the field catalogue does not hold");
        if (std::find(kinds.begin(), kinds.end(), field->kind) == kinds.end())
            throw std::logic_error("a control is bound to \"" + full + "\", a " + std::string(KindName(field->kind)) +
                                   ", which it cannot show");
        fields.push_back(field);
    }
    return RecordFields(std::move(fields));
}

void FieldBindings::check(QCheckBox* box, std::string_view name)
{
    const auto fields = fieldsNamed(name, {FieldKind::Flag});
    custom([box, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, box->isChecked());
           },
           [box, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(box);
               box->setChecked(std::get<bool>(fields[r].get(image)));
           });
}

void FieldBindings::list(QComboBox* combo, std::string_view name)
{
    const auto fields = fieldsNamed(name, {FieldKind::List});
    for (int r = 0; r < static_cast<int>(fields.size()); ++r)
        if (!CodesAreIndexes(fields[r]))
            throw std::logic_error("a list is bound to \"" + fields[r].name + "\", whose codes are not its items' places");
    custom([combo, fields](ConfigurationImage& image, int r) {
               const CatalogueField& field = fields[r];
               field.set(image, static_cast<long>(ListValue(combo, static_cast<unsigned>(AllBitsCode(field)))));
           },
           [combo, fields](ConfigurationImage& image, int r) {
               FillList(combo, static_cast<unsigned>(Number(fields[r].get(image))));
           });
}

void FieldBindings::spinner(SpinnerEdit* edit, std::string_view name)
{
    const auto fields = fieldsNamed(name, {FieldKind::Number});
    custom([edit, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, static_cast<long>(edit->committedPosition()));
           },
           [edit, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(edit);
               edit->setPosition(static_cast<int>(Number(fields[r].get(image))));
           });
}

void FieldBindings::name(QComboBox* combo, std::string_view name)
{
    const auto fields = fieldsNamed(name, {FieldKind::Text});
    custom([combo, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, combo->currentText().toStdString());
           },
           [combo, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(combo);
               combo->setCurrentIndex(-1);
               combo->setEditText(Text(fields[r].get(image)));
           });
}

void FieldBindings::text(QLineEdit* edit, std::string_view name)
{
    const auto fields = fieldsNamed(name, {FieldKind::Text});
    custom([edit, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, edit->text().toStdString());
           },
           [edit, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(edit);
               edit->setText(Text(fields[r].get(image)));
           });
}

void FieldBindings::digits(MaskEdit* edit, std::string_view name)
{
    const auto fields = fieldsNamed(name, {FieldKind::Digits, FieldKind::Phone});
    custom([edit, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, edit->maskedText().toStdString());
           },
           [edit, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(edit);
               edit->setMaskedText(Text(fields[r].get(image)));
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
