// c_complex_scene: the 3D view of the own club's grounds that the menus draw behind their
// screens. Each frame it shows or hides the buildings by the own club's capacities, turns its
// first camera slowly round the grounds' centre node "CVDW" and draws itself through that
// camera.
#pragma once

#include "libs/client/engines/scene/NiCameraScene.h"
#include "libs/client/screens/complex/complex_visibility.h"

class NiRenderer;
class c_account_data;
struct xni_services;

class c_complex_scene : public NiCameraScene
{
public:
    c_complex_scene();
    ~c_complex_scene();

    // Loads the scene file (through the clone cache) and gives its cameras the root and the
    // renderer; false when the file does not load. A scene without a camera loads but is
    // never ready.
    bool load(const char* file_name, NiRenderer* renderer);
    // Drops the cameras' scene references and the root; true. The node cache keeps its
    // references until destruction.
    bool clear();
    // A root and at least one camera.
    bool is_ready() const;
    // One frame: the orbit time advanced by the application's frame step, the buildings by
    // the club's capacities, the camera's orbit round "CVDW" (kept where it is without that
    // node), the drawing while the application is active; true when the scene was handled,
    // false when it is not ready.
    bool update(const c_account_data& club, const xni_services* services);
    // Puts the first camera on its orbit round centre: at angle 0.2 x orbit time, at a distance
    // of (2.5 + 0.25 sin angle) x 12 radius, looking at the centre with Z up.
    void place_camera(const NiPoint3& centre, float radius);

    float get_orbit_time() const { return m_orbit_time; }
    NiAVObject* get_cached_node(int slot) const { return m_node_cache[slot]; }

private:
    float m_orbit_time = 0.0f;
    NiAVObjectPtr m_node_cache[COMPLEX_NODE_CACHE_SIZE];
};
