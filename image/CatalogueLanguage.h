#pragma once
// The field catalogue's texts in the interface's language (LanguageInUse). The entries
// hold the panels' Russian; the English of the list items and the tree nodes is kept
// here, the captions carry their own.
#include "image/FieldCatalogue.h"
#include "image/OperatorText.h"

#include <string>

namespace tarnex {

std::string ShownCaption(const CatalogueField& field);
// A list item's text as the entries have it ("нет реакции", "2 Сек.").
std::string ShownItem(const std::string& item);
// The same in one language, whatever the interface's (what an operator may type).
std::string ItemIn(const std::string& item, TextLanguage language);
// A tree node as the entries have it ("Соединение 3", "Питание, индикация").
std::string ShownNode(const std::string& node);

} // namespace tarnex
