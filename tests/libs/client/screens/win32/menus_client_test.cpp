// The real game client under Wine reaching its menus against the local game server.
#include "tests/libs/client/screens/win32/menus_client.h"

#include <doctest/doctest.h>

TEST_CASE("menus client: after its start the client asks the master server for the worlds and ends with 0 on close")
{
    MenusClient client("menus_start");
    REQUIRE(client.Start());
    CHECK(client.WaitForServer("request 1000"));
    CHECK(client.Finish() == 0);
}
