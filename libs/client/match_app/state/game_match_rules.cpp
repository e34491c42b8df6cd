/*
 * Small decisions that depend only on their arguments, plus a frame-rate watch that keeps its
 * window between calls.
 */
#include "libs/client/match_app/state/game_match_rules.h"

#include "libs/match_engine/objects/fb_match_states.h"

int game_stadium_level(int value)
{
    if (value < 0)
        return 0;
    if (value >= 50)
        return 4;
    // Whole tens: 7 gives 0, 25 gives 2, 49 gives 4.
    return value / 10;
}

game_match_flags game_flags_for_lobby(int lobby_kind)
{
    return fb_rules_for_lobby(lobby_kind);
}

bool game_close_asks(int match_state, bool finals, bool competition)
{
    if (match_state == MATCH_STATE_END_MATCH || match_state == MATCH_STATE_FINISHED)
        return false;
    return !finals && !competition;
}

void game_frame_rate_watch::watch(float t, int match_state, float frame_rate)
{
    if (match_state != MATCH_STATE_CONNECTING && match_state != MATCH_STATE_ENTER_FIELD &&
        match_state != MATCH_STATE_KICK_OFF && match_state != MATCH_STATE_PLAY)
        return;
    if (m_window_start >= 0.0f && t == m_last_time)
        return;
    m_last_time = t;
    // A time that goes back but stays after the window's start keeps the same window.
    if (m_window_start < 0.0f || t < m_window_start)
    {
        m_window_start = t;
        m_average = frame_rate;
        m_detail = true;
    }
    // Tested before this frame's rate is mixed in. Once off, the detail stays off until a new
    // window opens.
    if (t >= m_window_start + 5.0f && m_average < 15.0f)
        m_detail = false;
    // Each new rate weighs half: an average of 30 followed by two frames at 10 goes to 20, then
    // 15.
    m_average = (frame_rate + m_average) * 0.5f;
}

int game_quit_end_reason(int quit_mode, int match_state, int period_kind, bool& send)
{
    const bool over = match_state == MATCH_STATE_END_MATCH || match_state == MATCH_STATE_FINISHED;
    send = false;
    if (quit_mode == 1 || quit_mode == 3)
    {
        if (!over)
            return 1;
        return period_kind == 4 ? 2 : period_kind == 5 ? 3 : 0;
    }
    if (over)
        return -1;
    send = true;
    return 1;
}
