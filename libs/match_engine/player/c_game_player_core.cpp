#include "libs/match_engine/player/c_game_player_core.h"

#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/kf_animation.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

namespace
{
// A move or a turn cut short by a later record keeps its course up to the cut: what a command
// writes from its start on never changes the player before it, so a client that reads the
// player before applying the command reads what the other client reads after. The course is
// the record's end and its end value (EndValue; none for an animation) as they were before the
// first cut.
class course_keeper
{
public:
    virtual ~course_keeper() {}
    // Runs the whole course again, as if the cut had never been.
    virtual void restore_course() = 0;
};

template <class Record, class Value = float, Value Record::*EndValue = nullptr>
class kf_course_t : public Record, public course_keeper
{
public:
    using Record::Record;
    int fit_end_to_start(const kf_base_t* other) override
    {
        if (!m_cut && dynamic_cast<const Record*>(other))
        {
            m_course_end = this->end;
            if constexpr (EndValue != nullptr)
                m_course_value = this->*EndValue;
            m_cut = true;
        }
        return Record::fit_end_to_start(other);
    }
    void restore_course() override
    {
        if (!m_cut)
            return;
        this->end = m_course_end;
        if constexpr (EndValue != nullptr)
            this->*EndValue = m_course_value;
        m_cut = false;
    }

protected:
    bool is_cut() const { return m_cut; }
    // Where the course is read at t: after a cut it holds the value the course had at the cut.
    float course_time(float t) const { return m_cut && t > this->end ? this->end : t; }
    float course_end() const { return m_cut ? m_course_end : this->end; }
    const Value& course_value() const { return m_cut ? m_course_value : this->*EndValue; }

private:
    bool m_cut = false;
    float m_course_end = 0.0f;
    Value m_course_value = Value();
};

class kf_player_move_t : public kf_course_t<kf_nipoint3_t, NiPoint3, &kf_nipoint3_t::end_point>
{
public:
    int fit_start_to_end(const kf_base_t* other) override
    {
        if (!dynamic_cast<const kf_nipoint3_t*>(other))
            return kf_nipoint3_t::fit_start_to_end(other);
        start_point = position_at(other->end);
        start = other->end;
        return 0;
    }
    NiPoint3 position_at(float t) const { return position_on_whole_course(course_time(t)); }
    // Read along the whole course, past a cut too.
    NiPoint3 position_on_whole_course(float t) const
    {
        return get_position_on_course(t, course_end(), course_value());
    }
};

class kf_player_turn_t : public kf_course_t<kf_float_t, float, &kf_float_t::value_end>
{
public:
    float value_at(float t) const { return value_on_whole_course(course_time(t)); }
    // Read along the whole course, past a cut too.
    float value_on_whole_course(float t) const
    {
        const float e = course_end();
        const float v = course_value();
        float f = 0.0f;
        if (e != start && t > start)
            f = t > e ? 1.0f : (t - start) / (e - start);
        return value_start + (v - value_start) * f;
    }
};

// An animation cut short by a later one plays to its own end again once that one is deleted,
// and the one its command chained to that end (the stand after a keeper's move), deleted by
// the later one, follows it again: as on a client that never had the later one.
class kf_player_animation_t : public kf_course_t<kf_animation_t>
{
public:
    using kf_course_t::kf_course_t;
    // Notes the record starting at this one's own end, about to be deleted by the first record
    // cutting this one short or taking that record's place.
    void keep_follower(const kf_base_t* next)
    {
        const auto* chained = dynamic_cast<const kf_animation_t*>(next);
        if (is_cut() || m_has_follower || !chained || chained->start != end)
            return;
        m_follower = kf_animation_t(chained->animation_id, chained->rate);
        m_follower.start = chained->start;
        m_follower.end = chained->end;
        m_has_follower = true;
    }
    // The noted follower, once the course runs to its end again; null without one.
    kf_player_animation_t* take_follower()
    {
        if (!m_has_follower || m_follower.start != end)
            return nullptr;
        m_has_follower = false;
        auto* record = new kf_player_animation_t(m_follower.animation_id, m_follower.rate);
        record->start = m_follower.start;
        record->end = m_follower.end;
        return record;
    }

private:
    kf_animation_t m_follower;
    bool m_has_follower = false;
};

// Deletes the records after the one valid at t. The one left last, when a deleted one had cut
// it short, runs its course again: as on a client that never had the deleted records.
void delete_from_restoring(c_game_var& timeline, float t)
{
    timeline.delete_from(t);
    if (timeline.count() > 0)
        if (course_keeper* last = dynamic_cast<course_keeper*>(timeline.get(timeline.count() - 1)))
            last->restore_course();
}

// The animation left last, its course run again, is followed again by the one chained to it.
void restore_follower(c_game_var& animations)
{
    if (animations.count() == 0)
        return;
    auto* last = dynamic_cast<kf_player_animation_t*>(animations.get(animations.count() - 1));
    kf_player_animation_t* follower = last ? last->take_follower() : nullptr;
    if (follower && animations.add_keyframe(follower) != 0)
        delete follower;
}

// The record ending where a newly added one starts is fitted to it, whichever way it came to
// end there: clipped by the new record, clipped by one the new record replaced, or ending there
// of itself. A replaced record (a command the other client sent again) leaves no trace then.
void join_previous(c_game_var& timeline, const kf_base_t* record)
{
    for (int i = 1; i < timeline.count(); ++i)
        if (timeline.get(i) == record)
        {
            kf_base_t* before = timeline.get(i - 1);
            if (before->end == record->start)
                before->fit_end_to_start(record);
            return;
        }
}
} // namespace

c_game_player_core::c_game_player_core()
    : m_number(-1)
    , m_animations(nullptr)
    , m_visible(false)
    , m_bonus_shown(-1)
    , m_bonus_at(0.0f, 0.0f, 0.0f)
{
    name = "c_game_player";
}

int c_game_player_core::init(fb_match_context& context, const c_fb_animation_table* animations)
{
    const int number = context.g_next_footballer_number;
    if (m_kfv_position.init(context, number, QNVString::Format("Player Position%d", number).c_str(),
                            KF_TYPE_POSITION, 0) != 0 ||
        m_kfv_rotation.init(context, number, QNVString::Format("Rotation%d", number).c_str(), KF_TYPE_FLOAT,
                            0) != 0 ||
        m_kfv_animation.init(context, number, QNVString::Format("Animation%d", number).c_str(), KF_TYPE_STATE,
                             0) != 0 ||
        m_kfv_screen_turn.init(context, number, QNVString::Format("Screen Turn%d", number).c_str(),
                               KF_TYPE_FLOAT, 0) != 0)
        return kFailure;
    m_number = number;
    ++context.g_next_footballer_number;
    m_animations = animations;
    state = 1;
    return 0;
}

int c_game_player_core::add_position(float start, float duration, float curve_a, const NiPoint3& from,
                                     const NiPoint3& to)
{
    if (!is_initialized())
        return kFailure;
    delete_from_restoring(m_kfv_position, start);
    kf_player_move_t* record = new kf_player_move_t();
    record->start = start;
    record->end = start + duration;
    record->start_point = from;
    record->end_point = to;
    record->curve_a = curve_a;
    record->curve_b = curve_a == 0.0f ? 0.0f : -curve_a;
    if (m_kfv_position.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    join_previous(m_kfv_position, record);
    return 0;
}

int c_game_player_core::add_move(float start, float duration, const NiPoint3& from, const NiPoint3& to)
{
    return add_position(start, duration, 0.0f, from, to);
}

int c_game_player_core::add_accelerated_move(float start, float duration, float acceleration,
                                             const NiPoint3& from, const NiPoint3& to)
{
    return add_position(start, duration, acceleration, from, to);
}

NiPoint3 c_game_player_core::get_position_at(float t)
{
    const kf_base_t* record = is_initialized() ? m_kfv_position.get_keyframe_at(t) : nullptr;
    if (!record)
        return NiPoint3(10000.0f, 0.0f, 10000.0f);
    return static_cast<const kf_player_move_t*>(record)->position_at(t);
}

NiPoint3 c_game_player_core::get_target_position_at(float t)
{
    const kf_base_t* record = is_initialized() ? m_kfv_position.get_keyframe_at(t) : nullptr;
    if (!record)
        return NiPoint3(0.0f, 0.0f, 0.0f);
    return static_cast<const kf_nipoint3_t*>(record)->end_point;
}

int c_game_player_core::add_turn(c_game_var& timeline, float start, float duration, float from, float to)
{
    kf_player_turn_t* record = new kf_player_turn_t();
    record->start = start;
    record->end = start + duration;
    record->value_start = from;
    record->value_end = to;
    if (timeline.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    join_previous(timeline, record);
    return 0;
}

float c_game_player_core::turn_at(c_game_var& timeline, float t)
{
    const kf_base_t* record = timeline.get_keyframe_at(t);
    if (!record)
        return 0.0f;
    return static_cast<const kf_player_turn_t*>(record)->value_at(t);
}

int c_game_player_core::delete_turns_from(float t)
{
    if (!is_initialized())
        return kFailure;
    delete_from_restoring(m_kfv_rotation, t);
    return 0;
}

int c_game_player_core::add_rotation(float start, float duration, float from, float to)
{
    if (!is_initialized())
        return kFailure;
    return add_turn(m_kfv_rotation, start, duration, from, to);
}

float c_game_player_core::get_rotation_at(float t)
{
    return is_initialized() ? turn_at(m_kfv_rotation, t) : 0.0f;
}

NiPoint3 c_game_player_core::get_position_on_course_at(float from, float t)
{
    const kf_base_t* record = is_initialized() ? m_kfv_position.get_keyframe_at(from) : nullptr;
    if (!record)
        return NiPoint3(10000.0f, 0.0f, 10000.0f);
    return static_cast<const kf_player_move_t*>(record)->position_on_whole_course(t);
}

float c_game_player_core::get_rotation_on_course_at(float from, float t)
{
    const kf_base_t* record = is_initialized() ? m_kfv_rotation.get_keyframe_at(from) : nullptr;
    if (!record)
        return 0.0f;
    return static_cast<const kf_player_turn_t*>(record)->value_on_whole_course(t);
}

int c_game_player_core::add_screen_turn(float start, float duration, float from, float to)
{
    if (!is_initialized())
        return kFailure;
    return add_turn(m_kfv_screen_turn, start, duration, from, to);
}

float c_game_player_core::get_shown_rotation_at(float t)
{
    if (!is_initialized())
        return 0.0f;
    const kf_base_t* turn = m_kfv_rotation.get_keyframe_at(t);
    const kf_base_t* shown = m_kfv_screen_turn.get_keyframe_at(t);
    if (shown && (!turn || shown->start >= turn->start))
        return turn_at(m_kfv_screen_turn, t);
    return turn_at(m_kfv_rotation, t);
}

int c_game_player_core::get_animation_id(const char* animation_name) const
{
    return m_animations ? m_animations->find(animation_name) : -1;
}

int c_game_player_core::add_animation(float start, float duration, float rate, int id)
{
    if (!is_initialized())
        return kFailure;
    // The animation this one cuts short, or follows at its end in place of the one chained
    // there, keeps what followed it.
    if (auto* before = dynamic_cast<kf_player_animation_t*>(
            m_kfv_animation.get_keyframe_at(std::nextafter(start, -1.0e30f))))
        if (before->start < start && !(before->end < start))
            before->keep_follower(m_kfv_animation.get_keyframe_at(before->end));
    m_kfv_animation.delete_from(start);
    kf_animation_t* record = new kf_player_animation_t(id, rate);
    record->start = start;
    record->end = start + duration;
    if (m_kfv_animation.add_keyframe(record) != 0)
    {
        delete record;
        return kFailure;
    }
    return 0;
}

int c_game_player_core::get_animation_id_at(float t)
{
    const kf_base_t* record = is_initialized() ? m_kfv_animation.get_keyframe_at(t) : nullptr;
    return record ? static_cast<const kf_animation_t*>(record)->animation_id : -1;
}

int c_game_player_core::reset_timelines(float t)
{
    if (!is_initialized())
        return kFailure;
    if (t > 0.0f)
    {
        delete_from_restoring(m_kfv_position, t);
        delete_from_restoring(m_kfv_rotation, t);
        delete_from_restoring(m_kfv_animation, t);
        restore_follower(m_kfv_animation);
        delete_from_restoring(m_kfv_screen_turn, t);
    }
    else
    {
        m_kfv_position.clear();
        m_kfv_rotation.clear();
        m_kfv_animation.clear();
        m_kfv_screen_turn.clear();
    }
    return 0;
}
