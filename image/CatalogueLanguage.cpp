#include "image/CatalogueLanguage.h"

#include "image/OperatorText.h"

#include <cctype>
#include <string_view>

namespace tarnex {

namespace {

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

std::string ShownItem(const ListItem& item)
{
    return Say(item.text, {item.number});
}

std::string ItemText(const ListItem& item, TextLanguage language)
{
    std::string text = language == TextLanguage::English ? item.text.english : item.text.russian;
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, item.number);
    return text;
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
