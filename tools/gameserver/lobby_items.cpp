// What a lobby answers about clubs outside matches: another club's record for the lobby's
// inspect page (700 -> 701: "error", "name", then the record as the log-in carries it; a
// club that is not in this lobby gets error 4) and the power chips, the doctor's and
// trainer's items a club uses on a squad player while in the lobby (604 -> 604: "vorm" a
// trainer's form boost, "blessure" a doctor, "xp" with "xppatchid" a trainer's XP patch,
// each with "target" the player; the same rules and store change as request 3009).
#include "tools/gameserver/game_transport.h"
#include "tools/gameserver/club_edit.h"
#include "tools/gameserver/game_text.h"
#include "tools/gameserver/lobby_state.h"

namespace
{
const size_t max_request = 1024;
} // namespace

bool lobby_chip_item_request(const game_text& aChip, game_text& aOut)
{
    const char* keys[3] = {"vorm", "blessure", "xp"};
    int kind = -1;
    for (int k = 0; k < 3; ++k)
        if (aChip.has(keys[k]))
        {
            if (kind != -1)
                return false;
            kind = k;
        }
    if (kind < 0 || !aChip.has("target") || (kind == 2 && !aChip.has("xppatchid")))
        return false;
    aOut.values["ptype"] = std::to_string(kind);
    aOut.values["sid"] = aChip.get(keys[kind]);
    aOut.values["playerid"] = aChip.get("target");
    if (kind == 2)
        aOut.values["pid"] = aChip.get("xppatchid");
    return true;
}

peer_steps lobby_inspect(game_store& aStore, lobby_state& aState, const peer_frame& aFrame)
{
    game_text request;
    if (aFrame.body.size() > max_request || !request.parse(aFrame.text(false)))
        return {peer_step::frame(701, game_error(game_store::bad_request))};
    const std::string name = request.get("name");
    club_record club;
    if (!game_text_is_plain(name, 32) || lobby_connection_of(aState, name) < 0 || !aStore.club(name, club))
        return {peer_step::frame(701, game_reply().add("error", game_store::unknown_name).add("name", name).text())};
    game_log("lobby inspect " + lobby_name_of(aState, aFrame.connection) + " -> " + name);
    return {peer_step::frame(701, game_reply().add("error", 0).add("name", name).text() + game_store::club_text(club))};
}

bool lobby_power_chip(game_store& aStore, lobby_state& aState, const peer_frame& aFrame, peer_steps& aOut)
{
    if (aFrame.type != 604)
        return false;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        // In a match 604 is one of the result texts.
        if (aState.opponent.count(aFrame.connection) != 0)
            return false;
    }
    game_text chip;
    game_text use;
    if (aFrame.body.size() > max_request || !chip.parse(aFrame.text(false)) || !lobby_chip_item_request(chip, use))
    {
        aOut = {peer_step::frame(604, game_error(game_store::bad_request))};
        return true;
    }
    const std::string name = lobby_name_of(aState, aFrame.connection);
    int outcome = game_store::ok;
    const int stored = aStore.change_club(name,
                                          [&](club_record& aClub)
                                          {
                                              outcome = club_use_item(use, aClub);
                                              return outcome == game_store::ok;
                                          });
    const int error = outcome != game_store::ok ? outcome : stored;
    game_log("lobby power chip " + name + " " + aFrame.text(false) + (error == 0 ? "" : " refused"));
    aOut = {peer_step::frame(604, game_error(error))};
    return true;
}
