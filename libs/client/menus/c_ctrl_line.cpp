/*
 * Stretches a whole texture over the control's pixel rectangle. init makes the decal without any
 * area, and on_resized, which set_texture and set_flags also call, gives it the control's
 * rectangle. These paths do nothing to the decal until it is initialized, so a style may be set
 * earlier. show files the decal in the window's draw list and notes the layer in m_filed_layer,
 * from which hide removes it; release hides first for that reason.
 */
#include "libs/client/menus/c_ctrl_line.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>

c_ctrl_line::c_ctrl_line()
{
    name = "c_ctrl_line";
}

c_ctrl_line::~c_ctrl_line()
{
    release(false);
}

int c_ctrl_line::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    create_decal();
    return result;
}

int c_ctrl_line::init(c_control* parent)
{
    const int result = c_control::init(parent);
    create_decal();
    return result;
}

bool c_ctrl_line::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide();
    c_control::release(force);
    release_decal();
    return true;
}

void c_ctrl_line::create_decal()
{
    ctrl_init_decal(m_decal, 0, 0, 0, 0);
    ctrl_color_decal(m_decal, m_color);
}

void c_ctrl_line::release_decal()
{
    ctrl_release_decal(m_decal);
}

bool c_ctrl_line::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    // The style is read before the base load, so a null element has to be caught here.
    if (!element)
        return false;
    // Case does not matter. A missing style counts as HORZ and gives 0, and any other word gives
    // 1.
    set_flags(element->AttributeValue("style", "HORZ").ToUpper() == "HORZ" ? 0 : 1);
    if (!c_control::load(element, sound, settings))
        return false;
    if (const QNVMLElement* texture = element->FindChild("texture"))
    {
        set_texture(ctrl_pooled_texture(get_services(), texture->AttributeValue("file", QNVString())));
        set_color4(parse_rgba_color(texture->AttributeValue("color", "FFFFFFFF")));
    }
    return true;
}

void c_ctrl_line::set_texture(c_xni_texture* texture)
{
    m_texture = texture;
    if (texture)
        m_decal.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    reset_texture_rect();
    on_resized();
}

void c_ctrl_line::set_color4(const NiColorA& color)
{
    m_color = color;
    ctrl_color_decal(m_decal, color);
}

void c_ctrl_line::reset_texture_rect()
{
    if (!m_decal.is_initialized())
        return;
    // Fractions from 0 to 1 cover the whole texture whatever its size.
    m_decal.set_texture_rect(0.0f, 0.0f, 1.0f, 1.0f);
    m_decal.upload();
}

void c_ctrl_line::set_flags(int style)
{
    m_style = style;
    reset_texture_rect();
    on_resized();
}

void c_ctrl_line::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    NiColorA color = m_color;
    // A fade can lower the colour's alpha but not raise it: with 0.5 in m_color, 0.8 shows 0.5 and
    // 0.2 shows 0.2. m_color is not changed, so a later, higher alpha brings the line back.
    color.a = std::min(color.a, alpha);
    ctrl_color_decal(m_decal, color);
}

void c_ctrl_line::on_resized()
{
    c_control::on_resized();
    if (!m_decal.is_initialized())
        return;
    m_decal.set_rect(m_pixel_x, m_pixel_y, m_pixel_width, m_pixel_height);
    m_decal.upload();
}

void c_ctrl_line::on_moved()
{
    c_control::on_moved();
    if (!m_decal.is_initialized())
        return;
    m_decal.set_position(m_pixel_x, m_pixel_y);
    m_decal.upload();
}

void c_ctrl_line::show()
{
    if (m_shown || !m_visible)
        return;
    m_filed_layer = ctrl_file_decal(*this, m_decal);
    c_control::show();
}

void c_ctrl_line::hide()
{
    // The layer noted by show is used, as the control's own may have changed since.
    if (m_shown && m_filed_layer >= 0)
        ctrl_unfile_decal(*this, m_decal, m_filed_layer);
    m_filed_layer = -1;
    c_control::hide();
}
