#pragma once
// The language of the messages the core builds (transfer results, port advice): --lang,
// else the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is Russian or English, as
// the window chooses; Russian when none is.
#include <string>

namespace tarnex::cli {

// "ru" or "en" from the environment.
std::string LanguageFromEnvironment();
// Sets the core's texts to "ru" or "en".
void UseMessageLanguage(const std::string& code);

} // namespace tarnex::cli
