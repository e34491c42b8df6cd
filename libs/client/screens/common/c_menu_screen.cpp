#include "libs/client/screens/common/c_menu_screen.h"

#include "libs/client/screens/state/c_menu_state.h"
#include "libs/client/screens/state/menu_screen_script.h"

c_menu_screen::c_menu_screen(const char* script_name)
    : m_script_name(script_name)
{
    name = QNVString("c_menu_") + m_script_name;
    m_source = QNVString("Menus/") + name;
    m_script_path = QNVString("data\\menus\\menu_") + m_script_name + ".cml";
}

int c_menu_screen::init_window(c_m3d_state* state, int, int x, int y, int width, int height)
{
    const menu_screen_start start = {m_source.c_str(), m_script_path.c_str()};
    c_menu_state* menus = nullptr;
    return start_menu_screen(*this, start, state, x, y, width, height, menus);
}

c_menu_state* c_menu_screen::menu_state() const
{
    return c_menu_state::of(this);
}

void c_menu_screen::log_missing_control(int id)
{
    error_msg(" %s(%d) : error : %s has no control %d of its kind\n", m_source.c_str(), __LINE__,
              m_script_name.c_str(), id);
}
