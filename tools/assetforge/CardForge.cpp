/*
 * Turns card tables into a text of vector shapes, in two steps that share only the vector of
 * cards. ReadTable checks each row through CardTable's line reader and appends a Card; Description
 * then writes one picture per card, from the frame to the emblem and the number. The drawing code
 * relies on what ReadTable has checked, a number of 1 or more and a valid position for players,
 * and does not check again. Calling ReadTable with the same vector for every table is what keeps
 * the numbers unique across them.
 */
#include "tools/assetforge/CardForge.h"

#include "tools/assetforge/CardFace.h"
#include "tools/assetforge/CardTable.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <sstream>

namespace CardForge
{
namespace
{
// ParseNumber's limit of six characters goes with this value; raising one means raising the other.
const int kMaxNumber = 999999;

struct TableName
{
    const char* file;
    Kind kind;
};
// KindOfTable compares these names exactly, case included. A new kind needs a row here as well as
// a case in KindColour and in Emblem.
const TableName kTables[] = {{"playercards.dat", Kind::player},   {"movecards.dat", Kind::move},
                             {"bonuscards.dat", Kind::bonus},     {"doctorcards.dat", Kind::doctor},
                             {"trainercards.dat", Kind::trainer}, {"coachcards.dat", Kind::coach},
                             {"buildcards.dat", Kind::building},  {"sponsorcards.dat", Kind::sponsor}};

using CardTable::Cells;
using CardTable::ColumnOf;

// A whole decimal number 1..kMaxNumber, else 0.
int ParseNumber(const std::string& text)
{
    // Limiting the length first keeps the sum below from overflowing an int. Leading zeros count
    // as characters: "007" gives 7, but "0000007" is refused. Returning 0 can mean failure because
    // no card may have the number 0.
    if (text.empty() || text.size() > 6)
        return 0;
    int value = 0;
    for (char c : text)
    {
        if (c < '0' || c > '9')
            return 0;
        value = value * 10 + (c - '0');
    }
    return value <= kMaxNumber ? value : 0;
}

// The palette's colour of a kind, and of a player's position.
const char* KindColour(Kind kind)
{
    switch (kind)
    {
    case Kind::player: return "pitch_light";
    case Kind::move: return "mist";
    case Kind::bonus: return "amber";
    case Kind::doctor: return "alert";
    case Kind::trainer: return "go";
    case Kind::coach: return "slate";
    case Kind::building: return "chalk";
    case Kind::sponsor: return "amber_light";
    }
    // Reached only by a value outside the enum, as the switch returns for all eight kinds.
    return "slate";
}

// ReadTable lets through only K, V, M and A, so for its cards the default is the colour of A.
const char* PositionColour(char position)
{
    switch (position)
    {
    case 'K': return "amber";
    case 'V': return "mist";
    case 'M': return "go";
    default: return "alert";
    }
}

// The emblem in the card's disc (centre 64, 100).
void Emblem(std::ostringstream& out, const Card& card)
{
    const char* accent = KindColour(card.kind);
    switch (card.kind)
    {
    case Kind::player:
        // The shirt takes the position's colour; the kind's accent is not used for players here.
        out << "poly " << PositionColour(card.position)
            << " 52,72 76,72 94,86 86,98 80,92 80,130 48,130 48,92 42,98 34,86\n"
               "stroke 3 ink 57,72 64,81 71,72\n";
        break;
    case Kind::move:
        out << "ellipse 54 112 14 14 chalk\noval 54 112 14 14 2 ink\n"
            << "stroke 5 " << accent << " 68,98 88,78\n"
            << "poly " << accent << " 92,72 90,88 76,76\n";
        break;
    case Kind::bonus:
        // A five-pointed star: its ten points lie alternately 30 and 13 units from 64,98.
        out << "poly " << accent
            << " 64,68 71.6,87.5 92.5,88.7 76.4,102 81.6,122.3 64,111 46.4,122.3 51.6,102 35.5,88.7 56.4,87.5\n";
        break;
    case Kind::doctor:
        out << "rect 54 74 20 52 3 chalk\nrect 38 90 52 20 3 chalk\n"
            << "rect 58 78 12 44 2 " << accent << "\nrect 42 94 44 12 2 " << accent << "\n";
        break;
    case Kind::trainer:
        out << "rect 59 70 10 10 2 chalk\nellipse 64 106 26 26 chalk\noval 64 106 26 26 4 " << accent
            << "\nstroke 4 ink 64,106 64,88\nstroke 4 ink 64,106 76,112\n";
        break;
    case Kind::coach:
        out << "rect 42 72 44 58 4 chalk\nrect 54 67 20 10 3 slate_dark\n"
            << "stroke 3 " << accent << " 50,92 78,92\nstroke 3 " << accent << " 50,104 78,104\n"
            << "stroke 3 " << accent << " 50,116 68,116\n";
        break;
    case Kind::building:
        out << "poly chalk 64,70 96,98 32,98\nrect 40 96 48 34 2 chalk\nrect 58 110 12 20 2 " << accent << "\n";
        break;
    case Kind::sponsor:
        out << "ellipse 64 100 26 26 " << accent << "\noval 64 100 26 26 3 B07020FF\n"
            << "oval 64 100 16 16 2 B07020FF\n";
        break;
    }
}

// The number as segment digits centred in the plate (x 14..114, y 196..232).
void Digits(std::ostringstream& out, int number)
{
    // Segments a..g of each digit, bit 0 = a.
    static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    const std::string text = std::to_string(number);
    const int count = static_cast<int>(text.size());
    const double gap = 4;
    double width = 14;
    // The digits get narrower only when they would pass 92 units, which leaves 4 free on each side
    // of the plate. Five digits take 5 * 14 + 4 * 4 = 86 and keep their width; six would take 104,
    // so each becomes (92 - 20) / 6 = 12 wide.
    if (count * width + (count - 1) * gap > 92)
        width = (92 - (count - 1) * gap) / count;
    const double height = 28, thick = 4, half = height / 2;
    // Centres the row on x 64: one digit starts at 57, six start at 18.
    double x = 64 - (count * width + (count - 1) * gap) / 2;
    const double y = 200;
    char line[128];
    for (char c : text)
    {
        // Needs a number that is not negative, since a minus sign would index outside the table.
        const int bits = kSegments[c - '0'];
        // The order must follow the bits of kSegments: top, upper right, lower right, bottom,
        // lower left, upper left, middle. The digit 1 is 0x06, bits 1 and 2, and so draws the two
        // right-hand bars.
        const double rects[7][4] = {{x + 2, y, width - 4, thick},
                                    {x + width - thick, y + 2, thick, half - 3},
                                    {x + width - thick, y + half + 1, thick, half - 3},
                                    {x + 2, y + height - thick, width - 4, thick},
                                    {x, y + half + 1, thick, half - 3},
                                    {x, y + 2, thick, half - 3},
                                    {x + 2, y + half - thick / 2, width - 4, thick}};
        for (int s = 0; s < 7; ++s)
            if (bits & (1 << s))
            {
                std::snprintf(line, sizeof line, "rect %.2f %.2f %.2f %.2f 1.5 chalk\n", rects[s][0], rects[s][1],
                              rects[s][2], rects[s][3]);
                out << line;
            }
        x += width + gap;
    }
}
} // namespace

// kind is left untouched when the name matches no table.
bool KindOfTable(const std::string& file_name, Kind& kind)
{
    for (const TableName& table : kTables)
        if (file_name == table.file)
        {
            kind = table.kind;
            return true;
        }
    return false;
}

bool ReadTable(const std::string& name, Kind kind, const std::string& text, std::vector<Card>& cards,
               std::string& error)
{
    // Starts with the numbers of the cards already in the vector, so a number is refused when an
    // earlier table has it, not just an earlier row.
    std::set<int> taken;
    for (const Card& card : cards)
        taken.insert(card.number);
    std::size_t header_cells = 0;
    int number_column = -1, name_column = -1, type_column = -1;
    // Sets the column indexes that read_row uses through the captured references; ReadLines hands
    // over the header before any row, so they are valid by then.
    const auto read_header = [&](const Cells& names, const std::string& where, std::string& reason) {
        header_cells = names.size();
        number_column = ColumnOf(names, "Number");
        name_column = ColumnOf(names, "Name");
        type_column = ColumnOf(names, "Type");
        if (number_column < 0 || name_column < 0 || (kind == Kind::player && type_column < 0))
        {
            reason = where + (kind == Kind::player ? "the header lacks Name, Number or Type"
                                                  : "the header lacks Name or Number");
            return false;
        }
        return true;
    };
    const auto read_row = [&](const Cells& cells, const std::string& where, std::string& reason) {
        // The highest index among the required columns. A row may be shorter than the header as
        // long as it reaches that cell: with Number at 0 and Name at 2, three cells are enough.
        // The name's cell must exist although its text is not kept.
        const int needed = std::max(number_column, std::max(name_column, kind == Kind::player ? type_column : 0));
        if (static_cast<int>(cells.size()) <= needed)
        {
            reason = CardTable::ShortRow(where, cells.size(), header_cells);
            return false;
        }
        Card card;
        card.kind = kind;
        card.number = ParseNumber(cells[number_column]);
        if (card.number == 0)
        {
            // The cell is cut to 16 characters, so a stray long cell cannot flood the message.
            reason = where + "the number \"" + cells[number_column].substr(0, 16) + "\" is not 1.." +
                    std::to_string(kMaxNumber);
            return false;
        }
        if (!taken.insert(card.number).second)
        {
            reason = where + "the number " + std::to_string(card.number) + " is another card's";
            return false;
        }
        if (kind == Kind::player)
        {
            const std::string& type = cells[type_column];
            // The whole cell is compared, so "KV" or an empty cell is refused and type[0] below
            // always exists.
            if (type != "K" && type != "V" && type != "M" && type != "A")
            {
                reason = where + "the position \"" + type.substr(0, 16) + "\" is not K, V, M or A";
                return false;
            }
            card.position = type[0];
        }
        // Cards are appended as their rows are read, so those before a refused row stay in the
        // vector when ReadTable returns false.
        cards.push_back(card);
        return true;
    };
    return CardTable::ReadLines(name, text, "cards", read_header, read_row, error);
}

std::string Description(const std::vector<Card>& cards)
{
    std::ostringstream out;
    for (const Card& card : cards)
    {
        const char* accent = KindColour(card.kind);
        // The values follow the order of Face's members: size 128 x 256, edge corner 10, face
        // inset 3 and corner 8, the fill, then ring inset 8, corner 6 and width 3.
        CardFace::Write(out, "data/menus/cards/full/" + std::to_string(card.number) + ".tga",
                        {128, 256, 10, 3, 8, "vgrad:navy_light:navy_deep", 8, 6, 3, accent});
        out << "rect 16 18 96 10 5 " << accent << "\n"
            << "ellipse 64 100 42 42 shade\n"
            << "oval 64 100 42 42 3 " << accent << "\n";
        Emblem(out, card);
        // A player's band and plate ring match his shirt, while the frame, top bar and disc keep
        // the colour of the kind.
        const char* band = card.kind == Kind::player ? PositionColour(card.position) : accent;
        out << "rect 16 164 96 8 4 " << band << "\n"
            << "rect 14 192 100 44 6 ink\n"
            << "ring 14 192 100 44 6 2 " << band << "\n";
        Digits(out, card.number);
    }
    return out.str();
}
} // namespace CardForge
