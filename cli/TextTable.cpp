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

namespace {

// `text`'s lines, each broken between words into pieces of at most `width` characters
// (a word longer than that alone on its piece, cut); `width` 0 breaks only at '\n'.
std::vector<std::string> Wrapped(const std::string& text, std::size_t width)
{
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (;;) {
        const auto end = text.find('\n', from);
        const std::string line = text.substr(from, end == std::string::npos ? std::string::npos : end - from);
        std::string piece;
        std::size_t at = 0;
        while (width > 0 && at < line.size()) {
            const auto space = line.find(' ', at);
            const std::string word = line.substr(at, space == std::string::npos ? std::string::npos : space - at);
            at = space == std::string::npos ? line.size() : space + 1;
            const std::string joined = piece.empty() ? word : piece + " " + word;
            if (ScreenWidth(joined) <= width) {
                piece = joined;
                continue;
            }
            if (!piece.empty())
                pieces.push_back(piece);
            piece = word;
            while (ScreenWidth(piece) > width) { // a path or a number longer than the column
                std::size_t cut = 0;
                for (std::size_t characters = 0; cut < piece.size(); ++cut) {
                    if ((static_cast<unsigned char>(piece[cut]) & 0xC0) == 0x80)
                        continue;
                    if (characters++ == width)
                        break;
                }
                pieces.push_back(piece.substr(0, cut));
                piece = piece.substr(cut);
            }
        }
        pieces.push_back(width > 0 ? piece : line);
        if (end == std::string::npos)
            return pieces;
        from = end + 1;
    }
}

// Narrowest room for the last column beside the others; with less (a long port name)
// each row's last column goes on the lines below it, indented by kBelowIndent.
constexpr std::size_t kNarrowestLastColumn = 24;
constexpr std::size_t kBelowIndent = 4;

void PrintLines(std::FILE* out, const std::string& indent, const std::vector<std::string>& pieces)
{
    for (const auto& piece : pieces)
        std::fprintf(out, "%s%s\n", indent.c_str(), piece.c_str());
}

} // namespace

void PrintTable(std::FILE* out, const std::vector<std::vector<std::string>>& rows, std::size_t columns)
{
    if (columns > 0)
        columns = std::max(columns, kNarrowestLastColumn); // no terminal is narrower in practice
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], ScreenWidth(row[c]));
    }
    std::size_t indent = 0;
    for (std::size_t c = 0; c + 1 < widths.size(); ++c)
        indent += widths[c] + 2;
    const bool below = columns > 0 && indent + kNarrowestLastColumn >= columns;
    for (const auto& row : rows) {
        if (row.empty())
            continue;
        std::string line;
        for (std::size_t c = 0; c + 1 < row.size(); ++c)
            line += Padded(row[c], widths[c] + 2);
        if (below) {
            // The other cells on a line of their own, then the last one under them.
            while (!line.empty() && line.back() == ' ')
                line.pop_back();
            PrintLines(out, "", Wrapped(line, columns - 1));
            PrintLines(out, std::string(kBelowIndent, ' '), Wrapped(row.back(), columns - 1 - kBelowIndent));
            continue;
        }
        const auto pieces = Wrapped(row.back(), columns > 0 ? columns - 1 - indent : 0);
        std::fprintf(out, "%s%s\n", line.c_str(), pieces.front().c_str());
        PrintLines(out, std::string(ScreenWidth(line), ' '), std::vector<std::string>(pieces.begin() + 1, pieces.end()));
    }
    std::fflush(out);
}

} // namespace tarnex::cli
