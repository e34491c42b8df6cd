/*
 * Checks how timeline records are fitted to each other and how long they live. The first cases
 * overlap float and position records and compare the ends and values that result, then look at
 * what the constructors fill in. The later ones follow a record out of its timeline: the recycle
 * ring keeps it for a while and then destroys it, unless a kf_hold still refers to it. Records
 * that a timeline accepts or a ring receives are made with new and are not deleted by the test.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/timeline/c_game_var.h"
#include "libs/match_engine/timeline/kf_recycle.h"

namespace
{
// A record kind that counts its destructions (reached through the base's destructor).
class counted_record : public kf_interval_t
{
public:
    explicit counted_record(bool* destroyed = nullptr)
        : m_destroyed(destroyed)
    {
        // The state timeline in the last case takes this type; add_keyframe refuses a record whose
        // type differs from the timeline's.
        type_id = KF_TYPE_STATE;
    }
    ~counted_record() override
    {
        // The flag belongs to the test, so it can still be read once the record is gone. The
        // filler records pass none.
        if (m_destroyed)
            *m_destroyed = true;
    }

private:
    bool* m_destroyed;
};
} // namespace

TEST_CASE("float record overlapped by a new one ends at its start with its start value")
{
    fb_match_context context;
    c_game_var var;
    var.init(context, 0, "m_kfv_crowd_volume", KF_TYPE_FLOAT, 0);
    kf_float_t* ramp = new kf_float_t();
    ramp->start = 0.0f;
    ramp->end = 4.0f;
    ramp->value_start = 0.0f;
    ramp->value_end = 4.0f;
    kf_float_t* later = new kf_float_t();
    later->start = 2.0f;
    later->end = 6.0f;
    later->value_start = 10.0f;
    later->value_end = 12.0f;
    REQUIRE(var.add_keyframe(ramp) == 0);
    REQUIRE(var.add_keyframe(later) == 0);
    CHECK(ramp->start == 0.0f);
    CHECK(ramp->end == 2.0f);
    CHECK(ramp->value_start == 0.0f);
    // The ramp takes over the newcomer's 10, not the 2 it would itself have reached at time 2.
    CHECK(ramp->value_end == 10.0f);

    kf_float_t* earlier = new kf_float_t();
    earlier->start = 1.0f;
    earlier->end = 3.0f;
    earlier->value_end = 7.0f;
    REQUIRE(var.add_keyframe(earlier) == 0);
    // The new record covers 1 to 3, so this one is moved to begin at 3. It starts from the
    // newcomer's end value 7, not from the 10.5 its own line had at 3, and its end value stays.
    CHECK(later->start == 3.0f);
    CHECK(later->value_start == 7.0f);
    CHECK(later->value_end == 12.0f);
}

TEST_CASE("position record: linear and eased moves, fits only against positions")
{
    kf_nipoint3_t move;
    move.start = 2.0f;
    move.end = 6.0f;
    move.start_point = NiPoint3(0.0f, 0.0f, 0.0f);
    move.end_point = NiPoint3(8.0f, -4.0f, 0.0f);
    // Outside its interval the move holds its nearer end point. At 4 it is (4 - 2) / (6 - 2) =
    // half way.
    CHECK(move.get_position_at(1.0f) == NiPoint3(0.0f, 0.0f, 0.0f));
    CHECK(move.get_position_at(4.0f) == NiPoint3(4.0f, -2.0f, 0.0f));
    CHECK(move.get_position_at(7.0f) == NiPoint3(8.0f, -4.0f, 0.0f));

    kf_nipoint3_t eased = move;
    eased.curve_a = 0.5f;
    eased.curve_b = -0.5f;
    // f = 0.5: g = 0.5 x (-1) + 0.5 x 0.25 = -0.375
    CHECK(eased.get_position_at(4.0f) == NiPoint3(-3.0f, 1.5f, 0.0f));

    kf_nipoint3_t next;
    next.start = 4.0f;
    next.end = 8.0f;
    next.start_point = NiPoint3(1.0f, 1.0f, 0.0f);
    kf_nipoint3_t cut = move;
    // Cutting the end takes both time and point from the next record: (1, 1, 0), though the move
    // itself passes (4, -2, 0) at 4.
    cut.fit_end_to_start(&next);
    CHECK(cut.end == 4.0f);
    CHECK(cut.end_point == NiPoint3(1.0f, 1.0f, 0.0f));
    kf_nipoint3_t moved = move;
    kf_nipoint3_t before;
    before.end = 4.0f;
    // Moving the start keeps the path instead: the new start point is the move's own position at
    // 4, not the end point of the record before.
    moved.fit_start_to_end(&before);
    CHECK(moved.start == 4.0f);
    CHECK(moved.start_point == NiPoint3(4.0f, -2.0f, 0.0f));

    // A float record has no point to fit to, so both calls leave the move as it was and log one
    // line each. The log is emptied first so that it holds just these two.
    clear_error_log();
    kf_float_t other;
    other.start = 3.0f;
    other.end = 5.0f;
    kf_nipoint3_t unchanged = move;
    unchanged.fit_start_to_end(&other);
    unchanged.fit_end_to_start(&other);
    CHECK(unchanged.start == 2.0f);
    CHECK(unchanged.end == 6.0f);
    CHECK(read_error_log() == "fit_start_to_end FAILED\nfit_end_to_start FAILED\n");
}

TEST_CASE("record kinds carry their type ids, sizes and cleared words")
{
    kf_int_state_t int_state(5);
    kf_state_t match_state(7);
    kf_cmd_t command(42);
    kf_float_t value;
    kf_nipoint3_t position;
    CHECK(int_state.type_id == KF_TYPE_INT_STATE);
    CHECK(match_state.type_id == KF_TYPE_STATE);
    CHECK(command.type_id == KF_TYPE_COMMAND);
    CHECK(value.type_id == KF_TYPE_FLOAT);
    CHECK(position.type_id == KF_TYPE_POSITION);
    // The size is that of the whole derived record, not of its base.
    CHECK(int_state.size == static_cast<int>(sizeof(kf_int_state_t)));
    CHECK(command.size == static_cast<int>(sizeof(kf_cmd_t)));
    CHECK(command.command == 42);
    for (int word : command.args)
        CHECK(word == 0);
    CHECK(match_state.kind == 0);
    CHECK(match_state.executed == 0);
    CHECK(match_state.user == 0);
}

TEST_CASE("recycle ring destroys a record when 5000 further records have left timelines, the rest with it")
{
    bool first_destroyed = false;
    bool last_destroyed = false;
    {
        kf_recycle_ring ring;
        counted_record* first = new counted_record(&first_destroyed);
        ring.recycle(first);
        // Together with first these fill all the slots, so nothing has to give way yet.
        for (int i = 0; i < KF_RECYCLE_SLOTS - 1; ++i)
            ring.recycle(new counted_record());
        CHECK_FALSE(first_destroyed);
        CHECK(first->start == 0.0f); // still valid
        // One more than the ring has room for, which pushes out the oldest record.
        ring.recycle(new counted_record(&last_destroyed));
        CHECK(first_destroyed); // the 5001st release destroyed the first, through the base
        CHECK_FALSE(last_destroyed);
    }
    CHECK(last_destroyed);
}

TEST_CASE("a held record outlives the ring and goes with its last hold")
{
    bool destroyed = false;
    fb_match_context context;
    c_game_var var;
    var.init(context, 0, "m_MatchState", KF_TYPE_STATE, 0);
    counted_record* state = new counted_record(&destroyed);
    state->end = 1.0f;
    REQUIRE(var.add_keyframe(state) == 0);
    kf_hold<counted_record> hold(state);
    {
        // A second hold on the same record. It ends with this block, and the record must survive
        // that because the first hold remains.
        kf_hold<counted_record> second = hold;
        var.clear(); // the record leaves its timeline
        // Twice the ring's slots, enough to push the record out if nothing held it.
        for (int i = 0; i < 2 * KF_RECYCLE_SLOTS; ++i)
            context.recycle_ring.recycle(new counted_record());
    }
    CHECK_FALSE(destroyed);
    CHECK(hold->end == 1.0f);
    // Assigning an empty hold lets go of the last one. The context and its ring are still alive
    // here, so the destruction comes from the hold.
    hold = kf_hold<counted_record>();
    CHECK(destroyed);
}
