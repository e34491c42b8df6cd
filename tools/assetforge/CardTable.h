// CardTable: our card tables as the card forges read them: tab-separated text whose first line
// names the columns, a row a line (blank lines and a line end's '\r' passed over), at most
// kMaxRows rows; and a line split into its cells, a column found by its name.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace CardTable
{
constexpr int kMaxRows = 100000;

using Cells = std::vector<std::string>;
// A line's reader: its cells and where it stands ("<table>:<line>: "); false with the reason
// in error when the table is refused.
using LineReader = std::function<bool(const Cells& cells, const std::string& where, std::string& error)>;

Cells SplitCells(const std::string& line);
// The column's index in the header, -1 without it.
int ColumnOf(const Cells& header, const char* name);

// Hands the header, then each row, to its reader. False with the reason (table name and
// line): a reader's, more than kMaxRows rows ("more than 100000 <rows_noun>") or no header.
bool ReadLines(const std::string& name, const std::string& text, const char* rows_noun, const LineReader& header,
               const LineReader& row, std::string& error);

// The reason for a row with too few cells for the column it needs.
std::string ShortRow(const std::string& where, std::size_t cells, std::size_t header_cells);
} // namespace CardTable
