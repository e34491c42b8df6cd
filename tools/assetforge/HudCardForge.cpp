/*
 * Collects the picture files named in card tables and writes a vector description for each.
 * ReadTable is called once per table with the same list, which it extends; Description then turns
 * the whole list into text. A picture's family picks its emblem and accent colour, its look the
 * background and ring. File names are checked while reading, since Description puts them into its
 * output paths as they are.
 */
#include "tools/assetforge/HudCardForge.h"

#include "tools/assetforge/CardFace.h"
#include "tools/assetforge/CardTable.h"

#include <set>
#include <sstream>

namespace HudCardForge
{
namespace
{
const size_t kMaxName = 64;

using CardTable::Cells;
using CardTable::ColumnOf;

// A plain file name of ours: letters, digits, '_', '-' and '.', ending in ".tga".
bool PlainTgaName(const std::string& name)
{
    // The length test has to come first: for a name shorter than four characters size() - 4 would
    // wrap around and compare would throw. The ending is matched in lower case only.
    if (name.size() < 5 || name.size() > kMaxName || name.compare(name.size() - 4, 4, ".tga") != 0)
        return false;
    // Slashes and blanks are refused too, so a name can neither point to another folder nor break
    // up the description's text.
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
              c == '.'))
            return false;
    return true;
}

// A move or bonus card's family by its effect's kind ("attack", "ball_attack", "defend",
// "bonus_shoe", ...).
Family FamilyOfEffect(const std::string& kind)
{
    // Searches for parts of the word, so "ball_attack" counts as an attack. Attack is tried first
    // and wins if a kind holds both words; an unknown or empty kind becomes a bonus.
    if (kind.find("attack") != std::string::npos || kind.find("assist") != std::string::npos)
        return Family::attack;
    if (kind.find("defend") != std::string::npos)
        return Family::defence;
    return Family::bonus;
}

// Attack and doctor share a colour, so on the card their emblems tell them apart.
const char* FamilyColour(Family family)
{
    switch (family)
    {
    case Family::attack: return "alert";
    case Family::defence: return "mist";
    case Family::bonus: return "amber";
    case Family::coach: return "go";
    case Family::doctor: return "alert";
    }
    return "amber";
}

// The emblem in the disc (centre 32, 30), in the colour given.
void Emblem(std::ostringstream& out, Family family, const char* colour)
{
    // Coordinates are absolute on the 64 x 64 card, so moving the disc means moving every emblem.
    // The doctor's bars, for example, span 27 to 37 by 16 to 44 and 18 to 46 by 25 to 35, both
    // centred on 32, 30.
    switch (family)
    {
    case Family::attack:
        out << "stroke 5 " << colour << " 20,42 40,22\npoly " << colour << " 46,16 43,31 31,19\n";
        break;
    case Family::defence:
        out << "poly " << colour << " 32,14 46,19 44,34 32,45 20,34 18,19\n";
        break;
    case Family::bonus:
        out << "poly " << colour << " 32,13 36.5,24.5 48.5,25.2 39.2,32.8 42.2,44.5 32,38 21.8,44.5 24.8,32.8 15.5,25.2"
            << " 27.5,24.5\n";
        break;
    case Family::coach:
        out << "rect 20 16 24 28 3 chalk\nstroke 3 " << colour << " 24,24 40,24\nstroke 3 " << colour
            << " 24,31 40,31\nstroke 3 " << colour << " 24,38 34,38\n";
        break;
    case Family::doctor:
        out << "rect 27 16 10 28 2 " << colour << "\nrect 18 25 28 10 2 " << colour << "\n";
        break;
    }
}
} // namespace

// Hands ReadLines one callback for the header, which finds the columns, and one for the rows,
// which uses them. Pictures added before a failing row stay in the list.
bool ReadTable(const std::string& name, const std::string& text, std::vector<Picture>& pictures, std::string& error)
{
    // Seeded with the pictures already in the list, so a file named by an earlier table is not
    // added again.
    std::set<std::string> named;
    for (const Picture& picture : pictures)
        named.insert(picture.file);
    // The family for tables without a "type" column; where that column exists, its cell decides
    // instead.
    const Family staff = name == "coachcards.dat" ? Family::coach : name == "doctorcards.dat" ? Family::doctor
                                                                                                : Family::bonus;
    std::size_t header_cells = 0;
    // The picture columns found, with the look each gives; the effect's kind column.
    std::vector<std::pair<int, Look>> columns;
    int kind_column = -1;
    const auto read_header = [&](const Cells& names, const std::string&, std::string&) {
        header_cells = names.size();
        // The order here, not the table's, is the order in which a row's columns are read. If
        // "gfx_thumb" names the same file as "gfx_disabled", the file therefore keeps the disabled
        // look.
        const std::pair<const char*, Look> known[] = {
            {"gfx_normal", Look::normal},         {"gfx_selected", Look::selected},
            {"gfx_disabled", Look::disabled},     {"gfx_thumb", Look::normal},
            {"tgafile_normal", Look::normal},     {"tgafile_selected", Look::selected},
            {"tgafile_disabled", Look::disabled}};
        for (const auto& column : known)
            if (ColumnOf(names, column.first) >= 0)
                columns.emplace_back(ColumnOf(names, column.first), column.second);
        kind_column = ColumnOf(names, "type");
        return true;
    };
    const auto read_row = [&](const Cells& cells, const std::string& where, std::string& reason) {
        for (const auto& column : columns)
        {
            // Only cells that are read must be there: a row may lack others at its end, and
            // without picture columns its length is not tested at all.
            if (static_cast<size_t>(column.first) >= cells.size() ||
                (kind_column >= 0 && static_cast<size_t>(kind_column) >= cells.size()))
            {
                reason = CardTable::ShortRow(where, cells.size(), header_cells);
                return false;
            }
            const std::string& file = cells[static_cast<size_t>(column.first)];
            // An empty cell means the card has no such picture, which is no error.
            if (file.empty())
                continue;
            if (!PlainTgaName(file))
            {
                reason = where + "the picture \"" + file.substr(0, 16) + "\" is no plain .tga name";
                return false;
            }
            // insert reports false for a name already present, so the first mention fixes family
            // and look. Names differing in case count as different files.
            if (!named.insert(file).second)
                continue;
            Picture picture;
            picture.file = file;
            picture.family = kind_column >= 0 ? FamilyOfEffect(cells[static_cast<size_t>(kind_column)]) : staff;
            picture.look = column.second;
            pictures.push_back(picture);
        }
        return true;
    };
    return CardTable::ReadLines(name, text, "rows", read_header, read_row, error);
}

std::string Description(const std::vector<Picture>& pictures)
{
    std::ostringstream out;
    for (const Picture& picture : pictures)
    {
        const bool disabled = picture.look == Look::disabled;
        // Disabled overrides the family's colour; selected changes the ring but keeps the accent.
        // A selected doctor card has an "alert" accent and an "amber_light" ring, a disabled one
        // "slate" for both.
        const char* accent = disabled ? "slate" : FamilyColour(picture.family);
        const char* ring = picture.look == Look::selected ? "amber_light" : accent;
        CardFace::Write(out, "data/Game/Graphics/cards/" + picture.file,
                        {64, 64, 8, 2, 7, disabled ? "vgrad:slate_dark:ink" : "vgrad:navy_light:navy_deep", 4, 6,
                         picture.look == Look::selected ? 4 : 2, ring});
        // The disc reaches from 13 to 51 across and 11 to 49 down, which leaves room for the
        // emblem, and the bar below starts clear of it at 52.
        out << "ellipse 32 30 19 19 shade\n";
        Emblem(out, picture.family, disabled ? "slate" : accent);
        out << "rect 12 52 40 4 2 " << accent << "\n";
    }
    return out.str();
}
} // namespace HudCardForge
