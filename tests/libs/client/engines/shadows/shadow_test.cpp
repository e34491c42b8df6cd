/*
 * Tests the projected shadow object against a recording renderer, so drawing is judged by log
 * lines and captured property pointers instead of pixels. A small scene supplies a caster node
 * holding one ball and a node that receives the shadow. The tests move the ball, run the shadow's
 * camera and projection steps or a whole render, and compare the outcome. Status 0 means success
 * and 10000 a refusal or failure, except for release, which returns 1 when there was something to
 * release. Each test declares its scene before the shadow object, so the scene outlives it.
 */
#include "libs/client/engines/shadows/c_xni_shadow_object.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "tests/libs/client/engines/scene/scene_test_support.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <vector>

namespace
{
// Records which material and vertex-colour properties each draw saw.
class StateRecordingRenderer : public RecordingRenderer
{
public:
    bool DrawTriShape(NiTriShapeData* data, NiSkinInstance* skin, const NiTransform& world,
                      const NiBound& bound) override
    {
        // The state is read at the moment of the draw, because the overrides are in place just
        // while the shadow renders; looking afterwards would find the geometry's own properties
        // again.
        NiPropertyState* state = GetCurrentPropertyState();
        m_materials.push_back(state ? state->GetProperty(NiProperty::MATERIAL) : nullptr);
        return RecordingRenderer::DrawTriShape(data, skin, world, bound);
    }
    // Unowned pointers, meant for identity comparison. The renderer's Clear leaves this list
    // alone, so it covers all draws since construction.
    std::vector<NiProperty*> m_materials;
};

// The ball hangs under the caster, so the caster's update must run after each change for the
// ball's world position and bound to be current.
struct ShadowScene
{
    ShadowScene()
        : renderer(new StateRecordingRenderer)
        , caster(MakeNode("player"))
        , pitch(MakeNode("pitch"))
        , ball(new TestGeometry("ball", NiPoint3(0, 0, 0), 0.5f))
    {
        caster->AttachChild(ball);
        caster->Update(0.0f);
    }
    // Use this instead of setting the translation directly: without the update the shadow would
    // still see the ball's old world position.
    void MoveBall(const NiPoint3& at)
    {
        ball->SetTranslate(at);
        caster->Update(0.0f);
    }
    NiPointer<StateRecordingRenderer> renderer;
    NiNodePtr caster;
    NiNodePtr pitch;
    NiPointer<TestGeometry> ball;
};

// Matches a whole log line, not a part of it.
bool Logged(const RecordingRenderer& renderer, const std::string& line)
{
    return std::find(renderer.m_kLog.begin(), renderer.m_kLog.end(), line) != renderer.m_kLog.end();
}
} // namespace

TEST_CASE("shadow: creation checks, detail upgrade, and failure when the off-screen texture cannot be made")
{
    SceneTestSetup setup;
    ShadowScene scene;
    c_xni_shadow_object shadow;
    // Both nodes are required. A refused call leaves the object usable, as the successful create
    // on the same object below shows.
    CHECK(shadow.create(nullptr, scene.pitch, scene.renderer, 6) == 10000);
    CHECK(shadow.create(scene.caster, nullptr, scene.renderer, 6) == 10000);
    CHECK(LogText("xni_error.txt").find("illegal NULL affected node ptr") != std::string::npos);

    // Level 2 is below the accepted minimum, so it is raised to 4, which gives the 16 x 16 texture
    // checked below.
    REQUIRE(shadow.create(scene.caster, scene.pitch, scene.renderer, 2) == 0);
    CHECK(LogText("xni_debug.txt").find("shadow's detail level upgraded, was 2 will be 4") !=
          std::string::npos);
    CHECK(shadow.get_texture()->GetWidth() == 16);
    CHECK(shadow.get_texture()->GetHeight() == 16);
    NiTextureEffect* effect = shadow.get_effect();
    CHECK(effect->GetTextureType() == NiTextureEffect::PROJECTED_SHADOW);
    CHECK(effect->GetTextureCoordGen() == NiTextureEffect::WORLD_PARALLEL);
    CHECK(effect->GetTextureClamp() == 0);
    CHECK(effect->GetTextureFilter() == 2);
    CHECK(effect->GetEffectTexture() == shadow.get_texture());
    // One effect, although an earlier create also named this node: the refused attempt attached
    // nothing.
    CHECK(scene.pitch->GetEffectCount() == 1);
    CHECK(shadow.get_camera()->GetViewFrustum().m_fNear == 100.0f);
    CHECK(shadow.get_camera()->GetViewFrustum().m_fFar == 10000.0f);
    // Overrides, newest first: shade, texturing, material, vertex colour.
    c_xni_property_recorder* recorder = shadow.get_recorder();
    REQUIRE(recorder->get_property_count() == 4);
    CHECK(recorder->get_property(0)->GetPropertyType() == NiProperty::SHADE);
    CHECK(recorder->get_property(3)->GetPropertyType() == NiProperty::VERTEX_COLOR);
    // The cast is unchecked and relies on the recorder's order, where index 2 is the material.
    NiMaterialProperty* material = static_cast<NiMaterialProperty*>(recorder->get_property(2));
    CHECK(material->GetEmittance() == NiColor(0.55f, 0.55f, 0.55f));
    CHECK(material->GetAlpha() == 0.25f);

    // The owner must learn that the dynamic shadow failed, to fall back to a static one.
    scene.renderer->m_bTextureDataOk = false;
    c_xni_shadow_object failed;
    CHECK(failed.create(scene.caster, scene.pitch, scene.renderer, 6) == 10000);
    CHECK_FALSE(failed.is_initialized());
    CHECK(LogText("xni_error.txt").find("Cannot create offscreen framebuffer") != std::string::npos);
    // Rendering after a failed create reports the failure again instead of drawing.
    CHECK(failed.render(0.0f) == 10000);
}

TEST_CASE("shadow: the camera and the projection follow the ball")
{
    SceneTestSetup setup;
    ShadowScene scene;
    c_xni_shadow_object shadow;
    REQUIRE(shadow.create(scene.caster, scene.pitch, scene.renderer, 6) == 0);
    // The camera is fetched once and stays the same object through all the repositioning below.
    NiCamera* camera = shadow.get_camera();

    const NiPoint3 places[] = {NiPoint3(0, 0, 0), NiPoint3(10, 0, -4)};
    NiPoint3 translations[2];
    for (int i = 0; i < 2; ++i)
    {
        CAPTURE(i);
        scene.MoveBall(places[i]);
        // The camera has to be placed before the projection is updated, since the projection is
        // derived from where the camera stands and what it covers.
        REQUIRE(shadow.position_camera(0.0f) == 0);
        REQUIRE(shadow.update_projection() == 0);
        const NiPoint3 eye = camera->GetWorldTranslate();
        CHECK(eye.x == doctest::Approx(places[i].x));
        // With the default direction, straight down, the eye stands 5000 above the ball: for the
        // second place that is (10, 5000, -4).
        CHECK(eye.y == doctest::Approx(places[i].y + 5000.0f));
        CHECK(eye.z == doctest::Approx(places[i].z));
        CHECK((camera->GetWorldUpVector() - NiPoint3(1, 0, 0)).Length() < 1e-5f);
        // The frustum is fitted to the ball with a 5% margin: radius 0.5 over distance 5000 is
        // 0.0001, times 1.05 is 0.000105.
        CHECK(camera->GetViewFrustum().m_fRight == doctest::Approx(0.000105f));
        CHECK(camera->GetViewFrustum().m_fTop == doctest::Approx(0.000105f));
        CHECK(camera->GetViewFrustum().m_fNear == 100.0f);

        // The ball's centre projects to the middle of the texture, a point one radius along the
        // camera's right vector 1/2.1 of the texture to the side.
        NiTextureEffect* effect = shadow.get_effect();
        const NiMatrix3& m = effect->GetModelProjectionMatrix();
        const NiPoint3& t = effect->GetModelProjectionTranslation();
        const NiPoint3 centre = m * places[i] + t;
        CHECK(centre.x == doctest::Approx(0.5f));
        CHECK(centre.y == doctest::Approx(0.5f));
        const NiPoint3 side = m * (places[i] + camera->GetWorldRightVector() * 0.5f) + t;
        // At the ball's distance the half width is 0.525, so a radius of 0.5 reaches 0.5 / 0.525
        // of half the texture, which is 1 / 2.1 or about 0.476. The ball's edge thus lands near
        // 0.976, just inside the border.
        CHECK(side.x == doctest::Approx(0.5f + 1.0f / 2.1f));
        translations[i] = t;
    }
    // Guards against a projection that is computed once and then kept: the two places must give
    // different translations.
    CHECK(translations[0] != translations[1]);

    struct Case
    {
        NiPoint3 direction;
        NiPoint3 up;
    };
    const float h = 0.70710678f;
    // Each expected up vector is perpendicular to its direction. The second direction is a
    // diagonal of unit length, as h is the square root of one half.
    const Case cases[] = {{NiPoint3(0, 0, -1), NiPoint3(0, 1, 0)}, {NiPoint3(h, h, 0), NiPoint3(0, 0, 1)}};
    for (const Case& c : cases)
    {
        CAPTURE(c.direction.x);
        shadow.m_direction = c.direction;
        // The new direction takes effect when the camera is positioned again; the ball stays at
        // the second place.
        REQUIRE(shadow.position_camera(0.0f) == 0);
        CHECK((camera->GetWorldUpVector() - c.up).Length() < 1e-5f);
        CHECK((camera->GetWorldDirection() - c.direction).Length() < 1e-5f);
    }
}

TEST_CASE("shadow: render draws the caster with the overrides into the texture and restores the renderer")
{
    SceneTestSetup setup;
    TestSceneApp app;
    ShadowScene scene;
    // Held by a smart pointer so that the material outlives its replacement during the draw and
    // the pointer comparisons below stay valid.
    NiPointer<NiMaterialProperty> own_material = new NiMaterialProperty;
    scene.ball->GetPropertyState()->SetProperty(own_material);
    c_xni_shadow_object shadow;
    shadow.set_services(app.services());
    REQUIRE(shadow.create(scene.caster, scene.pitch, scene.renderer, 5) == 0);
    NiPropertyState* before = scene.renderer->GetCurrentPropertyState();
    // Drops the lines logged during creation, so that the empty-log check below speaks for the
    // skipped renders alone.
    scene.renderer->Clear();

    // Switched off, hidden or with the application inactive: nothing is drawn.
    shadow.get_effect()->SetSwitch(false);
    // A skipped render still returns 0, unlike the 10000 of an object that was never created. Each
    // condition is undone before the next is set, so each is tested by itself.
    CHECK(shadow.render(0.0f) == 0);
    shadow.get_effect()->SetSwitch(true);
    shadow.get_effect()->SetAppCulled(true);
    CHECK(shadow.render(0.0f) == 0);
    shadow.get_effect()->SetAppCulled(false);
    app.m_active = false;
    CHECK(shadow.render(0.0f) == 0);
    CHECK(scene.renderer->m_kLog.empty());
    app.m_active = true;

    CHECK(shadow.render(0.0f) == 0);
    CHECK(Logged(*scene.renderer, "ApplyRenderTarget texture"));
    CHECK(Logged(*scene.renderer, "ApplyBackgroundColor 1.000000"));
    CHECK(Logged(*scene.renderer, "ClearBuffer 5"));
    CHECK(Logged(*scene.renderer, "DrawTriShape ball"));
    CHECK(Logged(*scene.renderer, "ApplyRenderTarget back buffer"));
    // Exactly one draw since the renderer was made, which also confirms that creation and the
    // skipped renders drew no geometry.
    REQUIRE(scene.renderer->m_materials.size() == 1);
    CHECK(scene.renderer->m_materials[0] == shadow.get_recorder()->get_property(2));
    // Afterwards the geometry has its own properties and the renderer its own state.
    CHECK(scene.ball->GetPropertyState()->GetProperty(NiProperty::MATERIAL) == own_material);
    // The exchange must be undone on both sides: the ball has its own material back, and the
    // recorder holds its override again, ready for the next frame.
    CHECK(shadow.get_recorder()->get_property(2)->GetPropertyType() == NiProperty::MATERIAL);
    CHECK(shadow.get_recorder()->get_property(2) != own_material);
    // Either state is accepted, the one from before the render or the ball's own, which the draw
    // may leave as current.
    const bool state_kept = scene.renderer->GetCurrentPropertyState() == before ||
                            scene.renderer->GetCurrentPropertyState() == scene.ball->GetPropertyState();
    CHECK(state_kept);
    CHECK(scene.renderer->GetAccumulator() == app.get_accumulator());
    // A null target stands for the back buffer, and a nesting of 0 means that each frame begun was
    // also ended.
    CHECK(scene.renderer->GetRenderTarget() == nullptr);
    CHECK(scene.renderer->GetFrameNesting() == 0);
}

TEST_CASE("shadow: a refresh interval draws the silhouette in every n-th frame, the projection in every one")
{
    SceneTestSetup setup;
    TestSceneApp app;
    ShadowScene scene;
    c_xni_shadow_object shadow;
    shadow.set_services(app.services());
    REQUIRE(shadow.create(scene.caster, scene.pitch, scene.renderer, 5) == 0);
    const auto drawn = [&] {
        // Each drawn silhouette switches to the texture once, so counting that line counts the
        // silhouettes.
        return std::count(scene.renderer->m_kLog.begin(), scene.renderer->m_kLog.end(), "ApplyRenderTarget texture");
    };
    struct Case
    {
        unsigned int every, phase;
        std::vector<int> draws; // after each of five frames
    };
    // The first frame always draws; the phase picks the frames after it.
    const Case cases[] = {{1, 0, {1, 2, 3, 4, 5}}, {2, 0, {1, 1, 2, 2, 3}}, {2, 1, {1, 2, 2, 3, 3}},
                          {3, 2, {1, 2, 2, 2, 3}}, {0, 5, {1, 2, 3, 4, 5}}};
    for (const Case& c : cases)
    {
        CAPTURE(c.every);
        CAPTURE(c.phase);
        // The same shadow serves all cases, so setting the interval must also restart the count;
        // otherwise frame 0 of a later case might not draw.
        shadow.set_refresh(c.every, c.phase);
        scene.renderer->Clear();
        for (int frame = 0; frame < 5; ++frame)
        {
            CAPTURE(frame);
            scene.MoveBall(NiPoint3(static_cast<float>(frame), 0, 0));
            REQUIRE(shadow.render(0.0f) == 0);
            // The totals are cumulative within a case, as the log is cleared between cases and not
            // between frames.
            CHECK(drawn() == c.draws[frame]);
            // Drawn or not, the ball's centre projects to the texture's middle.
            const NiTextureEffect* effect = shadow.get_effect();
            const NiPoint3 centre = effect->GetModelProjectionMatrix() * NiPoint3(static_cast<float>(frame), 0, 0) +
                                    effect->GetModelProjectionTranslation();
            CHECK(centre.x == doctest::Approx(0.5f));
        }
    }
}

TEST_CASE("shadow: affected node changes, release and the list of shadow objects")
{
    SceneTestSetup setup;
    ShadowScene scene;
    NiNodePtr other = MakeNode("stand");
    c_xni_shadow_object shadow;
    CHECK(shadow.set_affected_node(scene.pitch) == 10000); // not created
    REQUIRE(shadow.create(scene.caster, scene.pitch, scene.renderer, 6) == 0);
    NiTextureEffect* effect = shadow.get_effect();

    // Naming the current node again succeeds without attaching the effect a second time.
    CHECK(shadow.set_affected_node(scene.pitch) == 0);
    CHECK(effect->GetAffectedNodeCount() == 1);
    CHECK(scene.pitch->GetEffectCount() == 1);
    // Changing the node moves the effect: it leaves the old node and joins the new one.
    CHECK(shadow.set_affected_node(other) == 0);
    CHECK(scene.pitch->GetEffectCount() == 0);
    CHECK(other->GetEffectCount() == 1);
    CHECK(shadow.set_affected_node(nullptr) == 10000);

    bool listed = false;
    // Walks the whole list and looks for this object by address, so other entries would do no
    // harm.
    for (c_xni_shadow_object* s = c_xni_shadow_object::first(); s; s = s->next())
        listed = listed || s == &shadow;
    CHECK(listed);
    // After this the shadow has no renderer, yet the release below must still detach the effect
    // and give up the camera.
    shadow.drop_renderer();
    CHECK(shadow.get_renderer() == nullptr);

    CHECK(shadow.release(0) == 1);
    CHECK(other->GetEffectCount() == 0);
    CHECK(shadow.get_camera() == nullptr);
    CHECK(shadow.render(0.0f) == 10000);
    // A second release finds nothing left and returns 0, so repeating it is harmless.
    CHECK(shadow.release(0) == 0);
}
