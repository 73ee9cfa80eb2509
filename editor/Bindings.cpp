/*
 * Binds editor controls to catalogue fields. FieldsNamed resolves a name once per record, putting
 * the record's key in place of "{}". Each binding method wraps the resolved RecordFields in a
 * commit/fill pair stored through Custom. Commit and Fill run the stored functions in registration
 * order for one record: a commit writes the control's value into the image through the field's
 * set, and a fill reads it with get and shows it with the control's signals blocked. The free
 * helpers map a fixed drop-down's index to and from a list code, and convert names between QString
 * and the image's Windows-1251 text.
 */
#include "editor/Bindings.h"

#include "editor/Cp1251.h"
#include "editor/MaskEdit.h"
#include "editor/SpinnerEdit.h"
#include "image/CatalogueLanguage.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>

#include <algorithm>
#include <memory>
#include <stdexcept>

namespace tarnex::editor {

namespace {

// std::get throws std::bad_variant_access when the value holds another alternative, so this is
// used here only on List and Number fields.
long Number(const FieldValue& value)
{
    return std::get<long>(value);
}

QString TextOf(const FieldValue& value)
{
    return QString::fromStdString(std::get<std::string>(value));
}

// The four-iterator std::equal yields false when the lengths differ. Items match on code, number
// and Russian text only, so lists that differ only in other text members count as the same.
bool SameItems(const std::vector<ListItem>& a, const std::vector<ListItem>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const ListItem& x, const ListItem& y) {
        return x.code == y.code && x.number == y.number && std::string_view(x.text.russian) == y.text.russian;
    });
}

} // namespace

// Signals are blocked so that clearing and refilling emit no index change. Offered items come
// first and unoffered items follow, which ListValue relies on: with 3 offered and 1 unoffered
// item, indices 0-2 are offered and index 3 is unoffered item 0.
void ShowItems(QComboBox* list, const CatalogueField& field)
{
    const QSignalBlocker block(list);
    list->clear();
    for (const auto* items : {&field.items, &field.unofferedItems})
        for (const ListItem& item : *items)
            list->addItem(QString::fromStdString(ShownItem(item)));
    // No choice until FillList picks one.
    list->setCurrentIndex(-1);
    list->setProperty(kFieldProperty, QString::fromStdString(field.name));
}

// Only offered items are searched and the first match wins. For example, code 5 at items[2] gives
// index 2, while a code found only among unoffered items, or nowhere, gives -1, which shows no
// choice.
void FillList(QComboBox* list, const CatalogueField& field, long code)
{
    int index = -1;
    for (std::size_t i = 0; i < field.items.size() && index < 0; ++i)
        if (field.items[i].code == code)
            index = static_cast<int>(i);
    const QSignalBlocker block(list);
    list->setCurrentIndex(index);
}

// Inverts ShowItems' order. With 4 offered and 2 unoffered items, index 5 gives unoffered.at(1).
// An index past both lists makes .at throw std::out_of_range.
long ListValue(const QComboBox* list, const CatalogueField& field, long unchosen)
{
    const int index = list->currentIndex();
    if (index < 0)
        return unchosen;
    const auto at = static_cast<std::size_t>(index);
    return at < field.items.size() ? field.items[at].code : field.unofferedItems.at(at - field.items.size()).code;
}

QString ReadName(const ConfigurationImage& image, ByteRange field)
{
    return FromCp1251(ReadTextField(image, field));
}

void WriteName(ConfigurationImage& image, ByteRange field, const QString& text)
{
    WriteTextField(image, field, ToCp1251(text));
}

// The default key: record 0 gives "1", record 2 gives "3".
std::string FieldBindings::NumberFromOne(int record)
{
    return std::to_string(record + 1);
}

FieldBindings::FieldBindings(int records, RecordKey key) : records_(records), key_(key) {}

// Builds one field per record, 0 to records_-1. Only the first "{}" is replaced, so
// "perimeter.{}.entry_delay" for record 2 becomes "perimeter.3.entry_delay", and a name without
// "{}" gives the same field for every record. A missing field or a wrong kind throws
// std::logic_error at bind time.
RecordFields FieldBindings::FieldsNamed(std::string_view name, std::initializer_list<FieldKind> kinds) const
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

void FieldBindings::Check(QCheckBox* box, std::string_view name)
{
    const auto fields = FieldsNamed(name, {FieldKind::Flag});
    // Both lambdas copy the RecordFields. fields[r] goes through at(), so a record outside the
    // bound range throws std::out_of_range.
    Custom([box, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, box->isChecked());
           },
           [box, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(box);
               box->setChecked(std::get<bool>(fields[r].get(image)));
           });
}

void FieldBindings::List(QComboBox* combo, std::string_view name, std::optional<long> unchosen)
{
    const auto fields = FieldsNamed(name, {FieldKind::List});
    // Until the first fill the list holds the most items any record has (an input's
    // type list has a fourth for inputs 3-8), so that its size fits them all.
    const CatalogueField* most = &fields[0];
    // Ties keep the earlier record, since only a strictly larger item count replaces `most`.
    // fields[0] needs at least one record.
    for (std::size_t r = 1; r < fields.Size(); ++r)
        if (fields[static_cast<int>(r)].items.size() > most->items.size())
            most = &fields[static_cast<int>(r)];
    ShowItems(combo, *most);
    // The field whose items the list shows; a record whose items differ shows its own.
    auto shown = std::make_shared<const CatalogueField*>(most);
    Custom([combo, fields, unchosen](ConfigurationImage& image, int r) {
               const CatalogueField& field = fields[r];
               // With no explicit `unchosen`, each record's own AllBitsCode is committed when
               // nothing is chosen.
               field.set(image, ListValue(combo, field, unchosen.value_or(AllBitsCode(field))));
           },
           [combo, fields, shown](ConfigurationImage& image, int r) {
               const CatalogueField& field = fields[r];
               // The list is rebuilt only when the items differ, so moving between records with
               // equal items keeps the combo's contents.
               if (!SameItems((*shown)->items, field.items))
                   ShowItems(combo, field);
               *shown = &field;
               // Set on every fill because ShowItems, which also sets it, is skipped when the
               // items match but the record's field name differs.
               combo->setProperty(kFieldProperty, QString::fromStdString(field.name));
               FillList(combo, field, Number(field.get(image)));
           });
}

void FieldBindings::Spinner(SpinnerEdit* edit, std::string_view name)
{
    const auto fields = FieldsNamed(name, {FieldKind::Number});
    Custom([edit, fields](ConfigurationImage& image, int r) {
               // Commits CommittedPosition, not what is being typed; the fill narrows the stored
               // long to int.
               fields[r].set(image, static_cast<long>(edit->CommittedPosition()));
           },
           [edit, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(edit);
               edit->SetPosition(static_cast<int>(Number(fields[r].get(image))));
           });
}

void FieldBindings::Name(QComboBox* combo, std::string_view name)
{
    const auto fields = FieldsNamed(name, {FieldKind::Text});
    Custom([combo, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, combo->currentText().toStdString());
           },
           [combo, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(combo);
               // No list item stays chosen while the stored text is put in the edit; the commit
               // reads currentText back.
               combo->setCurrentIndex(-1);
               combo->setEditText(TextOf(fields[r].get(image)));
           });
}

void FieldBindings::Text(QLineEdit* edit, std::string_view name)
{
    const auto fields = FieldsNamed(name, {FieldKind::Text});
    Custom([edit, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, edit->text().toStdString());
           },
           [edit, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(edit);
               edit->setText(TextOf(fields[r].get(image)));
           });
}

void FieldBindings::Digits(MaskEdit* edit, std::string_view name)
{
    // One binding serves both the Digits and the Phone kinds.
    const auto fields = FieldsNamed(name, {FieldKind::Digits, FieldKind::Phone});
    Custom([edit, fields](ConfigurationImage& image, int r) {
               fields[r].set(image, edit->MaskedText().toStdString());
           },
           [edit, fields](ConfigurationImage& image, int r) {
               const QSignalBlocker block(edit);
               edit->SetMaskedText(TextOf(fields[r].get(image)));
           });
}

// Either function may be empty; Commit and Fill skip an empty one.
void FieldBindings::Custom(std::function<void(ConfigurationImage&, int)> commitFn,
                           std::function<void(ConfigurationImage&, int)> fillFn)
{
    bindings_.push_back({std::move(commitFn), std::move(fillFn)});
}

// Runs in registration order, so a custom pair registered after a field's own binding sees that
// binding's write.
void FieldBindings::Commit(ConfigurationImage& image, int record) const
{
    for (const auto& b : bindings_)
        if (b.commit)
            b.commit(image, record);
}

void FieldBindings::Fill(ConfigurationImage& image, int record) const
{
    for (const auto& b : bindings_)
        if (b.fill)
            b.fill(image, record);
}

} // namespace tarnex::editor
