/*
 * Runs the paired-match notice without any input from the user. prepare writes the text for the
 * kind of lobby, then update_step moves from the pause to the answer and on to the wait, and
 * set_step does the work that belongs to entering each step. The base class sends the answer,
 * watches for the match start and turns the final steps into results.
 */
#include "libs/client/screens/lobby/c_menu_lobby_challenge_auto.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"

namespace
{
enum
{
    LAMP = 103
};
} // namespace

c_menu_lobby_challenge_auto::c_menu_lobby_challenge_auto()
    : c_menu_lobby_challenge_answer("lobby_challenge_auto")
{
}

bool c_menu_lobby_challenge_auto::bind_answer()
{
    return bind(m_lamp, LAMP);
}

void c_menu_lobby_challenge_auto::prepare()
{
    m_lamp->set_colors(SCREEN_WHITE, SCREEN_WHITE);
    m_lamp->set_blink(false);
    c_network_client_lobby* client = lobby();
    const int kind = client ? client->get_lobby_kind() : -1;
    QNVString text;
    // In another kind of lobby the text stays empty, so the replacement below finds nothing and
    // the message box is emptied.
    if (kind == c_network_client_lobby::kTournament)
        text = get_window_text("tournament");
    else if (kind == c_network_client_lobby::kCompetition)
        text = get_window_text("competition");
    text.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
    m_message->set_text(text, LOBBY_STYLE_PLAIN, 0);
    fill_clubs();
}

void c_menu_lobby_challenge_auto::set_step(int step)
{
    switch (step)
    {
    case STEP_START:
        start_countdown();
        lobby_lamp_prepare(m_lamp);
        lobby_lamp_wait(m_lamp);
        break;
    case STEP_ANSWERED:
        // The countdown restarts, so the 180 seconds run from the answer and not from the start of
        // the 6-second pause. This step is entered from STEP_START alone, which keeps the answer
        // to a single send.
        start_countdown();
        send_answer(true);
        break;
    case STEP_CONFIRMED:
        lobby_lamp_done(m_lamp);
        break;
    default:
        break;
    }
    // The final steps without a case change no lamp, but they must still be stored here for
    // end_step to find them in the next update.
    m_step = step;
}

void c_menu_lobby_challenge_auto::update_step()
{
    if (end_step())
        return;
    c_network_client_lobby* client = lobby();
    if (m_step == STEP_START)
    {
        if (!client || client->get_state() == c_network_client_lobby::kFailed)
            set_step(STEP_LOST);
        else if (client->get_challenge()->declined || client->get_challenge()->timed_out)
            set_step(STEP_ENDED);
        else if (lobby_seconds_left(PAUSE_SECONDS, m_countdown_start, lobby_clock_seconds(*this)) < 1)
            set_step(STEP_ANSWERED);
    }
    else if (m_step == STEP_ANSWERED)
        follow_answer(WAIT_SECONDS, nullptr);
}
