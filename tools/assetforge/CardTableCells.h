// CardTableCells: a line of our card tables (tab-separated cells, the first line the column
// names) split into its cells, and a column found by its name.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace CardTableCells
{
inline std::vector<std::string> SplitCells(const std::string& line)
{
    std::vector<std::string> cells(1);
    for (char c : line)
    {
        if (c == '\t')
            cells.emplace_back();
        else
            cells.back() += c;
    }
    return cells;
}

// The column's index in the header, -1 without it.
inline int ColumnOf(const std::vector<std::string>& header, const char* name)
{
    for (std::size_t i = 0; i < header.size(); ++i)
        if (header[i] == name)
            return static_cast<int>(i);
    return -1;
}
} // namespace CardTableCells
