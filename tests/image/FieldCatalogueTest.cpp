// The field catalogue: its names and places, each kind's text <-> value <-> bytes rules,
// the JSON document's byte-exact round trip and its refusals, and field differences.
#include "image/ConfigurationDocuments.h"
#include "image/FieldReference.h"
#include "image/ConnectionFields.h"
#include "image/Encoders.h"
#include "image/FieldDifferences.h"
#include "image/InputFields.h"
#include "image/KeyFields.h"
#include "image/TouchKeyList.h"
#include "image/OperatorText.h"
#include "image/TreeNodes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <regex>
#include <set>

namespace tarnex {
namespace {

// Fills every area with bytes from the generator, so a fixed seed gives the same image on each
// run.
ConfigurationImage RandomImage(std::mt19937& random)
{
    ConfigurationImage image;
    for (AreaId area : kFileOrder)
        for (Byte& b : image.area(area))
            b = static_cast<Byte>(random());
    return image;
}

// A fresh image with ApplyDefaults applied; the tests use it as the base whose other bytes must
// survive.
ConfigurationImage Defaults()
{
    ConfigurationImage image;
    ApplyDefaults(image);
    return image;
}

// The core's texts in English while it lives: the cases name the reasons' English words.
struct EnglishTexts {
    // Switches the text column to English; the destructor sets Russian back, the column the other
    // tests expect. Copying is deleted so only one object switches back.
    EnglishTexts() { UseTextColumn(TextLanguage::English); }
    ~EnglishTexts() { UseTextColumn(TextLanguage::Russian); }
    EnglishTexts(const EnglishTexts&) = delete;
    EnglishTexts& operator=(const EnglishTexts&) = delete;
};

// Uppercase hex of the bytes RawBits gives for the field's place, two digits each; pair holds the
// two digits plus snprintf's terminator.
std::string HexOfPlace(const ConfigurationImage& image, const CatalogueField& field)
{
    std::string hex;
    char pair[3];
    for (Byte b : RawBits(image, field)) {
        std::snprintf(pair, sizeof pair, "%02X", b);
        hex += pair;
    }
    return hex;
}

TEST(FieldCatalogue, NamesAreUniqueDottedLowerCaseAndPlacesNeverOverlap)
{
    // A lower-case first part of letters and underscores, then one or more dotted parts that may
    // also hold digits, such as "input.5.type".
    const std::regex style("[a-z_]+(\\.([a-z0-9_]+))+");
    std::set<std::string> names;
    // Per area and byte, the mask of bits claimed by the fields seen so far. A field whose mask
    // meets it shares a bit with an earlier field.
    std::map<std::pair<AreaId, int>, Byte> owned;
    for (const auto& field : FieldCatalogue()) {
        EXPECT_TRUE(std::regex_match(field.name, style)) << field.name;
        EXPECT_TRUE(names.insert(field.name).second) << "twice: " << field.name;
        // Each field needs both captions, a tree node that NodeAt finds and a Russian node text.
        EXPECT_FALSE(field.captionRu.empty() || field.captionEn.empty() || !NodeAt(field.node) ||
                     field.nodeText.russian == nullptr) << field.name;
        // Comparing addresses checks that the lookup returns the catalogue's own entry.
        EXPECT_EQ(FindField(field.name), &field);
        // kMostPlaceBytes caps how many byte masks one place may list.
        EXPECT_LE(field.place.size(), kMostPlaceBytes) << field.name;
        for (const auto& bits : field.place) {
            Byte& mask = owned[{bits.area, bits.byte}];
            EXPECT_EQ(mask & bits.mask, 0) << field.name << " shares " << PlaceText(field);
            mask |= bits.mask;
        }
    }
    for (const char* name : {"connection.3.phone", "perimeter.2.name", "perimeter.2.entry_delay", "input.5.type",
                             "general.sms_code", "clock.point.1.time", "key.48.perimeter.4", "output.5.inverted",
                             "relay.2.pulse_length"})
        EXPECT_NE(FindField(name), nullptr) << name;
    // A connection number that has no field gives nullptr.
    EXPECT_EQ(FindField("connection.9.phone"), nullptr);
    // The run-time word, the flash check byte and the unused tail stay reserved.
    EXPECT_EQ(PlaceText(*FindField("connection.3.phone")), "modem 34-42");
    // PlaceText names the area and byte range, adding the bits only when the field takes part of a
    // byte.
    EXPECT_EQ(PlaceText(*FindField("general.dial_priority")), "main 110 bits 3-4");
}

// Each kind: the typed text, the bytes it gives at the field's place, the text shown
// back; and the texts refused with the reason's key words.
TEST(FieldCatalogue, EachKindTypedTextValueAndBytes)
{
    // Worked bytes: dial priority 3 sits in bits 3-4, giving 0x18, and alarm delay 126 s stores 63
    // (0x3F) while 7 is refused, not rounded. The multiplier 1000 is stored low byte first, E8 03,
    // and 07:30 keeps minutes before hours, 1E 07. Names are Windows-1251 bytes with a zero
    // terminator, so "€" is 0x88 and "日本" is refused.
    const struct {
        std::string name;
        std::string typed;
        std::string placeHex; // empty: refused
        std::string shown;    // or a word of the reason
    } cases[] = {
        {"general.always_acknowledge", "no", "00", "no"},
        {"general.always_acknowledge", "да", "01", "yes"},
        {"general.always_acknowledge", "maybe", "", "yes or no"},
        {"general.dial_priority", "Приоритет у соединения с меньшим номером.", "08", "Приоритет у соединения с меньшим номером."},
        {"general.dial_priority", "3", "18", "Приоритет у текущего соединения, до первой неудачи."},
        {"general.dial_priority", "4", "", "list"},
        {"connection.1.call.duration", "Задается DTMF упр.", "3D", "Задается DTMF упр."},
        {"connection.1.call.duration", "60 Сек.", "3C", "60 Сек."},
        {"connection.1.type", "Модемное", "", "list"},
        {"perimeter.2.entry_delay", "60 s", "3C", "60 s"},
        {"perimeter.2.entry_delay", "61", "", "0-60 s"},
        {"perimeter.2.entry_delay", "30 с", "1E", "30 s"}, // the unit as the Russian refusal names it
        {"input.1.alarm_delay", "126", "3F", "126 s"},
        {"input.1.alarm_delay", "7", "", "steps of 2"},
        {"input.1.multiplier", "1000", "E803", "1000"},
        {"input.1.multiplier", "0", "", "1-1000"},
        {"general.balance.threshold", "65536", "", "0-65535"},
        {"power.battery.discharge_level", "81 %", "", "1-80 %"},
        {"general.dtmf_code", "0042", "0042", "0042"},
        {"general.dtmf_code", "12a", "", "digits"},
        {"general.sim_pin", "123", "123FFFFF", "123"},
        {"general.sim_pin", "123456789", "", "at most 8"},
        {"general.balance.request_code", "102", "313032", "102"},
        {"general.balance.request_code", "12", "", "exactly 3"},
        {"connection.3.phone", "+79161234567", "A79161234567FFFFFF", "+79161234567"},
        {"connection.3.phone", "", "FFFFFFFFFFFFFFFFFF", ""},
        {"connection.3.phone", "8916-123", "", "digits"},
        {"connection.3.phone", "+123456789012345678", "", "at most 18"},
        {"perimeter.2.name", "ДВЕРЬ", "C4C2C5D0DC00", "ДВЕРЬ"},
        {"perimeter.2.name", "ДЛИННОЕИМЯ", "", "at most 8"},
        {"perimeter.2.name", "€", "88", "€"},
        {"perimeter.2.name", "日本", "", "Windows-1251"},
        {"general.sms_code", "AB12", "41423132", "AB12"},
        {"general.sms_code", "AB 12", "", "letters and digits"},
        {"general.sms_code", "Ключ7µ", "CAEBFEF737B5", "Ключ7µ"},
        {"general.sms_code", "AB_1", "", "letters and digits"},
        {"key.1.code", "01a2b3c4d5e6f7a8", "01A2B3C4D5E6F7A8", "01A2B3C4D5E6F7A8"},
        {"key.1.code", "", "0000000000000000", ""},
        {"key.1.code", "01A2", "", "16 hex"},
        // How an empty row is stored is no key code: "" is.
        {"key.1.code", "0000000000000000", "", "empty row"},
        {"key.1.code", "ffffffffffffffff", "", "empty row"},
        {"key.1.code", "0000000000000001", "0000000000000001", "0000000000000001"},
        // Characters that cannot be shown: control characters, and U+0098, the one
        // Windows-1251 byte without a character.
        {"perimeter.2.name", "A\u0098B", "", "cannot be shown (U+0098)"},
        {"key.1.user", "\x1B" "c", "", "cannot be shown (U+001B)"},
        {"input.1.active_text", "ON\x7F", "", "cannot be shown (U+007F)"},
        {"perimeter.2.name", std::string("A\0B", 3), "", "cannot be shown (U+0000)"},
        {"clock.point.2.time", "07:30", "1E07", "07:30"},
        {"clock.point.2.time", "24:00", "", "hh:mm"},
        {"clock.point.2.days", "Каждый день.", "20", "Каждый день."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " <- " + c.typed);
        const CatalogueField* field = FindField(c.name);
        ASSERT_NE(field, nullptr);
        ConfigurationImage image = Defaults();
        const ConfigurationImage before = image;
        std::string reason;
        std::optional<FieldValue> value;
        {
            // The scope ends before FormatValue below, so the shown texts are checked with the
            // Russian column back in use.
            const EnglishTexts english; // the refused cases name the reasons' English words
            Refusal refusal;
            value = ParseValue(*field, c.typed, refusal);
            // A value that parses can still be refused by SetField. Either way the reason lands in
            // refusal, whose text is empty when the value is accepted.
            if (value)
                refusal = SetField(image, *field, *value);
            reason = refusal.Text();
        }
        // A refused case must name the expected words and leave every byte of the image as it was.
        if (c.placeHex.empty()) {
            EXPECT_NE(reason.find(c.shown), std::string::npos) << reason;
            EXPECT_EQ(image, before);
            continue;
        }
        ASSERT_EQ(reason, "");
        // Only the listed prefix is compared, since a place can be longer than the bytes a case
        // cares about.
        EXPECT_EQ(HexOfPlace(image, *field).substr(0, c.placeHex.size()), c.placeHex);
        EXPECT_EQ(FormatValue(*field, field->get(image)), c.shown);
        // Only the field's own bits changed.
        ConfigurationImage restored = image;
        // Writing the old raw bits back over the field's place must give the original image,
        // proving nothing outside the place changed.
        WriteRawBits(restored, *field, RawBits(before, *field));
        EXPECT_EQ(restored, before);
    }
}

// Every field's setter, over images of all zeros, all ones and random bytes, with the
// value another image holds: no bit outside the field's place changes.
TEST(FieldCatalogue, SettingAFieldLeavesEveryOtherBitAlone)
{
    // A fixed seed lets a failing field reproduce.
    std::mt19937 random(2311);
    ConfigurationImage ones;
    for (AreaId area : kFileOrder)
        std::fill(ones.area(area).begin(), ones.area(area).end(), Byte{0xFF});
    const std::vector<ConfigurationImage> bases{ConfigurationImage(), ones, RandomImage(random), RandomImage(random)};
    const std::vector<ConfigurationImage> sources{Defaults(), RandomImage(random), RandomImage(random)};
    for (const auto& field : FieldCatalogue()) {
        int tried = 0;
        for (const auto& source : sources) {
            const FieldValue value = field.get(source);
            // CheckValue gives a refusal that tests true when the field refuses the value, and
            // such a value is skipped. The check at the end requires at least one accepted value
            // per field.
            if (CheckValue(field, value))
                continue;
            ++tried;
            for (const auto& base : bases) {
                ConfigurationImage image = base;
                field.set(image, value);
                // Putting back the base's bits at the place must restore the base exactly,
                // whatever the setter did inside the place.
                WriteRawBits(image, field, RawBits(base, field));
                ASSERT_EQ(image, base) << field.name << " wrote bits outside " << PlaceText(field);
            }
        }
        EXPECT_GT(tried, 0) << field.name;
    }
}

// Fields that share their byte with reserved bits (byte 110: bits 0-4 named, 5-7
// reserved): a value edited in an exported document is stored, and the raw and reserved
// sections write only their own bits.
TEST(FieldCatalogue, ImportWritesOnlyTheBitsEachSectionNames)
{
    ConfigurationImage base = Defaults();
    // In 0xA1 the reserved bits 5-7 hold 101, bit 0 (always acknowledge) is on and dial priority
    // bits 3-4 are 0. Turning acknowledge off in the document must give 0xA0, with the other bits
    // kept.
    base.MainEeprom[110] = 0xA1; // reserved bits 101, always acknowledge on
    std::string document = ExportJson(base);
    const std::string on = "\"general.always_acknowledge\": true";
    ASSERT_NE(document.find(on), std::string::npos);
    document.replace(document.find(on), on.size(), "\"general.always_acknowledge\": false");
    ConfigurationImage image = Defaults();
    // ImportJson gives an error only on failure, so a successful import tests false.
    ASSERT_FALSE(ImportJson(document, image));
    EXPECT_EQ(image.MainEeprom[110], 0xA0);

    // Each section masks its write. Dial priority raw FF over 00 sets only 0x18, and raw 00 over
    // FF clears it to 0xE7. Acknowledge takes bit 0, and the reserved entry takes bits 5-7,
    // setting 0xE0 or clearing to 0x1F.
    const struct {
        std::string document;
        Byte before;
        Byte after;
    } cases[] = {
        {R"({"raw": {"general.dial_priority": "FF"}})", 0x00, 0x18},
        {R"({"raw": {"general.dial_priority": "00"}})", 0xFF, 0xE7},
        {R"({"raw": {"general.always_acknowledge": "FF"}})", 0x00, 0x01},
        {R"({"reserved": {"main+110": "FF"}})", 0x00, 0xE0},
        {R"({"reserved": {"main+110": "00"}})", 0xFF, 0x1F},
    };
    for (const auto& c : cases) {
        ConfigurationImage over = Defaults();
        over.MainEeprom[110] = c.before;
        const ConfigurationImage before = over;
        ASSERT_FALSE(ImportJson(c.document, over)) << c.document;
        EXPECT_EQ(over.MainEeprom[110], c.after) << c.document;
        // Restoring byte 110 and comparing the whole image shows no other byte was written.
        over.MainEeprom[110] = c.before;
        EXPECT_EQ(over, before) << c.document;
    }
}

// A list item is shown in the interface's language and typed in either language (ASCII
// letters in any case) or as its code; a refusal lists the items with their codes.
TEST(FieldCatalogue, ListItemsInEitherLanguage)
{
    const struct {
        std::string name;
        std::string typed;
        long code; // -1: refused
    } cases[] = {
        {"input.5.type", "Аналоговый", 2},
        {"input.5.type", "Analogue", 2},
        {"input.5.type", " analogue ", 2},
        {"input.5.type", "2", 2},
        {"perimeter.1.arm.relay.1", "switch on", 1},
        {"input.1.average_time", "2 s", 8},
        {"input.1.average_time", "60 ms", 0},
        {"connection.1.call.duration", "Set by DTMF control", 61},
        {"connection.1.call.duration", "30 s", 30},
        {"input.1.type", "Temperature sensor", -1}, // inputs 1-2 have no such item
        {"input.5.type", "Analog", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " <- " + c.typed);
        const CatalogueField& field = *FindField(c.name);
        Refusal reason;
        const auto value = ParseValue(field, c.typed, reason);
        // A refusal lists the field's items with their codes; a code of -1 marks the cases
        // expected to be refused.
        if (c.code < 0) {
            EXPECT_FALSE(value);
            EXPECT_NE(reason.Text().find("0 \"Вход запрещен\", 1 \"Цифровой\", 2 \"Аналоговый\""), std::string::npos)
                << reason;
            continue;
        }
        ASSERT_TRUE(value) << reason;
        EXPECT_EQ(std::get<long>(*value), c.code);
    }

    const CatalogueField& type = *FindField("input.5.type");
    // The column is set back to Russian before the checks run. The last check shows the same code
    // formatted in Russian again.
    UseTextColumn(TextLanguage::English);
    const std::string shown = FormatValue(type, 2L);
    Refusal refusal;
    ParseValue(type, "Analog", refusal);
    const std::string reason = refusal.Text();
    UseTextColumn(TextLanguage::Russian);
    EXPECT_EQ(shown, "Analogue");
    EXPECT_NE(reason.find("0 \"Input disabled\", 1 \"Digital\", 2 \"Analogue\""), std::string::npos) << reason;
    EXPECT_EQ(FormatValue(type, 2L), "Аналоговый");
}

TEST(FieldCatalogue, ExportImportGivesBackTheSameBytesForAnyImage)
{
    // Defaults, a default-constructed image and 20 random images from a fixed seed each go through
    // export and import.
    std::mt19937 random(20261212);
    std::vector<ConfigurationImage> images{Defaults(), ConfigurationImage()};
    for (int i = 0; i < 20; ++i)
        images.push_back(RandomImage(random));
    for (const auto& image : images) {
        const std::string document = ExportJson(image);
        ConfigurationImage imported = Defaults();
        const auto error = ImportJson(document, imported);
        ASSERT_FALSE(error) << error->where << ": " << error->reason;
        ASSERT_EQ(imported, image);
        EXPECT_EQ(DumpText(imported, CaptionLanguage::Russian), DumpText(image, CaptionLanguage::Russian));
        // Over another base the document still gives the same bytes.
        ConfigurationImage overRandom = RandomImage(random);
        // Importing over random bytes must still give the exported image, so the document leaves
        // no byte to the base.
        ASSERT_FALSE(ImportJson(document, overRandom));
        ASSERT_EQ(overRandom, image);
    }
}

// An exported document carries a text's bytes after its end in "raw" as well: a value
// edited under "fields" is stored all the same, over those bytes (what lies after the
// new end is kept where it still fits).
TEST(FieldCatalogue, ImportStoresAnEditedTextOverItsRawBytes)
{
    ConfigurationImage base = Defaults(); // "P1", 00, then FF: the bytes after the end
    // ActiveText(0) is input 1's text, since accessors count from 0 and names from 1. Skipping
    // "ON" and its terminator, five bytes after the end become 0x55, so the kept tail differs from
    // 0xFF.
    const auto tail = base.ExtEeprom.begin() + input::ActiveText(0).offset + 3; // "ON", 00, then:
    std::fill(tail, tail + 5, Byte{0x55});
    // Key 1's user becomes six letters, so "PETROV" below overwrites a text of the same length.
    WriteTextField(base, key::User(0), "IVANOV");
    // A new text writes its characters and one terminator, and the bytes after that keep their old
    // values. "DOOR" leaves the FF tail, and an eight-character name fills the place with no
    // terminator. An empty name writes 00 and keeps the next two old bytes, 31 and 00. "O" over
    // "ON" keeps the old terminator and the 0x55 tail.
    const struct {
        std::string name;
        std::string edited; // the JSON text of the new value
        std::string placeHex;
    } cases[] = {
        {"perimeter.1.name", "\"DOOR\"", "444F4F5200FFFFFF"},
        {"perimeter.1.name", "\"ДВЕРЬ-12\"", "C4C2C5D0DC2D3132"},
        {"perimeter.1.name", "\"\"", "0031" "00FFFFFFFFFF"},
        {"input.1.active_text", "\"OPEN\"", "4F50454E00555555"},
        {"input.1.active_text", "\"O\"", "4F00005555555555"},
        {"key.1.user", "\"PETROV\"", "504554524F560000"},
        {"general.balance.key_word", "\"Остаток\"", "CEF1F2E0F2EEEA0000"},
    };
    const std::string document = ExportJson(base);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " <- " + c.edited);
        const CatalogueField& field = *FindField(c.name);
        const std::string key = "\"" + c.name + "\": ";
        const auto at = document.find(key);
        ASSERT_NE(at, std::string::npos);
        // The name must occur twice, under fields and again under raw. The first occurrence is the
        // one edited below, and its new value must be what gets stored.
        ASSERT_NE(document.find(key, at + 1), std::string::npos) << "not in the raw section";
        std::string edited = document;
        const auto value = at + key.size();
        // Replaces the value's JSON text, which ends at the next comma or line end.
        edited.replace(value, edited.find_first_of(",\n", value) - value, c.edited);
        ConfigurationImage image = base;
        const auto error = ImportJson(edited, image);
        ASSERT_FALSE(error) << error->where << ": " << error->reason;
        EXPECT_EQ(HexOfPlace(image, field), c.placeHex);
        // Restoring the place's raw bytes must give the base back, so the edit touched nothing
        // else.
        WriteRawBits(image, field, RawBits(base, field));
        EXPECT_EQ(image, base);
    }
}

TEST(FieldCatalogue, ImportRefusesBadDocumentsAndLeavesTheBaseAlone)
{
    // Where names the field, a raw or reserved entry with its section, or the document as a whole.
    // A two-byte reserved entry at main+110 is refused because its second byte, 111, is not
    // reserved.
    const struct {
        std::string document;
        std::string where;
        std::string reason;
    } cases[] = {
        {"{\"fields\": {\"connection.9.phone\": \"1\"}}", "connection.9.phone", "no such field"},
        {"{\"fields\": {\"perimeter.1.entry_delay\": \"5\"}}", "perimeter.1.entry_delay", "whole number"},
        {"{\"fields\": {\"perimeter.1.entry_delay\": 61}}", "perimeter.1.entry_delay", "0-60 s"},
        {"{\"fields\": {\"general.always_acknowledge\": 1}}", "general.always_acknowledge", "true or false"},
        {"{\"fields\": {\"input.1.type\": \"Датчик температуры\"}}", "input.1.type", "list"},
        {"{\"raw\": {\"input.1.type\": \"C0C0\"}}", "raw input.1.type", "2 hex digits"},
        {"{\"reserved\": {\"main+110\": \"FFFF\"}}", "reserved main+110", "main+111 is not a reserved byte"},
        {"{\"reserved\": {\"disk+1\": \"00\"}}", "reserved disk+1", "AREA+OFFSET"},
        {"{\"fields\": {\"perimeter.1.entry_delay\": 5}, \"extra\": 1}", "document", "unknown member"},
        {"{\"fields\": {\"input.1.type\": ", "document", "not JSON"},
        {"[1, 2]", "document", "JSON object"},
        {"{\"raw\": [1]}", "document", "\"raw\" must be an object"},
    };
    const ConfigurationImage base = Defaults(); // its SMS access code is random
    for (const auto& c : cases) {
        ConfigurationImage image = base;
        // Created inside the loop, so each case switches to English and back on its own.
        const EnglishTexts english; // the cases name the reasons' English words
        const auto error = ImportJson(c.document, image);
        ASSERT_TRUE(error) << c.document;
        EXPECT_EQ(error->where, c.where);
        EXPECT_NE(error->reason.Text().find(c.reason), std::string::npos) << error->reason;
        // A refused document leaves the image exactly as the base.
        EXPECT_EQ(image, base);
    }
    // A partial document changes its fields only.
    ConfigurationImage image = base;
    ASSERT_FALSE(ImportJson("{\"fields\": {\"perimeter.1.entry_delay\": 45, \"input.3.type\": 3}}", image));
    // Only the two named fields differ. Input 3's code 3 formats as the temperature sensor item,
    // which input 1 lacks in the refused case above.
    EXPECT_EQ(FieldDifferences(base, image).size(), 2u);
    EXPECT_EQ(FormatValue(*FindField("input.3.type"), FindField("input.3.type")->get(image)), "Датчик температуры");
}

TEST(FieldDifferences, OnePhoneNumberAndOneReservedByte)
{
    const ConfigurationImage a = Defaults();
    ConfigurationImage b = a;
    EncodeBcdDigits(b, connection::Phone(2), "+79161234567");
    b.MainEeprom[240] ^= 0x01;
    b.FlashSaveArea[0] ^= 0x80; // the run-time word: reserved too
    const auto differences = FieldDifferences(a, b);
    // Phone(2) is connection.3.phone, since accessors count from 0. It comes first, then main byte
    // 240 and flash save byte 0, which belong to no field and carry a null field with their area
    // and byte.
    ASSERT_EQ(differences.size(), 3u);
    EXPECT_EQ(differences[0].field->name, "connection.3.phone");
    EXPECT_EQ(differences[1].field, nullptr);
    EXPECT_EQ(differences[1].area, AreaId::Main);
    EXPECT_EQ(differences[1].byte, 240);
    EXPECT_EQ(differences[2].area, AreaId::FlashSave);
    EXPECT_TRUE(FieldDifferences(a, a).empty());
}

// Every reason a value, a document or a key list is refused for, as the language in
// use gives it (the data each echoes is ASCII).
std::vector<std::string> Refusals()
{
    // Order matters: RefusalsInBothLanguages pairs the two calls' results by index and checks
    // index 2, the entry delay of 61.
    std::vector<std::string> reasons;
    const std::pair<const char*, const char*> values[] = {
        {"general.always_acknowledge", "maybe"}, {"general.dial_priority", "9"},
        {"perimeter.2.entry_delay", "61"},       {"input.1.alarm_delay", "7"},
        {"input.3.recovery_time", "x"},          {"general.dtmf_code", "12a"},
        {"general.dtmf_code", "12345"},          {"general.balance.request_code", "12"},
        {"connection.1.phone", "8-916"},         {"connection.1.phone", "+123456789012345678"},
        {"perimeter.1.name", "ABCDEFGHI"},       {"perimeter.1.name", "\xE2\x82\xBF"},
        {"perimeter.1.name", "A\x1B"},           {"key.1.code", "12"},
        {"key.1.code", "0000000000000000"},      {"clock.point.1.time", "25:00"},
        {"general.sms_code", "A*1"},
    };
    for (const auto& [name, typed] : values) {
        Refusal reason;
        // A value that parses still goes through CheckValue, so range refusals are gathered as
        // well as parse refusals.
        if (const auto value = ParseValue(*FindField(name), typed, reason))
            reason = CheckValue(*FindField(name), *value);
        reasons.push_back(reason.Text());
    }
    ConfigurationImage image = Defaults();
    // A lower barrier of 200 on input 1 against the defaulted upper barrier draws
    // CheckFieldsTogether's refusal, asked from both fields' side.
    WriteBits(image, input::LowerBarrier(0), 200);
    reasons.push_back(CheckFieldsTogether(image, *FindField("input.1.lower_barrier")).Text());
    reasons.push_back(CheckFieldsTogether(image, *FindField("input.1.upper_barrier")).Text());
    for (const char* document :
         {"[1]", "{\"fields\": ", "{\"format\": \"x\"}", "{\"version\": 9}", "{\"extra\": {}}", "{\"raw\": [1]}",
          "{\"fields\": {\"no.such\": 1}}", "{\"fields\": {\"input.1.type\": true}}",
          "{\"fields\": {\"perimeter.1.entry_delay\": \"5\"}}", "{\"fields\": {\"general.always_acknowledge\": 1}}",
          "{\"fields\": {\"perimeter.1.name\": 1}}", "{\"raw\": {\"input.1.type\": \"C0C0\"}}",
          "{\"raw\": {\"no.such\": \"00\"}}", "{\"reserved\": {\"disk+1\": \"00\"}}",
          "{\"reserved\": {\"main+110\": \"0\"}}", "{\"reserved\": {\"main+110\": \"FFFF\"}}"}) {
        ConfigurationImage over = Defaults();
        const auto error = ImportJson(document, over);
        // A document that imports gives an empty string, which the test then rejects for lacking a
        // reason.
        reasons.push_back(error ? error->where + ": " + error->reason.Text() : std::string());
    }
    ConfigurationImage keys;
    // The key-list problems found in a malformed CSV come back as one text.
    reasons.push_back(KeyListProblemsText(ReadKeyListCsv(
        "1,,a,1 5\n1,,b,\nx,12,,\n2,0123456789ABCDEF,ABCDEFGHI,\n3,0123456789ABCDEF,\"\xC8\",\n4,,\"c,\n", keys)));
    reasons.push_back(KeyListProblemsText(ReadKeyListCsv("1,,a,1,x\n", keys)));
    std::string full;
    for (int i = 0; i < 49; ++i)
        full += ",,k,\n";
    reasons.push_back(KeyListProblemsText(ReadKeyListCsv(full, keys)));
    return reasons;
}

bool HasCyrillic(const std::string& text)
{
    // In UTF-8, 0xD0 and 0xD1 lead the two-byte codes of the Cyrillic letters, every Russian
    // letter included, and never occur in ASCII text.
    return text.find('\xD0') != std::string::npos || text.find('\xD1') != std::string::npos;
}

TEST(FieldCatalogue, RefusalsInBothLanguages)
{
    const std::vector<std::string> russian = Refusals();
    // The same reasons are gathered once in each column, and Russian is set back before the
    // per-index checks.
    UseTextColumn(TextLanguage::English);
    const std::vector<std::string> english = Refusals();
    UseTextColumn(TextLanguage::Russian);
    ASSERT_EQ(russian.size(), english.size());
    for (std::size_t i = 0; i < russian.size(); ++i) {
        EXPECT_FALSE(english[i].empty()) << i;
        EXPECT_TRUE(HasCyrillic(russian[i])) << russian[i];
        EXPECT_FALSE(HasCyrillic(english[i])) << english[i];
    }
    // Index 2 is the entry delay of 61, the range shown with its unit in each language.
    EXPECT_NE(russian[2].find("0-60 с"), std::string::npos) << russian[2];
    EXPECT_NE(english[2].find("must be 0-60 s"), std::string::npos) << english[2];
}

// A field whose bits differ while both values are shown alike says what differs.
TEST(FieldDifferences, ValuesShownAlikeSayWhatDiffers)
{
    const ConfigurationImage a = Defaults(); // "Баланс:", its end mark (byte 151) FF; "P1" and FF after it
    // The key word's end mark at byte 151, a byte after the "P1" terminator, and key 1's code
    // stored as FF instead of 00 each show the same text on both sides. Changing the name's first
    // byte changes the shown text, so nothing unseen is reported.
    const struct {
        std::string name;
        std::function<void(ConfigurationImage&)> change;
        std::string what, before, after; // what: empty when the shown values differ
    } cases[] = {
        {"general.balance.key_word", [](ConfigurationImage& b) { b.MainEeprom[151] = 0x00; }, "end mark", "FF", "00"},
        {"perimeter.1.name", [](ConfigurationImage& b) { b.MainEeprom[163] = 0x00; },
         "bytes after the text's end", "FFFFFFFFFF", "FF00FFFFFF"},
        {"key.1.code", [](ConfigurationImage& b) { std::fill_n(b.TouchKeyEeprom.begin(), 8, Byte{0xFF}); },
         "stored bits", "0000000000000000", "FFFFFFFFFFFFFFFF"},
        {"perimeter.1.name", [](ConfigurationImage& b) { b.MainEeprom[160] = '2'; }, "", "", ""},
    };
    const EnglishTexts english;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + " " + c.what);
        ConfigurationImage b = a;
        c.change(b);
        const auto differences = FieldDifferences(a, b);
        ASSERT_EQ(differences.size(), 1u);
        ASSERT_EQ(differences[0].field, FindField(c.name));
        // UnseenDifferenceOf returns what differs with its bytes before and after, and an empty
        // what when the shown values already differ.
        const UnseenDifference unseen = UnseenDifferenceOf(*differences[0].field, a, b);
        EXPECT_EQ(unseen.what, c.what);
        EXPECT_EQ(unseen.before, c.before);
        EXPECT_EQ(unseen.after, c.after);
    }
}

} // namespace
} // namespace tarnex

namespace tarnex {
namespace {

// docs/FIELDS.md is generated: regenerate with `tarnex-cli fields > docs/FIELDS.md`.
TEST(FieldCatalogue, FieldReferenceDocumentIsCurrent)
{
    // Opened in binary so line ends are compared byte for byte; a missing file reads as empty and
    // fails the comparison.
    std::ifstream in(std::string(TARNEX_SOURCE_DIR) + "/docs/FIELDS.md", std::ios::binary);
    const std::string stored{std::istreambuf_iterator<char>(in), {}};
    // EXPECT_TRUE on == prints only the hint on failure, not both whole documents.
    EXPECT_TRUE(stored == FieldReferenceMarkdown())
        << "docs/FIELDS.md is stale: run tarnex-cli fields > docs/FIELDS.md";
}

} // namespace
} // namespace tarnex
