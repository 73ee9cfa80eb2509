#pragma once
// The field catalogue's texts in the interface's language (LanguageInUse). Captions, list
// items and nodes carry both languages.
#include "image/FieldCatalogue.h"
#include "image/OperatorText.h"

#include <string>

namespace tarnex {

std::string ShownCaption(const CatalogueField& field);
// A list item's text in the interface's language ("нет реакции", "2 Сек.").
std::string ShownItem(const ListItem& item);
// The same in one language, whatever the interface's (what an operator may type).
std::string ItemText(const ListItem& item, TextLanguage language);
// The field's node ("Соединение 3", "Питание, индикация").
std::string ShownNode(const CatalogueField& field);

} // namespace tarnex
