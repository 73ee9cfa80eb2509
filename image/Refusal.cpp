#include "image/Refusal.h"

#include <ostream>

namespace tarnex {

namespace {

// Not a text of either language: the subject and the reason side by side. Qt's
// catalogue does not hold it, so the window's translator gives it back as it is.
constexpr OperatorText kAbout{"Refusal", "%1: %2", "%1: %2"};

} // namespace

Refusal::Refusal(const OperatorText& text, std::initializer_list<Argument> arguments)
    : text_(text), arguments_(arguments)
{
}

std::string Refusal::Text() const
{
    if (!text_)
        return {};
    std::vector<std::string> said;
    said.reserve(arguments_.size());
    for (const Argument& argument : arguments_)
        said.push_back(argument.reason_ ? argument.reason_->Text() : argument.value_);
    return Say(*text_, said);
}

Refusal About(std::string subject, const Refusal& reason)
{
    return Refusal(kAbout, {std::move(subject), reason});
}

std::ostream& operator<<(std::ostream& out, const Refusal& refusal)
{
    return out << refusal.Text();
}

} // namespace tarnex
