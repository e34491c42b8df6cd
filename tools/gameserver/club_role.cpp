// The club server: the club requests of the club screens. Each carries the account's
// "name" and "pwd"; a wrong pair gets error 2 and changes nothing. The record changes in
// one transaction, only as far as the request's reply says.
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"

namespace
{
// The line-up text: 14 places (player ids, an empty place allowed) separated by ','.
bool valid_formation(const std::string& aText)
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
                             if (!valid_formation(formation) || !game_text_is_plain(tactic, 20))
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
    for (int id : {2001, 2002, 2003, 2004, 3000, 3002, 3005, 3009, 4000, 5000, 5001, 5100, 5101, 5200, 5201, 5202,
                   5300, 5301})
        handlers[id] = [store](const game_text& r) { return acknowledged(*store, r); };
    return handlers;
}

peer_script club_script(game_store& aStore)
{
    return game_request_script("club", club_handlers(aStore));
}
