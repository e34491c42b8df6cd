// The master server: the world list (request 1000). Both worlds point at this server's
// own ports (the sixth pair: the friends server); the second is shown unavailable with
// its message.
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"

namespace
{
std::string world_entry(const std::string& aName, bool aAvailable, const game_ports& aPorts,
                        const std::string& aMessage)
{
    const auto at = [](int aPort) { return "127.0.0.1:" + std::to_string(aPort); };
    std::string entry = aName + ":" + (aAvailable ? "1" : "0") + ":" + at(aPorts.account) + ":" + at(aPorts.club) +
                        ":" + at(aPorts.lobby) + ":" + at(aPorts.lobby) + ":" + at(aPorts.lobby_list) + ":" +
                        at(aPorts.friends);
    if (!aMessage.empty())
        entry += ":" + aMessage;
    return entry;
}
} // namespace

peer_script master_script(const game_ports& aPorts, int aMinVersion)
{
    const std::string list = world_entry("Kickvale Local", true, aPorts, "") + "," +
                             world_entry("Kickvale Closed", false, aPorts, "Closed for the night.\\nBack tomorrow.");
    return game_request_script("master", {{1000, [list](const game_text&)
                                           { return game_reply().add("error", 0).add("list", list).text(); }}},
                               aMinVersion);
}
