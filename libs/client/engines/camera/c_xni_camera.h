// c_xni_camera: one engine camera for the application. It makes its own camera with the
// program's standard frustum or adopts one loaded from a scene file, keeps the eye
// position, the look-at target and the view vectors (z is up), and runs the frame steps
// chosen by flag bits. Decals given to it go into the camera layer (18) of the screen.
#pragma once

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/log/c_xni_str.h"

class NiNode;
class c_xni_decal;
struct xni_services;

class c_xni_camera : public c_xni_debug
{
public:
    // Kind word: the wrapper made the camera, or adopted one (or holds none).
    enum
    {
        KIND_OWN = 256,
        KIND_ADOPTED = 512
    };
    // Frame steps, run in this order.
    enum
    {
        FRAME_PLACE = 0x8,
        FRAME_RENDER = 0x10,
        FRAME_SHOW = 0x20,
        FRAME_CLEAR = 0x40
    };
    static const int DECAL_LAYER = 18;

    c_xni_camera();
    ~c_xni_camera();
    c_xni_camera(const c_xni_camera&) = delete;
    c_xni_camera& operator=(const c_xni_camera&) = delete;

    // The application's services: its camera face (none: the stand-in).
    void set_services(const xni_services* services) { m_services = services; }

    // create_dynamic over the whole target.
    int init();
    // Viewport edges as fractions of the target, y from the top; 2000 when no camera can be
    // made.
    int create_dynamic(float left, float top, float right, float bottom);
    // Takes over a loaded camera as it is; none behaves as init.
    int adopt(NiCamera* camera);
    int release(int force);

    int set_scene(NiNode* root);
    // Kept until the next set_target or a frame with FRAME_PLACE.
    int set_position(const NiPoint3& position);
    int set_target(const NiPoint3& target);
    // 10000 when not initialised.
    int clear_viewport(int flags);
    int frame(int flags);

    int add_decal(c_xni_decal* decal);
    int remove_decal(c_xni_decal* decal);

    NiCamera* get_camera() const { return m_camera; }
    int get_kind() const { return m_kind; }
    const NiPoint3& get_position() const { return m_position; }
    const NiPoint3& get_target() const { return m_target; }
    const NiPoint3& get_direction() const { return m_direction; }
    const NiPoint3& get_up() const { return m_up; }
    const NiPoint3& get_right() const { return m_right; }
    int get_clear_flags() const { return m_clear_flags; }
    void set_clear_flags(int flags) { m_clear_flags = flags; }

private:
    void apply_view();
    void read_view_vectors();

    c_xni_str m_name;
    int m_kind;
    NiPoint3 m_position;
    NiPoint3 m_direction;
    NiPoint3 m_up;
    NiPoint3 m_right;
    NiPoint3 m_target;
    int m_clear_flags;
    NiPointer<NiCamera> m_camera;
    const xni_services* m_services = nullptr;
};

// True when the sphere lies wholly on the outer side of one of the camera's six planes.
bool xni_bound_outside_frustum(const NiCamera* camera, const NiBound& bound);
