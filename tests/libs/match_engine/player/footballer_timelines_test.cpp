/*
 * Checks how a footballer's position, rotation and animation are kept as timed records and read
 * back at any moment. The add calls write records, and a later one may cut, replace or delete
 * those already there; reset_timelines deletes from a given time on and must give a cut record its
 * old course back. Several tests therefore build a second footballer that was never cut and expect
 * the same answers from both. A footballer needs its init with a context and an animation table
 * before it takes a move.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_game_player_core.h"

#include <cmath>

namespace
{
struct footballer_fixture
{
    fb_match_context context;
    c_fb_animation_table animations;
    c_game_player_core footballer;
    footballer_fixture()
    {
        animations.add("idle", 2.0f);
        // Ids follow the order of adding, from 0, so this one is 1; the tests pass these ids as
        // the last argument of add_animation.
        animations.add("Rennen", 0.8f);
        REQUIRE(footballer.init(context, &animations) == 0);
    }
};

const NiPoint3 A(2.0f, -4.0f, 0.0f);
const NiPoint3 B(10.0f, 12.0f, 0.0f);
} // namespace

TEST_CASE("footballer: eased move is three quarters of the way at half time, linear half")
{
    footballer_fixture eased;
    // The -1 puts most of the way into the first half: at 1 s of 2 the player is at x = 2 + 0.75 *
    // 8 = 8 and y = -4 + 0.75 * 16 = 8, where the linear move is only at (6, 4).
    eased.footballer.add_accelerated_move(0.0f, 2.0f, -1.0f, A, B);
    const NiPoint3 e = eased.footballer.get_position_at(1.0f);
    CHECK(e.x == doctest::Approx(A.x + 0.75f * (B.x - A.x)));
    CHECK(e.y == doctest::Approx(A.y + 0.75f * (B.y - A.y)));

    footballer_fixture linear;
    linear.footballer.add_move(0.0f, 2.0f, A, B);
    const NiPoint3 l = linear.footballer.get_position_at(1.0f);
    CHECK(l.x == doctest::Approx(A.x + 0.5f * (B.x - A.x)));
    CHECK(l.y == doctest::Approx(A.y + 0.5f * (B.y - A.y)));

    // Both arrive, and stay at the end point after it.
    CHECK(eased.footballer.get_position_at(2.5f).y == doctest::Approx(B.y));
    // The target is the end point of the running move, here asked for at half time, not the place
    // reached so far.
    CHECK(linear.footballer.get_target_position_at(1.0f).x == B.x);
}

TEST_CASE("footballer: a move deletes the later position records, a turn deletes nothing")
{
    footballer_fixture f;
    c_game_player_core& p = f.footballer;
    p.add_move(0.0f, 4.0f, A, B);
    p.add_move(4.0f, 4.0f, B, A);
    p.add_move(8.0f, 4.0f, A, B);
    p.add_rotation(0.0f, 4.0f, 0.0f, 90.0f);
    p.add_rotation(6.0f, 2.0f, 90.0f, 180.0f);
    p.add_rotation(9.0f, 2.0f, 180.0f, 0.0f);

    p.add_move(5.0f, 1.0f, B, B);
    // The record holding 5 is clipped to 5, the one after it is gone.
    REQUIRE(intervals_of(p.position_timeline()) ==
            std::vector<interval_t>{{0.0f, 4.0f}, {4.0f, 5.0f}, {5.0f, 6.0f}});
    // The last move ended at 6; later times read its end point.
    CHECK(p.get_position_at(20.0f).x == B.x);

    // This turn fits the gap between 4 and 6, so no neighbour is clipped, and the turns at 6 and 9
    // stay, whereas the move written at 5 removed the one at 8.
    p.add_rotation(5.0f, 0.5f, 90.0f, 45.0f);
    CHECK(intervals_of(p.rotation_timeline()) ==
          std::vector<interval_t>{{0.0f, 4.0f}, {5.0f, 5.5f}, {6.0f, 8.0f}, {9.0f, 11.0f}});
    CHECK(p.get_rotation_at(2.0f) == doctest::Approx(45.0f));
    CHECK(p.get_rotation_at(7.0f) == doctest::Approx(135.0f));
}

TEST_CASE(
    "footballer: a move or turn cut by a later one ends as that one begins and keeps its course before it, "
    "even when it replaced another")
{
    const NiPoint3 C(6.0f, 0.0f, 0.0f);
    const NiPoint3 D(-3.0f, 7.0f, 0.0f);
    // Directly cut by the final record, or first cut by one that the final record replaced (the
    // other client sent a command again before it ran).
    for (bool replaced : {false, true})
    {
        CAPTURE(replaced);
        footballer_fixture f;
        c_game_player_core& p = f.footballer;
        p.add_accelerated_move(0.0f, 4.0f, -1.0f, A, B);
        p.add_rotation(0.0f, 4.0f, 0.0f, 90.0f);
        // Read before the cut, so that the same moment can be compared exactly, without a
        // tolerance, afterwards.
        const NiPoint3 on_the_way = p.get_position_at(1.5f);
        const float turned = p.get_rotation_at(1.5f);
        if (replaced)
        {
            // Start and end point are the same, so this is a long stand. The stand at C then
            // begins at the same time and replaces it, and the cut move must end at C, not keep D.
            p.add_move(2.0f, 300.0f, D, D);
            p.add_rotation(2.0f, 300.0f, -60.0f, -60.0f);
        }
        p.add_move(2.0f, 300.0f, C, C);
        p.add_rotation(2.0f, 300.0f, 30.0f, 30.0f);
        const auto* cut = static_cast<const kf_nipoint3_t*>(p.position_timeline().get(0));
        CHECK(cut->end == 2.0f);
        // The end point now names where the cutter begins, so the move meets it at 2. Before 2 the
        // position must still follow the old course towards B over 4 s; easing towards C over 2 s
        // would change what was read at 1.5.
        CHECK(cut->end_point == C);
        const auto* turn = static_cast<const kf_float_t*>(p.rotation_timeline().get(0));
        CHECK(turn->end == 2.0f);
        CHECK(turn->value_end == 30.0f);
        CHECK(p.position_timeline().count() == 2);
        CHECK(p.rotation_timeline().count() == 2);
        // The past stays as it was: the same whether it was read before or after the cut.
        CHECK(p.get_position_at(1.5f) == on_the_way);
        CHECK(p.get_rotation_at(1.5f) == turned);
        CHECK(p.get_position_at(2.0f) == C);
        CHECK(p.get_rotation_at(2.0f) == 30.0f);
    }
}

TEST_CASE(
    "footballer: a move, turn or animation whose cutter is deleted runs its course again, as if never cut")
{
    const NiPoint3 C(6.0f, 0.0f, 0.0f);
    footballer_fixture never_cut;
    never_cut.footballer.add_accelerated_move(0.0f, 4.0f, -1.0f, A, B);
    never_cut.footballer.add_rotation(0.0f, 4.0f, 0.0f, 90.0f);
    never_cut.footballer.add_animation(0.0f, 4.0f, 1.0f, 0);

    footballer_fixture f;
    c_game_player_core& p = f.footballer;
    p.add_accelerated_move(0.0f, 4.0f, -1.0f, A, B);
    p.add_rotation(0.0f, 4.0f, 0.0f, 90.0f);
    p.add_animation(0.0f, 4.0f, 1.0f, 0);
    p.add_move(2.0f, 300.0f, C, C);
    p.add_rotation(2.0f, 300.0f, 30.0f, 30.0f);
    p.add_animation(2.0f, 300.0f, 1.0f, 1);
    // The records starting at 2 go, while the ones from 0, which hold 1, stay and must end at 4
    // again, not at 2 or at the reset time.
    p.reset_timelines(1.0f);
    // One time before the former cut, one in the stretch that was cut off, one after the original
    // end.
    for (float t : {1.5f, 3.0f, 5.0f})
    {
        CAPTURE(t);
        CHECK(p.get_position_at(t) == never_cut.footballer.get_position_at(t));
        CHECK(p.get_rotation_at(t) == never_cut.footballer.get_rotation_at(t));
        CHECK(p.get_animation_id_at(t) == never_cut.footballer.get_animation_id_at(t));
    }
    CHECK(p.position_timeline().get(0)->end == 4.0f);
    CHECK(p.rotation_timeline().get(0)->end == 4.0f);
    CHECK(p.animation_timeline().get(0)->end == 4.0f);
}

TEST_CASE(
    "footballer: the stand written after an animation comes back with it once the one that cut it short or "
    "took the stand's place is deleted")
{
    // A keeper's move with the stand after it; a later command's animation cuts the move short
    // (at 2 s) or starts where the stand did (at 4 s); that command is then deleted and what
    // it wrote undone, as on the client that never ran it.
    footballer_fixture never_cut;
    never_cut.footballer.add_animation(0.0f, 4.0f, 1.0f, 1);
    never_cut.footballer.add_animation(4.0f, 300.0f, 1.0f, 0);
    for (float later : {2.0f, 4.0f})
    {
        CAPTURE(later);
        footballer_fixture f;
        c_game_player_core& p = f.footballer;
        p.add_animation(0.0f, 4.0f, 1.0f, 1);
        p.add_animation(4.0f, 300.0f, 1.0f, 0);
        p.add_animation(later, 0.8f, 1.0f, 1);
        p.add_animation(later + 0.8f, 300.0f, 1.0f, 0);
        // The closest float below `later`, so that the record starting exactly at `later` is
        // deleted while the first move, which holds that instant, stays; -1.0e30 only gives the
        // direction.
        p.reset_timelines(std::nextafter(later, -1.0e30f));
        // In both rounds the move must again run from 0 to 4 and the stand from 4 to 304. With
        // `later` at 2 that means undoing a cut and bringing back a deleted record; at 4 only the
        // stand was replaced.
        CHECK(intervals_of(p.animation_timeline()) ==
              intervals_of(never_cut.footballer.animation_timeline()));
        for (float t : {3.0f, 4.5f, 10.0f})
        {
            CAPTURE(t);
            CHECK(p.get_animation_id_at(t) == never_cut.footballer.get_animation_id_at(t));
        }
    }
}

TEST_CASE("footballer: a move and turn are read along their whole course from their start, cut by a later one or not")
{
    // What a client reads of the player where his command would have ended (a failed steal's
    // fall), whether or not the next command, still travelling to the other client, cut it here.
    const NiPoint3 C(6.0f, 0.0f, 0.0f);
    footballer_fixture never_cut;
    never_cut.footballer.add_accelerated_move(0.0f, 4.0f, -1.0f, A, B);
    never_cut.footballer.add_rotation(0.0f, 4.0f, 0.0f, 90.0f);
    footballer_fixture f;
    c_game_player_core& p = f.footballer;
    p.add_accelerated_move(0.0f, 4.0f, -1.0f, A, B);
    p.add_rotation(0.0f, 4.0f, 0.0f, 90.0f);
    p.add_move(2.0f, 300.0f, C, C);
    p.add_rotation(2.0f, 300.0f, 30.0f, 30.0f);
    for (float t : {1.0f, 3.0f, 4.0f, 6.0f})
    {
        CAPTURE(t);
        // The first time picks the record, the one holding 0.5, and the second is where its course
        // is read. 3 and 4 lie beyond the cut at 2, and 6 lies past the full course, where the end
        // point holds.
        CHECK(p.get_position_on_course_at(0.5f, t) == never_cut.footballer.get_position_at(t));
        CHECK(p.get_rotation_on_course_at(0.5f, t) == never_cut.footballer.get_rotation_at(t));
        CHECK(never_cut.footballer.get_position_on_course_at(0.5f, t) == never_cut.footballer.get_position_at(t));
    }
    // Shows that the two reads really differ: at 3 the timeline has him standing at C while the
    // course is still heading for B.
    CHECK(p.get_position_on_course_at(0.5f, 3.0f) != p.get_position_at(3.0f));
}

TEST_CASE("footballer: empty timelines and animations")
{
    footballer_fixture f;
    c_game_player_core& p = f.footballer;
    const NiPoint3 nowhere = p.get_position_at(1.0f);
    // Without records x and z are 10000 but y is 0, so y alone does not show that the position is
    // missing. The rotation gives 0, which is also a real direction, and the animation -1.
    CHECK(nowhere.x == 10000.0f);
    CHECK(nowhere.y == 0.0f);
    CHECK(nowhere.z == 10000.0f);
    CHECK(p.get_rotation_at(1.0f) == 0.0f);
    CHECK(p.get_animation_id_at(1.0f) == -1);

    // The lookup ignores case, as the table holds "Rennen"; an unknown name gives -1.
    CHECK(p.get_animation_id("rennen") == 1);
    CHECK(p.get_animation_id("schieten1") == -1);
    p.add_animation(0.0f, 2.0f, 1.0f, 0);
    p.add_animation(2.0f, 0.8f, 1.0f, 1);
    // Starting at 1, it clips the first animation to end there and deletes the one written at 2.
    p.add_animation(1.0f, 0.8f, 1.0f, 1);
    CHECK(intervals_of(p.animation_timeline()) == std::vector<interval_t>{{0.0f, 1.0f}, {1.0f, 1.8f}});
    CHECK(p.get_animation_id_at(1.5f) == 1);

    // A reset at 0 also removes the record that starts exactly at 0.
    p.reset_timelines(0.0f);
    CHECK(p.animation_timeline().count() == 0);
}

TEST_CASE("footballer: numbers name the timelines and only grow within a context; another context counts "
          "its own")
{
    fb_match_context context;
    fb_match_context other;
    c_fb_animation_table animations;
    c_game_player_core first;
    c_game_player_core second;
    c_game_player_core elsewhere;
    REQUIRE(first.init(context, &animations) == 0);
    REQUIRE(second.init(context, &animations) == 0);
    REQUIRE(elsewhere.init(other, &animations) == 0);
    CHECK(first.get_number() == 0);
    CHECK(second.get_number() == 1);
    CHECK(elsewhere.get_number() == 0);
    CHECK(second.position_timeline().get_name() == "Player Position1");
    CHECK(second.rotation_timeline().get_owner_id() == 1);
    // Each footballer adds four variables to its own context: two footballers make 8 here, one
    // makes 4 in the other.
    CHECK(context.var_mgr.var_count() == 8);
    CHECK(other.var_mgr.var_count() == 4);

    c_game_player_core uninitialised;
    // Without init a move is refused with an error code.
    CHECK(uninitialised.add_move(0.0f, 1.0f, A, B) == 10000);
}
