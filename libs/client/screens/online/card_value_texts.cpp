/*
 * Writes card values into menu controls as signed bonuses, plain numbers, star rows and position
 * names, choosing colours and icons from the value. The functions keep no state, and a missing or
 * wrongly typed control is skipped, so a screen may lack some of them.
 */
#include "libs/client/screens/online/card_value_texts.h"

#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/gamedata/cards/PlayerCardDef.h"

namespace
{
// Display colours are shown at five sixths of their brightness.
NiColorA display_colour(unsigned int rrggbb)
{
    const float scale = 1.0f / 1.2f;
    // For 0xA1FF77 this gives about 0.53 red, 0.83 green and 0.39 blue, with full opacity.
    return NiColorA(static_cast<float>((rrggbb >> 16) & 0xFF) / 255.0f * scale,
                    static_cast<float>((rrggbb >> 8) & 0xFF) / 255.0f * scale,
                    static_cast<float>(rrggbb & 0xFF) / 255.0f * scale, 1.0f);
}

const unsigned int POSITIVE = 0xA1FF77;
const unsigned int NEGATIVE = 0xF9B4B4;
const unsigned int NEUTRAL = 0xFDFDFD;

// Null covers three cases alike: no control, no such child, or a child that is not a text.
c_ctrl_text* child_text(c_control* control, int id)
{
    return control ? dynamic_cast<c_ctrl_text*>(control->find_control(id, false)) : nullptr;
}
} // namespace

void show_attribute_text(c_control* control, int value)
{
    c_ctrl_text* text = child_text(control, 0);
    if (!text)
        return;
    // Tested before the sign, since the marker would otherwise be printed as if it were a bonus.
    if (value == CARD_NO_VALUE)
    {
        text->set_text("---");
        text->set_text_color(display_colour(NEUTRAL));
    }
    else if (value > 0)
    {
        // FromInt writes a minus but no plus, so the plus is added here: 5 shows as "+5", -3 as
        // "-3".
        text->set_text(QNVString("+") + QNVString::FromInt(value));
        text->set_text_color(display_colour(POSITIVE));
    }
    else if (value < 0)
    {
        text->set_text(QNVString::FromInt(value));
        text->set_text_color(display_colour(NEGATIVE));
    }
    else
    {
        text->set_text("+0");
        text->set_text_color(display_colour(NEUTRAL));
    }
}

void show_child_number(c_control* control, int value)
{
    // Shows the number without a plus and leaves the text's colour as it was.
    if (c_ctrl_text* text = child_text(control, 0))
        text->set_text(QNVString::FromInt(value));
}

void show_star_icons(c_ctrl_window& window, c_control* control, float value)
{
    if (!control)
        return;
    for (int i = 0; i < 5; ++i)
    {
        auto* star = dynamic_cast<c_ctrl_image*>(control->find_control(i, false));
        if (!star)
            continue;
        // Each star stands for 20 points and turns to kind 1 at 10. A value of 50 leaves 50, 30,
        // 10, -10 and -30, so the icons are 2, 2, 1, 0, 0; from 100 upwards all five are kind 2.
        const float rest = value - 20.0f * static_cast<float>(i);
        const int kind = rest >= 20.0f ? 2 : rest >= 10.0f ? 1 : 0;
        star->set_texture(window.load_texture(QNVString("data/menus/graphics/icon_star_") +
                                              QNVString::FromInt(kind) + ".tga"),
                          0, 0, -1, -1);
    }
}

void show_position_name(c_control* control, const PlayerCardDef* card, const QNVString& text)
{
    auto* label = dynamic_cast<c_ctrl_text*>(control);
    // Without a card even the text stays unchanged.
    if (!label || !card)
        return;
    label->set_text(text);
    // Only the first character of the type picks the colour; an empty type or an unlisted letter
    // keeps the neutral one.
    const char letter = card->Type.Length() > 0 ? card->Type.c_str()[0] : '\0';
    unsigned int colour = NEUTRAL;
    switch (letter)
    {
        case 'A': colour = 0xFF8040; break;
        case 'K': colour = 0x82EEEB; break;
        case 'M': colour = 0xF0F0FF; break;
        case 'V': colour = 0x9090FF; break;
        default: break;
    }
    label->set_text_color(display_colour(colour));
}
