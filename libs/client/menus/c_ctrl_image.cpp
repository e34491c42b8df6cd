/*
 * Keeps one decal in step with a control: the geometry callbacks place it, the colour setters tint
 * it and set_texture picks its texels. Whether the decal is in the window's draw list is settled
 * in file_decal, which show, hide and set_texture all go through; m_filed_layer is its memory,
 * with -1 for not filed. init has to run before the decal can be filed, and release takes it out
 * of the list before freeing it.
 */
#include "libs/client/menus/c_ctrl_image.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/engines/textures/c_xni_texture.h"
#include "libs/foundation/markup/QNVMLElement.h"

c_ctrl_image::c_ctrl_image()
{
    name = "c_ctrl_image";
}

c_ctrl_image::~c_ctrl_image()
{
    release(false);
}

int c_ctrl_image::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    ctrl_init_decal(m_decal, m_pixel_x, m_pixel_y, m_pixel_width, m_pixel_height);
    ctrl_color_decal(m_decal, m_color);
    return result;
}

int c_ctrl_image::init(c_control* parent)
{
    const int result = c_control::init(parent);
    ctrl_init_decal(m_decal, 0, 0, 0, 0);
    return result;
}

bool c_ctrl_image::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    // The decal has to leave the draw list before the base and then the decal itself are released.
    hide();
    c_control::release(force);
    ctrl_release_decal(m_decal);
    return true;
}

bool c_ctrl_image::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!c_control::load(element, sound, settings))
        return false;
    if (const QNVMLElement* texture = element->FindChild("texture"))
    {
        set_texture(ctrl_pooled_texture(get_services(), texture->AttributeValue("file", QNVString())),
                    texture->AttributeInt("tx", 0), texture->AttributeInt("ty", 0),
                    texture->AttributeInt("tw", -1), texture->AttributeInt("th", -1));
        set_color4(parse_rgba_color(texture->AttributeValue("color", "FFFFFFFF")));
        set_inset(texture->AttributeInt("spacing", 0));
    }
    return true;
}

void c_ctrl_image::set_color4(const NiColorA& color)
{
    m_color = color;
    ctrl_color_decal(m_decal, color);
}

// A true result also protects set_texture from dividing by a width or height of 0.
bool c_ctrl_image::has_picture() const
{
    return m_texture && m_texture->get_width() > 0 && m_texture->get_height() > 0;
}

void c_ctrl_image::set_texture(c_xni_texture* texture, int tx, int ty, int tw, int th)
{
    if (texture == m_texture)
        return;
    m_texture = texture;
    if (!has_picture())
    {
        // No picture (a file that failed to load): nothing is drawn, rather than the bare
        // rectangle in the image's colour or the picture set before.
        file_decal(false);
        return;
    }
    const float w = static_cast<float>(texture->get_width());
    const float h = static_cast<float>(texture->get_height());
    if (tw == -1)
        tw = texture->get_width();
    if (th == -1)
        th = texture->get_height();
    m_decal.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    // Texels become fractions of the texture: in one of 256 by 128, tx 64, ty 32, tw 128 and th 64
    // give 0.25, 0.25, 0.5 and 0.5.
    m_decal.set_texture_rect(static_cast<float>(tx) / w, static_cast<float>(ty) / h,
                             static_cast<float>(tw) / w, static_cast<float>(th) / h);
    m_decal.upload();
    // On a shown control the picture appears now; on a hidden one, show files the decal later.
    file_decal(m_shown);
}

void c_ctrl_image::set_inset(int pixels)
{
    m_inset = pixels;
    on_resized();
}

void c_ctrl_image::set_color(float alpha)
{
    c_control::set_color(alpha);
    m_color.a = alpha;
    ctrl_color_decal(m_decal, m_color);
}

void c_ctrl_image::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    if (alpha == m_color.a)
        return;
    // The decal is tinted with a copy, so m_color keeps its own alpha, whereas set_color stores
    // the new one.
    NiColorA color = m_color;
    color.a = alpha;
    ctrl_color_decal(m_decal, color);
}

void c_ctrl_image::on_resized()
{
    c_control::on_resized();
    if (!m_decal.is_initialized())
        return;
    // The inset comes off both sides: a control of 100 by 40 at 10, 20 with an inset of 4 gives a
    // decal of 92 by 32 at 14, 24.
    m_decal.set_rect(m_pixel_x + m_inset, m_pixel_y + m_inset, m_pixel_width - 2 * m_inset,
                     m_pixel_height - 2 * m_inset);
    m_decal.upload();
}

void c_ctrl_image::on_moved()
{
    c_control::on_moved();
    if (!m_decal.is_initialized())
        return;
    m_decal.set_position(m_pixel_x + m_inset, m_pixel_y + m_inset);
    m_decal.upload();
}

void c_ctrl_image::show()
{
    if (m_shown || !m_visible)
        return;
    c_control::show();
    file_decal(true);
}

void c_ctrl_image::hide()
{
    file_decal(false);
    c_control::hide();
}

void c_ctrl_image::file_decal(bool filed)
{
    filed = filed && has_picture() && m_decal.is_initialized();
    if (filed == (m_filed_layer >= 0))
        return;
    if (filed)
        m_filed_layer = ctrl_file_decal(*this, m_decal);
    else
    {
        // Unfiling uses the layer noted at filing, so a change of the control's layer in between
        // does no harm.
        ctrl_unfile_decal(*this, m_decal, m_filed_layer);
        m_filed_layer = -1;
    }
}
