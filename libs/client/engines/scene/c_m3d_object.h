// c_m3d_object: the application's unit of 3D content: one root node, loaded from a scene file
// (optionally with the file's camera and camera target) or made empty, hung into the
// application's scene or into another scene object (a private scene).
#pragma once

#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/log/c_xni_str.h"

class c_xni_vb;
class NiLight;
class NiProperty;
struct xni_services;

class c_m3d_object : public c_xni_debug
{
public:
    c_m3d_object();
    ~c_m3d_object();
    c_m3d_object(const c_m3d_object&) = delete;
    c_m3d_object& operator=(const c_m3d_object&) = delete;

    // The application's services: its scene face (none: the stand-in).
    void set_services(const xni_services* services) { m_services = services; }
    const xni_services* get_services() const { return m_services; }

    // Without a private scene the root stays unattached: the caller draws or attaches it.
    int create_empty(c_m3d_object* private_scene);
    // camera_mask 1: the file's camera when it holds one or three (the third then), 0: none.
    // Without a private scene the root joins the application's scene.
    int load(c_m3d_object* private_scene, const char* path, unsigned int camera_mask, const char* target_name,
             unsigned char use_cache);
    int release(int force);

    NiNode* get_node() const;
    NiAVObject* find_node(const char* name) const;
    NiAVObject* find_object(const char* name) const;
    int update(float time, unsigned char update_controllers);
    int set_visible(int visible);
    int is_hidden() const;
    int set_position(const NiPoint3& position);
    // The root's translation (none before init: the origin).
    NiPoint3 get_position() const;
    int set_scale(float scale);

    int add_node(NiAVObject* node);
    int add_light(NiLight* light);
    int add_vertex_buffer(c_xni_vb* buffer);
    int remove_node(NiAVObject* node);
    int add_property(NiProperty* property);

    const char* get_file_name() const { return m_file_name.get(); }
    NiCamera* get_camera() const { return m_camera; }
    NiAVObject* get_camera_node() const { return m_camera_node; }
    NiAVObject* get_target_node() const { return m_target; }
    c_m3d_object* get_private_scene() const { return m_private_scene; }

private:
    int attach_child(NiAVObject* child, const char* line);
    void hang_root(c_m3d_object* private_scene, const char* path);

    c_xni_str m_file_name;
    NiNodePtr m_root;
    NiCameraPtr m_camera;
    NiPointer<NiAVObject> m_camera_node;
    NiPointer<NiAVObject> m_target;
    c_m3d_object* m_private_scene = nullptr; // not owned
    const xni_services* m_services = nullptr;
};
