/*
 * Keeps one root node of 3D content from creation to release and passes calls on it through to the
 * engine. load reads a file, optionally picks its camera, and hangs the root into a scene;
 * create_empty makes a bare node instead. One object can serve as the private scene of another:
 * the child calls add_node on it when hung and remove_node when released, so the private scene
 * must still exist then. state becomes 1 only at the end of a successful create_empty or load;
 * some methods check it, others just m_root.
 */
#include "libs/client/engines/scene/c_m3d_object.h"

#include "libs/client/engines/xni_services.h"
#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/client/engines/scene/c_xni_stream.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/scene/xni_scene_helpers.h"
#include "libs/engine/core/effects/NiLight.h"

#include "libs/foundation/system/QNVResult.h"

#include <cstdio>
#include <new>

#define M3D_OBJECT_SOURCE "Engines/m3d_object"

namespace
{
const float kMaxFarNearRatio = 10000.0f;
const float kMinNear = 0.1f;

// The first ancestor of the object that has a name.
NiAVObject* first_named_ancestor(NiAVObject* object)
{
    for (NiAVObject* at = object ? object->GetParent() : nullptr; at; at = at->GetParent())
        if (at->GetName())
            return at;
    return nullptr;
}
} // namespace

c_m3d_object::c_m3d_object()
{
    name = "c_m3d_object";
    set_uninitialized();
}

c_m3d_object::~c_m3d_object()
{
    // After a load that failed midway on a new object, release(0) returns at once because state
    // was never set, so the members are cleared here as well.
    release(0);
    m_target = nullptr;
    m_camera_node = nullptr;
    m_camera = nullptr;
    m_root = nullptr;
}

int c_m3d_object::create_empty(c_m3d_object* private_scene)
{
    m_root = new (std::nothrow) NiNode;
    if (!m_root)
    {
        error_msg(" %s(%d) : error : could not allocate object\n", M3D_OBJECT_SOURCE, __LINE__);
        return kFailure;
    }
    m_file_name.assign("generic object");
    m_root->Update(0.0f, true);
    m_root->RefreshPropertyState();
    if (private_scene)
    {
        debug_msg("Adding to private scene\n");
        m_private_scene = private_scene;
        private_scene->add_node(m_root);
    }
    else
    {
        debug_msg("Adding to Xni_app scene\n");
    }
    state = 1;
    return 0;
}

int c_m3d_object::load(c_m3d_object* private_scene, const char* path, unsigned int camera_mask,
                       const char* target_name, unsigned char use_cache)
{
    const char* shown = path ? path : "";
    c_xni_stream stream;
    if (stream.load(path, use_cache) != 0)
    {
        error_msg(" %s(%d) : error : could not open <%s>\n", M3D_OBJECT_SOURCE, __LINE__, shown);
        return kFailure;
    }
    m_root = stream.get_object(0);
    if (!m_root)
    {
        error_msg(" %s(%d) : error : could not open <%s>\n", M3D_OBJECT_SOURCE, __LINE__, shown);
        return kFailure;
    }

    const unsigned int cameras = stream.get_camera_count();
    // The mask is compared with the bits of the camera count: mask 1 matches a count of 1 (binary
    // 01) or 3 (binary 11) but not 2 (binary 10). Three cameras give index 2, another matching
    // count gives index 0.
    if (camera_mask & cameras)
    {
        m_camera = stream.get_camera(cameras == 3 ? 2 : 0);
        if (m_camera)
        {
            NiAVObject* named = first_named_ancestor(m_camera);
            m_camera->SetScene(m_root);
            m_camera->SetRenderer(xni_scene_app_of(m_services).get_renderer());
            NiFrustum frustum = m_camera->GetViewFrustum();
            // Near follows from far to limit the depth ratio, then is raised to at least 2: far
            // 5000 gives 0.5 and ends as 2, far 50000 gives 5 and stays.
            float near_plane = frustum.m_fFar / kMaxFarNearRatio;
            if (near_plane < kMinNear)
                near_plane = kMinNear;
            frustum.m_fNear = near_plane > 2.0f ? near_plane : 2.0f;
            m_camera->SetViewFrustum(frustum);
            m_camera->InvalidateScreenPolygons();

            const char* node_name = named ? named->GetName() : nullptr;
            // find_node works here although state is not yet 1, because it asks only for m_root;
            // find_object would answer null on a new object.
            m_camera_node = node_name ? find_node(node_name) : nullptr;
            if (!m_camera_node)
            {
                error_msg(" %s(%d) : error : camera node not found <%s>\n", M3D_OBJECT_SOURCE, __LINE__,
                          shown);
                return kFailure;
            }
            char target[200];
            // Without an explicit name the target is looked up as the camera node's name plus
            // ".Target", so Cam01 leads to Cam01.Target. A missing target is only a warning,
            // unlike a missing camera node, which fails the load.
            if (target_name)
                std::snprintf(target, sizeof(target), "%s", target_name);
            else
                std::snprintf(target, sizeof(target), "%s.Target", node_name);
            m_target = find_node(target);
            if (!m_target)
                debug_msg(" %s(%d) : warning : camera target not found <%s>\n", M3D_OBJECT_SOURCE, __LINE__,
                          shown);
        }
    }

    // m_root and the camera pointers hold their own references, so the objects outlast the stream.
    stream.release(0);
    m_file_name.assign(shown);
    m_root->Update(0.0f, true);
    m_root->RefreshPropertyState();
    m_root->RefreshEffectState();
    hang_root(private_scene, shown);
    state = 1;
    return 0;
}

void c_m3d_object::hang_root(c_m3d_object* private_scene, const char* path)
{
    if (private_scene)
    {
        if (private_scene->is_initialized())
        {
            const char* scene_name = private_scene->get_file_name();
            debug_msg("[%s]Adding to private scene [%s]\n", path,
                      scene_name && *scene_name ? scene_name : "<string not initialized>");
        }
        // release reads m_private_scene to decide which scene to detach from, so it has to match
        // the scene that receives the root.
        m_private_scene = private_scene;
        private_scene->add_node(m_root);
    }
    else
    {
        debug_msg("[%s]Adding to Xni App scene\n", path);
        xni_scene_app_of(m_services).add_node(m_root);
    }
}

int c_m3d_object::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    // Detaching comes first, while m_root and m_private_scene are still set; once they are
    // cleared, the node and its parent can no longer be found.
    if (m_root)
    {
        if (m_private_scene)
            m_private_scene->remove_node(m_root);
        else
            xni_scene_app_of(m_services).remove_node(m_root);
    }
    m_private_scene = nullptr;
    if (m_camera)
    {
        debug_msg("Releasing camera\n");
        // The camera was given the root as its scene, so that link is cut before both references
        // are dropped.
        m_camera->SetScene(nullptr);
        m_camera = nullptr;
    }
    if (m_camera_node)
    {
        debug_msg("Releasing node\n");
        m_camera_node = nullptr;
    }
    if (m_target)
    {
        debug_msg("Releasing target\n");
        m_target = nullptr;
    }
    debug_msg("Done\n");
    if (m_root)
    {
        debug_msg("Releasing object\n");
        m_root = nullptr;
        debug_msg("Done\n");
    }
    set_uninitialized();
    return 1;
}

NiNode* c_m3d_object::get_node() const
{
    return is_initialized() ? m_root.Get() : nullptr;
}

NiAVObject* c_m3d_object::find_node(const char* node_name) const
{
    return m_root ? xni_find_node_by_name(m_root, node_name) : nullptr;
}

NiAVObject* c_m3d_object::find_object(const char* object_name) const
{
    return is_initialized() && m_root ? xni_find_object_by_name(m_root, object_name) : nullptr;
}

int c_m3d_object::update(float time, unsigned char update_controllers)
{
    // Not being initialised counts as nothing to do (0), whereas an initialised object without a
    // root is a failure.
    if (!is_initialized())
        return 0;
    if (!m_root)
        return kFailure;
    m_root->Update(time, update_controllers != 0);
    return 0;
}

int c_m3d_object::set_visible(int visible)
{
    if (!m_root)
        return kFailure;
    m_root->SetAppCulled(visible == 0);
    return 0;
}

int c_m3d_object::is_hidden() const
{
    return m_root && m_root->GetAppCulled() ? 1 : 0;
}

int c_m3d_object::set_position(const NiPoint3& position)
{
    if (!m_root)
        return kFailure;
    // This is the local translation; world transforms follow at the next Update.
    m_root->SetTranslate(position);
    return 0;
}

NiPoint3 c_m3d_object::get_position() const
{
    return is_initialized() && m_root ? m_root->GetTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
}

int c_m3d_object::set_scale(float scale)
{
    if (!m_root)
        return kFailure;
    // The sign is dropped, so -2 sets a scale of 2.
    m_root->SetScale(scale < 0.0f ? -scale : scale);
    return 0;
}

// Shared by the add methods: an uninitialised object fails, but a null child is skipped and still
// answers 0.
int c_m3d_object::attach_child(NiAVObject* child, const char* line)
{
    if (!is_initialized())
        return kFailure;
    if (m_root && child)
    {
        debug_msg("%s", line);
        m_root->AttachChild(child);
    }
    return 0;
}

int c_m3d_object::add_node(NiAVObject* node)
{
    return attach_child(node, "Adding Ninode\n");
}

int c_m3d_object::add_light(NiLight* light)
{
    return attach_child(light, "Adding Light\n");
}

int c_m3d_object::add_vertex_buffer(c_xni_vb* buffer)
{
    return attach_child(buffer ? buffer->get_shape() : nullptr, "Adding c_xni_vb\n");
}

int c_m3d_object::remove_node(NiAVObject* node)
{
    if (!is_initialized())
        return kFailure;
    if (m_root && node)
    {
        debug_msg("Removing Ninode\n");
        m_root->DetachChild(node);
    }
    return 0;
}

int c_m3d_object::add_property(NiProperty* property)
{
    if (!is_initialized())
        return kFailure;
    if (m_root && property)
    {
        debug_msg("Adding Property\n");
        m_root->AddProperty(property);
        // The refresh carries the property state down to the nodes below, so without it the new
        // property would not reach them.
        m_root->RefreshPropertyState();
    }
    return 0;
}
