/*
 * Draws two numbers and a slash with seven fixed glyph decals. set_values() turns the numbers into
 * a padded text, layout_glyphs() gives each glyph its image and size, position_glyphs() places and
 * uploads it, and apply_colors() colours it by index. While m_user_flag is set these three passes
 * do nothing, which lets load() change many settings and then run each pass once. Layout has to be
 * followed by positioning, since only the latter uploads the glyphs.
 */
#include "libs/client/menus/c_ctrl_stats.h"

#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/gamedata/settings/c_settings_manager.h"

namespace
{
// Marks a padded place in m_text. It takes up a glyph, unlike kBlank, which only leaves a gap.
const char kPad = '-';
const unsigned char kBlank = ' ';
const int kDigits = 3;
} // namespace

c_ctrl_stats::c_ctrl_stats()
    : m_text("007 / 087")
{
    name = "c_ctrl_stats";
}

// Virtual calls made in a destructor stop at this class, so release() has to be called here, while
// the glyphs still exist; the base destructor could no longer reach this override.
c_ctrl_stats::~c_ctrl_stats()
{
    release(false);
}

// The glyphs start with no size; layout_glyphs() and position_glyphs() give them their geometry
// once there is a font.
void c_ctrl_stats::create_glyphs()
{
    for (c_xni_decal& glyph : m_glyphs)
        ctrl_init_decal(glyph, 0, 0, 0, 0);
}

int c_ctrl_stats::init(c_control* parent, int x, int y, int width, int height, int id)
{
    const int result = c_control::init(parent, x, y, width, height, id);
    create_glyphs();
    return result;
}

int c_ctrl_stats::init(c_control* parent)
{
    const int result = c_control::init(parent);
    create_glyphs();
    return result;
}

bool c_ctrl_stats::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the glyphs leave the window's draw list before they go
    c_control::release(force);
    for (c_xni_decal& glyph : m_glyphs)
        ctrl_release_decal(glyph);
    return true;
}

bool c_ctrl_stats::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    // Holds back the glyph passes while the base class and the setters below change geometry, font
    // and values. It is cleared on both ways out, as the glyphs would otherwise stay frozen.
    set_user_flag(1);
    if (!c_control::load(element, sound, settings))
    {
        set_user_flag(0);
        return false;
    }
    const QNVString font_name = element->AttributeValue("stats:font", QNVString());
    set_font(settings ? settings->get_font(font_name) : nullptr);
    set_values(element->AttributeInt("stats:min", 0), element->AttributeInt("stats:max", 0));
    set_user_flag(0);
    layout_glyphs();
    position_glyphs();
    apply_colors();
    return true;
}

// ---- values and glyphs

void c_ctrl_stats::set_values(int first, int second)
{
    if (first == m_first && second == m_second)
        return;
    m_first = first;
    m_second = second;
    // The first number is padded on the left and the second on the right, so both stay next to the
    // slash. For 5 and 42 the text is "--5 / 42-": seven characters besides the two blanks, one
    // for each glyph.
    QNVString left = QNVString::FromInt(first);
    while (left.Length() < kDigits)
        left = QNVString(kPad) + left;
    QNVString right = QNVString::FromInt(second);
    while (right.Length() < kDigits)
        right += kPad;
    m_text = left + " / " + right;
    layout_glyphs();
    position_glyphs();
    on_change(this);
}

void c_ctrl_stats::set_font(c_xni_font* font)
{
    m_font = font;
    if (font)
    {
        // Only glyphs that init() has set up take the font's texture, so the font should be set
        // after init().
        for (c_xni_decal& glyph : m_glyphs)
            if (glyph.is_initialized())
                glyph.set_ni_texture(font->get_texture(), CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        layout_glyphs();
        position_glyphs();
        apply_colors();
    }
    on_resized();
}

void c_ctrl_stats::set_colors(const NiColorA& first, const NiColorA& second, const NiColorA& separator)
{
    m_first_color = first;
    m_second_color = second;
    m_separator_color = separator;
    apply_colors();
}

// The first seven characters that are not blanks take the glyphs; a pad shows nothing.
void c_ctrl_stats::layout_glyphs()
{
    if (!m_font || m_user_flag)
        return;
    const int height = m_font->get_default_height();
    int used = 0;
    for (int i = 0; i < m_text.Length() && used < GLYPHS; ++i)
    {
        const unsigned char ch = static_cast<unsigned char>(m_text[i]);
        if (ch == kBlank)
            continue;
        const unsigned char shown = ch == kPad ? kBlank : ch;
        c_xni_decal& glyph = m_glyphs[used++];
        // The pad is drawn with the blank's image. The index counts only characters that are not
        // blanks, and position_glyphs() must count the same way or images and places would no
        // longer match.
        glyph.set_texture_bounds(m_font->get_glyph(shown));
        glyph.set_size(m_font->get_char_width(shown), height);
    }
}

// A blank only advances; a pad keeps the width of a digit.
void c_ctrl_stats::position_glyphs()
{
    if (!m_font || m_user_flag)
        return;
    int x = m_pixel_x;
    int used = 0;
    for (int i = 0; i < m_text.Length() && used < GLYPHS; ++i)
    {
        const unsigned char ch = static_cast<unsigned char>(m_text[i]);
        if (ch == kBlank)
        {
            x += m_font->get_char_advance(kBlank);
            continue;
        }
        c_xni_decal& glyph = m_glyphs[used++];
        if (ch == kPad)
        {
            glyph.set_position(x + m_font->get_char_offset(kBlank), m_pixel_y);
            // Advancing by the width of '0' keeps the slash in place when a number gains or loses
            // a digit, provided the font's digits are equally wide.
            x += m_font->get_char_advance('0');
        }
        else
        {
            glyph.set_position(x + m_font->get_char_offset(ch), m_pixel_y);
            x += m_font->get_char_advance(ch);
        }
        glyph.upload();
    }
}

void c_ctrl_stats::apply_colors()
{
    if (m_user_flag)
        return;
    // The fixed indices rely on the padding to three places: 0 to 2 are the first number, 3 is the
    // slash and 4 to 6 are the second number. A number of more than three digits would shift the
    // slash off index 3.
    for (int i = 0; i < GLYPHS; ++i)
        ctrl_color_decal(m_glyphs[i], i < 3 ? m_first_color : i == 3 ? m_separator_color : m_second_color);
}

// ---- colours, geometry and showing

void c_ctrl_stats::set_color(float alpha)
{
    c_control::set_color(alpha);
    if (m_first_color.a == alpha && m_second_color.a == alpha && m_separator_color.a == alpha)
        return;
    m_first_color.a = alpha;
    m_second_color.a = alpha;
    m_separator_color.a = alpha;
    apply_colors();
}

void c_ctrl_stats::on_moved()
{
    c_control::on_moved();
    position_glyphs();
}

void c_ctrl_stats::on_resized()
{
    c_control::on_resized();
    position_glyphs();
}

void c_ctrl_stats::show()
{
    if (m_shown || !m_visible)
        return;
    // The layer is remembered because hide() must take the glyphs out of the layer they were filed
    // in, even if the control's layer has changed since.
    m_filed_layer = get_layer();
    for (c_xni_decal& glyph : m_glyphs)
        if (glyph.is_initialized())
            ctrl_file_decal(*this, glyph);
    c_control::show();
}

void c_ctrl_stats::hide()
{
    if (m_shown && m_filed_layer >= 0)
        for (c_xni_decal& glyph : m_glyphs)
            if (glyph.is_initialized())
                ctrl_unfile_decal(*this, glyph, m_filed_layer);
    m_filed_layer = -1;
    c_control::hide();
}
