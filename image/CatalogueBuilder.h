#pragma once
// What the catalogue's entries (image/CatalogueEntries.cpp) are built with: a field's
// place from the image's field places, list items, and the builder that adds the fields
// of one tree node after another with their getters and setters.
#include "image/Field.h"
#include "image/FieldCatalogue.h"
#include "image/Records.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace tarnex::catalogue {

std::vector<BitPlace> PlaceOf(BitField f);
std::vector<BitPlace> PlaceOf(WordField f);
std::vector<BitPlace> PlaceOf(ByteRange r);
std::vector<BitPlace> operator+(std::vector<BitPlace> a, const std::vector<BitPlace>& b);

// The items of a list, coded 0, 1, 2... in their order.
std::vector<ListItem> Items(std::initializer_list<OperatorText> texts);
// The same, the first item saying that nothing happens.
std::vector<ListItem> NothingFirst(std::vector<ListItem> items);
// An item showing `number` in `unit` (a pattern with %1).
ListItem NumberItem(long code, const OperatorText& unit, long number);
// `count` items coded 0, 1, 2... showing first, first + 1, ... in `unit`.
std::vector<ListItem> NumberedItems(int first, int count, const OperatorText& unit);

const std::string& Str(const FieldValue& v);
// prefix + (index + 1): "Вх.3" of input 2.
std::string Numbered(const std::string& prefix, int index);

class Builder {
public:
    explicit Builder(std::vector<CatalogueField>& fields) : fields_(fields) {}

    // The fields that follow belong to tree node `node`, which the catalogue calls
    // `text` (its caption unless given), and their names begin with `prefix`.
    void Node(int node, std::string prefix, const OperatorText* text = nullptr);

    CatalogueField& Add(const std::string& name, FieldKind kind, std::vector<BitPlace> place, std::string ru,
                        std::string en);
    void Flag(const std::string& name, BitField bits, std::string ru, std::string en);
    void List(const std::string& name, BitField bits, std::vector<ListItem> items, std::string ru, std::string en);
    void Number(const std::string& name, BitField bits, long minimum, long maximum, std::string unit, std::string ru,
                std::string en);
    void Number(const std::string& name, WordField word, long minimum, long maximum, std::string unit, std::string ru,
                std::string en);
    void Digits(const std::string& name, BcdField bcd, int length, FieldKind kind, std::string ru, std::string en);
    // An 8-byte text field: the characters, then one zero when shorter.
    void Text(const std::string& name, ByteRange range, std::string ru, std::string en);

    // The field added last, for a rule beyond its kind's.
    CatalogueField& Last() { return fields_.back(); }

private:
    std::vector<CatalogueField>& fields_;
    int node_ = -1;
    OperatorText nodeText_{};
    std::string prefix_;
};

} // namespace tarnex::catalogue
