// Where the game camera is put for corners and free kicks: at the ball, looking at the penalty
// spot at the corner's end, or along the line to the goal the free kick is played at. The
// behaviour ids are the game camera's (free action 8).
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match/match_stage.h"

#include <cmath>

namespace
{
const int kFreeActionCamera = 8;

NiPoint3 ground_unit(float x, float y)
{
    const float length = std::sqrt(x * x + y * y);
    return NiPoint3(x / length, y / length, 0.0f);
}

void check_point(const NiPoint3& actual, const NiPoint3& expected)
{
    CHECK(actual.x == doctest::Approx(expected.x));
    CHECK(actual.y == doctest::Approx(expected.y));
    CHECK(actual.z == doctest::Approx(expected.z));
}

// The last free-action selection, none when there was none.
const recording_camera::selection* free_action(const recording_camera& camera)
{
    for (auto it = camera.selections.rbegin(); it != camera.selections.rend(); ++it)
        if (it->behaviour == kFreeActionCamera)
            return &*it;
    return nullptr;
}
} // namespace

TEST_CASE("set-piece camera: a corner is looked at from the corner spot towards the penalty spot at that end")
{
    struct row
    {
        NiPoint3 corner;
        float spot_y;
    };
    // 70 x 100 pitch, penalty spots 11 m in front of the goal lines.
    const row rows[] = {{NiPoint3(-34.5f, 49.5f, 0.0f), 39.0f},
                        {NiPoint3(34.5f, 49.5f, 0.0f), 39.0f},
                        {NiPoint3(-34.5f, -49.5f, 0.0f), -39.0f},
                        {NiPoint3(34.5f, -49.5f, 0.0f), -39.0f}};
    for (const row& r : rows)
        for (int taking : {0, 1})
            for (int user : {0, 1})
            {
                CAPTURE(r.corner.x);
                CAPTURE(r.corner.y);
                CAPTURE(taking);
                CAPTURE(user);
                staged_match m(user);
                m.kick_off();
                m.run_until(5.0f);
                const float t = m.now() + 0.05f;
                m.match.add_command_corner(t, taking, r.corner, false);
                m.run_until(t + 1.3f);
                REQUIRE(m.match.get_current_state() == MATCH_STATE_CORNER);
                const recording_camera::selection* chosen = free_action(m.camera);
                if (user != taking)
                {
                    CHECK(chosen == nullptr);
                    CHECK(m.camera.selections.back().how == recording_camera::USER);
                    continue;
                }
                REQUIRE(chosen != nullptr);
                CHECK(chosen->how == recording_camera::LOOKING);
                check_point(chosen->point, r.corner);
                check_point(chosen->direction, NiPoint3(0.0f, r.spot_y, 0.0f));
            }
}

TEST_CASE(
    "set-piece camera: a free kick is looked at along the ground towards the goal the taking side attacks")
{
    struct row
    {
        int offending;
        float when;
        NiPoint3 where;
        float goal_y;
    };
    // In the first half team 0 attacks the goal at y = -50, team 1 the one at y = +50; the
    // ends change in the second half (from 26).
    const row rows[] = {{1, 5.0f, NiPoint3(10.0f, -20.0f, 0.0f), -50.0f},
                        {0, 5.0f, NiPoint3(-5.0f, 30.0f, 0.0f), 50.0f},
                        {1, 30.0f, NiPoint3(12.0f, 20.0f, 0.0f), 50.0f},
                        {0, 30.0f, NiPoint3(-8.0f, 0.0f, 0.0f), -50.0f}};
    for (const row& r : rows)
        for (int user : {0, 1})
        {
            CAPTURE(r.offending);
            CAPTURE(r.when);
            CAPTURE(user);
            staged_match m(user);
            m.kick_off();
            m.run_until(r.when);
            REQUIRE(m.match.get_current_state() == MATCH_STATE_PLAY);
            const float t = m.now() + 0.05f;
            const int offender = m.match.get_team(r.offending)->get_player(4)->get_id();
            m.match.add_command_offence(t, offender, r.where, 0, false);
            m.run_until(t + 1.3f);
            REQUIRE(m.match.get_current_state() == MATCH_STATE_FREE_KICK);
            const recording_camera::selection* chosen = free_action(m.camera);
            if (user == r.offending)
            {
                CHECK(chosen == nullptr);
                continue;
            }
            REQUIRE(chosen != nullptr);
            CHECK(chosen->how == recording_camera::AT);
            check_point(chosen->point, r.where);
            check_point(chosen->direction, ground_unit(-r.where.x, r.goal_y - r.where.y));
        }
}
