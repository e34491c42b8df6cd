/*
 * Carries the part of the challenge dialogs that begins with the user's answer. A derived class
 * drives the steps: it starts the countdown, has the own club's tactic and line-up sent, then
 * calls follow_answer on each update to turn the client's challenge record into the next step. A
 * final step set in one update becomes the dialog's result through end_step in the next.
 * start_countdown must run before a wait is followed, because the time left is measured from
 * m_countdown_start.
 */
#include "libs/client/screens/lobby/c_menu_lobby_challenge_answer.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/gamedata/settings/c_settings_manager.h"

c_menu_lobby_challenge_answer::c_menu_lobby_challenge_answer(const char* script_name)
    : c_menu_lobby_dialog(script_name, STEP_START, true)
{
}

bool c_menu_lobby_challenge_answer::bind_dialog()
{
    return m_clubs.bind(*this) && bind_answer();
}

void c_menu_lobby_challenge_answer::fill_clubs()
{
    if (const c_settings_manager* settings = get_settings())
        m_clubs.fill(*settings, true);
}

void c_menu_lobby_challenge_answer::start_countdown()
{
    m_countdown_start = lobby_clock_seconds(*this);
}

void c_menu_lobby_challenge_answer::send_answer(bool automatic)
{
    c_network_client_lobby* client = lobby();
    const c_settings_manager* settings = get_settings();
    // Nothing is sent without the client or the settings; the calling set_step still enters its
    // waiting step, and follow_answer ends that wait.
    if (!client || !settings)
        return;
    const c_account_data& club = settings->m_own_club;
    if (automatic)
        client->auto_challenge(club.tactic, club.lineup.to_text());
    else
        client->answer_challenge(club.tactic, club.lineup.to_text());
}

void c_menu_lobby_challenge_answer::follow_answer(int length, c_ctrl_text* text)
{
    c_network_client_lobby* client = lobby();
    // A missing client counts as a lost connection; returning here also keeps the challenge record
    // from being read through a null pointer.
    if (!client || client->get_state() == c_network_client_lobby::kFailed)
    {
        set_step(STEP_LOST);
        return;
    }
    const c_lobby_challenge& challenge = *client->get_challenge();
    // The order decides when several fields are set: a refusal or timeout wins over an acceptance,
    // and a non-zero result code counts as a refusal only if the challenge was not accepted.
    if (challenge.declined || challenge.timed_out)
        set_step(STEP_ENDED);
    else if (challenge.accepted)
        set_step(STEP_CONFIRMED);
    else if (challenge.result != 0)
        set_step(STEP_ENDED);
    else if (text)
        follow_countdown(length, m_countdown_start, text, STEP_TIMED_OUT, STEP_LOST, "autoreject", 60);
    else if (lobby_seconds_left(length, m_countdown_start, lobby_clock_seconds(*this)) < 1)
        set_step(STEP_TIMED_OUT);
}

bool c_menu_lobby_challenge_answer::end_step()
{
    switch (m_step)
    {
    case STEP_CONFIRMED:
        end_with(0);
        return true;
    case STEP_TIMED_OUT:
        end_with(1);
        return true;
    case STEP_ENDED:
        end_with(3);
        return true;
    case STEP_LOST:
        end_with(2);
        return true;
    default:
        return false;
    }
}
