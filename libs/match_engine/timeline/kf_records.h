// Key-frame records: values valid over [start, end) of match time on a timeline
// (c_game_var). The base carries the two fit operations a timeline calls when a new record
// overlaps an existing one.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

// Type ids: a timeline accepts records of its own type id only.
enum
{
    KF_TYPE_FLOAT = 16,
    KF_TYPE_POSITION = 19,
    KF_TYPE_INT_STATE = 50,
    KF_TYPE_BALL_POSITION = 100,
    KF_TYPE_BALL_COMMAND = 101,
    KF_TYPE_STATE = 140,
    KF_TYPE_COMMAND = 150,
    KF_TYPE_CONFLICT = 160,
};

// The kind that marks a record every timeline refuses.
const int KF_KIND_REFUSED = -1;

class kf_base_t
{
public:
    kf_base_t();
    // Records are destroyed through this base (the recycle ring), so the destructor is
    // virtual.
    virtual ~kf_base_t();

    // Moves this record's start to other's end (and its start value where it has one).
    virtual int fit_start_to_end(const kf_base_t* other) = 0;
    // Moves this record's end to other's start (and its end value where it has one).
    virtual int fit_end_to_start(const kf_base_t* other) = 0;

    int size;     // the record's size in bytes
    int kind;     // sub-kind within the type; KF_KIND_REFUSED is refused by timelines
    int type_id;  // one of the KF_TYPE_ values
    int executed; // set by the consumer once it acted on the record
    int user;     // free word of a record kind
    float start;  // first instant of validity, seconds
    float end;    // first instant after validity

    // Holds taken by kf_hold (kf_recycle.h): a held record outlives the recycle ring.
    int holds;
    bool released; // left the recycle ring while held
};

// Shared rules of the kinds whose only value is the interval itself.
class kf_interval_t : public kf_base_t
{
public:
    int fit_start_to_end(const kf_base_t* other) override;
    int fit_end_to_start(const kf_base_t* other) override;
};

class kf_int_state_t : public kf_interval_t
{
public:
    explicit kf_int_state_t(int value = 0);
    int value;
};

class kf_state_t : public kf_interval_t
{
public:
    explicit kf_state_t(int value = 0);
    int value;
};

class kf_cmd_t : public kf_interval_t
{
public:
    static const int ARGUMENT_COUNT = 12;
    explicit kf_cmd_t(int command = 0);
    // The end the command was written with, before a later command cut it short (-1: none
    // written apart from the end).
    float written_end() const { return own_end >= start ? own_end : end; }
    int command;
    int args[ARGUMENT_COUNT]; // 32-bit words, meaning set by the command family
    float own_end = -1.0f;
};

class kf_float_t : public kf_base_t
{
public:
    kf_float_t();
    int fit_start_to_end(const kf_base_t* other) override;
    int fit_end_to_start(const kf_base_t* other) override;
    float value_start;
    float value_end;
};

class kf_nipoint3_t : public kf_base_t
{
public:
    kf_nipoint3_t();
    int fit_start_to_end(const kf_base_t* other) override;
    int fit_end_to_start(const kf_base_t* other) override;
    // Linear with curve a = 0, else eased by curve a and b.
    NiPoint3 get_position_at(float t) const;
    // The same along a course that ends at course_end in course_end_point.
    NiPoint3 get_position_on_course(float t, float course_end, const NiPoint3& course_end_point) const;
    NiPoint3 start_point;
    NiPoint3 end_point;
    float curve_b;
    float curve_a;
};
