/*
 * Turns typed text into lower-case search words, builds a site's searchable text from its parts
 * and the phone numbers in its head image, one per line, and escapes words for LIKE patterns.
 * Lowering goes through QString so that letters beyond ASCII change case too.
 */
#include "register/SearchText.h"

#include "image/FieldCatalogue.h"

#include <QString>
#include <QStringList>

#include <variant>

namespace tarnex::reg {

namespace {

std::string Lower(const std::string& text)
{
    return QString::fromStdString(text).toLower().toStdString();
}

const std::vector<const CatalogueField*>& PhoneFields()
{
    // Filled once, on first use: the catalogue fields of kind Phone whose name begins with
    // "connection." (rfind at position 0 tests for a prefix).
    static const std::vector<const CatalogueField*> phones = [] {
        std::vector<const CatalogueField*> found;
        for (const auto& field : FieldCatalogue())
            if (field.kind == FieldKind::Phone && field.name.rfind("connection.", 0) == 0)
                found.push_back(&field);
        return found;
    }();
    return phones;
}

} // namespace

std::vector<std::string> SearchWords(const std::string& typed)
{
    std::vector<std::string> words;
    for (const QString& word : QString::fromStdString(typed).toLower().split(u' ', Qt::SkipEmptyParts))
        if (const QString w = word.trimmed(); !w.isEmpty())
            words.push_back(w.toStdString());
    return words;
}

std::string SearchText(const std::vector<std::string>& parts, const ConfigurationImage& head)
{
    std::string text;
    for (const auto& part : parts)
        if (!part.empty())
            text += Lower(part) + "\n";
    for (const CatalogueField* phone : PhoneFields()) {
        const FieldValue value = phone->get(head);
        // Only string values count, and the numbers go in as they are, not lowered.
        if (const auto* number = std::get_if<std::string>(&value); number != nullptr && !number->empty())
            text += *number + "\n";
    }
    return text;
}

std::string LikeEscaped(const std::string& text)
{
    std::string escaped;
    // Example: "5%_!" becomes "5!%!_!!".
    for (char c : text) {
        if (c == '%' || c == '_' || c == '!')
            escaped += '!';
        escaped += c;
    }
    return escaped;
}

} // namespace tarnex::reg
