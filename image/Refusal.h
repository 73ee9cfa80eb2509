#pragma once
// Why the program refuses what it was given (a value, a document, a key list, a file)
// or cannot keep what it keeps (a backup, a journal line, the settings): one text that
// names the cause and, where the operator can do something, the remedy. The text
// carries its Russian and its English (OperatorText) and is said only when it is shown,
// so the window, the command-line tool and the tests all show it the same way.
#include "image/OperatorText.h"

#include <initializer_list>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarnex {

class Refusal {
public:
    // What fills one %1, %2... of the text: a value said as it is (a number, a file's
    // name, an echo of the refused data, made terminal-safe by the caller; words the
    // caller put in, as a range's unit or a list's items, stay in the language in use
    // when it made them), or another refusal said in the same language ("the folder %1
    // cannot be made: %2").
    class Argument {
    public:
        Argument(std::string value) : value_(std::move(value)) {}
        Argument(std::string_view value) : value_(value) {}
        Argument(const char* value) : value_(value) {}
        Argument(const Refusal& reason) : reason_(std::make_shared<const Refusal>(reason)) {}

    private:
        friend class Refusal;
        std::string value_;
        std::shared_ptr<const Refusal> reason_;
    };

    // Nothing is refused.
    Refusal() = default;
    explicit Refusal(const OperatorText& text, std::initializer_list<Argument> arguments = {});

    // True when something is refused: `if (const Refusal why = ...)`.
    explicit operator bool() const { return text_.has_value(); }

    // In the interface's language (Say), arguments in place; empty when nothing is refused.
    std::string Text() const;

private:
    std::optional<OperatorText> text_;
    std::vector<Argument> arguments_;
};

// "subject: reason", the subject (a file, a field) said as it is in both languages.
Refusal About(std::string subject, const Refusal& reason);

// Text(), for the command-line tool's messages and the tests' failure notes.
std::ostream& operator<<(std::ostream& out, const Refusal& refusal);

} // namespace tarnex
