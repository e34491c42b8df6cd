// c_m3d_state: the base and interface of the application's states (the match and the
// menus). The shell calls enter and leave at a switch, update once per frame and the input
// operations for every window event; a state asks to leave through request_state_change.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"

class c_m3d_app;
struct xni_services;

class c_m3d_state : public c_xni_debug
{
public:
    static const int WORK_WORDS = 10;

    c_m3d_state();
    // Not virtual: states are destroyed as what they are.
    ~c_m3d_state();
    c_m3d_state(const c_m3d_state&) = delete;
    c_m3d_state& operator=(const c_m3d_state&) = delete;

    // Keeps the shell and the services it reads its clock from (none: the clock reads 0),
    // clears the work area and the counter; 0.
    int init(c_m3d_app* app, const xni_services* services = nullptr);
    // 1 when released, 0 when not initialised and not forced.
    int release(int force);

    virtual int query(int);
    // Entry time = the services' application time now, both counters 0; 1.
    virtual int enter();
    virtual int leave();
    virtual int update();
    virtual void on_close();
    virtual void on_mouse_move(int x, int y);
    virtual void on_double_click(int x, int y, int button);
    virtual int on_button_down(int x, int y, int button);
    virtual void on_button_up(int x, int y, int button);
    virtual void on_wheel(int delta);
    virtual int on_key_down(int key);
    virtual void on_key_up(int key);
    virtual void on_char(int character);
    // True: the window move, or the system menu, is swallowed.
    virtual bool on_system_move();
    virtual bool on_system_menu();
    virtual void request_state_change(int id);

    c_m3d_app* get_app() const { return m_app; }
    const xni_services* get_services() const { return m_services; }
    float get_entry_time() const { return m_entry_time; }

protected:
    c_m3d_app* m_app;
    const xni_services* m_services = nullptr;
    float m_entry_time;
    int m_counters[2];
    int m_work[WORK_WORDS];
    int m_word;
    int m_count;
};

// The application time the services give, in seconds; 0 without services or clock.
float m3d_state_clock(const xni_services* services);
