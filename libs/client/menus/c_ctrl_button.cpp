/*
 * Runs a push button drawn as one decal, m_face, whose colour follows m_button_state. Mouse and
 * enable events change the state and call refresh, which picks the colour for it and uploads the
 * face; most setters store their value and do the same. The base class keeps the geometry and
 * passes clicks on, while update adds repeated clicks for a held button and the blinking. The
 * decal exists only between init and release, so code that touches it tests is_initialized first,
 * and show and hide file it with the window and take it out again.
 */
#include "libs/client/menus/c_ctrl_button.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/foundation/markup/QNVMLElement.h"

c_ctrl_button::c_ctrl_button()
    : m_colors{{0.9f, 0.9f, 0.9f, 1.0f},
               {1.0f, 1.0f, 1.0f, 1.0f},
               {1.0f, 1.0f, 1.0f, 1.0f},
               {0.42f, 0.42f, 0.42f, 1.0f}}
    , m_blink_colors{{0.86f, 0.82f, 0.1f, 1.0f}, {0.96f, 0.92f, 0.2f, 1.0f}, {0.96f, 0.92f, 0.2f, 1.0f}}
{
    name = "c_ctrl_button";
}

c_ctrl_button::~c_ctrl_button()
{
    // With false, release does nothing if the button was never initialised or has already been
    // released.
    release(false);
}

// ---- life cycle

int c_ctrl_button::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    // The base init has to come first, since the face is built from the pixel rectangle it sets
    // up. The refresh that follows applies colours and texture stored before the decal existed.
    ctrl_init_decal(m_face, m_pixel_x, m_pixel_y, m_pixel_width, m_pixel_height);
    refresh();
    return result;
}

int c_ctrl_button::init(c_control* parent)
{
    const int result = c_control::init(parent);
    ctrl_init_decal(m_face, m_pixel_x, m_pixel_y, m_pixel_width, m_pixel_height);
    refresh();
    return result;
}

bool c_ctrl_button::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the face leaves the window's draw list before it goes
    c_control::release(force);
    ctrl_release_decal(m_face);
    // Forgotten so that, after another init, show_face_texture does not take the same texture for
    // one already on the new decal.
    m_face_texture = nullptr;
    return true;
}

bool c_ctrl_button::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    if (!element)
        return false;
    // Each child element is optional: a missing one leaves the current settings alone, while a
    // missing attribute in a present one gets the default given here.
    if (const QNVMLElement* colors = element->FindChild("colors"))
        set_colors(parse_rgba_color(colors->AttributeValue("normal", "E6E6E6FF")),
                   parse_rgba_color(colors->AttributeValue("highlight", "FFFFFFFF")),
                   parse_rgba_color(colors->AttributeValue("pressed", "FFFFFFFF")),
                   parse_rgba_color(colors->AttributeValue("disabled", "FFFFFF80")));
    if (const QNVMLElement* samples = element->FindChild("samples"))
        set_samples(ctrl_sample_index(get_context(), sound, samples->AttributeValue("pressed", QNVString())),
                    ctrl_sample_index(get_context(), sound, samples->AttributeValue("highlight", QNVString())));
    if (const QNVMLElement* texture = element->FindChild("texture"))
        set_texture(ctrl_pooled_texture(get_services(), texture->AttributeValue("file", QNVString())));
    if (const QNVMLElement* blink = element->FindChild("blink"))
    {
        set_blink(blink->AttributeInt("on", 0) != 0);
        set_blink_speed(blink->AttributeInt("speed", 250));
        set_blink_colors(parse_rgba_color(blink->AttributeValue("normal", "E6E6E6FF")),
                         parse_rgba_color(blink->AttributeValue("highlight", "FFFFFFFF")),
                         parse_rgba_color(blink->AttributeValue("pressed", "FFFFFFFF")));
    }
    c_control::load(element, sound, settings);
    return true;
}

// ---- look

void c_ctrl_button::set_blink(bool on)
{
    if ((m_blink_on != 0) == on)
        return;
    m_blink_on = on ? 1 : 0;
    // Turning blinking off also needs this: refresh tests m_blink_on, so the ordinary colour
    // returns even in the blink phase.
    refresh();
}

void c_ctrl_button::set_blink_speed(int ms)
{
    m_blink_period = ms;
}

void c_ctrl_button::set_blink_colors(const NiColorA& normal, const NiColorA& highlight,
                                     const NiColorA& pressed)
{
    // Only stored here; the new colours appear at the next refresh, for example when the blink
    // phase next changes.
    m_blink_colors[BUTTON_NORMAL] = normal;
    m_blink_colors[BUTTON_PRESSED] = pressed;
    m_blink_colors[BUTTON_HIGHLIGHT] = highlight;
}

void c_ctrl_button::set_colors(const NiColorA& normal, const NiColorA& highlight, const NiColorA& pressed,
                               const NiColorA& disabled)
{
    m_colors[BUTTON_NORMAL] = normal;
    m_colors[BUTTON_PRESSED] = pressed;
    m_colors[BUTTON_HIGHLIGHT] = highlight;
    m_colors[BUTTON_DISABLED] = disabled;
    refresh();
}

void c_ctrl_button::set_all_colors(const NiColorA& color)
{
    for (NiColorA& entry : m_colors)
        entry = color;
    refresh();
}

void c_ctrl_button::set_texture(c_xni_texture* texture)
{
    m_texture = texture;
    refresh();
}

void c_ctrl_button::set_auto_repeat(bool on, int interval_ms, int first_delay_ms)
{
    m_auto_repeat = on ? 1 : 0;
    m_repeat_interval = interval_ms;
    m_first_delay = first_delay_ms;
}

void c_ctrl_button::set_samples(int click, int highlight)
{
    m_click_sample = click;
    m_highlight_sample = highlight;
}

void c_ctrl_button::show_face_texture(c_xni_texture* texture)
{
    // A null texture leaves the face with the one it has, and the same texture is not set twice,
    // as refresh calls this on every state change.
    if (!texture || texture == m_face_texture || !m_face.is_initialized())
        return;
    m_face.set_texture(texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
    m_face_texture = texture;
}

void c_ctrl_button::refresh()
{
    // Blink colours are set for three states only, so a disabled button must take its colour from
    // m_colors.
    const bool blink_color = m_blink_on && m_blink_phase == 1 && m_button_state != BUTTON_DISABLED;
    const NiColorA& color = blink_color ? m_blink_colors[m_button_state] : m_colors[m_button_state];
    if (!m_face.is_initialized())
        return;
    m_face.set_color(color);
    show_face_texture(m_texture);
    m_face.upload();
}

void c_ctrl_button::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    // Works on a copy, so the stored colour keeps its own alpha. The given alpha can only lower
    // it: a colour with alpha 0.5 stays at 0.5 for 0.8 and drops to 0.25 for 0.25.
    NiColorA color = m_colors[m_button_state];
    if (alpha < color.a)
        color.a = alpha;
    ctrl_color_decal(m_face, color);
}

// ---- showing and geometry

void c_ctrl_button::show()
{
    // The m_shown test keeps the face from being filed twice.
    if (m_shown || !m_visible)
        return;
    m_filed_layer = ctrl_file_decal(*this, m_face);
    c_control::show();
}

void c_ctrl_button::hide()
{
    // Uses the layer remembered by show, not m_layer, which may have changed since. This must run
    // before the base hide, while m_shown still tells whether the face was filed.
    if (m_shown && m_filed_layer >= 0)
        ctrl_unfile_decal(*this, m_face, m_filed_layer);
    m_filed_layer = -1;
    c_control::hide();
}

void c_ctrl_button::on_moved()
{
    c_control::on_moved();
    // Without a decal there is nothing to move; init places the face from the current pixel
    // values.
    if (!m_face.is_initialized())
        return;
    m_face.set_position(m_pixel_x, m_pixel_y);
    m_face.upload();
}

void c_ctrl_button::on_resized()
{
    c_control::on_resized();
    if (!m_face.is_initialized())
        return;
    m_face.set_rect(m_pixel_x, m_pixel_y, m_pixel_width, m_pixel_height);
    m_face.upload();
}

// ---- input

void c_ctrl_button::play(int sample)
{
    if (m_enabled && m_sounds_on)
        ctrl_play_sample(get_context(), sample);
}

bool c_ctrl_button::inside_hit_rect(int x, int y) const
{
    // on_click and on_double_click pass -1, -1 to force a leave while the mouse is still over the
    // button.
    if (x == -1 && y == -1)
        return false;
    // x and y count from the control's pixel corner and are turned into screen pixels. The edges
    // are outside: with m_pixel_x = 200 and a hit rectangle from 200 to 300, x = 0 fails and x = 1
    // passes.
    const int sx = x + m_pixel_x;
    const int sy = y + m_pixel_y;
    return m_screen_hit_rect.left < sx && sx < m_screen_hit_rect.right && m_screen_hit_rect.top < sy &&
           sy < m_screen_hit_rect.bottom;
}

void c_ctrl_button::on_show()
{
    m_last_repeat = 0;
    c_control::on_show();
}

void c_ctrl_button::on_enable(bool enabled)
{
    // Enabling starts from the normal state, whatever the button showed before.
    m_button_state = enabled ? BUTTON_NORMAL : BUTTON_DISABLED;
    if (!enabled)
        m_held = 0; // a disabled button repeats nothing
    refresh();
}

void c_ctrl_button::on_mouse_enter(c_control* control, int x, int y)
{
    // A repeated enter on a highlighted button stops here, so the highlight sample is not played
    // again.
    if (!m_enabled || m_button_state == BUTTON_HIGHLIGHT)
        return;
    c_control::on_mouse_enter(control, x, y);
    m_button_state = BUTTON_HIGHLIGHT;
    play(m_highlight_sample);
    refresh();
}

void c_ctrl_button::on_mouse_leave(c_control* control, int x, int y)
{
    // A leave reported at a point still inside the hit rectangle is ignored, which keeps the
    // current look.
    if (!m_enabled || m_button_state == BUTTON_NORMAL || inside_hit_rect(x, y))
        return;
    c_control::on_mouse_leave(control, x, y);
    m_button_state = BUTTON_NORMAL;
    refresh();
}

void c_ctrl_button::on_mouse_down(int x, int y, int button)
{
    if (!m_enabled)
    {
        c_control::on_mouse_down(x, y, button);
        return;
    }
    m_held = 1;
    m_button_state = BUTTON_PRESSED;
    // Zero means that no repeat time has been taken yet; the next update stores its clock value
    // there, and the first delay counts from that moment.
    m_last_repeat = 0;
    m_current_delay = m_first_delay;
    refresh();
}

void c_ctrl_button::on_mouse_up(int, int, int)
{
    m_held = 0;
    if (!m_enabled)
        return;
    m_button_state = BUTTON_HIGHLIGHT;
    refresh();
}

void c_ctrl_button::on_click(c_control* control)
{
    play(m_click_sample);
    c_control::on_click(control);
    // Returns the button to its normal look after the click. m_enabled is read after the base
    // call, so a button disabled while the click was handled keeps its disabled look.
    if (m_enabled)
        on_mouse_leave(this, -1, -1);
}

void c_ctrl_button::on_double_click(c_control* control)
{
    // A double click is passed on as an ordinary click, but without the click sample.
    c_control::on_click(control);
    if (m_enabled)
        on_mouse_leave(this, -1, -1);
}

// ---- time

void c_ctrl_button::update(int elapsed_ms)
{
    c_control::update(elapsed_ms);
    if (m_held && m_auto_repeat)
    {
        // elapsed_ms is used as a running clock, not as the time since the last call. If the first
        // update after the press comes at 1000, with a first delay of 400 and an interval of 100,
        // the first repeat comes at the first update from 1400 on. If that is at 1410, the next is
        // due at 1510.
        if (m_last_repeat == 0)
        {
            m_last_repeat = elapsed_ms;
            return;
        }
        if (elapsed_ms - m_last_repeat >= m_current_delay)
        {
            // Calls the base directly, so a repeated click plays no sample and leaves the button
            // looking pressed.
            c_control::on_click(this);
            m_last_repeat = elapsed_ms;
            m_current_delay = m_repeat_interval;
        }
        // Blinking pauses while an auto-repeating button is held.
        return;
    }
    if (m_blink_on && m_blink_clock.turns(elapsed_ms, m_blink_period))
    {
        m_blink_phase = m_blink_phase ? 0 : 1;
        refresh();
    }
}
