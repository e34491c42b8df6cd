/*
 * Lets card plays be taken back out of the timelines they wrote to. A timeline is copied before
 * its first write, and the writes are listed in order, each play owning a range of that list.
 * Taking plays out puts the copies back and hands the caller the remaining writes to run again.
 * The order is therefore begin_play, then keep before each timeline is touched and note for each
 * write, then end_play.
 */
#include "libs/match_engine/player/fb_effect_journal.h"

#include "libs/match_engine/timeline/c_game_var.h"
#include "libs/match_engine/timeline/kf_records.h"

namespace
{
// A stop arrives within the relay's delay of the plays it takes out; beyond these the journal
// starts afresh.
const std::size_t k_max_plays = 16;
const std::size_t k_max_writes = 512;
} // namespace

void fb_effect_journal::close()
{
    m_copies.clear();
    m_writes.clear();
    m_plays.clear();
}

void fb_effect_journal::begin_play(float start, int state)
{
    // The 17th play drops the 16 before it with their copies, so those can no longer be taken out.
    if (m_plays.size() >= k_max_plays)
        close();
    // The range stays empty until end_play sets its end.
    m_plays.push_back({start, state, m_writes.size(), m_writes.size()});
}

void fb_effect_journal::end_play()
{
    // There may be no play left here, since note closes the journal when the list is full.
    if (!m_plays.empty())
        m_plays.back().end = m_writes.size();
}

void fb_effect_journal::keep(c_game_var& timeline)
{
    if (!is_open())
        return;
    // The first copy stands: a later one would already contain noted writes, and restoring it
    // would not remove them.
    for (const copy& kept : m_copies)
        if (kept.timeline == &timeline)
            return;
    copy kept{&timeline, {}};
    kept.records.reserve(static_cast<std::size_t>(timeline.count()));
    // Timelines of any other type are read as kf_float_t without a check, so only state and float
    // timelines may be kept.
    const bool states = timeline.get_type_id() == KF_TYPE_STATE;
    for (int i = 0; i < timeline.count(); ++i)
    {
        const kf_base_t* k = timeline.get(i);
        record r{k->start, k->end, k->kind, k->executed, k->user, 0, 0.0f, 0.0f};
        if (states)
            r.value = static_cast<const kf_state_t*>(k)->value;
        else
        {
            r.from = static_cast<const kf_float_t*>(k)->value_start;
            r.to = static_cast<const kf_float_t*>(k)->value_end;
        }
        kept.records.push_back(r);
    }
    m_copies.push_back(std::move(kept));
}

void fb_effect_journal::note(const fb_effect_write& write)
{
    if (!is_open())
        return;
    if (m_writes.size() >= k_max_writes)
    {
        // A list with a write missing could not rebuild the timelines, so the whole journal is
        // given up.
        close();
        return;
    }
    m_writes.push_back(write);
}

void fb_effect_journal::trim_kept(float t)
{
    for (const copy& kept : m_copies)
        kept.timeline->trim_before(t);
}

bool fb_effect_journal::take_plays_after(float t, const std::function<bool(float, int)>& gone,
                                         std::vector<fb_effect_write>& again)
{
    again.clear();
    std::vector<bool> taken(m_writes.size(), false);
    bool any = false;
    std::vector<play> kept_plays;
    for (const play& p : m_plays)
    {
        // A play starting exactly at t stays, and `gone` is not asked about it.
        if (p.start > t && gone(p.start, p.state))
        {
            any = true;
            for (std::size_t i = p.first; i < p.end; ++i)
                taken[i] = true;
        }
        else
            kept_plays.push_back(p);
    }
    if (!any)
        return false;
    restore();
    // The plays kept, with their writes' places in the shortened list.
    std::vector<std::size_t> place(m_writes.size() + 1, 0);
    // Each place is the number of kept writes before that index. With plays [0, 3) and [3, 5) and
    // the first taken out, places 3 and 5 become 0 and 2, so the second play is now [0, 2).
    for (std::size_t i = 0; i < m_writes.size(); ++i)
    {
        place[i] = again.size();
        if (!taken[i])
            again.push_back(m_writes[i]);
    }
    place[m_writes.size()] = again.size();
    for (play& p : kept_plays)
    {
        p.first = place[p.first];
        p.end = place[p.end];
    }
    // The kept writes are listed already, so noting them when they are run again would double
    // them.
    m_writes = again;
    m_plays = kept_plays;
    if (m_plays.empty())
        close();
    return true;
}

void fb_effect_journal::restore() const
{
    for (const copy& kept : m_copies)
    {
        c_game_var& timeline = *kept.timeline;
        const bool states = timeline.get_type_id() == KF_TYPE_STATE;
        // Whatever was written since the copy goes, noted or not.
        timeline.clear();
        for (const record& r : kept.records)
        {
            kf_base_t* k = nullptr;
            if (states)
                k = new kf_state_t(r.value);
            else
            {
                kf_float_t* piece = new kf_float_t();
                piece->value_start = r.from;
                piece->value_end = r.to;
                k = piece;
            }
            k->start = r.start;
            k->end = r.end;
            k->kind = r.kind;
            k->executed = r.executed;
            k->user = r.user;
            if (timeline.add_keyframe(k) != 0)
                delete k;
        }
    }
}
