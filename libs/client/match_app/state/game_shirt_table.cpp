/*
 * Loads a square table of replacement shirt ids from an ini file and answers lookups in it.
 * Loading resets the cells to -1 and then fills them row by row, so a cell without an entry reads
 * as "no replacement". Lookups check their ids first and fall back to the shirt they were given.
 */
#include "libs/client/match_app/state/game_shirt_table.h"

#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cstdlib>
#include <string>
#include <vector>

void game_shirt_table::clear()
{
    for (auto& row : m_cells)
        for (int& cell : row)
            cell = -1;
}

bool game_shirt_table::load(const fb_data_source& source)
{
    // Runs before the file is opened, so neither a failed load nor a skipped row leaves values
    // from an earlier load.
    clear();
    const QNVString name = QNVString(fb_data_folder()) + "FieldDb.ini";
    QNVIniFile ini;
    if (!ini.Load(name, source.pack, source.base_folder))
    {
        xni_error_msg("(%d) : error : could not load inifile <%s>\n", __LINE__, name.c_str());
        return false;
    }
    for (int i = 0; i < kSize; ++i)
    {
        const QNVString row = ini.ReadString("SHIRT_TABLE", QNVString(std::to_string(i).c_str()), QNVString());
        std::vector<std::string> items;
        std::string text = row.c_str();
        size_t start = 0;
        if (text.empty())
            continue;
        while (true)
        {
            const size_t comma = text.find(',', start);
            items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos)
                break;
            start = comma + 1;
        }
        // Tested before the first write, which keeps j inside the row; a shorter row leaves its
        // remaining columns at -1.
        if (items.size() > static_cast<size_t>(kSize))
            continue;
        for (size_t j = 0; j < items.size(); ++j)
            m_cells[i][j] = std::atoi(items[j].c_str());
    }
    return true;
}

int game_shirt_table::at(int own, int opponent) const
{
    if (own < 0 || own >= kSize || opponent < 0 || opponent >= kSize)
        return -1;
    return m_cells[own][opponent];
}

int game_shirt_table::fix_clash(int own_shirt, int opponent_shirt) const
{
    const int replacement = at(own_shirt, opponent_shirt);
    // With 7 stored at row 3, column 5, fix_clash(3, 5) gives 7; with -1 there it gives 5 back.
    return replacement >= 0 ? replacement : opponent_shirt;
}
