/*
 * Renders a scene into an off-screen texture and shows the result through a screen decal. create
 * builds the inner camera, the texture and the decal in that order and sets state only when all
 * three are ready; render then redraws the texture on each call. set_shown puts the decal into the
 * main camera's layer or takes it out, and release undoes the whole. set_services must come before
 * create, because the inner camera and set_shown both read the services.
 */
#include "libs/client/engines/camera/c_xni_wnd_camera.h"

#include "libs/client/engines/xni_services.h"
#include "libs/client/engines/camera/xni_camera_app.h"
#include "libs/engine/core/scene/NiNode.h"

#include "libs/foundation/system/QNVResult.h"

namespace
{
const char* const XNI_WND_CAMERA_SOURCE = "Engines/Xni_wnd_camera";
// The decal's texture flags: modulate, bilinear filter.
const unsigned int kTextureFlags = 272;
// Larger off-screen textures than 2^12 pixels a side are not asked of the renderer.
const unsigned int kMaxDetailLevel = 12;
} // namespace

NiIntrusiveList& c_xni_wnd_camera::get_list()
{
    // Process-wide: the register of live window cameras the renderer walks; lives as long as
    // the process.
    static NiIntrusiveList* list = new NiIntrusiveList;
    // The list is never deleted, so a window camera destroyed late in process exit can still
    // unlink itself.
    return *list;
}

c_xni_wnd_camera* c_xni_wnd_camera::from_link(NiIntrusiveNode* node)
{
    return NiIntrusiveOwnerNode<c_xni_wnd_camera>::OwnerOf(node);
}

c_xni_wnd_camera::c_xni_wnd_camera()
    : m_background(1.0f, 1.0f, 1.0f)
    , m_shown(0)
{
    name = "c_xni_wnd_camera";
    // The owner is set before the link joins the list, so from_link finds it for any listed node.
    m_link.m_pkOwner = this;
    get_list().PushBack(&m_link);
}

c_xni_wnd_camera::~c_xni_wnd_camera()
{
    release(0);
    get_list().Unlink(&m_link);
}

void c_xni_wnd_camera::set_services(const xni_services* services)
{
    m_services = services;
    m_camera.set_services(services);
    m_decal.set_screen(services ? services->screen : nullptr);
}

int c_xni_wnd_camera::create(int x, int y, int width, int height, NiNode* scene, NiRenderer* renderer,
                             unsigned int detail, unsigned char alpha, unsigned char show)
{
    if (!scene)
    {
        error_msg(" %s(%d) : error : illegal NULL scene node ptr\n", XNI_WND_CAMERA_SOURCE, __LINE__);
        return kFailure;
    }
    // Levels 0 to 4 all end as 4, which gives a texture of at least 16 x 16 pixels.
    if (detail <= MIN_DETAIL_LEVEL)
    {
        debug_msg(" %s(%d) : warning : camera's detail level upgraded, was %u will be %u\n",
                  XNI_WND_CAMERA_SOURCE, __LINE__, detail, MIN_DETAIL_LEVEL);
        detail = MIN_DETAIL_LEVEL;
    }
    m_camera.init();

    m_spRenderer = renderer;
    if (!renderer)
    {
        error_msg(" %s(%d) : error : NULL renderer ptr\n", XNI_WND_CAMERA_SOURCE, __LINE__);
        return kFailure;
    }
    // init gave the inner camera the application's renderer; the one passed to create replaces it.
    if (NiCamera* camera = m_camera.get_camera())
        camera->SetRenderer(renderer);

    NiTextureFormatPrefs prefs;
    prefs.m_ePixelLayout = renderer->GetColorDepth() == 16 ? NiTextureFormatPrefs::HIGH_COLOR_16
                                                           : NiTextureFormatPrefs::TRUE_COLOR_32;
    prefs.m_eMipMapped = NiTextureFormatPrefs::MIP_DEFAULT;
    prefs.m_eAlphaFormat = alpha ? NiTextureFormatPrefs::BINARY : NiTextureFormatPrefs::ALPHA_DEFAULT;

    // Level 8 gives 256 pixels a side. The cap keeps the shift within the width of the integer; a
    // level above 12 gets no texture at all and create fails.
    unsigned int side = 1u << (detail < kMaxDetailLevel ? detail : kMaxDetailLevel);
    m_texture = detail <= kMaxDetailLevel ? NiRenderedTexture::Create(side, side, renderer, prefs) : nullptr;
    if (!m_texture)
    {
        // Reported as a failure: without its texture the window camera cannot show anything.
        error_msg(" %s(%d) : Cannot create offscreen framebuffer\n", XNI_WND_CAMERA_SOURCE, __LINE__);
        return kFailure;
    }

    // The decal is set up without textures first and receives the off-screen texture once its own
    // initialisation has succeeded.
    xni_texture_slots empty;
    if (m_decal.init(x, y, width, height, empty) != 0)
    {
        error_msg(" %s(%d) : failed to initialize decal(s)\n", XNI_WND_CAMERA_SOURCE, __LINE__);
        m_texture = nullptr;
        return kFailure;
    }
    xni_texture_slots slots;
    slots.m_spare = 1;
    m_decal.set_ni_texture(m_texture, kTextureFlags, slots);

    m_scene = scene;
    m_camera.set_scene(scene);
    state = 1;
    // Showing comes last because add_decal refuses a decal that is not initialised or has no
    // polygon.
    if (show)
        set_shown(1);
    return 0;
}

int c_xni_wnd_camera::render(float time)
{
    if (!is_initialized())
        return kFailure;
    // After drop_renderer the window camera still counts as initialised, so render does nothing
    // and reports success.
    if (!m_spRenderer || !m_texture)
        return 0;
    NiCamera* camera = m_camera.get_camera();
    if (!camera)
        return kFailure;
    if (!xni_camera_app_of(m_services).is_active())
        return 0;
    if (m_shown)
        m_decal.draw();
    camera->Update(time, true);

    // Target and background colour must be in place before the clear, which uses both. The two
    // pops restore the renderer's earlier state, so no return may be added between the pushes and
    // the pops.
    m_spRenderer->PushRenderTarget(m_texture);
    m_spRenderer->PushBackgroundColor(m_background);
    camera->ClearViewport(5);
    camera->Render();
    camera->DisplayFrame();
    m_spRenderer->PopRenderTarget();
    m_spRenderer->PopBackgroundColor();
    return 0;
}

// The old camera is released first so that it loses its scene and renderer. The scene given to
// create is not passed on to the new camera here.
int c_xni_wnd_camera::set_camera(NiCamera* camera)
{
    m_camera.release(0);
    return m_camera.adopt(camera);
}

int c_xni_wnd_camera::set_shown(int shown)
{
    // Compares only zero against non-zero, so asking twice for the same state does not add or
    // remove the decal again.
    if ((shown != 0) == (m_shown != 0))
        return 0;
    // The flag is stored even when there is no main camera to hold the decal.
    m_shown = shown;
    c_xni_camera* main_camera = xni_camera_app_of(m_services).get_main_camera();
    if (!main_camera)
        return 0;
    if (shown)
        main_camera->add_decal(&m_decal);
    else
        main_camera->remove_decal(&m_decal);
    return 0;
}

int c_xni_wnd_camera::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    debug_msg("Releasing wnd camera\n");
    // A released window camera leaves the screen: its decal would stay there frozen.
    set_shown(0);
    m_scene = nullptr;
    m_texture = nullptr;
    m_spRenderer = nullptr;
    // The decal is released only after set_shown(0), because remove_decal needs its polygon to
    // find it on the screen.
    m_decal.release(0);
    m_camera.release(0);
    state = 0;
    return 1;
}
