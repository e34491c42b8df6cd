// c_menu_manager: hosts the open screens of one application state. The state adds its
// screens once; the manager then updates and draws them every frame, routes mouse and
// keyboard input to their controls (hover, press and capture, focus, Tab order, wheel,
// double click), and works through a queue of requests (open, close, enable, disable,
// cover, reveal, switch state, pointer, music) one frame at a time, so that a sequence such
// as hide the pointer, cover, switch runs in order and can wait for transitions.
//
// Every click reaches the controls as the left button (1): screens react to button 1 only,
// so right and middle clicks act as left clicks in the menus.
//
// The manager gives every window it adds, and its tooltip, its context: the design scale of
// the screen it was started on and the sound face that names and plays the menu samples.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/c_ctrl_tooltip.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/foundation/containers/QNVList.h"

class NiRenderer;
class c_ctrl_window;
class c_m3d_mouse;
class c_m3d_state;
class menu_shell;
struct xni_services;

enum
{
    MENU_REQUEST_OPEN = 3,
    MENU_REQUEST_CLOSE = 4,
    MENU_REQUEST_ENABLE = 5,
    MENU_REQUEST_DISABLE = 6,
    MENU_REQUEST_COVER = 7,
    MENU_REQUEST_REVEAL = 8,
    MENU_REQUEST_SWITCH_STATE = 9,
    MENU_REQUEST_HIDE_POINTER = 15,
    MENU_REQUEST_SHOW_POINTER = 16,
    MENU_REQUEST_MUSIC_START = 17,
    MENU_REQUEST_MUSIC_STOP = 18
};

class c_menu_manager : public c_xni_debug
{
public:
    enum
    {
        KEY_TAB = 9,
        // First parameter of open, close, cover and reveal: wait until finished.
        REQUEST_WAIT = 1
    };

    c_menu_manager();
    ~c_menu_manager();
    c_menu_manager(const c_menu_manager&) = delete;
    c_menu_manager& operator=(const c_menu_manager&) = delete;

    int init(menu_shell* app, c_m3d_mouse* mouse, NiRenderer* renderer, int screen_width, int screen_height);
    int release(int force);
    int add_window(c_m3d_state* state, c_ctrl_window* window);
    void remove_window(c_ctrl_window* window);
    void request(c_ctrl_window* window, int type, int param, int param2);
    void update();
    void draw();

    bool on_mouse_move(int x, int y);
    bool on_double_click(int x, int y, int button);
    bool on_button_down(int x, int y, int button);
    bool on_button_up(int x, int y, int button);
    bool on_wheel(int delta);
    bool on_key_down(int key);
    bool on_key_up(int key);
    bool on_char(int character);
    bool clear_modal_caller();

    c_control* control_at(int x, int y);
    void focus_next();
    void focus_previous();

    // Whether Shift is held (asked on Tab); none: never.
    void set_shift_query(bool (*shift_down)()) { m_shift_down = shift_down; }
    // The source of the transition patterns.
    void set_random_seed(unsigned int seed) { m_random = seed ? seed : 1u; }

    int get_window_count() const { return m_windows.Count(); }
    int get_request_count() const { return m_requests.Count(); }
    c_ctrl_tooltip& get_tooltip() { return m_tooltip; }
    // What the windows' controls read: the design scale and the sound face (set by init).
    const ctrl_context& get_context() const { return m_context; }

    // The control under the mouse and the one holding a button (none: no such control).
    c_control* get_hovered() const { return m_hovered; }
    c_control* get_pressed() const { return m_pressed; }

private:
    struct window_entry;
    struct request_record;

    // Each answers whether the walk goes on this frame.
    bool handle(request_record& record);
    bool handle_open_close(request_record& record, bool open);
    bool handle_transition(request_record& record, bool cover);
    void handle_switch(request_record& record);
    // The control's focus answer takes the focus; the old holder loses it unless it is the
    // compared control (none: the one taking it).
    void take_focus(c_control* control, c_control* compared);
    // The hovered and pressed controls must not outlive their window's release.
    void forget_controls_of(c_ctrl_window* window);
    void focus_candidate(c_control* candidate, bool& done);
    bool mouse_usable() const;
    bool route_key(int key, bool down, bool routed);
    int random_pattern();
    float now() const;

    NiRenderer* m_renderer = nullptr;
    menu_shell* m_app = nullptr;
    const xni_services* m_services = nullptr; // the shell's
    ctrl_context m_context;                   // given to every window added
    c_m3d_mouse* m_mouse = nullptr;
    QNVList m_windows;  // window_entry*, owned, in the order added
    QNVList m_requests; // request_record*, owned, oldest first
    c_ctrl_tooltip m_tooltip;
    c_control* m_hovered = nullptr;
    c_control* m_pressed = nullptr;
    int m_last_x = -1;
    int m_last_y = -1;
    float m_transition_start = 0.0f;
    float m_transition_wait = 0.0f;
    bool (*m_shift_down)() = nullptr;
    unsigned int m_random = 0x2545F491u;
};
