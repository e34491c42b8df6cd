/*
 * Builds the key-frame record kinds and adjusts them when neighbours on a timeline overlap. The
 * fit methods move one boundary to the other record's edge, along with the value that belongs
 * there. Positions between the boundaries are interpolated on demand from the two end points.
 */
#include "libs/match_engine/timeline/kf_records.h"

#include "libs/foundation/log/c_xni_log.h"

kf_base_t::kf_base_t()
    : size(sizeof(kf_base_t))
    , kind(0)
    , type_id(0)
    , executed(0)
    , user(0)
    , start(0.0f)
    , end(0.0f)
    , holds(0)
    , released(false)
{
}

kf_base_t::~kf_base_t()
{
}

int kf_interval_t::fit_start_to_end(const kf_base_t* other)
{
    start = other->end;
    return 0;
}

int kf_interval_t::fit_end_to_start(const kf_base_t* other)
{
    end = other->start;
    return 0;
}

kf_int_state_t::kf_int_state_t(int v)
    : value(v)
{
    // The base constructor has already stored its own size and type id 0, so each kind overwrites
    // both here.
    size = sizeof(kf_int_state_t);
    type_id = KF_TYPE_INT_STATE;
}

kf_state_t::kf_state_t(int v)
    : value(v)
{
    size = sizeof(kf_state_t);
    type_id = KF_TYPE_STATE;
}

kf_cmd_t::kf_cmd_t(int c)
    : command(c)
    , args()
{
    size = sizeof(kf_cmd_t);
    type_id = KF_TYPE_COMMAND;
}

kf_float_t::kf_float_t()
    : value_start(0.0f)
    , value_end(0.0f)
{
    size = sizeof(kf_float_t);
    type_id = KF_TYPE_FLOAT;
}

int kf_float_t::fit_start_to_end(const kf_base_t* other)
{
    // The cast is unchecked: other must be a kf_float_t.
    const kf_float_t* o = static_cast<const kf_float_t*>(other);
    start = o->end;
    value_start = o->value_end;
    return 0;
}

int kf_float_t::fit_end_to_start(const kf_base_t* other)
{
    const kf_float_t* o = static_cast<const kf_float_t*>(other);
    end = o->start;
    value_end = o->value_start;
    return 0;
}

kf_nipoint3_t::kf_nipoint3_t()
    : start_point(0.0f, 0.0f, 0.0f)
    , end_point(0.0f, 0.0f, 0.0f)
    , curve_b(0.0f)
    , curve_a(0.0f)
{
    size = sizeof(kf_nipoint3_t);
    type_id = KF_TYPE_POSITION;
}

int kf_nipoint3_t::fit_start_to_end(const kf_base_t* other)
{
    if (!dynamic_cast<const kf_nipoint3_t*>(other))
    {
        xni_error_msg("fit_start_to_end FAILED\n");
        return 0;
    }
    // The point must be computed before start moves, since the interpolation still needs the old
    // start.
    start_point = get_position_at(other->end);
    start = other->end;
    return 0;
}

int kf_nipoint3_t::fit_end_to_start(const kf_base_t* other)
{
    const kf_nipoint3_t* o = dynamic_cast<const kf_nipoint3_t*>(other);
    if (!o)
    {
        xni_error_msg("fit_end_to_start FAILED\n");
        return 0;
    }
    // Takes the other record's start point, not this course's position at that time, so the two
    // courses join without a gap.
    end_point = o->start_point;
    end = o->start;
    return 0;
}

NiPoint3 kf_nipoint3_t::get_position_at(float t) const
{
    return get_position_on_course(t, end, end_point);
}

NiPoint3 kf_nipoint3_t::get_position_on_course(float t, float course_end,
                                               const NiPoint3& course_end_point) const
{
    float f;
    // An empty course takes this branch too, which keeps the division below from dividing by zero.
    if (course_end == start || t <= start)
        f = 0.0f;
    else if (t > course_end)
        f = 1.0f;
    else
        f = (t - start) / (course_end - start);
    if (curve_a == 0.0f)
        return start_point + (course_end_point - start_point) * f;
    // With start 10, end 12, t 11, curve_b 1 and curve_a -1, f is 0.5 and g is 0.5 * 2 - 0.25 =
    // 0.75. At f = 1, g equals curve_b, so the course reaches its end point only when curve_b is
    // 1.
    const float g = f * (curve_b - curve_a) + curve_a * f * f;
    return start_point + (course_end_point - start_point) * g;
}
