// c_game_input_action: one key or mouse button the match reacts to. Window events mark it
// down or up between frames; its per-frame update turns them into a state (pressed, held,
// released) with a debounce delay, auto-repeat and, while held, polling of the key itself.
#pragma once

#include "libs/client/startup/xni_keys.h"
#include "libs/match_engine/objects/CAppRC.h"

#include <cstdint>

// Bits of an action's state and of its pending events.
enum
{
    IA_STATE_PRESSED = 2,  // a new press or an auto-repeat
    IA_STATE_RELEASED = 4,
    IA_STATE_HELD = 8,
};

// Device flags (only the low byte is kept).
enum
{
    IA_DEVICE_POINTER = 0x04,      // takes the pointer position of mouse moves
    IA_DEVICE_WHEEL_FORWARD = 0x08,
    IA_DEVICE_WHEEL_BACKWARD = 0x10,
    IA_DEVICE_BUTTON = 0x20,       // a mouse button: down and up with the pointer position
    IA_DEVICE_DOUBLE_CLICK = 0x40, // with IA_DEVICE_BUTTON: a double click is an up event
    IA_DEVICE_OWN_VALUE = 0x80,    // the value is not driven by the state
};

class c_game_input_action : public CAppRC
{
public:
    // code: a Windows virtual-key code, 1 or 2 for the left or right mouse button, -1 none.
    c_game_input_action(int id, int code, float delay, float interval);

    void reset();
    void set_flags(int flags) { m_flags = static_cast<uint16_t>(m_flags | (flags & 0xff)); }

    // Event entry points (the input manager's).
    void add_event(int event) { m_events = static_cast<uint16_t>(m_events | event); }
    void take_position(float x, float y)
    {
        m_x = x;
        m_y = y;
    }
    void set_value(float value) { m_value = value; }

    // The frame's update at match time t; now is the engine clock in seconds; held keys are
    // polled through the key source; without debounce (the auto-play bot's clicks) no press
    // is dropped for following an active update closely.
    void update(float t, float now, const xni_key_state_source& keys, bool debounce_off);

    int get_id() const { return m_id; }
    int get_code() const { return m_code; }
    int get_flags() const { return m_flags; }
    int get_state() const { return m_state; }
    int get_previous_state() const { return m_previous_state; }
    // State bits may be set from outside (a number key that fires the action key's pass).
    void add_state(int bits) { m_state = static_cast<uint16_t>(m_state | bits); }
    // Takes this frame's press back (another window answered it).
    void clear_pressed() { m_state = static_cast<uint16_t>(m_state & ~IA_STATE_PRESSED); }
    bool is_pressed() const { return (m_state & IA_STATE_PRESSED) != 0; }
    bool was_released() const { return (m_state & IA_STATE_RELEASED) != 0; }
    float get_value() const { return m_value; }
    float get_press_time() const { return m_press_time; }
    float get_held_time() const { return m_held_time; }
    // The pointer position as it was at the last update.
    void get_screen_position(float& x, float& y) const
    {
        x = m_update_x;
        y = m_update_y;
    }
    // Engine seconds from the update that followed the last release to the last update.
    float time_since_release() const { return m_last_update_clock - m_last_release_clock; }

private:
    void repeat(float t);

    int m_id;
    int m_code;
    uint16_t m_flags;
    uint16_t m_events;
    float m_x, m_y;
    uint16_t m_previous_state;
    uint16_t m_state;
    float m_update_x, m_update_y;
    float m_value;
    float m_press_time;
    float m_held_time;
    float m_repeat_base;
    float m_last_release_clock;
    float m_last_update_clock;
    float m_delay;
    float m_last_active_time;
    float m_interval;
};
