/*
 * Holds the process-wide translator and language in atomics and fills operator texts with
 * arguments. Say takes the translator current at the call, turns the text into a pattern, then
 * replaces %1 to %9 with Filled.
 */
#include "image/OperatorText.h"

#include <atomic>

namespace tarnex {

namespace {

std::atomic<TextTranslator> translator{&RussianColumn};
std::atomic<TextLanguage> languageInUse{TextLanguage::Russian};

} // namespace

std::string RussianColumn(const OperatorText& text)
{
    return text.russian;
}

std::string EnglishColumn(const OperatorText& text)
{
    return text.english;
}

void SetTextTranslator(TextTranslator to, TextLanguage language)
{
    // A null translator falls back to the Russian column, so Say never calls through a null
    // pointer.
    translator.store(to != nullptr ? to : &RussianColumn);
    languageInUse.store(language);
}

void UseTextColumn(TextLanguage language)
{
    SetTextTranslator(language == TextLanguage::English ? &EnglishColumn : &RussianColumn, language);
}

TextLanguage LanguageInUse()
{
    return languageInUse.load();
}

namespace {

// `pattern` with %1, %2... replaced by `arguments` in one pass.
template <typename Arguments>
std::string Filled(const std::string& pattern, const Arguments& arguments)
{
    std::string said;
    said.reserve(pattern.size());
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char next = i + 1 < pattern.size() ? pattern[i + 1] : '\0';
        // For a non-digit the subtraction wraps to a huge value; the range check next guards every
        // use of it.
        const auto number = static_cast<std::size_t>(next - '0');
        // Only single digits count: "%10" is argument 1 followed by "0". "%0" or a number past the
        // argument count is copied as it stands.
        if (pattern[i] == '%' && next >= '1' && next <= '9' && number <= arguments.size()) {
            said += *(arguments.begin() + static_cast<std::ptrdiff_t>(number - 1));
            // Skips the digit; the inserted argument is never rescanned.
            ++i;
        } else {
            said += pattern[i];
        }
    }
    return said;
}

} // namespace

std::string Say(const OperatorText& text, std::initializer_list<std::string_view> arguments)
{
    return Filled(translator.load()(text), arguments);
}

std::string Say(const OperatorText& text, const std::vector<std::string>& arguments)
{
    return Filled(translator.load()(text), arguments);
}

} // namespace tarnex
