#pragma once
// The field catalogue's texts in the interface's language (LanguageInUse). Captions and
// list items carry both languages; the English of the tree nodes is kept here.
#include "image/FieldCatalogue.h"
#include "image/OperatorText.h"

#include <string>

namespace tarnex {

std::string ShownCaption(const CatalogueField& field);
// A list item's text in the interface's language ("нет реакции", "2 Сек.").
std::string ShownItem(const ListItem& item);
// The same in one language, whatever the interface's (what an operator may type).
std::string ItemText(const ListItem& item, TextLanguage language);
// A tree node as the entries have it ("Соединение 3", "Питание, индикация").
std::string ShownNode(const std::string& node);

} // namespace tarnex
