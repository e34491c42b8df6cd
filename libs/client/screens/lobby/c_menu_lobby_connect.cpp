/*
 * Takes the lobby client from connecting to ready data as a chain of steps. set_step does what a
 * step needs on entry, such as starting the connection or a lamp, and update_step compares the
 * client's state each frame through follow, which moves to the next step or to the failure. Both
 * outcomes finish in the base class, which may leave a text on screen; the OK click then gives the
 * modal result.
 */
#include "libs/client/screens/lobby/c_menu_lobby_connect.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    LAMP_CONNECT = 101,
    LAMP_LOGIN = 103,
    LAMP_DATA = 105,
    OK = 150,
    CANCEL = 151
};
} // namespace

c_menu_lobby_connect::c_menu_lobby_connect()
    : c_menu_lobby_dialog("lobby_connect", STEP_CONNECT, true)
{
}

bool c_menu_lobby_connect::bind_dialog()
{
    return bind(m_lamp_connect, LAMP_CONNECT) && bind(m_lamp_login, LAMP_LOGIN) && bind(m_lamp_data, LAMP_DATA) &&
           bind_button(m_ok, OK) && bind_button(m_cancel, CANCEL);
}

void c_menu_lobby_connect::prepare()
{
    m_message->set_text(QNVString(), LOBBY_STYLE_PLAIN, 0);
    lobby_lamp_prepare(m_lamp_connect);
    lobby_lamp_prepare(m_lamp_login);
    lobby_lamp_prepare(m_lamp_data);
}

void c_menu_lobby_connect::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    if (control == m_ok)
    {
        c_network_client_lobby* client = lobby();
        // OK serves both ends, and the step is idle by then, so the client's result code tells
        // them apart: 0 gives result 0, another code gives 2. Without a client the result is 0.
        set_modal_result(client && client->get_result_code() != 0 ? 2 : 0);
    }
    else if (control == m_cancel)
        set_step(STEP_CANCEL);
}

void c_menu_lobby_connect::set_step(int step)
{
    switch (step)
    {
    case STEP_CONNECT:
        if (c_network_client_lobby* client = lobby())
        {
            // A failed connection forgets its lobby: the texts keep what it was.
            m_lobby_name = client->get_lobby_name();
            m_open_time = client->get_open_time();
            m_close_time = client->get_close_time();
            m_needed_rank = client->get_needed_rank();
            m_needed_level = client->get_needed_rank_level();
            client->connect();
        }
        lobby_lamp_wait(m_lamp_connect);
        // Opening switched both buttons off; cancel works from here on, while OK waits until an
        // outcome text is shown.
        m_cancel->set_enabled(true);
        break;
    case STEP_LOGIN:
        lobby_lamp_wait(m_lamp_login);
        break;
    case STEP_DATA:
        lobby_lamp_wait(m_lamp_data);
        break;
    case STEP_CANCEL:
        // Only the lamps change here. The connection is closed by update_step, which finds
        // STEP_CANCEL on its next run.
        lobby_lamp_still(m_lamp_connect);
        lobby_lamp_still(m_lamp_login);
        lobby_lamp_still(m_lamp_data);
        break;
    default:
        break;
    }
    m_step = step;
}

void c_menu_lobby_connect::follow(int state, int wanted, c_ctrl_led* lamp, int next)
{
    // Only an exact match advances. In STEP_CONNECT, kLoginSent finishes the first lamp and enters
    // STEP_LOGIN, which starts the second; a state that is neither the wanted one nor kFailed
    // leaves step and lamp as they are.
    if (state == wanted)
    {
        lobby_lamp_done(lamp);
        set_step(next);
    }
    else if (state == c_network_client_lobby::kFailed)
    {
        lobby_lamp_failed(lamp);
        set_step(STEP_FAILED);
    }
}

void c_menu_lobby_connect::update_step()
{
    c_network_client_lobby* client = lobby();
    if (!client)
        return;
    const int state = client->get_state();
    // The step is read once, so at most one transition happens per frame, and an outcome is shown
    // on the frame after the lamp that decided it.
    switch (m_step)
    {
    case STEP_CONNECT:
        follow(state, c_network_client_lobby::kLoginSent, m_lamp_connect, STEP_LOGIN);
        break;
    case STEP_LOGIN:
        follow(state, c_network_client_lobby::kLoading, m_lamp_login, STEP_DATA);
        break;
    case STEP_DATA:
        follow(state, c_network_client_lobby::kReady, m_lamp_data, STEP_DONE);
        break;
    case STEP_DONE:
        end_done(m_lamp_connect, m_lamp_login);
        break;
    case STEP_FAILED:
        end_failed(m_lamp_connect, m_lamp_login, failure_text());
        break;
    case STEP_CANCEL:
        // Going idle first makes this run once, since later frames fall through to the default.
        // The client is finished before the modal result is given.
        m_step = STEP_IDLE;
        client->finish(0, 0);
        set_modal_result(1);
        break;
    default:
        break;
    }
}

QNVString c_menu_lobby_connect::failure_text()
{
    return client_failure_text(
        [this](QNVString& text, const c_settings_manager& settings)
        {
            const c_account_data& club = settings.m_own_club;
            const SoccerDatabase& names = settings.m_database;
            // The needed league comes from the values copied in STEP_CONNECT, the club's own from
            // the settings; both pass through the same name lookup.
            text.Replace("#needrank", names.GetLeagueName(m_needed_rank, m_needed_level));
            text.Replace("#ownrank", names.GetLeagueName(club.rank, club.ecrdcnt));
            text.Replace("#lobby", m_lobby_name);
            text.Replace("#banreason", club.ban_reason);
            text.Replace("#bandate", settings.format_server_date(club.ban_date));
            text.Replace("#opentime", m_open_time);
            text.Replace("#closetime", m_close_time);
        });
}
