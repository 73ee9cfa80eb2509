#pragma once
// Typed values from the command line, JSON and CSV may carry blanks around them.
#include <string>
#include <string_view>

namespace tarnex {

// text without the spaces and tabs at either end.
inline std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

} // namespace tarnex
