/*
 * Keeps one icon decal textured, positioned and filed for an owning control, which is passed into
 * the calls that need it rather than stored. The texture pointer decides whether placing,
 * colouring and showing do anything. The filed layer, -1 while the decal is in no list, keeps a
 * repeated show or hide from acting twice.
 */
#include "libs/client/menus/ctrl_icon.h"

#include "libs/client/menus/c_control.h"
#include "libs/client/menus/ctrl_decals.h"

void ctrl_icon::init()
{
    if (!m_decal.is_initialized())
        ctrl_init_decal(m_decal, 0, 0, 0, 0);
}

void ctrl_icon::release(c_control& owner)
{
    // Unfiled first, so the owner does not keep a pointer to a released decal.
    hide(owner);
    ctrl_release_decal(m_decal);
}

void ctrl_icon::set(c_control& owner, c_xni_texture* texture, int left, int top, int width, int height)
{
    m_texture = texture;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    if (m_decal.is_initialized())
    {
        if (texture)
            m_decal.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        else
            m_decal.set_ni_texture(nullptr, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        m_decal.upload();
    }
    place(owner);
}

void ctrl_icon::place(const c_control& owner)
{
    if (!m_texture || !m_decal.is_initialized())
        return;
    m_decal.set_rect(owner.get_pixel_x() + m_left, owner.get_pixel_y() + m_top, m_width, m_height);
    m_decal.upload();
}

void ctrl_icon::color(const NiColorA& color)
{
    if (m_texture)
        ctrl_color_decal(m_decal, color);
}

void ctrl_icon::show(c_control& owner, int layer)
{
    if (!m_texture || m_filed_layer >= 0 || !m_decal.is_initialized())
        return;
    m_decal.set_depth(owner.get_depth());
    m_decal.upload();
    owner.add_decal(&m_decal, layer);
    c_control::count_decal_show(1);
    m_filed_layer = layer;
}

void ctrl_icon::hide(c_control& owner)
{
    if (m_filed_layer < 0)
        return;
    // The removal needs the layer, so it is reset only afterwards.
    ctrl_unfile_decal(owner, m_decal, m_filed_layer);
    m_filed_layer = -1;
}
