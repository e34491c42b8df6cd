/*
 * Brackets the drawing of one frame through one camera. Bit 0 of m_flags carries the state between
 * the calls: draw begins the pass if nobody has, and the destructor ends one left open. Without a
 * camera or its renderer begin leaves the bit clear and draw shows nothing.
 */
#include "libs/client/engines/scene/xni_render_pass.h"

#include "libs/client/engines/xni_services.h"
#include "libs/client/engines/scene/xni_scene_app.h"

xni_render_pass::xni_render_pass(NiCamera* camera, const xni_services* services)
    : m_camera(camera)
    , m_services(services)
{
}

xni_render_pass::~xni_render_pass()
{
    // This must come before the pointers are cleared, because end needs the camera and the saved
    // accumulator.
    if (is_active())
        end();
    m_saved = nullptr;
    m_active = nullptr;
    m_camera = nullptr;
}

bool xni_render_pass::begin()
{
    if (is_active())
        return false;
    NiRenderer* renderer = m_camera ? m_camera->GetRenderer() : nullptr;
    if (!renderer)
        return false;
    renderer->SetCameraData(m_camera->GetWorldTranslate(), m_camera->GetWorldDirection(),
                            m_camera->GetWorldUpVector(), m_camera->GetWorldRightVector(),
                            m_camera->GetViewFrustum(), m_camera->GetViewPort());
    renderer->BeginFrame();
    m_saved = renderer->GetAccumulator();
    m_active = m_saved;
    if (m_active && !m_active->StartAccumulating(m_camera))
    {
        // It collects for another camera already.
        renderer->SetAccumulator(nullptr);
        // The pass goes on without an accumulator. End then finds none to finish, and still puts
        // m_saved back.
        m_active = nullptr;
    }
    m_flags |= 1u;
    return true;
}

void xni_render_pass::draw(NiAVObject* scene)
{
    if (!is_active())
        begin();
    // While the application is inactive the scene is skipped, yet the frame is still begun and
    // ended as a pair.
    if (scene && m_camera && m_camera->GetRenderer() && xni_scene_app_of(m_services).is_active())
        scene->CullAndDisplay(m_camera);
}

void xni_render_pass::end()
{
    if (!is_active())
        return;
    NiRenderer* renderer = m_camera ? m_camera->GetRenderer() : nullptr;
    if (renderer)
    {
        if (NiAccumulator* accumulator = renderer->GetAccumulator())
            accumulator->FinishAccumulating();
        renderer->SetAccumulator(m_saved);
        if (xni_scene_app_of(m_services).is_active())
        {
            // Screen polygons and textures are drawn after the collected geometry and before the
            // frame is closed.
            m_camera->DrawScreenPolygons();
            m_camera->DrawScreenTextures();
        }
        renderer->EndFrame();
    }
    m_flags &= ~1u;
}
