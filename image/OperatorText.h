#pragma once
// Texts the plain core builds for the operator: transfer steps and results, port states
// and advice, the monitor's lines. Russian is the source and each text carries its
// English beside it. The program decides once, at start, how the core speaks: the window
// hands every text to Qt's translation system (context and Russian text are the key, as
// for its own texts), the command-line tool takes a column.
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// A context and a Russian text for lupdate, which reads this as QT_TRANSLATE_NOOP
// (-tr-function-alias), so the window's catalogue holds the core's texts too.
#define TARNEX_TEXT(context, russian) context, russian

namespace tarnex {

struct OperatorText {
    const char* context;
    const char* russian;
    const char* english; // what the command-line tool prints; the window's catalogue agrees
};

enum class TextLanguage { Russian, English };

// Turns a text into the interface's language.
using TextTranslator = std::string (*)(const OperatorText& text);

std::string RussianColumn(const OperatorText& text);
std::string EnglishColumn(const OperatorText& text);

// Before any thread that builds texts starts; the Russian column until then.
void SetTextTranslator(TextTranslator translator, TextLanguage language);
// One of the columns.
void UseTextColumn(TextLanguage language);
// The interface's language, for texts that carry both languages themselves (the field
// catalogue's captions).
TextLanguage LanguageInUse();

// `text` in the interface's language, with %1, %2... replaced by `arguments` in one pass
// (an argument that itself holds "%2" is left as it is).
std::string Say(const OperatorText& text, std::initializer_list<std::string_view> arguments = {});
// The same with arguments made at run time (a refusal's, image/Refusal.h).
std::string Say(const OperatorText& text, const std::vector<std::string>& arguments);

} // namespace tarnex
