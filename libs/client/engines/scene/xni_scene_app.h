// xni_scene_app: what the 3D wrappers take from the application: its renderer and the
// accumulator it draws with, its scene root, whether it is active, its texture pool, its main
// camera, the keyboard, and its own vertex-colour and dither properties with the specular
// switch. The application hands its own down in its services (member scene);
// without one a stand-in without renderer, scene, pool or camera serves, always active and
// with every key up.
#pragma once

class c_xni_texture_pool;
class NiAccumulator;
class NiDitherProperty;
class NiVertexColorProperty;
class NiAVObject;
class NiPoint3;
class NiRenderer;
struct xni_services;

// A camera the free viewer can steer by eye position and look-at target.
class xni_steerable_camera
{
public:
    virtual ~xni_steerable_camera() = default;
    virtual int set_position(const NiPoint3& position) = 0;
    virtual int set_target(const NiPoint3& target) = 0;
};

class xni_scene_app
{
public:
    virtual ~xni_scene_app() = default;

    virtual NiRenderer* get_renderer() { return nullptr; }
    virtual NiAccumulator* get_accumulator() { return nullptr; }
    // The application's scene root takes the object as a child, or gives it up.
    virtual void add_node(NiAVObject*) {}
    virtual void remove_node(NiAVObject*) {}
    virtual bool is_active() { return true; }
    virtual c_xni_texture_pool* get_texture_pool() { return nullptr; }
    virtual xni_steerable_camera* get_main_camera() { return nullptr; }
    // A Windows virtual-key code, held down with Shift up.
    virtual bool key_down(int) { return false; }
    // The application's own properties, which a scene's root may share (none: a scene makes
    // its own), and its specular light switched on or off.
    virtual NiVertexColorProperty* get_vertex_colour_property() { return nullptr; }
    virtual NiDitherProperty* get_dither_property() { return nullptr; }
    virtual void set_specular(bool) {}
};

// The services' scene face; the stand-in without services or without one.
xni_scene_app& xni_scene_app_of(const xni_services* services);
