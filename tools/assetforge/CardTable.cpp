/*
 * Reads a table line by line and leaves the meaning of the cells to two callbacks, the first line
 * going to one and each later line that is not blank to the other. Reading stops at the first
 * refusal, whose reason is already in error.
 */
#include "tools/assetforge/CardTable.h"

#include <sstream>

namespace CardTable
{
Cells SplitCells(const std::string& line)
{
    // Starting with one cell makes an empty line one empty cell; "a\t\tb" gives three.
    Cells cells(1);
    for (char c : line)
    {
        if (c == '\t')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

int ColumnOf(const Cells& header, const char* name)
{
    // With a repeated column name the first one counts.
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return static_cast<int>(i);
    return -1;
}

bool ReadLines(const std::string& name, const std::string& text, const char* rows_noun, const LineReader& header,
               const LineReader& row, std::string& error)
{
    bool has_header = false;
    int line_number = 0, rows = 0;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line))
    {
        ++line_number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::string where = name + ":" + std::to_string(line_number) + ": ";
        if (!has_header)
        {
            // The first line is the header even when it is blank.
            has_header = true;
            if (!header(SplitCells(line), where, error))
                return false;
            continue;
        }
        if (line.empty())
            continue;
        // Blank lines are not counted here, though they are in line_number.
        if (++rows > kMaxRows)
        {
            error = where + "more than " + std::to_string(kMaxRows) + " " + rows_noun;
            return false;
        }
        if (!row(SplitCells(line), where, error))
            return false;
    }
    // Only a text without a single line gets here.
    if (!has_header)
    {
        error = name + ": no header";
        return false;
    }
    return true;
}

std::string ShortRow(const std::string& where, std::size_t cells, std::size_t header_cells)
{
    return where + "the row has " + std::to_string(cells) + " cells, the header " + std::to_string(header_cells);
}
} // namespace CardTable
