/*
 * Copies the trajectory segments a blend is about to cut and swaps them back in when the blend is
 * cancelled. The calls run in order: keep takes the copies, written ties them to the new segment,
 * restore puts them back. One undo exists at a time, as keep first clears the last.
 */
#include "libs/match_engine/ball/fb_ball_blend_undo.h"

#include <cmath>

namespace
{
template <class T>
std::unique_ptr<kf_ball_nipoint3_base_t> copy_as(const kf_base_t* record)
{
    auto copy = std::make_unique<T>(*static_cast<const T*>(record));
    copy->holds = 0;
    copy->released = false;
    return copy;
}

// The kind picks the concrete type, so the copy keeps fields that a base copy would slice off.
std::unique_ptr<kf_ball_nipoint3_base_t> copy_segment(const kf_base_t* record)
{
    switch (record->kind)
    {
        case KF_BALL_HELD: return copy_as<kf_ball_from_player_nipoint3_t>(record);
        case KF_BALL_FLIGHT: return copy_as<kf_ball_nipoint3_t>(record);
        case KF_BALL_BLEND: return copy_as<kf_ball_blended_nipoint3_t>(record);
        default: return copy_as<kf_ball_nipoint3_base_t>(record);
    }
}
} // namespace

void fb_ball_blend_undo::keep(const c_game_var& positions, float t)
{
    clear();
    const int containing = positions.find_containing(t);
    const int first = containing >= 0 ? containing : positions.first_deleted_from(t);
    for (int i = first; i < positions.count(); ++i)
        m_cut.push_back(copy_segment(positions.get(i)));
}

void fb_ball_blend_undo::written(kf_ball_nipoint3_base_t* blend)
{
    if (blend)
        m_blend = kf_hold<kf_ball_nipoint3_base_t>(blend);
    else
        clear();
}

bool fb_ball_blend_undo::restore(c_game_var& positions, float t)
{
    // A blend that began before t stays, and so do its copies.
    if (!m_blend || m_blend->start < t)
        return false;
    int index = positions.count() - 1;
    while (index >= 0 && positions.get(index) != m_blend.get() &&
           !(positions.get(index)->start < m_blend->start))
        --index;
    if (index < 0 || positions.get(index) != m_blend.get())
    {
        // Already gone from the trajectory: something later wrote over it.
        clear();
        return false;
    }
    // What is put back starts where the first kept segment started; before the blend only the
    // segment it cut short may start there or later.
    const bool cut_short = !m_cut.empty() && m_cut.front()->start < m_blend->start;
    const float from = cut_short ? m_cut.front()->start : m_blend->start;
    // With the blend at index 5 and a segment from 2.0 cut short at index 4, index 3 must start
    // before 2.0.
    const int first_before = index - (cut_short ? 2 : 1);
    if (first_before >= 0 && !(positions.get(first_before)->start < from))
    {
        clear();
        return false;
    }
    // Stepping just below from also removes a record starting exactly there, such as the clipped
    // segment its full copy replaces.
    positions.delete_starting_after(std::nextafter(from, -1.0e30f));
    for (std::unique_ptr<kf_ball_nipoint3_base_t>& segment : m_cut)
    {
        // Ownership passes to the timeline unless it refuses the record.
        kf_ball_nipoint3_base_t* record = segment.release();
        if (positions.add_keyframe(record) != 0)
            delete record;
    }
    clear();
    return true;
}

void fb_ball_blend_undo::clear()
{
    m_blend = kf_hold<kf_ball_nipoint3_base_t>();
    m_cut.clear();
}
