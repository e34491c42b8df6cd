/*
 * Shows a line of text as one decal per character, held in m_glyphs and owned by this control.
 * set_text() keeps the full text in m_source and the part to draw in m_shown_text;
 * rebuild_glyphs() creates the decals, layout_glyphs() sets images and measures the text,
 * place_glyphs() aligns it and color_glyphs() colours it. Placing uses the size measured by
 * layout, so layout comes first. While m_user_flag is set no glyphs are created, laid out, placed
 * or recoloured by these passes, and load() ends with one full rebuild. m_filed_layer is the draw
 * layer the glyphs are filed in, or -1 when they are not filed.
 */
#include "libs/client/menus/c_ctrl_text.h"

#include "libs/client/menus/ctrl_char_filter.h"
#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_glyphs.h"
#include "libs/client/menus/ctrl_context.h"
#include "libs/client/menus/text_measure.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <algorithm>

namespace
{
const unsigned char kStar = 42;

// The names are in capitals because load() converts the attribute to upper case before it searches
// here.
const ctrl_style_name kAlignNames[] = {{"CENTER", c_ctrl_text::ALIGN_CENTER},
                                       {"TOPLEFT", c_ctrl_text::ALIGN_TOPLEFT},
                                       {"CENTERTOP", c_ctrl_text::ALIGN_CENTERTOP},
                                       {"CENTERLEFT", c_ctrl_text::ALIGN_CENTERLEFT},
                                       {"CENTERBOTTOM", c_ctrl_text::ALIGN_CENTERBOTTOM},
                                       {"TOPRIGHT", c_ctrl_text::ALIGN_TOPRIGHT}};
} // namespace

c_ctrl_text::c_ctrl_text()
    : m_glyphs(new QNVList)
{
    name = "c_ctrl_text";
}

c_ctrl_text::~c_ctrl_text()
{
    release(false);
    // The list is still there if release() refused because the control was never initialised;
    // after a successful release it is null.
    if (m_glyphs)
    {
        release_glyphs();
        delete m_glyphs;
    }
}

bool c_ctrl_text::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the glyphs leave the window's draw lists before they go
    c_control::release(force);
    if (m_glyphs)
    {
        release_glyphs();
        delete m_glyphs;
        // The null pointer tells the destructor and the glyph passes that the list is gone.
        m_glyphs = nullptr;
    }
    return true;
}

c_xni_decal* c_ctrl_text::get_glyph(int index) const
{
    return m_glyphs ? static_cast<c_xni_decal*>(m_glyphs->Get(index)) : nullptr;
}

unsigned char c_ctrl_text::shown_char(int index) const
{
    // Layout and placing both read characters through here, so a secure text is measured with the
    // width of the star and not of the hidden characters.
    return m_secure ? kStar : static_cast<unsigned char>(m_shown_text[index]);
}

// ---- script

bool c_ctrl_text::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    set_user_flag(1);
    if (!c_control::load(element, sound, settings))
        return false;
    set_text_color(parse_rgba_color(element->AttributeValue("text:color", "FFFFFFE5")));
    set_secure(element->AttributeInt("text:secure", 0) != 0);
    const QNVString font_name = element->AttributeValue("text:font", QNVString());
    set_font(settings ? settings->get_font(font_name) : nullptr);
    // The length must be set before the text: set_text() checks the glyph count to decide whether
    // to cut the text to the control's width or to take its whole length as the count.
    set_length(element->AttributeInt("text:length", 0));
    set_text_from(element->AttributeValue("text:section", QNVString()),
                  element->AttributeValue("text:key", QNVString()),
                  element->AttributeValue("text:value", QNVString()), settings);
    // An unknown name leaves the alignment and both offsets as they were.
    if (const auto* align =
            ctrl_find_named(kAlignNames, element->AttributeValue("text:align", "TOPLEFT").ToUpper()))
        set_align(align->style, element->AttributeInt("text:left", 0), element->AttributeInt("text:top", 0));
    ctrl_load_blink(*this, *element);
    set_user_flag(0);
    // Creates the glyphs for the first time in this load, as the setters above could not while the
    // flag was set.
    rebuild_glyphs();
    return true;
}

// ---- setters

void c_ctrl_text::set_font(c_xni_font* font)
{
    m_font = font;
    if (font)
    {
        // Only existing glyphs get the new texture. Glyphs are not created here, so a text set
        // before it had a font needs rebuild_glyphs() to appear.
        for (int i = 0; i < m_glyphs->Count(); ++i)
            get_glyph(i)->set_ni_texture(font->get_texture(), CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        layout_glyphs();
        place_glyphs();
        color_glyphs();
    }
    on_resized();
}

void c_ctrl_text::set_text_color(const NiColorA& color)
{
    if (color == m_colors[0])
        return;
    m_colors[0] = color;
    color_glyphs();
}

void c_ctrl_text::set_text_from(const QNVString& section, const QNVString& key, const QNVString& value,
                                c_settings_manager* settings)
{
    // A section and key win over the value. Without settings the result is an empty text, not the
    // value.
    if (!section.IsEmpty() && !key.IsEmpty())
        set_text(settings ? settings->m_main_texts.GetText(section, key) : QNVString());
    else
        set_text(value);
}

void c_ctrl_text::set_text(const QNVString& text)
{
    // The same text again does nothing, so on_change() is not called for it either.
    if (text == m_source)
        return;
    m_source = text;
    if (m_glyph_count != 0 && m_font)
    {
        m_shown_text = cut_text_to_width(m_source, *m_font, m_pixel_width);
        // Glyphs are reused where possible. If "Start" gave a count of 5, "Go" keeps the 5 and
        // parks three, while "Options" raises the count to 7 if it fits the width. With a fixed
        // length of 5, "Options" shows only its first five letters.
        if (m_fixed_length == 0 && m_shown_text.Length() > m_glyph_count)
        {
            // Without a fixed length the glyphs grow to a longer text (built once the user
            // flag is clear).
            m_glyph_count = m_shown_text.Length();
            if (!m_user_flag)
                rebuild_glyphs();
        }
        else
            layout_glyphs();
    }
    else
    {
        // The first text gives a free text its glyph count.
        m_shown_text = m_source;
        m_glyph_count = m_source.Length();
        rebuild_glyphs();
    }
    on_change(this);
    // Also places the glyphs, which the layout above does not do by itself.
    on_resized();
}

void c_ctrl_text::set_secure(int secure)
{
    // Only stores the flag; the glyph images change at the next layout.
    m_secure = secure;
}

void c_ctrl_text::set_align(int mode, int x_offset, int y_offset)
{
    m_align = mode;
    m_x_offset = x_offset;
    m_y_offset = y_offset;
    place_glyphs();
}

void c_ctrl_text::set_length(int count)
{
    m_fixed_length = count;
    m_glyph_count = count;
    // A count of 0 lets the text size itself again: the present glyphs stay until the next new
    // text sets the count.
    if (count != 0)
        rebuild_glyphs();
}

void c_ctrl_text::set_blink(bool on)
{
    m_blink_on = on ? 1 : 0;
    if (!on)
    {
        // Goes back to the text colour at once, even if blinking stops during the blink colour.
        m_blink_state = 0;
        color_glyphs();
    }
}

void c_ctrl_text::set_blink_speed(int ms)
{
    m_blink_speed = ms;
}

void c_ctrl_text::set_blink_color(const NiColorA& color)
{
    if (color == m_colors[1])
        return;
    m_colors[1] = color;
    color_glyphs();
}

QNVString c_ctrl_text::get_text()
{
    // This is the text after cutting to the width, which can be shorter than the one passed to
    // set_text().
    return m_shown_text;
}

c_xni_font* c_ctrl_text::get_font()
{
    return m_font;
}

// ---- glyphs

// Filed glyphs leave the draw list before they are freed; the text stays filed.
void c_ctrl_text::release_glyphs()
{
    if (!m_glyphs)
        return;
    // m_filed_layer is not reset here, because rebuild_glyphs() needs it to know that the new
    // glyphs must be filed.
    if (m_filed_layer >= 0)
    {
        for (int i = 0; i < m_glyphs->Count(); ++i)
            ctrl_unfile_decal(*this, *get_glyph(i), m_filed_layer);
    }
    for (int i = 0; i < m_glyphs->Count(); ++i)
    {
        c_xni_decal* glyph = get_glyph(i);
        ctrl_release_decal(*glyph);
        delete glyph;
    }
    m_glyphs->Clear();
}

void c_ctrl_text::file_glyphs()
{
    m_filed_layer = get_layer();
    for (int i = 0; i < m_glyphs->Count(); ++i)
        ctrl_file_decal(*this, *get_glyph(i));
}

void c_ctrl_text::rebuild_glyphs()
{
    if (!m_glyphs)
        return;
    const bool was_filed = m_filed_layer >= 0;
    release_glyphs();
    // Without a font, or during load(), the old glyphs go and none are made. The filed layer
    // survives, so a later rebuild can still file the new ones.
    if (m_font && !m_user_flag)
    {
        for (int i = 0; i < m_glyph_count; ++i)
        {
            c_xni_decal* glyph = new c_xni_decal;
            ctrl_init_decal(*glyph, 0, 0, 0, 0);
            glyph->set_ni_texture(m_font->get_texture(), CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
            m_glyphs->Add(glyph);
        }
        // A shown text shows its new glyphs at once.
        if (was_filed)
            file_glyphs();
    }
    layout_glyphs();
    place_glyphs();
    color_glyphs();
}

void c_ctrl_text::layout_glyphs()
{
    if (!m_font || m_user_flag || !m_glyphs)
        return;
    m_text_height = m_font->get_default_height();
    m_text_width = 0;
    const int count = m_glyphs->Count();
    // Characters beyond the glyph count are not drawn and do not add to the measured width.
    const int shown = std::min(m_shown_text.Length(), count);
    const float scale_x = get_context().scale_x;
    for (int i = 0; i < shown; ++i)
    {
        const unsigned char ch = shown_char(i);
        c_xni_decal* glyph = get_glyph(i);
        glyph->set_texture_bounds(m_font->get_glyph(ch));
        m_text_width += m_font->get_char_advance(ch);
        glyph->set_size(static_cast<int>(static_cast<float>(m_font->get_char_width(ch)) * scale_x),
                        m_text_height);
        glyph->upload();
    }
    // Spare glyphs would otherwise keep the letters of an earlier, longer text.
    for (int i = shown; i < count; ++i)
        ctrl_park_glyph(*get_glyph(i), *m_font);
}

void c_ctrl_text::place_glyphs()
{
    if (!m_glyphs || m_glyphs->Count() == 0 || m_user_flag || !m_font)
        return;
    const int pw = m_pixel_width;
    const int ph = m_pixel_height;
    const int tw = m_text_width;
    const int th = m_text_height;
    int x = 0;
    int y = 0;
    // For a control of 200 by 40 and a text of 80 by 16, ALIGN_CENTER with no offset gives x = 100
    // - 40 = 60 and y = 20 - 8 = 12. The x offset counts only for the two left alignments. A
    // centred text wider than the control starts left of it: width 50 gives 25 - 40 = -15.
    switch (m_align)
    {
        case ALIGN_CENTER:
            x = pw / 2 - tw / 2;
            y = ph / 2 + m_y_offset - th / 2;
            break;
        case ALIGN_TOPLEFT:
            x = m_x_offset;
            y = m_y_offset;
            break;
        case ALIGN_CENTERTOP:
            x = pw / 2 - tw / 2;
            y = m_y_offset;
            break;
        case ALIGN_CENTERLEFT:
            x = m_x_offset;
            y = ph / 2 + m_y_offset - th / 2;
            break;
        case ALIGN_CENTERBOTTOM:
            x = pw / 2 - tw / 2;
            // The offset is measured from the bottom edge, so a larger one moves the text up.
            y = ph - th - m_y_offset;
            break;
        case ALIGN_TOPRIGHT:
            x = pw - tw;
            y = m_y_offset;
            break;
        default: break;
    }
    const int shown = std::min(m_shown_text.Length(), m_glyphs->Count());
    for (int i = 0; i < shown; ++i)
    {
        const unsigned char ch = shown_char(i);
        c_xni_decal* glyph = get_glyph(i);
        // The character's offset shifts only its own glyph; x moves on by the advance alone, so
        // offsets do not add up along the line.
        glyph->set_position(m_pixel_x + x + m_font->get_char_offset(ch), m_pixel_y + y);
        glyph->upload();
        x += m_font->get_char_advance(ch);
    }
}

void c_ctrl_text::color_glyphs()
{
    if (m_user_flag || !m_glyphs)
        return;
    for (int i = 0; i < m_glyphs->Count(); ++i)
        ctrl_color_decal(*get_glyph(i), m_colors[m_blink_state]);
}

// ---- colours, time and showing

void c_ctrl_text::set_color(float alpha)
{
    c_control::set_color(alpha);
    // Only the colour now in use takes the alpha; the other blink colour keeps its own.
    if (m_colors[m_blink_state].a != alpha)
    {
        m_colors[m_blink_state].a = alpha;
        color_glyphs();
    }
}

void c_ctrl_text::set_alpha(float alpha)
{
    c_control::set_alpha(alpha);
    if (!m_glyphs)
        return;
    // Works on a copy, so the alpha is a temporary upper limit: a stored 0.9 is drawn at 0.5 for
    // alpha 0.5 and stays 0.9 for alpha 1. The next color_glyphs() brings the stored alpha back.
    NiColorA color = m_colors[m_blink_state];
    color.a = std::min(color.a, alpha);
    for (int i = 0; i < m_glyphs->Count(); ++i)
        ctrl_color_decal(*get_glyph(i), color);
}

void c_ctrl_text::update(int elapsed_ms)
{
    c_control::update(elapsed_ms);
    // The blink clock is not asked while blinking is off, so time spent then is not passed to it.
    if (m_blink_on && m_blink_clock.turns(elapsed_ms, m_blink_speed))
    {
        m_blink_state = m_blink_state ? 0 : 1;
        color_glyphs();
    }
}

void c_ctrl_text::on_moved()
{
    c_control::on_moved();
    // Glyph positions include the control's own pixel position, so they must be set again after
    // each move.
    place_glyphs();
}

void c_ctrl_text::on_resized()
{
    c_control::on_resized();
    // Only the alignment is redone; the text is not cut again to the new width, which happens in
    // set_text().
    place_glyphs();
}

void c_ctrl_text::show()
{
    if (m_shown || !m_visible)
        return;
    if (m_glyphs)
        file_glyphs();
    c_control::show();
}

void c_ctrl_text::hide()
{
    if (m_shown && m_glyphs && m_filed_layer >= 0)
    {
        for (int i = 0; i < m_glyphs->Count(); ++i)
            ctrl_unfile_decal(*this, *get_glyph(i), m_filed_layer);
    }
    // Tells a later rebuild that the text is hidden, so that its new glyphs stay out of the draw
    // list.
    m_filed_layer = -1;
    c_control::hide();
}
