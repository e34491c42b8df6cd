/*
 * Drives the cursor decal from a set colour and a separate blink alpha that switches between 0 and
 * the lit alpha. Showing and moving use the blink alpha alone, while apply_colors adds it to the
 * colour's own. The layer is remembered on filing so that unfiling can find the decal again.
 */
#include "libs/client/menus/ctrl_text_cursor.h"

#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_glyphs.h"

void ctrl_text_cursor::init(const NiColorA& shade)
{
    ctrl_init_decal(m_decal, 0, 0, 0, 0);
    ctrl_color_decal(m_decal, shade);
}

void ctrl_text_cursor::release()
{
    ctrl_release_decal(m_decal);
}

void ctrl_text_cursor::set_color(const NiColorA& color)
{
    // The decal is not touched here; the new colour reaches it at the next recolouring.
    m_color = color;
    m_lit_alpha = color.a;
}

void ctrl_text_cursor::blink(int elapsed_ms)
{
    if (!m_blink_clock.turns(elapsed_ms, BLINK_MS))
        return;
    // The exact comparison with 0 works because the alpha is only ever assigned 0 or the lit
    // value.
    m_alpha = m_alpha == 0.0f ? m_lit_alpha : 0.0f;
    NiColorA color = m_color;
    color.a = m_alpha;
    ctrl_color_decal(m_decal, color);
}

void ctrl_text_cursor::apply_colors()
{
    NiColorA color = m_color;
    // With a colour alpha of 0.5, a dark blink gives 0.5 and a lit one 1.0.
    color.a = m_alpha + m_color.a;
    ctrl_color_decal(m_decal, color);
}

void ctrl_text_cursor::park()
{
    if (!m_decal.is_initialized())
        return;
    m_decal.set_rect(CTRL_GLYPH_PARKED, CTRL_GLYPH_PARKED, 0, 0);
    m_decal.upload();
}

void ctrl_text_cursor::show_at(int x, int y, int width, int height)
{
    m_decal.set_rect(x, y, width, height);
    show_in_blink_color();
}

void ctrl_text_cursor::move_to(int x, int y)
{
    m_decal.set_position(x, y);
    show_in_blink_color();
}

void ctrl_text_cursor::show_in_blink_color()
{
    NiColorA color = m_color;
    color.a = m_alpha;
    m_decal.set_color(color);
    m_decal.upload();
}

void ctrl_text_cursor::file(c_control& owner, int layer)
{
    m_filed_layer = ctrl_file_decal(owner, m_decal, layer);
}

void ctrl_text_cursor::unfile(c_control& owner)
{
    if (m_filed_layer >= 0)
        ctrl_unfile_decal(owner, m_decal, m_filed_layer);
    m_filed_layer = -1;
}
