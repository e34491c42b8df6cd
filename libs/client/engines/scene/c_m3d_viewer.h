// c_m3d_viewer: a free camera steered with the keyboard around a point (the match's debug
// camera). While steering, the arrow keys change the distance and the angle around the centre,
// A and Z the height, S and X the look-at height; the eye and the look-at point ease towards
// where they should be by 5 % of the way each call. Not steering, the eye eases to the centre.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

class xni_steerable_camera;
struct xni_services;

class c_m3d_viewer : public c_xni_debug
{
public:
    c_m3d_viewer();
    ~c_m3d_viewer();
    c_m3d_viewer(const c_m3d_viewer&) = delete;
    c_m3d_viewer& operator=(const c_m3d_viewer&) = delete;

    // The application's services: its scene face (none: the stand-in).
    void set_services(const xni_services* services) { m_services = services; }

    // None steers the application's main camera.
    int init(xni_steerable_camera* camera);
    // Once per frame.
    int update(const NiPoint3& centre, const NiPoint3& look_point);
    int release(int force);

    int m_steering = 0; // set and cleared by the owner

    float get_distance() const { return m_distance; }
    float get_angle() const { return m_angle; }
    float get_height() const { return m_height; }
    float get_look_height() const { return m_look_height; }
    const NiPoint3& get_eye() const { return m_eye; }
    const NiPoint3& get_look_at() const { return m_look_at; }

private:
    float m_distance = 15.0f;
    float m_distance_step = 0.5f;
    float m_distance_min = 3.5f;
    float m_distance_max = 100.0f;
    int m_key_nearer = 38;  // up arrow
    int m_key_farther = 40; // down arrow
    float m_angle = 0.0f;
    float m_angle_step = 0.05f;
    int m_key_turn_minus = 37; // left arrow
    int m_key_turn_plus = 39;  // right arrow
    float m_height = 11.1f;
    float m_height_step = 0.5f;
    float m_height_min = 3.4f;
    float m_height_max = 70.0f;
    int m_key_rise = 65; // A
    int m_key_sink = 90; // Z
    float m_look_height = 0.6f;
    float m_look_height_step = 0.1f;
    float m_look_height_min = -0.1f;
    float m_look_height_max = 7.0f;
    int m_key_look_up = 83;   // S
    int m_key_look_down = 88; // X
    NiPoint3 m_eye = NiPoint3(10.0f, 30.0f, 10.0f);
    NiPoint3 m_look_at = NiPoint3(0.0f, 0.0f, 5.0f);
    xni_steerable_camera* m_camera = nullptr; // not owned
    const xni_services* m_services = nullptr;
};
