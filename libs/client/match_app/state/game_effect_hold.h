// game_effect_hold: the test switch "-effecthold" for a match between two clients. The picture
// stands still (as game_view_hold keeps it, the match running on) on the first moment the
// match shows an assist circle under a footballer in view, and again on the first moment the
// ball's spark trail has laid its sparks with the ball in view, clear of the figures (the
// sparks stand meanwhile: neither laid nor aged).
// The held circle stays under its footballer, even when the match takes it away meanwhile,
// until the reader of "circle_hold.txt" says it has its picture; then it is taken away and
// "circle_off_hold.txt" (the same points) is written instead, so a test compares one moment
// with and without it. At the hold's end the circle is as the match last had it.
// Once settled the client writes, anew each frame of the hold, "circle_hold.txt" (the held
// time, the circle's footballer and radii, every footballer in view, and point pairs along the
// mown band through his place: "hole" inside the inner radius, "ring" between the radii) or
// "trail_hold.txt" (the held time, every footballer in view, each live spark's "spark" point).
// Each phase lasts until its reader writes "<file>.taken" beside it (a loaded machine may take
// long to come to its picture), or 20 s when nobody does.
#pragma once

class c_game_state;

class game_effect_hold
{
public:
    void set_on(bool on) { m_on = on; }
    // Per match frame at match time t: the time the presentation shows (the held moment while
    // a hold runs, else `shown`, as the view hold left it: that hold comes first).
    float shown_time(c_game_state& state, float t, float shown);

private:
    enum kind
    {
        CIRCLE,
        TRAIL,
        KINDS
    };
    struct hold
    {
        float at = -1.0f;
        float since = -1.0f;
        int frames = 0;
        bool done = false;
    };
    bool starts(c_game_state& state, int which, float t);
    void end(c_game_state& state, int which);
    void write(c_game_state& state, int which, const char* name);
    // The circle shown until its picture was taken, then taken away.
    void keep_circle(c_game_state& state, bool shown);

    bool m_on = false;
    int m_holding = -1;
    int m_circle_index = -1;
    float m_circle_inner = 0.0f;
    float m_circle_outer = 0.0f;
    bool m_circle_taken_away = false;
    bool m_circle_off_phase = false;
    hold m_holds[KINDS];
};
