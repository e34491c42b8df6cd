#pragma once

// Helpers of the club requests that change the stored club record: the signed-in change
// in one transaction, card counts, the players list and the two-digit card codes.

#include "tools/gameserver/game_store.h"
#include "tools/gameserver/game_text.h"

#include <functional>
#include <string>
#include <vector>

// Runs aChange on the club of the request's "name" after checking "pwd" (error 2 when the
// pair is wrong); aChange answers game_store::ok to keep its change, anything else to drop
// it (that value is the reply's error). The reply is "error=N;" followed, on success, by
// what aChange left in aExtra.
std::string club_signed_change(game_store& aStore, const game_text& aRequest,
                               const std::function<int(club_record&, std::string& aExtra)>& aChange);

// The card kinds of the club requests ("cardtype" 0 to 9): the owned and removed count
// keys and the card table's kind ("" for kinds without one).
struct club_card_kind
{
    const char* owned;
    const char* removed;
    const char* table;
};
extern const club_card_kind club_card_kinds[10];

long long club_credits(club_record& aClub);
// A card's buyback value in our tables (aKind a table kind: "player", "move", ...); -1 for
// a card or kind without one.
int club_buyback(const game_store& aStore, const char* aKind, int aId);
// Adds aDelta to the count of card aId in the list aKey; false when it would leave 0..255.
bool club_change_count(club_record& aClub, const char* aKey, int aId, int aDelta);
int club_count(club_record& aClub, const char* aKey, int aId);
// Records one more removed card in aKey as the client does: only while fewer than 250 are
// recorded.
void club_record_removed(club_record& aClub, const char* aKey, int aId);

// Card codes: two upper-case hexadecimal digits per slot, "00" an empty slot.
int club_code_slot(const std::string& aCode, int aSlot);
// aCode padded to aSlots pairs with aSlot set to aId.
std::string club_code_with(const std::string& aCode, int aSlots, int aSlot, int aId);

// A list of entries separated by ',' whose fields are separated by ':' ("players",
// "doctors", "trainers").
std::vector<std::vector<std::string>> club_read_entries(const std::string& aText);
std::string club_write_entries(const std::vector<std::vector<std::string>>& aEntries);

// A doctor's or trainer's item used on a squad player ("ptype" 0 trainer form, 1 doctor, 2
// trainer XP patch "pid"; "sid" the item, "playerid" the player), as request 3009 and the
// lobby's power chips (604) use it: ok, or the error that leaves the record unchanged.
int club_use_item(const game_text& aRequest, club_record& aClub);
