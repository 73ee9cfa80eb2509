#pragma once
// Plain-text tables for the terminal, UTF-8 aware (Russian results line up).
#include <cstdio>
#include <string>
#include <vector>

namespace tarnex::cli {

// Characters on screen for UTF-8 text.
std::size_t ScreenWidth(const std::string& text);
// `text` followed by blanks up to `width` characters on screen.
std::string Padded(const std::string& text, std::size_t width);
// Columns two blanks apart; the last column is not padded. A line break in the last
// column goes on below it, at its own column; with `columns` (a terminal's width) the
// last column is also wrapped between words so that no line reaches that width.
void PrintTable(std::FILE* out, const std::vector<std::vector<std::string>>& rows, std::size_t columns = 0);

} // namespace tarnex::cli
