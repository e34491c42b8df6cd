/*
 * Wraps one NiCamera so that callers can create or adopt a camera, aim it and draw frames with it.
 * On success create_dynamic and adopt set state to 1, which the aiming, clearing, frame and decal
 * methods test before they act. set_position only stores the eye point; set_target or a placing
 * frame hands it to the engine through apply_view. A new camera takes its scene root and renderer
 * from the application's services, so set_services has to come before init.
 */
#include "libs/client/engines/camera/c_xni_camera.h"

#include "libs/client/engines/xni_services.h"
#include "libs/client/engines/camera/xni_camera_app.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/screen/xni_screen.h"
#include "libs/engine/core/scene/NiNode.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

namespace
{
const char* const XNI_CAMERA_SOURCE = "Engines/Xni_camera";

// The engine camera's limits: the far plane at most this many near distances away, and
// never nearer than the minimum.
const float kMaxFarNearRatio = 10000.0f;
const float kMinNearDistance = 0.1f;

// A zero-length vector comes back unchanged, which avoids a division by zero; (0, 3, 4) has length
// 5 and gives (0, 0.6, 0.8).
NiPoint3 unit(const NiPoint3& v)
{
    float length = v.Length();
    return length > 0.0f ? NiPoint3(v.x / length, v.y / length, v.z / length) : v;
}
} // namespace

// The kind starts as adopted because no camera has been made yet; only create_dynamic changes it
// to KIND_OWN.
c_xni_camera::c_xni_camera()
    : m_name("c_xni_camera")
    , m_kind(KIND_ADOPTED)
    , m_position(5.0f, 5.0f, 5.0f)
    , m_direction(0.0f, 0.0f, 1.0f)
    , m_up(0.0f, 1.0f, 0.0f)
    , m_right(0.0f, 0.0f, 0.0f)
    , m_target(0.0f, 0.0f, 0.0f)
    , m_clear_flags(5)
{
    name = "c_xni_camera";
}

c_xni_camera::~c_xni_camera()
{
    release(0);
}

int c_xni_camera::init()
{
    return create_dynamic(0.0f, 0.0f, 1.0f, 1.0f);
}

int c_xni_camera::create_dynamic(float left, float top, float right, float bottom)
{
    debug_msg("Creating Dynamic allocated camera\n");
    m_camera = new (std::nothrow) NiCamera;
    if (!m_camera)
    {
        error_msg(" %s(%d) : error : not enough memory for camera\n", XNI_CAMERA_SOURCE, __LINE__);
        return 2000;
    }

    NiFrustum frustum;
    frustum.m_fLeft = -0.25f;
    frustum.m_fRight = 0.25f;
    frustum.m_fTop = 0.25f;
    frustum.m_fBottom = -0.25f;
    frustum.m_fFar = 1000.0f;
    // The near distance is raised to satisfy both limits. With a far plane of 1000 the ratio asks
    // for at least 1000 / 10000 = 0.1, so 1.0 passes both tests unchanged; a far plane of 20000
    // would raise it to 2.0.
    float near_distance = 1.0f;
    if (near_distance < frustum.m_fFar / kMaxFarNearRatio)
        near_distance = frustum.m_fFar / kMaxFarNearRatio;
    if (near_distance < kMinNearDistance)
        near_distance = kMinNearDistance;
    frustum.m_fNear = near_distance;
    m_camera->SetViewFrustum(frustum);
    m_camera->InvalidateScreenPolygons();

    NiFloatRect port;
    port.m_fLeft = left;
    port.m_fRight = right;
    // The engine's viewport counts y from the bottom, the parameters from the top, so both edges
    // are flipped: top 0.25 and bottom 0.75 become 0.75 and 0.25.
    port.m_fTop = 1.0f - top;
    port.m_fBottom = 1.0f - bottom;
    m_camera->SetViewPort(port);

    xni_camera_app& app = xni_camera_app_of(m_services);
    m_camera->SetScene(app.get_scene_root());
    m_camera->SetRenderer(app.get_renderer());
    m_camera->Update(0.0f, true);

    m_kind = KIND_OWN;
    debug_msg("Camera init ok (%x)\n", KIND_OWN);
    state = 1;
    return 0;
}

// An adopted camera keeps its own frustum, viewport, scene and renderer. Without a camera the
// result is that of init, so it can be 2000 and the kind becomes KIND_OWN.
int c_xni_camera::adopt(NiCamera* camera)
{
    if (!camera)
        return init();
    m_camera = camera;
    m_kind = KIND_ADOPTED;
    state = 1;
    return 0;
}

// Both kinds of camera are detached from scene and renderer, but only an own camera is let go
// here. An adopted one stays in m_camera until it is replaced or the wrapper is destroyed. Returns
// 0 when there was nothing to release and force is not set.
int c_xni_camera::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    debug_msg("Releasing Camera %x=?=%x\n", m_kind, KIND_OWN);
    if (m_camera)
    {
        m_camera->SetScene(nullptr);
        m_camera->SetRenderer(nullptr);
    }
    if (m_kind == KIND_OWN && m_camera)
    {
        debug_msg("Releasing camera <%s>\n", m_name.get() ? m_name.get() : "<string not initialized>");
        m_kind = KIND_ADOPTED;
        m_camera = nullptr;
    }
    state = 0;
    return 1;
}

int c_xni_camera::set_scene(NiNode* root)
{
    if (m_camera)
    {
        debug_msg("Setting scene\n");
        m_camera->SetScene(root);
    }
    return 0;
}

int c_xni_camera::set_position(const NiPoint3& position)
{
    m_position = position;
    return 0;
}

// Call set_position first, since the view is built from the stored eye point. Without an
// initialised camera the target is not stored, yet the answer is still 0.
int c_xni_camera::set_target(const NiPoint3& target)
{
    if (!is_initialized() || !m_camera)
        return 0;
    m_target = target;
    apply_view();
    read_view_vectors();
    return 0;
}

// The first update brings the camera's world position up to date, because the look-at works from
// that position; the second carries the new rotation into the world transform. Callers must have
// checked m_camera.
void c_xni_camera::apply_view()
{
    m_camera->SetTranslate(m_position);
    m_camera->UpdateDownward(0.0f, false);
    m_camera->LookAtWorldPoint(m_target, NiPoint3(0.0f, 0.0f, 1.0f));
    m_camera->UpdateDownward(0.0f, false);
}

// Reads the world transform, so it gives current vectors only after apply_view.
void c_xni_camera::read_view_vectors()
{
    m_direction = unit(m_camera->GetWorldDirection());
    m_up = unit(m_camera->GetWorldUpVector());
    m_right = unit(m_camera->GetWorldRightVector());
}

int c_xni_camera::clear_viewport(int flags)
{
    if (!is_initialized() || !m_camera)
    {
        debug_msg(" %s(%d) : warning : Camera not initialized\n", XNI_CAMERA_SOURCE, __LINE__);
        return kFailure;
    }
    m_camera->ClearViewport(unsigned(flags));
    return 0;
}

// The steps run as place, clear, render, show, whatever the values of their bits. For example 0x78
// runs all four, while 0x18 places and renders without clearing or showing.
int c_xni_camera::frame(int flags)
{
    if (!is_initialized() || !m_camera)
    {
        debug_msg(" %s(%d) : warning : Camera not initialized\n", XNI_CAMERA_SOURCE, __LINE__);
        return kFailure;
    }
    // Placing happens even while the application is inactive. It does not refresh the stored view
    // vectors; only set_target does.
    if (flags & FRAME_PLACE)
        apply_view();
    if (!xni_camera_app_of(m_services).is_active())
        return 0;
    if (flags & FRAME_CLEAR)
        m_camera->ClearViewport(unsigned(m_clear_flags));
    if (flags & FRAME_RENDER)
        m_camera->Render();
    if (flags & FRAME_SHOW)
        m_camera->DisplayFrame();
    return 0;
}

int c_xni_camera::add_decal(c_xni_decal* decal)
{
    if (!is_initialized())
    {
        error_msg("Not Adding decal\n");
        return 0;
    }
    if (!decal || !decal->is_initialized() || !decal->get_polygon())
        return kFailure;
    // The decal lies on the screen whose layer it joins.
    xni_screen& screen = xni_screen_of(m_services);
    decal->set_screen(&screen);
    screen.add_to_layer(DECAL_LAYER, decal->get_polygon());
    return 0;
}

// The screen knows the decal by its polygon, so removal has to happen while the decal still has
// it.
int c_xni_camera::remove_decal(c_xni_decal* decal)
{
    if (!is_initialized())
        return 0;
    if (!decal || !decal->get_polygon())
        return kFailure;
    xni_screen_of(m_services).remove_from_layers(decal->get_polygon());
    return 0;
}

// A sphere near a corner of the frustum can be outside without lying wholly behind a single plane,
// so false means "perhaps visible". Without a camera nothing is reported as outside.
bool xni_bound_outside_frustum(const NiCamera* camera, const NiBound& bound)
{
    if (!camera)
        return false;
    for (unsigned int plane = 0; plane < NiCamera::MAX_PLANES; ++plane)
        if (bound.WhichSide(camera->GetPlane(plane)) == NiBound::NEGATIVE_SIDE)
            return true;
    return false;
}
