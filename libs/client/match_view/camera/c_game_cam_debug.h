// c_game_cam_debug: a free camera steered by keys (the scene viewer over the camera wrapper),
// current right after the match camera's init. It stands beside the pitch looking at the
// ground point picked near a screen edge.
#pragma once

#include "libs/client/engines/scene/c_m3d_viewer.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/match_view/camera/c_game_cam_behaviour.h"

class c_game_cam_debug : public c_game_cam_behaviour
{
public:
    c_game_cam_debug();
    ~c_game_cam_debug() override;

    int init() override;
    int release(int force) override;
    void update(float t) override;
    void enter() override;
    int leave() override;
    // A pixel near the screen's edge (outside its middle half) aims the camera.
    void aim_at_screen_point(int x, int y);

    const NiPoint3& get_aimed_point() const { return m_aimed; }
    const c_m3d_viewer& viewer() const { return m_viewer; }

private:
    // The viewer steers the camera wrapper through this.
    class steered_wrapper : public xni_steerable_camera
    {
    public:
        explicit steered_wrapper(c_game_cam_debug& owner)
            : m_owner(owner)
        {
        }
        int set_position(const NiPoint3& position) override;
        int set_target(const NiPoint3& target) override;

    private:
        c_game_cam_debug& m_owner;
    };

    c_m3d_viewer m_viewer;
    steered_wrapper m_steered;
    NiPoint3 m_aimed = NiPoint3(0.0f, 0.0f, 0.0f);
};
