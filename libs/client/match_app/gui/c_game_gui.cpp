/*
 * Sets up and drives the in-match window layer. init builds the menu manager, puts the HUD and the
 * quit dialog into it, reads the print switches and creates five diagnostic windows. After that
 * the game state calls update and draw, while the print methods format a text, show it in a window
 * and keep a copy in m_printed. reset and close_all frame one match: the first opens the HUD and
 * rearms the quit dialog, the second clears the texts and settles an open dialog. m_quit_shown
 * stops a second quit dialog until reset or quit_closed clears it.
 */
#include "libs/client/match_app/gui/c_game_gui.h"

#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/engines/text/xni_effect.h"
#include "libs/client/match_app/gui/game_gui_owner.h"
#include "libs/client/states/c_m3d_state.h"
#include "libs/gamedata/settings/c_settings_manager.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cstdarg>
#include <cstdio>

namespace
{
// Upper bound of m_printed; add_line drops the oldest line once 200 are held, so a long match
// cannot grow it without end.
const size_t kMaxPrinted = 200;
// The diagnostic windows' frames lie in front of the text windows' usual 0.003; their
// characters keep the text windows' own depth and layer.
const float kWindowDepth = 0.002f;
// The diagnostic text's default style: shown as written until the window is written anew.
const xni_effect_step kPrintStyle[] = {
    {xni_effect_show, 0, 100000, {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f}},
    {nullptr, 0, -1, {}},
};
} // namespace

// The default -1 makes a missing key count as off, just like 0. When the file itself cannot be
// read, the switches must be cleared by hand, since they start as true.
bool game_gui_switches::load(const fb_data_source& source)
{
    QNVIniFile ini;
    if (!ini.Load("gui.ini", source.pack, source.base_folder))
    {
        xni_error_msg(" %s(%d) : error : no <%s> ini file found\n", __FILE__, __LINE__, "gui.ini");
        message = screen = title = status = false;
        return false;
    }
    message = ini.ReadInt("debug", "msg_print_enabled", -1) > 0;
    screen = ini.ReadInt("debug", "scr_print_enabled", -1) > 0;
    title = ini.ReadInt("debug", "title_print_enabled", -1) > 0;
    status = ini.ReadInt("debug", "status_print_enabled", -1) > 0;
    return true;
}

// Returns the current row and then moves on, so the first message lands at 0. With the default
// height of 250 the rows run 0, 20, ... 240; the next step gives 260, which is past 250 and wraps
// to 0, so 13 messages fit before the first row is used again.
int game_print_rows::next()
{
    const int row = m_row;
    m_row += 20;
    if (m_row > m_height)
        m_row = 0;
    return row;
}

c_game_gui::c_game_gui()
    : m_app(nullptr)
    , m_quit_shown(false)
{
    name = "c_game_gui";
}

// The steps depend on each other: the menu manager must exist before windows are added. A failure
// returns at once and leaves the earlier steps in place, so the caller can clean up with
// release(true), which does not ask whether initialisation finished.
int c_game_gui::init(menu_shell* app, c_m3d_mouse* mouse, NiRenderer* renderer, c_m3d_state* owner_state, int width,
                     int height, const fb_data_source& source)
{
    debug_msg("Init Game GUI\n");
    if (!app)
    {
        error_msg(" %s(%d) : error : application ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    m_app = app;
    if (m_menus.init(app, mouse, renderer, width, height) != 0)
    {
        error_msg(" %s(%d) : error : could not initialize the menu manager\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (m_menus.add_window(owner_state, &m_hud) != 0 || m_menus.add_window(owner_state, &m_quit) != 0)
    {
        error_msg("(%d) : error : unable to add menu to the gui\n", __LINE__);
        return kFailure;
    }
    // Ties the two windows together: the dialog takes the HUD's input away in its open and gives
    // it back in its close.
    m_quit.add_switched_off_window(&m_hud);
    // A missing ini file is only logged. The GUI still starts, with all four kinds of printing
    // off.
    if (!m_switches.load(source))
        error_msg(" %s(%d) : error : could not get ini settings for scene graph\n", __FILE__, __LINE__);
    // A state that does not implement game_gui_owner, or a null one, yields no settings and so a
    // null font; the windows are then initialised with that null font.
    game_gui_owner* owner = dynamic_cast<game_gui_owner*>(owner_state);
    c_settings_manager* settings = owner ? owner->gui_settings() : nullptr;
    c_xni_font* font = settings ? settings->get_font("Font12b1s") : nullptr;
    if (init_windows(owner_state ? owner_state->get_services() : nullptr, font, width, height) != 0)
    {
        error_msg(" %s(%d) : error : wnd could not be init\n", __FILE__, __LINE__);
        return kFailure;
    }
    // Set last, so that the GUI does not count as initialised through this line when an earlier
    // step failed.
    state = 1;
    return 0;
}

int c_game_gui::init_windows(const xni_services* services, c_xni_font* font, int width, int height)
{
    const std::string frame_path = m3d_graphics_path("wnd.tga");
    const char* frame = frame_path.c_str();
    struct place
    {
        c_xni_txt_wnd* window;
        bool text_grid;
        int x, y, width, height;
    };
    const place places[] = {
        {&m_text_wnd, true, 5, 0, 974, 86},      {&m_screen_wnd, false, 0, 0, width, height},
        {&m_message_wnd, false, 10, 508, 200, 250}, {&m_title_wnd, false, 112, 743, 800, 25},
        {&m_status_wnd, false, 800, 10, 200, 250},
    };
    for (const place& p : places)
    {
        p.window->set_services(services);
        // The flag chooses between two init functions. The downcast is valid only because each
        // entry marked false points at a c_xni_string_wnd; m_text_wnd is a plain c_xni_txt_wnd and
        // must keep its flag true.
        const int result = p.text_grid ? p.window->init(font, frame, p.x, p.y, p.width, p.height, kWindowDepth)
                                       : static_cast<c_xni_string_wnd*>(p.window)->init(
                                             font, frame, p.x, p.y, p.width, p.height, kWindowDepth);
        if (result != 0)
            return kFailure;
    }
    return 0;
}

void c_game_gui::release_windows()
{
    for (c_xni_txt_wnd* window : {static_cast<c_xni_txt_wnd*>(&m_message_wnd), static_cast<c_xni_txt_wnd*>(&m_title_wnd),
                                  static_cast<c_xni_txt_wnd*>(&m_screen_wnd), &m_text_wnd,
                                  static_cast<c_xni_txt_wnd*>(&m_status_wnd)})
        window->release(1);
}

// The windows are members of this object, so they are taken out of the menu manager before it is
// released. Without force, a GUI that was not initialised is left alone and false is returned.
bool c_game_gui::release(bool force)
{
    debug_msg("Releasing game GUI\n");
    if (!force && !is_initialized())
        return false;
    release_windows();
    m_menus.remove_window(&m_quit);
    m_menus.remove_window(&m_hud);
    m_menus.release(1);
    m_app = nullptr;
    set_uninitialized();
    return true;
}

void c_game_gui::add_line(const char* text)
{
    if (m_printed.size() >= kMaxPrinted)
        m_printed.erase(m_printed.begin());
    m_printed.push_back(text);
}

int c_game_gui::print_message(const char* format, ...)
{
    if (!is_initialized() || !m_switches.message)
        return 0;
    char text[1001];
    va_list args;
    va_start(args, format);
    // Longer texts are cut to 1000 characters, and the result is always terminated.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // The finished text goes through "%s" because it may hold percent signs, which must not be
    // read as a format a second time.
    m_message_wnd.print_at(kPrintStyle, 0, m_rows.next(), "%s", text);
    add_line(text);
    return 0;
}

int c_game_gui::print_screen(const xni_effect_step* style, int x, int y, const char* format, ...)
{
    if (!is_initialized() || !m_switches.screen)
        return 0;
    char text[1001];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    show_on_screen(style, x, y, text);
    return 0;
}

int c_game_gui::print_screen(int x, int y, const char* format, ...)
{
    if (!is_initialized() || !m_switches.screen)
        return 0;
    char text[1001];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    show_on_screen(nullptr, x, y, text);
    return 0;
}

// Shared end of both print_screen overloads; a null style selects kPrintStyle.
void c_game_gui::show_on_screen(const xni_effect_step* style, int x, int y, const char* text)
{
    m_screen_wnd.print_at(style ? style : kPrintStyle, x, y, "%s", text);
    add_line(text);
}

void c_game_gui::reset()
{
    m_quit_shown = false;
    m_quit.rearm_answer();
    if (m_hud.is_initialized() && !m_hud.is_open())
        m_hud.open();
    m_menus.request(nullptr, MENU_REQUEST_SHOW_POINTER, 0, 0);
}

// The dialog is answered before the HUD closes. m_quit_shown is not touched here; reset or
// quit_closed clears it.
void c_game_gui::close_all()
{
    for (c_xni_txt_wnd* window : {static_cast<c_xni_txt_wnd*>(&m_message_wnd), static_cast<c_xni_txt_wnd*>(&m_title_wnd),
                                  static_cast<c_xni_txt_wnd*>(&m_screen_wnd), &m_text_wnd,
                                  static_cast<c_xni_txt_wnd*>(&m_status_wnd)})
        window->clear();
    if (m_quit.is_open())
        m_quit.answer_by_mode();
    if (m_hud.is_open())
        m_hud.close(false);
    m_menus.request(nullptr, MENU_REQUEST_HIDE_POINTER, 0, 0);
}

// Closes the windows first, so that the dialog's answer and the hidden pointer are dealt with
// before the switch is asked for.
void c_game_gui::request_state_change(int state_id)
{
    close_all();
    m_menus.request(nullptr, MENU_REQUEST_SWITCH_STATE, state_id, 0);
}

void c_game_gui::update(float)
{
    m_text_wnd.update();
    // The string windows keep what was printed: a message stays until the rows come round.
    for (c_xni_string_wnd* window : {&m_message_wnd, &m_title_wnd, &m_screen_wnd, &m_status_wnd})
        window->update(1);
    m_menus.update();
}

void c_game_gui::draw()
{
    m_menus.draw();
}

// show comes before show_modal because it stores the mode, which on_opened and on_closed of the
// dialog read later.
bool c_game_gui::open_quit(int mode)
{
    if (m_quit_shown || !m_quit.is_loaded())
        return false;
    m_quit.show(mode);
    m_quit.show_modal(nullptr);
    m_quit_shown = true;
    return true;
}

// The modal window is shared by all control windows, so any modal window locks the input, not only
// the quit dialog.
bool c_game_gui::input_locked() const
{
    return c_ctrl_window::get_modal_window() != nullptr;
}
