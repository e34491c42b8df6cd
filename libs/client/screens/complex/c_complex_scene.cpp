/*
 * Loads a scene, fits it to a club's capacities each frame and draws it through its first camera,
 * which circles the grounds. update() does nothing until load() has brought in a root and a
 * camera; it then advances the orbit time, sets the visibility, places the camera and draws, in
 * that order. The node cache filled by the visibility pass spares later frames the search by name.
 */
#include "libs/client/screens/complex/c_complex_scene.h"

#include "libs/client/menus/club_capacity_snapshot.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/math/NiMatrix3.h"

namespace
{
// Radians per second of application time.
const float ORBIT_SPEED = 0.2f;
} // namespace

c_complex_scene::c_complex_scene() = default;

c_complex_scene::~c_complex_scene()
{
    for (NiAVObjectPtr& slot : m_node_cache)
        slot = nullptr;
}

bool c_complex_scene::load(const char* file_name, NiRenderer* renderer)
{
    if (!Load(file_name, 1))
        return false;
    CollectCameras();
    BindCameras(renderer, GetRoot());
    return true;
}

bool c_complex_scene::clear()
{
    Clear();
    return true;
}

bool c_complex_scene::is_ready() const
{
    return GetRoot() && GetCameraCount() > 0;
}

bool c_complex_scene::update(const c_account_data& club, const xni_services* services)
{
    if (!is_ready())
        return false;
    m_orbit_time += ctrl_frame_delta(services);
    club_capacity_snapshot capacities;
    capacities.update(club);
    int errors = 0;
    int changes = 0;
    test_account(capacities, GetRoot(), errors, changes, m_node_cache, complex_run_report());
    if (NiAVObject* centre = GetRoot()->FindByName("CVDW"))
        place_camera(centre->GetWorldBound().GetCenter(), centre->GetWorldBound().GetRadius());
    // Only the drawing waits for an active application; visibility and orbit are worked out before
    // this test.
    if (ctrl_application_active(services))
        GetCameraAt(0)->m_spCamera->Render();
    return true;
}

void c_complex_scene::place_camera(const NiPoint3& centre, float radius)
{
    NiCameraEx* entry = GetCameraCount() > 0 ? GetCameraAt(0) : nullptr;
    NiCamera* camera = entry ? static_cast<NiCamera*>(entry->m_spCamera) : nullptr;
    if (!camera)
        return;
    const float angle = ORBIT_SPEED * m_orbit_time;
    // With radius 10 and angle 0 the distance is 2.5 x 120 = 300 and the offset (180, 180, 330);
    // the sine lets the distance swing between 270 and 330.
    const float distance = (2.5f + 0.25f * NiSin(angle)) * (12.0f * radius);
    NiMatrix3 turn;
    turn.MakeZRotation(angle);
    const NiPoint3 offset = NiPoint3(0.6f * distance, 0.6f * distance, 1.1f * distance) * turn;
    NiTransform world = camera->GetWorldTransform();
    world.m_Translate = centre + offset;
    camera->SetLocalFromWorld(world);
    // The new position has to reach the world transform before the camera is aimed from it.
    camera->UpdateDownward(0.0f, false);
    camera->LookAtWorldPoint(centre, NiPoint3(0.0f, 0.0f, 1.0f));
    camera->UpdateDownward(0.0f, false);
    // The clipping planes are fitted last, since they depend on the final position and direction.
    if (NiNode* root = GetRoot())
        camera->FitNearFarToBound(root->GetWorldBound());
    camera->UpdateDownward(0.0f, false);
}
