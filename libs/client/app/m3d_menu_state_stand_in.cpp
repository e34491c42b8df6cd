/*
 * Runs the pointer and the frame drawing between enter and leave, and turns a window close or
 * Escape into the same request for the quit state. Requests go to the shell through m_app; without
 * one they are dropped.
 */
#include "libs/client/app/m3d_menu_state_stand_in.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/c_xni_app.h"
#include "libs/client/states/m3d_state_ids.h"

namespace
{
const int KEY_ESCAPE = 27;
}

m3d_menu_state_stand_in::m3d_menu_state_stand_in()
{
    name = "m3d_menu_state_stand_in";
}

int m3d_menu_state_stand_in::init(c_m3d_app* app, c_m3d_mouse*, NiNode*, NiRenderer*, int, int)
{
    // A null shell gives null services; the base start decides the result.
    return c_m3d_state::init(app, app ? app->get_services() : nullptr);
}

int m3d_menu_state_stand_in::enter()
{
    if (m_app)
        m_app->get_mouse().show();
    return c_m3d_state::enter();
}

int m3d_menu_state_stand_in::leave()
{
    if (m_app)
        m_app->get_mouse().hide();
    return 1;
}

int m3d_menu_state_stand_in::update()
{
    if (m_app)
        m_app->get_mouse().update();
    // The engine is reached through the shell, so without a shell or its application the update
    // still returns 1 but draws nothing.
    if (c_xni_app* engine = m_app ? m_app->get_xni_app() : nullptr)
        engine->draw_frame();
    return 1;
}

void m3d_menu_state_stand_in::on_close()
{
    request_state_change(M3D_STATE_QUIT);
}

int m3d_menu_state_stand_in::on_key_down(int key)
{
    if (key != KEY_ESCAPE)
        return 0;
    request_state_change(M3D_STATE_QUIT);
    return 1;
}

void m3d_menu_state_stand_in::request_state_change(int id)
{
    if (m_app)
        m_app->request_state(id);
}
