// The server's own texts (the closed world's message, the message of the day) come in the
// language of the region the client named in its world-list request; a log-in, which names
// none, follows the region last named.
#include "libs/gamedata/lobby/c_world_list.h"
#include "libs/network/network_server_text.h"
#include "tests/gameserver/gameserver_test_support.h"

TEST_CASE("Game server: the closed world's message and the message of the day in the client's language")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("house-language.db", true), error), error);
    REQUIRE(server.store().register_account("Dana", "dana@example.org", "secret") == game_store::ok);
    c_network_client_request request;
    REQUIRE(request.init() == 0);

    // Before any world list: English.
    REQUIRE(GameRequest(request, server.ports().account, 1002, "name=Dana;version=57;pwd=secret;") == 0);
    CHECK(get_key_value(request.get_reply_text(), "motdh") == "Welcome");

    const struct
    {
        const char* region;
        const char* closed;
        const char* header;
    } cases[] = {{"NL", "Gesloten voor de nacht.\r\nMorgen weer open.", "Welkom"},
                 {"DE", "Nachts geschlossen.\r\nMorgen wieder da.", "Willkommen"},
                 {"BENL", "Gesloten voor de nacht.\r\nMorgen weer open.", "Welkom"},
                 {"ENG", "Closed for the night.\r\nBack tomorrow.", "Welcome"},
                 {"FR", "Closed for the night.\r\nBack tomorrow.", "Welcome"}};
    for (const auto& c : cases)
    {
        CAPTURE(c.region);
        REQUIRE(GameRequest(request, server.ports().master, 1000,
                            std::string("version=57;lng=") + c.region + ";") == 0);
        c_world_list worlds;
        worlds.parse(get_key_value(request.get_reply_text(), "list"));
        REQUIRE(worlds.count() == 2);
        CHECK(worlds.get(0)->message == c.closed);
        REQUIRE(GameRequest(request, server.ports().account, 1002, "name=Dana;version=57;pwd=secret;") == 0);
        CHECK(get_key_value(request.get_reply_text(), "motdh") == c.header);
        CHECK_FALSE(get_key_value(request.get_reply_text(), "motdm").IsEmpty());
    }
    request.release(1);
}
