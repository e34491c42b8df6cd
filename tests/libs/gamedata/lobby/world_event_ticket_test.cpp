/*
 * Checks the lists of worlds, events and tickets, which share one pattern: parse splits a text
 * into entries, drops those with the wrong number of fields, sorts the rest by name and replaces
 * what was there before. Entries are then reached by index or by exact name. The world list also
 * keeps a selection, which does not outlive its entries.
 */
#include "libs/gamedata/lobby/c_event_list.h"
#include "libs/gamedata/lobby/c_ticket_list.h"
#include "libs/gamedata/lobby/c_world_list.h"
#include "tests/libs/gamedata/lobby/lobby_test_fixtures.h"

#include <doctest/doctest.h>

TEST_CASE("world list: records, servers, messages and selection")
{
    c_world_list worlds;
    worlds.parse(ListFixture("worlds.txt"));
    REQUIRE(worlds.count() == 3);
    // Byte order: capitals before lower case.
    CHECK(worlds.get(0)->name == "Alpha");
    CHECK(worlds.get(1)->name == "Beta");
    CHECK(worlds.get(2)->name == "alpha");
    const c_world_record* alpha = worlds.get(0);
    CHECK(alpha->online == 0);
    CHECK(alpha->servers[0].host == "acc.alpha.test");
    CHECK(alpha->servers[0].port == 6001);
    CHECK(alpha->servers[4].host == "lobby.alpha.test");
    CHECK(alpha->servers[5].port == 6006);
    CHECK(alpha->message == "Maintenance tonight\r\nBack at ten");
    CHECK(worlds.get(1)->online == 1);
    CHECK(worlds.get(1)->message.IsEmpty());
    CHECK(worlds.get(3) == nullptr);
    CHECK(worlds.get(-1) == nullptr);

    CHECK(worlds.find_by_name("Beta") == 1);
    CHECK(worlds.find_by_name("alpha") == 2);
    // Names match by exact case, since "Alpha" and "alpha" are two different worlds here.
    CHECK(worlds.find_by_name("BETA") == -1);

    worlds.select(1);
    REQUIRE(worlds.selected() != nullptr);
    CHECK(worlds.selected()->name == "Beta");
    // With three worlds, index 3 is out of range; it drops the selection instead of leaving Beta
    // selected.
    worlds.select(3);
    CHECK(worlds.selected() == nullptr);
    // Selected again so that the null after the empty parse comes from parse and not from the call
    // above.
    worlds.select(0);
    worlds.parse("");
    CHECK(worlds.count() == 0);
    CHECK(worlds.selected() == nullptr);
}

TEST_CASE("world list: entries of 13 and 16 fields are skipped")
{
    c_world_list worlds;
    // Good has 14 fields: a name, a number and six host and port pairs. Short lacks the last port
    // and Long has a field after its message. A bad entry does not stop the ones after it.
    worlds.parse("Short:1:a:1:b:2:c:3:d:4:e:5:f,"
                 "Long:1:a:1:b:2:c:3:d:4:e:5:f:6:msg:extra,"
                 "Good:1:a:1:b:2:c:3:d:4:e:5:f:6");
    REQUIRE(worlds.count() == 1);
    CHECK(worlds.get(0)->name == "Good");
}

TEST_CASE("event and ticket lists: fields, sorting and icons")
{
    c_event_list events;
    events.parse(ListFixture("events.txt"));
    REQUIRE(events.count() == 2);
    CHECK(events.get(0)->name == "Arena");
    CHECK(events.get(1)->title == "Winter Cup");
    CHECK(events.get(1)->description == "Knock-out for every league");
    CHECK(events.get(1)->icon == "cup.png");
    CHECK(events.find_by_name("Cup") == 1);
    CHECK(events.find_by_name("cup") == -1);

    // Only 4 fields make an event; an icon naming a path or a device keeps the event without
    // an icon.
    events.parse("A:t:d,B:t:d:i.png:x,C:t:d:..\\..\\secret.dat,D:t:d:sub/icon.png,E:t:d:c|x,"
                 "F:t:d:nul.png,G:t:d:COM1,H:t:d:Con .tga,I:t:d:console.png");
    REQUIRE(events.count() == 7);
    CHECK(events.get(0)->name == "C");
    CHECK(events.get(0)->icon.IsEmpty());
    CHECK(events.get(1)->icon.IsEmpty());
    // A bar is neither a path nor a device, so this icon is kept as it is.
    CHECK(events.get(2)->icon == "c|x");
    CHECK(events.get(3)->icon.IsEmpty());
    CHECK(events.get(4)->icon.IsEmpty());
    CHECK(events.get(5)->icon.IsEmpty());
    // Device names are caught in any case, with an extension or with a blank before the dot, but
    // only as the whole name: "console" merely starts with "con".
    CHECK(events.get(6)->icon == "console.png");

    c_ticket_list tickets;
    tickets.parse(ListFixture("tickets.txt"));
    REQUIRE(tickets.count() == 2);
    CHECK(tickets.get(0)->name == "gold");
    CHECK(tickets.get(0)->display_text == "Gold ticket");
    CHECK(tickets.get(0)->win_text == "You won the gold ticket!");
    CHECK(tickets.get(1)->win_text.IsEmpty());
    CHECK(tickets.find_by_name("silver") == 1);
    CHECK(tickets.find_by_name("Gold") == -1);
    // One field is too few for a ticket and four are too many, so nothing is left of either text.
    tickets.parse("one,a:b:c:d");
    CHECK(tickets.count() == 0);
}
