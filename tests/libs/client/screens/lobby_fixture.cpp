/*
 * Plays a club's way through the menus by clicking controls and waiting on conditions, with
 * further clubs in the lobby as bare network clients without screens. The steps build on each
 * other: login to the hub, the lobby list, then a free-play or event lobby, each starting on the
 * screen the last one left open. Waits go through LobbyFixture::run, which also updates the
 * guests, so both sides of a lobby advance in one thread. A step that misses its goal ends the
 * test through REQUIRE.
 */
#include "tests/libs/client/screens/lobby_fixture.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/screens/lobby/c_menu_lobby_main.h"
#include "libs/client/screens/lobby/c_menu_lobby_players.h"
#include "libs/client/screens/online/c_menu_online_lobbies.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/gamedata/lobby/c_lobby_list.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>

namespace
{
// Control ids count only within their screen, so 150 can be the login button, a tab and a dialog's
// OK at once; pass each one with the screen it belongs to.
enum
{
    SHOW_LOGIN = 150,
    LOGIN_NAME = 141,
    LOGIN_PASSWORD = 142,
    LOGIN_BUTTON = 150,
    HUB_LOBBIES = 156,
    TAB_COMPETITIONS = 150,
    TAB_TOURNAMENTS = 151,
    TAB_FREE_PLAY = 152,
    ENTER = 155,
    FREE_PLAY_LIST = 193,
    DIALOG_OK = 150
};
} // namespace

// Prepares a guest up to its login data but does not connect. Texts, club name and card databases
// are set before the client gets the settings, and the entry is filled before it is selected.
LobbyGuest::LobbyGuest(ScreensFixture& f, const char* name, const char* password)
{
    std::ifstream in(KV_DATA_SOURCE_DIR "/gamedata/data/mainlanguages.dat", std::ios::binary);
    const std::string table((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    QNVMemoryStream stream;
    stream.Write(table.data(), static_cast<int>(table.size()));
    // Back to the first byte, so that the load reads the whole table just written.
    stream.Seek(0);
    REQUIRE(settings.m_main_texts.LoadFromStream(&stream));
    REQUIRE(settings.m_main_texts.SelectLanguage("EN"));
    settings.m_own_club.account_name = name;
    // The clubs read their cards from the fixture's card database, as the game's own do: a
    // match start carries the opponent's whole club, which reads only with it (else the guest
    // drops its connection, and the server tells the other side it left the match).
    settings.m_own_club.set_database(&f.settings().m_database);
    settings.m_opponent_club.set_database(&f.settings().m_database);
    client.set_settings(&settings);
    REQUIRE(client.init() == 0);
    entry.name = "Guest entry";
    entry.kind = c_network_client_lobby::kFreePlay;
    entry.host = "127.0.0.1";
    entry.port = f.server.ports().lobby;
    client.select_lobby(&entry);
    client.set_login(name, password);
}

// Releases the client while settings and entry, whose addresses it was given, still exist; they
// are declared before it and so are destroyed after it.
LobbyGuest::~LobbyGuest()
{
    client.release(1);
}

bool LobbyGuest::in_lobby() const
{
    return client.get_state() == c_network_client_lobby::kReady;
}

// False also while the client has no player list.
bool LobbyGuest::lists(const char* name)
{
    return client.get_players() && client.get_players()->Find(name);
}

// Compares whole lines, so a part of a chat line does not count; without a chat list the answer is
// false.
bool LobbyGuest::heard(const std::string& text)
{
    LobbyChatList* chat = client.get_chat();
    for (int i = 0; chat && i < chat->Count(); ++i)
        if (std::string(chat->Get(i)->text.c_str()) == text)
            return true;
    return false;
}

bool LobbyFixture::run(const std::function<bool()>& done, int timeout_ms, int frame_ms)
{
    return run_until(
        [&]
        {
            // Guests go first, so that done() judges what their clients have just received.
            for (LobbyGuest* guest : guests)
                guest->client.update();
            return done();
        },
        timeout_ms, frame_ms);
}

// Neither registers an account nor connects: the caller calls client.connect() and runs frames
// until in_lobby().
LobbyGuest& LobbyFixture::add_guest(const char* name, const char* password)
{
    // The guest lives on the heap, so the pointer in guests and the returned reference stay valid
    // when the vector grows.
    owned.push_back(std::make_unique<LobbyGuest>(*this, name, password));
    guests.push_back(owned.back().get());
    return *owned.back();
}

void LobbyFixture::press_ok(menu_screen_id dialog)
{
    c_control* ok = control(dialog, DIALOG_OK);
    REQUIRE(ok);
    REQUIRE(run([&] { return ok->is_enabled(); }));
    click_control(dialog, DIALOG_OK);
}

void LobbyFixture::log_in_to_hub(const std::string& name, const std::string& password)
{
    open_area();
    click_control(MENU_ACCOUNT_MAIN, SHOW_LOGIN);
    fill(MENU_ACCOUNT_LOGIN, LOGIN_NAME, name);
    fill(MENU_ACCOUNT_LOGIN, LOGIN_PASSWORD, password);
    click_control(MENU_ACCOUNT_LOGIN, LOGIN_BUTTON);
    // The outcome is not examined here; a refused login shows in the wait below, when the hub
    // fails to open.
    dialog_outcome();
    confirm_dialog();
    REQUIRE(run([&] { return is_open(MENU_ONLINE_MAIN); }));
    answer_hub_notices();
}

void LobbyFixture::answer_hub_notices()
{
    // The 60 frames give a following notice time to appear before the loop decides that none is
    // left. Ten rounds bound it.
    for (int i = 0; i < 10; ++i)
    {
        frames(60);
        if (c_ctrl_window::get_modal_window() != screen(MENU_ONLINE_MESSAGE))
            break;
        press_ok(MENU_ONLINE_MESSAGE);
        // The next notice may come up in the same window, so a modal result of -1 ends the wait
        // too; waiting only for the window to go could time out.
        REQUIRE(run([&] { return c_ctrl_window::get_modal_window() != screen(MENU_ONLINE_MESSAGE) ||
                                 c_ctrl_window::get_modal_result() == -1; }));
    }
    frames(60);
}

void LobbyFixture::open_lobby_list()
{
    click_control(MENU_ONLINE_MAIN, HUB_LOBBIES);
    REQUIRE(run([&] { return is_open(MENU_ONLINE_LOBBIES); }));
    // The result is kept instead of required at once, so that the captures below are in scope when
    // REQUIRE fails and show what the list was waiting for.
    const bool listed = run([&] { return settings().m_lobby_lists.count(c_lobby_list::kFreePlay) > 0 &&
                                         c_ctrl_window::get_modal_window() == nullptr; }, 10000);
    c_ctrl_window* modal = c_ctrl_window::get_modal_window();
    const std::string modal_name = modal ? modal->get_name().c_str() : "none";
    CAPTURE(modal_name);
    CAPTURE((modal ? modal->is_open() : false));
    CAPTURE(c_ctrl_window::get_modal_result());
    CAPTURE(state.get_request_client().get_result_code());
    CAPTURE(state.get_request_client().get_state());
    const std::string reply = state.get_request_client().get_reply_text().c_str();
    CAPTURE(reply);
    CAPTURE(MenuFixture::TakeErrors());
    CAPTURE(settings().m_lobby_lists.count(c_lobby_list::kFreePlay));
    CAPTURE(lobby_list().get_pending_action());
    CAPTURE(is_open(MENU_ONLINE_LOBBIES));
    REQUIRE(listed);
    frames(30);
}

// Returns once the entry is under way; enter_lobby waits for the lobby itself.
void LobbyFixture::enter_free_play()
{
    click_control(MENU_ONLINE_LOBBIES, TAB_FREE_PLAY);
    REQUIRE(run([&] { return lobby_list().get_current_tab() == c_menu_online_lobbies::TAB_FREE_PLAY &&
                             c_ctrl_window::get_modal_window() == nullptr; }));
    frames(30);
    auto* list = dynamic_cast<c_ctrl_listview*>(control(MENU_ONLINE_LOBBIES, FREE_PLAY_LIST));
    REQUIRE(list);
    // No row is clicked here, so enter acts on the selection the tab already has, which must be
    // the first row.
    REQUIRE(list->get_selected() == 0);
    click_control(MENU_ONLINE_LOBBIES, ENTER);
    // The lobby counts its games: the entry asks first.
    REQUIRE(run([&] { return c_ctrl_window::get_modal_window() != nullptr; }));
    // The wait above ends on any dialog; only the confirmation is answered, and another one is
    // left to the caller's wait.
    if (c_ctrl_window::get_modal_window() == screen(MENU_ONLINE_COMFIRM))
    {
        c_control* yes = control(MENU_ONLINE_COMFIRM, DIALOG_OK);
        REQUIRE(run([&] { return yes->is_enabled(); }));
        click_control(MENU_ONLINE_COMFIRM, DIALOG_OK);
    }
}

void LobbyFixture::enter_lobby(const std::string& name, const std::string& password)
{
    log_in_to_hub(name, password);
    open_lobby_list();
    enter_free_play();
    REQUIRE(run([&] { return is_open(MENU_LOBBY_MAIN) && lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE; }));
}

// Needs the lobby list open.
void LobbyFixture::enter_event_lobby(bool tournament)
{
    click_control(MENU_ONLINE_LOBBIES, tournament ? TAB_TOURNAMENTS : TAB_COMPETITIONS);
    REQUIRE(run([&] { return c_ctrl_window::get_modal_window() == nullptr; }));
    frames(30);
    click_control(MENU_ONLINE_LOBBIES, ENTER);
    // A confirmation may or may not come, so these waits may fail without ending the test. Three
    // rounds of 5 and 10 seconds take at most 45 seconds, apart from press_ok; the REQUIRE after
    // the loop decides.
    for (int i = 0; i < 3 && !is_open(MENU_LOBBY_MAIN); ++i)
    {
        run([&] { return c_ctrl_window::get_modal_window() != nullptr || is_open(MENU_LOBBY_MAIN); }, 5000);
        if (c_ctrl_window::get_modal_window() == screen(MENU_ONLINE_COMFIRM))
            press_ok(MENU_ONLINE_COMFIRM);
        run([&] { return is_open(MENU_LOBBY_MAIN); }, 10000);
    }
    REQUIRE(run([&] { return is_open(MENU_LOBBY_MAIN) && lobby_main().get_mode() == c_menu_lobby_main::MODE_IDLE; }));
    REQUIRE(lobby().get_lobby_kind() ==
            (tournament ? c_network_client_lobby::kTournament : c_network_client_lobby::kCompetition));
}

// The account is registered first, as the client logs in with it. Any kind but kTournament gets
// the competition port.
LobbyGuest& LobbyFixture::add_event_guest(const std::string& name, int kind)
{
    REQUIRE(server.store().register_account(name, name + "@example.org", name) == 0);
    owned.push_back(std::make_unique<LobbyGuest>(*this, name.c_str(), name.c_str()));
    LobbyGuest& guest = *owned.back();
    guests.push_back(&guest);
    guest.entry.kind = kind;
    guest.entry.port = kind == c_network_client_lobby::kTournament ? server.ports().tournament_lobby
                                                                     : server.ports().competition_lobby;
    // The constructor selected a free-play entry, so the changed entry is selected again before
    // connecting.
    guest.client.select_lobby(&guest.entry);
    guest.client.connect();
    return guest;
}

void LobbyFixture::add_crowd(int count)
{
    std::string list;
    // Builds comma-separated entries of five fields: i = 85 gives "Club10085:5:0:0:85" and i = 100
    // gives "Club10100:20:0:0:1", as the second field wraps at 80 and the last at 99.
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::string("Club") + std::to_string(10000 + i) + ":" + std::to_string(i % 80) +
                ":0:0:" + std::to_string(i % 99);
    LobbyPlayerList* players = lobby().get_players();
    REQUIRE(players);
    REQUIRE(players->Parse(list.c_str(), nullptr, &settings().m_own_club, nullptr));
    // The list was parsed directly, so the screen is told to refill its rows.
    state.screen<c_menu_lobby_players>(MENU_LOBBY_PLAYERS)->update_list(true);
}

c_menu_online_lobbies& LobbyFixture::lobby_list()
{
    return *state.screen<c_menu_online_lobbies>(MENU_ONLINE_LOBBIES);
}

c_menu_lobby_main& LobbyFixture::lobby_main()
{
    return *state.screen<c_menu_lobby_main>(MENU_LOBBY_MAIN);
}

// Waits through run, so guests keep being updated while the button is disabled; after 10 seconds
// the failure names its id.
void press(LobbyFixture& f, menu_screen_id screen, int id)
{
    c_control* button = f.control(screen, id);
    REQUIRE(button);
    REQUIRE_MESSAGE(f.run([&] { return button->is_enabled(); }, 10000), "button ", id, " stays disabled");
    f.click_control(screen, id);
}

// Birch is ready before Alder enters. Each client keeps its own player list, so both are checked
// before the test goes on.
LobbyGuest& meet_birch(LobbyFixture& f)
{
    LobbyGuest& birch = f.add_guest("Birch", "birch1");
    birch.client.connect();
    REQUIRE(f.run([&] { return birch.in_lobby(); }));
    f.enter_lobby("Alder", "alder1");
    REQUIRE(f.run([&] { return birch.lists("Alder") && f.lobby().get_players()->Find("Birch"); }, 5000));
    return birch;
}
