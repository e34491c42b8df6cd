// c_decal_program: a small animation attached to a ground decal, stepped at its rate (one step
// per tick at most, whatever the lag): turning it (c_decal_rotate), pulsing its size
// (c_decal_scale) or pointing it at a spot (c_decal_pointto). The decal owns its programs.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

class c_game_ground_decal;

class c_decal_program : public c_xni_debug
{
public:
    // Steps per second; 0 gives 60.
    explicit c_decal_program(float rate = 60.0f);
    virtual ~c_decal_program() = default;
    c_decal_program(const c_decal_program&) = delete;
    c_decal_program& operator=(const c_decal_program&) = delete;

    virtual void attach(c_game_ground_decal* decal);
    virtual void detach();
    virtual void start();
    virtual void stop();
    virtual void tick(float time);
    virtual void on_attach() {}
    virtual void on_detach() {}
    virtual void on_start() {}
    virtual void on_stop() {}
    // Steps in one cycle.
    virtual int period() { return 60; }
    virtual void step(float time) = 0;

    int get_step() const { return m_step; }
    float get_next_step_time() const { return m_next_step_time; }
    bool is_running() const { return m_running; }

protected:
    int m_step = 0;
    float m_interval;
    float m_next_step_time = 0.0f;
    bool m_running = false;
    c_game_ground_decal* m_decal = nullptr;
};

// The angle of step n at s degrees per step, in [0, 360): (s n) mod 360, or for a negative
// speed 359 - ((-s n) mod 360); and the steps of a whole turn (0 for no speed, 360 for one
// degree or more, else 360 / |s| truncated).
float decal_step_angle(float speed, int step);
int decal_turn_period(float speed);
// Degrees to radians with the decal programs' pi, 3.141596.
float decal_radians(float degrees);

class c_decal_rotate : public c_decal_program
{
public:
    explicit c_decal_rotate(float speed);
    int period() override { return decal_turn_period(m_speed); }
    void step(float time) override;

private:
    float m_speed;
};

class c_decal_scale : public c_decal_program
{
public:
    // Mode 0 pulses between minimum and maximum, 1 grows once, 2 shrinks once.
    c_decal_scale(float minimum, float maximum, float speed, int mode);
    void on_attach() override;
    int period() override { return decal_turn_period(m_speed); }
    void step(float time) override;
    float get_last_scale() const { return m_last_scale; }

private:
    float m_minimum;
    float m_maximum;
    float m_speed;
    int m_mode;
    float m_last_scale = 0.0f;
};

class c_decal_pointto : public c_decal_program
{
public:
    explicit c_decal_pointto(const NiPoint3& target);
    void set_target_point(const NiPoint3& target) { m_target = target; }
    void step(float time) override;

private:
    NiPoint3 m_target;
};
