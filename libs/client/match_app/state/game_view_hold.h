// game_view_hold: the test switch "-viewhold <seconds>" for a match between two clients. When
// the match time first reaches the given time (counted from the kick-off's script, not while
// waiting for the other side), the picture stays on exactly that moment while the match, the
// clock, the link and the HUD run on (the camera standing still, keeping the behaviour it had:
// the match's later choices wait for the hold's end), until the reader writes
// "view_hold.txt.taken" beside it or for 20 s when nobody does; once it has settled
// the client writes "view_hold.txt" in its working folder (anew each frame of the hold, as the
// other side's late commands may still change that moment): the held time, the camera, the ball's place on
// the pitch and where the match camera draws it, its shadow and each footballer in view. Both
// clients of a match hold the same moment, so a test can read both windows at one match time.
#pragma once

#include <cstdio>
#include <string>

class c_game_state;

class game_view_hold
{
public:
    // Negative: never held.
    void set_time(float seconds) { m_at = seconds; }
    // Per match frame at match time t: the time the presentation shows (t, or the held moment).
    float shown_time(c_game_state& state, float t);

private:
    void write(c_game_state& state);

    float m_at = -1.0f;
    float m_held_since = -1.0f;
    int m_frames = 0;
    bool m_done = false;
};

// What the match camera shows at match time t, a line "<what> <index> <x> <y> ..." each:
// every footballer in view (his middle a metre over his place, with his side, animation,
// whether the scene counts him in view, his place and his line-up place), the ball (with its
// place) and its shadow. Points the camera does not show are left out.
void game_write_shown_match(std::FILE* file, c_game_state& state, float t);

// Where the match camera draws footballer `index`'s middle (a metre over his place) at match
// time t; false when he is hidden or out of view.
bool game_footballer_on_screen(c_game_state& state, int index, float t, int& x, int& y);

// A hold file's reader says it has taken the picture of that moment by writing "<name>.taken"
// beside it: whether it has, and forgetting an earlier answer as a new hold begins.
bool game_hold_taken(const char* name);
void game_forget_hold_taken(const char* name);

// Writes the file named through `write` first as "<name>.part", then in place of the old one,
// so a reader finds the old file or the whole new one (or, between the two steps, none).
template <typename Write>
void game_replace_file(const char* name, Write write)
{
    const std::string part = std::string(name) + ".part";
    std::FILE* file = std::fopen(part.c_str(), "w");
    if (!file)
        return;
    write(file);
    std::fclose(file);
    std::remove(name);
    std::rename(part.c_str(), name);
}
