// The game state's small rules around a match: the stadium of the home club's stadium value,
// the match flags of the lobby it came from, whether the window's close button asks the quit
// question, and the frame-rate watch that switches the footballers to their lowest detail.
#pragma once

#include "libs/match_engine/match/fb_match_sides.h"

// Lobby kinds the menus hand over.
enum
{
    GAME_LOBBY_FREE_PLAY = FB_LOBBY_FREE_PLAY,
    GAME_LOBBY_TOURNAMENT = FB_LOBBY_TOURNAMENT,
    GAME_LOBBY_COMPETITION = FB_LOBBY_COMPETITION,
    GAME_LOBBY_TRADE = FB_LOBBY_TRADE,
};

// 0 below 0, 4 from 50 on, else value / 10.
int game_stadium_level(int stadium_value);

// The match's rules as every machine holding the match sets them (fb_rules_for_lobby).
typedef fb_match_rules game_match_flags;
game_match_flags game_flags_for_lobby(int lobby_kind);

// Whether the close button asks: not in END MATCH or FINISHED, not in a final or a competition.
bool game_close_asks(int match_state, bool finals, bool competition);

// The end-game command a yes in the quit dialog writes: its reason, or -1 for none, and whether
// it is sent. A lost link (mode 1) or a departed opponent (3) writes reason 1 unsent, in END
// MATCH or FINISHED the reason of the period kind (2 extra time, 3 shoot-out, else 0); the user's
// own quit (2) writes reason 1 and sends it, and nothing once the match is over.
int game_quit_end_reason(int quit_mode, int match_state, int period_kind, bool& send);

// Watches the frame rate while the match is connecting, entering, kicking off or in play:
// below 15 frames a second on average 5 s after the window opened, the footballers' dynamic
// shadows are withdrawn until the next match. Only frames that move the match time on are
// watched: while the clock stands (paused, or waiting for the other side) nothing is played,
// and the picture of a held moment must not change with the machine's load.
class game_frame_rate_watch
{
public:
    void close()
    {
        m_window_start = -1.0f;
        m_last_time = -1.0f;
    }
    // Opens a window with the switch on (at a new match or when t went back).
    void watch(float t, int match_state, float frame_rate);
    bool detail_on() const { return m_detail; }
    float average() const { return m_average; }

private:
    float m_window_start = -1.0f;
    float m_last_time = -1.0f;
    float m_average = 0.0f;
    bool m_detail = true;
};
