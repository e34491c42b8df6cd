/*
 * Builds card lists for tests by passing tab-separated tables to the database's own loaders. One
 * class writes small tables for the moves a test asks for, the other reads the game's table files
 * from the source tree. In both, the tables are loaded before the lists are initialised from the
 * database. A load that fails ends the test through REQUIRE.
 */
#include "tests/libs/match_engine/support/match_test_cards.h"

#include "libs/match_engine/player/c_fb_player.h"

#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/gamedata/cards/MoveCardDef.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

bool load_card_table(SoccerDatabase& database, bool (SoccerDatabase::*loader)(QNVStream*),
                     const std::string& text)
{
    QNVMemoryStream stream;
    stream.Write(text.data(), static_cast<int>(text.size()));
    // The loader reads from the stream's current position, which the write has left at the end.
    stream.Seek(0);
    return (database.*loader)(&stream);
}

namespace
{
std::string number(float value)
{
    return std::to_string(value);
}
} // namespace

// Asked for ids 2 and 5, it writes move cards 1 to 5 but effect rows only for MOVE_2 and MOVE_5.
// An empty list leaves both tables with just their headings.
match_test_cards::match_test_cards(std::initializer_list<match_test_move> moves)
{
    int highest = 0;
    std::string effects =
        "EffectString\tduration_active\tduration_ready\taction_radius\tminimum_action_radius\t"
        "effect_radius\tconquer_ball\ttype\tside_effect\ttarget\tpower_level\r\n";
    for (const match_test_move& move : moves)
    {
        highest = move.id > highest ? move.id : highest;
        // The values must keep the order of the heading above: after the name come duration_active
        // 0, the three given values, then effect_radius 1 and conquer_ball 0.
        effects += "MOVE_" + std::to_string(move.id) + "\t0\t" + number(move.duration_ready) + "\t" +
                   number(move.action_radius) + "\t" + number(move.minimum_action_radius) + "\t1\t0\t" +
                   move.type + "\tnone\tall\tmega\r\n";
    }
    std::string table =
        "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tLanguage\tExclusief\tTekst\t"
        "CardEffect\tWerking\r\n";
    // Each card names its effect as MOVE_ and its id, the same key the effect rows use. The card
    // number is 2000 + id, so card 3 gets 2003.
    for (int id = 1; id <= highest; ++id)
        table += std::to_string(id) + "\tMove " + std::to_string(id) + "\t" + std::to_string(2000 + id) +
                 "\t0\t0\t0\t0\t\t\t\tMOVE_" + std::to_string(id) + "\tB\r\n";
    REQUIRE(load_card_table(m_database, &SoccerDatabase::LoadMoveCards, table));
    REQUIRE(load_card_table(m_database, &SoccerDatabase::LoadCardEffects, effects));
    REQUIRE(m_lists.init(&m_database) == 0);
    m_keeper.ID = 1;
    m_keeper.Type = "K";
    m_keeper.Conditie = m_keeper.Snelheid = m_keeper.Verdediging = m_keeper.Aanval = 60;
    m_keeper.Stealth = m_keeper.Schot = m_keeper.Accuracy = m_keeper.Stunresistence = 60;
}

void match_test_cards::carry(c_fb_player& player, std::initializer_list<int> ids)
{
    // Held by pointer so that a record's address stays the same when the vector grows for the next
    // player.
    m_records.push_back(std::make_unique<c_squad_player>());
    c_squad_player& record = *m_records.back();
    // All records share this one player card, so players set up here differ in their moves, not in
    // their base values.
    record.card = &m_keeper;
    record.form = 80;
    int slot = 0;
    // Slots are filled in the order given: ids 3 and 1 put move 3 in slot 0 and move 1 in slot 1.
    for (int id : ids)
        REQUIRE(record.set_defense_move(m_database.GetMoveCard(id), slot++));
    REQUIRE(player.setup_from_squad(&record, nullptr, 1.0f) == 0);
}

// A file that cannot be opened gives an empty string, not a failure here. Binary mode keeps the
// line ends as they are in the file.
std::string our_card_table(const char* name)
{
    const std::filesystem::path path = std::filesystem::path(KV_DATA_SOURCE_DIR) / "gamedata" / "data" / name;
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Closes a last row that has no line end; empty text stays empty.
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    return text;
}

our_match_cards::our_match_cards()
{
    REQUIRE(load_card_table(m_database, &SoccerDatabase::LoadCardEffects, our_card_table("cardeffects.dat")));
    REQUIRE(load_card_table(m_database, &SoccerDatabase::LoadMoveCards, our_card_table("movecards.dat")));
    REQUIRE(load_card_table(m_database, &SoccerDatabase::LoadDoctorCards, our_card_table("doctorcards.dat")));
    REQUIRE(load_card_table(m_database, &SoccerDatabase::LoadCoachCards, our_card_table("coachcards.dat")));
    REQUIRE(m_lists.init(&m_database) == 0);
}
