/*
 * Spreads window events over the match's actions and lets update turn the pending bits into states
 * once a frame. Keys are matched by code alone, while buttons and the wheel also need the fitting
 * device flag. Events are stored whether or not the manager is enabled, but states move only in
 * update, which needs init and enable first. The input record is reached through m_activity:
 * either the caller's, which must outlive the manager, or the manager's own.
 */
#include "libs/client/match_app/input/c_game_input_manager.h"

#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/system/QNVResult.h"

#include <algorithm>

namespace
{
const float kIdleGrace = 45.0f;
const int kIdleInputs = 5;
} // namespace

bool game_input_activity::user_was_active() const
{
    // update moves last_input_time along in each enabled frame, so the difference is the time
    // spent enabled rather than a gap between inputs. Enabled at 100 s and last updated at 150 s
    // gives 50, past the grace of 45, and the count then decides.
    if (last_input_time - enable_time < kIdleGrace)
        return true;
    return input_count > kIdleInputs;
}

c_game_input_manager::c_game_input_manager(game_input_activity* activity)
    : m_owner(nullptr)
    , m_enabled(false)
    , m_activity(activity ? activity : &m_own_activity)
{
    name = "c_game_input_manager";
}

c_game_input_manager::~c_game_input_manager()
{
    clear();
}

float c_game_input_manager::now() const
{
    return engine_clock ? engine_clock() : ClockSeconds();
}

int c_game_input_manager::init(void* owner)
{
    m_owner = owner;
    state = 1;
    return 0;
}

// The actions stay in the map after a release; clear or the destructor drops them.
bool c_game_input_manager::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    m_owner = nullptr;
    set_uninitialized();
    return true;
}

int c_game_input_manager::update(float t)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : input manager not initialized\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!m_enabled)
        return 0;
    const float clock = now();
    m_activity->last_input_time = std::max(m_activity->last_input_time, clock);
    for (auto& entry : m_actions)
        entry.second->update(t, clock, key_states, m_auto_play);
    return 0;
}

void c_game_input_manager::enable()
{
    if (!is_initialized())
        return;
    const float clock = now();
    m_activity->enable_time = clock;
    m_activity->last_input_time = clock;
    m_activity->input_count = 0;
    m_enabled = true;
}

void c_game_input_manager::disable()
{
    if (is_initialized())
        m_enabled = false;
}

void c_game_input_manager::count_input()
{
    const float clock = now();
    if (clock >= m_activity->enable_time)
    {
        ++m_activity->input_count;
        m_activity->last_input_time = std::max(m_activity->last_input_time, clock);
    }
}

// Every event but a pointer move counts once per action in the map.
template <class Visit>
void c_game_input_manager::for_each(Visit visit)
{
    for (auto& entry : m_actions)
    {
        visit(*entry.second);
        // Actions that ignored the event count too: with eight actions in the map one key press
        // adds 8, which is already above kIdleInputs. An empty map counts nothing.
        count_input();
    }
}

void c_game_input_manager::on_key_down(int key)
{
    for_each([key](c_game_input_action& action) {
        if (action.get_code() == key)
            action.add_event(IA_STATE_PRESSED);
    });
}

void c_game_input_manager::on_key_up(int key)
{
    for_each([key](c_game_input_action& action) {
        if (action.get_code() == key)
            action.add_event(IA_STATE_RELEASED);
    });
}

void c_game_input_manager::on_mouse_move(int x, int y)
{
    for (auto& entry : m_actions)
        if (entry.second->get_flags() & IA_DEVICE_POINTER)
            entry.second->take_position(static_cast<float>(x), static_cast<float>(y));
}

void c_game_input_manager::on_button_down(int x, int y, int button)
{
    for_each([=](c_game_input_action& action) {
        if ((action.get_flags() & IA_DEVICE_BUTTON) && action.get_code() == button)
        {
            action.add_event(IA_STATE_PRESSED);
            // The position comes with the click itself, so it is right even for an action without
            // the pointer flag, which on_mouse_move passes over.
            action.take_position(static_cast<float>(x), static_cast<float>(y));
        }
    });
}

void c_game_input_manager::on_button_up(int x, int y, int button)
{
    for_each([=](c_game_input_action& action) {
        if ((action.get_flags() & IA_DEVICE_BUTTON) && action.get_code() == button)
        {
            action.add_event(IA_STATE_RELEASED);
            action.take_position(static_cast<float>(x), static_cast<float>(y));
        }
    });
}

void c_game_input_manager::on_double_click(int x, int y, int button)
{
    const int both = IA_DEVICE_BUTTON | IA_DEVICE_DOUBLE_CLICK;
    for_each([=](c_game_input_action& action) {
        if ((action.get_flags() & both) == both && action.get_code() == button)
        {
            action.add_event(IA_STATE_RELEASED);
            action.take_position(static_cast<float>(x), static_cast<float>(y));
        }
    });
}

void c_game_input_manager::on_wheel(int delta)
{
    for_each([delta](c_game_input_action& action) {
        // A wheel step has no down and up, so it is posted as a release, a state that lasts one
        // update. The value of 1 or -1 survives that update only with IA_DEVICE_OWN_VALUE;
        // otherwise the update sets it to 0.
        if ((action.get_flags() & IA_DEVICE_WHEEL_FORWARD) && delta > 0)
        {
            action.add_event(IA_STATE_RELEASED);
            action.set_value(1.0f);
        }
        if ((action.get_flags() & IA_DEVICE_WHEEL_BACKWARD) && delta < 0)
        {
            action.add_event(IA_STATE_RELEASED);
            action.set_value(-1.0f);
        }
    });
}

void c_game_input_manager::clear()
{
    m_actions.clear();
}

int c_game_input_manager::add_action(int id, int code, int device_flags, float delay, float interval)
{
    if (!is_initialized())
        return kFailure;
    if (m_actions.count(id))
    {
        error_msg(" %s(%d) : error : duplicate id found %d\n", __FILE__, __LINE__, id);
        return kFailure;
    }
    CAppRCPtr<c_game_input_action> action(new c_game_input_action(id, code, delay, interval));
    action->reset();
    // The flags go in after reset, which would clear them.
    action->set_flags(device_flags);
    m_actions[id] = action;
    return 0;
}

CAppRCPtr<c_game_input_action> c_game_input_manager::get_action(int id) const
{
    // An unknown id gives an empty pointer, which callers have to test before use.
    auto found = m_actions.find(id);
    return found == m_actions.end() ? CAppRCPtr<c_game_input_action>() : found->second;
}
