#include "libs/client/screens/club/c_menu_club_places.h"

#include "libs/client/menus/c_ctrl_listview.h"
#include "libs/client/network/c_network_client_request.h"
#include "libs/client/screens/club/club_screen_requests.h"
#include "libs/client/screens/club/club_slot_dialogs.h"
#include "libs/client/screens/online/c_menu_online_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
const int OUTDATED_VERSION = 12;
} // namespace

c_menu_club_places::c_menu_club_places(const char* script_name)
    : c_menu_screen(script_name)
{
}

c_account_data* c_menu_club_places::club() const
{
    c_settings_manager* settings = get_settings();
    return settings ? &settings->m_own_club : nullptr;
}

void c_menu_club_places::set_action(int action)
{
    c_menu_state* state = menu_state();
    if (state && action == ACTION_IDLE)
    {
        set_club_input(*state, true);
        if (is_loaded() && m_focus_list)
            m_focus_list->set_focus(true);
    }
    else if (state && action == ACTION_LEAVE)
        if (auto* hub = state->screen<c_menu_online_main>(MENU_ONLINE_MAIN))
            hub->leave_club_area();
    m_action = action;
}

void c_menu_club_places::show_message(const char* header_key, const char* body_key)
{
    c_menu_state* state = menu_state();
    if (state && show_club_message(*this, *state, header_key, body_key))
        set_action(ACTION_MESSAGE);
}

bool c_menu_club_places::send(int id, const QNVString& text, const char* header_key, const char* action_key,
                              int action)
{
    c_menu_state* state = menu_state();
    if (!state || text.IsEmpty() || !send_club_request(*this, *state, id, text, header_key, action_key))
        return false;
    m_action = action;
    return true;
}

bool c_menu_club_places::exits_for_update(int result)
{
    c_menu_state* state = menu_state();
    if (!state || result != 2 || state->get_request_client().get_result_code() != OUTDATED_VERSION)
        return false;
    state->exit_for_update();
    return true;
}
