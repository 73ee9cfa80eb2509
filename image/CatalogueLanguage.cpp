/*
 * Puts the field catalogue's captions, list items and nodes into a language: captions by choosing
 * one of two stored strings, items and nodes through Say.
 */
#include "image/CatalogueLanguage.h"

#include "image/OperatorText.h"

namespace tarnex {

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
    // Only the first "%1" takes the item's number; a text without one comes back unchanged.
    if (const auto at = text.find("%1"); at != std::string::npos)
        text.replace(at, 2, item.number);
    return text;
}

std::string ShownNode(const CatalogueField& field)
{
    return Say(field.nodeText);
}

} // namespace tarnex
