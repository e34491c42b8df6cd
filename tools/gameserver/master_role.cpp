// The master server: the world list (request 1000). Both worlds point at this server's
// own ports (the sixth pair: the friends server); the second is shown unavailable with
// its message, in the language of the region the request names ("lng"), which the house
// keeps for the server's other texts.
#include "tools/gameserver/game_requests.h"
#include "tools/gameserver/game_server.h"
#include "tools/gameserver/house_language.h"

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

peer_script master_script(const game_ports& aPorts, int aMinVersion, std::shared_ptr<house_language> aLanguage)
{
    return game_request_script(
        "master",
        {{1000, [aPorts, aLanguage](const game_text& aRequest)
          {
              aLanguage->heard(aRequest.get("lng"));
              const house_texts& texts = house_texts_in(house_language::of_region(aRequest.get("lng")));
              const std::string list = world_entry("Kickvale Local", true, aPorts, "") + "," +
                                       world_entry("Kickvale Closed", false, aPorts, texts.closed_world);
              return game_reply().add("error", 0).add("list", list).text();
          }}},
        aMinVersion);
}
