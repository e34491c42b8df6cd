// What the lobby screens' tests and the menus' benchmark share: the account fixture taken on
// through the club hub and the lobby list into the free-play lobby, other clubs in that lobby
// driven by the real lobby client (as other game clients would be) and a crowd of clubs as
// the lobby's player updates bring them.
#pragma once

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/gamedata/lobby/c_lobby_entry.h"
#include "tests/libs/client/screens/account_fixture.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class c_menu_lobby_main;
class c_menu_online_lobbies;

// Another club in the lobby with a settings manager of its own (club record, texts).
struct LobbyGuest
{
    LobbyGuest(ScreensFixture& f, const char* name, const char* password);
    ~LobbyGuest();

    bool in_lobby() const;
    bool lists(const char* name);
    bool heard(const std::string& text);

    c_settings_manager settings;
    c_lobby_entry entry;
    c_network_client_lobby client;
};

class LobbyFixture : public AccountFixture
{
public:
    // Frames of the menus that also run the guests' clients.
    bool run(const std::function<bool()>& done, int timeout_ms = 30000, int frame_ms = 10);
    LobbyGuest& add_guest(const char* name, const char* password);
    // Waits until the dialog's OK is enabled and presses it.
    void press_ok(menu_screen_id dialog);

    // Logs in through the account screens and waits in the club hub until its notices are
    // answered.
    void log_in_to_hub(const std::string& name, const std::string& password);
    // Presses OK on the club hub's notices, one after another, until none is shown.
    void answer_hub_notices();
    // Opens the lobby list from the hub and waits for its reply.
    void open_lobby_list();
    // Chooses the free-play lobby in its tab and presses enter (confirming the entry).
    void enter_free_play();
    // The road from the start to the free-play lobby's main screen, waiting until it idles.
    void enter_lobby(const std::string& name, const std::string& password);
    // Chooses the tournament (or competition) lobby in its tab and enters it, waiting until
    // the lobby main screen idles.
    void enter_event_lobby(bool tournament);
    // A new account of that name (password: the name) in the store, in the event lobby of
    // that kind through its own lobby client (connecting; run frames until it is in).
    LobbyGuest& add_event_guest(const std::string& name, int kind);
    // Clubs "Club10000" on added to the lobby client's players (ranks and leagues varied), the
    // players list refilled as after such an update.
    void add_crowd(int count);

    c_menu_online_lobbies& lobby_list();
    c_menu_lobby_main& lobby_main();
    c_network_client_lobby& lobby() { return state.get_lobby_client(); }

    std::vector<LobbyGuest*> guests;
    std::vector<std::unique_ptr<LobbyGuest>> owned;
};

// Waits until the screen's button is enabled, then clicks it.
void press(LobbyFixture& f, menu_screen_id screen, int id);
// Alder in the free-play lobby with Birch, both listing each other; Birch.
LobbyGuest& meet_birch(LobbyFixture& f);
