#include "image/CatalogueLanguage.h"

#include "image/OperatorText.h"

#include <cctype>
#include <string_view>

namespace tarnex {

namespace {

// The panels' list items; the same texts and English as the panels' own lists.
constexpr OperatorText kItems[] = {
    {TARNEX_TEXT("CatalogueItem", "нет реакции"), "no reaction"},
    {TARNEX_TEXT("CatalogueItem", "включить"), "switch on"},
    {TARNEX_TEXT("CatalogueItem", "выключить"), "switch off"},
    {TARNEX_TEXT("CatalogueItem", "Чередование от 1 до 8 по кольцу, без приоритета."), "Round from 1 to 8, no priority."},
    {TARNEX_TEXT("CatalogueItem", "Приоритет у соединения с меньшим номером."), "The lower-numbered connection first."},
    {TARNEX_TEXT("CatalogueItem", "Приоритет у текущего соединения, до полной передачи."),
     "The current connection first, until all is sent."},
    {TARNEX_TEXT("CatalogueItem", "Приоритет у текущего соединения, до первой неудачи."),
     "The current connection first, until it fails."},
    {TARNEX_TEXT("CatalogueItem", "Голосовое"), "Voice"},
    {TARNEX_TEXT("CatalogueItem", "По длине сообщения"), "By message length"},
    {TARNEX_TEXT("CatalogueItem", "Задается DTMF упр."), "Set by DTMF control"},
    {TARNEX_TEXT("CatalogueItem", "Дозвон и SMS равноценны"), "Calls and SMS are equal"},
    {TARNEX_TEXT("CatalogueItem", "Посылать SMS только если неудачный дозвон"), "SMS only when the call fails"},
    {TARNEX_TEXT("CatalogueItem", "Принять и перейти в голосовое меню (DTMF управление)"),
     "Answer with the voice menu (DTMF control)"},
    {TARNEX_TEXT("CatalogueItem", "Отбить (DTMF управление невозможно)"), "Reject (no DTMF control)"},
    {TARNEX_TEXT("CatalogueItem", "Нет оповещения."), "No message."},
    {TARNEX_TEXT("CatalogueItem", "Каждый день."), "Every day."},
    {TARNEX_TEXT("CatalogueItem", "2,4,6,8,10,12,14,16,18,20,22,24,26,28,30 числа."), "Days 2,4,6,…,30."},
    {TARNEX_TEXT("CatalogueItem", "3,6,9,12,15,18,21,24,27,30 числа."), "Days 3,6,9,…,30."},
    {TARNEX_TEXT("CatalogueItem", "4,8,12,16,20,24,28 числа."), "Days 4,8,12,…,28."},
    {TARNEX_TEXT("CatalogueItem", "5,10,15,20,25,30 числа."), "Days 5,10,15,20,25,30."},
    {TARNEX_TEXT("CatalogueItem", "6,12,18,24,30 числа."), "Days 6,12,18,24,30."},
    {TARNEX_TEXT("CatalogueItem", "7,14,21,28 числа."), "Days 7,14,21,28."},
    {TARNEX_TEXT("CatalogueItem", "Код ключа"), "Key code"},
    {TARNEX_TEXT("CatalogueItem", "Имя пользователя"), "User name"},
    {TARNEX_TEXT("CatalogueItem", "не отмечен"), "not marked"},
    {TARNEX_TEXT("CatalogueItem", "серый"), "grey"},
    {TARNEX_TEXT("CatalogueItem", "отмечен"), "marked"},
    {TARNEX_TEXT("CatalogueItem", "Вход запрещен"), "Input disabled"},
    {TARNEX_TEXT("CatalogueItem", "Цифровой"), "Digital"},
    {TARNEX_TEXT("CatalogueItem", "Аналоговый"), "Analogue"},
    {TARNEX_TEXT("CatalogueItem", "Датчик температуры"), "Temperature sensor"},
    {TARNEX_TEXT("CatalogueItem", "Низкий (Uвх. <= Нижн. гр.) или высокий (Uвх. >= Верхн. гр.)"),
     "Low (Uin <= lower) or high (Uin >= upper)"},
    {TARNEX_TEXT("CatalogueItem", "Низкий (Uвх. <= Нижн. гр.)"), "Low (Uin <= lower)"},
    {TARNEX_TEXT("CatalogueItem", "Свободный (Нижн. гр. <= Uвх. <= Верхн. гр.)"), "Within (lower <= Uin <= upper)"},
    {TARNEX_TEXT("CatalogueItem", "Высокий (Uвх. >= Верхн. гр.)"), "High (Uin >= upper)"},
    {TARNEX_TEXT("CatalogueItem", "Низкий гистерезисный (Uвх. <= Нижн. гр.)"), "Low with hysteresis (Uin <= lower)"},
    {TARNEX_TEXT("CatalogueItem", "Высокий гистерезисный (Uвх. >= Верхн. гр.)"), "High with hysteresis (Uin >= upper)"},
    {TARNEX_TEXT("CatalogueItem", "без ограничения"), "no limit"},
    {TARNEX_TEXT("CatalogueItem", "не более 1 раза"), "at most once"},
    {TARNEX_TEXT("CatalogueItem", "не более 3 раз"), "at most 3 times"},
    {TARNEX_TEXT("CatalogueItem", "не более 7 раз"), "at most 7 times"},
};

// Items that are a number and a unit: "2 Сек.", "1Сек.", "60 мСек.", "4 Мин.".
struct UnitItem {
    std::string_view suffix;
    OperatorText text; // %1 is the number
};
constexpr UnitItem kUnitItems[] = {
    {" мСек.", {TARNEX_TEXT("CatalogueItem", "%1 мСек."), "%1 ms"}},
    {" Сек.", {TARNEX_TEXT("CatalogueItem", "%1 Сек."), "%1 s"}},
    {"Сек.", {TARNEX_TEXT("CatalogueItem", "%1Сек."), "%1 s"}},
    {" Мин.", {TARNEX_TEXT("CatalogueItem", "%1 Мин."), "%1 min"}},
};

constexpr OperatorText kNodes[] = {
    {TARNEX_TEXT("CatalogueNode", "Общие параметры соединений"), "General connection settings"},
    {TARNEX_TEXT("CatalogueNode", "Часы и тестовые сообщения"), "Clock and test messages"},
    {TARNEX_TEXT("CatalogueNode", "Питание, индикация"), "Power, indication"},
    {TARNEX_TEXT("CatalogueNode", "Периметр 1-4: таблица ключей"), "Perimeters 1-4: key table"},
};

// Numbered nodes: "Соединение 3".
struct NumberedNode {
    std::string_view prefix;
    OperatorText text; // %1 is the number
};
constexpr NumberedNode kNumberedNodes[] = {
    {"Соединение ", {TARNEX_TEXT("CatalogueNode", "Соединение %1"), "Connection %1"}},
    {"Периметр ", {TARNEX_TEXT("CatalogueNode", "Периметр %1"), "Perimeter %1"}},
    {"Вход ", {TARNEX_TEXT("CatalogueNode", "Вход %1"), "Input %1"}},
    {"Реле ", {TARNEX_TEXT("CatalogueNode", "Реле %1"), "Relay %1"}},
    {"Выход ", {TARNEX_TEXT("CatalogueNode", "Выход %1"), "Output %1"}},
};

bool AllDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (std::isdigit(static_cast<unsigned char>(c)) == 0)
            return false;
    return true;
}

} // namespace

std::string ShownCaption(const CatalogueField& field)
{
    return LanguageInUse() == TextLanguage::English ? field.captionEn : field.captionRu;
}

namespace {

// The text of an item and the number it holds, if any; null for an item that is a
// number alone ("1" of the group list).
const OperatorText* ItemText(std::string_view item, std::string_view& number)
{
    for (const OperatorText& text : kItems)
        if (item == text.russian)
            return &text;
    for (const UnitItem& unit : kUnitItems)
        if (item.size() > unit.suffix.size() && item.ends_with(unit.suffix) &&
            AllDigits(item.substr(0, item.size() - unit.suffix.size()))) {
            number = item.substr(0, item.size() - unit.suffix.size());
            return &unit.text;
        }
    return nullptr;
}

} // namespace

std::string ShownItem(const std::string& item)
{
    if (LanguageInUse() == TextLanguage::Russian)
        return item;
    std::string_view number;
    const OperatorText* text = ItemText(item, number);
    return text ? Say(*text, {number}) : item;
}

std::string ItemIn(const std::string& item, TextLanguage language)
{
    std::string_view number;
    const OperatorText* text = ItemText(item, number);
    if (!text || language == TextLanguage::Russian)
        return item;
    std::string english = text->english;
    if (const auto at = english.find("%1"); at != std::string::npos)
        english.replace(at, 2, number);
    return english;
}

std::string ShownNode(const std::string& node)
{
    for (const OperatorText& text : kNodes)
        if (node == text.russian)
            return Say(text);
    const std::string_view view(node);
    for (const NumberedNode& numbered : kNumberedNodes)
        if (view.starts_with(numbered.prefix) && AllDigits(view.substr(numbered.prefix.size())))
            return Say(numbered.text, {view.substr(numbered.prefix.size())});
    return node;
}

} // namespace tarnex
