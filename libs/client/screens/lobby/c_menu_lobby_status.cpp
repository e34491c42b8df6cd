/*
 * Polls the lobby client and turns its state into a short line, a longer text and menu sounds.
 * refresh_status chooses the path by the lobby's kind; tournament and competition share
 * refresh_event, told apart by a flag. Each path compares the present state with the m_last_
 * members and stores the new values at its end, so a sound goes with a change and not with every
 * frame. refresh_event also writes to the client's model: it lowers the one-shot flags it has
 * reacted to.
 */
#include "libs/client/screens/lobby/c_menu_lobby_status.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/gamedata/lobby/model/LobbyPlayerStatus.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    STATUS_LINE = 161,
    STATUS_TEXT = 162
};
enum
{
    SOUND_CLICK = 2,
    SOUND_NEW_ROUND = 3,
    SOUND_START_ROUND = 4,
    SOUND_FINISHED = 5
};

// Both parts are padded to two digits: 125 seconds give "02:05".
QNVString minutes_seconds(int seconds)
{
    return QNVString::FromIntPadded(seconds / 60, 2) + ":" + QNVString::FromIntPadded(seconds % 60, 2);
}

// The key of a player status in a tournament or a competition; none for a status without text.
const char* status_key(bool tournament, int status, bool winner_known)
{
    switch (status)
    {
    case kStatusNew:
    case kStatusNewInEvent:
        return tournament ? "tournament_player_new" : "competition_player_new";
    case kStatusWaiting:
        if (tournament)
            return winner_known ? "tournament_player_waiting_1" : "tournament_player_waiting_0";
        return winner_known ? "competition_player_waiting_1" : "competition_player_waiting_0";
    case kStatusInRound:
        return tournament ? "tournament_player_inround" : "competition_player_inround";
    case kStatusBye:
        return tournament ? "tournament_player_bye" : "competition_player_bye";
    case kStatusTimedOut:
        return tournament ? "tournament_player_timedout" : "competition_player_timedout";
    case kStatusWalkover:
        return tournament ? "tournament_player_walkover" : "competition_player_walkover";
    case kStatusNotAccepted:
        return tournament ? "tournament_player_notaccepted" : "competition_player_notaccepted";
    case kStatusNotFinished:
        return tournament ? "tournament_player_notfinisched" : nullptr;
    case kStatusWon:
        return tournament ? "tournament_player_won" : "competition_player_won";
    case kStatusLost:
        return tournament ? "tournament_player_lost" : "competition_player_lost";
    case kStatusDraw:
        return tournament ? nullptr : "competition_player_draw";
    case kStatusCancelled:
        return tournament ? "tournament_player_cancelled" : "competition_player_cancelled";
    case kStatusGameFailed:
        return tournament ? "tournament_player_gamefailed" : "competition_player_gamefailed";
    default:
        return nullptr;
    }
}
} // namespace

c_menu_lobby_status::c_menu_lobby_status()
    : c_menu_screen("lobby_status")
{
}

bool c_menu_lobby_status::bind_controls()
{
    return bind(m_line, STATUS_LINE) && bind(m_text, STATUS_TEXT);
}

void c_menu_lobby_status::reset()
{
    // -1 is none of the queue states 0 to 2, so the next free-play refresh counts as a change.
    // State 2 then sounds at once, but state 0 stays silent, because its sound needs a previous
    // state of 2.
    m_last_free_play = -1;
    m_last_tournament_phase = -1;
    m_last_own_status = -1;
    // The remembered values are reset in any case; only the texts need the loaded controls.
    if (!is_loaded())
        return;
    m_line->set_text(QNVString());
    m_text->set_text(QNVString(), 0, 0);
}

void c_menu_lobby_status::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // Refreshed before the base class opens the panel, so that it does not come up with old texts.
    refresh_status();
    c_menu_screen::open();
}

void c_menu_lobby_status::update(int elapsed_ms)
{
    refresh_status();
    c_menu_screen::update(elapsed_ms);
}

// Does nothing without a menu state or a sound manager, so the callers need no check of their own.
void c_menu_lobby_status::play(int sound)
{
    c_menu_state* state = menu_state();
    if (c_sound_manager* sounds = state ? state->get_sound_manager() : nullptr)
        sounds->play(sound);
}

// The two refresh methods below use menu_state() and the bound controls without testing them, so
// they must be entered through the checks here. Any other lobby kind leaves the texts as they are.
void c_menu_lobby_status::refresh_status()
{
    c_menu_state* state = menu_state();
    if (!state || !is_loaded())
        return;
    switch (state->get_lobby_client().get_lobby_kind())
    {
    case c_network_client_lobby::kFreePlay:
        refresh_free_play();
        break;
    case c_network_client_lobby::kTournament:
        refresh_event(true);
        break;
    case c_network_client_lobby::kCompetition:
        refresh_event(false);
        break;
    default:
        break;
    }
}

void c_menu_lobby_status::refresh_free_play()
{
    const LobbyFreePlay& lobby = menu_state()->get_lobby_client().free_play;
    const int state = lobby.queue_state;
    QNVString header;
    QNVString info;
    // A queue state outside 0 to 2 leaves both strings empty, which clears the line and the text.
    switch (state)
    {
    case 0:
        header = get_window_text("freeplay_header_none");
        info = get_window_text("freeplay_info_none");
        break;
    case 1:
        header = get_window_text("freeplay_header_inlist");
        info = get_window_text("freeplay_info_inlist");
        break;
    case 2:
        // The countdown is appended to the header, so 75 seconds end it with "01:15".
        header = get_window_text("freeplay_header_ready") + minutes_seconds(lobby.countdown);
        info = get_window_text("freeplay_info_ready");
        break;
    default:
        break;
    }
    // Entering state 2 sounds from any other state. Going to 0 sounds only when coming from 2, so
    // leaving the waiting list (1 to 0) is silent.
    if (state != m_last_free_play)
    {
        if (state == 2)
            play(SOUND_START_ROUND);
        else if (state == 0 && m_last_free_play == 2)
            play(SOUND_FINISHED);
    }
    // Position 7 is shown as "007" wherever a text holds the #waitpos mark.
    const QNVString position = QNVString::FromIntPadded(lobby.queue_position, 3);
    header.Replace("#waitpos", position);
    info.Replace("#waitpos", position);
    m_line->set_text(header);
    m_text->set_text(info, 0, 0);
    m_last_free_play = state;
}

// The line is written on every pass, the text only when the own status has changed or been given
// anew.
void c_menu_lobby_status::refresh_event(bool tournament)
{
    c_network_client_lobby& client = menu_state()->get_lobby_client();
    c_settings_manager* settings = get_settings();
    LobbyPlayerList* players = client.get_players();
    // The user is looked up by account name. Until that player is in the list nothing is shown,
    // sounded or remembered, so a phase change in the meantime is still noticed once the player
    // appears.
    LobbyPlayer* own = players && settings ? players->Find(settings->m_own_club.account_name) : nullptr;
    if (!own)
        return;
    const int phase = tournament ? client.tournament.phase : client.competition.phase;
    const int countdown = tournament ? client.tournament.countdown : client.competition.countdown;
    const QNVString& winner = tournament ? client.tournament.winner : client.competition.winner;
    const QNVString prefix = tournament ? "tournament_" : "competition_";

    QNVString line;
    // A countdown of 0 switches to the text without a time. In a tournament 90 seconds of waiting
    // give the "tournament_waiting" text followed by "01:30", and 0 gives "tournament_started". A
    // phase not handled here leaves the line empty.
    if (phase == kPhaseWaiting || phase == kPhaseOver)
        line = countdown != 0 ? get_window_text(prefix + "waiting") + minutes_seconds(countdown)
                              : get_window_text(prefix + "started");
    else if (phase == kPhaseRoundOpen)
        line = countdown != 0 ? get_window_text(prefix + "newround") + minutes_seconds(countdown)
                              : get_window_text(prefix + "roundstarted");
    else if (phase == kPhasePlaying)
        line = get_window_text(prefix + "matchesplaying");

    // A reference, so that the assignment at the end reaches the right member: each kind of event
    // remembers its own phase.
    int& last_phase = tournament ? m_last_tournament_phase : m_last_competition_phase;
    if (phase != last_phase)
    {
        if (phase == kPhaseRoundOpen)
            play(SOUND_NEW_ROUND);
        else if (phase == kPhasePlaying)
            play(SOUND_START_ROUND);
        else if (phase == kPhaseOver || (phase == kPhaseWaiting && !tournament))
            play(SOUND_FINISHED);
    }
    QNVString round_text;
    if (tournament)
    {
        round_text = client.tournament.GetRoundText();
        if (client.tournament.quickened)
        {
            // Lowered as soon as it is seen, otherwise the click would repeat on every frame.
            client.tournament.quickened = 0;
            play(SOUND_CLICK);
        }
        // The #round mark is filled in for tournaments only; the same round text is used again for
        // the status text below.
        line.Replace("#round", round_text);
    }
    m_line->set_text(line);

    const int status = tournament ? own->tournament.status : own->competition.status;
    // A status given anew (a new pairing, say) sounds and shows again even when it repeats.
    unsigned char* changed = tournament ? &own->tournament.pairing_changed : &own->competition.status_changed;
    // Kept in a local because the flag itself is lowered below, while the old value decides both
    // the redraw and the sound.
    const bool was_changed = *changed != 0;
    if (status != m_last_own_status || was_changed)
    {
        // Only the flag brings this sound; a status that merely differs from the last one changes
        // the text silently.
        if (was_changed)
        {
            play(SOUND_NEW_ROUND);
            *changed = 0;
        }
        // Without a key the text is empty and the replacements below find nothing, which clears
        // the status text.
        const char* key = status_key(tournament, status, !winner.IsEmpty());
        QNVString text = key ? get_window_text(key) : QNVString();
        text.Replace("#oppname", tournament ? own->tournament.opponent : own->competition.opponent);
        text.Replace("#winner", winner);
        if (tournament)
            text.Replace("#round", round_text);
        m_text->set_text(text, 0, 0);
    }
    // Stored only now, after the comparisons above. The own status has a single memory shared by
    // tournament and competition, unlike the phase.
    last_phase = phase;
    m_last_own_status = status;
}
