/*
 * Keeps frames coming with no content of its own: entering shows the pointer, each update moves it
 * before the frame is drawn, leaving hides it, and a window close becomes a request for the quit
 * state.
 */
#include "libs/client/app/m3d_empty_start_state.h"

#include "libs/client/app/c_m3d_app.h"
#include "libs/client/app/c_xni_app.h"
#include "libs/client/states/m3d_state_ids.h"

m3d_empty_start_state::m3d_empty_start_state()
{
    name = "m3d_empty_start_state";
}

int m3d_empty_start_state::enter()
{
    if (m_app)
        m_app->get_mouse().show();
    return c_m3d_state::enter();
}

int m3d_empty_start_state::leave()
{
    if (m_app)
        m_app->get_mouse().hide();
    return 1;
}

int m3d_empty_start_state::update()
{
    if (m_app)
        m_app->get_mouse().update();
    // Drawing goes through the global application, so it does not depend on m_app.
    if (g_xni_app)
        g_xni_app->draw_frame();
    return 1;
}

void m3d_empty_start_state::on_close()
{
    request_state_change(M3D_STATE_QUIT);
}

void m3d_empty_start_state::request_state_change(int id)
{
    if (m_app)
        m_app->request_state(id);
}
