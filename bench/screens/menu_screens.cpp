// The menus' heaviest screens, a table of them: each opened in the real menu state (every
// screen registered, the in-process game server behind it, drawing through a renderer that
// records) and measured from the area's opening call to its first frame drawn, beside the
// baseline of reading its script's scrambled bytes alone; then the frames (update and draw of
// every open screen) while its opening slides run. The club hub is reached by a log-in of a
// seed account through the account area; the lobby's frame by the hub's lobby list into the
// free-play lobby, measured with the own club alone and with 10,000 clubs in its players list;
// the trade offer screen by a trade between two seed clubs in the trade lobby (the second
// driven by its own lobby client); the lobby's power chips page in the free-play lobby; the
// club's card collection with 500 cards of a card table made for it, scrolled and its groups
// switched frame by frame; the stadium screen, the heaviest of the club's buildings. Runs
// in a scratch folder of its own below the system's
// temporary folder.
#define DOCTEST_CONFIG_IMPLEMENT
#include "bench/doctest_scratch_main.h"
#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/foundation/streams/QNVXORFileStream.h"
#include "tests/libs/client/screens/lobby_fixture.h"
#include "tests/libs/client/screens/trade_fixture.h"
#include "tools/gameserver/club_edit.h"

#include <doctest/doctest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
const int kCycles = 40;
const int kAnimatedFrames = 50; // 500 ms of 10 ms frames: every opening slide runs in them
const int kReads = 200;

struct screen_row
{
    const char* name;
    const char* script;
    menu_screen_id screen;
    std::function<void(c_menu_state&)> open;
    std::function<void(c_menu_state&)> close;
};

double seconds_since(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The script's scrambled bytes read kReads times; the milliseconds per read.
double script_read_ms(const char* script, size_t& bytes)
{
    const std::string path = std::string("data/menus/") + script;
    std::vector<char> data;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kReads; ++i)
    {
        QNVXORFileStream file;
        REQUIRE(file.OpenRead(path.c_str()));
        data.resize(static_cast<size_t>(file.Size()));
        REQUIRE(file.Read(data.data(), static_cast<int>(data.size())));
    }
    bytes = data.size();
    return seconds_since(start) * 1000.0 / kReads;
}

void measure(AccountFixture& f, const screen_row& row)
{
    double open_seconds = 0.0;
    double frame_seconds = 0.0;
    for (int cycle = 0; cycle < kCycles; ++cycle)
    {
        const auto open_start = std::chrono::steady_clock::now();
        row.open(f.state);
        f.frame();
        open_seconds += seconds_since(open_start);
        for (int frame = 0; frame < kAnimatedFrames; ++frame)
        {
            const auto frame_start = std::chrono::steady_clock::now();
            f.frame();
            frame_seconds += seconds_since(frame_start);
        }
        // An area may open behind its wipe: wait for it outside the timed frames.
        REQUIRE(f.run_until([&] { return f.is_open(row.screen); }));
        row.close(f.state);
        REQUIRE(f.run_until([&] { return !f.is_open(row.screen); }));
        f.frames(20);
    }
    size_t bytes = 0;
    const double read_ms = script_read_ms(row.script, bytes);
    const double open_ms = open_seconds * 1000.0 / kCycles;
    std::printf("menus: %-13s | %7zu | %10.3f ms | %8.4f ms | %7.1f | %8.4f ms\n", row.name, bytes, open_ms, read_ms,
                open_ms / read_ms, frame_seconds * 1000.0 / (kCycles * kAnimatedFrames));
}

void log_in(AccountFixture& f)
{
    f.open_area();
    f.click_control(MENU_ACCOUNT_MAIN, 150);
    f.frames(50);
    f.fill(MENU_ACCOUNT_LOGIN, 141, "Alder");
    f.fill(MENU_ACCOUNT_LOGIN, 142, "alder1");
    f.click_control(MENU_ACCOUNT_LOGIN, 150);
    REQUIRE(f.dialog_outcome() == "Welcome back, Alder!");
    f.confirm_dialog();
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_MAIN); }));
    f.frames(100);
}

// The lobby's frame, reopened over the lobby client that stays in the free-play lobby: the
// players list refills from the client's list at each opening.
void measure_lobby(LobbyFixture& f)
{
    f.state.open_online_area();
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_MAIN); }));
    f.answer_hub_notices();
    f.open_lobby_list();
    f.enter_free_play();
    REQUIRE(f.run([&] { return f.is_open(MENU_LOBBY_MAIN) && f.lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE; }));
    f.state.close_lobby_area();
    REQUIRE(f.run([&] { return !f.is_open(MENU_LOBBY_MAIN); }));
    const auto row = [](const char* name) {
        return screen_row{name, "menu_lobby_main.cml", MENU_LOBBY_MAIN,
                          [](c_menu_state& s) { s.open_lobby_area(false); },
                          [](c_menu_state& s) { s.close_lobby_area(); }};
    };
    measure(f, row("lobby, 1 club"));
    f.add_crowd(10000);
    measure(f, row("lobby, 10001"));
}
} // namespace

TEST_CASE("menu screens: open to first frame and animated frames")
{
    LobbyFixture f;
    f.state.get_menu_manager().request(nullptr, MENU_REQUEST_SHOW_POINTER, 0, 0);
    std::printf("menus: screen        | script  | open to first frame | script read | ratio | frame while animated\n");
    const screen_row account = {"account area", "menu_account_main.cml", MENU_ACCOUNT_MAIN,
                                [](c_menu_state& s) { s.open_account_area(); },
                                [](c_menu_state& s) { s.close_account_area(); }};
    measure(f, account);
    log_in(f);
    f.state.close_online_area();
    REQUIRE(f.run_until([&] { return !f.is_open(MENU_ONLINE_MAIN); }));
    const screen_row hub = {"club hub", "menu_online_main.cml", MENU_ONLINE_MAIN,
                            [](c_menu_state& s) { s.open_online_area(); },
                            [](c_menu_state& s) { s.close_online_area(); }};
    measure(f, hub);
    measure_lobby(f);
}

// The trade offer screen: a trade between Alder and Birch running, the offer editor shown
// again by the trade main screen's offer button after its friends button closed it.
TEST_CASE("menu screens: trade offer screen")
{
    enum
    {
        OFFER_BUTTON = 150,
        FRIENDS_BUTTON = 157
    };
    TradeFixture f;
    f.start_trade();
    std::printf("menus: screen        | script  | open to first frame | script read | ratio | frame while animated\n");
    const screen_row offer = {"trade offer", "menu_trade_offer.cml", MENU_TRADE_OFFER,
                              [&](c_menu_state&) { f.press(MENU_TRADE_MAIN, OFFER_BUTTON); },
                              [&](c_menu_state&) { f.press(MENU_TRADE_MAIN, FRIENDS_BUTTON); }};
    measure(f, offer);
}

// The lobby's power chips page, opened and closed by the lobby's buttons in the free-play
// lobby: the squad list, the selected player's values and his item options filled at each
// opening.
TEST_CASE("menu screens: lobby power chips page")
{
    enum
    {
        CHAT_BUTTON = 150,
        POWERCHIPS_BUTTON = 158
    };
    LobbyFixture f;
    f.enter_lobby("Alder", "alder1");
    std::printf("menus: screen        | script  | open to first frame | script read | ratio | frame while animated\n");
    const screen_row chips = {"power chips", "menu_lobby_powerchips.cml", MENU_LOBBY_POWERCHIPS,
                              [&](c_menu_state&) { f.click_control(MENU_LOBBY_MAIN, POWERCHIPS_BUTTON); },
                              [&](c_menu_state&) { f.click_control(MENU_LOBBY_MAIN, CHAT_BUTTON); }};
    measure(f, chips);
}

// The club's card collection over a move card table of 500 cards, each owned once: opened and
// closed by the hub's buttons, then a frame with the list scrolled by one row and every tenth
// frame another group.
TEST_CASE("menu screens: card collection with 500 cards")
{
    enum
    {
        GROUNDS_BUTTON = 150,
        CARDS_BUTTON = 153,
        FIRST_GROUP_TAB = 124,
        CARD_COUNT = 500
    };
    AccountFixture f;
    std::string table = "ID\tName\tNumber\tCredits\tTeamscore\tBuyback\tRankElite\tLanguage\tExclusief\tTekst\t"
                        "CardEffect\tWerking\r\n";
    for (int id = 1; id <= CARD_COUNT; ++id)
        table += std::to_string(id) + "\tBench move " + std::to_string(id) + "\t" + std::to_string(2000 + id) +
                 "\t60\t5\t30\t0\t\tA, M\tA move of the benchmark.\tCURL_SHOT\tA\r\n";
    MenuFixture::WriteScrambled("data/movecards.dat", table);
    REQUIRE(f.settings().load_database());
    REQUIRE(f.server.store().change_club("Alder",
                                         [](club_record& c)
                                         {
                                             for (int id = 1; id <= CARD_COUNT; ++id)
                                                 if (!club_change_count(c, "mcards", id, 1))
                                                     return false;
                                             return true;
                                         }) == game_store::ok);
    f.enter_club("Alder", "alder1");
    std::printf("menus: screen        | script  | open to first frame | script read | ratio | frame while animated\n");
    const screen_row collection = {"collection", "menu_online_collection.cml", MENU_ONLINE_COLLECTION,
                                   [&](c_menu_state&) { f.click_control(MENU_ONLINE_MAIN, CARDS_BUTTON); },
                                   [&](c_menu_state&) { f.click_control(MENU_ONLINE_MAIN, GROUNDS_BUTTON); }};
    measure(f, collection);

    f.click_control(MENU_ONLINE_MAIN, CARDS_BUTTON);
    REQUIRE(f.run_until([&] { return f.is_open(MENU_ONLINE_COLLECTION); }));
    f.frames(60);
    auto* list = dynamic_cast<c_ctrl_listview*>(f.control(MENU_ONLINE_COLLECTION, 170));
    REQUIRE(list);
    REQUIRE(list->get_count() >= CARD_COUNT);
    const int frames = 1000;
    double seconds = 0.0;
    for (int frame = 0; frame < frames; ++frame)
    {
        const auto start = std::chrono::steady_clock::now();
        if (frame % 10 == 9)
            f.click_control(MENU_ONLINE_COLLECTION, FIRST_GROUP_TAB + (frame / 10) % 6);
        else
            list->scroll_to((frame * 2) % (list->get_count() > 0 ? list->get_count() : 1));
        f.frame();
        seconds += seconds_since(start);
    }
    std::printf("menus: collection, 500 cards: %8.4f ms a frame scrolled, a group every tenth\n",
                seconds * 1000.0 / frames);
}

// The stadium screen: its four stands listed and the club complex turned toward the selected
// one; opened by the hub and closed by its grounds button.
TEST_CASE("menu screens: stadium screen")
{
    enum
    {
        GROUNDS_BUTTON = 150,
        STADIUM_POSITION = 11
    };
    AccountFixture f;
    f.enter_club("Alder", "alder1");
    auto* hub = f.state.screen<c_menu_online_main>(MENU_ONLINE_MAIN);
    REQUIRE(hub);
    std::printf("menus: screen        | script  | open to first frame | script read | ratio | frame while animated\n");
    const screen_row stadium = {"stadium", "menu_online_stadion.cml", MENU_ONLINE_STADION,
                                [&](c_menu_state&) { hub->show_sub_screen(STADIUM_POSITION); },
                                [&](c_menu_state&) { f.click_control(MENU_ONLINE_MAIN, GROUNDS_BUTTON); }};
    measure(f, stadium);
}

int main(int argc, char** argv)
{
    return kv_bench_doctest_main(argc, argv, "kv-bench-menu-screens-");
}
