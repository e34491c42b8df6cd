/*
 * Follows a challenge the user has sent until it is answered, cancelled or lost. update_step reads
 * the client's challenge record and picks the step, while set_step matches the lamp and buttons to
 * it. Most outcomes end the dialog in the update after they are set; a refusal instead puts up its
 * text and stays in STEP_SHOW_REFUSAL until the user clicks close. During that time incoming
 * challenges are turned away.
 */
#include "libs/client/screens/lobby/c_menu_lobby_challenge_started.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    LAMP = 101,
    CLOSE = 150,
    CANCEL = 151
};
} // namespace

c_menu_lobby_challenge_started::c_menu_lobby_challenge_started()
    : c_menu_lobby_dialog("lobby_challenge_started", STEP_WAIT, false)
{
}

bool c_menu_lobby_challenge_started::bind_dialog()
{
    return m_clubs.bind(*this) && bind(m_lamp, LAMP) && bind_button(m_close, CLOSE) && bind_button(m_cancel, CANCEL);
}

void c_menu_lobby_challenge_started::prepare()
{
    lobby_lamp_prepare(m_lamp);
    m_message->set_text("", LOBBY_STYLE_PLAIN, 0);
    const c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    // False makes the user the challenging club, so the opponent sits at index 1, the side that is
    // refreshed below.
    m_clubs.fill(*settings, false);
    // The opponent record still holds the last challenge's rank until the reply comes: the
    // challenged club's own entry in the lobby shows its rank now.
    c_network_client_lobby* client = lobby();
    LobbyPlayerList* players = client ? client->get_players() : nullptr;
    // If the challenged club is not in the list, the panel keeps what fill has just put there.
    if (const LobbyPlayer* challenged = players ? players->Find(settings->m_opponent_club.account_name) : nullptr)
        m_clubs.show_club(1, *settings, challenged->name, challenged->rank, challenged->exclusive_cards);
}

QNVString c_menu_lobby_challenge_started::refusal_text(int code)
{
    QNVString text = get_window_text(QNVString::FromInt(code));
    // The fallback borrows the text alone, the code stays: a code 7 without its own text shows the
    // text of "600" with 7 in place of "#error".
    if (text.IsEmpty())
        text = get_window_text("600");
    c_network_client_lobby* client = lobby();
    text.Replace("#name", client ? client->get_challenge()->opponent : QNVString());
    text.Replace("#error", QNVString::FromInt(code));
    // The queue place is worked out only for a text that mentions it. Without settings there are
    // no texts for a place, so the bare number is used.
    if (text.Find("#waitpos") >= 0)
    {
        const c_settings_manager* settings = get_settings();
        const int place = client ? client->free_play.queue_position : 0;
        text.Replace("#waitpos", settings ? get_place_text(settings->m_main_texts, place) : QNVString::FromInt(place));
    }
    return text;
}

void c_menu_lobby_challenge_started::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    // Close ends the dialog at once, but only when the refusal is on screen. Cancel goes through a
    // step of its own, so set_step can switch off the button and the lamp before update_step ends
    // with result 1.
    if (control == m_close && m_step == STEP_SHOW_REFUSAL)
        end_with(3);
    else if (control == m_cancel && m_step == STEP_WAIT)
        set_step(STEP_CANCELLED);
}

void c_menu_lobby_challenge_started::set_step(int step)
{
    switch (step)
    {
    case STEP_WAIT:
        lobby_lamp_wait(m_lamp);
        m_cancel->set_enabled(true);
        break;
    case STEP_CANCELLED:
        m_cancel->set_enabled(false);
        lobby_lamp_still(m_lamp);
        break;
    case STEP_CONFIRMED:
        m_cancel->set_enabled(false);
        lobby_lamp_done(m_lamp);
        break;
    case STEP_REFUSED:
        m_close->set_enabled(true);
        m_cancel->set_enabled(false);
        lobby_lamp_failed(m_lamp);
        break;
    case STEP_LOST:
        m_cancel->set_enabled(false);
        lobby_lamp_failed(m_lamp);
        break;
    default:
        break;
    }
    // Stored for every step, including STEP_SHOW_REFUSAL, which has no case above and so keeps the
    // lamp and buttons of STEP_REFUSED.
    m_step = step;
}

void c_menu_lobby_challenge_started::update_step()
{
    c_network_client_lobby* client = lobby();
    if (!client)
        return;
    const c_lobby_challenge& challenge = *client->get_challenge();
    switch (m_step)
    {
    case STEP_WAIT:
        // The first match wins: a lost connection comes before anything in the record, a refusal
        // before an acceptance, and a result code counts as a refusal only when nothing was
        // accepted.
        if (client->get_state() == c_network_client_lobby::kFailed)
            set_step(STEP_LOST);
        else if (challenge.declined || challenge.timed_out)
            set_step(STEP_REFUSED);
        else if (challenge.accepted)
            set_step(STEP_CONFIRMED);
        else if (challenge.result != 0)
            set_step(STEP_REFUSED);
        break;
    case STEP_CANCELLED:
        end_with(1);
        break;
    case STEP_CONFIRMED:
        end_with(0);
        break;
    case STEP_REFUSED:
        // The text is built here once, and the step changes right after it. It has to be read
        // before refuse_incoming runs, since that may clear the record holding the code and the
        // opponent's name.
        lobby_show_outcome(*this, m_message, refusal_text(challenge.result), challenge.result != 0);
        set_step(STEP_SHOW_REFUSAL);
        break;
    case STEP_LOST:
        end_with(2);
        break;
    case STEP_SHOW_REFUSAL:
        refuse_incoming();
        break;
    default:
        break;
    }
}

void c_menu_lobby_challenge_started::refuse_incoming()
{
    // update_step has already returned if there is no client, so the pointer is used without a
    // check.
    c_network_client_lobby* client = lobby();
    if (client->get_state() == c_network_client_lobby::kFailed ||
        client->get_challenge()->state != c_lobby_challenge::kReceived)
        return;
    // Declined once; the record is cleared so that the lobby does not offer the challenge
    // once this dialog has closed.
    client->decline_challenge();
    client->clear_challenge();
}
