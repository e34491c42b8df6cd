/*
 * Moves a textured decal with the cursor and puts it into or out of a screen layer. Two flags
 * steer it: m_shown is what the program asked for, m_in_layer is whether the polygon is in the
 * layer now. show and hide change both, while update changes only the second as the cursor enters
 * or leaves the window.
 */
#include "libs/client/engines/shell/c_m3d_mouse.h"

#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"

#include "libs/foundation/system/QNVResult.h"

#define M3D_MOUSE_SOURCE "Engines/m3d_mouse"

namespace
{
const float POINTER_DEPTH = 0.0009f;
const char* const DEFAULT_POINTER = "data\\menus\\graphics\\pointer.tga";
} // namespace

c_m3d_mouse::c_m3d_mouse()
{
    name = "c_m3d_mouse";
}

c_m3d_mouse::~c_m3d_mouse()
{
    release(0);
}

int c_m3d_mouse::init(void* window, c_xni_texture_pool* pool)
{
    m_pool = pool;
    debug_msg("Init decal\n");
    xni_texture_slots slots;
    m_decal.init(0, 0, SIZE, SIZE, slots);
    debug_msg("Add texture\n");
    // The object counts as initialised only if the default picture was found, so a null pool makes
    // init fail.
    if (set_default_pointer() != 0)
        return kFailure;
    m_window = window;
    state = 1;
    return 0;
}

int c_m3d_mouse::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    // The layer must let go of the polygon before the decal that owns it is released.
    if (m_in_layer)
        m_decal.get_screen().remove_from_layers(m_decal.get_polygon());
    m_in_layer = 0;
    m_shown = 0;
    m_decal.release(1);
    m_texture = nullptr;
    set_uninitialized();
    return 1;
}

void c_m3d_mouse::enter_layer()
{
    m_decal.set_depth(POINTER_DEPTH);
    m_decal.upload();
    m_decal.get_screen().add_to_layer(LAYER, m_decal.get_polygon());
    m_in_layer = 1;
}

void c_m3d_mouse::leave_layer()
{
    m_decal.get_screen().remove_from_layers(m_decal.get_polygon());
    m_in_layer = 0;
}

void c_m3d_mouse::show()
{
    if (m_shown)
        return;
    // Enters the layer without asking where the cursor is; the next update takes the pointer out
    // again if it is over another window.
    enter_layer();
    m_shown = 1;
}

void c_m3d_mouse::hide()
{
    if (!m_shown)
        return;
    leave_layer();
    m_shown = 0;
}

void c_m3d_mouse::update()
{
    bool over_window = false;
    // Without an answer the pointer stays as it is, in the layer or out of it.
    if (!m_cursor_query || !m_cursor_query(m_window, over_window))
        return;
    if (over_window)
    {
        if (m_shown && !m_in_layer)
            enter_layer();
    }
    else if (m_shown && m_in_layer)
        leave_layer();
}

void c_m3d_mouse::set_position(int x, int y)
{
    m_x = x;
    m_y = y;
    // m_x and m_y keep the cursor's point; the decal is shifted so that the hot spot lies on it.
    // With the default hot spot (4, 1) and the cursor at (100, 100) the decal starts at (96, 99).
    m_decal.set_position(x - static_cast<int>(m_hot_x), y - static_cast<int>(m_hot_y));
    m_decal.upload();
}

bool c_m3d_mouse::on_button_down(int, int, int button)
{
    if (button == 1)
        m_left_down = 1;
    return true;
}

void c_m3d_mouse::on_button_up(int, int, int button)
{
    if (button == 1)
        m_left_down = 0;
}

int c_m3d_mouse::set_default_pointer()
{
    return set_texture(m_pool ? m_pool->get_texture(DEFAULT_POINTER) : nullptr, 4.0f, 1.0f);
}

int c_m3d_mouse::set_texture(c_xni_texture* texture, float hot_x, float hot_y)
{
    if (!texture)
    {
        error_msg(" %s(%d) : error : could not set texture\n", M3D_MOUSE_SOURCE, __LINE__);
        return kFailure;
    }
    // release clears m_texture, so an init after it passes this test and sets up the decal again.
    if (texture == m_texture)
        return 0;
    m_hot_x = hot_x;
    m_hot_y = hot_y;
    m_texture = texture;
    xni_texture_slots slots;
    m_decal.set_texture(texture, 528, slots);
    m_decal.set_texture_rect(0.0f, 0.0f, 0.98f, 0.98f);
    m_decal.set_depth(POINTER_DEPTH);
    // The hot spot may have changed, so the decal is placed anew at the same cursor point; this
    // also uploads the changes above.
    set_position(m_x, m_y);
    return 0;
}
