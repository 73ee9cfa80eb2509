#include "cli/TextTable.h"

#include <algorithm>

namespace tarnex::cli {

std::size_t ScreenWidth(const std::string& text)
{
    // Every byte that does not continue a character starts one.
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Padded(const std::string& text, std::size_t width)
{
    const std::size_t shown = ScreenWidth(text);
    return text + std::string(shown < width ? width - shown : 0, ' ');
}

void PrintTable(std::FILE* out, const std::vector<std::vector<std::string>>& rows)
{
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], ScreenWidth(row[c]));
    }
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c)
            line += c + 1 < row.size() ? Padded(row[c], widths[c] + 2) : row[c];
        std::fprintf(out, "%s\n", line.c_str());
    }
    std::fflush(out);
}

} // namespace tarnex::cli
