/*
 * Launches balls through compute_flight and checks the trajectory that it writes, then checks the
 * free prediction and aiming functions against it. Each flight case builds a new ball_fixture, so
 * no records carry over between rows. flight_segments picks the flight records out of the ball's
 * timeline, and the cases read contacts, rebounds, landing and resting points from their end
 * points and velocities. Sounds come from the ball's own sound records, and get_position_at gives
 * the path in between. One case runs the predictions without any ball, with settings that would
 * let it bounce forever.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/ball/ball_test_support.h"

#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/objects/fb_ball_settings.h"

#include <cmath>
#include <string>
#include <vector>

namespace
{
const float kRadius = 0.11f;
const NiPoint3 kNoEffect(0.0f, 0.0f, 0.0f);
// Flights are stamped in timeline time while the predictions count from the launch, so kLaunch has
// to be added whenever the two are compared.
const float kLaunch = 1.0f;

// The flight segments from kLaunch on, in timeline order; held and blend records and anything
// earlier are skipped. The kind is tested before the cast, because the list holds other record
// types too. The pointers refer to the ball's own records, so use them only while the fixture
// lives and its timeline is unchanged.
std::vector<const kf_ball_nipoint3_t*> flight_segments(c_fb_ball& ball)
{
    std::vector<const kf_ball_nipoint3_t*> segments;
    for (int i = 0; i < ball.positions().count(); ++i)
    {
        const kf_base_t* record = ball.positions().get(i);
        if (record->kind == KF_BALL_FLIGHT && record->start >= kLaunch)
            segments.push_back(static_cast<const kf_ball_nipoint3_t*>(record));
    }
    return segments;
}

// Every segment starts where and when the one before ended (a bounce may only put the ball
// back on the ground or on a roof), and every sound falls on a segment's start.
void check_chain(c_fb_ball& ball)
{
    const std::vector<const kf_ball_nipoint3_t*> segments = flight_segments(ball);
    REQUIRE(!segments.empty());
    for (std::size_t i = 1; i < segments.size(); ++i)
    {
        // Times must match exactly, since a gap of even one rounding step would leave a moment
        // that belongs to no segment. Places get a tolerance, and z is left out because a contact
        // may correct it.
        CHECK(segments[i]->start == segments[i - 1]->end);
        CHECK(segments[i]->start_point.x == doctest::Approx(segments[i - 1]->end_point.x));
        CHECK(segments[i]->start_point.y == doctest::Approx(segments[i - 1]->end_point.y));
    }
    for (const sound_record& sound : sound_records(ball))
    {
        bool on_boundary = false;
        for (const kf_ball_nipoint3_t* segment : segments)
            on_boundary = on_boundary || segment->start == sound.t;
        // An exact float comparison: a sound has to carry the very time of the contact that starts
        // a segment, not one worked out separately.
        CHECK(on_boundary);
    }
}

// One shot and what must come of it. The rows' velocities are chosen for a single first contact,
// so a small change can make the ball meet something else.
struct goal_shot
{
    const char* name;
    NiPoint3 start;
    NiPoint3 velocity;
    // In the rows, 1 is the ground, 2 the boundary, 3 a post or the crossbar and 4 a net.
    int first_sound;  // the first contact's sound; 0 none
    char reflected;   // the velocity component the first contact turns round; 0 none
    float kept;       // the share of that component kept
    bool enters_goal; // the ball is inside goal 0 or 1 at some time
    // Differs from enters_goal for the hard shots under the bar: they go in, come back off the net
    // and end outside.
    bool rests_in_goal;
};
} // namespace

TEST_CASE("shots at the goals meet posts, crossbar, nets, roof, ground and boundary with their sounds")
{
    // The roof and lob rows differ only in forward speed. By free fall at 9.81, a ball from 6.0 is
    // down to roof height, 2.44 plus the radius, after about 0.84 s. At 6.0 forward it is then at
    // y 50.03 and lands on the roof; at 5.6 it is only at 49.70, passes in front and under the
    // bar, and meets the ground near y 51.1.
    const goal_shot shots[] = {
        {"post at knee height", {-3.6f, 40.0f, 2.0f}, {0.0f, 20.0f, 0.0f}, 3, 'y', 0.3f, false, false},
        {"crossbar", {0.0f, 40.0f, 3.606f}, {0.0f, 20.0f, 0.0f}, 3, 'y', 0.3f, false, false},
        {"back net under the bar", {0.0f, 40.0f, 2.0f}, {0.0f, 30.0f, 0.0f}, 4, 'y', 0.3f, true, false},
        {"back net of goal 1", {0.0f, -40.0f, 2.0f}, {0.0f, -30.0f, 0.0f}, 4, 'y', 0.3f, true, false},
        {"side net from outside", {-10.0f, 51.0f, 1.5f}, {20.0f, 0.0f, 0.0f}, 4, 'x', 0.3f, false, false},
        {"dropping onto the roof", {0.0f, 45.0f, 6.0f}, {0.0f, 6.0f, 0.0f}, 4, 'z', 0.3f, false, false},
        {"lob under the bar bouncing in the goal",
         {0.0f, 45.0f, 6.0f},
         {0.0f, 5.6f, 0.0f},
         1,
         'z',
         0.6f,
         true,
         true},
        {"wide over the end line", {20.0f, 45.0f, kRadius}, {0.0f, 20.0f, 0.0f}, 2, 'y', 0.18f, false, false},
        {"along the side boundary",
         {-34.0f, 0.0f, kRadius},
         {-20.0f, 0.001f, 0.0f},
         2,
         'x',
         0.18f,
         false,
         false},
        // A rolling shot crosses the goal line and scores; a hard one meets the back net.
        {"hard rolling shot", {0.0f, 45.0f, kRadius}, {0.0f, 10.0f, 0.0f}, 4, 'y', 0.18f, true, true},
        {"slow rolling shot", {0.0f, 45.0f, kRadius}, {0.0f, 4.899f, 0.0f}, 0, 0, 0.0f, true, true},
    };
    for (const goal_shot& shot : shots)
    {
        CAPTURE(std::string(shot.name));
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        c_fb_field& field = fixture.match.field();
        REQUIRE(ball.compute_flight(kLaunch, 7, shot.start, shot.velocity, kNoEffect) == 0);
        check_chain(ball);
        const std::vector<const kf_ball_nipoint3_t*> segments = flight_segments(ball);
        const std::vector<sound_record> sounds = sound_records(ball);
        // A shot that touches nothing has no sound records and counts as 0, as the slow rolling
        // shot expects.
        const int first_sound = sounds.empty() ? 0 : sounds.front().sound;
        CHECK(first_sound == shot.first_sound);

        if (shot.reflected && segments.size() > 1)
        {
            // The first contact: the component turns round and keeps 0.3 (nets, posts,
            // boundary), 0.6 (ground) or both (a rolling ball) of its size.
            const NiPoint3 in = segments[0]->end_velocity;
            // The end velocity of one segment is the speed into the contact and the start velocity
            // of the next is the speed out of it. A ball reaching the back net at 30 in y must
            // leave it at -9.
            const NiPoint3 out = segments[1]->start_velocity;
            const float in_c = shot.reflected == 'x' ? in.x : shot.reflected == 'y' ? in.y : in.z;
            const float out_c = shot.reflected == 'x' ? out.x : shot.reflected == 'y' ? out.y : out.z;
            CHECK(out_c == doctest::Approx(-in_c * shot.kept).epsilon(0.01));
        }

        bool entered = false;
        // The path is sampled because a ball can enter and leave again before it rests. At 30 m/s
        // a step of 0.01 s moves it 0.3 m, so a coarser step could jump over a shallow stay in the
        // goal.
        for (float t = kLaunch; t < segments.back()->end + 0.5f; t += 0.01f)
        {
            const NiPoint3 p = ball.get_position_at(t);
            entered = entered || field.goal(0).is_in_goal(p) || field.goal(1).is_in_goal(p);
        }
        CHECK(entered == shot.enters_goal);
        const NiPoint3 rest = segments.back()->end_point;
        CHECK((field.goal(0).is_in_goal(rest) || field.goal(1).is_in_goal(rest)) == shot.rests_in_goal);
        CHECK(segments.size() < 199);
    }
}

TEST_CASE("a ball on a roof net stays there and a side-net hit keeps the ball out of the goal")
{
    {
        ball_fixture fixture;
        fixture.ball.compute_flight(kLaunch, 7, {0.0f, 45.0f, 6.0f}, {0.0f, 6.0f, 0.0f}, kNoEffect);
        const NiPoint3 rest = flight_segments(fixture.ball).back()->end_point;
        CHECK(rest.z == 2.44f + kRadius);
        // This is the roof row's shot again, whose resting point is_in_goal rejects;
        // is_in_goal_plan accepts the same point although it lies on top of the net.
        CHECK(fixture.match.pitch.goal(0).is_in_goal_plan(rest));
        CHECK(read_error_log().find("safety_counter") == std::string::npos);
    }
    {
        ball_fixture fixture;
        fixture.ball.compute_flight(kLaunch, 7, {-10.0f, 51.0f, 1.5f}, {20.0f, 0.0f, 0.0f}, kNoEffect);
        // The shot comes from x -10 towards the side at -3.66, so no segment may end further in
        // than that, apart from rounding.
        for (const kf_ball_nipoint3_t* segment : flight_segments(fixture.ball))
            CHECK(segment->end_point.x <= -3.66f + 0.0001f);
    }
}

TEST_CASE("ground bounces: loud above 0.9, silent down to 0.5, then the ball rolls")
{
    struct drop
    {
        // A fall of v * v / 19.62, twice 9.81, reaches the ground at speed v, and the radius is
        // added because the centre stops that far above it. For the first row 1.6667 comes in and
        // 1.0 goes out.
        float height; // the ball falls from here with a slight forward speed
        // Later bounces count too: the first row leaves at 1.0 and then at 0.6, which is below
        // 0.9, so one sound remains.
        int bounce_sounds;
        int airborne_after_first_contact; // 1 when the first bounce leaves the ground
    };
    // Outgoing vertical speeds 1.0, 0.7 and 0.45 (0.6 of the impact speed).
    const drop drops[] = {
        {kRadius + 1.6667f * 1.6667f / 19.62f, 1, 1},
        {kRadius + 1.1667f * 1.1667f / 19.62f, 0, 1},
        {kRadius + 0.75f * 0.75f / 19.62f, 0, 0},
    };
    for (const drop& d : drops)
    {
        CAPTURE(d.height);
        ball_fixture fixture;
        fixture.ball.compute_flight(kLaunch, -1, {0.0f, 0.0f, d.height}, {0.0f, 0.5f, 0.0f}, kNoEffect);
        int bounce_sounds = 0;
        for (const sound_record& sound : sound_records(fixture.ball))
            bounce_sounds += sound.sound == FB_BALL_SOUND_BOUNCE ? 1 : 0;
        CHECK(bounce_sounds == d.bounce_sounds);
        const std::vector<const kf_ball_nipoint3_t*> segments = flight_segments(fixture.ball);
        REQUIRE(segments.size() >= 2);
        CHECK((segments[1]->start_velocity.z > 0.0f ? 1 : 0) == d.airborne_after_first_contact);
        CHECK(segments.back()->end_point.z == kRadius);
    }
}

TEST_CASE("a launch without speed writes no segment and frees the ball")
{
    ball_fixture fixture;
    fixture.ball.attach_to_player(0.5f, 1, 2.0f);
    // Counted after the attach, so its records are included and only what the launch adds would
    // show.
    const int before = fixture.ball.positions().count();
    fixture.ball.compute_flight(kLaunch, 1, {1.0f, 0.0f, kRadius}, kNoEffect, kNoEffect);
    CHECK(fixture.ball.positions().count() == before);
    CHECK(fixture.ball.get_owner_at(kLaunch) == FB_BALL_FREE);
}

TEST_CASE("predictions agree with the segments of the flight")
{
    struct launch
    {
        NiPoint3 start;
        NiPoint3 velocity;
        NiPoint3 effect;
    };
    // The predictions are handed settings and launch values but no field, while the flight also
    // meets goals. A new row has to keep clear of them for the two to agree.
    const launch launches[] = {
        {{0.0f, 0.0f, kRadius}, {3.0f, 8.0f, 6.0f}, {0.0f, 0.0f, 0.0f}},
        {{-5.0f, 10.0f, 1.0f}, {0.0f, -12.0f, 4.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, kRadius}, {5.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}},
        {{0.0f, 0.0f, kRadius}, {4.0f, 6.0f, 3.0f}, {3.0f, 0.0f, 0.0f}},
    };
    for (const launch& l : launches)
    {
        CAPTURE(l.velocity.x);
        CAPTURE(l.velocity.y);
        ball_fixture fixture;
        c_fb_ball& ball = fixture.ball;
        ball.compute_flight(kLaunch, 3, l.start, l.velocity, l.effect);
        const NiPoint3 rest = flight_segments(ball).back()->end_point;
        const NiPoint3 predicted = predict_rest_position(ball.settings(), l.start, l.velocity, l.effect);
        // doctest scales the tolerance by one plus the larger value, so the check still works
        // where a coordinate is zero, as x is throughout a straight flight along y.
        CHECK(predicted.x == doctest::Approx(rest.x).epsilon(0.001));
        CHECK(predicted.y == doctest::Approx(rest.y).epsilon(0.001));
        CHECK(predicted.z == doctest::Approx(rest.z));
        for (float after : {0.3f, 1.0f, 2.5f})
        {
            const NiPoint3 at = predict_position_after(ball.settings(), l.start, l.velocity, after, l.effect);
            const NiPoint3 flown = ball.get_position_at(kLaunch + after);
            CHECK(at.x == doctest::Approx(flown.x).epsilon(0.001));
            CHECK(at.y == doctest::Approx(flown.y).epsilon(0.001));
            CHECK(at.z == doctest::Approx(flown.z).epsilon(0.001));
        }
        if (l.effect != kNoEffect)
            continue; // the reach assumes a straight path
        // Half the level distance from start to rest, so the ball surely passes it. With a rest 20
        // m away, reach is 10 and the last check asks for 21, one metre beyond the rest, which
        // must give -1.
        const float reach = 0.5f * NiPoint3(rest.x - l.start.x, rest.y - l.start.y, 0.0f).Length();
        const float when = time_to_reach_distance(ball.settings(), l.start, l.velocity, reach, l.effect);
        REQUIRE(when > 0.0f);
        const NiPoint3 there = ball.get_position_at(kLaunch + when);
        CHECK(NiPoint3(there.x - l.start.x, there.y - l.start.y, 0.0f).Length() ==
              doctest::Approx(reach).epsilon(0.01));
        CHECK(time_to_reach_distance(ball.settings(), l.start, l.velocity, 2.0f * reach + 1.0f, l.effect) ==
              -1.0f);
    }
}

TEST_CASE("predictions end whatever energy the settings leave a bounce")
{
    // Bounces that keep all the energy, or nearly all, never bring the ball to rest: the
    // predictions stop after as many segments as a flight has.
    for (float energy : {1.0f, 0.99999994f})
    {
        // 0.99999994 is the largest float below 1.
        CAPTURE(energy);
        fb_ball_settings settings;
        settings.energy_left_after_bounce = energy;
        const NiPoint3 start(0.0f, 0.0f, kRadius);
        const NiPoint3 upwards(0.0f, 0.0f, 20.0f);
        // Straight up, so x and y stay exactly 0 however many bounces are followed. The height is
        // not checked, as a ball that never settles has no resting height to expect.
        const NiPoint3 rest = predict_rest_position(settings, start, upwards, kNoEffect);
        CHECK(rest.x == 0.0f);
        CHECK(rest.y == 0.0f);
        // No result is checked here; the call only has to return, even for a time far beyond the
        // last segment.
        predict_position_after(settings, start, upwards, 1.0e6f, kNoEffect);
        CHECK(time_to_reach_distance(settings, start, upwards, 1.0f, kNoEffect) == -1.0f);
    }
}

TEST_CASE("a launch velocity brings the ball down on its target")
{
    struct aim
    {
        NiPoint3 from;
        NiPoint3 target;
        float height;
    };
    const aim aims[] = {
        {{0.0f, 0.0f, kRadius}, {10.0f, 20.0f, 0.0f}, 3.0f},
        {{5.0f, -10.0f, kRadius}, {-15.0f, 10.0f, 0.0f}, 1.0f},
        {{0.0f, 0.0f, 1.0f}, {0.0f, -8.0f, 0.0f}, 0.5f},
    };
    for (const aim& a : aims)
    {
        CAPTURE(a.target.x);
        ball_fixture fixture;
        // The limit of 100 is far above what these aims need, so this velocity is uncapped and
        // must reach the target.
        const NiPoint3 v =
            compute_launch_velocity(fixture.ball.settings(), a.from, a.target, a.height, 100.0f, false);
        fixture.ball.compute_flight(kLaunch, 3, a.from, v, kNoEffect);
        // The first segment ends at the first contact, which is the landing; later bounces carry
        // the ball on. Only x and y are compared, because the targets have z 0 while the ball's
        // centre lands a radius higher.
        const NiPoint3 landing = flight_segments(fixture.ball).front()->end_point;
        CHECK(landing.x == doctest::Approx(a.target.x).epsilon(0.001));
        CHECK(landing.y == doctest::Approx(a.target.y).epsilon(0.001));
        // The maximum speed caps the horizontal speed only.
        const NiPoint3 capped =
            compute_launch_velocity(fixture.ball.settings(), a.from, a.target, a.height, 2.0f, false);
        // Holds only for aims that need more than 2 horizontally, so a new row must be far enough
        // away for the cap to apply.
        CHECK(std::sqrt(capped.x * capped.x + capped.y * capped.y) == doctest::Approx(2.0f));
        CHECK(capped.z == v.z);
    }
}
