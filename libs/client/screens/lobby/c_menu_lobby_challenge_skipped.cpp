/*
 * Fills in the notice for a round or matchday without a match. prepare finds the own club among
 * the lobby's players by account name, picks a text from its tournament or competition status and
 * puts the opponent and round into it. The closing countdown belongs to the timed base class,
 * which gets its length and the limit for the short text from the constructor.
 */
#include "libs/client/screens/lobby/c_menu_lobby_challenge_skipped.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/lobby/lobby_dialog_parts.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// The countdown's short text for its last seconds.
const int SHORT_TEXT_BELOW = 4;

// Null means that the status is no reason to skip a match; the caller then leaves its text empty.
const char* skip_key(int status, const char* bye, const char* walkover)
{
    if (status == kStatusBye)
        return bye;
    if (status == kStatusWalkover || status == kStatusNotAccepted)
        return walkover;
    return nullptr;
}
} // namespace

c_menu_lobby_challenge_skipped::c_menu_lobby_challenge_skipped()
    : c_menu_lobby_timed_dialog("lobby_challenge_skipped", COUNTDOWN_SECONDS, SHORT_TEXT_BELOW)
{
}

void c_menu_lobby_challenge_skipped::prepare()
{
    countdown_text()->set_text("");
    c_network_client_lobby* client = lobby();
    const c_settings_manager* settings = get_settings();
    LobbyPlayerList* players = client ? client->get_players() : nullptr;
    const LobbyPlayer* own = players && settings ? players->Find(settings->m_own_club.account_name) : nullptr;
    // Without an own entry there is no status to explain, so the message box is left untouched.
    if (!own)
        return;
    QNVString text;
    // The client needs no check here: an own entry can only have been found through it.
    if (client->get_lobby_kind() == c_network_client_lobby::kTournament)
    {
        if (const char* key = skip_key(own->tournament.status, "tournament_bye", "tournament_walkover"))
            text = get_window_text(key);
        text.Replace("#round", own->tournament.round_label);
        text.Replace("#oppname", own->tournament.opponent);
    }
    else if (client->get_lobby_kind() == c_network_client_lobby::kCompetition)
    {
        if (const char* key = skip_key(own->competition.status, "competition_bye", "competition_walkover"))
            text = get_window_text(key);
        text.Replace("#oppname", own->competition.opponent);
    }
    else
        return;
    m_message->set_text(text, LOBBY_STYLE_PLAIN, 0);
}
