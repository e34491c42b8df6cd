// The squad requests of the club server: players join (3000) and leave (3002) the squad,
// stack copies of their card (2002), take move and bonus cards into their slots (2001) and
// give them back (2003), keep new names and move orders (3005) and take doctor and
// trainer items (3009). Each changes the
// stored record as the client changes its own copy after the reply.
#include "tools/gameserver/club_edit.h"
#include "tools/gameserver/game_requests.h"

#include <algorithm>
#include <cstdlib>

namespace
{
// Fields of a "players" entry.
const size_t field_id = 0;
const size_t field_name = 1;
const size_t field_rank = 2;
const size_t field_card = 3;
const size_t field_bonus = 13;
const size_t field_moves = 14;
const size_t field_experience = 11;
const size_t field_form = 12;
const size_t field_xp = 15;
const size_t entry_fields = 15;
const int xp_slots = 10;
const int bonus_slots = 5;
const int move_slots = 10;
const int top_rank = 6;
const size_t max_player_name = 32;

typedef std::vector<std::vector<std::string>> squad_list;

const int ok = game_store::ok;
const int bad = game_store::bad_request;
const int refused = game_store::refused;

int number(const std::string& aText)
{
    return game_int(aText, 0);
}

// The entry of player aId, or null; entries too short to be players are left alone.
std::vector<std::string>* find_player(squad_list& aSquad, int aId)
{
    for (auto& entry : aSquad)
        if (entry.size() >= entry_fields && aId > 0 && number(entry[field_id]) == aId)
            return &entry;
    return nullptr;
}

// 3000: an owned player card joins the squad as a new player of rank 1 with empty slots;
// the reply names the new player's id and its (empty) card codes.
int add_player(game_store& aStore, const game_text& aRequest, club_record& aClub, std::string& aExtra)
{
    const int card = aRequest.number("cardid", 0);
    squad_list squad = club_read_entries(aClub["players"]);
    const int capacity = aClub.count("pmax") ? number(aClub["pmax"]) : 22;
    if (club_buyback(aStore, "player", card) < 0)
        return bad;
    if (static_cast<int>(squad.size()) >= capacity || !club_change_count(aClub, "pcards", card, -1))
        return refused;
    int id = 100;
    for (const auto& entry : squad)
        id = std::max(id, number(entry[field_id]));
    ++id;
    const std::string bonus = club_code_with("", bonus_slots, -1, 0);
    const std::string moves = club_code_with("", move_slots, -1, 0);
    squad.push_back({std::to_string(id), "", "1", std::to_string(card), "0", "", "", "0", "0", "0", "0", "0", "100",
                     bonus, moves});
    aClub["players"] = club_write_entries(squad);
    aExtra = "id=" + std::to_string(id) + ";bcards=" + bonus + ";mcards=" + moves + ";";
    return ok;
}

// 3002: a player not in the line-up leaves the squad; its bonus and move cards, and its
// player card once per rank (cards of a league), are recorded as removed where they have
// a buyback value.
int remove_player(game_store& aStore, const game_text& aRequest, club_record& aClub)
{
    const int id = aRequest.number("slotid", 0);
    squad_list squad = club_read_entries(aClub["players"]);
    std::vector<std::string>* player = find_player(squad, id);
    if (!player)
        return refused;
    for (const auto& place : club_read_entries(aClub["formation"]))
        for (const auto& field : place)
            if (number(field) == id)
                return refused;
    for (int slot = 0; slot < bonus_slots; ++slot)
    {
        const int card = club_code_slot((*player)[field_bonus], slot);
        if (card && club_buyback(aStore, "bonus", card) > 0)
            club_record_removed(aClub, "brmv", card);
    }
    for (int slot = 0; slot < move_slots; ++slot)
    {
        const int card = club_code_slot((*player)[field_moves], slot);
        if (card && club_buyback(aStore, "move", card) > 0)
            club_record_removed(aClub, "mrmv", card);
    }
    const int card = number((*player)[field_card]);
    const auto league = aStore.card_tables().player_league.find(card);
    if (league != aStore.card_tables().player_league.end() && league->second != 0 &&
        club_buyback(aStore, "player", card) > 0)
        for (int copy = 0; copy < number((*player)[field_rank]); ++copy)
            club_record_removed(aClub, "prmv", card);
    squad.erase(squad.begin() + (player - squad.data()));
    aClub["players"] = club_write_entries(squad);
    return ok;
}

// 2002: one more copy of the player's own card raises its rank (at most 6).
int stack_card(const game_text& aRequest, club_record& aClub)
{
    squad_list squad = club_read_entries(aClub["players"]);
    std::vector<std::string>* player = find_player(squad, aRequest.number("playerid", 0));
    const int card = aRequest.number("cardid", 0);
    if (!player || number((*player)[field_card]) != card || number((*player)[field_rank]) >= top_rank ||
        !club_change_count(aClub, "pcards", card, -1))
        return refused;
    (*player)[field_rank] = std::to_string(number((*player)[field_rank]) + 1);
    aClub["players"] = club_write_entries(squad);
    return ok;
}

// The slot list a "cardtype" names: 1 the ten move slots (five attack, five defence), 2
// the five bonus slots.
struct slot_kind
{
    size_t field;
    int slots;
    const char* owned;
    const char* removed;
    const char* table;
};
const slot_kind* slot_kind_of(int aType)
{
    static const slot_kind moves = {field_moves, move_slots, "mcards", "mrmv", "move"};
    static const slot_kind bonus = {field_bonus, bonus_slots, "bcards", "brmv", "bonus"};
    return aType == 1 ? &moves : aType == 2 ? &bonus : nullptr;
}

// 2001: an owned move or bonus card goes into an empty slot of the player.
// 2003: the card of a slot comes out and is recorded as removed when it has a buyback value.
int slot_card(game_store& aStore, const game_text& aRequest, club_record& aClub, bool aPut)
{
    const slot_kind* kind = slot_kind_of(aRequest.number("cardtype", 0));
    const int slot = aRequest.number("slotid", -1);
    const int card = aRequest.number("cardid", 0);
    if (!kind || slot < 0 || slot >= kind->slots || club_buyback(aStore, kind->table, card) < 0)
        return bad;
    squad_list squad = club_read_entries(aClub["players"]);
    std::vector<std::string>* player = find_player(squad, aRequest.number("playerid", 0));
    if (!player)
        return refused;
    std::string& code = (*player)[kind->field];
    if (aPut)
    {
        if (club_code_slot(code, slot) != 0 || !club_change_count(aClub, kind->owned, card, -1))
            return refused;
        code = club_code_with(code, kind->slots, slot, card);
    }
    else
    {
        if (club_code_slot(code, slot) != card)
            return refused;
        if (club_buyback(aStore, kind->table, card) > 0)
            club_record_removed(aClub, kind->removed, card);
        code = club_code_with(code, kind->slots, slot, 0);
    }
    aClub["players"] = club_write_entries(squad);
    return ok;
}

// The cards of slots aFrom to aTo of a move code, sorted.
std::vector<int> group_cards(const std::string& aCode, int aFrom, int aTo)
{
    std::vector<int> cards;
    for (int slot = aFrom; slot < aTo; ++slot)
        cards.push_back(club_code_slot(aCode, slot));
    std::sort(cards.begin(), cards.end());
    return cards;
}

// 3005: "list" of "id:name:moves" entries; an empty name or move code keeps the stored
// one. A move code may only reorder the cards inside the attack and the defence group.
int save_changes(const game_text& aRequest, club_record& aClub)
{
    squad_list squad = club_read_entries(aClub["players"]);
    for (const auto& change : club_read_entries(aRequest.get("list")))
    {
        std::vector<std::string>* player = change.size() == 3 ? find_player(squad, number(change[0])) : nullptr;
        if (!player)
            return refused;
        const std::string& name = change[1];
        const std::string& moves = change[2];
        if (!game_text_is_plain(name, max_player_name))
            return bad;
        if (!moves.empty())
        {
            const std::string& stored = (*player)[field_moves];
            if (moves.size() != static_cast<size_t>(move_slots) * 2 ||
                moves.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
                return bad;
            if (group_cards(moves, 0, 5) != group_cards(stored, 0, 5) ||
                group_cards(moves, 5, 10) != group_cards(stored, 5, 10))
                return refused;
            (*player)[field_moves] = club_code_with(moves, move_slots, -1, 0);
        }
        if (!name.empty())
            (*player)[field_name] = name;
    }
    aClub["players"] = club_write_entries(squad);
    return ok;
}
// 3009: a doctor restores a player's form ("ptype" 1: form 70 or less becomes 100), a
// trainer raises it ("ptype" 0: form 70 to 149, +10, at most 150) or adds its XP patch
// ("ptype" 2, "pid" the patch: one per 25 experience, at most 10); each takes one use of
// the item "sid" (a doctor's second counter, a trainer's first for form and second for
// patches).
int use_item_in_club(const game_text& aRequest, club_record& aClub)
{
    const int kind = aRequest.number("ptype", -1);
    const int patch = aRequest.number("pid", -1);
    if (kind < 0 || kind > 2 || (kind == 2 && (patch < 1 || patch > 255)))
        return bad;
    squad_list squad = club_read_entries(aClub["players"]);
    std::vector<std::string>* player = find_player(squad, aRequest.number("playerid", 0));
    const char* list = kind == 1 ? "doctors" : "trainers";
    squad_list items = club_read_entries(aClub[list]);
    const int id = aRequest.number("sid", 0);
    const auto item = std::find_if(items.begin(), items.end(), [id](const std::vector<std::string>& aItem)
                                   { return aItem.size() == 6 && id > 0 && number(aItem[0]) == id; });
    if (!player || item == items.end())
        return refused;
    std::string& uses = (*item)[kind == 0 ? 4 : 5];
    int form = number((*player)[field_form]);
    if (form == 0)
        form = 100;
    if (number(uses) < 1)
        return refused;
    if (kind == 0)
    {
        if (form < 70 || form > 149)
            return refused;
        (*player)[field_form] = std::to_string(std::min(150, form + 10));
    }
    else if (kind == 1)
    {
        if (form > 70)
            return refused;
        (*player)[field_form] = "100";
    }
    else
    {
        if (player->size() <= field_xp)
            player->resize(field_xp + 1);
        std::string& code = (*player)[field_xp];
        int held = 0;
        while (held < xp_slots && club_code_slot(code, held) != 0)
            ++held;
        if (held >= std::min(xp_slots, number((*player)[field_experience]) / 25))
            return refused;
        code = club_code_with(code, xp_slots, held, patch);
    }
    uses = std::to_string(number(uses) - 1);
    aClub["players"] = club_write_entries(squad);
    aClub[list] = club_write_entries(items);
    return ok;
}
} // namespace

int club_use_item(const game_text& aRequest, club_record& aClub)
{
    return use_item_in_club(aRequest, aClub);
}

void add_squad_handlers(game_store& aStore, std::map<int, game_request_handler>& aHandlers)
{
    game_store* store = &aStore;
    aHandlers[3000] = [store](const game_text& r)
    { return club_signed_change(*store, r, [&](club_record& c, std::string& e) { return add_player(*store, r, c, e); }); };
    aHandlers[3002] = [store](const game_text& r)
    { return club_signed_change(*store, r, [&](club_record& c, std::string&) { return remove_player(*store, r, c); }); };
    aHandlers[2002] = [store](const game_text& r)
    { return club_signed_change(*store, r, [&](club_record& c, std::string&) { return stack_card(r, c); }); };
    aHandlers[2001] = [store](const game_text& r)
    { return club_signed_change(*store, r, [&](club_record& c, std::string&) { return slot_card(*store, r, c, true); }); };
    aHandlers[2003] = [store](const game_text& r)
    { return club_signed_change(*store, r, [&](club_record& c, std::string&) { return slot_card(*store, r, c, false); }); };
    aHandlers[3009] = [store](const game_text& r)
    { return club_signed_change(*store, r, [&](club_record& c, std::string&) { return club_use_item(r, c); }); };
    aHandlers[3005] = [store](const game_text& r)
    { return club_signed_change(*store, r, [&](club_record& c, std::string&) { return save_changes(r, c); }); };
}
