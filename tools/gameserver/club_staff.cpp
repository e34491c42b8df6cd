// The staff and sponsor requests of the club server: doctors (5000, 5001) and trainers
// (5100, 5101) are items of their own id made from an owned card, coaches (5200-5202) and
// sponsors (5300, 5301) fill numbered slots. A card that leaves is recorded as removed
// when it has a buyback value, as the client records it.
#include "tools/gameserver/club_edit.h"
#include "tools/gameserver/game_requests.h"

#include <algorithm>
#include <cstdlib>

namespace
{
const int ok = game_store::ok;
const int bad = game_store::bad_request;
const int refused = game_store::refused;
const int coach_slots = 3;
const int sponsor_slots = 4;

int capacity(club_record& aClub, const char* aKey)
{
    return aClub.count(aKey) ? game_int(aClub[aKey], 1) : 1;
}

// Doctors and trainers: the list key, its building level, the card counts and the table.
struct staff_kind
{
    const char* list;
    const char* level;
    const char* owned;
    const char* removed;
    const char* table;
};
const staff_kind doctors = {"doctors", "dmax", "dcards", "drmv", "doc"};
const staff_kind trainers = {"trainers", "tmax", "tcards", "trmv", "trainer"};

// 5000/5100: an owned card becomes a new item ("id:card:0:0:0:0"), its id one above every
// doctor's and trainer's id; the reply names it.
int add_item(game_store& aStore, const staff_kind& aKind, const game_text& aRequest, club_record& aClub,
             std::string& aExtra)
{
    const int card = aRequest.number("cardid", 0);
    if (club_buyback(aStore, aKind.table, card) < 0)
        return bad;
    auto items = club_read_entries(aClub[aKind.list]);
    if (static_cast<int>(items.size()) >= capacity(aClub, aKind.level) ||
        !club_change_count(aClub, aKind.owned, card, -1))
        return refused;
    int id = 0;
    for (const char* list : {doctors.list, trainers.list})
        for (const auto& item : club_read_entries(aClub[list]))
            id = std::max(id, game_int(item[0]));
    ++id;
    items.push_back({std::to_string(id), std::to_string(card), "0", "0", "0", "0"});
    aClub[aKind.list] = club_write_entries(items);
    aExtra = "id=" + std::to_string(id) + ";";
    return ok;
}

// 5001/5101: the item "slotid" leaves the list.
int remove_item(game_store& aStore, const staff_kind& aKind, const game_text& aRequest, club_record& aClub)
{
    const int id = aRequest.number("slotid", 0);
    auto items = club_read_entries(aClub[aKind.list]);
    const auto item = std::find_if(items.begin(), items.end(), [id](const std::vector<std::string>& aItem)
                                   { return aItem.size() == 6 && id > 0 && game_int(aItem[0]) == id; });
    if (item == items.end())
        return refused;
    const int card = game_int((*item)[1]);
    if (club_buyback(aStore, aKind.table, card) > 0)
        club_record_removed(aClub, aKind.removed, card);
    items.erase(item);
    aClub[aKind.list] = club_write_entries(items);
    return ok;
}

// Coaches and sponsors: the code key, its slots, the usable slots, counts and table.
struct slot_kind
{
    const char* code;
    int slots;
    const char* level; // null: every slot is usable
    const char* owned;
    const char* removed;
    const char* table;
};
const slot_kind coaches = {"coaches", coach_slots, "cmax", "ccards", "crmv", "coach"};
const slot_kind sponsors = {"sponsors", sponsor_slots, nullptr, "scards", "srmv", "sponsor"};

int usable_slots(const slot_kind& aKind, club_record& aClub)
{
    return aKind.level ? std::min(aKind.slots, capacity(aClub, aKind.level)) : aKind.slots;
}

// 5200/5300: an owned card into an empty usable slot; 5201/5301: the named card out of its
// slot.
int slot_card(game_store& aStore, const slot_kind& aKind, const game_text& aRequest, club_record& aClub, bool aPut)
{
    const int slot = aRequest.number("slotid", -1);
    const int card = aRequest.number("cardid", 0);
    if (slot < 0 || slot >= aKind.slots || club_buyback(aStore, aKind.table, card) < 0)
        return bad;
    const std::string code = aClub[aKind.code];
    if (aPut)
    {
        if (slot >= usable_slots(aKind, aClub) || club_code_slot(code, slot) != 0 ||
            !club_change_count(aClub, aKind.owned, card, -1))
            return refused;
        aClub[aKind.code] = club_code_with(code, aKind.slots, slot, card);
        return ok;
    }
    if (club_code_slot(code, slot) != card)
        return refused;
    if (club_buyback(aStore, aKind.table, card) > 0)
        club_record_removed(aClub, aKind.removed, card);
    aClub[aKind.code] = club_code_with(code, aKind.slots, slot, 0);
    return ok;
}

// 5202: a new order of the coaches: the same cards, only in usable slots.
int order_coaches(const game_text& aRequest, club_record& aClub)
{
    const std::string order = aRequest.get("cards");
    if (order.size() != static_cast<size_t>(coach_slots) * 2 ||
        order.find_first_not_of("0123456789ABCDEFabcdef") != std::string::npos)
        return bad;
    std::vector<int> now;
    std::vector<int> wanted;
    for (int slot = 0; slot < coach_slots; ++slot)
    {
        now.push_back(club_code_slot(aClub["coaches"], slot));
        wanted.push_back(club_code_slot(order, slot));
        if (wanted.back() != 0 && slot >= usable_slots(coaches, aClub))
            return refused;
    }
    std::sort(now.begin(), now.end());
    std::sort(wanted.begin(), wanted.end());
    if (now != wanted)
        return refused;
    aClub["coaches"] = club_code_with(order, coach_slots, -1, 0);
    return ok;
}
} // namespace

void add_staff_handlers(game_store& aStore, std::map<int, game_request_handler>& aHandlers)
{
    game_store* store = &aStore;
    for (const auto& staff : {std::make_pair(5000, &doctors), std::make_pair(5100, &trainers)})
    {
        const staff_kind* kind = staff.second;
        aHandlers[staff.first] = [store, kind](const game_text& r)
        {
            return club_signed_change(*store, r,
                                      [&](club_record& c, std::string& e) { return add_item(*store, *kind, r, c, e); });
        };
        aHandlers[staff.first + 1] = [store, kind](const game_text& r)
        {
            return club_signed_change(*store, r,
                                      [&](club_record& c, std::string&) { return remove_item(*store, *kind, r, c); });
        };
    }
    for (const auto& slots : {std::make_pair(5200, &coaches), std::make_pair(5300, &sponsors)})
    {
        const slot_kind* kind = slots.second;
        aHandlers[slots.first] = [store, kind](const game_text& r)
        {
            return club_signed_change(*store, r,
                                      [&](club_record& c, std::string&) { return slot_card(*store, *kind, r, c, true); });
        };
        aHandlers[slots.first + 1] = [store, kind](const game_text& r)
        {
            return club_signed_change(*store, r,
                                      [&](club_record& c, std::string&) { return slot_card(*store, *kind, r, c, false); });
        };
    }
    aHandlers[5202] = [store](const game_text& r)
    { return club_signed_change(*store, r, [&](club_record& c, std::string&) { return order_coaches(r, c); }); };
}
