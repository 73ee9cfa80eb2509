#include "cli/MessageLanguage.h"

#include "image/OperatorText.h"

#include <cstdlib>
#include <sstream>

namespace tarnex::cli {

namespace {

// "en_GB.UTF-8" and "en-US" are English, "ru_RU" Russian; anything else neither.
std::string LanguageOf(const std::string& tag)
{
    const std::string language = tag.substr(0, tag.find_first_of("_-.@"));
    return language == "ru" || language == "en" ? language : std::string();
}

std::string Variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::string LanguageFromEnvironment()
{
    std::istringstream preferred(Variable("LANGUAGE"));
    for (std::string tag; std::getline(preferred, tag, ':');)
        if (const std::string language = LanguageOf(tag); !language.empty())
            return language;
    // The locale in force: the first of these that is set.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const std::string tag = Variable(name); !tag.empty()) {
            const std::string language = LanguageOf(tag);
            return language.empty() ? "ru" : language;
        }
    return "ru";
}

void UseMessageLanguage(const std::string& code)
{
    UseTextColumn(code == "en" ? TextLanguage::English : TextLanguage::Russian);
}

} // namespace tarnex::cli
