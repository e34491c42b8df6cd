/*
 * Runs the opening and closing of the world area's frame and, through its wipe, the life of the
 * world select screen inside it. Opening rescans the saved accounts, opens the world select
 * screen, then starts the slides and the uncovering wipe; the wipe's notification later triggers
 * the world-list request. An animated close runs the other way, and the same notification closes
 * the inner screen. Other screens are looked up through the menu state at each use, so a missing
 * one turns the step into a no-op.
 */
#include "libs/client/screens/world/c_menu_world_main.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbutton.h"
#include "libs/client/menus/c_ctrl_wipe.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/world/c_menu_world_select.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    ID_TOP_BAR = 100,
    ID_MANUAL = 112,
    ID_BUTTON_BAR = 150,
    ID_SIDE_PANEL = 160,
    ID_VERSION = 161,
    ID_OPTIONS = 310,
    ID_QUIT = 311,
    ID_WIPE = 900
};
const int SLIDE_MS = 200;
const int TOP_BAR_HEIGHT = 64;
const int TOP_BAR_MS = 400;
const int SIDE_PANEL_WIDTH = 256;
} // namespace

c_menu_world_main::c_menu_world_main()
    : c_menu_screen("world_main")
{
}

bool c_menu_world_main::bind_controls()
{
    if (!(bind(m_top_bar, ID_TOP_BAR) && bind(m_side_panel, ID_SIDE_PANEL) && bind(m_button_bar, ID_BUTTON_BAR) &&
          bind(m_options, ID_OPTIONS) && bind(m_quit, ID_QUIT) && bind(m_manual, ID_MANUAL) &&
          bind(m_version, ID_VERSION) && bind(m_wipe, ID_WIPE)))
        return false;
    // Reached only when every control was found, so the input switch never holds a null control.
    m_input.set_controls({m_button_bar, m_options, m_quit, m_manual});
    return true;
}

c_menu_world_select* c_menu_world_main::world_select() const
{
    c_menu_state* state = menu_state();
    return state ? state->screen<c_menu_world_select>(MENU_WORLD_SELECT) : nullptr;
}

c_menu_main* c_menu_world_main::main_screen() const
{
    c_menu_state* state = menu_state();
    return state ? state->screen<c_menu_main>(MENU_MAIN) : nullptr;
}

void c_menu_world_main::start_slides(bool in)
{
    const ctrl_rect& bar = m_button_bar->get_screen_rect();
    // The negative width of the bar: edges at 10 and 210 give -200, which places it fully off the
    // left side. Sliding in starts from this value and sliding out ends on it.
    const int hidden = bar.left - bar.right;
    c_control* const with_bar[] = {m_button_bar, m_options, m_quit};
    for (c_control* control : with_bar)
        start_slide(control, true, in ? hidden : -1, in ? -1 : hidden, SLIDE_MS);
    start_slide(m_top_bar, false, in ? -TOP_BAR_HEIGHT : 0, in ? 0 : -TOP_BAR_HEIGHT, TOP_BAR_MS);
    start_slide(m_side_panel, true, in ? -SIDE_PANEL_WIDTH : -1, in ? -1 : -SIDE_PANEL_WIDTH, SLIDE_MS);
}

void c_menu_world_main::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    // Scanned before the world select screen opens, because that screen's rows ask this list
    // whether a world has a saved account.
    m_saved_accounts.scan();
    m_manual->set_text(get_window_text("manual"));
    m_options->set_text(get_window_text("options"));
    m_quit->set_text(get_window_text("quit"));
    if (c_menu_world_select* select = world_select())
        select->open();
    m_animations_allowed = 1;
    reset_timer();
    start_slides(true);
    m_wipe->wipe_off();
    const c_settings_manager* settings = get_settings();
    // An installed version of 37 shows as "1.0.37"; without settings the label reads "1.0.0".
    m_version->set_text(QNVString("1.0.") + QNVString::FromInt(settings ? settings->m_installed_version : 0));
    c_menu_screen::open();
}

void c_menu_world_main::close(bool animate)
{
    if (!is_initialized())
        return;
    if (!is_loaded())
    {
        c_menu_screen::close(animate);
        return;
    }
    // The animated way leaves the world select screen open under the wipe, and on_notify closes it
    // once the area is covered. Without animation no wipe is started here to report back, so the
    // inner screen is closed directly.
    if (animate)
    {
        m_animations_allowed = 1;
        reset_timer();
        start_slides(false);
        m_wipe->wipe_on();
    }
    else if (c_menu_world_select* select = world_select())
    {
        select->close(false);
    }
    c_menu_screen::close(animate);
}

void c_menu_world_main::on_notify(c_control* control)
{
    // The null test is needed besides the comparison: before binding m_wipe is null too, and a
    // null control would match it.
    if (!control || control != m_wipe)
        return;
    c_menu_world_select* select = world_select();
    if (!select)
        return;
    // The wipe tells its mode before it goes idle.
    if (m_wipe->get_mode() == c_ctrl_wipe::MODE_ON)
        select->close(true);
    else if (m_wipe->get_mode() == c_ctrl_wipe::MODE_OFF)
        select->send_world_request();
}

void c_menu_world_main::enable_input(int)
{
    if (is_loaded())
        m_input.set(true);
}

void c_menu_world_main::disable_input()
{
    if (is_loaded())
        m_input.set(false);
}

void c_menu_world_main::on_click(c_control* control)
{
    if (!control || !is_loaded())
        return;
    switch (control->get_id())
    {
    case ID_MANUAL:
        if (c_settings_manager* settings = get_settings())
            settings->shell_open_path();
        break;
    case ID_OPTIONS:
        // The main screen carries out options and quit; if it is absent the click has no effect.
        if (c_menu_main* main = main_screen())
            main->open_options(this);
        break;
    case ID_QUIT:
        if (c_menu_main* main = main_screen())
            main->open_quit(this);
        break;
    default:
        break;
    }
}
