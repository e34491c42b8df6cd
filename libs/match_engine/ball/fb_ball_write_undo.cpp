#include "libs/match_engine/ball/fb_ball_write_undo.h"

#include <cmath>

namespace
{
// Older writes are long past any cancel that could reach them.
const std::size_t kKeptWrites = 8;

template <class T, class Base>
std::unique_ptr<Base> copy_as(const kf_base_t* record)
{
    auto copy = std::make_unique<T>(*static_cast<const T*>(record));
    copy->holds = 0;
    copy->released = false;
    return copy;
}

std::unique_ptr<kf_ball_nipoint3_base_t> copy_segment(const kf_base_t* record)
{
    using base = kf_ball_nipoint3_base_t;
    switch (record->kind)
    {
        case KF_BALL_HELD: return copy_as<kf_ball_from_player_nipoint3_t, base>(record);
        case KF_BALL_FLIGHT: return copy_as<kf_ball_nipoint3_t, base>(record);
        case KF_BALL_BLEND: return copy_as<kf_ball_blended_nipoint3_t, base>(record);
        default: return copy_as<base, base>(record);
    }
}

// The first record a write from t clips or deletes.
int first_touched(const c_game_var& timeline, float t)
{
    const int containing = timeline.find_containing(t);
    return containing >= 0 ? containing : timeline.first_deleted_from(t);
}

// The first owner record a write from t may replace: an instant at t itself goes when the
// owners are put back from t, so it is kept too.
int first_owner_touched(const c_game_var& owners, float t)
{
    int i = first_touched(owners, t);
    while (i > 0 && !(owners.get(i - 1)->start < t))
        --i;
    return i;
}

float before(float t)
{
    return std::nextafter(t, -1.0e30f);
}
} // namespace

void fb_ball_write_undo::keep(const c_game_var& positions, const c_game_var* owners, float t)
{
    write w;
    w.start = t;
    for (int i = first_touched(positions, t); i < positions.count(); ++i)
        w.cut.push_back(copy_segment(positions.get(i)));
    if (owners)
    {
        w.with_owners = true;
        for (int i = first_owner_touched(*owners, t); i < owners->count(); ++i)
            w.owners.push_back(copy_as<kf_int_state_t, kf_int_state_t>(owners->get(i)));
    }
    m_writes.push_back(std::move(w));
    if (m_writes.size() > kKeptWrites)
        m_writes.pop_front();
}

void fb_ball_write_undo::written(kf_ball_nipoint3_base_t* segment)
{
    if (m_writes.empty())
        return;
    if (segment)
        m_writes.back().segment = kf_hold<kf_ball_nipoint3_base_t>(segment);
    else
        m_writes.pop_back();
}

bool fb_ball_write_undo::restore(c_game_var& positions, c_game_var& owners, float t)
{
    for (std::size_t i = 0; i < m_writes.size(); ++i)
    {
        write& w = m_writes[i];
        // A command starting at t itself stays (the cancel keeps the command holding t).
        if (!w.segment || !(w.start > t))
            continue;
        const bool done = put_back(w, positions, owners);
        if (done)
        {
            // A write of segments alone (a blend) leaves the owners as they were: those a later
            // write took back here changed go back to what that write kept.
            if (!w.with_owners)
                for (std::size_t j = i + 1; j < m_writes.size(); ++j)
                    if (m_writes[j].with_owners && m_writes[j].start > t)
                    {
                        put_back_owners(m_writes[j], owners);
                        break;
                    }
            m_writes.erase(m_writes.begin() + static_cast<std::ptrdiff_t>(i), m_writes.end());
            return true;
        }
    }
    return false;
}

bool fb_ball_write_undo::put_back(write& w, c_game_var& positions, c_game_var& owners)
{
    kf_ball_nipoint3_base_t* segment = w.segment.get();
    int index = positions.count() - 1;
    while (index >= 0 && positions.get(index) != segment && !(positions.get(index)->start < segment->start))
        --index;
    // Gone from the trajectory: something later wrote over it.
    if (index < 0 || positions.get(index) != segment)
        return false;
    // What is put back starts where the first kept segment started; before the write only the
    // segment it cut short may start there or later.
    const bool cut_short = !w.cut.empty() && w.cut.front()->start < segment->start;
    const float from = cut_short ? w.cut.front()->start : segment->start;
    const int first_before = index - (cut_short ? 2 : 1);
    if (first_before >= 0 && !(positions.get(first_before)->start < from))
        return false;
    positions.delete_starting_after(before(from));
    for (std::unique_ptr<kf_ball_nipoint3_base_t>& kept : w.cut)
    {
        kf_ball_nipoint3_base_t* record = kept.release();
        if (positions.add_keyframe(record) != 0)
            delete record;
    }
    if (w.with_owners)
        put_back_owners(w, owners);
    return true;
}

void fb_ball_write_undo::put_back_owners(write& w, c_game_var& owners)
{
    const float owners_from =
        !w.owners.empty() && w.owners.front()->start < w.start ? w.owners.front()->start : w.start;
    owners.delete_starting_after(before(owners_from));
    for (std::unique_ptr<kf_int_state_t>& kept : w.owners)
    {
        kf_int_state_t* record = kept.release();
        if (owners.add_keyframe(record) != 0)
            delete record;
    }
}

void fb_ball_write_undo::clear()
{
    m_writes.clear();
}
