/*
 * Turns connections into club names and back, pushes frames to clubs and formats the free-play
 * games list. The name and connection maps are read under the state's lock, which is not
 * recursive, so a caller already holding it must not call the lookups or lobby_send_all.
 * attach_lobby comes before sending, since lobby_send_to drops frames while no server is set.
 */
#include "tools/gameserver/lobby_state.h"

#include "tools/gameserver/game_transport.h"

std::shared_ptr<game_server::lobby_state> make_lobby_state()
{
    return std::make_shared<game_server::lobby_state>();
}

void attach_lobby(game_server::lobby_state& aState, game_transport* aServer)
{
    {
        // Released before the chat starts, because the members callback takes this same lock.
        std::lock_guard<std::mutex> guard(aState.lock);
        aState.server = aServer;
    }
    lobby_state* state = &aState;
    aState.chat.start(
        [state]
        {
            std::vector<int> members;
            std::lock_guard<std::mutex> guard(state->lock);
            members.reserve(state->names.size());
            for (const auto& entry : state->names)
                members.push_back(entry.first);
            return members;
        },
        [aServer](int aConnection, const std::string& aBytes) { aServer->push(aConnection, {peer_step::raw(aBytes)}); });
}

void detach_lobby(game_server::lobby_state& aState)
{
    aState.chat.stop();
}

std::string lobby_name_of(lobby_state& aState, int aConnection)
{
    std::lock_guard<std::mutex> guard(aState.lock);
    const auto found = aState.names.find(aConnection);
    return found == aState.names.end() ? std::string() : found->second;
}

int lobby_connection_of(lobby_state& aState, const std::string& aName)
{
    std::lock_guard<std::mutex> guard(aState.lock);
    const auto found = aState.connections.find(aName);
    // -1 can go straight to lobby_send_to, which ignores negative connections.
    return found == aState.connections.end() ? -1 : found->second;
}

void lobby_send_to(lobby_state& aState, int aConnection, int aType, const std::string& aBody)
{
    if (aConnection >= 0 && aState.server)
        aState.server->push(aConnection, {peer_step::frame(aType, aBody)});
}

void lobby_send_all(lobby_state& aState, int aType, const std::string& aBody)
{
    // Collected under the lock and sent after its release, so no push runs while the lock is held.
    std::vector<int> connections;
    {
        std::lock_guard<std::mutex> guard(aState.lock);
        for (const auto& club : aState.names)
            connections.push_back(club.first);
    }
    for (int connection : connections)
        lobby_send_to(aState, connection, aType, aBody);
}

std::string lobby_game_key(int aFirstConnection, int aSecondConnection)
{
    // Order matters: 4 and 9 give "g4x9", 9 and 4 give "g9x4".
    return "g" + std::to_string(aFirstConnection) + "x" + std::to_string(aSecondConnection);
}

std::string free_play_game_entry(int aFirstConnection, int aSecondConnection, const std::string aNames[2],
                                 const int aGoals[2])
{
    // Connections 4 and 9, Alder 2, Birch 1 give "game=g4x9:Alder:2:Birch:1:0;".
    return "game=" + lobby_game_key(aFirstConnection, aSecondConnection) + ":" + aNames[0] + ":" +
           std::to_string(aGoals[0]) + ":" + aNames[1] + ":" + std::to_string(aGoals[1]) + ":0;";
}
