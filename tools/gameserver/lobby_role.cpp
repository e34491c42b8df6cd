// The lobby server: log-in and loading (0/1, 100/101, 110/111, 10/11), chat (200) to
// every other club in the lobby in the order received, challenges (500 -> 501 and 510,
// 510 back as a decline -> 520, 520 as the acceptance -> 530 match start to both) and the
// match relay: once a match has started, the in-match messages (negative ids) of one
// side go to the other unchanged and in order, and the result texts (600 to 604) are
// stored. A club that disconnects leaves the lobby; its opponent is told nothing more.
#include "tests/peers/peer_server.h"
#include "tools/gameserver/game_text.h"
#include "tools/gameserver/lobby_state.h"

namespace
{
peer_steps log_in(game_store& aStore, lobby_state& aState, const peer_frame& aFrame)
{
    game_text request;
    club_record club;
    if (!request.parse(aFrame.text(true)) ||
        aStore.log_in(request.get("name"), request.get("pwd"), &club) != game_store::ok)
        return {peer_step::frame(1, game_error(game_store::wrong_login)), peer_step::close()};
    const std::string name = request.get("name");
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        if (aState.connections.count(name) != 0)
            return {peer_step::frame(1, game_error(game_store::refused)), peer_step::close()};
        aState.names[aFrame.connection] = name;
        aState.connections[name] = aFrame.connection;
    }
    return {peer_step::frame(1, game_reply()
                                    .add("error", 0)
                                    .add("pricetype", 2)
                                    .add("price", 100)
                                    .add("pprc", 10)
                                    .add("pfix", 5)
                                    .add("credits", club["credits"])
                                    .text())};
}

std::string player_list(game_store& aStore, lobby_state& aState)
{
    std::vector<std::string> names;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        for (const auto& entry : aState.connections)
            names.push_back(entry.first);
    }
    std::string list;
    for (const std::string& name : names)
    {
        club_record club;
        aStore.club(name, club);
        list += (list.empty() ? "" : ",") + name + ":" + (club["rank"].empty() ? "1" : club["rank"]) + ":0:0:1:0";
    }
    return list;
}

peer_steps challenge(game_store& aStore, lobby_state& aState, const peer_frame& aFrame)
{
    game_text request;
    const std::string challenger = lobby_name_of(aState, aFrame.connection);
    if (challenger.empty() || !request.parse(aFrame.body))
        return {peer_step::frame(501, game_error(game_store::bad_request))};
    const std::string challenged = request.get("name");
    const int target = lobby_connection_of(aState, challenged);
    club_record club;
    if (target < 0 || challenged == challenger || !aStore.club(challenged, club))
        return {peer_step::frame(501, game_error(game_store::unknown_name))};
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        aState.challenger_of[challenged] = challenger;
    }
    lobby_send_to(aState, target, 510, "name=" + challenger + ";");
    return {peer_step::frame(
        501, game_reply().add("error", 0).add("name", challenged).add("rank", club["rank"]).add("ecnt", 0).text())};
}

std::string take_challenger(lobby_state& aState, const std::string& aChallenged)
{
    std::lock_guard<std::mutex> guard(aState.lock);
    const auto found = aState.challenger_of.find(aChallenged);
    if (found == aState.challenger_of.end())
        return std::string();
    const std::string challenger = found->second;
    aState.challenger_of.erase(found);
    return challenger;
}

peer_steps answer(game_store& aStore, lobby_state& aState, const peer_frame& aFrame)
{
    game_text request;
    const std::string challenged = lobby_name_of(aState, aFrame.connection);
    const std::string challenger = take_challenger(aState, challenged);
    if (challenger.empty() || !request.parse(aFrame.body) || request.get("name") != challenger)
        return {};
    club_record mine;
    club_record theirs;
    const int other = lobby_connection_of(aState, challenger);
    if (other < 0 || !aStore.club(challenged, mine) || !aStore.club(challenger, theirs))
        return {};
    // The challenged side's line-up and tactic for this match are the ones it answered with.
    const std::string formation = request.get("formation");
    const std::string tactic = request.get("tactic");
    if (!formation.empty() && formation.size() < 200 && formation.find_first_not_of("0123456789,") == std::string::npos)
        mine["formation"] = formation;
    if (!tactic.empty() && game_text_is_plain(tactic, 20))
        mine["tactic"] = tactic;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        aState.opponent[other] = aFrame.connection;
        aState.opponent[aFrame.connection] = other;
    }
    game_log("lobby match " + challenger + " v " + challenged);
    lobby_send_to(aState, other, 530, "team=1;name=" + challenged + ";" + game_store::club_text(mine));
    lobby_send_to(aState, aFrame.connection, 530, "team=2;name=" + challenger + ";" + game_store::club_text(theirs));
    return {};
}

peer_steps decline(lobby_state& aState, const peer_frame& aFrame)
{
    const std::string challenger = take_challenger(aState, lobby_name_of(aState, aFrame.connection));
    if (!challenger.empty())
        lobby_send_to(aState, lobby_connection_of(aState, challenger), 520, "");
    return {};
}

peer_steps chat(lobby_state& aState, const peer_frame& aFrame)
{
    const std::string sender = lobby_name_of(aState, aFrame.connection);
    game_text line;
    if (sender.empty() || aFrame.body.size() > 1024 || !line.parse(aFrame.body) || line.get("txt").empty())
        return {};
    // The sender is the club of the connection, whatever the line claims.
    const std::string body = game_reply().add("from", sender).add("txt", line.get("txt")).text();
    aState.chat.queue(aFrame.connection, peer_frame_bytes(200, body));
    return {};
}

// In-match messages and results: to the opponent as they came.
peer_steps relay(game_store& aStore, lobby_state& aState, const peer_frame& aFrame)
{
    int other = -1;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        const auto found = aState.opponent.find(aFrame.connection);
        if (found != aState.opponent.end())
            other = found->second;
    }
    if (other < 0)
        return {};
    if (aFrame.type >= 600 && aFrame.type <= 604)
    {
        if (aFrame.body.size() <= 4096)
            aStore.add_result(lobby_name_of(aState, aFrame.connection), lobby_name_of(aState, other),
                              std::to_string(aFrame.type) + ":" + aFrame.text(false));
        return {};
    }
    if (aFrame.type < 0)
        lobby_send_to(aState, other, aFrame.type, aFrame.body);
    return {};
}

void leave(lobby_state& aState, int aConnection)
{
    lobby_trade_leave(aState, lobby_name_of(aState, aConnection));
    std::lock_guard<std::mutex> guard(aState.lock);
    const auto named = aState.names.find(aConnection);
    if (named != aState.names.end())
    {
        aState.connections.erase(named->second);
        aState.challenger_of.erase(named->second);
        aState.names.erase(named);
    }
    const auto paired = aState.opponent.find(aConnection);
    if (paired != aState.opponent.end())
    {
        aState.opponent.erase(paired->second);
        aState.opponent.erase(paired);
    }
}
} // namespace

peer_script lobby_script(game_store& aStore, game_server::lobby_state& aState, int aKind,
                         const game_card_tables& aCards)
{
    game_store* store = &aStore;
    lobby_state* state = &aState;
    const game_card_tables* cards = &aCards;
    peer_script s;
    s.keep_frames(false).backlog(128).concurrent();
    s.on_call(0, [=](const peer_frame& f) { return log_in(*store, *state, f); });
    s.on_call(100, [=](const peer_frame&)
              { return peer_steps{peer_step::frame(101, "error=0;list=" + player_list(*store, *state) + ";")}; });
    s.on_call(110, [](const peer_frame&) { return peer_steps{peer_step::frame(111, "error=0;list=;")}; });
    s.on_call(10, [=](const peer_frame& f)
              {
                  club_record club;
                  store->club(lobby_name_of(*state, f.connection), club);
                  return peer_steps{peer_step::frame(
                      11, game_reply().add("error", 0).add("rank", club["rank"]).add("credits", club["credits"]).text())};
              });
    s.on_call(200, [=](const peer_frame& f) { return chat(*state, f); });
    s.on_call(500, [=](const peer_frame& f) { return challenge(*store, *state, f); });
    s.on_call(510, [=](const peer_frame& f) { return decline(*state, f); });
    s.on_call(520, [=](const peer_frame& f) { return answer(*store, *state, f); });
    // The trade lobby's list of running trades (none here).
    s.on_call(970, [](const peer_frame&) { return peer_steps{peer_step::frame(913, "error=0;list=;")}; });
    s.otherwise_call(
        [=](const peer_frame& f)
        {
            peer_steps steps;
            if (aKind == 3 && lobby_trade_message(*store, *state, *cards, f, steps))
                return steps;
            return relay(*store, *state, f);
        });
    s.on_close([=](int aConnection)
               {
                   game_log("lobby #" + std::to_string(aConnection) + " closed");
                   leave(*state, aConnection);
               });
    return s;
}
