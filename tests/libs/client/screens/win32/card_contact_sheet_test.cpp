// The cards' contact sheet: a card of every kind our tables hold (a player of each position,
// then move, bonus, doctor, trainer, coach, building and sponsor), each on a tile whose
// controls the card display helpers fill: the name in its position's colour, the league
// shield with the position mark, stars, rank pips, six signed or coloured values, the credits
// bar and the team score. Drawn by the menu toolkit on a real device and read back. With
// KV_CARD_SHEET_OUT set, the frame is also written there as a PPM picture
// (`scripts/contact-sheet.sh cards` turns it into docs/screens/card-contact-sheet.png).
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_memobox.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_trackbar.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/gamedata/cards/BonusCardDef.h"
#include "libs/gamedata/cards/ClubCardDefs.h"
#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "tests/libs/client/app/win32/drawn_menus.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// A tile is 8 pixels smaller than the grid step both ways (252 by 240 in tile_left and tile_top),
// which leaves the gap between neighbours. The test reads pixels back by these same sizes, so the
// script and the checks move together when they change.
const int TILE_WIDTH = 244;
const int TILE_HEIGHT = 232;
// Has to lie outside the range of real card values. It is above 0, so the colour checks must
// exclude it by name before they test a value's sign.
const int NO_VALUE = 10000; // shown as "---"

// Four tiles to a row: tile 5 is in column 1, so its left is 12 + 252 = 264. The last column ends
// at 12 + 756 + 244 = 1012, inside the 1024-pixel frame.
int tile_left(int i)
{
    return 12 + (i % 4) * 252;
}

// Integer division gives the row: tile 10 is in row 2, so its top is 44 + 480 = 524 and its bottom
// 756. A fourth row would end at 996, below the 768-pixel window, so the sheet holds at most 12
// tiles.
int tile_top(int i)
{
    return 44 + (i / 4) * 240;
}

// Gives a complete control: the closing ">>" ends both the text block and the control. The value
// goes between quotes as it stands, so it must hold no quote of its own.
std::string text_control(int id, int left, int top, int width, int height, const char* font, const char* value,
                         const char* colour)
{
    return "    <control type=text id=" + std::to_string(id) + " left=" + std::to_string(left) +
           " top=" + std::to_string(top) + " width=" + std::to_string(width) + " height=" + std::to_string(height) +
           "\n      <text font=" + font + " value=\"" + value + "\" align=CENTERLEFT color=" + colour + ">>\n";
}

// Five 16-pixel images at a step of 18, so the last ends at 88 of the panel's 96 pixels. Their ids
// 0 to 4 repeat in the star row and the rank row, so an icon is reached through its own row's
// panel.
std::string icon_row(int id, int left, int top)
{
    std::string row = "    <control type=panel id=" + std::to_string(id) + " left=" + std::to_string(left) +
                      " top=" + std::to_string(top) + " width=96 height=16\n";
    for (int i = 0; i < 5; ++i)
        row += "      <control type=image id=" + std::to_string(i) + " left=" + std::to_string(18 * i) +
               " top=0 width=16 height=16>\n";
    return row + "    >\n";
}

// The sheet: a ground, a title and one tile per card.
std::string sheet_script(int tiles)
{
    const char* const labels[6] = {"STA", "SPD", "ATT", "DEF", "SHO", "STL"};
    std::string script = "' The cards' contact sheet, made by the test program.\n<window\n"
                         "  <control type=panel id=1 left=0 top=0 width=1024 height=768 layer=19\n"
                         "    <background color=0B1A33FF>>\n"
                         "  <control type=text id=2 left=16 top=6 width=600 height=32\n"
                         "    <text font=Font24b value=\"Kickvale cards\" color=F4F1E8FF>>\n";
    for (int i = 0; i < tiles; ++i)
    {
        // The id 100 + i is how the test finds the tile of cards[i]. The panel stays open here, so
        // what follows is placed relative to the tile; the lone ">" at the end of the loop closes
        // it.
        script += "  <control type=panel id=" + std::to_string(100 + i) + " left=" + std::to_string(tile_left(i)) +
                  " top=" + std::to_string(tile_top(i)) + " width=" + std::to_string(TILE_WIDTH) +
                  " height=" + std::to_string(TILE_HEIGHT) + " layer=18\n" +
                  "    <texture bordersize=12 file=\"data/menus/graphics/panel_frame.tga\" color=FFFFFFFF>\n";
        script += text_control(1, 12, 8, 220, 18, "Font12b", "", "F4F1E8FF");
        script += text_control(2, 12, 28, 220, 16, "Font10", "", "A9B8C9FF");
        // The inner image, id 0, is centred on the shield: 8 + 16 + 8 = 32. It is a child of the
        // shield, whose helper is handed the outer image alone.
        script += "    <control type=image id=3 left=12 top=50 width=32 height=32\n"
                  "      <control type=image id=0 left=8 top=8 width=16 height=16>>\n";
        script += icon_row(4, 52, 50) + icon_row(5, 52, 68);
        // The six cells stand in two rows of three, with ids 10 to 15 in the order of the labels.
        // Cell 4 is in column 1 of row 1, at left 12 + 74 = 86 and top 92 + 40 = 132. The pixel
        // checks repeat this arithmetic.
        for (int k = 0; k < 6; ++k)
        {
            script += "    <control type=panel id=" + std::to_string(10 + k) + " left=" +
                      std::to_string(12 + (k % 3) * 74) + " top=" + std::to_string(92 + (k / 3) * 40) +
                      " width=70 height=36\n";
            // The caption takes id 1 and is final here; the value takes id 0 and starts empty, to
            // be set by the display helpers. The caption's 14 pixels of height are the offset the
            // checks add to reach the value.
            script += "  " + text_control(1, 0, 0, 70, 14, "Font10", labels[k], "A9B8C9FF");
            script += "  " + text_control(0, 0, 14, 70, 20, "Font16b", "", "F4F1E8FF");
            script += "    >\n";
        }
        // The bar's own text child starts at 148, past the bar's width of 140, so its glyphs fall
        // outside the area in which the test counts lit parts.
        script += "    <control type=trackbar id=6 left=12 top=176 width=140 height=14 style=parts readonly=1\n"
                  "      <texture bordersize=4 file=\"data/menus/graphics/track_frame.tga\">\n"
                  "      <range start=0 end=100 position=0>\n"
                  "      <gradient from=2E8B57FF to=F2A93BFF on=FFFFFFFF off=1F3A6BFF>\n"
                  "      <control type=text id=0 left=148 top=-2 width=80 height=18\n"
                  "        <text font=Font12b value=\"\" align=CENTERLEFT color=F2A93BFF>>>\n";
        script += "    <control type=panel id=7 left=12 top=198 width=64 height=22\n";
        script += "  " + text_control(0, 0, 0, 64, 22, "Font16b", "", "F4F1E8FF");
        script += "    >\n";
        // Stays empty on a player's tile, where the position name goes into the kind line instead.
        script += "    <control type=memobox id=8 left=80 top=196 width=156 height=30\n"
                  "      <text font=Font10 value=\"\" color=A9B8C9FF readonly=1>>\n";
        script += "  >\n";
    }
    return script + ">\n";
}

// One tile's card: its kind's name, the card, and the six values shown (NO_VALUE for none).
struct SheetCard
{
    const char* kind;
    // Points at a card held by the database, as does player, so the database must outlive the
    // list.
    const BasicCardDef* card;
    // Null for the kinds other than players; fill_tile and the checks choose their branch by it.
    // For a player it is the same card as the field above.
    const PlayerCardDef* player;
    // In the order of the captions in sheet_script: STA, SPD, ATT, DEF, SHO, STL.
    int values[6];
    // A player's position name, or the other kinds' card text; empty for the bonus card.
    QNVString text;
};

// The order of the result is the order of the tiles: four players, then seven other cards, 11 in
// all. A required card that is absent stops the test here, before a tile is drawn.
std::vector<SheetCard> sheet_cards(const SoccerDatabase& db)
{
    std::vector<SheetCard> cards;
    for (const char letter : {'K', 'V', 'M', 'A'})
    {
        // Card numbers start at 1, so the count itself is included. A null card is passed over,
        // and the type's length is tested before its first letter is read. The break keeps the
        // first match, so a position gives one tile.
        for (int id = 1; id <= db.CardCount(SoccerDatabase::kPlayer); ++id)
        {
            const PlayerCardDef* p = db.GetPlayerCard(id);
            if (p && p->Type.Length() > 0 && p->Type[0] == letter)
            {
                cards.push_back(SheetCard{"Player",
                                          p,
                                          p,
                                          {p->Conditie, p->Snelheid, p->Aanval, p->Verdediging, p->Schot, p->Stealth},
                                          p->GetPositionName()});
                break;
            }
        }
    }
    REQUIRE_MESSAGE(cards.size() == 4, "a player of each position");
    const int none[6] = {NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE, NO_VALUE};
    // Copies the six values, so a caller may reuse its array for the next card. The null check
    // runs after the arguments are worked out, which is why callers that read a card's fields
    // either require it first or fall back to an empty text.
    auto add = [&](const char* kind, const BasicCardDef* card, const int* values, const QNVString& text) {
        REQUIRE_MESSAGE(card, kind);
        SheetCard sheet{kind, card, nullptr, {}, text};
        std::copy(values, values + 6, sheet.values);
        cards.push_back(sheet);
    };
    auto effect_values = [](const CardMatchEffect& e, int* values) {
        const int v[6] = {e.bonus_stamina, e.bonus_speed, e.bonus_attack, e.bonus_defense, e.bonus_shoot, e.bonus_stealth};
        std::copy(v, v + 6, values);
    };
    const MoveCardDef* move = db.GetMoveCard(1);
    add("Move", move, none, move ? move->Tekst : QNVString());
    const BonusCardDef* bonus = db.GetBonusCard(1);
    REQUIRE(bonus);
    const int bonus_values[6] = {bonus->BonusConditie, bonus->BonusSnelheid, bonus->BonusAanval,
                                 bonus->BonusVerdediging, bonus->BonusSchot, bonus->BonusStealth};
    add("Bonus", bonus, bonus_values, "");
    // Shared by the doctor and the coach; effect_values overwrites all six, so nothing of the
    // doctor's is left in the coach's tile.
    int values[6];
    const DoctorCardDef* doctor = db.GetDoctorCard(1);
    REQUIRE(doctor);
    effect_values(doctor->MatchEffect, values);
    add("Doctor", doctor, values, doctor->Tekst);
    const TrainerCardDef* trainer = db.GetTrainerCard(1);
    add("Trainer", trainer, none, trainer ? trainer->Tekst : QNVString());
    const CoachCardDef* coach = db.GetCoachCard(1);
    REQUIRE(coach);
    effect_values(coach->MatchEffect, values);
    add("Coach", coach, values, coach->Tekst);
    const BuildCardDef* building = db.GetBuildCard(1);
    add("Building", building, none, building ? building->Tekst : QNVString());
    const SponsorCardDef* sponsor = db.GetSponsorCard(1);
    add("Sponsor", sponsor, none, sponsor ? sponsor->Tekst : QNVString());
    return cards;
}

// Runs the loaders through member pointers, one table file after the other. A file that is empty
// or a loader that returns false ends the test with the table's name in the message.
void load_tables(SoccerDatabase& db)
{
    typedef bool (SoccerDatabase::*Loader)(QNVStream*);
    const struct
    {
        const char* name;
        Loader loader;
    } tables[] = {{"movecards", &SoccerDatabase::LoadMoveCards},       {"bonuscards", &SoccerDatabase::LoadBonusCards},
                  {"playercards", &SoccerDatabase::LoadPlayerCards},   {"cardeffects", &SoccerDatabase::LoadCardEffects},
                  {"doctorcards", &SoccerDatabase::LoadDoctorCards},   {"trainercards", &SoccerDatabase::LoadTrainerCards},
                  {"coachcards", &SoccerDatabase::LoadCoachCards},     {"buildcards", &SoccerDatabase::LoadBuildCards},
                  {"sponsorcards", &SoccerDatabase::LoadSponsorCards}};
    for (const auto& table : tables)
    {
        const std::string bytes = DrawnReadFile(std::string(KV_DATA_SOURCE_DIR) + "/gamedata/data/" + table.name + ".dat");
        REQUIRE_MESSAGE(!bytes.empty(), table.name);
        QNVMemoryStream stream;
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        // The loader reads from the stream's position, so it is set back to the start after the
        // write.
        stream.Seek(0);
        REQUIRE_MESSAGE((db.*table.loader)(&stream), table.name);
    }
}

// Fills a tile through the card display helpers.
void fill_tile(c_control* tile, const SheetCard& card, int most_credits)
{
    c_ctrl_text* name = dynamic_cast<c_ctrl_text*>(tile->find_control(1, false));
    REQUIRE(name);
    QNVString kind = QNVString(card.kind) + " #" + QNVString::FromInt(card.card->Number);
    c_ctrl_image* shield = dynamic_cast<c_ctrl_image*>(tile->find_control(3, false));
    if (card.player)
    {
        // The helper is given the name as well as the card, so it sets both the text and its
        // colour; the other kinds keep the script's F4F1E8FF.
        set_position_colour(name, card.player, card.card->Name);
        kind += QNVString("  ") + card.text;
        set_class_type_icons(shield, card.player);
        int sum = 0;
        for (int value : card.values)
            sum += value;
        // The division is between ints and drops the fraction before the cast: a sum of 335 gives
        // 55.0, not 55.83.
        set_star_icons(tile->find_control(4, false), static_cast<float>(sum / 6));
        for (int k = 0; k < 6; ++k)
            set_value_bar(tile->find_control(10 + k, false), card.values[k], 50);
    }
    else
    {
        name->set_text(card.card->Name);
        // The script makes these controls for all tiles, so the kinds without a position or stars
        // must hide them; the test expects no shield or star pixels there.
        shield->set_visible(false);
        tile->find_control(4, false)->set_visible(false);
        for (int k = 0; k < 6; ++k)
            set_attribute_texts(tile->find_control(10 + k, false), card.values[k]);
        static_cast<c_ctrl_memobox*>(tile->find_control(8, false))->set_text(card.text);
    }
    static_cast<c_ctrl_text*>(tile->find_control(2, false))->set_text(kind);
    set_rank_icons(tile->find_control(5, false), card.card->RankElite);
    // The scale is the dearest card on this sheet, so bar lengths compare cards within the sheet
    // and shift when the chosen cards change.
    set_percentage_bar(static_cast<c_ctrl_trackbar*>(tile->find_control(6, false)), card.card->Credits, most_credits);
    set_signed_value(tile->find_control(7, false), card.card->Teamscore);
}

// Rows follow one another, 1024 pixels each. There is no range check, so x and y must stay within
// the frame.
const Dx8Pixel& at(const std::vector<Dx8Pixel>& frame, int x, int y)
{
    return frame[static_cast<size_t>(y) * 1024 + x];
}

// Pixels of an area that pass a test.
template <typename Test>
int count(const std::vector<Dx8Pixel>& frame, int left, int top, int width, int height, Test test)
{
    int n = 0;
    for (int y = top; y < top + height; ++y)
        for (int x = left; x < left + width; ++x)
            n += test(at(frame, x, y)) ? 1 : 0;
    return n;
}

// Tells the icons' amber from the pale texts: F2A93B (242, 169, 59) passes, while A9B8C9 (169,
// 184, 201) fails on red and on blue.
bool amber(const Dx8Pixel& p)
{
    return p.r > 170 && p.g > 110 && p.b < 110 && p.r > p.b + 90;
}

bool positive_green(const Dx8Pixel& p)
{
    return p.g > 150 && p.g > p.r + 40 && p.g > p.b + 60;
}

// Wide enough that amber F2A93B would pass too, so it is applied just to the value cells and the
// team score, away from the icons and the credits bar.
bool negative_rose(const Dx8Pixel& p)
{
    return p.r > 150 && p.r > p.g + 30 && p.r > p.b + 30 && p.g > 100;
}

// The glyph pixels of a text in a position's colour (drawn at five sixths of its brightness).
bool position_hue(char letter, const Dx8Pixel& p)
{
    // The limits hold for the dimmed colours: FF8040 is drawn near (212, 106, 53), and 212 > 106 +
    // 60 and 106 > 53 + 25. An unknown letter matches nothing, so its check fails.
    switch (letter)
    {
        case 'K': return p.g > p.r + 50 && p.b > p.r + 50; // 82EEEB
        case 'V': return p.b > p.r + 50 && p.b > p.g + 50; // 9090FF
        case 'M': return p.r > 160 && p.b > 160 && std::abs(p.r - p.g) < 16; // F0F0FF
        case 'A': return p.r > p.g + 60 && p.g > p.b + 25; // FF8040
        default: return false;
    }
}
} // namespace

TEST_CASE("card contact sheet: a card of every kind drawn through the card display helpers")
{
    SoccerDatabase db;
    load_tables(db);
    const std::vector<SheetCard> cards = sheet_cards(db);
    REQUIRE(cards.size() == 11);
    int most_credits = 0;
    for (const SheetCard& card : cards)
        most_credits = std::max(most_credits, card.card->Credits);

    DrawnMenus menus;
    DrawnSheetWindow sheet;
    menus.open("card_contact_sheet.cml", sheet_script(static_cast<int>(cards.size())), sheet);
    for (size_t i = 0; i < cards.size(); ++i)
    {
        c_control* tile = sheet.find_control(100 + static_cast<int>(i), false);
        REQUIRE(tile);
        fill_tile(tile, cards[i], most_credits);
    }
    menus.draw(); // the icons' textures arrive
    const std::vector<Dx8Pixel> frame = menus.draw();
    // Written before the pixel checks, so a sheet that fails them can still be looked at.
    if (const char* out = std::getenv("KV_CARD_SHEET_OUT"))
        WritePpm(DrawnHostPath(out), frame);

    auto lit = [](const Dx8Pixel& p) { return p.sum() > 330; };
    std::vector<std::vector<Dx8Pixel>> tiles;
    std::vector<int> bars;
    for (size_t i = 0; i < cards.size(); ++i)
    {
        const SheetCard& card = cards[i];
        const int left = tile_left(static_cast<int>(i));
        const int top = tile_top(static_cast<int>(i));
        CAPTURE(std::string(card.kind) + " " + card.card->Name.c_str());
        // Keeps the tile's pixels row by row from its own corner, so the same index means the same
        // place in every tile when they are compared at the end.
        tiles.push_back(std::vector<Dx8Pixel>());
        for (int y = top; y < top + TILE_HEIGHT; ++y)
            for (int x = left; x < left + TILE_WIDTH; ++x)
                tiles.back().push_back(at(frame, x, y));

        // The tile's frame, its name and kind lines, its rank pips and its team score.
        CHECK(count(frame, left, top + 100, 3, 30, [](const Dx8Pixel& p) { return p.g > p.r + 40; }) > 0);
        CHECK(count(frame, left + 12, top + 8, 220, 18, lit) >= 30);
        CHECK(count(frame, left + 12, top + 28, 220, 16, [](const Dx8Pixel& p) { return p.sum() > 250; }) >= 20);
        CHECK(count(frame, left + 52, top + 68, 96, 16, amber) >= 30);
        // A team score of 0 counts as positive here, unlike the six values below, where 0 is
        // expected in neither colour.
        CHECK(count(frame, left + 12, top + 198, 64, 22,
                    card.card->Teamscore >= 0 ? positive_green : negative_rose) >= 10);
        // The credits bar's lit parts (the unlit ones are navy).
        bars.push_back(count(frame, left + 12, top + 176, 140, 14, [](const Dx8Pixel& p) { return p.g > p.b + 10; }));

        const int shield = count(frame, left + 12, top + 50, 32, 32, [](const Dx8Pixel& p) { return p.sum() > 200; });
        const int stars = count(frame, left + 52, top + 50, 96, 16, amber);
        if (card.player)
        {
            const char letter = card.player->Type[0];
            CAPTURE(letter);
            CHECK(count(frame, left + 12, top + 8, 220, 18, [&](const Dx8Pixel& p) { return position_hue(letter, p); }) >=
                  20);
            CHECK(shield >= 60);
            CHECK(stars >= 40);
        }
        else
        {
            CHECK(shield == 0);
            CHECK(stars == 0);
        }
        // Each value in its colour: players' above 50 green, else rose; the other kinds' signed
        // values green when above 0, "+0" and "---" neither.
        for (int k = 0; k < 6; ++k)
        {
            const int value = card.values[k];
            CAPTURE(k);
            CAPTURE(value);
            const int cell_left = left + 12 + (k % 3) * 74;
            // The last 14 skips the caption, whose pale glyphs would otherwise count as lit.
            const int cell_top = top + 92 + (k / 3) * 40 + 14;
            const int green = count(frame, cell_left, cell_top, 70, 20, positive_green);
            const int rose = count(frame, cell_left, cell_top, 70, 20, negative_rose);
            const int glyphs = count(frame, cell_left, cell_top, 70, 20, lit);
            const bool want_green = card.player ? value > 50 : value != NO_VALUE && value > 0;
            const bool want_rose = card.player ? value <= 50 : value != NO_VALUE && value < 0;
            // Checked both ways: a colour that should be absent must stay under 10 pixels too, so
            // a value drawn in the wrong colour fails twice.
            CHECK((green >= 10) == want_green);
            CHECK((rose >= 10) == want_rose);
            // For "+0" and "---" the pale glyphs alone must reach 10, which shows that the cell is
            // not blank. A bright coloured pixel may count twice, which does no harm to a lower
            // limit.
            CHECK(green + rose + glyphs >= 10);
        }
    }
    // The credits bars by the cards' share of the dearest.
    size_t dearest = 0, cheapest = 0;
    for (size_t i = 0; i < cards.size(); ++i)
    {
        if (cards[i].card->Credits > cards[dearest].card->Credits)
            dearest = i;
        if (cards[i].card->Credits < cards[cheapest].card->Credits)
            cheapest = i;
    }
    CAPTURE(bars[dearest]);
    CAPTURE(bars[cheapest]);
    // The counted area is 140 by 14, or 1960 pixels, so the two bars must differ by more than
    // about 15 percent of it. Cards of nearly equal credits would not pass.
    CHECK(bars[dearest] > bars[cheapest] + 300);
    // No two tiles alike.
    for (size_t a = 0; a < tiles.size(); ++a)
    {
        for (size_t b = a + 1; b < tiles.size(); ++b)
        {
            // Pixels within the tolerance of 24 count as equal. At least 200 of a tile's 56608
            // must differ, so shared frames and captions add nothing and the cards' own contents
            // have to make the difference.
            int differing = 0;
            for (size_t p = 0; p < tiles[a].size(); ++p)
                differing += tiles[a][p].close_to(tiles[b][p], 24) ? 0 : 1;
            CAPTURE(a);
            CAPTURE(b);
            CHECK(differing >= 200);
        }
    }
}
