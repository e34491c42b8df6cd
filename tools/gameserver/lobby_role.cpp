// The lobby server: log-in and loading (0/1, 100/101, 110/111, 10/11), chat (200) to
// every other club in the lobby in the order received, challenges (500 -> 501 and 510,
// 510 back as a decline, or from the challenger as a withdrawal -> 520 to the other side,
// 520 as the acceptance -> 530 match start to both) and the
// match relay: once a match has started, the in-match messages (negative ids) of one
// side go to the other unchanged and in order, and the result texts (600 to 604) are
// stored. A club that disconnects leaves the lobby; an opponent still in their match hears
// that it left (520).
// The tournament and competition lobbies hand their schedules, pairings, line-ups and
// match results to their event (lobby_event.h).
#include "tools/gameserver/game_transport.h"
#include "tools/gameserver/event_record.h"
#include "tools/gameserver/game_text.h"
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/lobby_state.h"

#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/match/fb_match_sides.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace
{
const int match_prize_credits = 100; // the free-play prize of the log-in reply

// A finished match in a club's figures: won, lost or drawn, the score (3, 1 or 0) and the
// winner's prize (free play only: an event pays at its end); the game result text (202)
// with the new figures.
std::string match_figures(club_record& aClub, int aFor, int aAgainst, int aPrize)
{
    const auto add = [&aClub](const char* aKey, int aValue)
    {
        const long long now = std::atoll(aClub[aKey].c_str()) + aValue;
        aClub[aKey] = std::to_string(now > INT_MAX ? INT_MAX : now);
    };
    add(aFor > aAgainst ? "gmwon" : aFor < aAgainst ? "gmlost" : "gmdraw", 1);
    add("gmscore", aFor > aAgainst ? 3 : aFor == aAgainst ? 1 : 0);
    if (aFor > aAgainst)
        add("credits", aPrize);
    return game_reply()
        .add("error", 0)
        .add("won", aClub["gmwon"])
        .add("lost", aClub["gmlost"])
        .add("draw", aClub["gmdraw"])
        .add("gmscore", aClub["gmscore"])
        .add("credits", aClub["credits"])
        .text();
}

// The log-off (10) carries the line-up and tactic the club left with: they are kept as
// the line-up save (1005) keeps them.
void log_off_save(game_store& aStore, const std::string& aName, const peer_frame& aFrame)
{
    game_text request;
    if (aName.empty() || !request.parse(aFrame.text(false)))
        return;
    const std::string formation = request.get("formation");
    const std::string tactic = request.get("tactic");
    if (!game_valid_formation(formation) || !game_text_is_plain(tactic, 20))
        return;
    aStore.change_club(aName,
                       [&](club_record& aClub)
                       {
                           aClub["formation"] = formation;
                           if (!tactic.empty())
                               aClub["tactic"] = tactic;
                           return true;
                       });
}

peer_steps log_in(game_store& aStore, lobby_state& aState, const peer_frame& aFrame)
{
    game_text request;
    club_record club;
    const std::string line =
        "lobby " + std::to_string(aState.kind) + " #" + std::to_string(aFrame.connection) + " log-in ";
    if (!request.parse(aFrame.text(true)) ||
        aStore.log_in(request.get("name"), request.get("pwd"), &club) != game_store::ok)
    {
        game_log(line + "-> error=" + std::to_string(game_store::wrong_login));
        return {peer_step::frame(1, game_error(game_store::wrong_login)), peer_step::close()};
    }
    // The club goes by its name as registered, however this log-in spelled it.
    const std::string name = aStore.account_name(request.get("name"));
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        if (name.empty() || aState.connections.count(name) != 0 || aState.names.count(aFrame.connection) != 0)
        {
            game_log(line + "name=" + name + " -> error=" + std::to_string(game_store::refused));
            return {peer_step::frame(1, game_error(game_store::refused)), peer_step::close()};
        }
        aState.names[aFrame.connection] = name;
        aState.connections[name] = aFrame.connection;
        if (aState.server)
            aState.server->settle(aFrame.connection); // a logged-in club may stay silent
    }
    game_log(line + "name=" + name + " -> error=0");
    const bool event = aState.kind == 1 || aState.kind == 2;
    // A trade lobby plays no matches, so it has no prize.
    const bool trade = aState.kind == 3;
    return {peer_step::frame(1, game_reply()
                                    .add("error", 0)
                                    .add("pricetype", event ? event_prize_type : trade ? 0 : 2)
                                    .add("price", event ? event_prize(aState.kind) : trade ? 0 : match_prize_credits)
                                    .add("pprc", 10)
                                    .add("pfix", 5)
                                    .add("credits", club["credits"])
                                    .text())};
}

// One club's entry of the players list.
std::string player_entry(game_store& aStore, const std::string& aName)
{
    club_record club;
    aStore.club(aName, club);
    const auto figure = [&club](const char* aKey) { return club[aKey].empty() ? std::string("0") : club[aKey]; };
    return aName + ":" + (club["rank"].empty() ? "1" : club["rank"]) + ":" + figure("tmwon") + ":" + figure("cpwon") +
           ":1:0";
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
        list += (list.empty() ? "" : ",") + player_entry(aStore, name);
    return list;
}

// The free-play and trade lobbies tell their other clubs of a club that came in (300) or went
// (310); the event lobbies do so themselves.
void tell_others(lobby_state& aState, int aConnection, int aType, const std::string& aBody)
{
    // Through the chat's fan-out: one send per club for all that is queued meanwhile, in
    // the one order of the lobby's chat.
    aState.chat.queue(aConnection, peer_frame_bytes(aType, aBody));
}

peer_steps challenge(game_store& aStore, lobby_state& aState, const peer_frame& aFrame)
{
    game_text request;
    const std::string challenger = lobby_name_of(aState, aFrame.connection);
    if (challenger.empty() || !request.parse(aFrame.body))
        return {peer_step::frame(501, game_error(game_store::bad_request))};
    const int target = lobby_connection_of(aState, request.get("name"));
    const std::string challenged = lobby_name_of(aState, target);
    club_record club;
    if (target < 0 || game_same_name(challenged, challenger) || !aStore.club(challenged, club))
        return {peer_step::frame(501, game_error(game_store::unknown_name))};
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        aState.challenger_of[challenged] = challenger;
    }
    game_log("lobby challenge " + challenger + " -> " + challenged);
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
    if (challenger.empty() || !request.parse(aFrame.body) || !game_same_name(request.get("name"), challenger))
        return {};
    // The challenged side's line-up and tactic for this match are the ones it answered with.
    const std::string names[2] = {challenger, challenged};
    const std::string formation[2] = {std::string(), request.get("formation")};
    const std::string tactic[2] = {std::string(), request.get("tactic")};
    lobby_start_match(aStore, aState, names, formation, tactic);
    return {};
}

peer_steps decline(lobby_state& aState, const peer_frame& aFrame)
{
    // A paired club of an event withdrawing from its pairing.
    if (aState.event && aState.event->decline(lobby_name_of(aState, aFrame.connection)))
        return {};
    const std::string sender = lobby_name_of(aState, aFrame.connection);
    const std::string challenger = take_challenger(aState, sender);
    if (!challenger.empty())
    {
        game_log("lobby challenge " + challenger + " -> " + sender + " declined");
        lobby_send_to(aState, lobby_connection_of(aState, challenger), 520, "");
        return {};
    }
    // A challenger withdrawing its challenge: the challenged club hears of it the same way.
    std::string challenged;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        for (auto pair = aState.challenger_of.begin(); pair != aState.challenger_of.end(); ++pair)
            if (game_same_name(pair->second, sender))
            {
                challenged = pair->first;
                aState.challenger_of.erase(pair);
                break;
            }
    }
    if (!challenged.empty())
    {
        game_log("lobby challenge " + sender + " -> " + challenged + " withdrawn");
        lobby_send_to(aState, lobby_connection_of(aState, challenged), 520, "");
    }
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

// The score the free-play lobby was not yet told, as the most either side reported: its
// games list entry (420); "" when there is nothing new. Call under the lobby's lock.
std::string untold_score(lobby_state& aState, int aConnection, int aOther)
{
    const auto mine = aState.match.find(aConnection);
    const auto theirs = aState.match.find(aOther);
    if (aState.kind != 0 || mine == aState.match.end() || theirs == aState.match.end())
        return {};
    const int goals[2] = {std::max(mine->second.goals[0], theirs->second.goals[0]),
                          std::max(mine->second.goals[1], theirs->second.goals[1])};
    if (goals[0] == mine->second.told[0] && goals[1] == mine->second.told[1])
        return {};
    for (lobby_state::match_side* side : {&mine->second, &theirs->second})
        std::copy(goals, goals + 2, side->told);
    const bool first = mine->second.team == 1;
    const auto name = [&aState](int aOf)
    {
        const auto found = aState.names.find(aOf);
        return found == aState.names.end() ? std::string() : found->second;
    };
    const std::string names[2] = {name(first ? aConnection : aOther), name(first ? aOther : aConnection)};
    return free_play_game_entry(first ? aConnection : aOther, first ? aOther : aConnection, names, goals);
}

// A goal (600) as one side reported it: the free-play lobby hears of a new score.
void count_goal(lobby_state& aState, int aConnection, int aOther, int aTeam)
{
    std::string update;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        const auto mine = aState.match.find(aConnection);
        if (mine == aState.match.end() || (aTeam != 1 && aTeam != 2) || mine->second.goals[aTeam - 1] >= 1000)
            return;
        ++mine->second.goals[aTeam - 1];
        update = untold_score(aState, aConnection, aOther);
    }
    if (!update.empty())
        lobby_send_all(aState, 420, update);
}

// The end of a match, once a side sent its end (602: one client decides the end and alone
// sends it, the other writes it as it arrives) or left after the other side's end: the goals
// of each team are the most either side reported (a goal is sent seconds of match time before
// the whistle that ends a match); a shoot-out ("reason=2")
// decides a draw. Both clubs' figures change in one transaction and each side still in
// the lobby gets its game result (202) with its new figures; an abandoned match
// ("reason=1") changes nothing. aEnd is aConnection's end text, "" when it left.
void end_match(game_store& aStore, lobby_state& aState, int aConnection, const std::string& aEnd)
{
    int other = -1;
    int goals[2] = {0, 0};
    int team = 0;
    std::string end;
    std::string names[2];
    std::string score_update;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        const auto mine = aState.match.find(aConnection);
        const auto paired = aState.opponent.find(aConnection);
        if (mine == aState.match.end() || paired == aState.opponent.end())
            return;
        other = paired->second;
        const auto theirs = aState.match.find(other);
        if (theirs == aState.match.end())
            return;
        if (!aEnd.empty())
            mine->second.end = aEnd;
        const bool leaving = aEnd.empty();
        // A side that leaves ends the match only after the other side's end.
        if (leaving && theirs->second.end.empty())
            return;
        end = leaving ? theirs->second.end : mine->second.end;
        score_update = untold_score(aState, aConnection, other);
        for (int t = 0; t < 2; ++t)
            goals[t] = std::max(mine->second.goals[t], theirs->second.goals[t]);
        team = mine->second.team;
        const auto name = [&aState](int aOf)
        {
            const auto found = aState.names.find(aOf);
            return found == aState.names.end() ? std::string() : found->second;
        };
        names[team == 1 ? 0 : 1] = name(aConnection);
        names[team == 1 ? 1 : 0] = name(other);
        aState.match.erase(aConnection);
        aState.match.erase(other);
        aState.recording.erase(aConnection);
        aState.recording.erase(other);
    }
    // The free-play lobby's games list drops the game, whatever its outcome: a result that
    // counts carries the score and each side's earnings, others nothing.
    const int first = team == 1 ? aConnection : other;
    const int second = team == 1 ? other : aConnection;
    const auto drop_game = [&](const std::string& aResult)
    {
        if (aState.kind == 0)
            lobby_send_all(aState, 410, "gid=" + lobby_game_key(first, second) + ";" + aResult);
    };
    // The lobby still tells each side its (empty) earnings: the figures must not be blanks.
    const std::string no_result = "p1credits=0;p2credits=0;p1points=0;p2points=0;valid=0;left=0;winner=;";
    game_text text;
    if (!text.parse(end) || names[0].empty() || names[1].empty())
    {
        drop_game(no_result);
        return;
    }
    const bool shoot_out = text.number("reason", 0) == 2;
    const int penalties[2] = {shoot_out ? std::max(0, std::min(text.number("t1score", 0), 1000)) : -1,
                              shoot_out ? std::max(0, std::min(text.number("t2score", 0), 1000)) : -1};
    const int played[2] = {goals[0], goals[1]};
    if (text.number("reason", 0) == 1)
    {
        drop_game(no_result);
        game_log("lobby abandoned " + names[0] + " v " + names[1]);
        if (aState.event)
            aState.event->match_end(names, played, penalties, true);
        return;
    }
    if (goals[0] == goals[1] && shoot_out)
    {
        goals[0] += text.number("t1score", 0) > text.number("t2score", 0) ? 1 : 0;
        goals[1] += text.number("t2score", 0) > text.number("t1score", 0) ? 1 : 0;
    }
    std::string results[2];
    if (aStore.change_two_clubs(names[0], names[1],
                                [&](club_record& aFirst, club_record& aSecond)
                                {
                                    club_record* clubs[2] = {&aFirst, &aSecond};
                                    for (int t = 0; t < 2; ++t)
                                        results[t] = match_figures(*clubs[t], goals[t], goals[1 - t],
                                                                               aState.kind == 0 ? match_prize_credits : 0);
                                    return true;
                                }) != game_store::ok)
    {
        drop_game(no_result);
        return;
    }
    if (aState.kind == 0)
    {
        // The score as played (a shoot-out decides the winner, not the score shown).
        if (!score_update.empty())
            lobby_send_all(aState, 420, score_update);
        const int prize[2] = {goals[0] > goals[1] ? match_prize_credits : 0,
                              goals[1] > goals[0] ? match_prize_credits : 0};
        const auto points = [](int aFor, int aAgainst) { return aFor > aAgainst ? 3 : aFor == aAgainst ? 1 : 0; };
        drop_game(game_reply()
                      .add("p1credits", prize[0])
                      .add("p2credits", prize[1])
                      .add("p1points", points(goals[0], goals[1]))
                      .add("p2points", points(goals[1], goals[0]))
                      .add("valid", 1)
                      .add("left", 0)
                      .add("winner", goals[0] > goals[1] ? names[0] : goals[1] > goals[0] ? names[1] : std::string())
                      .text());
    }
    game_log("lobby result " + names[0] + " " + std::to_string(goals[0]) + ":" + std::to_string(goals[1]) + " " +
             names[1]);
    lobby_send_to(aState, team == 1 ? aConnection : other, 202, results[0]);
    lobby_send_to(aState, team == 1 ? other : aConnection, 202, results[1]);
    if (aState.event)
        aState.event->match_end(names, played, penalties, false);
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
        if (aFrame.body.size() > 4096)
            return {};
        aStore.add_result(lobby_name_of(aState, aFrame.connection), lobby_name_of(aState, other),
                          std::to_string(aFrame.type) + ":" + aFrame.text(false));
        game_text text;
        if (!text.parse(aFrame.text(false)))
            return {};
        if (aFrame.type == 600)
        {
            count_goal(aState, aFrame.connection, other, text.number("team", 0));
        }
        else if (aFrame.type == 602)
            end_match(aStore, aState, aFrame.connection, aFrame.text(false).empty() ? ";" : aFrame.text(false));
        return {};
    }
    if (aFrame.type < 0)
    {
        std::shared_ptr<relay_recorder> recorder;
        int side = 0;
        {
            std::lock_guard<std::mutex> guard(aState.lock);
            const auto found = aState.recording.find(aFrame.connection);
            const auto mine = aState.match.find(aFrame.connection);
            if (found != aState.recording.end() && mine != aState.match.end())
            {
                recorder = found->second;
                side = mine->second.team - 1;
            }
        }
        if (recorder)
            recorder->add(side, aFrame.type, aFrame.body);
        lobby_send_to(aState, other, aFrame.type, aFrame.body);
    }
    return {};
}

void leave(game_store& aStore, lobby_state& aState, int aConnection)
{
    // A side that leaves a match the other side has not ended: the other side's in-match
    // network hears that it left (520), and its client ends the match for a departed opponent.
    int left_alone = -1;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        const auto paired = aState.opponent.find(aConnection);
        const auto theirs = paired == aState.opponent.end() ? aState.match.end() : aState.match.find(paired->second);
        if (aState.match.count(aConnection) != 0 && theirs != aState.match.end() && theirs->second.end.empty())
            left_alone = paired->second;
    }
    end_match(aStore, aState, aConnection, std::string());
    if (left_alone >= 0)
        lobby_send_to(aState, left_alone, 520, "name=" + lobby_name_of(aState, aConnection) + ";");
    lobby_trade_leave(aState, lobby_name_of(aState, aConnection));
    if (aState.event)
        aState.event->leave(lobby_name_of(aState, aConnection));
    else if (aState.kind == 0 || aState.kind == 3)
    {
        const std::string name = lobby_name_of(aState, aConnection);
        if (!name.empty())
            tell_others(aState, aConnection, 310, "name=" + name + ";");
    }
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
        aState.match.erase(paired->second);
        aState.match.erase(aConnection);
        aState.recording.erase(paired->second);
        aState.recording.erase(aConnection);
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
    // Before its log-in a connection is answered nothing but the log-in.
    const auto member = [state](peer_handler aHandler) -> peer_handler
    {
        return [state, aHandler](const peer_frame& f)
        { return lobby_name_of(*state, f.connection).empty() ? peer_steps{} : aHandler(f); };
    };
    const auto on_member = [&s, member](int aType, peer_handler aHandler) { s.on_call(aType, member(aHandler)); };
    on_member(100, [=](const peer_frame&)
              { return peer_steps{peer_step::frame(101, "error=0;list=" + player_list(*store, *state) + ";")}; });
    // The games request ends a club's loading: an event lobby counts it in from then on.
    on_member(110, [=](const peer_frame& f)
              {
                  if (state->event)
                      state->event->ready(lobby_name_of(*state, f.connection));
                  else if (state->kind == 0)
                      tell_others(*state, f.connection, 300,
                                  "data=" + player_entry(*store, lobby_name_of(*state, f.connection)) + ";");
                  return peer_steps{peer_step::frame(111, "error=0;list=;")};
              });
    on_member(10, [=](const peer_frame& f)
              {
                  club_record club;
                  log_off_save(*store, lobby_name_of(*state, f.connection), f);
                  store->club(lobby_name_of(*state, f.connection), club);
                  return peer_steps{peer_step::frame(
                      11, game_reply().add("error", 0).add("rank", club["rank"]).add("credits", club["credits"]).text())};
              });
    on_member(200, [=](const peer_frame& f) { return chat(*state, f); });
    on_member(500, [=](const peer_frame& f) { return challenge(*store, *state, f); });
    on_member(510, [=](const peer_frame& f) { return decline(*state, f); });
    if (aKind != 3)
        on_member(700, [=](const peer_frame& f) { return lobby_inspect(*store, *state, f); });
    on_member(520, [=](const peer_frame& f) { return answer(*store, *state, f); });
    // The schedules of the tournament (120) and competition (130) lobbies; the line-up of
    // a paired club (530).
    for (const int schedule : {120, 130})
        on_member(schedule, [=](const peer_frame&)
                  {
                      const int reply = schedule + 1;
                      if (!state->event || (schedule == 120) != (state->kind == 1))
                          return peer_steps{peer_step::frame(reply, game_error(game_store::bad_request))};
                      return peer_steps{peer_step::frame(reply, state->event->schedule_reply())};
                  });
    on_member(530, [=](const peer_frame& f)
              {
                  game_text request;
                  if (state->event && f.body.size() <= 1024 && request.parse(f.text(false)))
                      state->event->line_up(lobby_name_of(*state, f.connection), request.get("formation"),
                                            request.get("tactic"));
                  return peer_steps{};
              });
    // The trade lobby's list of running trades (none here) ends a club's loading there: the
    // others hear of it from then on.
    on_member(970, [=](const peer_frame& f)
              {
                  if (state->kind == 3)
                      tell_others(*state, f.connection, 300,
                                  "data=" + player_entry(*store, lobby_name_of(*state, f.connection)) + ";");
                  return peer_steps{peer_step::frame(913, "error=0;list=;")};
              });
    s.otherwise_call(member(
        [=](const peer_frame& f)
        {
            peer_steps steps;
            if (aKind == 3 && lobby_trade_message(*store, *state, *cards, f, steps))
                return steps;
            if (aKind != 3 && lobby_power_chip(*store, *state, f, steps))
                return steps;
            return relay(*store, *state, f);
        }));
    s.on_close([=](int aConnection)
               {
                   game_log("lobby #" + std::to_string(aConnection) + " closed");
                   leave(*store, *state, aConnection);
               });
    return s;
}

void lobby_start_match(game_store& aStore, lobby_state& aState, const std::string aNames[2],
                       const std::string aFormation[2], const std::string aTactic[2])
{
    const int connections[2] = {lobby_connection_of(aState, aNames[0]), lobby_connection_of(aState, aNames[1])};
    club_record clubs[2];
    if (connections[0] < 0 || connections[1] < 0 || !aStore.club(aNames[0], clubs[0]) ||
        !aStore.club(aNames[1], clubs[1]))
        return;
    for (int t = 0; t < 2; ++t)
    {
        const std::string& formation = aFormation[t];
        if (!formation.empty() && formation.size() < 200 &&
            formation.find_first_not_of("0123456789,") == std::string::npos)
            clubs[t]["formation"] = formation;
        if (!aTactic[t].empty() && game_text_is_plain(aTactic[t], 20))
            clubs[t]["tactic"] = aTactic[t];
    }
    std::shared_ptr<relay_recorder> recorder;
    if (!aState.record_folder.empty())
    {
        // What both clients set their match up from: the clubs as the match start below
        // hands them over, the lobby's rules, the seed every client's match keeps.
        fb_recorded_setup record;
        record.lobby_kind = aState.kind;
        const fb_match_rules rules = fb_rules_for_lobby(aState.kind);
        record.finals = rules.finals;
        record.competition = rules.competition;
        record.seed = fb_match_setup().seed;
        for (int t = 0; t < 2; ++t)
        {
            record.names[t] = aNames[t];
            record.clubs[t] = game_store::club_text(clubs[t]);
        }
        recorder = relay_recorder::open(aState.record_folder, record);
        game_log(recorder ? "lobby match recorded to " + recorder->path()
                          : "lobby match not recorded: cannot write to " + aState.record_folder);
    }
    {
        // Both starts are queued before either side's first in-match message can be relayed
        // (the relay looks the opponent up under this lock): no side hears of the match
        // from its opponent before its own start. Queuing never waits for a client.
        std::lock_guard<std::mutex> guard(aState.lock);
        for (int t = 0; t < 2; ++t)
        {
            if (recorder)
                aState.recording[connections[t]] = recorder;
            aState.opponent[connections[t]] = connections[1 - t];
            aState.match[connections[t]] = lobby_state::match_side();
            aState.match[connections[t]].team = t + 1;
        }
        for (int t = 0; t < 2; ++t)
            lobby_send_to(aState, connections[t], 530,
                          "team=" + std::to_string(t + 1) + ";name=" + aNames[1 - t] + ";" +
                              game_store::club_text(clubs[1 - t]));
    }
    game_log("lobby match " + aNames[0] + " v " + aNames[1]);
    const int no_goals[2] = {0, 0};
    if (aState.kind == 0)
        lobby_send_all(aState, 400, free_play_game_entry(connections[0], connections[1], aNames, no_goals));
}
