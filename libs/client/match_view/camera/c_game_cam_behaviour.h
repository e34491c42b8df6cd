// c_game_cam_behaviour: a controller the match camera enters, updates once a frame and leaves;
// while current it sets the camera wrapper's position and look-at target. It reads its
// settings from the section of "/Data/Game/Football/Camera.ini" named after its class.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

class QNVIniFile;
class c_game_camera;
class c_xni_camera;
class game_camera_owner;

class c_game_cam_behaviour : public c_xni_debug
{
public:
    explicit c_game_cam_behaviour(const char* class_name);
    virtual ~c_game_cam_behaviour() = default;
    c_game_cam_behaviour(const c_game_cam_behaviour&) = delete;
    c_game_cam_behaviour& operator=(const c_game_cam_behaviour&) = delete;

    // 0 on success.
    virtual int init() = 0;
    // 1 released, 0 refused (uninitialised without force).
    virtual int release(int force);
    virtual void update(float t) = 0;
    virtual void enter() = 0;
    // 0 when initialised, else 10000.
    virtual int leave();
    // Moves position and target from the previous ones by the dampings; a change of at most
    // 0.001 counts as none.
    virtual void smooth(const NiPoint3& previous_position, const NiPoint3& previous_target, NiPoint3& position,
                        NiPoint3& target) const;

    void clear_points();

    c_game_camera* camera = nullptr;
    game_camera_owner* owner = nullptr;
    c_game_cam_behaviour* predecessor = nullptr;
    c_game_cam_behaviour* successor = nullptr;
    bool has_points = false;
    bool selectable = false;
    int id = 0;
    NiPoint3 given_position = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 given_direction = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 given_target = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 position = NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 target = NiPoint3(0.0f, 0.0f, 0.0f);
    float position_damping = 0.05f;
    float target_damping = 0.05f;

protected:
    // The settings file's name as the behaviours read it.
    static const char* settings_file();
    // Loads the settings file from the owner's data source; false (logged) when it cannot.
    bool load_ini(QNVIniFile& ini) const;
    // The key of the class's section as a finite number, else the current value.
    float read_float(const QNVIniFile& ini, const char* key, float current) const;
    // The key as a point of three numbers; the current value when absent or not finite.
    NiPoint3 read_point(const QNVIniFile& ini, const char* key, const NiPoint3& current) const;
    bool has_key(const QNVIniFile& ini, const char* key) const;

    // The clock's game time, 0 without a clock.
    float clock_time() const;
    // The ball's position at t; the origin without a match.
    NiPoint3 ball_position(float t) const;
    // The camera wrapper; none while the camera has none.
    c_xni_camera* wrapper() const;
    // The wrapper's present position (the origin without one).
    NiPoint3 wrapper_position() const;
    // The wrapper gets the position, then the target.
    void place(const NiPoint3& at, const NiPoint3& look_at) const;
};

// The unit vector, (0, 0, 0) below length 1e-6.
NiPoint3 cam_unit(const NiPoint3& v);
