/*
 * Turns four short track texts into lists of segments and answers which position, alpha or colour
 * they give at a time t. set_tracks fills each list through parse_track and make_segment and
 * stores the summed durations in m_totals, which runs_at and has_length test. The samplers go
 * through segment_at, which finds the segment for t and converts t to the time inside it. The
 * lists hold plain pointers owned by this object, so they are emptied through clear_list, which
 * deletes the segments first.
 */
#include "libs/client/menus/c_control_animation.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/decal_moves.h"

namespace
{
const int kFieldCount = 4;
// A track's length is at most about 24 days (the sum of its segments' lengths).
const long long kMaxTotal = 0x7FFFFFFF;

bool is_value_start(char c)
{
    // Capital A to F count because a colour may begin with a letter, as in FF0000; lower-case
    // letters are passed over.
    return (c >= '0' && c <= '9') || c == '-' || (c >= 'A' && c <= 'F');
}

// Leading and trailing characters of code 32 and below removed.
QNVString trim_blanks(const QNVString& text)
{
    return text.Trim();
}

// Values of a track text are bounded so that no time, position or difference of two of them
// leaves the range of an int; what is not a number reads as 0.
const float kValueLimit = 100000000.0f;

float bounded_value(float value)
{
    // Only NaN differs from itself, and it would slip through both range comparisons below.
    if (!(value == value))
        return 0.0f;
    return value < -kValueLimit ? -kValueLimit : (value > kValueLimit ? kValueLimit : value);
}

// One segment text (already trimmed, not empty) into a new segment; none for a letter
// that names no segment.
TDecalMove* make_segment(const QNVString& text)
{
    const char letter = text[0];
    float floats[kFieldCount] = {0.0f, 0.0f, 0.0f, 0.0f};
    int ints[kFieldCount] = {0, 0, 0, 0};
    NiColor colors[kFieldCount];

    // Skips the colon and blanks after the letter: in "a: 1024, 548" the values start at index 3.
    // Without values, the fields keep their zeros.
    int start = -1;
    for (int i = 1; i < text.Length(); ++i)
        if (is_value_start(text[i]))
        {
            start = i;
            break;
        }
    if (start >= 0)
    {
        const QNVString values = text.SubString(start, text.Length() - start);
        int from = 0;
        // The <= lets a trailing comma give one last, empty field; fields after the fourth are
        // ignored.
        for (int field = 0; field < kFieldCount && from <= values.Length(); ++field)
        {
            int comma = values.Find(',', from);
            const int end = comma < 0 ? values.Length() : comma;
            const QNVString piece = values.SubString(from, end - from);
            // Each field of a colour segment is read both as a colour and as a number, because
            // fields 0 and 1 are colours but field 2 is the duration.
            if (letter == 'c')
                colors[field] = parse_rgb_color(trim_blanks(piece));
            floats[field] = bounded_value(QNVStringToFloat(piece, 0.0f));
            ints[field] = static_cast<int>(floats[field]);
            if (comma < 0)
                break;
            from = comma + 1;
        }
    }

    switch (letter)
    {
        case 'a': return new TDecalAccelMove(ints[0], ints[1], ints[2], ints[3]);
        case 'b': return new TDecalWobbleMove(ints[0], ints[1], ints[2], ints[3]);
        case 'c': return new TDecalColor(colors[0], colors[1], ints[2]);
        case 'f': return new TDecalFader(floats[0], floats[1], ints[2]);
        case 'm': return new TDecalStraightMove(ints[0], ints[1], ints[2]);
        // Staying is a move that ends where it starts: "s: 100, 300" goes from 100 to 100 in 300
        // ms.
        case 's': return new TDecalStraightMove(ints[0], ints[0], ints[1]);
        case 'w':
            // NO_POSITION has the same value as c_control::KEEP_POSITION, so the wait passes time
            // without naming a coordinate.
            return new TDecalStraightMove(c_control_animation::NO_POSITION, c_control_animation::NO_POSITION,
                                          ints[0]);
        default: return nullptr;
    }
}
} // namespace

c_control_animation::c_control_animation()
{
    for (int& total : m_totals)
        total = 0;
}

c_control_animation::~c_control_animation()
{
    clear();
}

void c_control_animation::clear_list(QNVList& list)
{
    for (int i = 0; i < list.Count(); ++i)
        delete static_cast<TDecalMove*>(list.Get(i));
    list.Clear();
}

void c_control_animation::clear()
{
    for (int track = 0; track < TRACK_COUNT; ++track)
    {
        clear_list(m_tracks[track]);
        m_totals[track] = 0;
    }
}

bool c_control_animation::parse_track(const QNVString& text, QNVList& segments)
{
    clear_list(segments);
    int from = 0;
    while (from < text.Length())
    {
        const int semicolon = text.Find(';', from);
        const int end = semicolon < 0 ? text.Length() : semicolon;
        const QNVString piece = trim_blanks(text.SubString(from, end - from));
        // A single semicolon at the very end is accepted because the loop stops there, but "m: 0,
        // 100, 200; " with a blank after it fails. An empty text succeeds with no segments.
        if (piece.IsEmpty())
        {
            clear_list(segments);
            return false;
        }
        // A segment with an unknown letter is left out and the rest of the track is kept.
        if (TDecalMove* segment = make_segment(piece))
            segments.Add(segment);
        if (semicolon < 0)
            break;
        from = semicolon + 1;
    }
    return true;
}

void c_control_animation::set_tracks(const QNVString& x, const QNVString& y, const QNVString& fade,
                                     const QNVString& color)
{
    const QNVString* texts[TRACK_COUNT] = {&x, &y, &fade, &color};
    for (int track = 0; track < TRACK_COUNT; ++track)
    {
        parse_track(*texts[track], m_tracks[track]);
        // Summed in 64 bits because single durations can reach 100,000,000 ms: 22 of them already
        // exceed the int limit of 2,147,483,647 and are capped below.
        long long total = 0;
        for (int i = 0; i < m_tracks[track].Count(); ++i)
            total += static_cast<const TDecalMove*>(m_tracks[track].Get(i))->GetDuration();
        m_totals[track] = total > kMaxTotal ? kMaxTotal : static_cast<int>(total);
    }
}

bool c_control_animation::runs_at(int t) const
{
    // The end itself no longer runs: with a longest total of 500, t = 499 gives true and t = 500
    // gives false.
    for (int total : m_totals)
        if (t < total)
            return true;
    return false;
}

bool c_control_animation::has_length() const
{
    for (int total : m_totals)
        if (total > 0)
            return true;
    return false;
}

// For "m: 0, 100, 200; s: 100, 300", t = 200 still belongs to the move, t = 201 gives the stay
// with t = 1, and t = 600 gives the stay with t = 400.
const TDecalMove* c_control_animation::segment_at(int track, int& t) const
{
    const QNVList& list = m_tracks[track];
    const int count = list.Count();
    for (int i = 0; i < count; ++i)
    {
        const TDecalMove* segment = static_cast<const TDecalMove*>(list.Get(i));
        if (t <= segment->GetDuration())
            return segment;
        if (i == count - 1)
            return segment; // past the end: every kind answers its final value there
        t -= segment->GetDuration();
    }
    return nullptr;
}

int c_control_animation::position_at(int track, int t) const
{
    // segment_at rewrites the local t, so it must finish before t is passed to the segment.
    const TDecalMove* segment = segment_at(track, t);
    return segment ? segment->GetPosition(t) : NO_POSITION;
}

float c_control_animation::alpha_at(int t) const
{
    const TDecalMove* segment = segment_at(TRACK_FADE, t);
    return segment ? segment->GetAlpha(t) : NO_ALPHA;
}

NiColor c_control_animation::color_at(int t) const
{
    const TDecalMove* segment = segment_at(TRACK_COLOR, t);
    // An empty colour track answers black, not a special value as the other tracks do;
    // get_segment_count tells the two cases apart.
    return segment ? segment->GetColor(t) : NiColor(0.0f, 0.0f, 0.0f);
}
