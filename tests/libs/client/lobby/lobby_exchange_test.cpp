/*
 * Plays challenges, a trade and chat between two lobby clients that talk through one scripted
 * server. Each case starts the server first, because the clients need its port, and logs both in.
 * Then one side acts, frames of both clients run until the effect shows, and the results are
 * checked on both sides. Messages are handled only while frames run, so the waits name both
 * clients. The server's record of received frames shows the exact text a client sent.
 */
#include "tests/libs/client/lobby/lobby_client_support.h"

#include "libs/gamedata/cards/PlayerCardDef.h"

namespace
{
// Goes through all frames so that a later one replaces an earlier one. The result is empty if no
// frame of the type has arrived, so wait for an effect of the message before asking.
std::string LastText(peer_server& aServer, int aType)
{
    std::string text;
    for (const peer_frame& frame : aServer.received())
        if (frame.type == aType)
            text = frame.text();
    return text;
}
} // namespace

TEST_CASE("Lobby client: two clients challenge each other through the relay")
{
    LobbyServer server(lobby_peer::free_play);
    const int port = server.Start();
    LobbyClientSide me("Me", lobby_peer::free_play, port);
    LobbyClientSide bob("Bob", lobby_peer::free_play, port);
    REQUIRE(LogIn(me));
    REQUIRE(LogIn(bob));

    REQUIRE(me.client.challenge_player("Bob"));
    // The state changes at once, before any reply, which is what blocks the second challenge
    // below.
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kSent);
    CHECK_FALSE(me.client.challenge_player("Bob")); // one exchange at a time
    // Bob's notice and the reply 501 to the challenger travel separately: wait for both.
    REQUIRE(RunFrames({&me, &bob},
                      [&]
                      {
                          return bob.client.get_challenge()->state == c_lobby_challenge::kReceived &&
                                 me.opponent().account_name == "Bob";
                      }));
    CHECK(bob.client.get_challenge()->opponent == "Me");
    CHECK(bob.opponent().account_name == "Me");
    // The ranks 23 and 40 are those LobbyServer registered for the two clubs.
    CHECK(bob.opponent().rank == 23);
    CHECK(me.opponent().account_name == "Bob"); // from reply 501
    CHECK(me.opponent().rank == 40);
    CHECK(me.opponent().ecrdcnt == 2);

    // The tactic is passed first and the card list second, while message 520 carries them the
    // other way round, as formation and then tactic.
    REQUIRE(bob.client.answer_challenge("4-4-2", "101,102"));
    REQUIRE(RunFrames(
        {&me, &bob}, [&]
        { return me.client.get_challenge()->accepted == 1 && bob.client.get_challenge()->accepted == 1; }));
    CHECK(LastText(*server.server, 520) == "name=Me;formation=101,102;tactic=4-4-2;");
    for (LobbyClientSide* side : {&me, &bob})
    {
        CHECK(side->client.get_state() == c_network_client_lobby::kReady);
        CHECK(side->client.get_challenge()->state == c_lobby_challenge::kNone);
        CHECK(side->opponent().squad.count() > 0); // the whole club from message 530
    }
    // The challenger is side 1 on both clients, so each client's own and opponent records mirror
    // the other's.
    CHECK(me.own().team_side == 1);
    CHECK(me.opponent().team_side == 2);
    CHECK(bob.own().team_side == 2);
    CHECK(bob.opponent().team_side == 1);
}

TEST_CASE("Lobby client: a declined challenge and refused challengers")
{
    LobbyServer server(lobby_peer::free_play);
    const int port = server.Start();
    LobbyClientSide me("Me", lobby_peer::free_play, port);
    LobbyClientSide bob("Bob", lobby_peer::free_play, port);
    REQUIRE(LogIn(me));
    REQUIRE(LogIn(bob));

    REQUIRE(me.client.challenge_player("Bob"));
    REQUIRE(RunFrames({&me, &bob},
                      [&] { return bob.client.get_challenge()->state == c_lobby_challenge::kReceived; }));
    bob.client.decline_challenge();
    bob.client.clear_challenge();
    REQUIRE(RunFrames({&me, &bob}, [&] { return me.client.get_challenge()->declined == 1; }));
    CHECK(me.client.get_challenge()->result == 200);
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kNone);

    // With the refuse flag set, or the challenger blocked, the answer is an empty 510.
    for (int blocked = 0; blocked < 2; ++blocked)
    {
        CAPTURE(blocked);
        // Each round sets just one of the two reasons: the refuse flag in round 0, the block in
        // round 1. Either alone must be enough.
        bob.own().refuse_challenges = blocked ? 0 : 1;
        bob.client.get_players()->Find("Me")->blocked = static_cast<unsigned char>(blocked);
        // Without this the declined mark of the previous exchange would still be 1 and the wait
        // below would end at once.
        me.client.clear_challenge();
        REQUIRE(me.client.challenge_player("Bob"));
        REQUIRE(RunFrames({&me, &bob}, [&] { return me.client.get_challenge()->declined == 1; }));
        // Bob's client answers by itself, so no challenge is left for him to see.
        CHECK(bob.client.get_challenge()->state == c_lobby_challenge::kNone);
    }
}

TEST_CASE("Lobby client: a trade completes on both club records")
{
    // Me holds two player cards 3 and 1500 credits; Bob one card 5 and 1500 credits.
    LobbyServer server(lobby_peer::trade, "pcards=00000201;credits=1500;", "pcards=0000000001;credits=1500;");
    const int port = server.Start();
    LobbyClientSide me("Me", lobby_peer::trade, port);
    LobbyClientSide bob("Bob", lobby_peer::trade, port);
    REQUIRE(LogIn(me));
    REQUIRE(LogIn(bob));
    // Each pair of digits is the count of one card number, starting at 1: the third pair, 02,
    // means two of card 3, and the fifth pair in Bob's text, 01, means one of card 5. The lists
    // have to be filled before the trade, whose offers pick from them.
    REQUIRE(me.own().update_card_lists("pcards=00000201;credits=1500;"));
    REQUIRE(bob.own().update_card_lists("pcards=0000000001;credits=1500;"));

    REQUIRE(me.client.request_trade("Bob"));
    CHECK(me.client.get_challenge()->state == c_lobby_challenge::kTradeSent);
    REQUIRE(RunFrames({&me, &bob}, [&]
                      { return bob.client.get_challenge()->state == c_lobby_challenge::kTradeReceived; }));
    REQUIRE(bob.client.accept_trade());
    REQUIRE(RunFrames({&me, &bob},
                      [&] { return me.client.trade.trade_active && bob.client.trade.trade_active; }));
    CHECK(me.opponent().account_name == "Bob");
    CHECK(bob.opponent().account_name == "Me");

    // Me gives one card 3 and 200 credits; Bob gives card 5. The fee: 5 + 10 % of the
    // buyback values.
    SoccerDatabase& cards = me.data.db;
    c_trade_offer& mine = me.client.trade.offer;
    REQUIRE(mine.add_my_item(mine.get_my_inventory().find_entry(cards.GetPlayerCard(3))));
    REQUIRE(mine.set_my_credits(200));
    REQUIRE(me.client.send_trade_offer());
    c_trade_offer& his = bob.client.trade.offer;
    // Each client has a card database of its own, so the definition has to come from Bob's for his
    // inventory to find it.
    REQUIRE(his.add_my_item(his.get_my_inventory().find_entry(bob.data.db.GetPlayerCard(5))));
    REQUIRE(bob.client.send_trade_offer());
    REQUIRE(me.client.send_trade_chat("deal?"));
    // The two offers and the chat line are separate messages, so all three are waited for.
    REQUIRE(RunFrames({&me, &bob},
                      [&]
                      {
                          return mine.get_his_items().count() == 1 && his.get_his_items().count() == 1 &&
                                 bob.client.trade.trade_chat.Count() == 1;
                      }));
    CHECK(his.get_his_items().credits == 200);
    CHECK(bob.client.trade.trade_chat.Get(0)->text == "deal?");

    // A confirmation names the offer it accepts by the id that came with it, so the other side's
    // offer must have arrived first.
    REQUIRE(me.client.confirm_trade(mine.get_his_items().trade_id));
    REQUIRE(bob.client.confirm_trade(his.get_his_items().trade_id));
    REQUIRE(RunFrames({&me, &bob},
                      [&] { return me.client.trade.trade_phase == 3 && bob.client.trade.trade_phase == 3; }));
    const int my_fee = mine.get_his_items().price_total; // what Bob's card costs Me
    const int his_fee = his.get_his_items().price_total; // what Me's card costs Bob
    CHECK(my_fee == 5 + 9);
    CHECK(his_fee == 5 + 7);
    // Each side settles its own club record; neither call changes the other client's.
    mine.complete();
    his.complete();

    // Me ends with 1500 - 200 - 14 = 1286 credits and Bob with 1500 + 200 - 12 = 1688: each pays a
    // fee of its own on top of the credits exchanged.
    CHECK(me.own().credits == 1500 - 200 - my_fee);
    CHECK(me.own().cards[c_account_data::kPlayer].get_count(3) == 1);
    CHECK(me.own().cards[c_account_data::kPlayer].get_count(5) == 1);
    CHECK(bob.own().credits == 1500 + 200 - his_fee);
    // Bob gave away his only card 5, and the count then reads -1, not 0.
    CHECK(bob.own().cards[c_account_data::kPlayer].get_count(5) == -1);
    CHECK(bob.own().cards[c_account_data::kPlayer].get_count(3) == 1);
}

TEST_CASE("Lobby client: chat lines go out clean and kick commands stay out of the chat")
{
    LobbyServer server(lobby_peer::free_play);
    const int port = server.Start();
    LobbyClientSide me("Me", lobby_peer::free_play, port);
    LobbyClientSide bob("Bob", lobby_peer::free_play, port);
    REQUIRE(LogIn(me));
    REQUIRE(LogIn(bob));
    // The last field tells whether the line appears in the sender's own chat. The kick command is
    // recognised in any letter case but only as a whole word, so "kickoff soon" is ordinary chat.
    struct Case
    {
        const char* typed;
        const char* sent;
        bool shown;
    } cases[] = {
        {"hello", "from=Me;txt=hello;", true},
        {"hi;from=Bob;txt=fake", "from=Me;txt=hifrom=Bobtxt=fake;", true}, // no keys of its own
        {"KiCk Bob", "from=Me;txt=KiCk Bob;", false},
        {"kickoff soon", "from=Me;txt=kickoff soon;", true},
    };
    for (const Case& test : cases)
    {
        CAPTURE(test.typed);
        // The chats keep the lines of earlier cases, so only the growth since these counts is
        // checked.
        const int lines = me.client.get_chat()->Count();
        const int bob_lines = bob.client.get_chat()->Count();
        REQUIRE(me.client.send_chat(test.typed));
        // The sender's own line is added during the call, before any frame runs.
        CHECK(me.client.get_chat()->Count() == lines + (test.shown ? 1 : 0));
        // Bob receives a line even for the kick command, which is held back only from the sender's
        // chat. Once it is here the server must have the message, so its last 200 belongs to this
        // case.
        REQUIRE(RunFrames({&me, &bob}, [&] { return bob.client.get_chat()->Count() > bob_lines; }));
        CHECK(LastText(*server.server, 200) == test.sent);
        CHECK(bob.client.get_chat()->Get(bob.client.get_chat()->Count() - 1)->sender == "Me");
    }
}
