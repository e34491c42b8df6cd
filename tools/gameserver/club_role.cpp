// The club server: the club requests of the club screens. Each carries the account's
// "name" and "pwd"; a wrong pair gets error 2 and changes nothing. The record changes in
// one transaction, only as far as the request's reply says.
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"

#include <cstdlib>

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

namespace
{
// Runs aChange on the signed-in account's club; the reply is "error=N;" and, after a
// change, the changed record's keys that the reply names.
std::string signed_change(game_store& aStore, const game_text& aRequest,
                          const std::function<int(club_record&)>& aChange)
{
    if (aStore.log_in(aRequest.get("name"), aRequest.get("pwd"), nullptr) != game_store::ok)
        return game_error(game_store::wrong_login);
    int refusal = game_store::ok;
    const int outcome = aStore.change_club(aRequest.get("name"),
                                           [&](club_record& aClub)
                                           {
                                               refusal = aChange(aClub);
                                               return refusal == game_store::ok;
                                           });
    return game_error(outcome == game_store::refused ? refusal : outcome);
}

std::string save_formation(game_store& aStore, const game_text& aRequest)
{
    const std::string formation = aRequest.get("formation");
    const std::string tactic = aRequest.get("tactic");
    return signed_change(aStore, aRequest,
                         [&](club_record& aClub)
                         {
                             if (!game_valid_formation(formation) || !game_text_is_plain(tactic, 20))
                                 return static_cast<int>(game_store::bad_request);
                             aClub["formation"] = formation;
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

// The card kinds of the club requests ("cardtype" 0 to 9): the owned and removed count
// keys and the table with the buyback values ("" for kinds without one).
struct card_kind
{
    const char* owned;
    const char* removed;
    const char* table;
};
const card_kind card_kinds[] = {{"pcards", "prmv", "player"}, {"mcards", "mrmv", "move"},
                                {"bcards", "brmv", "bonus"},  {"dcards", "drmv", "doc"},
                                {"tcards", "trmv", "trainer"}, {"ccards", "crmv", "coach"},
                                {"bdcards", "bdrmv", "build"}, {"scards", "srmv", "sponsor"},
                                {"fdcards", "fdrmv", ""},      {"fcards", "frmv", ""}};

long long credits_of(club_record& aClub)
{
    return std::atoll(aClub["credits"].c_str());
}

// Adds aDelta to the count of card aId in the list aKey; false when it would leave 0..255.
bool change_count(club_record& aClub, const char* aKey, int aId, int aDelta)
{
    if (aId < 1 || aId > max_card_id)
        return false;
    std::vector<int> counts = game_read_counts(aClub[aKey]);
    const size_t index = static_cast<size_t>(aId - 1);
    if (counts.size() <= index)
        counts.resize(index + 1, 0);
    const int now = counts[index] + aDelta;
    if (now < 0 || now > 255)
        return false;
    counts[index] = now;
    aClub[aKey] = game_write_counts(counts);
    return true;
}

// 2004: one removed card back into the owned ones for its buyback value in credits.
std::string buy_back(game_store& aStore, const game_text& aRequest)
{
    const int kind = aRequest.number("cardtype", -1);
    const int id = aRequest.number("cardid", 0);
    const int price = aRequest.number("price", -1);
    return signed_change(aStore, aRequest,
                         [&](club_record& aClub)
                         {
                             if (kind < 0 || kind > 9 || aRequest.number("cardcnt", 0) != 1)
                                 return static_cast<int>(game_store::bad_request);
                             // The price is the table's, as the client reckons it.
                             const auto table = aStore.card_tables().buyback.find(card_kinds[kind].table);
                             if (table == aStore.card_tables().buyback.end() || table->second.count(id) == 0 ||
                                 table->second.at(id) != price || credits_of(aClub) < price ||
                                 !change_count(aClub, card_kinds[kind].removed, id, -1) ||
                                 !change_count(aClub, card_kinds[kind].owned, id, 1))
                                 return static_cast<int>(game_store::refused);
                             aClub["credits"] = std::to_string(credits_of(aClub) - price);
                             return static_cast<int>(game_store::ok);
                         });
}

// 4000: one more level of a building ("bid" 0 the player places, up to 44; 1 to 9 the
// staff and income buildings, up to 3), paid with credits ("cid" 0: the price the client
// reckons from the slot costs) or with an owned building card, which goes into use.
std::string upgrade(game_store& aStore, const game_text& aRequest)
{
    static const char* const level_keys[] = {"pmax", "dmax", "tmax", "cmax", "fdmax",
                                             "fmax", "wtrib", "otrib", "ztrib", "ntrib"};
    const int building = aRequest.number("bid", -1);
    const int card = aRequest.number("cid", -1);
    const int price = aRequest.number("price", -1);
    return signed_change(aStore, aRequest,
                         [&](club_record& aClub)
                         {
                             if (building < 0 || building > 9 || card < 0 || price < 0)
                                 return static_cast<int>(game_store::bad_request);
                             const char* key = level_keys[building];
                             const int level = aClub.count(key) ? std::atoi(aClub[key].c_str())
                                                                : (building == 0 ? 22 : 1);
                             if (level >= (building == 0 ? 44 : 3))
                                 return static_cast<int>(game_store::refused);
                             if (card == 0)
                             {
                                 if (credits_of(aClub) < price)
                                     return static_cast<int>(game_store::refused);
                                 aClub["credits"] = std::to_string(credits_of(aClub) - price);
                             }
                             else if (!change_count(aClub, "bdcards", card, -1) ||
                                      !change_count(aClub, "bused", card, 1))
                                 return static_cast<int>(game_store::refused);
                             aClub[key] = std::to_string(level + 1);
                             return static_cast<int>(game_store::ok);
                         });
}

// Requests whose record changes are not modelled yet: checked and answered.
std::string acknowledged(game_store& aStore, const game_text& aRequest)
{
    return signed_change(aStore, aRequest, [](club_record&) { return static_cast<int>(game_store::ok); });
}
} // namespace

std::map<int, game_request_handler> club_handlers(game_store& aStore)
{
    game_store* store = &aStore;
    std::map<int, game_request_handler> handlers;
    handlers[1004] = [store](const game_text& r) { return club_profile(*store, r); };
    handlers[1005] = [store](const game_text& r) { return save_formation(*store, r); };
    handlers[2004] = [store](const game_text& r) { return buy_back(*store, r); };
    handlers[4000] = [store](const game_text& r) { return upgrade(*store, r); };
    for (int id : {2001, 2002, 2003, 3000, 3002, 3005, 3009, 5000, 5001, 5100, 5101, 5200, 5201, 5202, 5300, 5301})
        handlers[id] = [store](const game_text& r) { return acknowledged(*store, r); };
    return handlers;
}

peer_script club_script(game_store& aStore, int aMinVersion)
{
    return game_request_script("club", club_handlers(aStore), aMinVersion);
}
