// The stored event text: what the server writes reads back the same, and a text beyond an
// event's limits (it comes from a file) is refused whole.
#include "tools/gameserver/event_record.h"

#include <doctest/doctest.h>

#include <string>

TEST_CASE("Game server: an event record reads back what it wrote and refuses broken texts")
{
    event_record record;
    record.running = true;
    record.round = 2;
    record.next_id = 4;
    record.entrants = {"Ann", "Ben", "Cat"};
    event_pairing first;
    first.id = 1;
    first.side[0] = "Ann";
    first.side[1] = "Ben";
    first.goals[0] = 2;
    first.goals[1] = 1;
    first.winner = "Ann";
    first.finished = true;
    event_pairing bye;
    bye.id = 2;
    bye.side[0] = "Cat";
    bye.winner = "Cat";
    bye.finished = true;
    event_pairing final;
    final.id = 3;
    final.side[0] = "Ann";
    final.side[1] = "Cat";
    record.rounds = {{first, bye}, {final}};
    record.table = {{"Ann", 1, 0, 0, 0}, {"Ben", 0, 1, 0, 1}};
    record.winners = {"Zed"};
    CHECK(first.entry() == "1:Ann:2::0:Ben:1::0:Ann:1");
    CHECK(bye.entry() == "2:Cat:::0::::0:Cat:1");

    event_record read;
    REQUIRE(read.parse(record.text()));
    CHECK(read.text() == record.text());
    REQUIRE(read.current() != nullptr);
    CHECK(read.current()->at(0).side[1] == "Cat");
    CHECK(read.table_list() == "Ann:1:0:0:0,Ben:0:1:0:1");

    const std::string good = record.text();
    const auto with = [&good](const std::string& aKey, const std::string& aValue)
    {
        const size_t at = good.find(aKey + "=");
        const size_t end = good.find(';', at);
        return good.substr(0, at) + aKey + "=" + aValue + good.substr(end);
    };
    const std::string refused[] = {
        with("round", "3"),   // beyond the rounds there are
        with("rounds", "10"), // more rounds than an event has
        with("next", "0"),
        with("running", "2"),
        with("entrants", "A,B,C,D,E,F,G,H,I"), // more than the lobby holds
        with("entrants", "Ann,,Cat"),          // an empty name
        with("table", "Ann:1:0:0"),            // four fields
        with("table", "Ann:-1:0:0:0"),
        with("r1", "1:Ann:2::0:Ben:1::0:Ann"),   // ten fields
        with("r1", "1:Ann:2::0:Ben:1::0:Cat:1"), // a winner from elsewhere
        with("r1", "1:Ann:x::0:Ben:1::0:Ann:1"),
        with("r1", "1::2::0:Ben:1::0:Ben:1"),  // no first side
        with("r2", ""),                        // a round without pairings
        with("winners", std::string(40, 'w')), // an overlong name
        "running=1;round",
    };
    for (const std::string& text : refused)
    {
        CAPTURE(text);
        event_record kept = read;
        CHECK_FALSE(kept.parse(text));
        CHECK(kept.text() == read.text());
    }
}
