/*
 * Runs the screens of one application state from a frame loop and from input calls. A request is
 * only queued when it is made; update works through the queue in order, then updates the windows
 * that are not closed and the wipes, while draw paints the windows layer by layer under the
 * shell's own layers. Mouse calls find their target through control_at, and the hovered and
 * pressed pointers carry the state from one call to the next. Focus and Tab stops live in the
 * program-wide shared values that the controls use too. Until init has succeeded, update, draw and
 * request do nothing.
 */
#include "libs/client/menu_manager/c_menu_manager.h"

#include "libs/client/menu_manager/menu_shell.h"
#include "libs/client/sound_manager/c_sound_manager.h"
#include "libs/client/menus/ctrl_sound.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/client/engines/shell/c_m3d_mouse.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/engine/core/render/NiRenderer.h"

#include "libs/foundation/system/QNVResult.h"

#define MENU_MANAGER_SOURCE "Application/menu_manager"

namespace
{
// Screens run in a design space of 1024 x 768.
const int DESIGN_WIDTH = 1024;
const int DESIGN_HEIGHT = 768;
// Clicks reach the controls as the left button.
const int LEFT_BUTTON = 1;

// The state is a set of bits and this compare is exact. A window that is opening or closing
// carries other bits, so it counts as neither closed nor open and goes on being updated and drawn.
bool is_closed(c_control* control)
{
    return control->get_state() == c_control::STATE_CLOSED;
}

// Any bit beside STATE_OPEN, such as STATE_ANIMATING, fails this test, and control_at then gives
// the window no mouse input.
bool is_open(c_control* control)
{
    return control->get_state() == c_control::STATE_OPEN;
}

// Climbs from the control to its root and accepts either the window itself as an ancestor or an
// ancestor assigned to it. A null control runs no step and belongs to nothing.
bool belongs_to(const c_control* control, const c_ctrl_window* window)
{
    for (const c_control* c = control; c; c = c->get_parent())
        if (c == window || c->get_window() == window)
            return true;
    return false;
}

// Mouse events carry pixels counted from the control's own corner: with the mouse at 300 and the
// control's left edge at 250, the control is told 50.
int relative_x(c_control* control, int x)
{
    return x - control->get_screen_rect().left;
}

int relative_y(c_control* control, int y)
{
    return y - control->get_screen_rect().top;
}
} // namespace

// The list owns the entry, not the window: release and remove_window delete the entry and leave
// the window's memory to whoever made it.
struct c_menu_manager::window_entry
{
    c_ctrl_window* window;
};

struct c_menu_manager::request_record
{
    c_ctrl_window* window;
    int type;
    // Holds the REQUEST_WAIT bit for open, close, cover and reveal; param2 picks the kind of
    // transition or names the state to switch to.
    int param;
    int param2;
    // Handlers only set this mark. The record is deleted in a second pass of update, so the first
    // pass can index the list undisturbed.
    unsigned char done;
};

c_menu_manager::c_menu_manager()
{
    name = "c_menu_manager";
}

c_menu_manager::~c_menu_manager()
{
    release(0);
}

// Reads the parents of both controls, so it has to run while they still exist.
void c_menu_manager::forget_controls_of(c_ctrl_window* window)
{
    if (belongs_to(m_hovered, window))
        m_hovered = nullptr;
    if (belongs_to(m_pressed, window))
        m_pressed = nullptr;
}

// Seconds, the unit of the transition start and wait; the shared clock counts milliseconds.
float c_menu_manager::now() const
{
    return ctrl_clock_ms(m_services) / 1000.0f;
}

// Answers 0 on success and kFailure when the shell, the mouse or the renderer is null. The state
// becomes 1 only on the last step, past all the checks.
int c_menu_manager::init(menu_shell* app, c_m3d_mouse* mouse, NiRenderer* renderer, int screen_width,
                         int screen_height)
{
    m_app = app;
    m_mouse = mouse;
    m_renderer = renderer;
    if (!app)
    {
        error_msg(" %s(%d) : error : illegal NULL application ptr\n", MENU_MANAGER_SOURCE, __LINE__);
        return kFailure;
    }
    if (!mouse)
    {
        error_msg(" %s(%d) : error : illegal NULL mouse ptr\n", MENU_MANAGER_SOURCE, __LINE__);
        return kFailure;
    }
    if (!renderer)
    {
        error_msg(" %s(%d) : error : illegal NULL renderer ptr\n", MENU_MANAGER_SOURCE, __LINE__);
        return kFailure;
    }
    m_services = app->get_services();
    // The player goes into the program-wide shared values and not into the context, so it replaces
    // whatever player was set there before.
    ctrl_get_shared().sound_player = app->menu_sounds();
    // The controls name their samples by word and play them by number through this face.
    ctrl_sound_face sound;
    sound.sample_index = [](c_sound_manager*, const QNVString& name) { return sound_sample_from_name(name); };
    sound.play = [](c_sound_manager* player, int index) { return player->play(index); };
    m_context.set_sound_face(sound);
    // A screen 1280 pixels wide gives 1280 / 1024 = 1.25 across, so a control at design x 100
    // starts at pixel 125. The two factors are independent: a screen that is not 4:3 stretches the
    // layout instead of leaving borders.
    m_context.set_design_scale(static_cast<float>(screen_width) * (1.0f / DESIGN_WIDTH),
                               static_cast<float>(screen_height) * (1.0f / DESIGN_HEIGHT));
    // Prepared for hints; nothing shows it yet.
    m_tooltip.set_services(m_services);
    m_tooltip.set_context(&m_context);
    m_tooltip.init(nullptr, 0, 0, 0, 0, -1);
    c_settings_manager* settings = app->menu_settings();
    m_tooltip.set_font(settings ? settings->get_font("Font12b1s") : nullptr);
    m_tooltip.set_screen_size(screen_width, screen_height);
    m_tooltip.set_pointer_offset(32, 32);
    state = 1;
    return 0;
}

// Answers 0 when there is nothing to release and force is zero, otherwise 1. Requests still queued
// are dropped without being carried out, and the windows are forgotten without being released,
// unlike in remove_window.
int c_menu_manager::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    for (int i = 0; i < m_requests.Count(); ++i)
        delete static_cast<request_record*>(m_requests.Get(i));
    m_requests.Clear();
    for (int i = 0; i < m_windows.Count(); ++i)
        delete static_cast<window_entry*>(m_windows.Get(i));
    m_windows.Clear();
    // The screens may already be gone: forget the hovered and pressed controls without asking
    // them.
    m_hovered = nullptr;
    m_pressed = nullptr;
    m_tooltip.release(false);
    set_uninitialized();
    return 1;
}

// Answers 0 once the window is listed. A window that fails to initialize is not listed, so it gets
// no updates, drawing or input from here.
int c_menu_manager::add_window(c_m3d_state* app_state, c_ctrl_window* window)
{
    if (!is_initialized())
        return kFailure;
    if (!app_state)
    {
        error_msg(" %s(%d) : error : illegal NULL state ptr\n", MENU_MANAGER_SOURCE, __LINE__);
        return kFailure;
    }
    if (!window)
        return kFailure;
    window->set_user_data(m_renderer);
    window->set_services(m_services);
    window->set_context(&m_context);
    if (window->init_window(app_state, 0, 0, 0, DESIGN_WIDTH, DESIGN_HEIGHT) != 0)
    {
        error_msg(" %s(%d) : error : coult not initialize menu\n", MENU_MANAGER_SOURCE, __LINE__);
        return kFailure;
    }
    m_windows.Add(new window_entry{window});
    return 0;
}

// Releases the window without deleting it. A window that is not listed is ignored.
void c_menu_manager::remove_window(c_ctrl_window* window)
{
    for (int i = 0; i < m_windows.Count(); ++i)
    {
        window_entry* entry = static_cast<window_entry*>(m_windows.Get(i));
        if (entry->window != window)
            continue;
        // Has to precede the release, which deletes the window's child controls: the hovered or
        // pressed control may be one of them, and the test walks its parents.
        forget_controls_of(window);
        window->release(false);
        delete entry;
        m_windows.Delete(i);
        // Deleting shifts the later entries down, so the loop must not go on with its old index.
        return;
    }
}

void c_menu_manager::request(c_ctrl_window* window, int type, int param, int param2)
{
    if (!is_initialized())
        return;
    m_requests.Add(new request_record{window, type, param, param2, 0});
}

void c_menu_manager::update()
{
    if (!is_initialized())
        return;
    m_mouse->update(); // a pointer not started or released does nothing

    // A handler that answers false ends the walk, and the requests behind it wait for a later
    // frame. The count is read anew on each step, so a request queued by a handler joins the walk
    // already under way.
    for (int i = 0; i < m_requests.Count(); ++i)
        if (!handle(*static_cast<request_record*>(m_requests.Get(i))))
            break;
    // Runs backwards because deleting a record shifts the later ones down, and a forward loop
    // would skip one. Finished records can stand behind unfinished ones, for example behind a
    // transition that was queued without waiting.
    for (int i = m_requests.Count() - 1; i >= 0; --i)
    {
        request_record* record = static_cast<request_record*>(m_requests.Get(i));
        if (!record->done)
            continue;
        delete record;
        m_requests.Delete(i);
    }

    // Comes after the requests, so a window that one of them has just taken out of the closed
    // state gets its first update in the same frame.
    for (int i = 0; i < m_windows.Count(); ++i)
    {
        c_ctrl_window* window = static_cast<window_entry*>(m_windows.Get(i))->window;
        if (!is_closed(window))
            window->update(0);
    }
    m_app->update_wipes();
}

bool c_menu_manager::handle(request_record& record)
{
    switch (record.type)
    {
        case MENU_REQUEST_OPEN: return handle_open_close(record, true);
        case MENU_REQUEST_CLOSE: return handle_open_close(record, false);
        case MENU_REQUEST_ENABLE:
        case MENU_REQUEST_DISABLE:
            if (record.window)
                record.window->set_enabled(record.type == MENU_REQUEST_ENABLE);
            record.done = 1;
            return true;
        case MENU_REQUEST_COVER: return handle_transition(record, true);
        case MENU_REQUEST_REVEAL: return handle_transition(record, false);
        // A switch does not hold up the walk: it stays queued while the windows close, yet the
        // requests behind it are handled in the meantime.
        case MENU_REQUEST_SWITCH_STATE: handle_switch(record); return true;
        case MENU_REQUEST_HIDE_POINTER:
            m_mouse->hide();
            record.done = 1;
            return true;
        case MENU_REQUEST_SHOW_POINTER:
            m_mouse->show();
            record.done = 1;
            return true;
        case MENU_REQUEST_MUSIC_START:
            if (c_sound_manager* sounds = m_app->menu_sounds())
                sounds->start_music();
            record.done = 1;
            return true;
        case MENU_REQUEST_MUSIC_STOP:
            if (c_sound_manager* sounds = m_app->menu_sounds())
                sounds->set_music_stopped(true);
            record.done = 1;
            return true;
        default: return true; // unknown types stay queued
    }
}

bool c_menu_manager::handle_open_close(request_record& record, bool open)
{
    c_ctrl_window* window = record.window;
    const bool wait = (record.param & REQUEST_WAIT) != 0;
    // Without a window there is no state to wait for, so the request ends here even with
    // REQUEST_WAIT; left queued, it would block the others for good.
    if (!window)
    {
        record.done = 1;
        return true;
    }
    const int from = open ? c_control::STATE_CLOSED : c_control::STATE_OPEN;
    const int to = open ? c_control::STATE_OPEN : c_control::STATE_CLOSED;
    // Tests the bit, not the exact state, so an open window that is still animating can be closed.
    // The control's open and close drop this starting bit, which keeps a waiting request from
    // giving the order again on the next frame.
    if (window->get_state() & from)
    {
        if (open)
            window->open();
        else
            window->close(true);
    }
    // Without waiting, giving the order is enough, however long the window then takes.
    if (!wait)
    {
        record.done = 1;
        return true;
    }
    if (window->get_state() & to)
        record.done = 1;
    // Ends the walk even when the window has just arrived, so the request behind a waiting one
    // begins a frame later at the earliest.
    return false;
}

// m_transition_start doubles as the flag of a running transition, with 0 for none. The first pass
// starts the wipes and notes the time; later passes only compare the clock. A second transition
// queued behind one that does not wait finds the flag set and starts its own wipes once the first
// has cleared it.
bool c_menu_manager::handle_transition(request_record& record, bool cover)
{
    const float clock = now();
    if (m_transition_start == 0.0f)
    {
        if (cover)
        {
            m_app->stop_wipes();
            switch (record.param2)
            {
                case 0:
                    m_app->start_transition(random_pattern(), 0);
                    m_transition_wait = 1.9f;
                    break;
                case 1:
                    m_app->start_transition(random_pattern(), 0);
                    m_transition_wait = 1.4f;
                    break;
                case 2:
                    m_app->start_transition(random_pattern(), 1);
                    m_transition_wait = 1.9f;
                    break;
                default: break; // no transition; the wait keeps its last value
            }
            // With the pointer hidden, mouse_usable refuses moves and buttons. The reveal does not
            // show it again: that takes a MENU_REQUEST_SHOW_POINTER.
            m_mouse->hide();
        }
        else
        {
            m_app->stop_each_wipe();
            switch (record.param2)
            {
                case 0:
                    m_app->start_transition_b(random_pattern());
                    m_transition_wait = 1.6f;
                    break;
                case 1:
                    m_app->start_transition_b(random_pattern());
                    m_transition_wait = 1.2f;
                    break;
                default: break;
            }
        }
        // A start of exactly 0 would read as no transition running.
        m_transition_start = clock != 0.0f ? clock : 1e-6f;
    }
    // A cover with param2 1 started at 10.0 seconds waits 1.4 and is done on the first update at
    // 11.4 or later. Clearing the start lets the next transition begin.
    if (clock >= m_transition_start + m_transition_wait)
    {
        record.done = 1;
        m_transition_start = 0.0f;
    }
    // With REQUEST_WAIT this ends the walk on each frame the transition runs, which is what holds
    // a following switch back until the screen is covered.
    return (record.param & REQUEST_WAIT) == 0;
}

// Runs once a frame until one pass finds each window closed, and only then asks the shell for the
// new state. With no windows listed the switch goes through on the first pass.
void c_menu_manager::handle_switch(request_record& record)
{
    bool all_closed = true;
    for (int i = 0; i < m_windows.Count(); ++i)
    {
        c_ctrl_window* window = static_cast<window_entry*>(m_windows.Get(i))->window;
        if (is_closed(window))
            continue;
        // A window already closing ends by itself; closing it again every frame would
        // restart its clock and with it the animations it waits for.
        if (!(window->get_state() & c_control::STATE_CLOSING))
            window->close(false);
        // Set even if the window closes at once under the call above, so the switch comes on a
        // later pass.
        all_closed = false;
    }
    if (!all_closed)
        return;
    // The list is program-wide and would otherwise carry this state's controls into the Tab order
    // of the next.
    ctrl_get_shared().tab_stops.Clear();
    m_app->request_state(record.param2);
    record.done = 1;
}

// Answers 0 to 3. A generator state of 0 would stay 0 for good, since shifts and xors of 0 give 0;
// set_random_seed therefore turns a seed of 0 into 1.
int c_menu_manager::random_pattern()
{
    // xorshift32: a uniform source the manager owns.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    return static_cast<int>(m_random % 4u);
}

void c_menu_manager::draw()
{
    if (!is_initialized())
        return;
    m_renderer->BeginFrame();
    // Layers form the outer loop and count down, so a low layer of the first window is still drawn
    // after a higher layer of the last one. Children sit one layer below their parent by default,
    // which is how they come out after it. Within a layer the windows follow in the order added.
    for (int layer = c_control::LAYER_COUNT - 1; layer >= 0; --layer)
        for (int i = 0; i < m_windows.Count(); ++i)
        {
            c_ctrl_window* window = static_cast<window_entry*>(m_windows.Get(i))->window;
            if (!is_closed(window))
                window->draw_layer(m_renderer, layer, false);
        }
    // Drawn after the windows but before EndFrame, so that the pointer and the wipe tiles belong
    // to the same frame and lie over the screens.
    m_app->draw_screen_layers();
    m_renderer->EndFrame();
}

// Besides searching, it passes a changed mouse position to each open window it asks. The first
// window with a control at the point ends the search, so windows added later do not hear of that
// move.
c_control* c_menu_manager::control_at(int x, int y)
{
    const bool moved = x != m_last_x || y != m_last_y;
    // A modal window takes the whole search: until it is fully open nothing can be hit, and a miss
    // inside it does not fall through to the windows behind.
    if (c_ctrl_window* modal = c_ctrl_window::get_modal_window())
    {
        if (!is_open(modal))
            return nullptr;
        if (moved)
            modal->on_mouse_move(x, y);
        return modal->find_control_at(modal, x, y);
    }
    for (int i = 0; i < m_windows.Count(); ++i)
    {
        c_ctrl_window* window = static_cast<window_entry*>(m_windows.Get(i))->window;
        if (!is_open(window))
            continue;
        if (moved)
            window->on_mouse_move(x, y);
        if (c_control* found = window->find_control_at(window, x, y))
            return found;
    }
    return nullptr;
}

// Guards the moves and the buttons. The wheel and the keys do not ask here and work with a hidden
// pointer too.
bool c_menu_manager::mouse_usable() const
{
    return is_initialized() && m_mouse && m_mouse->is_shown();
}

// With no button held, the old control hears the leave before the new one hears the enter. A
// pressed control captures the mouse: it alone gets the moves, and an enter or leave only when the
// mouse crosses onto or off it. The answer is true while a control is hovered or pressed.
bool c_menu_manager::on_mouse_move(int x, int y)
{
    if (!mouse_usable())
        return false;
    c_control* hit = control_at(x, y);
    if (!m_pressed)
    {
        if (hit != m_hovered)
        {
            if (m_hovered)
                m_hovered->on_mouse_leave(m_hovered, relative_x(m_hovered, x), relative_y(m_hovered, y));
            m_hovered = hit;
            if (hit)
            {
                hit->on_mouse_enter(hit, relative_x(hit, x), relative_y(hit, y));
                // The enter call can lead to remove_window, which clears m_hovered; the move is
                // passed on only if the control is still the hovered one.
                if (hit == m_hovered)
                    hit->on_mouse_move(relative_x(hit, x), relative_y(hit, y));
            }
        }
        else if (hit)
            hit->on_mouse_move(relative_x(hit, x), relative_y(hit, y));
    }
    else
    {
        if (x != m_last_x || y != m_last_y)
            m_pressed->on_mouse_move(relative_x(m_pressed, x), relative_y(m_pressed, y));
        if (hit != m_hovered)
        {
            if (m_pressed == m_hovered)
                m_pressed->on_mouse_leave(m_pressed, relative_x(m_pressed, x), relative_y(m_pressed, y));
            m_hovered = hit;
            if (m_pressed == hit)
                m_pressed->on_mouse_enter(m_pressed, relative_x(m_pressed, x), relative_y(m_pressed, y));
        }
    }
    // Stored last, because control_at and the capture branch compare the new position with the
    // previous one to tell whether the mouse moved.
    m_last_x = x;
    m_last_y = y;
    return m_hovered || m_pressed;
}

// The control's on_focus decides who really takes the focus. A null answer, which c_control's own
// version gives, leaves the shared focus as it was.
void c_menu_manager::take_focus(c_control* control, c_control* compared)
{
    c_control* taker = control->on_focus(true);
    if (!taker)
        return;
    ctrl_shared& shared = ctrl_get_shared();
    const c_control* against = compared ? compared : taker;
    // The new holder has already answered by now, so for a moment both count as focused; the old
    // one hears of its loss second.
    if (shared.focused && shared.focused != against && shared.focused->has_focus())
        shared.focused->on_focus(false);
    shared.focused = taker;
}

bool c_menu_manager::on_button_down(int x, int y, int)
{
    if (!mouse_usable())
        return false;
    c_control* hit = control_at(x, y);
    if (!hit)
        return false;
    // A disabled control swallows the press: the caller is told it was handled, but nothing is
    // focused or captured.
    if (!hit->is_enabled())
        return true;
    // The focus moves before the press is delivered, so the control handles its mouse down already
    // focused.
    if (!hit->has_focus() && hit != ctrl_get_shared().focused)
        take_focus(hit, nullptr);
    hit->on_mouse_down(relative_x(hit, x), relative_y(hit, y), LEFT_BUTTON);
    // Captures the mouse until the button goes up or the window is removed.
    m_pressed = hit;
    return true;
}

// The release goes to the control that took the press, wherever the mouse is now. The control
// found under the mouse only decides the answer.
bool c_menu_manager::on_button_up(int x, int y, int)
{
    if (!mouse_usable())
        return false;
    c_control* hit = control_at(x, y);
    if (c_control* pressed = m_pressed)
    {
        pressed->on_mouse_up(relative_x(pressed, x), relative_y(pressed, y), LEFT_BUTTON);
        // A click counts only if the mouse is still inside the pressed control; dragging off
        // before letting go cancels it and sends a leave instead.
        if (pressed->hit_test(x, y))
            pressed->on_click(pressed);
        else
            pressed->on_mouse_leave(pressed, relative_x(pressed, x), relative_y(pressed, y));
        m_pressed = nullptr;
    }
    return hit != nullptr;
}

bool c_menu_manager::on_double_click(int x, int y, int)
{
    if (!mouse_usable())
        return false;
    c_control* hit = control_at(x, y);
    if (!hit)
        return false;
    if (!hit->has_focus() && hit != ctrl_get_shared().focused)
    {
        take_focus(hit, hit);
        hit->on_mouse_down(relative_x(hit, x), relative_y(hit, y), LEFT_BUTTON);
        hit->on_mouse_up(relative_x(hit, x), relative_y(hit, y), LEFT_BUTTON);
        hit->on_double_click(hit);
    }
    // Ends the press, so the button up that follows a double click sends no further click.
    m_pressed = nullptr;
    return true;
}

// Goes to the focused control, not to the one under the mouse.
bool c_menu_manager::on_wheel(int delta)
{
    c_control* focused = ctrl_get_shared().focused;
    if (!focused)
        return false;
    focused->on_mouse_wheel(delta);
    return true;
}

// The last parameter is what the focused control answered. A modal window that is not closed gets
// the key alone, and its answer replaces that one. Otherwise each window that is not closed hears
// the key, even after another has accepted it, and one acceptance makes the answer true.
bool c_menu_manager::route_key(int key, bool down, bool routed)
{
    if (c_ctrl_window* modal = c_ctrl_window::get_modal_window())
    {
        if (is_closed(modal))
            return routed;
        return down ? modal->on_key_down(key) : modal->on_key_up(key);
    }
    bool answer = routed;
    for (int i = 0; i < m_windows.Count(); ++i)
    {
        c_ctrl_window* window = static_cast<window_entry*>(m_windows.Get(i))->window;
        if (is_closed(window))
            continue;
        if (down ? window->on_key_down(key) : window->on_key_up(key))
            answer = true;
    }
    return answer;
}

bool c_menu_manager::on_key_down(int key)
{
    if (!is_initialized())
        return false;
    c_control* focused = ctrl_get_shared().focused;
    // Tab is used up here: neither the focused control nor the windows see it as a key. With
    // nothing focused it is refused.
    if (key == KEY_TAB)
    {
        if (!focused)
            return false;
        if (m_shift_down && m_shift_down())
            focus_previous();
        else
            focus_next();
        return true;
    }
    // The focused control's call is an argument, so it runs before route_key offers the key to the
    // windows.
    return route_key(key, true, focused ? focused->on_key_down(key) : false);
}

bool c_menu_manager::on_key_up(int key)
{
    if (!is_initialized())
        return false;
    c_control* focused = ctrl_get_shared().focused;
    return route_key(key, false, focused ? focused->on_key_up(key) : false);
}

bool c_menu_manager::on_char(int character)
{
    if (!is_initialized())
        return false;
    bool answer = false;
    if (c_control* focused = ctrl_get_shared().focused)
        answer = focused->on_char(character);
    // Unlike keys, characters are offered to each window that is not closed, whether or not a
    // modal window is up.
    for (int i = 0; i < m_windows.Count(); ++i)
    {
        c_ctrl_window* window = static_cast<window_entry*>(m_windows.Get(i))->window;
        if (!is_closed(window) && window->on_window_char(character))
            answer = true;
    }
    return answer;
}

bool c_menu_manager::clear_modal_caller()
{
    c_ctrl_window::forget_modal_caller();
    return true;
}

// Leaves done false when the candidate cannot take the focus, which sends the caller's loop on to
// the next stop.
void c_menu_manager::focus_candidate(c_control* candidate, bool& done)
{
    if (!candidate->is_enabled() || !candidate->is_shown())
        return;
    ctrl_shared& shared = ctrl_get_shared();
    if (shared.focused)
        shared.focused->on_focus(false);
    // While a modal window is up, only its own controls can take the focus.
    c_ctrl_window* modal = c_ctrl_window::get_modal_window();
    if (modal && candidate->get_window() != modal)
        return;
    shared.focused = candidate;
    candidate->on_focus(true);
    done = true;
}

// Searches from the stop after the focused one to the end, then wraps to the start and ends just
// before it. With five stops and the focus on index 3 it tries 4, 0, 1 and 2.
void c_menu_manager::focus_next()
{
    QNVList& stops = ctrl_get_shared().tab_stops;
    const int count = stops.Count();
    const int found = stops.IndexOf(ctrl_get_shared().focused);
    const int i = found < 0 ? 0 : found;
    bool done = false;
    for (int k = i + 1; k < count && !done; ++k)
        focus_candidate(static_cast<c_control*>(stops.Get(k)), done);
    for (int k = 0; k < i && !done; ++k)
        focus_candidate(static_cast<c_control*>(stops.Get(k)), done);
}

void c_menu_manager::focus_previous()
{
    QNVList& stops = ctrl_get_shared().tab_stops;
    const int count = stops.Count();
    const int found = stops.IndexOf(ctrl_get_shared().focused);
    const int i = found < 0 ? 0 : found;
    bool done = false;
    for (int k = i - 1; k >= 0 && !done; --k)
        focus_candidate(static_cast<c_control*>(stops.Get(k)), done);
    // Runs from the end all the way down, past the focused stop as well. With five stops and the
    // focus on index 1 the tries are 0, 4, 3, 2 and then 1 itself, so the focus comes back if no
    // other stop can take it.
    for (int k = count - 1; k >= 0 && !done; --k)
        focus_candidate(static_cast<c_control*>(stops.Get(k)), done);
}
