#include <doctest/doctest.h>

#include "libs/client/network/c_network_client_friends.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "tests/libs/client/network/network_clients_test_support.h"
#include "tests/peers/friends_peer.h"

#include <string>

namespace
{
typedef c_network_client_friends client_t;

// A client logged in to a friends server of this set-up; the settings manager gives the
// own shirt.
struct friends_session
{
    // The server already listens when the body runs, so its port is known. The shirt, name and
    // location set here come back in the log-in text that the first test expects.
    explicit friends_session(const friends_peer_setup& aSetup)
        : peer(friends_peer_script(aSetup))
    {
        settings.m_own_club.shirt = 12;
        client.set_settings(&settings);
        client.init();
        client.set_server("127.0.0.1", peer.server.port());
        client.set_login("vale", "Main menu");
    }
    // Connects and runs frames until the log-in has ended one way or the other.
    bool log_in()
    {
        // States from state_logged_in upwards include state_failed, so true means that the log-in
        // has ended, not that it succeeded. Callers check the state afterwards.
        client.connect();
        return frames_until([&] { return client.get_state() >= client_t::state_logged_in; });
    }
    // The time-out bounds a run whose condition never comes true; otherwise the loop ends as soon
    // as it holds.
    bool frames_until(const std::function<bool()>& aDone, int aTimeoutMs = 5000)
    {
        return run_frames([&] { client.update(); }, aDone, aTimeoutMs);
    }
    // The texts the server received of this type, unscrambled.
    std::vector<std::string> sent(int aType)
    {
        std::vector<std::string> out;
        // Takes what has arrived so far, in order of arrival. A test that has just sent something
        // must first wait, by an answer or by wait_frames, or the last texts may be absent.
        for (const peer_frame& frame : peer.server.received())
            if (frame.type == aType)
                out.push_back(frame.text(true));
        return out;
    }

    // Members are destroyed in reverse order: the client goes first, while the settings it points
    // to and its server still exist.
    c_settings_manager settings;
    running_peer peer;
    client_t client;
};

// Everything the screens read of the friend list, as one text.
std::string friend_list_text(const client_t& aClient)
{
    std::string out;
    // The entries are joined in list order, so one comparison covers sorting and count as well as
    // every value. A friend without chat reads as "Ann:0:Offline:3:0:0,".
    for (int i = 0; i < aClient.get_friend_count(); ++i)
    {
        const c_friend_entry* f = aClient.get_friend(i);
        out += std::string(f->name.c_str()) + ":" + std::to_string(f->online) + ":" + f->location.c_str() +
               ":" + std::to_string(f->shirt) + ":" + std::to_string(f->chat_line_count()) + ":" +
               std::to_string(f->new_lines) + ",";
    }
    return out;
}
} // namespace

TEST_CASE("friends client: the log-in fills the friend list and chat lines come and go")
{
    friends_peer_setup setup;
    // An entry is name, online, location and shirt. Two of these six are well formed and new, and
    // they are given out of order to show the sorting.
    setup.friends =
        "cleo:1:Trade lobby:7,Ann:0:Offline:3,Bad:1:only three,Five:1:a:b:c,ANN:1:x:1,:1:nameless:2";
    friends_session s(setup);
    REQUIRE(s.log_in());
    CHECK(s.client.get_state() == client_t::state_logged_in);
    CHECK(s.sent(client_t::msg_login) == std::vector<std::string>{"name=vale;location=Main menu;shirt=12;"});
    // Sorted with case ignored; three, five fields, a second "ann" and no name are skipped.
    CHECK(friend_list_text(s.client) == "Ann:0:Offline:3:0:0,cleo:1:Trade lobby:7:0:0,");
    // Names are found without regard to case, and the result is the place in the sorted list: Ann
    // is 0, cleo is 1. Places outside the list give null.
    CHECK(s.client.find_friend("CLEO") == 1);
    CHECK(s.client.get_friend(2) == nullptr);
    CHECK(s.client.get_friend(-1) == nullptr);

    // A line to a friend goes out, the answer comes back as a received line.
    CHECK(s.client.send_chat("cleo", "hello"));
    CHECK_FALSE(s.client.send_chat("stranger", "hello")); // not a friend: nothing sent
    REQUIRE(s.frames_until([&] { return s.client.get_friend(1)->chat_line_count() == 2; }));
    const c_friend_entry* cleo = s.client.get_friend(1);
    CHECK(cleo->chat_line(0) == "hello");
    CHECK(cleo->chat_line_sent(0));
    CHECK(cleo->chat_line(1) == "re: hello");
    CHECK_FALSE(cleo->chat_line_sent(1));
    // The client's own line counts as new too, hence 2 after a single answer.
    CHECK(cleo->new_lines == 2);
    CHECK(s.client.get_chat_from() == "cleo");
    // The new lines are all cleo's, so leaving out Ann still finds some and leaving out cleo finds
    // none.
    CHECK(s.client.has_new_lines_except("Ann"));
    CHECK_FALSE(s.client.has_new_lines_except("cleo"));
    CHECK(s.sent(client_t::msg_chat_out) == std::vector<std::string>{"to=cleo;txt=hello;"});

    // A status change marks the list changed for exactly one frame.
    REQUIRE(s.peer.server.push(0, {friends_peer_status("Ann:1:Free play:4")}));
    REQUIRE(s.frames_until([&] { return s.client.get_list_changed(); }));
    CHECK(friend_list_text(s.client).find("Ann:1:Free play:4:0:0,") == 0);
    // The wait above stopped in the very frame that raised the mark; the next update clears it. A
    // reader that skips a frame misses the change.
    s.client.update();
    CHECK_FALSE(s.client.get_list_changed());

    s.client.finish(0, 0);
    CHECK(s.client.get_state() == client_t::state_ended);
    CHECK(s.client.get_friend_count() == 0);
}

TEST_CASE("friends client: a friend keeps the last hundred chat lines")
{
    friends_peer_setup setup;
    setup.friends = "ann:1:x:1";
    // Answers from the server would mix with the numbered lines and push more of them out.
    setup.answer_chat = false;
    friends_session s(setup);
    REQUIRE(s.log_in());
    for (int i = 0; i < 101; ++i)
        CHECK(s.client.send_chat("ann", QNVString::FromInt(i)));
    const c_friend_entry* ann = s.client.get_friend(0);
    // Lines "0" to "100" are 101, so the oldest falls out: place 0 now holds "1" and place 99
    // holds "100". The count of new lines stops at 100 with them.
    CHECK(ann->chat_line_count() == 100);
    CHECK(ann->chat_line(0) == "1");
    CHECK(ann->chat_line(99) == "100");
    CHECK(ann->new_lines == 100);
}

TEST_CASE("friends client: additions, removals, locations and searches")
{
    friends_peer_setup setup;
    setup.friends = "ann:1:x:1";
    // The server confirms an addition of a name it knows, with these values. It does not know dan
    // and so refuses him.
    setup.known = {"cleo:1:Lobby 3:9"};
    setup.page = "Rovers:1:2:3:4:5:6:7:8:9:10:11,United:0:0:0:0:0:0:0:0:0:0:0";
    // The page's first entry stands one place below this number: 40 + 1 = 41.
    setup.top = 40;
    friends_session s(setup);
    CHECK_FALSE(s.client.search(0, "Rovers", 0)); // not before the log-in
    REQUIRE(s.log_in());
    CHECK(s.client.get_search_result(0)->ready == 1);

    // A confirmed addition takes the server's values; a refused one is taken back.
    CHECK(s.client.add_friend("cleo"));
    CHECK(s.client.add_friend("dan"));
    CHECK_FALSE(s.client.add_friend("ANN")); // already a friend: nothing sent
    // Both additions show at once with stand-by values, offline and shirt 0, before the server has
    // answered.
    CHECK(friend_list_text(s.client) == "ann:1:x:1:0:0,cleo:0:Offline:0:0:0,dan:0:Offline:0:0:0,");
    // The request for cleo went out before the one for dan, so once dan is gone cleo's confirmed
    // values are expected as well.
    REQUIRE(s.frames_until([&] { return s.client.find_friend("dan") < 0; }));
    CHECK(friend_list_text(s.client) == "ann:1:x:1:0:0,cleo:1:Lobby 3:9:0:0,");

    // Removed by the name its own entry holds (a screen's usual call).
    CHECK(s.client.remove_friend(s.client.get_friend(s.client.find_friend("ann"))->name));
    CHECK_FALSE(s.client.remove_friend("ann"));
    CHECK(s.client.update_location("Trade lobby"));
    CHECK(friend_list_text(s.client) == "cleo:1:Lobby 3:9:0:0,");

    // A search by rank names tens of places; the page fills the result of its kind.
    CHECK(s.client.search(1, "", 57));
    CHECK(s.client.get_search_result(1)->state == c_ranking_list::kRequested);
    // Kinds run from 0 to 2. Another kind is refused, has no result and sends nothing.
    CHECK_FALSE(s.client.search(3, "x", 0));
    CHECK(s.client.get_search_result(3) == nullptr);
    REQUIRE(s.frames_until([&] { return s.client.get_search_result(1)->state == c_ranking_list::kFilled; }));
    const c_ranking_list* result = s.client.get_search_result(1);
    REQUIRE(result->count() == 2);
    CHECK(result->get_entry(0)->name == "Rovers");
    CHECK(result->get_entry(0)->position == 41);

    // The six frames are the log-in, two additions, one removal, the location and one search. The
    // refused calls send nothing and must not be counted here.
    REQUIRE(s.peer.server.wait_frames(6, 2000));
    CHECK(s.sent(client_t::msg_add_friend) == std::vector<std::string>{"friend=cleo;", "friend=dan;"});
    CHECK(s.sent(client_t::msg_remove_friend) == std::vector<std::string>{"friend=ann;"});
    CHECK(s.sent(client_t::msg_location) ==
          std::vector<std::string>{"name=vale;location=Trade lobby;shirt=12;"});
    // Place 57 goes out as rank=5, its whole tens. The echo carries the kind, 1, and the reply
    // returns it to name the result to fill.
    CHECK(s.sent(client_t::msg_search) == std::vector<std::string>{"type=0;pos=0;rank=5;echo=1;"});
    CHECK(s.client.get_state() == client_t::state_logged_in);
}

TEST_CASE("friends client: how a connection ends")
{
    SUBCASE("the log-in is refused with the server's code")
    {
        friends_peer_setup setup;
        setup.login_error = 5;
        friends_session s(setup);
        // A refused log-in also ends the wait, so this holds although the client has failed.
        REQUIRE(s.log_in());
        CHECK(s.client.get_state() == client_t::state_failed);
        CHECK(s.client.get_result_code() == 5);
    }
    SUBCASE("no log-in reply in time: 502")
    {
        peer_script silent;
        // An empty list of steps makes the server take the connection and answer nothing.
        silent.otherwise(peer_steps());
        c_settings_manager settings;
        running_peer peer(silent);
        client_t client;
        client.set_settings(&settings);
        client.init();
        // A short time-out keeps the test quick; the 5000 ms below leave ample room for it to run
        // out.
        client.set_reply_timeout_ms(150);
        client.set_server("127.0.0.1", peer.server.port());
        client.connect();
        REQUIRE(run_frames([&] { client.update(); },
                           [&] { return client.get_state() == client_t::state_failed; }, 5000));
        CHECK(client.get_result_code() == client_t::result_timed_out);
    }
    SUBCASE("the close notice: 530, shown once, and the settings learn of it")
    {
        friends_peer_setup setup;
        setup.friends = "ann:1:x:1";
        friends_session s(setup);
        REQUIRE(s.log_in());
        // The chat line comes right behind the notice. It must not bring the list back or change
        // the failed state.
        REQUIRE(s.peer.server.push(0, {friends_peer_close_notice(), friends_peer_chat("ann", "late")}));
        REQUIRE(s.frames_until([&] { return s.client.get_state() == client_t::state_failed; }));
        CHECK(s.client.was_closed_by_server());
        CHECK(s.settings.m_closed_by_server == 1);
        CHECK(s.client.get_friend_count() == 0);
        // Clearing the mark stops a second showing of the notice, but the connection stays failed.
        s.client.clear_closed_by_server();
        CHECK_FALSE(s.client.was_closed_by_server());
        CHECK(s.client.get_state() == client_t::state_failed);
    }
    SUBCASE("the server drops the connection: 503 with the loss's code")
    {
        friends_peer_setup setup;
        setup.friends = "ann:1:x:1";
        friends_session s(setup);
        REQUIRE(s.log_in());
        REQUIRE(s.peer.server.push(0, {peer_step::close()}));
        REQUIRE(s.frames_until([&] { return s.client.get_state() == client_t::state_failed; }));
        CHECK(s.client.get_result_code() == client_t::result_lost);
        // The detail holds the reason of the loss, beside the client's own result code.
        CHECK(s.client.get_result_detail() == 3);
        CHECK(s.client.get_friend_count() == 0);
    }
    SUBCASE("nobody listens: 501; a second connect while open: 500")
    {
        c_settings_manager settings;
        client_t client;
        client.set_settings(&settings);
        client.init();
        client.set_server("127.0.0.1", closed_port());
        client.connect();
        REQUIRE(run_frames([&] { client.update(); },
                           [&] { return client.get_state() == client_t::state_failed; }, 5000));
        CHECK(client.get_result_code() == client_t::result_not_connected);
        // Socket error numbers differ between platforms, so the check asks for any number but 0.
        CHECK(client.get_result_detail() != 0);

        friends_peer_setup setup;
        friends_session s(setup);
        REQUIRE(s.log_in());
        // A second connect does not open another connection: it fails the client and closes the
        // one in use, which the server sees.
        s.client.connect();
        CHECK(s.client.get_state() == client_t::state_failed);
        CHECK(s.client.get_result_code() == client_t::result_not_started);
        CHECK(s.peer.server.wait_disconnected(1, 2000));
    }
}

TEST_CASE("friends client: hostile server texts change nothing")
{
    const std::string long_text(2000, 'x');
    struct hostile_case
    {
        std::string what;
        int type;
        std::string text;
    };
    // Each row differs from a good message in a way the client must notice. The large numbers test
    // the range of a 32-bit int: 2147483648 is one above its top, and 4294967297 cut to 32 bits
    // would be 1, a believable shirt.
    const hostile_case cases[] = {
        {"status of three fields", 200, "friend=ann:0:away;"},
        {"status of five fields", 200, "friend=ann:0:away:4:5;"},
        {"status of a stranger", 200, "friend=ghost:1:x:5;"},
        {"status cut before its ';'", 200, "friend=ann:0:away:4"},
        {"status with an overlong location", 200, "friend=ann:0:" + long_text + ":4;"},
        {"status with an overlong name", 200, "friend=" + long_text + ":0:away:4;"},
        {"status with a negative shirt", 200, "friend=ann:0:away:-4;"},
        {"status with a shirt beyond the int range", 200, "friend=ann:0:away:99999999999;"},
        {"status with a shirt that wraps to -1", 200, "friend=ann:0:away:4294967295;"},
        {"status with a shirt just beyond the int range", 200, "friend=ann:0:away:2147483648;"},
        {"status with the wrong separators", 200, "friend=ann,0,away,4;"},
        {"status without its key", 200, "friends=ann:0:away:4;"},
        {"chat from a stranger", 201, "from=ghost;txt=hi;"},
        {"chat cut before its text", 201, "from=ann;txt=hi"},
        {"chat without a text", 201, "from=ann;"},
        {"a second log-in reply", 1000, "error=0;friends=;"},
        {"an addition without a name", 1002, "error=0;friend=;online=1;location=x;shirt=1;"},
        {"an addition with an overlong location", 1002, "error=0;friend=ann;location=" + long_text + ";"},
        {"an addition with a huge shirt", 1002, "error=0;friend=bob;shirt=4294967297;"},
        {"a refusal naming a stranger", 1002, "error=3;friend=ghost;"},
        {"a search reply of no kind", 100, "error=0;echo=7;page=a:1:2:3:4:5:6:7:8:9:10:11;"},
        {"a search reply of a negative kind", 100, "error=0;echo=-1;page=a:1:2:3:4:5:6:7:8:9:10:11;"},
        {"a message of no known type", 999, "error=0;friends=x:1:y:2;"},
    };
    friends_peer_setup setup;
    // The name zed sorts behind ann and behind the names in the rows, so entries added by mistake
    // would stand before it and show in the comparison.
    setup.friends = "ann:1:Lobby:3,zed:1:Lobby:0";
    setup.answer_chat = false;
    friends_session s(setup);
    REQUIRE(s.log_in());
    const std::string before = friend_list_text(s.client);
    int marks = 0;
    for (const hostile_case& c : cases)
    {
        CAPTURE(c.what);
        // A chat line from zed after each text shows that the text has been handled.
        REQUIRE(s.peer.server.push(0, {peer_step::frame(c.type, c.text), friends_peer_chat("zed", "mark")}));
        ++marks;
        // The marks add up over all rows, as zed's new lines are never reset here. That count
        // stops at 100, so a table of more than 100 rows would make this wait fail. A missing zed
        // ends the wait too, and the REQUIRE below reports it.
        REQUIRE(s.frames_until(
            [&]
            {
                const c_friend_entry* zed = s.client.get_friend(s.client.find_friend("zed"));
                return zed == nullptr || zed->new_lines == marks;
            }));
        REQUIRE(s.client.find_friend("zed") >= 0);
        // The comparison stops before zed, whose line counts grow with each mark.
        CHECK(friend_list_text(s.client).substr(0, before.find("zed")) ==
              before.substr(0, before.find("zed")));
        CHECK(s.client.get_friend_count() == 2);
        CHECK(s.client.get_state() == client_t::state_logged_in);
    }
    // The replies with kinds 7 and -1 must not have landed in the result of a real kind.
    for (int kind = 0; kind < client_t::search_kind_count; ++kind)
        CHECK(s.client.get_search_result(kind)->state == c_ranking_list::kNothing);

    // A malformed page fails its search (the search's own error), nothing else.
    REQUIRE(s.peer.server.push(0, {peer_step::frame(100, "error=0;echo=2;page=a:b;")}));
    // The echo of 2 picks the result to fail, even though no search of that kind was asked for.
    REQUIRE(s.frames_until([&] { return s.client.get_search_result(2)->state == c_ranking_list::kFailed; }));
    CHECK(s.client.get_search_result(2)->count() == 0);
    CHECK(s.client.get_friend_count() == 2);
}
