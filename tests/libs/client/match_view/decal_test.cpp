// Ground decals and their programs: one step per tick whatever the lag, the turn's angles and
// period, the scale that grows once and stops, pointing at a spot, and a hidden decal that
// keeps its place when moved but not when placed.
#include "libs/client/match_view/decals/c_decal_program.h"
#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "tests/libs/client/match_view/scene_test_support.h"

#include <doctest/doctest.h>

#include <cmath>

namespace
{
// A decal hung under an empty scene object of the stand-in application.
struct DecalFixture
{
    DecalFixture()
    {
        parent.set_services(app.services());
        decal.set_services(app.services());
        REQUIRE(parent.create_empty(nullptr) == 0);
        REQUIRE(decal.init(&parent, nullptr, 2.0f) == 0);
    }
    // The decal's turn about the vertical axis as the engine's rotation gives it, in degrees
    // [0, 360).
    float turn_degrees()
    {
        const NiMatrix3& r = decal.get_node()->GetRotate();
        float degrees = std::atan2(r.GetEntry(0, 1), r.GetEntry(0, 0)) * 180.0f / 3.14159265f;
        return degrees < 0.0f ? degrees + 360.0f : degrees;
    }
    MatchSceneFiles files;
    SceneAppStandIn app;
    c_m3d_object parent;
    c_game_ground_decal decal;
};
} // namespace

TEST_CASE("decal programs: one step per tick however late, the angles and period of a turn")
{
    DecalFixture f;
    c_decal_rotate* rotate = new c_decal_rotate(90.0f);
    REQUIRE(f.decal.add_program(rotate) == 0);
    REQUIRE(f.decal.show() == 0);
    CHECK(rotate->is_running());
    CHECK(rotate->get_step() == -1);

    // Ten seconds late: one step, the schedule trails by a sixtieth per tick.
    f.decal.update(10.0f);
    CHECK(rotate->get_step() == 0);
    CHECK(rotate->get_next_step_time() == doctest::Approx(1.0f / 60.0f));
    f.decal.update(10.0f);
    CHECK(rotate->get_step() == 1);
    CHECK(f.turn_degrees() == doctest::Approx(90.0f).epsilon(0.001));
    f.decal.update(10.0f);
    CHECK(f.turn_degrees() == doctest::Approx(180.0f).epsilon(0.001));
    // A tick before the next step's time changes nothing.
    c_decal_rotate* slow = new c_decal_rotate(1.0f);
    REQUIRE(f.decal.add_program(slow) == 0);
    slow->start();
    slow->tick(0.0f);
    slow->tick(0.001f);
    CHECK(slow->get_step() == 0);

    // Hiding stops the programs: no turn while hidden.
    REQUIRE(f.decal.hide() == 0);
    CHECK_FALSE(rotate->is_running());

    struct Turn
    {
        float speed;
        int period;
        int step;
        float angle;
    };
    const Turn turns[] = {
        {0.0f, 0, 5, 0.0f}, {0.5f, 720, 719, 359.5f}, {0.5f, 720, 3, 1.5f}, {90.0f, 360, 5, 90.0f},
        {-90.0f, 360, 1, 269.0f}, {2.5f, 360, 200, 140.0f},
    };
    for (const Turn& turn : turns)
    {
        CAPTURE(turn.speed);
        CAPTURE(turn.step);
        CHECK(decal_turn_period(turn.speed) == turn.period);
        CHECK(decal_step_angle(turn.speed, turn.step) == doctest::Approx(turn.angle));
    }
}

TEST_CASE("decal programs: a turn of speed 0 never moves; a growing scale stops at its maximum")
{
    DecalFixture f;
    c_decal_rotate* still = new c_decal_rotate(0.0f);
    c_decal_scale* grow = new c_decal_scale(2.0f, 1.0f, 30.0f, 1); // given the wrong way round
    REQUIRE(f.decal.add_program(still) == 0);
    REQUIRE(f.decal.add_program(grow) == 0);
    CHECK(grow->get_last_scale() == 1.0f);
    REQUIRE(f.decal.show() == 0);
    float time = 0.0f;
    float last = 0.0f;
    int grew = 0;
    for (int i = 0; i < 30; ++i, time += 1.0f / 60.0f)
    {
        f.decal.update(time);
        CHECK(still->get_step() == 0);
        const float scale = f.decal.get_node()->GetScale();
        if (scale > last)
            ++grew;
        CHECK(scale <= 2.0f + 1e-5f);
        last = scale;
    }
    CHECK(f.turn_degrees() == doctest::Approx(0.0f));
    // 30 degrees a step: the maximum at step 6, then nothing changes.
    CHECK(grew == 7);
    CHECK(last == doctest::Approx(2.0f));
    CHECK(grow->get_last_scale() == doctest::Approx(2.0f));
}

TEST_CASE("ground decal: hidden it keeps its place when moved, placing moves it; uninitialised it refuses")
{
    DecalFixture f;
    CHECK(f.decal.is_hidden());
    CHECK(f.decal.move(NiPoint3(5.0f, 6.0f, 7.0f), 1) == 0);
    CHECK(f.decal.get_position() == NiPoint3(0.0f, 0.0f, 0.0f));
    CHECK(f.decal.set_position(NiPoint3(5.0f, 6.0f, 7.0f)) == 0);
    CHECK(f.decal.get_position() == NiPoint3(5.0f, 6.0f, 0.01f));
    f.decal.show();
    CHECK(f.decal.move_and_update(0.0f, NiPoint3(-1.0f, 2.0f, 3.0f), 1) == 0);
    CHECK(f.decal.get_position() == NiPoint3(-1.0f, 2.0f, 0.01f));

    // Pointing at a spot straight along +x from the decal.
    c_decal_pointto* point = new c_decal_pointto(NiPoint3(10.0f, 2.0f, 0.0f));
    REQUIRE(f.decal.add_program(point) == 0);
    point->start();
    f.decal.update(0.0f);
    const float expected =
        std::fmod(c_fb_player::direction_angle(NiPoint3(-1.0f, 2.0f, 0.0f), NiPoint3(10.0f, 2.0f, 0.0f)) + 360.0f, 360.0f);
    CHECK(expected == doctest::Approx(90.0f));
    CHECK(f.turn_degrees() == doctest::Approx(expected).epsilon(0.001));

    // Colours: the alpha is limited to [0, 1] and written into all four corners.
    f.decal.set_alpha(3.0f);
    CHECK(f.decal.get_colour().a == 1.0f);
    NiColorA* colours = f.decal.get_vertex_buffer().get_shape()->GetModelData()->GetColors();
    for (int i = 0; i < 4; ++i)
        CHECK(colours[i].a == 1.0f);

    c_game_ground_decal loose;
    CHECK(loose.move(NiPoint3(1.0f, 1.0f, 0.0f), 0) == 10000);
    CHECK(loose.set_position(NiPoint3(1.0f, 1.0f, 0.0f)) == 10000);
    CHECK(loose.show() == 10000);
    c_decal_rotate unattached(1.0f);
    CHECK(loose.add_program(&unattached) == 10000);
    CHECK(loose.init(nullptr, nullptr, 1.0f) == 10000);
    CHECK(ErrorLogCount("cannot to add to NULL parent") == 1);
    CHECK(ErrorLogCount("c_game_ground_decal, not initialized") == 1);
}
