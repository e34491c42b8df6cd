// c_complex_scene: the 3D view of the own club's grounds that the menus draw behind their
// screens. Each frame it shows or hides the buildings by the own club's capacities, turns its
// first camera slowly round the grounds and draws itself through that camera.
#pragma once

#include "libs/client/engines/scene/NiCameraScene.h"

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
    // Drops the cameras' scene references and the root; true.
    bool clear();
    // A root and at least one camera.
    bool is_ready() const;
    // One frame: the buildings by the club's capacities, the camera's orbit by the frame's
    // time step, the drawing; true when the scene was handled, false when it is not ready.
    bool update(const c_account_data& club, const xni_services* services);
};
