/*
 * Frames the account area and switches between its three panels, while keeping the shared club
 * record and its account file together. Opening reads the remembered name for the selected world,
 * loads that account and picks the first panel from the result. Closing with animation leaves the
 * panel in place until the wipe reports back through on_notify. Account changes go through
 * load_account and create_account, which both use save_current_account, so the name in the club
 * record decides which file is written.
 */
#include "libs/client/screens/account/c_menu_account_main.h"

#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_wipe.h"
#include "libs/client/screens/account/account_name_memory.h"
#include "libs/client/screens/account/c_menu_account_login.h"
#include "libs/client/screens/account/c_menu_account_password.h"
#include "libs/client/screens/main/c_menu_main.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
enum
{
    ID_TOP_BAR = 100,
    ID_MANUAL = 112,
    ID_WORLD_NAME = 141,
    ID_SHOW_LOGIN = 150,
    ID_SHOW_REGISTER = 151,
    ID_SHOW_PASSWORD = 153,
    ID_BACK = 159,
    ID_SIDE_PANEL = 160,
    ID_OPTIONS = 310,
    ID_QUIT = 311,
    ID_HEADER = 800,
    ID_WIPE = 900
};

// The side buttons in the order of their staggered slides.
const int kButtonIds[6] = {ID_SHOW_LOGIN, ID_SHOW_REGISTER, ID_SHOW_PASSWORD, ID_BACK, ID_OPTIONS, ID_QUIT};
const int kTopBarHeight = 64;
const int kSidePanelWidth = 256;

const c_world_record* selected_world(c_settings_manager* settings)
{
    return settings ? settings->m_world_list.selected() : nullptr;
}
} // namespace

c_menu_account_main::c_menu_account_main()
    : c_menu_screen("account_main"), m_registry_names(new c_registry_account_names)
{
    // m_names is what the methods use; it points at the owned registry memory until
    // set_name_memory replaces it.
    m_names = m_registry_names.get();
}

// Defined here because the header only forward-declares the memory class, and the unique_ptr needs
// the complete type to delete it.
c_menu_account_main::~c_menu_account_main() = default;

bool c_menu_account_main::bind_controls()
{
    bool found = bind(m_top_bar, ID_TOP_BAR) && bind(m_side_panel, ID_SIDE_PANEL) && bind(m_manual, ID_MANUAL) &&
                 bind(m_header, ID_HEADER) && bind(m_world_name, ID_WORLD_NAME) && bind(m_wipe, ID_WIPE);
    // Stops at the first missing control, and the input switch is filled only when all were found,
    // so it holds no null control.
    for (int i = 0; i < 6 && found; ++i)
        found = bind(m_buttons[i], kButtonIds[i]);
    if (found)
        m_input.set_controls({m_buttons[0], m_buttons[1], m_buttons[2], m_buttons[3], m_buttons[4], m_buttons[5],
                              m_manual});
    return found;
}

c_ctrl_window* c_menu_account_main::panel(int index) const
{
    // The order must follow PANEL_LOGIN, PANEL_REGISTER and PANEL_PASSWORD, since those values
    // index this table.
    static const menu_screen_id kPanels[PANEL_COUNT] = {MENU_ACCOUNT_LOGIN, MENU_ACCOUNT_REGISTER,
                                                        MENU_ACCOUNT_PASSWORD};
    c_menu_state* state = menu_state();
    // PANEL_NONE (-1) falls outside the range and gives null, so callers can pass m_panel without
    // checking it.
    return state && index >= 0 && index < PANEL_COUNT ? state->get_screen(kPanels[index]) : nullptr;
}

void c_menu_account_main::set_name_memory(c_account_name_memory* memory)
{
    // Passing null goes back to the registry. The caller keeps ownership and must keep its memory
    // alive while it is set here.
    m_names = memory ? memory : m_registry_names.get();
}

c_account_name_memory& c_menu_account_main::name_memory()
{
    return *m_names;
}

// ---- panels

void c_menu_account_main::show_panel(int index)
{
    if (!is_loaded())
        return;
    // The old panel is looked up through m_panel, so it has to be closed before m_panel changes
    // below.
    if (c_ctrl_window* shown = panel(m_panel))
        shown->close(true);
    if (c_ctrl_window* next = panel(index))
        next->open();
    m_panel = index;
    // Index 0 looks up the text "header_0", so a new panel also needs its own header entry in the
    // language section.
    m_header->set_text(get_window_text("header_" + QNVString::FromInt(index)));
}

// ---- the account record

void c_menu_account_main::reset_account()
{
    if (c_settings_manager* settings = get_settings())
        settings->m_own_club.reset();
}

void c_menu_account_main::restore_account(const QNVString& world)
{
    // With no remembered name, or one whose file does not load, the record is reset so that the
    // previous world's account does not linger.
    if (!load_account(m_names->read(world)))
        reset_account();
}

bool c_menu_account_main::load_account(const QNVString& name)
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return false;
    // Must come before the load, which reuses the same record and would otherwise lose unsaved
    // changes of the current account.
    save_current_account();
    return settings->m_own_club.load_account(name.Trim());
}

void c_menu_account_main::save_current_account()
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    const QNVString name = settings->m_own_club.account_name.Trim();
    // A record without a name has no file to go to and is skipped.
    if (!name.IsEmpty())
        settings->m_own_club.save_account(name);
}

void c_menu_account_main::create_account(const QNVString& name, const QNVString& password, const QNVString& email,
                                         const QNVString& world)
{
    c_settings_manager* settings = get_settings();
    if (!settings)
        return;
    c_account_data& club = settings->m_own_club;
    // Drops the old record without saving it; in the log-in path load_account has already done
    // that.
    club.reset();
    club.account_name = name.Trim();
    club.email = email;
    club.password = password;
    club.world_name = world;
    club.file_flag = 0;
    // Runs after the name is set, because the save takes its file name from the record.
    save_current_account();
}

void c_menu_account_main::remember_account(const QNVString& world, const QNVString& name)
{
    m_names->write(world, name);
}

// ---- opening and closing

void c_menu_account_main::open()
{
    if (!is_initialized() || !is_loaded())
        return;
    c_settings_manager* settings = get_settings();
    const c_world_record* world = selected_world(settings);
    const QNVString world_name = world ? world->name : QNVString();
    m_world_name->set_text(world_name);

    c_menu_state* state = menu_state();
    c_menu_account_login* login = state ? state->screen<c_menu_account_login>(MENU_ACCOUNT_LOGIN) : nullptr;
    c_menu_account_password* password =
        state ? state->screen<c_menu_account_password>(MENU_ACCOUNT_PASSWORD) : nullptr;
    // Cleared before the restore, so a world without an account does not show the login of the one
    // visited before.
    if (login)
        login->clear_fields();
    if (password)
        password->clear_fields();

    restore_account(world_name);
    const c_account_data* club = settings ? &settings->m_own_club : nullptr;
    // The choice rests on the name in the record after the restore: with one the log-in panel
    // opens filled in, without one registration opens.
    if (club && !club->account_name.IsEmpty())
    {
        if (login)
        {
            login->set_login_name(club->account_name);
            login->set_login_password(club->password);
        }
        show_panel(PANEL_LOGIN);
    }
    else
        show_panel(PANEL_REGISTER);

    // The slides start before the window opens: it is open once none of them runs.
    m_animations_allowed = 1;
    start_buttons_track(true);
    start_slide(m_top_bar, false, -kTopBarHeight, 0, 400);
    // The side panel slides from -256 to -1, and closing uses the same two positions in reverse.
    start_slide(m_side_panel, true, -kSidePanelWidth, -1, 200);
    m_wipe->wipe_off();
    c_ctrl_window::open();
}

void c_menu_account_main::close(bool animate)
{
    // Without its controls the area has nothing to slide or wipe, so just the window itself is
    // closed.
    if (!is_initialized() || !is_loaded())
    {
        c_ctrl_window::close(animate);
        return;
    }
    if (!animate)
    {
        // No wipe to wait for: the panel goes with the frame.
        if (c_ctrl_window* shown = panel(m_panel))
            shown->close(false);
        // Later calls then find no shown panel to close again.
        m_panel = PANEL_NONE;
        c_ctrl_window::close(false);
        return;
    }
    // The slides and the wipe start first: the window is closed once none of them runs.
    m_animations_allowed = 1;
    start_buttons_track(false);
    start_slide(m_top_bar, false, 0, -kTopBarHeight, 400);
    start_slide(m_side_panel, true, -1, -kSidePanelWidth, 200);
    m_wipe->wipe_on();
    // The panel is still open here; on_notify closes it once the wipe has covered the screen.
    c_ctrl_window::close(true);
}

void c_menu_account_main::start_buttons_track(bool opening)
{
    for (int i = 0; i < 6; ++i)
    {
        const int width = m_buttons[i]->get_width();
        // Opening staggers the buttons: the first gets 200 + 20 * 0 = 200 and the last 200 + 20 *
        // 5 = 300. Closing gives every button 200, so they leave together.
        if (opening)
            start_slide(m_buttons[i], true, -width, -1, 200 + 20 * i);
        else
            start_slide(m_buttons[i], true, -1, -width, 200);
    }
}

void c_menu_account_main::on_notify(c_control* control)
{
    // The wipe-on of a closing area has covered the screen: the shown panel goes now.
    if (control == m_wipe && m_wipe->get_mode() == c_ctrl_wipe::MODE_ON)
    {
        if (c_ctrl_window* shown = panel(m_panel))
            shown->close(true);
        // Makes a repeated notification harmless, as panel then returns null.
        m_panel = PANEL_NONE;
    }
}

bool c_menu_account_main::release(bool force)
{
    const bool released = c_ctrl_window::release(force);
    // The account is saved whatever the release returned, so changes since the last save are kept
    // when the menus end.
    save_current_account();
    return released;
}

// ---- input

void c_menu_account_main::enable_input(int)
{
    // The argument is ignored; the switch covers the six side buttons and the manual button
    // together.
    if (is_loaded())
        m_input.set(true);
}

void c_menu_account_main::disable_input()
{
    if (is_loaded())
        m_input.set(false);
}

void c_menu_account_main::on_click(c_control* control)
{
    c_menu_state* state = menu_state();
    if (!control || !state)
        return;
    switch (control->get_id())
    {
    case ID_MANUAL:
        if (c_settings_manager* settings = get_settings())
            settings->shell_open_path();
        break;
    case ID_SHOW_LOGIN:
        show_panel(PANEL_LOGIN);
        break;
    case ID_SHOW_REGISTER:
        show_panel(PANEL_REGISTER);
        break;
    case ID_SHOW_PASSWORD:
        show_panel(PANEL_PASSWORD);
        break;
    case ID_BACK:
        // The account area starts closing before the world area opens, the same order the log-in
        // panel uses for the online area.
        state->close_account_area();
        state->open_world_area();
        break;
    case ID_OPTIONS:
        // The main screen owns the options and quit dialogs' opening, and this area is passed
        // along as the caller.
        if (c_menu_main* main = state->screen<c_menu_main>(MENU_MAIN))
            main->open_options(this);
        break;
    case ID_QUIT:
        if (c_menu_main* main = state->screen<c_menu_main>(MENU_MAIN))
            main->open_quit(this);
        break;
    default:
        break;
    }
}
