#include "libs/client/screens/main/menu_screen_script.h"

#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/state/c_menu_state.h"
#include "libs/engine/core/stream/NiFile.h"

int load_menu_screen_script(c_ctrl_window& screen, const char* script_path)
{
    c_menu_state* state = c_menu_state::of(&screen);
    if (!state)
        return 10000;
    const bool loaded = screen.load_from_file(script_path, NiFile::GetPack(), NiFile::GetBaseFolder(),
                                              state->get_sound_manager(), state->get_settings());
    return loaded ? 0 : 10000;
}

c_control* bind_menu_control(c_ctrl_window& screen, int id)
{
    return bind_menu_control_as<c_control>(screen, id);
}
