#include "libs/client/match_app/gui/c_game_gui.h"

#include "libs/foundation/log/c_xni_log.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cstdarg>
#include <cstdio>

namespace
{
const size_t kMaxPrinted = 200;
} // namespace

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
    if (!m_switches.load(source))
        error_msg(" %s(%d) : error : could not get ini settings for scene graph\n", __FILE__, __LINE__);
    state = 1;
    return 0;
}

bool c_game_gui::release(bool force)
{
    debug_msg("Releasing game GUI\n");
    if (!force && !is_initialized())
        return false;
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
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    m_rows.next();
    add_line(text);
    return 0;
}

int c_game_gui::print_screen(int, int, const char* format, ...)
{
    if (!is_initialized() || !m_switches.screen)
        return 0;
    char text[1001];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    add_line(text);
    return 0;
}

void c_game_gui::reset()
{
    m_quit_shown = false;
    if (m_hud.is_initialized() && !m_hud.is_open())
        m_hud.open();
    m_menus.request(nullptr, MENU_REQUEST_SHOW_POINTER, 0, 0);
}

void c_game_gui::close_all()
{
    if (m_quit.is_open())
        m_quit.answer_by_mode();
    if (m_hud.is_open())
        m_hud.close(false);
    m_menus.request(nullptr, MENU_REQUEST_HIDE_POINTER, 0, 0);
}

void c_game_gui::request_state_change(int state_id)
{
    close_all();
    m_menus.request(nullptr, MENU_REQUEST_SWITCH_STATE, state_id, 0);
}

void c_game_gui::update(float)
{
    m_menus.update();
}

void c_game_gui::draw()
{
    m_menus.draw();
}

bool c_game_gui::open_quit(int mode)
{
    if (m_quit_shown || !m_quit.is_loaded())
        return false;
    m_quit.show(mode);
    m_quit.show_modal(nullptr);
    m_quit_shown = true;
    if (m_quit_answers_itself)
        m_quit.answer_yes();
    return true;
}

bool c_game_gui::input_locked() const
{
    return c_ctrl_window::get_modal_window() != nullptr;
}
