/*
 * Tints one decal with an on or an off colour. The setters, which load also uses, recolour the
 * decal at once, and update turns m_phase over whenever the blink clock says the period has
 * passed: 0 is on, 1 is off. shown_on_color supplies the on colour for blinking and for a change
 * of state, so that dimming is worked out in one place. show files the decal in the window's draw
 * list and keeps the layer in m_filed_layer, which hide needs to take it out again.
 */
#include "libs/client/menus/c_ctrl_led.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/engines/textures/c_xni_texture.h"
#include "libs/foundation/markup/QNVMLElement.h"

#include <algorithm>

namespace
{
const float kDimming = 0.58f;
} // namespace

c_ctrl_led::c_ctrl_led()
{
    name = "c_ctrl_led";
}

c_ctrl_led::~c_ctrl_led()
{
    release(false);
}

int c_ctrl_led::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    ctrl_init_decal(m_face, m_pixel_x, m_pixel_y, m_pixel_width, m_pixel_height);
    return result;
}

int c_ctrl_led::init(c_control* parent)
{
    const int result = c_control::init(parent);
    ctrl_init_decal(m_face, 0, 0, 0, 0);
    return result;
}

bool c_ctrl_led::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the face leaves the window's draw list before it goes
    c_control::release(force);
    ctrl_release_decal(m_face);
    return true;
}

bool c_ctrl_led::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!c_control::load(element, sound, settings))
        return false;
    const QNVMLElement* texture = element->FindChild("texture");
    // Colours and blinking are attributes of the texture element too, so without it they keep
    // their values and the load still succeeds.
    if (!texture)
        return true;
    set_texture(ctrl_pooled_texture(get_services(), texture->AttributeValue("file", QNVString())),
                texture->AttributeInt("tx", 0), texture->AttributeInt("ty", 0),
                texture->AttributeInt("tw", -1), texture->AttributeInt("th", -1));
    set_colors(parse_rgba_color(texture->AttributeValue("coloron", "FFFFFFFF")),
               parse_rgba_color(texture->AttributeValue("coloroff", "FFFFFFFF")));
    set_blink(texture->AttributeInt("blink", 0) != 0);
    // The 100 applies when the element lacks a speed; a lamp without the element keeps the 110
    // that m_period starts with, unless set_blink_speed changes it.
    set_blink_speed(texture->AttributeInt("speed", 100));
    return true;
}

NiColorA c_ctrl_led::shown_on_color() const
{
    if (m_enabled)
        return m_on_color;
    // Dimming subtracts and stops at 0, leaving alpha alone: 1.0, 0.5, 0.2 becomes 0.42, 0, 0. A
    // dark colour can therefore turn black.
    return NiColorA(std::max(0.0f, m_on_color.r - kDimming), std::max(0.0f, m_on_color.g - kDimming),
                    std::max(0.0f, m_on_color.b - kDimming), m_on_color.a);
}

void c_ctrl_led::set_blink(bool on)
{
    // Repeating the current state must not restart a running blink.
    if ((m_blink != 0) == on)
        return;
    m_blink = on ? 1 : 0;
    // Stopping also returns to phase 0, so a lamp stopped in its off phase goes back to the on
    // colour.
    m_phase = 0;
    ctrl_color_decal(m_face, shown_on_color());
}

void c_ctrl_led::set_blink_speed(int ms)
{
    m_period = ms;
}

// Shown at once, like every other colour change of the lamp.
void c_ctrl_led::set_off(bool off)
{
    ctrl_color_decal(m_face, off ? m_off_color : m_on_color);
}

void c_ctrl_led::set_colors(const NiColorA& on, const NiColorA& off)
{
    if (on == m_on_color && off == m_off_color)
        return;
    m_on_color = on;
    m_off_color = off;
    ctrl_color_decal(m_face, shown_on_color());
}

void c_ctrl_led::set_texture(c_xni_texture* texture, int tx, int ty, int tw, int th)
{
    // An unusable texture leaves the present one in place and never reaches the divisions by its
    // size.
    if (!texture || texture->get_width() <= 0 || texture->get_height() <= 0)
        return;
    m_texture = texture;
    const float width = static_cast<float>(texture->get_width());
    const float height = static_cast<float>(texture->get_height());
    if (tw == -1)
        tw = texture->get_width();
    if (th == -1)
        th = texture->get_height();
    m_face.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    // The rectangle is set in fractions: with a texture 64 wide, tx 32 and tw 16 give 0.5 and
    // 0.25.
    m_face.set_texture_rect(static_cast<float>(tx) / width, static_cast<float>(ty) / height,
                            static_cast<float>(tw) / width, static_cast<float>(th) / height);
    m_face.upload();
}

bool c_ctrl_led::is_blinking()
{
    return m_blink != 0;
}

void c_ctrl_led::on_enable(bool enabled)
{
    c_control::on_enable(enabled);
    ctrl_color_decal(m_face, shown_on_color());
}

void c_ctrl_led::update(int elapsed_ms)
{
    c_control::update(elapsed_ms);
    // The order of the tests matters: a lamp that does not blink never passes its time to the
    // clock.
    if (!m_blink || !m_blink_clock.turns(elapsed_ms, m_period))
        return;
    m_phase = m_phase ? 0 : 1;
    // Only the on colour is dimmed while disabled; the off colour is shown as given.
    ctrl_color_decal(m_face, m_phase ? m_off_color : shown_on_color());
}

void c_ctrl_led::place_face()
{
    // A move or resize can come before init has made the decal.
    if (!m_face.is_initialized())
        return;
    m_face.set_rect(m_pixel_x, m_pixel_y, m_pixel_width, m_pixel_height);
    m_face.upload();
}

void c_ctrl_led::on_moved()
{
    c_control::on_moved();
    place_face();
}

void c_ctrl_led::on_resized()
{
    c_control::on_resized();
    place_face();
}

void c_ctrl_led::show()
{
    if (m_shown || !m_visible)
        return;
    if (m_face.is_initialized())
        m_filed_layer = ctrl_file_decal(*this, m_face);
    c_control::show();
}

void c_ctrl_led::hide()
{
    if (m_shown && m_filed_layer >= 0)
        ctrl_unfile_decal(*this, m_face, m_filed_layer);
    m_filed_layer = -1;
    c_control::hide();
}
