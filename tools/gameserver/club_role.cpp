// The club server: the club requests of the club screens. Each carries the account's
// "name" and "pwd"; a wrong pair gets error 2 and changes nothing. The record changes in
// one transaction, only as far as the request's reply says.
#include "tools/gameserver/club_edit.h"
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"

#include <cstdlib>
#include <sstream>

// Accepts digits and commas only, up to 200 characters. Thirteen commas make fourteen fields;
// twelve or fourteen commas are refused. The empty text passes too, so save_formation can store an
// empty formation.
bool game_valid_formation(const std::string& aText)
{
    if (aText.size() > 200)
        return false;
    int commas = 0;
    for (char c : aText)
    {
        if (c == ',')
            ++commas;
        else if (c < '0' || c > '9')
            return false;
    }
    return aText.empty() || commas == 13;
}

// Runs aChange on the signed-in account's club; the reply is "error=N;" and, after a
// change, what the change adds.
std::string club_signed_change(game_store& aStore, const game_text& aRequest,
                               const std::function<int(club_record&, std::string&)>& aChange)
{
    // The null pointer says that no club record is wanted, only the check of the pair. Whatever
    // the reason for a failure, the reply is the same error.
    if (aStore.log_in(aRequest.get("name"), aRequest.get("pwd"), nullptr) != game_store::ok)
        return game_error(game_store::wrong_login);
    // The callback can only tell the store yes or no, so the change's own error number is carried
    // out through this variable.
    int refusal = game_store::ok;
    std::string extra;
    const int outcome = aStore.change_club(aRequest.get("name"),
                                           [&](club_record& aClub)
                                           {
                                               // Clearing at the start of each run keeps text from
                                               // an earlier run out of the reply, should the store
                                               // call the change more than once.
                                               extra.clear();
                                               refusal = aChange(aClub, extra);
                                               return refusal == game_store::ok;
                                           });
    if (outcome == game_store::ok)
        return game_error(outcome) + extra;
    // When the store reports refused, the number given by the change takes its place; another
    // failure of the store is passed on as it is. If buy_back answers bad_request, for example,
    // the client sees that and not the general refusal.
    return game_error(outcome == game_store::refused ? refusal : outcome);
}

// The request's "cardtype" is the index into this table, so rows must not be moved: type 3 means
// "dcards", "drmv" and the kind "doc".
const club_card_kind club_card_kinds[10] = {
    {"pcards", "prmv", "player"}, {"mcards", "mrmv", "move"},     {"bcards", "brmv", "bonus"},
    {"dcards", "drmv", "doc"},    {"tcards", "trmv", "trainer"},  {"ccards", "crmv", "coach"},
    {"bdcards", "bdrmv", "build"}, {"scards", "srmv", "sponsor"}, {"fdcards", "fdrmv", ""},
    {"fcards", "frmv", ""}};

long long club_credits(club_record& aClub)
{
    // A record whose credits are empty or do not start with a number counts as having 0.
    return std::atoll(aClub["credits"].c_str());
}

int club_buyback(const game_store& aStore, const char* aKind, int aId)
{
    // Both lookups use find, so a kind or card that is not listed gives -1, which cannot be
    // confused with a card whose listed value is 0.
    const auto& tables = aStore.card_tables().buyback;
    const auto table = tables.find(aKind);
    if (table == tables.end())
        return -1;
    const auto card = table->second.find(aId);
    return card == table->second.end() ? -1 : card->second;
}

int club_count(club_record& aClub, const char* aKey, int aId)
{
    const std::vector<int> counts = game_read_counts(aClub[aKey]);
    // Card ids start at 1 and list positions at 0, so card 5 is read from position 4. An id below
    // 1 or past the end of the list counts as 0.
    return aId >= 1 && static_cast<size_t>(aId) <= counts.size() ? counts[static_cast<size_t>(aId - 1)] : 0;
}

// Works on a copy of the list and writes it back only after the new count has passed the range
// test, so false means the record is unchanged.
bool club_change_count(club_record& aClub, const char* aKey, int aId, int aDelta)
{
    // The upper limit also bounds how far the list can grow below.
    if (aId < 1 || aId > max_card_id)
        return false;
    std::vector<int> counts = game_read_counts(aClub[aKey]);
    const size_t index = static_cast<size_t>(aId - 1);
    // Cards past the end of the list have a count of 0. Adding card 6 to a list of three extends
    // it to six entries, with zeros at positions 3 and 4 and then a 1 at position 5.
    if (counts.size() <= index)
        counts.resize(index + 1, 0);
    const int now = counts[index] + aDelta;
    if (now < 0 || now > 255)
        return false;
    counts[index] = now;
    aClub[aKey] = game_write_counts(counts);
    return true;
}

void club_record_removed(club_record& aClub, const char* aKey, int aId)
{
    // A count of 249 still rises to 250, and from there it stays. An id outside the card range
    // reads as 0 here, but club_change_count then turns it down, so nothing is recorded.
    if (club_count(aClub, aKey, aId) < 250)
        club_change_count(aClub, aKey, aId, 1);
}

// In "0A1FB0", slot 2 starts at character 4 and holds "B0", which is 176. A slot that is negative
// or past the end reads as 0, the same as an empty one.
int club_code_slot(const std::string& aCode, int aSlot)
{
    const size_t at = static_cast<size_t>(aSlot) * 2;
    if (aSlot < 0 || at + 2 > aCode.size())
        return 0;
    char* end = nullptr;
    const std::string pair = aCode.substr(at, 2);
    const long id = std::strtol(pair.c_str(), &end, 16);
    // Both characters must have been used up: for "1G" strtol stops after the 1, and the slot
    // counts as empty instead of as card 1.
    return end == pair.c_str() + 2 ? static_cast<int>(id) : 0;
}

// Rebuilds the whole code instead of patching it, so a short code is filled with "00", pairs past
// aSlots are dropped and digits come out in upper case. With the code "0A", 3 slots, slot 2 and id
// 31, the result is "0A001F".
std::string club_code_with(const std::string& aCode, int aSlots, int aSlot, int aId)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string code;
    for (int i = 0; i < aSlots; ++i)
    {
        const int id = i == aSlot ? aId : club_code_slot(aCode, i);
        // The high digit comes first: 31 is 1 * 16 + 15, giving '1' and then 'F'. Only the low
        // eight bits are written, so ids have to lie in 0 to 255.
        code += digits[(id >> 4) & 15];
        code += digits[id & 15];
    }
    return code;
}

// "7:2,9" gives two entries, {"7", "2"} and {"9"}. An empty text gives no entries, and an empty
// stretch between two commas gives an entry with one empty field.
std::vector<std::vector<std::string>> club_read_entries(const std::string& aText)
{
    std::vector<std::vector<std::string>> entries;
    std::stringstream list(aText);
    std::string entry;
    while (!aText.empty() && std::getline(list, entry, ','))
    {
        std::vector<std::string> fields;
        size_t from = 0;
        // The first search starts at 0, the later ones behind the last colon. The field is stored
        // before the test for the end, so the last field is kept even when empty: "7:" gives "7"
        // and "".
        for (size_t colon = entry.find(':'); ; colon = entry.find(':', from))
        {
            fields.push_back(entry.substr(from, colon == std::string::npos ? std::string::npos : colon - from));
            if (colon == std::string::npos)
                break;
            from = colon + 1;
        }
        entries.push_back(fields);
    }
    return entries;
}

// The reverse of club_read_entries. Nothing is escaped, so a field that contains ',' or ':' would
// be split when the text is read again.
std::string club_write_entries(const std::vector<std::vector<std::string>>& aEntries)
{
    std::string text;
    for (size_t e = 0; e < aEntries.size(); ++e)
    {
        if (e)
            text += ",";
        for (size_t f = 0; f < aEntries[e].size(); ++f)
            text += (f ? ":" : "") + aEntries[e][f];
    }
    return text;
}

namespace
{
// For changes that add nothing to the reply: the extra text is left empty, so the client gets only
// the error number.
std::string signed_change(game_store& aStore, const game_text& aRequest,
                          const std::function<int(club_record&)>& aChange)
{
    return club_signed_change(aStore, aRequest, [&](club_record& aClub, std::string&) { return aChange(aClub); });
}

std::string save_formation(game_store& aStore, const game_text& aRequest)
{
    const std::string formation = aRequest.get("formation");
    const std::string tactic = aRequest.get("tactic");
    return signed_change(aStore, aRequest,
                         [&](club_record& aClub)
                         {
                             // The check sits inside the change and so runs after the sign-in; a
                             // wrong pair gets the log-in error even when the formation is bad
                             // too. Both texts are checked before either is stored.
                             if (!game_valid_formation(formation) || !game_text_is_plain(tactic, 20))
                                 return static_cast<int>(game_store::bad_request);
                             aClub["formation"] = formation;
                             // An empty or absent tactic keeps the stored one, whereas the
                             // formation is always replaced.
                             if (!tactic.empty())
                                 aClub["tactic"] = tactic;
                             return static_cast<int>(game_store::ok);
                         });
}

std::string club_profile(game_store& aStore, const game_text& aRequest)
{
    const std::string shirt = aRequest.get("shirt");
    return signed_change(aStore, aRequest,
                         [&](club_record& aClub)
                         {
                             // A request without a shirt is no error; it changes nothing and is
                             // answered with ok. The default of -1 lies outside the allowed 0 to
                             // 99.
                             if (!shirt.empty())
                             {
                                 const int value = aRequest.number("shirt", -1);
                                 if (value < 0 || value > 99)
                                     return static_cast<int>(game_store::bad_request);
                                 aClub["shirt"] = std::to_string(value);
                             }
                             return static_cast<int>(game_store::ok);
                         });
}

// 2004: one removed card back into the owned ones for its buyback value in credits.
std::string buy_back(game_store& aStore, const game_text& aRequest)
{
    // The defaults -1 for the kind and 0 for the card lie outside the valid ranges, so a request
    // that leaves out one of these fields is turned down in the change.
    const int kind = aRequest.number("cardtype", -1);
    const int id = aRequest.number("cardid", 0);
    const int price = aRequest.number("price", -1);
    return signed_change(aStore, aRequest,
                         [&](club_record& aClub)
                         {
                             if (kind < 0 || kind > 9 || aRequest.number("cardcnt", 0) != 1)
                                 return static_cast<int>(game_store::bad_request);
                             // The price is the table's, as the client reckons it.
                             const auto table = aStore.card_tables().buyback.find(club_card_kinds[kind].table);
                             // The order matters: count(id) guards at(id), which would throw for a
                             // card that is not listed, and the counts move only once price and
                             // credits have passed. If the owned count is already 255, the removed
                             // card has been taken off by then, but the refusal drops that change
                             // with the rest.
                             if (table == aStore.card_tables().buyback.end() || table->second.count(id) == 0 ||
                                 table->second.at(id) != price || club_credits(aClub) < price ||
                                 !club_change_count(aClub, club_card_kinds[kind].removed, id, -1) ||
                                 !club_change_count(aClub, club_card_kinds[kind].owned, id, 1))
                                 return static_cast<int>(game_store::refused);
                             // With 1000 credits and a price of 120, the club keeps 880, its
                             // removed count falls by one and its owned count rises by one.
                             aClub["credits"] = std::to_string(club_credits(aClub) - price);
                             return static_cast<int>(game_store::ok);
                         });
}

// 4000: one more level of a building ("bid" 0 the player places, up to 44; 1 to 9 the
// staff and income buildings, up to 3), paid with credits ("cid" 0) at the slot-cost table's
// price of that level, which the request's "price" must name, or with an owned expansion card
// made for that building, which goes into use.
std::string upgrade(game_store& aStore, const game_text& aRequest)
{
    // The request's "bid" is the index, so the rows must keep their order. The first text is the
    // key of the level in the club record, the second the building's name in the slot-cost and
    // expansion-card tables.
    static const struct
    {
        const char* level;
        const char* name;
    } buildings[] = {{"pmax", "PLAYER"},   {"dmax", "DOCTOR"},      {"tmax", "TRAINER"}, {"cmax", "COACH"},
                     {"fdmax", "FOODDRINKS"}, {"fmax", "FANSHOP"}, {"wtrib", "TRIB_W"}, {"otrib", "TRIB_O"},
                     {"ztrib", "TRIB_Z"},  {"ntrib", "TRIB_N"}};
    const int building = aRequest.number("bid", -1);
    const int card = aRequest.number("cid", -1);
    const int price = aRequest.number("price", -1);
    return signed_change(aStore, aRequest,
                         [&](club_record& aClub)
                         {
                             // Absent fields come in as -1 and fail here. The price must therefore
                             // be present even when a card pays, although only the credit branch
                             // compares it.
                             if (building < 0 || building > 9 || card < 0 || price < 0)
                                 return static_cast<int>(game_store::bad_request);
                             const char* key = buildings[building].level;
                             // A building without a stored level starts at 22 for building 0 and
                             // at 1 for the others.
                             const int level = aClub.count(key) ? std::atoi(aClub[key].c_str())
                                                                : (building == 0 ? 22 : 1);
                             // Each request adds a single level, so stopping at the limit itself
                             // keeps the stored level from passing 44 or 3.
                             if (level >= (building == 0 ? 44 : 3))
                                 return static_cast<int>(game_store::refused);
                             const game_card_tables& tables = aStore.card_tables();
                             if (card == 0)
                             {
                                 const auto costs = tables.slot_price.find(buildings[building].name);
                                 // The price looked up is that of the level to be reached: at
                                 // level 22 it is the entry for 23. A level without an entry is
                                 // refused and not given away for 0 credits.
                                 const bool priced = costs != tables.slot_price.end() &&
                                                     costs->second.count(level + 1) != 0;
                                 const int cost = priced ? costs->second.at(level + 1) : 0;
                                 if (!priced || price != cost || club_credits(aClub) < cost)
                                     return static_cast<int>(game_store::refused);
                                 aClub["credits"] = std::to_string(club_credits(aClub) - cost);
                             }
                             else
                             {
                                 const auto slot = tables.build_slot.find(card);
                                 // The card must be made for this very building. It then moves
                                 // from the owned count to the one in use; if the second step
                                 // fails, the refusal also drops the first.
                                 if (slot == tables.build_slot.end() || slot->second != buildings[building].name ||
                                     !club_change_count(aClub, "bdcards", card, -1) ||
                                     !club_change_count(aClub, "bused", card, 1))
                                     return static_cast<int>(game_store::refused);
                             }
                             // Both ways of paying meet here, and each has returned already if it
                             // could not pay, so the level rises only after payment.
                             aClub[key] = std::to_string(level + 1);
                             return static_cast<int>(game_store::ok);
                         });
}

} // namespace

std::map<int, game_request_handler> club_handlers(game_store& aStore)
{
    // The lambdas capture this pointer by value. Capturing the reference parameter would tie them
    // to this call, while the pointer stays good as long as the store itself lives.
    game_store* store = &aStore;
    std::map<int, game_request_handler> handlers;
    handlers[2004] = [store](const game_text& r) { return buy_back(*store, r); };
    handlers[4000] = [store](const game_text& r) { return upgrade(*store, r); };
    add_squad_handlers(aStore, handlers);
    add_staff_handlers(aStore, handlers);
    return handlers;
}

void add_account_club_handlers(game_store& aStore, std::map<int, game_request_handler>& aHandlers)
{
    game_store* store = &aStore;
    aHandlers[1004] = [store](const game_text& r) { return club_profile(*store, r); };
    aHandlers[1005] = [store](const game_text& r) { return save_formation(*store, r); };
    // Building upgrades are answered on the account server as well as on the club server, through
    // the same function, so the rules and prices cannot differ between the two.
    aHandlers[4000] = [store](const game_text& r) { return upgrade(*store, r); };
}

peer_script club_script(game_store& aStore, int aMinVersion)
{
    return game_request_script("club", club_handlers(aStore), aMinVersion);
}
