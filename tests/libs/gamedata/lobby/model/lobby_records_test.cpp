/*
 * Tests the lists inside the lobby models on their own, for players, games, chat and prize
 * winners, and then the reset of a whole model. A RecordingEvents goes into the list operations
 * and writes down each notification as a string, so comparing calls checks which events came and
 * in what order. The strings pile up, so a case clears them before the next step it compares. A
 * refused text must leave both the list and the record untouched.
 */
#include "tests/libs/gamedata/lobby/model/lobby_model_support.h"

#include <string>
#include <vector>

namespace
{
// Records which notifications the lists raise, in order.
class RecordingEvents : public LobbyEvents
{
public:
    void OnPlayerChanged(LobbyPlayer* aPlayer) override
    {
        calls.push_back(std::string("changed ") + aPlayer->name.c_str());
    }
    void OnPlayerRemoved(LobbyPlayer* aPlayer) override
    {
        // The name is read during the call, so the player must still exist when the event is
        // raised.
        calls.push_back(std::string("removed ") + aPlayer->name.c_str());
    }
    void OnGameStart(LobbyGame* aGame, bool aNotify) override
    {
        // The suffix tells a newly started game from one that came with a whole list.
        calls.push_back(std::string("start ") + aGame->id.c_str() + (aNotify ? " notify" : ""));
    }
    void OnGameUpdate(LobbyGame* aGame) override
    {
        calls.push_back(std::string("update ") + aGame->score1.c_str());
    }
    void OnGameEnd(LobbyGame* aGame) override
    {
        // Reads the winner, so ApplyResult has to fill it in before it raises the event.
        calls.push_back(std::string("end ") + aGame->winner.c_str());
    }

    std::vector<std::string> calls;
};
} // namespace

TEST_CASE("lobby players: entries, own and blocked flags, bad lists")
{
    LobbyTestWorld world;
    world.own.blocked.add("Spammer");
    LobbyPlayerList players;
    RecordingEvents events;

    // The fields are name, rank, tournaments won, competitions won, shirt and, if sent, exclusive
    // cards. For Me that is rank 12, 2 tournaments, 1 competition, shirt 7 and 4 cards; zed has no
    // sixth field and gets 0 cards.
    REQUIRE(players.Set("zed:5:0:0:3,Me:12:2:1:7:4,spammer:1:0:0:1", nullptr, &world.own, &events));
    REQUIRE(players.Count() == 3);
    CHECK(players.Get(0)->name == "Me"); // sorted, case ignored
    const LobbyPlayer* zed = players.Find("ZED");
    REQUIRE(zed != nullptr);
    CHECK(zed->rank == 5);
    CHECK(zed->shirt == 3);
    CHECK(zed->exclusive_cards == 0);
    const LobbyPlayer* me = players.Find("me");
    CHECK(me->exclusive_cards == 4);
    CHECK(me->tournaments_won == 2);
    // The inner parentheses are needed, as doctest does not take a bare && inside a check.
    CHECK((me->own && me->notices));
    CHECK_FALSE(zed->own);
    CHECK(players.Find("Spammer")->blocked);
    // The events follow the order of the text, not the sorted order of the list.
    CHECK(events.calls == std::vector<std::string>{"changed zed", "changed Me", "changed spammer"});
    CHECK(players.changed);

    // A list with one bad entry changes nothing, even the entries before it.
    players.changed = 0;
    events.calls.clear();
    // The third entry has seven fields, one too many. The two good ones before it must not be
    // added or raise an event.
    CHECK_FALSE(players.Parse("new1:1:0:0:1,new2:1:0:0:1,bad:1:0:0:1:1:1", nullptr, &world.own, &events));
    CHECK_FALSE(players.Parse("new1:1:0:0", nullptr, &world.own, &events));
    CHECK_FALSE(players.Parse("", nullptr, &world.own, &events));
    CHECK_FALSE(players.Set("", nullptr, &world.own, &events));
    CHECK(players.Count() == 3);
    CHECK(events.calls.empty());
    CHECK_FALSE(players.changed);

    // An update of a listed name replaces the entry instead of adding a stale second one.
    REQUIRE(players.Parse("ZED:50:1:0:9", nullptr, &world.own, &events));
    CHECK(players.Count() == 3);
    CHECK(players.Find("zed")->rank == 50);
    // The entry is found with case ignored and then takes the new spelling.
    CHECK(players.Find("zed")->name == "ZED");

    events.calls.clear();
    // Unknown names are skipped and raise no event; an empty text is refused.
    CHECK(players.Remove("nobody,zed", &events));
    CHECK(events.calls == std::vector<std::string>{"removed ZED"});
    CHECK(players.Find("zed") == nullptr);
    CHECK_FALSE(players.Remove("", &events));
}

TEST_CASE("lobby games: start, scores, elapsed seconds and results")
{
    gLobbyTestSeconds = 500.0f;
    LobbyGameList games;
    games.SetClock(LobbyTestClock);
    RecordingEvents events;

    // An empty text is valid for Set, where it means no games, but Parse refuses it below.
    REQUIRE(games.Set("", &events));
    CHECK(games.Count() == 0);
    REQUIRE(games.Set("g2:A:0:B:0:90,g1:C:1:D:2:0", &events));
    CHECK(events.calls == std::vector<std::string>{"start g2", "start g1"});
    // The list is sorted by id, while the start events came in the order of the text.
    CHECK(games.Get(0)->id == "g1");
    CHECK(games.Find("G1") == nullptr); // ids match exactly

    games.RefreshElapsed();
    CHECK(games.Find("g2")->elapsed == 90);
    gLobbyTestSeconds = 510.0f;
    games.RefreshElapsed();
    // The offset of 90 plus the 10 seconds since the game was listed at 500. The value changes
    // only when RefreshElapsed is called.
    CHECK(games.Find("g2")->elapsed == 100);

    events.calls.clear();
    REQUIRE(games.Parse("g3:E:0:F:0:0", &events, false, true));
    CHECK(events.calls == std::vector<std::string>{"start g3 notify"});
    CHECK_FALSE(games.Parse("", &events, false, true));
    // The names x and y are ignored, and the unknown game "gone" is skipped without a refusal.
    CHECK(games.ApplyUpdate("g2:x:3:y:1:0,gone:A:1:B:1:0", &events));
    CHECK(games.Find("g2")->score1 == "3");
    CHECK(games.Find("g2")->player1 == "A"); // only the scores change

    // A result for an unknown game only sets the changed flag.
    games.changed = 0;
    CHECK(games.ApplyResult("gid=none;winner=A;", &events));
    CHECK(games.Count() == 3);
    CHECK(games.changed);

    events.calls.clear();
    CHECK(games.ApplyResult("gid=g2;p1credits=40;p2credits=5;p1points=3;valid=1;left=0;winner=A;", &events));
    CHECK(events.calls == std::vector<std::string>{"end A"});
    // The game leaves the list once its end has been reported.
    CHECK(games.Find("g2") == nullptr);
}

TEST_CASE("lobby chat and prize winners: caps and order")
{
    LobbyChatList chat;
    // An empty text is refused and does not count as unread.
    CHECK_FALSE(chat.Add("A", "", false, true));
    CHECK(chat.unread == 0);
    for (int i = 0; i < 305; ++i)
        REQUIRE(chat.Add("A", QNVString::FromInt(i), false, false));
    CHECK(chat.Count() == LobbyChatList::kMaxLines);
    // The numbers 0 to 304 go in and 6 is the oldest left, so 0 to 5 were dropped and 304 - 6 + 1
    // = 299 lines remain.
    CHECK(chat.Get(0)->text == "6");
    CHECK(chat.unread == LobbyChatList::kMaxUnread);
    // Works without an account, and the new line goes to the end even when the chat is full.
    CHECK(chat.AddFromText("from=Bo;txt=hello;", nullptr, false));
    CHECK(chat.Get(chat.Count() - 1)->sender == "Bo");

    struct Case
    {
        int before;
        int after;
    };
    // A list of nine gives up one entry for the new winner and stays at nine. A list of twelve
    // taken from a text is not trimmed and grows to 13.
    for (const Case& c : {Case{9, 9}, Case{12, 13}, Case{0, 1}})
    {
        CAPTURE(c.before);
        std::string winners = "winners=";
        for (int i = 0; i < c.before; ++i)
            winners += (i ? "," : "") + std::string("w") + std::to_string(i);
        LobbyPriceList prices;
        REQUIRE(prices.SetFromText((winners + ";").c_str()));
        prices.AddWinner("new");
        CHECK(prices.Count() == c.after);
        CHECK(prices.GetFromEnd(0) == "new");
        // Places outside the list, before the newest or past the oldest, give an empty name.
        CHECK(prices.GetFromEnd(-1).IsEmpty());
        CHECK(prices.GetFromEnd(c.after).IsEmpty());
    }
}

TEST_CASE("lobby model: a reset empties the lists and sets their changed flags")
{
    LobbyTestWorld world;
    LobbyFreePlay lobby;
    world.Prepare(lobby, "lobby_msg_freeplay");
    // Update clears the changed flag of the players, so the flag seen after the second Reset is a
    // new one.
    lobby.Update(&world.own);
    CHECK_FALSE(lobby.players.changed);
    lobby.prices.changed = 0;
    lobby.notices = 0;
    REQUIRE(lobby.StartCountdown(30));
    lobby.Reset();
    CHECK(lobby.players.changed);
    CHECK(lobby.games.changed);
    CHECK(lobby.prices.changed);
    CHECK(lobby.chat.unread == 0);
    CHECK(lobby.queue_state == LobbyFreePlay::kNotQueued);
    CHECK(lobby.notices == 1);
    CHECK(lobby.countdown == 30); // not the reset's
}
