#pragma once
// The field catalogue: every setting a panel shows or writes, once, with a stable
// English dotted name (records numbered from 1 as in the tree: "connection.3.phone"),
// its place in the image, its kind, the panel's Russian caption, an English caption, the
// tree node that shows it, and a getter/setter pair speaking domain values. The command
// line, the JSON documents and the field differences all go through it. Bits that no
// field names are reserved: they are always carried over unchanged.
#include "image/ConfigurationImage.h"
#include "image/OperatorText.h"
#include "image/Refusal.h"

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tarnex {

enum class FieldKind {
    Flag,    // bool
    List,    // long: the item's code
    Number,  // long, within [minimum, maximum] in steps of `step`, in `unit`
    Digits,  // std::string of decimal digits, at most `length`
    Phone,   // std::string: an optional "+" and decimal digits, at most `length` places
    Text,    // std::string, UTF-8, at most `length` Windows-1251 characters
    KeyCode, // std::string: 16 hex digits, or empty for no key
    Time,    // std::string "hh:mm"
};

using FieldValue = std::variant<bool, long, std::string>;

// An item of a list field, as the panel's list shows it: its text in both languages
// (TARNEX_TEXT, so the window's catalogue holds it once), with %1 standing for `number`
// where the items are numbers with a unit ("%1 Сек." of "2 Сек.").
struct ListItem {
    long code;
    OperatorText text;
    std::string number;
    // The item says that nothing happens ("нет реакции", "Нет оповещения."): a report
    // leaves a field at it out of the lines that list what happens.
    bool nothing = false;
};

// Some bits of one byte of the image.
struct BitPlace {
    AreaId area;
    int byte;
    Byte mask;
};

// No field spans more bytes (the catalogue's test holds it to that).
constexpr std::size_t kMostPlaceBytes = 32;

struct CatalogueField {
    std::string name;
    FieldKind kind = FieldKind::Flag;
    std::vector<BitPlace> place;
    int node = -1;         // the tree node whose panel shows it (TreeNodes), e.g. "Соединение 3"
    // The node as the catalogue names it: the node's caption, or for the key table,
    // which every perimeter panel shows, kKeyTableNode.
    OperatorText nodeText{};
    std::string captionRu; // as the panel shows it
    std::string captionEn;
    std::vector<ListItem> items; // List
    // List: items that a stored value may hold but no one may choose (a modem
    // connection): a panel's hidden list holds them after `items`; everything else
    // takes their codes for codes without an item.
    std::vector<ListItem> unofferedItems;
    long minimum = 0;            // Number
    long maximum = 0;
    long step = 1;
    std::string unit;  // Number, English ("s", "min", "%")
    int length = 0;    // Digits, Phone, Text: most characters
    bool exactLength = false; // Digits: exactly `length` digits
    // A rule of this field beyond its kind's: why a value breaks it, or nothing.
    std::function<Refusal(const FieldValue&)> rule;
    // A rule between this field and others (an input's lower barrier not above its
    // upper one): why the image breaks it, or nothing. See CheckFieldsTogether.
    std::function<Refusal(const ConfigurationImage&)> crossRule;
    std::function<FieldValue(const ConfigurationImage&)> get;
    // Stores a value with the panel's packing. The command line and the documents
    // store only values CheckValue accepts; a panel hands over what its control holds
    // (a list with no item chosen gives AllBitsCode, a digit edit its blanks).
    std::function<void(ConfigurationImage&, const FieldValue&)> set;
};

// Every field, in tree order.
const std::vector<CatalogueField>& FieldCatalogue();
// What the catalogue calls the node of the key table's fields ("key.3.code").
extern const OperatorText kKeyTableNode;
const CatalogueField* FindField(std::string_view name);

// The name part of output record `output` (0-based): "relay.1", "relay.2", "output.1"
// to "output.5", as in "relay.2.pulse_length".
std::string OutputName(int output);

// The code with every bit of the field's place set: what a list stores when no item
// is chosen.
long AllBitsCode(const CatalogueField& field);

// The list's item with this code, or null.
const ListItem* FindItem(const CatalogueField& field, long code);

// Why a value is none of the list's items, the items listed with their codes as the
// interface shows them: `... 0 "нет реакции", 1 "включить", 2 "выключить"`.
Refusal ListItemReason(const CatalogueField& field);

// Nothing when the field can hold `value`; otherwise why not ("must be 0-60 s").
Refusal CheckValue(const CatalogueField& field, const FieldValue& value);

// The value in the panel's terms: list item text, "+79161234567", "07:30", "30 s",
// "yes"/"no"; a stored value no control can show is given with its code.
std::string FormatValue(const CatalogueField& field, const FieldValue& value);

// A typed value: what FormatValue gives, and for lists also the code, for numbers the
// number without its unit, for flags also on/off, true/false, 1/0. The reason on failure.
std::optional<FieldValue> ParseValue(const CatalogueField& field, std::string_view text, Refusal& reason);

// Checks, then stores; the reason when the value is refused (the image unchanged).
Refusal SetField(ConfigurationImage& image, const CatalogueField& field, const FieldValue& value);

// The rules between fields, checked once every assignment of a command or a document
// is made: why `field`'s value in `image` breaks one, or nothing. Only the fields
// assigned are checked, so a file that breaks a rule elsewhere can still be edited.
Refusal CheckFieldsTogether(const ConfigurationImage& image, const CatalogueField& field);

// "main 110 bits 3-4", "modem 0-8": the place in words.
std::string PlaceText(const CatalogueField& field);
// "main", "modem", "touchkey", "ext", "flash"
std::string_view AreaName(AreaId area);
std::optional<AreaId> AreaOfName(std::string_view name);
std::string_view KindName(FieldKind kind);

// The bits no field names, per byte of each area (0 where a field owns every bit).
struct ReservedBits {
    AreaId area;
    int byte;
    Byte mask;
};
const std::vector<ReservedBits>& ReservedPlaces();

// Whether the stored bits of `field` are exactly what setting its shown value gives,
// whatever its bits held before. When not, a copy must carry its raw bits.
bool ValueRestoresBits(const ConfigurationImage& image, const CatalogueField& field);
// The same without a copy of the image: `scratch` starts as a copy of `image` and is
// left so.
bool ValueRestoresBits(const ConfigurationImage& image, const CatalogueField& field, ConfigurationImage& scratch);
// The same for the field's value already read and accepted by CheckValue.
bool CheckedValueRestoresBits(const ConfigurationImage& image, const CatalogueField& field, const FieldValue& value,
                              ConfigurationImage& scratch);

// The reserved bits of one byte (0 when a field owns every bit, or outside the area).
Byte ReservedMask(AreaId area, int byte);

// The field's bytes, masked to its bits, and back (only its bits change).
std::vector<Byte> RawBits(const ConfigurationImage& image, const CatalogueField& field);
void WriteRawBits(ConfigurationImage& image, const CatalogueField& field, std::span<const Byte> raw);

} // namespace tarnex
