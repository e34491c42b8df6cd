/*
 * Lays out one line of marked-up text on a set of decals, one for each glyph or image. load fills
 * the font, colour and image tables and the text while m_user_flag holds back decals and layout,
 * then builds both once. layout_markup walks the markup with a pen position, and commands opened
 * by '$' change colour, font or pen, or place an image. A changed text, position or size runs the
 * layout again; the table setters only store, so their changes show at the next layout.
 */
#include "libs/client/menus/c_ctrl_rtftext.h"

#include "libs/client/menus/ctrl_color.h"
#include "libs/client/menus/ctrl_decals.h"
#include "libs/client/menus/ctrl_glyphs.h"
#include "libs/client/menus/text_measure.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <algorithm>

namespace
{
const char kMarker = '$';
} // namespace

c_ctrl_rtftext::c_ctrl_rtftext()
{
    name = "c_ctrl_rtftext";
    // Entries that a script does not set stay white at 0.9 alpha.
    for (NiColorA& color : m_colors)
        color = NiColorA(1.0f, 1.0f, 1.0f, 0.9f);
}

c_ctrl_rtftext::~c_ctrl_rtftext()
{
    release(false);
}

bool c_ctrl_rtftext::release(bool force)
{
    if (!force && !is_initialized())
        return false;
    hide(); // the decals leave the window's draw lists before they go
    c_control::release(force);
    release_decals();
    set_uninitialized();
    return true;
}

bool c_ctrl_rtftext::load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings)
{
    // While the flag is up, create_decals only clears and layout_markup returns at once, so the
    // setters below do not lay out half-loaded text.
    set_user_flag(1);
    if (!c_control::load(element, sound, settings))
    {
        // The flag must come down on this path too, or later layouts would keep returning early.
        set_user_flag(0);
        return false;
    }
    const QNVString color_name("color");
    for (int i = 0; i < element->CountChildren(color_name); ++i)
        if (const QNVMLElement* color = element->FindChild(color_name, i))
        {
            const NiColorA value = parse_rgba_color(color->AttributeValue("value", "FFFFFFFF"));
            // An element without an id sets entry 0, the colour the text starts with. When an id
            // is repeated, the last element wins.
            set_color_entry(color->AttributeInt("id", 0), value.r, value.g, value.b, value.a);
        }
    const QNVString font_name("font");
    for (int i = 0; i < element->CountChildren(font_name); ++i)
        if (const QNVMLElement* font = element->FindChild(font_name, i))
            set_font_entry(font->AttributeInt("id", 0),
                           settings ? settings->get_font(font->AttributeValue("value", QNVString()))
                                    : nullptr);
    const QNVString image_name("image");
    for (int i = 0; i < element->CountChildren(image_name); ++i)
        if (const QNVMLElement* image = element->FindChild(image_name, i))
            set_image_entry(image->AttributeInt("id", 0),
                            ctrl_pooled_texture(get_services(), image->AttributeValue("value", QNVString())),
                            image->AttributeInt("width", 0), image->AttributeInt("height", 0));
    set_length(element->AttributeInt("text:length", 0));
    set_markup(element->AttributeValue("text:value", QNVString()));
    // From here the calls take effect. The decals have to exist before the layout, which only
    // fills those already made.
    set_user_flag(0);
    create_decals();
    layout_markup();
    return true;
}

// ---- tables and text

void c_ctrl_rtftext::set_font_entry(int index, c_xni_font* font)
{
    if (index >= 0 && index < ENTRIES)
        m_fonts[index] = font;
}

void c_ctrl_rtftext::set_color_entry(int index, float red, float green, float blue, float alpha)
{
    if (index >= 0 && index < ENTRIES)
        m_colors[index] = NiColorA(red, green, blue, alpha);
}

void c_ctrl_rtftext::set_image_entry(int index, c_xni_texture* texture, int width, int height)
{
    if (index < 0 || index >= ENTRIES)
        return;
    m_images[index].texture = texture;
    m_images[index].width = width;
    m_images[index].height = height;
}

void c_ctrl_rtftext::set_markup(const QNVString& text)
{
    if (text == m_markup)
        return;
    m_markup = text;
    // Goes through on_resized so that the base class handling runs as well as the layout.
    on_resized();
}

void c_ctrl_rtftext::set_length(int count)
{
    // The length is the number of decals, not of markup characters: "$c1$ab" needs only two, since
    // commands use none.
    m_length = std::max(0, std::min(count, static_cast<int>(MAX_LENGTH)));
    if (m_length != 0)
        create_decals();
}

// ---- decals

void c_ctrl_rtftext::create_decals()
{
    // Shown text keeps its layer: the new decals are drawn at once.
    if (m_user_flag)
        m_decals.clear(*this);
    else
        m_decals.create(*this, m_length, nullptr);
}

void c_ctrl_rtftext::release_decals()
{
    m_decals.release(*this);
}

// Reads the command whose marker is at position and leaves position on its last character, so the
// caller's ++i goes on behind it. For "$p120$x" it returns 'p' with number 120 and position moves
// from 0 to 5. Without a closing marker only the letter is consumed and the number is 0; a marker
// at the very end gives 0.
char c_ctrl_rtftext::read_command(int& position, int& number)
{
    number = 0;
    if (position + 1 >= m_markup.Length())
        return 0;
    const char letter = m_markup[position + 1];
    const int close = m_markup.Find(kMarker, position + 2);
    if (close < 0)
    {
        ++position;
        return letter;
    }
    number = m_markup.SubString(position + 2, close - position - 2).ToInt(0);
    position = close;
    return letter;
}

void c_ctrl_rtftext::layout_markup()
{
    // Entry 0 is needed even if the text picks another font: it sets the height of each glyph and
    // the texture of the unused decals.
    c_xni_font* base_font = m_fonts[0];
    if (!base_font || m_user_flag)
        return;
    const int height = base_font->get_default_height();
    const int top = m_screen_rect.top;
    const int left = m_screen_rect.left;
    c_xni_font* font = base_font;
    NiColorA color = m_colors[0];
    int pen = 0;
    int used = 0;
    // Takes the next decal, none when they have run out.
    auto next = [&]() -> c_xni_decal* { return used < m_decals.count() ? m_decals.get(used++) : nullptr; };
    // Draws at the pen without moving it, since the callers advance by different amounts. False
    // means the decals have run out, which ends the text. The width and height are used as pixels,
    // unscaled.
    auto draw_image = [&](const image_entry& image) -> bool
    {
        c_xni_decal* decal = next();
        if (!decal)
            return false;
        if (image.texture)
            decal->set_texture(image.texture, CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        decal->set_texture_rect(0.0f, 0.0f, 1.0f, 1.0f);
        decal->set_rect(left + pen, top, image.width, image.height);
        decal->set_color(color);
        decal->upload();
        return true;
    };

    // An 'f' command that picks an entry without a font also ends the loop, as the glyph calls
    // need one.
    for (int i = 0; i < m_markup.Length() && font; ++i)
    {
        const unsigned char ch = static_cast<unsigned char>(m_markup[i]);
        if (ch == kMarker)
        {
            int number = 0;
            const char letter = read_command(i, number);
            // read_command has already moved i, so this is the text behind the command, and
            // alignment measures only that.
            const QNVString rest = m_markup.SubString(i + 1, m_markup.Length() - i - 1);
            const int width = m_pixel_width;
            switch (letter)
            {
                case 'a':
                    // Number 0 aligns right, 1 and 2 centre. With a width of 200 and a rest of 60
                    // pixels, 0 puts the pen at 140 and 1 at 70. The rest is measured in the font
                    // current here, so a font change belongs before the alignment.
                    if (number == 0)
                        pen = width - text_pixel_width_marked(rest, *font, kMarker, false);
                    else if (number == 1)
                        pen = width / 2 - text_pixel_width_marked(rest, *font, kMarker, false) / 2;
                    else if (number == 2)
                        pen = width / 2 - text_pixel_width_marked(rest, *font, kMarker, true) / 2;
                    break;
                case 'c':
                    if (number >= 0 && number < ENTRIES)
                        color = m_colors[number];
                    break;
                case 'f':
                    if (number >= 0 && number < ENTRIES)
                        font = m_fonts[number];
                    break;
                // The pen is set, not moved: the number counts pixels from the left edge of the
                // control.
                case 'p': pen = number; break;
                case 's':
                    if (number >= 0 && number < ENTRIES && m_images[number].texture)
                    {
                        if (!draw_image(m_images[number]))
                            i = m_markup.Length();
                        else
                            pen += m_images[number].width;
                    }
                    break;
                default: break;
            }
            continue;
        }
        if (ch == '#')
        {
            // '#' stands for image entry 0 and advances by a fixed amount, whatever the image's
            // width.
            if (!draw_image(m_images[0]))
                break;
            pen += COIN_ADVANCE;
            continue;
        }
        if (ch == '~')
        {
            // '~' leaves a gap as wide as a digit and uses no decal.
            pen += font->get_char_advance('0');
            continue;
        }
        c_xni_decal* decal = next();
        if (!decal)
            break;
        // Signs are placed with the metrics of '+', so that they line up.
        const unsigned char metric = ch == '-' ? static_cast<unsigned char>('+') : ch;
        decal->set_ni_texture(font->get_texture(), CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        // The picture is that of the character itself; only offset, width and advance come from
        // metric.
        decal->set_texture_bounds(font->get_glyph(ch));
        decal->set_rect(left + pen + font->get_char_offset(metric), top, font->get_char_width(metric),
                        height);
        decal->set_color(color);
        decal->upload();
        pen += font->get_char_advance(metric);
    }
    m_used = used;
    // Decals left over from a longer text are parked so that their old glyphs do not stay. With 20
    // decals and 12 used, 12 to 19 are parked.
    for (; used < m_decals.count(); ++used)
    {
        c_xni_decal* decal = m_decals.get(used);
        decal->set_ni_texture(base_font->get_texture(), CTRL_TEXTURE_OPTIONS, ctrl_empty_slots());
        ctrl_park_glyph(*decal, *base_font);
    }
}

// ---- showing and geometry

void c_ctrl_rtftext::on_moved()
{
    c_control::on_moved();
    layout_markup();
}

void c_ctrl_rtftext::on_resized()
{
    c_control::on_resized();
    layout_markup();
}

void c_ctrl_rtftext::show()
{
    // Text already shown is not filed a second time.
    if (m_shown || !m_visible)
        return;
    m_decals.file(*this, m_layer);
    c_control::show();
}

void c_ctrl_rtftext::hide()
{
    if (m_shown)
        m_decals.unfile(*this);
    c_control::hide();
}
