/*
 * Feeds hand-written server replies to the reply readers and checks what lands in one shared
 * settings object: first the world list, then the log-in, then the lobby list. The order matters,
 * because the lobbies are judged by the club that the log-in reply filled in. A second, faulty
 * log-in comes last, since it wipes the squad.
 */
#include "libs/gamedata/settings/server_replies.h"
#include "tests/libs/gamedata/club/club_test_data.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("request replies read into the settings: world list, log-in, lobby list")
{
    GameDataOnPack data;
    c_settings_manager& settings = data.settings;
    settings.m_own_club.set_database(&data.db);

    read_world_list_reply(settings, "error=0;list=Local:1:127.0.0.1:6101:127.0.0.1:6102:127.0.0.1:6104:"
                                    "127.0.0.1:6104:127.0.0.1:6103:127.0.0.1:6108;");
    REQUIRE(settings.m_world_list.count() == 1);
    CHECK(settings.m_world_list.get(0)->servers[1].port == 6102);

    const std::string club = ReadClubFixture("login_reply.txt");
    const std::string head = "error=0;motdh=Welcome;motdm=one\\ntwo;sotd=fog:1;events=Cup:Winter Cup:Knock-out:cup.png;"
                             "etickets=gold:Gold ticket;";
    REQUIRE(read_login_reply(settings, (head + club).c_str()));
    CHECK(settings.m_motd_header == "Welcome");
    // The reply carries a backslash followed by an n, two characters, which the reader turns into
    // CR LF.
    CHECK(settings.m_motd_text == "one\r\ntwo");
    CHECK(settings.m_event_list.count() == 1);
    CHECK(settings.m_ticket_list.count() == 1);
    CHECK(settings.m_own_club.squad.count() == 15);

    // The own club's rank decides which lobbies are open to it.
    QNVString refused;
    read_lobby_list_reply(settings,
                          "error=0;lobbies=Park:0:127.0.0.1:6104:250:0:0:0:-1:0:1:2:100:5::::::::0:0:0:0,"
                          "Market:3:127.0.0.1:6105:250:0:0:0:-1:0:1:0:0:0::::::::0:0:0:0;",
                          refused);
    CHECK(refused.IsEmpty());
    CHECK(settings.m_lobby_lists.count(c_lobby_list::kFreePlay) == 1);
    CHECK(settings.m_lobby_lists.count(c_lobby_list::kTrade) == 1);

    // A club record the reply does not make: refused, with no squad left half read.
    const std::string twice = WithKey(club, "players",
                                      "101::1:1:0:::0:0:0:0:0:0:0000000000:00000000000000000000,"
                                      "101::1:2:0:::0:0:0:0:0:0:0000000000:00000000000000000000");
    // Both player entries start with 101, and the read is refused. The 15 players of the earlier
    // log-in go too.
    CHECK_FALSE(read_login_reply(settings, (head + twice).c_str()));
    CHECK(settings.m_own_club.squad.count() == 0);
}
