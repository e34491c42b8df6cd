// Challenges between two clubs of the free-play lobby that end without a match: each side's
// 510 reaches the other as 520, and an answer to a challenge no longer open starts nothing.
#include "tests/gameserver/gameserver_test_support.h"

#include "libs/network/network_server_text.h"

namespace
{
void log_in(RawClient& client, const char* text)
{
    REQUIRE(client.Send(0, text, true));
    REQUIRE(get_key_value(client.ReadType(1).c_str(), "error") == "0");
}

// Whether a frame of that type comes within the time (others skipped).
bool heard(RawClient& client, int type, int timeout_ms = 3000)
{
    int read = 0;
    std::string body;
    while (client.Read(read, body, timeout_ms))
        if (read == type)
            return true;
    return false;
}
} // namespace

TEST_CASE("Game server: a challenge declined or withdrawn tells the other side, and starts no match after")
{
    game_server server;
    std::string error;
    REQUIRE_MESSAGE(server.start(GameServerSetup("challenge.db", true), error), error);
    const game_ports ports = server.ports();
    RawClient alder(ports.lobby);
    RawClient birch(ports.lobby);
    log_in(alder, "dmy=0;name=Alder;pwd=alder1;");
    log_in(birch, "dmy=0;name=Birch;pwd=birch1;");

    const struct
    {
        const char* what;
        bool challenger_ends;
    } cases[] = {{"declined by the challenged club", false}, {"withdrawn by the challenger", true}};
    for (const auto& c : cases)
    {
        CAPTURE(c.what);
        REQUIRE(alder.Send(500, "name=Birch;"));
        CHECK(get_key_value(alder.ReadType(501).c_str(), "error") == "0");
        CHECK(birch.ReadType(510) == "name=Alder;");
        RawClient& ender = c.challenger_ends ? alder : birch;
        RawClient& other = c.challenger_ends ? birch : alder;
        REQUIRE(ender.Send(510, ""));
        CHECK(heard(other, 520));
        // Too late: the answer finds no open challenge.
        REQUIRE(birch.Send(520, "name=Alder;formation=;tactic=4-4-2;"));
        CHECK_FALSE(heard(alder, 530, 500));
        CHECK_FALSE(heard(birch, 530, 500));
    }
}
