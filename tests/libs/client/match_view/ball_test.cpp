// The ball on screen: held a radius above the ground, rolled by its movement on the ground,
// spinning down in the air and on the ground at their rates, its roll axis turned a quarter
// of the way per placement, its alpha on the material, the shadow under it, and the engine
// ball's face.
#include "libs/client/match_view/ball/c_game_ball.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "tests/libs/client/match_view/scene_test_support.h"

#include <doctest/doctest.h>

#include <cmath>

namespace
{
struct Ball
{
    Ball()
    {
        WriteOurFigureFiles();
        parent.set_services(app.services());
        REQUIRE(parent.create_empty(nullptr) == 0);
        ball.set_services(app.services());
        REQUIRE(ball.init(&parent, 0.11f, NiPoint3(0.0f, 0.0f, 0.0f), 1) == 0);
    }
    ~Ball()
    {
        ball.release(1);
        parent.release(1);
    }
    MatchSceneFiles files;
    SceneAppStandIn app;
    c_m3d_object parent;
    c_game_ball ball;
};
} // namespace

TEST_CASE("ball on screen: placements roll it on the ground and let its spin die down")
{
    Ball fixture;
    c_game_ball& ball = fixture.ball;
    CHECK(ball.get_node()->GetParent() == fixture.parent.get_node());
    CHECK(ball.get_minimum_height() == 0.11f);

    // Below the minimum height the centre sits a radius up; the shadow lies under it.
    REQUIRE(ball.set_position(NiPoint3(1.0f, 2.0f, 0.0f), 1.0f) == 0);
    CHECK(ball.get_node()->GetTranslate().z == 0.11f);
    CHECK(ball.get_shadow_decal().get_position().x == doctest::Approx(1.0f));
    CHECK(ball.get_shadow_decal().get_position().y == doctest::Approx(2.0f));
    CHECK(ball.get_shadow_decal().get_position().z < 0.05f);

    // Rolling 0.5 along +y: the step is -8 x the distance about a horizontal axis across
    // the movement, reached a quarter of the way from the old axis (1, 0, 0).
    const float before = ball.get_roll_angle();
    REQUIRE(ball.set_position(NiPoint3(1.0f, 2.5f, 0.11f), 1.0f) == 0);
    CHECK(ball.get_angle_step() == doctest::Approx(-4.0f));
    CHECK(ball.get_roll_angle() == doctest::Approx(before - 4.0f));
    // d = old - new = (0, -0.5, 0) normalised: the fresh axis (d.y, -d.x, 0) = (-1, 0, 0);
    // 0.25 x (-1, 0, 0) + 0.75 x old axis.
    const NiPoint3 axis = ball.get_roll_axis();
    CHECK(axis.z == 0.0f);
    CHECK(std::fabs(axis.Length() - 1.0f) < 1e-5f);

    struct Step
    {
        const char* what;
        NiPoint3 to;
        float decay;
    };
    const Step steps[] = {
        {"a move of 0.005 on the ground does not roll: the spin dies fast", NiPoint3(1.0f, 2.505f, 0.11f), 0.65f},
        {"at 0.4 exactly it counts as on the ground", NiPoint3(1.0f, 3.5f, 0.4f), 0.65f},
        {"at 0.41 it is in the air: the spin dies slowly", NiPoint3(1.0f, 4.5f, 0.41f), 0.995f},
    };
    for (const Step& step : steps)
    {
        CAPTURE(std::string(step.what));
        const float step_before = ball.get_angle_step();
        const float angle_before = ball.get_roll_angle();
        REQUIRE(ball.set_position(step.to, 1.0f) == 0);
        CHECK(ball.get_roll_angle() == doctest::Approx(angle_before + step_before));
        CHECK(ball.get_angle_step() == doctest::Approx(step_before * step.decay));
    }
}

TEST_CASE("ball on screen: the roll axis turns a quarter of the way per placement")
{
    Ball fixture;
    c_game_ball& ball = fixture.ball;
    ball.set_position(NiPoint3(0.0f, 0.0f, 0.11f), 1.0f);
    // Rolling along +x again and again: the fresh axis is (0, 1, 0) each time.
    NiPoint3 expected = ball.get_roll_axis();
    for (int i = 1; i <= 4; ++i)
    {
        ball.set_position(NiPoint3(static_cast<float>(i), 0.0f, 0.11f), 1.0f);
        expected = NiPoint3(0.0f, 1.0f, 0.0f) * 0.25f + expected * 0.75f;
        expected.Normalize();
        CAPTURE(i);
        CHECK(ball.get_roll_axis().x == doctest::Approx(expected.x));
        CHECK(ball.get_roll_axis().y == doctest::Approx(expected.y));
    }
    // The node turns by twice the angle about that axis: a point on the axis stays put.
    const NiPoint3 on_axis = ball.get_node()->GetRotate() * ball.get_roll_axis();
    CHECK(on_axis.x == doctest::Approx(ball.get_roll_axis().x));
    CHECK(on_axis.y == doctest::Approx(ball.get_roll_axis().y));
}

TEST_CASE("ball on screen: alpha on the material, a texture of the graphics folder, the engine's face")
{
    Ball fixture;
    c_game_ball& ball = fixture.ball;
    NiMaterialProperty* material = ball.get_material().get_property();
    ball.set_position(NiPoint3(0.0f, 0.0f, 0.0f), 0.5f);
    CHECK(material->GetAlpha() == 0.5f);
    CHECK(material->GetAmbientColor().r == 0.5f);
    CHECK(material->GetAmbientColor().b == 0.5f);

    WriteSolidPicture("Data/Game/Graphics/gold.bmp", 0xFFD700FFu);
    c_xni_texture* first = ball.get_texture();
    CHECK(ball.set_texture("anywhere\\gold.bmp") == 0);
    CHECK(ball.get_texture() != first);

    c_game_ball_view view(&ball);
    view.set_position(NiPoint3(5.0f, 6.0f, 2.0f));
    CHECK(ball.get_node()->GetTranslate().x == 5.0f);
    CHECK(material->GetAlpha() == 1.0f);
    view.set_decal_visible(false);
    CHECK(ball.get_shadow_decal().is_hidden());
    view.set_visible(false);
    CHECK(ball.is_hidden());

    ball.request_trail(true);
    CHECK(ball.trail_requested());
    ball.request_trail(false);

    // Released, it leaves its parent and refuses a texture.
    CHECK(ball.release(0) == 1);
    CHECK(fixture.parent.get_node()->GetChildCount() == 0);
    CHECK(ball.set_texture("gold.bmp") == 10000);
}
