/*
 * Carries an account panel's request to the dialog and handles the way back. A panel calls
 * make_account_request, adds the text or a local code, then calls send_account_request, which
 * fills the shared request client and the dialog and blocks the screens behind it. When the
 * dialog's result comes back, finish_account_request either unblocks those screens or leaves the
 * menus for an update.
 */
#include "libs/client/screens/account/account_request_send.h"

#include "libs/client/screens/account/c_menu_account_request.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
const int kScrambled = 1;
const int kAccountServer = 0;
const int kVersionOutOfDate = 12;
const int kRefused = 2;
} // namespace

account_request make_account_request(c_ctrl_window& panel, int id, const QNVString& caller_section,
                                     const char* request_key, const QNVString& name, const QNVString& email)
{
    account_request request;
    request.id = id;
    request.caller_section = caller_section;
    request.header = panel.get_window_text("header");
    request.request_line = panel.get_window_text(request_key);
    request.name = name;
    request.email = email;
    return request;
}

bool send_account_request(c_ctrl_window& panel, const account_request& request)
{
    c_menu_state* state = c_menu_state::of(&panel);
    c_menu_account_request* dialog = state ? state->screen<c_menu_account_request>(MENU_ACCOUNT_REQUEST) : nullptr;
    // This return comes before anything is changed, so on false no screen is left disabled.
    if (!dialog)
        return false;
    c_network_client_request& client = state->get_request_client();
    c_settings_manager* settings = state->get_settings();
    // The client forgets its server at every finish, so it is set again for each request. With no
    // world selected it stays unset, and the client's start then fails.
    if (const c_world_record* world = settings ? settings->m_world_list.selected() : nullptr)
        client.set_server(world->servers[kAccountServer].host, world->servers[kAccountServer].port);
    // The request text goes out scrambled, while the reply is taken as it arrives.
    client.set_request(request.id, request.text, kScrambled != 0, false);

    dialog->set_caller_section(request.caller_section);
    // The placeholders first: the header and request line show them too.
    dialog->set_placeholders(request.name, request.email, request.local_code);
    dialog->set_texts(request.header, request.request_line);
    if (c_ctrl_window* main = state->get_screen(MENU_MAIN))
        main->disable_input();
    if (c_ctrl_window* area = state->get_screen(MENU_ACCOUNT_MAIN))
        area->disable_input();
    dialog->show_modal(&panel);
    return true;
}

bool finish_account_request(c_ctrl_window& panel, int result, bool sent)
{
    c_menu_state* state = c_menu_state::of(&panel);
    if (!state)
        return false;
    // The client's result code counts only if the request was sent; after a local error it could
    // still belong to an earlier request.
    if (sent && result == kRefused && state->get_request_client().get_result_code() == kVersionOutOfDate)
    {
        // The two screens stay disabled on this path, and false tells the panel to stop.
        state->exit_for_update();
        return false;
    }
    if (c_ctrl_window* main = state->get_screen(MENU_MAIN))
        main->enable_input(0);
    if (c_ctrl_window* area = state->get_screen(MENU_ACCOUNT_MAIN))
        area->enable_input(0);
    return true;
}

QNVString installed_version_text(c_ctrl_window& panel)
{
    c_menu_state* state = c_menu_state::of(&panel);
    c_settings_manager* settings = state ? state->get_settings() : nullptr;
    return QNVString::FromInt(settings ? settings->m_installed_version : 0);
}
