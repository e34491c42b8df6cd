// c_game_input_manager: the match's input actions by id. The game state forwards its window
// events here; the per-frame update turns them into action states; the local user, the cursor,
// the HUD and the set pieces read the actions by id. The manager also counts the user's input
// for the idle test of the lobby screens.
#pragma once

#include "libs/client/match_app/input/c_game_input_action.h"
#include "libs/client/startup/xni_keys.h"
#include "libs/foundation/log/c_xni_debug.h"

#include <functional>
#include <map>

// The input counted for the idle test: the record of the game state's manager lasts the run,
// and the program hands the lobby screens its answer (a manager given a record writes that one).
struct game_input_activity
{
    float enable_time = 0.0f;
    float last_input_time = 0.0f;
    int input_count = 0;
    // True within 45 s after the last enable, afterwards only after more than 5 inputs.
    bool user_was_active() const;
};

class c_game_input_manager : public c_xni_debug
{
public:
    // The engine clock (seconds) and the key states; empty ones read the system's.
    explicit c_game_input_manager(game_input_activity* activity = nullptr);
    virtual ~c_game_input_manager();
    c_game_input_manager(const c_game_input_manager&) = delete;
    c_game_input_manager& operator=(const c_game_input_manager&) = delete;

    virtual int init(void* owner);
    virtual bool release(bool force);
    // 0, or 10000 when not initialised; does nothing while disabled.
    virtual int update(float t);
    virtual void enable();
    virtual void disable();

    void on_key_down(int key);
    void on_key_up(int key);
    void on_mouse_move(int x, int y);
    void on_button_down(int x, int y, int button);
    void on_button_up(int x, int y, int button);
    void on_double_click(int x, int y, int button);
    void on_wheel(int delta);

    void clear();
    // 0, or 10000 when not initialised or when the id is taken (the first action stays).
    int add_action(int id, int code, int device_flags, float delay, float interval);
    CAppRCPtr<c_game_input_action> get_action(int id) const;
    bool is_enabled() const { return m_enabled; }
    int action_count() const { return static_cast<int>(m_actions.size()); }

    // While the auto-play bot steers, its clicks (press and release within one frame) are not
    // debounced: the release takes one update and the press the next, which the debounce would
    // drop whenever frames come faster than its delay.
    void set_auto_play(bool on) { m_auto_play = on; }

    bool user_was_active() const { return m_activity->user_was_active(); }
    const game_input_activity& activity() const { return *m_activity; }

    // Where time and keys come from (tests and the application set them).
    std::function<float()> engine_clock;
    xni_key_state_source key_states;

private:
    float now() const;
    void count_input();
    template <class Visit>
    void for_each(Visit visit);

    void* m_owner;
    bool m_enabled;
    bool m_auto_play = false;
    std::map<int, CAppRCPtr<c_game_input_action>> m_actions;
    game_input_activity m_own_activity; // written when no record was given
    game_input_activity* m_activity;
};
