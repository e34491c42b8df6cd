// The last steps of the application's release: the renderer references other objects still
// hold are dropped, and every scene graph still alive is taken apart, so the renderer and the
// scene objects can go.
#include "libs/client/app/c_xni_app.h"

#include "libs/client/engines/camera/c_xni_wnd_camera.h"
#include "libs/client/engines/shadows/c_xni_shadow_object.h"
#include "libs/engine/core/object/NiObject.h"
#include "libs/foundation/platform/PlatformProcess.h"

#include <cstdio>

namespace
{
int renderer_references(NiRenderer* renderer)
{
    return renderer ? int(renderer->GetRefCount()) : 0;
}

void report_change(const char* format, int before, int after)
{
    char line[160];
    std::snprintf(line, sizeof(line), format, before, after);
    KvPlatform::DebuggerOutput(line);
}

// Children first, depth first, then the child itself leaves its parent.
void detach_children(NiNode* node)
{
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiAVObject* child = node->GetAt(i);
        if (!child)
            continue;
        if (NiNode* inner = NiDynamicCast<NiNode>(child))
            detach_children(inner);
        node->DetachChildAt(i);
    }
}

NiNode* topmost(NiAVObject* object)
{
    NiAVObject* top = object;
    while (top->GetParent())
        top = top->GetParent();
    return NiDynamicCast<NiNode>(top);
}
} // namespace

void c_xni_app::drop_renderer_references()
{
    NiRenderer* renderer = m_spRenderer;
    int before = renderer_references(renderer);
    for (NiIntrusiveNode* link = NiCamera::GetCameraList().GetHead(); link; link = link->m_pkNext)
    {
        NiCamera* camera = NiCamera::FromCameraLink(link);
        camera->SetRenderer(nullptr);
        camera->SetScene(nullptr);
    }
    report_change("NiCamera: m_spRenderer->GetRefCount() went from %d to %d\r\n", before,
                  renderer_references(renderer));

    before = renderer_references(renderer);
    for (c_xni_shadow_object* shadow = c_xni_shadow_object::first(); shadow; shadow = shadow->next())
        shadow->drop_renderer();
    report_change("c_xni_shadow_object: m_spRenderer->GetRefCount() went from %d to %d\r\n", before,
                  renderer_references(renderer));

    before = renderer_references(renderer);
    for (NiIntrusiveNode* link = c_xni_wnd_camera::get_list().GetHead(); link; link = link->m_pkNext)
        c_xni_wnd_camera::from_link(link)->drop_renderer();
    report_change("c_xni_wnd_camera: m_spRenderer->GetRefCount() went from %d to %d\r\n", before,
                  renderer_references(renderer));
}

void c_xni_app::break_scene_graphs()
{
    const int before = NiRefObject::GetTotalObjectCount();
    // The roots are held while they are taken apart: detaching may free what the walk
    // would visit next.
    NiTArray<NiPointer<NiNode>> roots(8, 8);
    for (NiIntrusiveNode* link = LiveObjectList.GetHead(); link; link = link->m_pkNext)
    {
        NiAVObject* object = NiDynamicCast<NiAVObject>(NiObject::FromLiveLink(link));
        if (!object)
            continue;
        NiNode* root = topmost(object);
        if (root)
            roots.Add(root);
    }
    for (unsigned int i = 0; i < roots.GetSize(); ++i)
    {
        NiNode* root = roots.GetAt(i);
        if (root)
            detach_children(root);
    }
    report_change("NiRefObject::GetTotalObjectCount()() went from %d to %d\r\n", before,
                  NiRefObject::GetTotalObjectCount());
}
