/*
 * Loads a scene file to one root node, gathers the cameras below it and hands them a renderer and
 * a scene. The calls build on each other: Load sets the root and brings its world transforms up to
 * date, CollectCameras walks that root and copies those transforms, and BindCameras works on the
 * collected list. Clear drops the root but leaves the list of cameras, which lasts until the
 * destructor.
 */
#include "libs/client/engines/scene/NiCameraScene.h"

#include "libs/client/engines/scene/xni_clone_cache.h"
#include "libs/engine/core/stream/NiStream.h"

NiCameraEx::NiCameraEx(NiCamera* camera)
    : m_spCamera(camera)
    , m_worldRotate(camera->GetWorldRotate())
    , m_worldTranslate(camera->GetWorldTranslate())
    , m_worldScale(camera->GetWorldScale())
{
}

NiCameraScene::~NiCameraScene()
{
    // Clear walks m_kCameras to unlink the cameras from the scene, so the list may be emptied only
    // afterwards.
    Clear();
    m_kCameras.RemoveAll();
}

bool NiCameraScene::Load(const char* file_name, unsigned char use_clone_cache)
{
    xni_clone_cache* cache = use_clone_cache ? xni_get_clone_cache() : nullptr;
    NiNodePtr root = cache ? cache->get_node_clone(file_name) : nullptr;
    if (!root)
    {
        NiStream stream;
        // A failed read leaves the previous root in place, while a file whose first object is no
        // node replaces it with null.
        if (!file_name || !stream.LoadFile(file_name))
            return false;
        NiObject* first = stream.GetObjectCount() ? stream.GetObjectAt(0) : nullptr;
        root = NiDynamicCast<NiNode>(first);
        if (root && cache)
            cache->add_node(file_name, root);
    }
    m_spRoot = root;
    if (!m_spRoot)
        return false;
    m_spRoot->RefreshPropertyState();
    m_spRoot->RefreshEffectState();
    m_spRoot->Update(0.0f, true);
    return true;
}

unsigned int NiCameraScene::Collect(NiNode* node)
{
    unsigned int added = 0;
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiAVObject* child = node->GetAt(i);
        if (NiIsKindOf<NiCamera>(child))
        {
            m_kCameras.Add(new NiCameraEx(static_cast<NiCamera*>(child)));
            ++added;
        }
        else if (NiIsKindOf<NiNode>(child))
        {
            added += Collect(static_cast<NiNode*>(child));
        }
    }
    return added;
}

unsigned int NiCameraScene::CollectCameras()
{
    return m_spRoot ? Collect(m_spRoot) : 0;
}

void NiCameraScene::BindCameras(NiRenderer* renderer, NiNode* root)
{
    for (unsigned int i = 0; i < m_kCameras.GetSize(); ++i)
    {
        NiCameraEx* entry = m_kCameras.GetAt(i);
        if (!entry || !entry->m_spCamera)
            continue;
        entry->m_spCamera->SetRenderer(renderer);
        entry->m_spCamera->SetScene(root);
        // Without a root the cameras lose their scene but keep their near and far planes.
        if (root)
            entry->m_spCamera->FitNearFarToBound(root->GetWorldBound());
    }
}

void NiCameraScene::Clear()
{
    for (unsigned int i = 0; i < m_kCameras.GetSize(); ++i)
        if (NiCameraEx* entry = m_kCameras.GetAt(i))
            if (entry->m_spCamera)
                entry->m_spCamera->SetScene(nullptr);
    m_spRoot = nullptr;
}
