/*
 * Loads the card tables and turns them into the two clubs a match is played with. A club is either
 * composed from the tables by fixed arithmetic, without any random draw, so both clients build
 * equal sides, or parsed from a recorded account text. matchsim_make_clubs picks the kind and must
 * succeed before matchsim_set_up_sides copies the clubs and the rules into the match. Recorded
 * clubs point into the loaded database, so the cards must outlive them.
 */
#include "tools/matchsim/MatchSimClub.h"

#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/player/fb_team_setup.h"

#include "libs/gamedata/cards/MoveCardDef.h"
#include "libs/gamedata/cards/card_tables.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/StaffCardDefs.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/foundation/markup/QNVMLRoot.h"
#include "libs/foundation/streams/QNVMemoryStream.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace
{
// The formation's places: keeper, four defenders, four midfielders, two attackers; then the
// bench: a keeper, a midfielder and an attacker.
const char k_places[] = "KVVVVMMMMAAKMA";
// The eleven on the field plus three on the bench, without the string's closing zero.
const int k_places_count = 14;

// The player's five attack and five defence slots: first the cards only his position may
// carry, then the others, each group walked from its own offset so that the squad shares the
// move cards out between its players.
void fill_move_slots(const SoccerDatabase& database, c_squad_player& player, int offset)
{
    const int count = database.CardCount(SoccerDatabase::kMove);
    int attack = 0;
    int defence = 0;
    // The first pass takes just the cards with Exclusief filled in, the second just those without,
    // so a card is offered in one pass only.
    for (int exclusive = 1; exclusive >= 0; --exclusive)
        for (int m = 0; m < count; ++m)
        {
            // Card numbers start at 1 and the walk wraps round: with 50 cards and an offset of 48
            // it visits 49, 50, 1, 2 and so on.
            const MoveCardDef* move = database.GetMoveCard((m + offset) % count + 1);
            if (!move || move->Exclusief.IsEmpty() == (exclusive == 1))
                continue;
            // The slot number moves on only when a card is accepted, so a refused card leaves no
            // gap. The same card is offered for attack and for defence.
            if (player.set_attack_move(move, attack))
                ++attack;
            if (player.set_defense_move(move, defence))
                ++defence;
        }
}

bool load_table(SoccerDatabase& database, bool (SoccerDatabase::*loader)(QNVStream*), const std::string& path,
                std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading through the buffer iterators does not set the stream's end flag, so this catches a
    // file that could not be opened; one that opens but is empty goes on to the loader.
    if (!in.good() && text.empty())
    {
        error = "cannot read " + path;
        return false;
    }
    // The table reader wants its last row ended.
    if (!text.empty() && text.back() != '\n')
        text += "\r\n";
    QNVMemoryStream stream;
    stream.Write(text.data(), static_cast<int>(text.size()));
    // Writing left the position at the end, and the loader reads from the current one.
    stream.Seek(0);
    if (!(database.*loader)(&stream))
    {
        error = "the card table " + path + " was refused";
        return false;
    }
    return true;
}
} // namespace

bool matchsim_cards::load(const std::string& folder, std::string& error)
{
    const struct
    {
        const char* file;
        bool (SoccerDatabase::*loader)(QNVStream*);
    } tables[] = {
        {"cardeffects.dat", &SoccerDatabase::LoadCardEffects},
        {"movecards.dat", &SoccerDatabase::LoadMoveCards},
        {"playercards.dat", &SoccerDatabase::LoadPlayerCards},
        {"doctorcards.dat", &SoccerDatabase::LoadDoctorCards},
        {"coachcards.dat", &SoccerDatabase::LoadCoachCards},
    };
    for (const auto& table : tables)
        if (!load_table(m_database, table.loader, folder + "/" + table.file, error))
            return false;
    // Comes last because the match's lists are built from the database the tables above have
    // filled.
    return build_match_cards(error);
}

bool matchsim_cards::load_as_game(const std::string& folder, std::string& error)
{
    int count = 0;
    const card_table* tables = card_tables(count);
    for (int i = 0; i < count; ++i)
        if (!load_table(m_database, tables[i].loader, folder + "/" + tables[i].file, error))
            return false;
    const std::string path = folder + "/tactics.dat";
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QNVMemoryStream stream;
    stream.Write(text.data(), static_cast<int>(text.size()));
    stream.Seek(0);
    QNVMLRoot document;
    // There is no separate check that the file opened: unreadable tactics arrive here as empty
    // text and are left to the parser to refuse.
    const QNVMLElement* element = document.LoadFromStreamNamed(&stream, path.c_str()) && document.Root()
                                      ? document.Root()->FindChild("tactics")
                                      : nullptr;
    if (!element || !m_tactics.load(element))
    {
        error = "the tactics " + path + " were refused";
        return false;
    }
    return build_match_cards(error);
}

bool matchsim_cards::build_match_cards(std::string& error)
{
    if (m_cards.init(&m_database) != 0)
    {
        error = "the match's card lists could not be built";
        return false;
    }
    return true;
}

matchsim_club::matchsim_club(const SoccerDatabase& database, int side)
{
    m_club.account_name = side == 0 ? "Home" : "Away";
    m_club.tactic = "4-4-2";
    m_tactic.name = "4-4-2";
    for (int i = 0; i < c_tactic::position_count; ++i)
        m_tactic.positions[i].type = k_places[i];

    // The player cards by position letter, in table order.
    std::vector<const PlayerCardDef*> by_letter[4];
    const char letters[] = "KVMA";
    for (int i = 0; i < database.CardCount(SoccerDatabase::kPlayer); ++i)
    {
        const PlayerCardDef* card = database.GetPlayerCard(i + 1);
        for (int l = 0; l < 4 && card; ++l)
            if (!card->Type.IsEmpty() && card->Type[0] == letters[l])
                by_letter[l].push_back(card);
    }
    // Each side starts at its own index and counts per letter, wrapping when the cards run out.
    // With two keeper cards, side 0 gives its two keeper places the first and then the second, and
    // side 1 the second and then the first.
    int taken[4] = {side, side, side, side};
    for (int place = 0; place < k_places_count; ++place)
    {
        int l = 0;
        // This ends only because each letter in k_places also occurs in letters; a new place
        // letter has to be added to both.
        while (letters[l] != k_places[place])
            ++l;
        if (by_letter[l].empty())
            continue;
        const PlayerCardDef* card = by_letter[l][static_cast<std::size_t>(taken[l]++) % by_letter[l].size()];
        c_squad_player* player = new c_squad_player();
        player->card = card;
        player->card_id = card->ID;
        // Ids stay distinct across the sides: place 3 is 103 for side 0 and 203 for side 1. Form
        // lies between 80 and 99, here 81 and 84.
        player->player_id = 100 * (side + 1) + place;
        player->rank = 1 + place % 3;
        player->form = 80 + (place * 7 + side * 3) % 20;
        fill_move_slots(database, *player, place * 7 + side * 41);
        // Named once the slots are filled: a renamed player counts as changed and takes no cards.
        player->name = card->Name;
        // The squad owns the player once it accepts him; a refused one is still ours to delete and
        // gets no place in the line-up.
        if (!m_club.squad.add_player(player))
        {
            delete player;
            continue;
        }
        m_club.lineup.place_player(place, player);
    }
    // The sides bring different coach cards: side 0 from the first on, side 1 from the one after
    // side 0's last.
    const int coaches = database.CardCount(SoccerDatabase::kCoach);
    int slot = 0;
    // With 3 slots and 10 coach cards, side 0 starts at card 1 and side 1 at card 4. A refused
    // card is skipped and the slot tried with the next; with no coach cards the loop never runs,
    // so the remainder never divides by zero.
    for (int c = 0; c < coaches && slot < m_club.coaches.slot_count(); ++c)
        if (m_club.coaches.set_slot(
                slot, database.GetCoachCard((c + side * m_club.coaches.slot_count()) % coaches + 1)))
            ++slot;
    if (database.CardCount(SoccerDatabase::kDoctor) > 0)
        if (const BasicCardDef* doctor = database.GetDoctorCard(1))
            m_medic_number = doctor->ID;
}

matchsim_club::matchsim_club(const matchsim_cards& cards, const std::string& name, const std::string& text, int side)
    : m_recorded(true)
{
    // The database is set before the text is parsed, and the name after it, so that the given name
    // replaces whatever the parse left.
    m_club.set_database(const_cast<SoccerDatabase*>(&cards.database()));
    m_valid = m_club.parse_account_reply(QNVString(text.c_str()));
    m_club.account_name = QNVString(name.c_str());
    m_club.team_side = side + 1;
    // A tactic name that is not found falls back to the first tactic; the club becomes invalid
    // only when that one is missing too.
    const int index = cards.tactics().find_by_name(m_club.tactic);
    if (const c_tactic* tactic = cards.tactics().get(index < 0 ? 0 : index))
        m_tactic = *tactic;
    else
        m_valid = false;
}

matchsim_club::~matchsim_club() = default;

int matchsim_set_up_sides(c_fb_match& match, matchsim_club* const clubs[2], const fb_match_rules& rules)
{
    // Two recorded clubs go through the shared set-up together with their rules. Any other pair is
    // set up side by side below, and the rules are copied by hand once both sides have succeeded.
    if (clubs[0]->recorded() && clubs[1]->recorded())
    {
        c_account_data* const records[2] = {&clubs[0]->record(), &clubs[1]->record()};
        const c_tactic* const tactics[2] = {&clubs[0]->tactic(), &clubs[1]->tactic()};
        return fb_set_up_match_sides(match, records, tactics, rules);
    }
    for (int side = 0; side < 2; ++side)
        if (const int status = clubs[side]->set_up(*match.get_team(side)))
            return status;
    match.finals = rules.finals;
    match.competition = rules.competition;
    match.sudden_death = rules.sudden_death;
    return 0;
}

int matchsim_club::set_up(c_fb_team& team)
{
    const int status = fb_set_up_team(&team, &m_club, &m_tactic);
    if (status != 0)
        return status;
    // Clears the team's cards first, so that the coach cards added below are not put on top of
    // earlier ones.
    team.release_team_cards();
    for (int i = 0; i < m_club.coaches.slot_count(); ++i)
    {
        const c_card_slot_entry* slot = m_club.coaches.get_slot(i);
        // An empty slot still adds a 0, which keeps the later coaches at their slot positions.
        team.add_coach_card(slot ? slot->card_id : 0);
    }
    if (m_medic_number > 0)
        team.add_medic_card(m_medic_number, 2);
    return 0;
}

int matchsim_make_clubs(matchsim_cards& cards, std::unique_ptr<matchsim_club> clubs[2], const std::string& card_folder,
                        const fb_recorded_setup* setup)
{
    std::string error;
    const bool recorded = setup && setup->present;
    // On 6 no club has been made and both pointers are left as they were, so callers must check
    // the status before using them. An 8 means both exist but at least one is not valid.
    if (!(recorded ? cards.load_as_game(card_folder, error) : cards.load(card_folder, error)))
        return 6;
    for (int side = 0; side < 2; ++side)
        clubs[side].reset(recorded ? new matchsim_club(cards, setup->names[side], setup->clubs[side], side)
                                   : new matchsim_club(cards.database(), side));
    return clubs[0]->valid() && clubs[1]->valid() ? 0 : 8;
}
