/*
 * Lets the user accept or reject a challenge while a countdown runs. Clicks and update_step both
 * change the state through set_step, which restarts the countdown, sends the answer and sets the
 * buttons. The countdown text serves two waits in turn: first the user's decision, then the match
 * start, which the base class follows.
 */
#include "libs/client/screens/lobby/c_menu_lobby_challenge_received.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/foundation/tables/QNVIniFile.h"

namespace
{
enum
{
    COUNTDOWN = 108,
    ACCEPT = 150,
    REJECT = 151
};
} // namespace

c_menu_lobby_challenge_received::c_menu_lobby_challenge_received()
    : c_menu_lobby_challenge_answer("lobby_challenge_received")
{
}

bool c_menu_lobby_challenge_received::bind_answer()
{
    return bind(m_countdown, COUNTDOWN) && bind_button(m_accept, ACCEPT) && bind_button(m_reject, REJECT);
}

void c_menu_lobby_challenge_received::show_message(const char* key)
{
    c_network_client_lobby* client = lobby();
    QNVString text = get_window_text(key);
    text.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
    m_message->set_text(text, LOBBY_STYLE_PLAIN, 0);
}

void c_menu_lobby_challenge_received::prepare()
{
    // A shorter decision time of the client's settings (never a longer one).
    QNVIniFile ini;
    const int seconds = ini.LoadFromFile("m3d_app.ini") ? ini.ReadInt("Lobby", "decision_seconds", DECISION_SECONDS)
                                                         : DECISION_SECONDS;
    // Values from 1 to 59 are taken, others fall back to 60: 10 gives 10 seconds, while 0, -5 and
    // 90 each give 60.
    m_decision_seconds = seconds >= 1 && seconds < DECISION_SECONDS ? seconds : DECISION_SECONDS;
    show_message("msg_decision");
    m_countdown->set_text("");
    fill_clubs();
}

void c_menu_lobby_challenge_received::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // Accept counts in the first step alone, so the answer goes out once. Reject also works during
    // the wait and shares STEP_TIMED_OUT with a countdown that has run out, so both end with
    // result 1.
    if (control == m_accept && m_step == STEP_START)
        set_step(STEP_ANSWERED);
    else if (control == m_reject && (m_step == STEP_START || m_step == STEP_ANSWERED))
        set_step(STEP_TIMED_OUT);
}

void c_menu_lobby_challenge_received::set_step(int step)
{
    if (step == STEP_START)
    {
        start_countdown();
        enable_buttons(true);
    }
    else if (step == STEP_ANSWERED)
    {
        // Starts the count afresh: the wait gets its full 179 seconds, however much of the
        // decision time was used.
        start_countdown();
        show_message("msg_wait");
        m_accept->set_enabled(false);
        send_answer(false);
    }
    m_step = step;
}

void c_menu_lobby_challenge_received::update_step()
{
    // A final step set by a click or by the last update closes the dialog here, before the lobby
    // client is looked at again.
    if (end_step())
        return;
    c_network_client_lobby* client = lobby();
    if (m_step == STEP_START)
    {
        if (!client || client->get_state() == c_network_client_lobby::kFailed)
            set_step(STEP_LOST);
        else if (client->get_challenge()->declined)
            set_step(STEP_ENDED);
        else
            follow_countdown(m_decision_seconds, m_countdown_start, m_countdown, STEP_TIMED_OUT, STEP_LOST,
                             "autoreject", 60);
    }
    else if (m_step == STEP_ANSWERED)
        follow_answer(WAIT_SECONDS, m_countdown);
}
