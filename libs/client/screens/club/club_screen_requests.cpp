/*
 * Builds the version, name and password pairs of a request text and opens the two dialogs that
 * carry requests and saves. Both senders first refuse when their dialog is missing or a modal
 * window is up, then pick host and port from the selected world, hand over request and texts, and
 * end in show_club_dialog. That call turns the input of the main screen and the hub off; it comes
 * back only through a separate set_club_input(state, true).
 */
#include "libs/client/screens/club/club_screen_requests.h"

#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/online/c_menu_online_request.h"
#include "libs/client/screens/online/c_menu_online_save.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// Null without settings or without a selected world, so both senders test it before they read a
// server.
const c_world_record* selected_world(const c_menu_state& state)
{
    c_settings_manager* settings = state.get_settings();
    return settings ? settings->m_world_list.selected() : nullptr;
}
} // namespace

// Each pair closes with its own semicolon, so pairs can be joined directly. Without settings the
// pair is still complete, as "version=0;".
QNVString club_version_pair(const c_menu_state& state)
{
    c_settings_manager* settings = state.get_settings();
    return "version=" + QNVString::FromInt(settings ? settings->m_installed_version : 0) + ";";
}

QNVString club_name_pair(const c_menu_state& state)
{
    c_settings_manager* settings = state.get_settings();
    return "name=" + (settings ? settings->m_own_club.account_name : QNVString()) + ";";
}

QNVString club_password_pair(const c_menu_state& state)
{
    c_settings_manager* settings = state.get_settings();
    return "pwd=" + (settings ? settings->m_own_club.password : QNVString()) + ";";
}

void set_club_input(c_menu_state& state, bool on)
{
    // A screen that is not registered is skipped. The calls are not counted: one call with on =
    // true follows any number with false.
    for (menu_screen_id id : {MENU_MAIN, MENU_ONLINE_MAIN})
        if (c_ctrl_window* window = state.get_screen(id))
        {
            if (on)
                window->enable_input(0);
            else
                window->disable_input();
        }
}

void show_club_dialog(c_ctrl_window& screen, c_menu_state& state, c_ctrl_window& dialog)
{
    set_club_input(state, false);
    dialog.show_modal(&screen);
}

bool send_club_request(c_ctrl_window& screen, c_menu_state& state, int id, const QNVString& text,
                       const char* header_key, const char* action_key, club_server server)
{
    auto* dialog = state.screen<c_menu_online_request>(MENU_ONLINE_REQUEST);
    // Checked before the shared request client is touched, so a refused call leaves the request of
    // a running dialog as it was.
    if (!dialog || c_ctrl_window::get_modal_window())
        return false;
    c_network_client_request& request = state.get_request_client();
    // The enum value is the index into the world's servers: CLUB_CLUB_SERVER reads servers[1].
    if (const c_world_record* world = selected_world(state))
        request.set_server(world->servers[server].host, world->servers[server].port);
    request.set_request(id, text, true, false);
    dialog->set_context(screen.get_name(), false);
    dialog->set_texts(screen.get_window_text(header_key), screen.get_window_text(action_key));
    show_club_dialog(screen, state, *dialog);
    // True says only that the dialog was opened; how the request ended comes later as the screen's
    // modal result.
    return true;
}

bool send_club_save(c_ctrl_window& screen, c_menu_state& state, club_server server, int id, const QNVString& text,
                    const char* header_key, const char* action_key)
{
    // Unlike a request, a save hands server and text to its dialog and does not touch the request
    // client here.
    auto* dialog = state.screen<c_menu_online_save>(MENU_ONLINE_SAVE);
    if (!dialog || c_ctrl_window::get_modal_window())
        return false;
    if (const c_world_record* world = selected_world(state))
        dialog->set_server(world->servers[server].host, world->servers[server].port);
    else
        dialog->set_server(QNVString(), -1);
    dialog->set_request(id, text, true);
    dialog->set_section(screen.get_name());
    dialog->set_texts(screen.get_window_text(header_key), screen.get_window_text(action_key));
    show_club_dialog(screen, state, *dialog);
    return true;
}
