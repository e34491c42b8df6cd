// c_control_animation: a control's four animation tracks (x, y, fade, colour), each a list
// of segments played one after the other, parsed from short track texts:
//   "a: 1024, 548, 350, 0"   accelerated move from 1024 to 548 in 350 ms, start speed 0
//   "m: 0, 100, 200; s: 100, 300"   straight move, then stay at 100 for 300 ms
//   "b: 50, 20, 1000, 4"     4 wobbles around 50 with amplitude 20 over 1000 ms
//   "w: 500"                 wait 500 ms (the coordinate is kept)
//   "f: 0.0, 1.0, 250"       fade;  "c: FF0000, 00FF00, 500"  colour
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/text/QNVString.h"

class TDecalMove;

class c_control_animation
{
public:
    enum
    {
        TRACK_X = 0,
        TRACK_Y,
        TRACK_FADE,
        TRACK_COLOR,
        TRACK_COUNT
    };
    // What an empty track answers.
    static constexpr int NO_POSITION = 9999;
    static constexpr float NO_ALPHA = 2.0f;

    c_control_animation();
    ~c_control_animation();
    c_control_animation(const c_control_animation&) = delete;
    c_control_animation& operator=(const c_control_animation&) = delete;

    // Empties and refills the four tracks; a text that fails to parse leaves its track empty.
    void set_tracks(const QNVString& x, const QNVString& y, const QNVString& fade, const QNVString& color);
    void clear();

    int get_total(int track) const { return m_totals[track]; }
    int get_segment_count(int track) const { return m_tracks[track].Count(); }
    // true when t is below at least one total.
    bool runs_at(int t) const;
    bool has_length() const;

    int position_at(int track, int t) const;
    float alpha_at(int t) const;
    NiColor color_at(int t) const;

    // One track text into a list of new segments; false (list emptied) on an empty segment.
    static bool parse_track(const QNVString& text, QNVList& segments);

private:
    // The segment answering t and the time inside it; none for an empty track.
    const TDecalMove* segment_at(int track, int& t) const;
    static void clear_list(QNVList& list);

    QNVList m_tracks[TRACK_COUNT];
    int m_totals[TRACK_COUNT];
};
