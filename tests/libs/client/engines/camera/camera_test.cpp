/*
 * Drives the scene camera, the window camera that renders into a texture, and the
 * sphere-against-frustum test, using a fake application in place of the game. A camera reaches the
 * scene root, renderer, active switch and screen through the services table which that application
 * fills in, so set_services comes before init or create. Drawing shows up as text lines in the
 * recording renderer's log, cleared just before the call being measured, and decals show up as
 * polygons on the recording screen. Set-up and drawing calls answer 0 for success and 10000 for
 * failure, while release answers 1 when it released something.
 */
#include "libs/client/engines/camera/c_xni_camera.h"
#include "libs/client/engines/camera/c_xni_wnd_camera.h"
#include "libs/client/engines/camera/xni_camera_app.h"
#include "libs/client/engines/xni_services.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/log/c_xni_log.h"
#include "tests/libs/client/engines/screen/recording_screen.h"
#include "tests/libs/engine/core/render/recording_renderer.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

namespace
{
// The application as the cameras see it: a scene root, a recording renderer, an active
// switch and a main camera.
class FakeCameraApp : public xni_camera_app
{
public:
    // The services table points back at this object and its screen, so the main camera sees the
    // same application as the cameras a test creates itself.
    FakeCameraApp()
        : m_root(new NiNode)
        , m_renderer(new RecordingRenderer)
    {
        m_services.cameras = this;
        m_services.screen = &m_screen;
        m_main.set_services(&m_services);
        xni_set_log_mode(1, 1);
    }
    // The body runs before any member is destroyed, so the main camera is released while the
    // services table still exists. m_services is declared after m_main and would otherwise be gone
    // first.
    ~FakeCameraApp() override { m_main.release(1); }

    NiNode* get_scene_root() const override { return m_root; }
    NiRenderer* get_renderer() const override { return m_renderer; }
    bool is_active() const override { return m_active; }
    c_xni_camera* get_main_camera() override { return &m_main; }
    // Cameras work through this address after the call, so each test declares the application
    // before its cameras and it outlives them.
    const xni_services* services() const { return &m_services; }

    RecordingScreen m_screen;
    NiPointer<NiNode> m_root;
    NiPointer<RecordingRenderer> m_renderer;
    bool m_active = true;
    c_xni_camera m_main;
    xni_services m_services;
};

// Matches whole lines, so "ClearBuffer 4" is not counted as "ClearBuffer 5".
size_t Count(const std::vector<std::string>& log, const std::string& line)
{
    return size_t(std::count(log.begin(), log.end(), line));
}

// A file that cannot be opened reads as empty text, so a missing log answers false for any
// non-empty search.
bool LogHolds(const char* file, const std::string& text)
{
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return all.find(text) != std::string::npos;
}
} // namespace

TEST_CASE("camera: own camera with the standard frustum, viewport measured from the top")
{
    FakeCameraApp app;
    c_xni_camera camera;
    camera.set_services(app.services());
    CHECK(camera.get_kind() == c_xni_camera::KIND_ADOPTED);
    REQUIRE(camera.init() == 0);
    CHECK(camera.get_kind() == c_xni_camera::KIND_OWN);
    NiCamera* engine = camera.get_camera();
    REQUIRE(engine);
    const NiFrustum& f = engine->GetViewFrustum();
    CHECK(f.m_fLeft == -0.25f);
    CHECK(f.m_fRight == 0.25f);
    CHECK(f.m_fTop == 0.25f);
    CHECK(f.m_fBottom == -0.25f);
    CHECK(f.m_fNear == 1.0f);
    CHECK(f.m_fFar == 1000.0f);
    CHECK(engine->GetViewPort() == NiFloatRect());
    CHECK(engine->GetScene() == app.m_root);
    CHECK(engine->GetRenderer() == app.m_renderer);

    // The vertical values are turned over on the way in: 0.0 from the top becomes top 1 - 0 = 1,
    // and 0.5 becomes bottom 1 - 0.5 = 0.5. The horizontal ones pass through unchanged.
    REQUIRE(camera.create_dynamic(0.5f, 0.0f, 1.0f, 0.5f) == 0);
    const NiFloatRect& port = camera.get_camera()->GetViewPort();
    CHECK(port.m_fLeft == 0.5f);
    CHECK(port.m_fRight == 1.0f);
    CHECK(port.m_fTop == 1.0f);
    CHECK(port.m_fBottom == 0.5f);

    // Without the application's services a camera draws no scene with no renderer.
    c_xni_camera alone;
    REQUIRE(alone.init() == 0);
    CHECK(alone.get_camera()->GetScene() == nullptr);
    CHECK(alone.get_camera()->GetRenderer() == nullptr);
}

TEST_CASE("camera: position waits for the place step; frames run only while active")
{
    FakeCameraApp app;
    c_xni_camera camera;
    camera.set_services(app.services());
    // Before init there is no engine camera to work on, so both calls fail instead of quietly
    // doing nothing.
    CHECK(camera.frame(0x70) == 10000);
    CHECK(camera.clear_viewport(4) == 10000);
    REQUIRE(camera.init() == 0);

    camera.set_position(NiPoint3(0.0f, -10.0f, 0.0f));
    // Setting the target also places the engine camera at once. From (0, -10, 0) to the origin the
    // direction is (0, 10, 0) / 10, hence y = 1.
    CHECK(camera.set_target(NiPoint3(0.0f, 0.0f, 0.0f)) == 0);
    CHECK(camera.get_direction().y == doctest::Approx(1.0f));
    CHECK(camera.get_up().z == doctest::Approx(1.0f));
    CHECK(camera.get_camera()->GetWorldTranslate().y == doctest::Approx(-10.0f));

    // A new position is merely stored; the engine camera stays at -10 until a frame includes
    // FRAME_PLACE.
    camera.set_position(NiPoint3(0.0f, -20.0f, 0.0f));
    app.m_renderer->Clear();
    CHECK(camera.frame(c_xni_camera::FRAME_RENDER) == 0);
    CHECK(camera.get_camera()->GetWorldTranslate().y == doctest::Approx(-10.0f)); // the old place
    CHECK(Count(app.m_renderer->m_kLog, "SetCameraData") == 1);
    CHECK(camera.frame(c_xni_camera::FRAME_PLACE | c_xni_camera::FRAME_RENDER) == 0);
    CHECK(camera.get_camera()->GetWorldTranslate().y == doctest::Approx(-20.0f));

    app.m_renderer->Clear();
    CHECK(camera.frame(0x70) == 0);
    CHECK(Count(app.m_renderer->m_kLog, "ClearBuffer 5") == 1);
    CHECK(Count(app.m_renderer->m_kLog, "DisplayFrame") == 1);

    app.m_active = false;
    app.m_renderer->Clear();
    // An inactive application is no failure: the frame answers 0 and sends nothing to the
    // renderer, so the return value alone does not tell a skipped frame from a drawn one.
    CHECK(camera.frame(0x78) == 0);
    CHECK(app.m_renderer->m_kLog.empty());
    CHECK(camera.clear_viewport(4) == 0); // clearing by itself ignores the activity
    CHECK(Count(app.m_renderer->m_kLog, "ClearBuffer 4") == 1);
}

TEST_CASE("camera: release keeps an adopted camera, drops its own; decals in layer 18")
{
    FakeCameraApp app;
    c_xni_camera camera;
    camera.set_services(app.services());
    // With nothing initialised, a plain release answers 0, while a forced one goes through and
    // answers 1.
    CHECK(camera.release(0) == 0);
    CHECK(camera.release(1) == 1);

    // This reference keeps the adopted camera alive throughout, so the pointer comparisons below
    // cannot be fooled by a new camera allocated at the same address.
    NiPointer<NiCamera> loaded = new NiCamera;
    loaded->SetRenderer(app.m_renderer);
    REQUIRE(camera.adopt(loaded) == 0);
    CHECK(camera.get_kind() == c_xni_camera::KIND_ADOPTED);
    CHECK(camera.release(0) == 1);
    CHECK(camera.get_camera() == loaded); // kept until the next create
    // The adopted camera loses its renderer on release although the pointer to it is kept.
    CHECK(loaded->GetRenderer() == nullptr);

    REQUIRE(camera.adopt(nullptr) == 0); // none: a camera of its own
    CHECK(camera.get_kind() == c_xni_camera::KIND_OWN);
    CHECK(camera.get_camera() != loaded);
    CHECK(camera.release(0) == 1);
    CHECK(camera.get_camera() == nullptr);

    xni_texture_slots slots;
    c_xni_decal decal;
    REQUIRE(decal.init(0, 0, 10, 10, slots) == 0);
    // The camera was released above, so the decal is refused. The answer is still 0; the refusal
    // shows in the error log and in the empty screen.
    CHECK(camera.add_decal(&decal) == 0);
    CHECK(app.m_screen.polygon_count() == 0);
    CHECK(LogHolds("xni_error.txt", "Not Adding decal"));
    REQUIRE(camera.init() == 0);
    CHECK(camera.add_decal(&decal) == 0);
    CHECK(app.m_screen.layer_of(decal.get_polygon()) == 18);
    CHECK(&decal.get_screen() == &app.m_screen); // it lies on the screen it joined
    CHECK(camera.remove_decal(&decal) == 0);
    CHECK(app.m_screen.polygon_count() == 0);
}

TEST_CASE("camera: a sphere wholly outside one frustum plane is outside")
{
    FakeCameraApp app;
    c_xni_camera camera;
    camera.set_services(app.services());
    REQUIRE(camera.init() == 0);
    camera.set_position(NiPoint3(0.0f, 0.0f, 0.0f));
    camera.set_target(NiPoint3(0.0f, 10.0f, 0.0f)); // looking along +y
    // The standard frustum reaches 0.25 sideways per unit of depth, so at y = 50 the right plane
    // lies at x = 12.5. A centre at 14 is about 1.5 outside it, less than its radius of 5, so the
    // sphere still crosses. A centre at 100 is some 85 outside and is rejected.
    const struct
    {
        NiPoint3 centre;
        float radius;
        bool outside;
    } cases[] = {
        {NiPoint3(0.0f, 50.0f, 0.0f), 1.0f, false},   // ahead
        {NiPoint3(0.0f, -50.0f, 0.0f), 1.0f, true},   // behind
        {NiPoint3(0.0f, 2000.0f, 0.0f), 10.0f, true}, // beyond the far plane
        {NiPoint3(100.0f, 50.0f, 0.0f), 5.0f, true},  // far to the right
        {NiPoint3(14.0f, 50.0f, 0.0f), 5.0f, false},  // across the right plane
        {NiPoint3(0.0f, 0.5f, 0.0f), 1.0f, false},    // across the near plane
    };
    for (const auto& c : cases)
    {
        CAPTURE(c.centre.x);
        CAPTURE(c.centre.y);
        NiBound bound;
        bound.SetCenterAndRadius(c.centre, c.radius);
        CHECK(xni_bound_outside_frustum(camera.get_camera(), bound) == c.outside);
    }
}

TEST_CASE("window camera: texture size by detail level, failures answered as failures")
{
    FakeCameraApp app;
    NiPointer<NiNode> model = new NiNode;
    // Detail 8 gives a side of 2 to the power 8 = 256. Details 3 and 4 both end at 16 with the
    // upgrade logged.
    const struct
    {
        unsigned int detail;
        unsigned int side;
        bool warning;
    } sizes[] = {{3, 16, true}, {4, 16, true}, {8, 256, false}};
    for (const auto& c : sizes)
    {
        CAPTURE(c.detail);
        // Without this, the warning logged for an earlier row could still be found when the last
        // row expects none.
        std::remove("xni_debug.txt");
        c_xni_wnd_camera window;
        window.set_services(app.services());
        REQUIRE(window.create(10, 20, 64, 64, model, app.m_renderer, c.detail, 0, 0) == 0);
        CHECK(window.is_initialized());
        REQUIRE(window.get_texture());
        CHECK(window.get_texture()->GetWidth() == c.side);
        CHECK(window.get_texture()->GetHeight() == c.side);
        CHECK(LogHolds("xni_debug.txt", "camera's detail level upgraded") == c.warning);
        // A window camera draws the model it was given, not the application's scene root.
        CHECK(window.get_camera().get_camera()->GetScene() == model);
        CHECK(window.get_camera().get_camera()->GetRenderer() == app.m_renderer);
    }

    c_xni_wnd_camera window;

    window.set_services(app.services());
    // A null model or a null renderer is refused, but by then the inner camera has been made. Its
    // state therefore says nothing about whether the window camera is usable.
    CHECK(window.create(0, 0, 8, 8, nullptr, app.m_renderer, 8, 0, 0) == 10000);
    CHECK(window.create(0, 0, 8, 8, model, nullptr, 8, 0, 0) == 10000);
    CHECK(window.get_camera().is_initialized()); // the inner camera it made stays
    CHECK_FALSE(window.is_initialized());

    // The renderer cannot make the off-screen texture: a failure, and nothing to render.
    app.m_renderer->m_bTextureDataOk = false;
    CHECK(window.create(0, 0, 8, 8, model, app.m_renderer, 8, 0, 1) == 10000);
    CHECK_FALSE(window.is_initialized());
    CHECK(window.get_texture() == nullptr);
    CHECK(app.m_screen.polygon_count() == 0);
    CHECK(window.render(0.0f) == 10000);
    CHECK(LogHolds("xni_error.txt", "Cannot create offscreen framebuffer"));
}

TEST_CASE("window camera: shown once in the main camera's layer, renders into its texture")
{
    FakeCameraApp app;
    // The window's decal goes through the main camera, and a camera that is not initialised adds
    // no decal.
    REQUIRE(app.m_main.init() == 0);
    NiPointer<NiNode> model = new NiNode;
    {
        // The inner block ends the window's life before the list is walked again at the end of the
        // test.
        c_xni_wnd_camera window;
        window.set_services(app.services());
        bool listed = false;
        // Construction alone puts the window camera in the shared list; create has not been called
        // yet.
        for (NiIntrusiveNode* node = c_xni_wnd_camera::get_list().GetHead(); node; node = node->m_pkNext)
            listed |= c_xni_wnd_camera::from_link(node) == &window;
        CHECK(listed);

        REQUIRE(window.create(0, 0, 32, 32, model, app.m_renderer, 5, 1, 1) == 0);
        CHECK(window.is_shown());
        CHECK(app.m_screen.layer_of(window.get_decal().get_polygon()) == 18);
        // Showing what is already shown must not add the decal a second time, so the polygon count
        // stays at 1.
        window.set_shown(1);
        CHECK(app.m_screen.polygon_count() == 1);

        app.m_renderer->Clear();
        CHECK(window.render(0.5f) == 0);
        const std::vector<std::string>& log = app.m_renderer->m_kLog;
        REQUIRE(Count(log, "ApplyRenderTarget texture") == 1);
        CHECK(Count(log, "ClearBuffer 5") == 1);
        CHECK(Count(log, "DisplayFrame") == 1);
        CHECK(Count(log, "ApplyRenderTarget back buffer") == 1); // popped again
        // The texture has to be the target before anything is displayed, or the model would be
        // drawn into the back buffer.
        CHECK(std::find(log.begin(), log.end(), "ApplyRenderTarget texture") <
              std::find(log.begin(), log.end(), "DisplayFrame"));
        CHECK(app.m_renderer->GetRenderTarget() == nullptr);

        app.m_active = false;
        app.m_renderer->Clear();
        // As with a plain camera, inactivity answers 0 with no drawing, unlike the 10000 given
        // when creation failed.
        CHECK(window.render(0.5f) == 0);
        CHECK(app.m_renderer->m_kLog.empty());
        app.m_active = true;

        window.set_shown(0);
        CHECK(app.m_screen.polygon_count() == 0);
        // Shown again on purpose, so that release has a polygon to take off the screen.
        window.set_shown(1);
        CHECK(window.release(0) == 1);
        CHECK(app.m_screen.polygon_count() == 0); // a released window camera leaves the screen
        CHECK(window.get_renderer() == nullptr);
    }
    // Follows the links once the window has been destroyed; an empty list ends the loop at once.
    for (NiIntrusiveNode* node = c_xni_wnd_camera::get_list().GetHead(); node; node = node->m_pkNext)
        CHECK(c_xni_wnd_camera::from_link(node) != nullptr);
}
