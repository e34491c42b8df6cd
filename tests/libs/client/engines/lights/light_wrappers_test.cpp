/*
 * Checks the light and environment-map wrappers against the engine objects they make. create
 * builds the engine object; before it, colours and directions are accepted with 0 but lost. attach
 * puts the effect on a scene node, where it reaches the meshes below, and detaching or releasing
 * takes it off again. The environment map also needs set_services before create, since its picture
 * comes from the texture pool.
 */
#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/client/engines/lights/c_xni_directional_light.h"
#include "libs/client/engines/lights/c_xni_env_map.h"
#include "libs/client/engines/lights/c_xni_point_light.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "tests/libs/client/engines/scene/scene_test_support.h"

#include <doctest/doctest.h>

namespace
{
// Column 0 of a light's rotation holds its direction, and columns 1 and 2 the two axes across it.
NiPoint3 Column(const NiMatrix3& m, int c)
{
    return m.GetCol(c);
}
} // namespace

TEST_CASE("directional light: direction gives the rotation columns, colours only after create")
{
    c_xni_directional_light light;
    CHECK(light.set_diffuse_color(NiColor(0.0f, 1.0f, 0.0f)) == 0); // no light yet: lost
    NiPoint3 ignored(1.0f, 0.0f, 0.0f);
    // Answers 0 without keeping the value: the light made below still starts with the direction
    // (0, 0, -1).
    CHECK(light.set_direction(ignored) == 0);
    CHECK(ignored == NiPoint3(1.0f, 0.0f, 0.0f));
    REQUIRE(light.create() == 0);
    NiDirectionalLight* engine = light.get_light();
    // Red is the default that create sets, so the green given before has left no trace.
    CHECK(engine->GetDiffuseColor() == NiColor(1.0f, 0.0f, 0.0f));
    CHECK(engine->GetSpecularColor() == NiColor(1.0f, 1.0f, 1.0f));
    CHECK(engine->GetAmbientColor() == NiColor(0.3f, 0.3f, 0.3f));
    // The stored direction (0, 0, -1): the columns of the example below.
    CHECK(Column(engine->GetRotate(), 0) == NiPoint3(0.0f, 0.0f, -1.0f));

    struct Case
    {
        NiPoint3 given;
        NiPoint3 d, u, w;
    };
    // The expected columns fit two cross products: u is d crossed with a helper axis, and w is d
    // crossed with u. For (0, 0, -2), d is (0, 0, -1); with the y axis u is (1, 0, 0), and then w
    // is (0, -1, 0). A zero vector has no direction and gives three zero columns instead of a
    // division by zero.
    const Case cases[] = {
        {NiPoint3(0, 0, -2), NiPoint3(0, 0, -1), NiPoint3(1, 0, 0), NiPoint3(0, -1, 0)},
        {NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiPoint3(0, 0, 0), NiPoint3(0, 0, 0)},
        // |dx| < |dy| and |dz| < |dx| does not hold: the x axis.
        {NiPoint3(0, 3, 0), NiPoint3(0, 1, 0), NiPoint3(0, 0, -1), NiPoint3(-1, 0, 0)},
    };
    for (const Case& c : cases)
    {
        CAPTURE(c.given.y);
        NiPoint3 v = c.given;
        const unsigned int revision = engine->GetRevisionID();
        CHECK(light.set_direction(v) == 0);
        CHECK(v == c.d); // normalised in place
        CHECK(Column(light.get_rotation(), 0) == c.d);
        CHECK(Column(light.get_rotation(), 1) == c.u);
        CHECK(Column(light.get_rotation(), 2) == c.w);
        CHECK(engine->GetRotate() == light.get_rotation());
        // A new direction changes the rotation but not the revision number, whereas the colour
        // change below raises it by one.
        CHECK(engine->GetRevisionID() == revision);
    }

    const unsigned int revision = engine->GetRevisionID();
    CHECK(light.set_diffuse_color(NiColor(0.0f, 0.5f, 0.0f)) == 0);
    CHECK(engine->GetDiffuseColor() == NiColor(0.0f, 0.5f, 0.0f));
    CHECK(engine->GetRevisionID() == revision + 1);
    CHECK(light.set_dimmer(0.5f) == 0);
    CHECK(engine->GetDimmer() == 0.5f);
}

TEST_CASE("lights attach to nodes once, refresh their effect state and leave them on release")
{
    NiNodePtr scene = MakeNode("scene");
    NiNodePtr ball = MakeNode("ball");
    scene->AttachChild(ball);
    c_xni_vb mesh;
    REQUIRE(mesh.create(3, 1, 0) == 0);
    ball->AttachChild(mesh.get_shape());

    c_xni_directional_light light;
    CHECK(light.attach(scene) == 0); // before create: nothing
    REQUIRE(light.create() == 0);
    CHECK(light.attach(nullptr) == 10000);
    CHECK(light.attach(scene) == 0);
    // The second attach to the same node adds nothing, so both counts below are 1.
    CHECK(light.attach(scene) == 0);
    NiDirectionalLight* engine = light.get_light();
    CHECK(engine->GetAffectedNodeCount() == 1);
    CHECK(scene->GetEffectCount() == 1);
    // The light hangs on scene and the mesh sits under ball, one node further down, so a filled
    // state shows that attach updates the whole branch.
    NiPointer<NiDynamicEffectState> lit = mesh.get_shape()->GetEffectState();
    REQUIRE(lit != nullptr);
    CHECK(lit->GetLightList() != nullptr);
    CHECK(light.detach_all() == 0);
    CHECK(scene->GetEffectCount() == 0);

    c_xni_point_light lamp;
    REQUIRE(lamp.create() == 0);
    NiPointLight* point = lamp.get_light();
    CHECK(point->GetConstantAttenuation() == 0.0f);
    CHECK(point->GetLinearAttenuation() == 0.01f);
    CHECK(point->GetQuadraticAttenuation() == 0.0f);
    CHECK(point->GetDiffuseColor() == NiColor(1.0f, 0.0f, 0.0f));
    CHECK(point->GetSpecularColor() == NiColor(1.0f, 0.0f, 0.0f));
    // Three colours, the dimmer and three attenuation terms over the engine's own value.
    NiPointer<NiPointLight> fresh = new NiPointLight;
    CHECK(point->GetRevisionID() == fresh->GetRevisionID() + 7);
    // The arguments come in the order quadratic, linear, constant: 0.5 lands in the quadratic term
    // and 1.0 in the constant one. Each of the three terms raises the revision by one, from 7 to
    // 10 above the engine's own value.
    CHECK(lamp.set_attenuation(0.5f, 0.25f, 1.0f) == 0);
    CHECK(point->GetRevisionID() == fresh->GetRevisionID() + 10);
    CHECK(point->GetQuadraticAttenuation() == 0.5f);
    CHECK(point->GetConstantAttenuation() == 1.0f);

    // This reference keeps the engine light alive after the wrapper's release, so that its node
    // list can still be read.
    NiPointer<NiPointLight> held = point;
    // The node is attached on the engine light directly, past the wrapper, and release must still
    // take the light off it.
    CHECK(held->AttachAffectedNode(ball));
    CHECK(lamp.release(0) == 1);
    CHECK(held->GetAffectedNodeCount() == 0);
    CHECK(ball->GetEffectCount() == 0);
    CHECK(lamp.get_light() == nullptr);
    CHECK(lamp.release(0) == 0);
}

TEST_CASE("environment map: sphere-mapped texture from the pool, attach, switch, detach; missing texture")
{
    SceneTestSetup setup;
    TestSceneApp app;
    NiNodePtr ball = MakeNode("ball");

    c_xni_env_map missing;
    missing.set_services(app.services());
    // The effect is made even though the picture is not found, so a failed create leaves an effect
    // in a wrapper that is not initialised. release has to clear it.
    CHECK(missing.create("nothing.tga") == 10000);
    CHECK_FALSE(missing.is_initialized());
    CHECK(missing.get_effect() != nullptr); // kept until release
    CHECK(LogText("xni_error.txt").find("could not find texture") != std::string::npos);
    CHECK(missing.release(1) == 1);
    CHECK(missing.get_effect() == nullptr);

    c_xni_env_map map;
    // Without services there is no pool to take the picture from.
    CHECK(map.create("chrome_64x64.tga") == 10000);
    // Clears what the failed create may have left before the next attempt.
    map.release(1);
    map.set_services(app.services());
    REQUIRE(map.create("chrome_64x64.tga") == 0);
    NiTextureEffect* effect = map.get_effect();
    CHECK(effect->GetTextureType() == NiTextureEffect::ENVIRONMENT_MAP);
    CHECK(effect->GetTextureCoordGen() == NiTextureEffect::SPHERE_MAP);
    CHECK(effect->GetTextureFilter() == 1);
    CHECK(effect->GetTextureClamp() == 3);
    // The pool gives the same engine texture for the same name, so the effect shares it and has no
    // copy of its own.
    CHECK(effect->GetEffectTexture() == app.m_pool.get_texture("chrome_64x64.tga")->get_texture());

    CHECK(map.attach(ball) == 0);
    CHECK(map.get_node() == ball);
    CHECK(ball->GetEffectCount() == 1);
    // Switching works on the effect's own flag, so it needs no detach and no new attach.
    CHECK(map.set_enabled(0) == 0);
    CHECK_FALSE(effect->GetSwitch());
    CHECK(map.set_enabled(1) == 0);
    CHECK(effect->GetSwitch());
    CHECK(map.detach() == 0);
    CHECK(map.get_node() == nullptr);
    CHECK(ball->GetEffectCount() == 0);

    // Attached again without a later detach, so that release itself has to take the effect off the
    // node.
    CHECK(map.attach(ball) == 0);
    CHECK(map.release(0) == 1);
    CHECK(ball->GetEffectCount() == 0);
}
