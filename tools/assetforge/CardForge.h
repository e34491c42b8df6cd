// CardForge: the menus' card pictures, one 128 x 256 picture "data/menus/cards/full/<number>.tga"
// per card of the game's card tables. A table is tab-separated text whose first line names its
// columns ("Name", "Number" and, for players, "Type", the position letter); its kind (player,
// move, bonus, ...) comes from its file name ("playercards.dat" is the players' table). Each
// card is drawn as vector shapes in the menus' palette: the frame in its kind's colour, the
// kind's emblem (for a player a shirt in his position's colour) and the card's number as
// segment digits, so no font is needed.
#pragma once

#include <string>
#include <vector>

namespace CardForge
{
enum class Kind
{
    player,
    move,
    bonus,
    doctor,
    trainer,
    coach,
    building,
    sponsor
};

struct Card
{
    Kind kind = Kind::player;
    int number = 0;       // 1..999999, unique over all tables
    char position = 0;    // players: 'K', 'V', 'M' or 'A'; 0 for every other kind
};

// The kind a table file is of, by its file name ("movecards.dat" -> move); false for a name
// that is no card table.
bool KindOfTable(const std::string& file_name, Kind& kind);

// Appends the cards of one table to cards. False with the reason (table name and line) when the
// text is not such a table: no header, a missing column, a short row, a number out of range, a
// number another card already has, or more rows than any table of ours holds.
bool ReadTable(const std::string& name, Kind kind, const std::string& text, std::vector<Card>& cards,
               std::string& error);

// The vector description (SkinForge's text, naming the palette's colours) of the cards'
// pictures, to be read after the palette.
std::string Description(const std::vector<Card>& cards);
} // namespace CardForge
