#include "tools/gameserver/game_cards.h"

#include "tools/gameserver/game_store.h"

#include <fstream>
#include <sstream>

bool game_read_player_cards(const std::string& aPath, std::vector<int>& aIds, std::string& aError)
{
    aIds.clear();
    std::ifstream in(aPath, std::ios::binary);
    std::string line;
    if (!in || !std::getline(in, line))
    {
        aError = "cannot read " + aPath;
        return false;
    }
    if (line.compare(0, 3, "ID\t") != 0)
    {
        aError = aPath + ": the first column is not ID";
        return false;
    }
    while (std::getline(in, line) && aIds.size() < 100000)
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string field = line.substr(0, line.find('\t'));
        if (field.empty() || field.size() > 5 || field.find_first_not_of("0123456789") != std::string::npos ||
            std::stoi(field) < 1 || std::stoi(field) > max_player_card_id)
        {
            aError = aPath + ": bad card id \"" + field.substr(0, 20) + "\"";
            aIds.clear();
            return false;
        }
        aIds.push_back(std::stoi(field));
    }
    if (aIds.empty())
        aError = aPath + ": no cards";
    return !aIds.empty();
}
