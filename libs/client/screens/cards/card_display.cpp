/*
 * Writes card, squad and lobby values into menu controls as text, icons and colours. The functions
 * keep nothing between calls: they take a control, find its children by fixed numeric ids and set
 * them, and the small helpers at the top let a child that is absent or of another type pass in
 * silence. The longest path is fill_squad_player_row, which builds one row through
 * set_lineup_badge, set_star_icons and set_position_colour; the badge goes on to
 * set_card_panel_colours. The last functions format prices, times and places.
 */
#include "libs/client/screens/cards/card_display.h"

#include "libs/client/lobby/c_network_client_lobby.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_led.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_trackbar.h"
#include "libs/client/menus/c_ctrl_window.h"
#include "libs/client/screens/common/screen_colors.h"
#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/tactics/c_tactics_table.h"

#include <ctime>

namespace
{
const char* const GRAPHICS = "data/menus/graphics/";
// Marks an attribute without a value. show_attribute has to test it before the sign, or it would
// print as "+10000".
const int NO_VALUE = 10000;

// Null for a missing parent, a missing child or a child of another class; show_text accepts that
// null, so callers need no test.
c_ctrl_text* text_child(c_control* control, int id)
{
    return control ? dynamic_cast<c_ctrl_text*>(control->find_control(id, false)) : nullptr;
}

c_ctrl_image* image_child(c_control* control, int id)
{
    return control ? dynamic_cast<c_ctrl_image*>(control->find_control(id, false)) : nullptr;
}

void show_text(c_ctrl_text* text, const QNVString& value)
{
    if (text)
        text->set_text(value);
}

void show_text(c_ctrl_text* text, const QNVString& value, unsigned int colour)
{
    if (!text)
        return;
    text->set_text(value);
    text->set_text_color(card_display_colour(colour));
}

// The icon "data/menus/graphics/<name>" whole on the image.
void show_icon(c_ctrl_image* image, const QNVString& name)
{
    c_ctrl_window* window = image ? image->get_window() : nullptr;
    if (!window)
        return;
    image->set_texture(window->load_texture(QNVString(GRAPHICS) + name), 0, 0, -1, -1);
}

// Pads 0 to 9 only: 7 gives "07", 12 stays "12" and -3 stays "-3".
QNVString two_digits(int value)
{
    return value < 10 && value >= 0 ? QNVString("0") + QNVString::FromInt(value) : QNVString::FromInt(value);
}

void show_attribute(c_ctrl_text* text, int value, bool colour)
{
    if (!text)
        return;
    unsigned int shade = CARD_NEUTRAL;
    if (value == NO_VALUE)
        text->set_text("---");
    else if (value > 0)
    {
        text->set_text(QNVString("+") + QNVString::FromInt(value));
        shade = CARD_POSITIVE;
    }
    else if (value < 0)
    {
        text->set_text(QNVString::FromInt(value));
        shade = CARD_NEGATIVE;
    }
    else
        text->set_text("+0");
    if (colour)
        text->set_text_color(card_display_colour(shade));
}
} // namespace

QNVString card_full_picture(int number)
{
    return "data/menus/cards/full/" + QNVString::FromInt(number) + ".tga";
}

NiColorA card_display_colour(unsigned int rrggbb)
{
    const float scale = 1.0f / 1.2f;
    const float r = static_cast<float>((rrggbb >> 16) & 0xFF) / 255.0f * scale;
    const float g = static_cast<float>((rrggbb >> 8) & 0xFF) / 255.0f * scale;
    const float b = static_cast<float>(rrggbb & 0xFF) / 255.0f * scale;
    return NiColorA(r, g, b, 1.0f);
}

bool position_letter_colour(char letter, NiColorA& colour)
{
    switch (letter)
    {
        case 'K': colour = card_display_colour(CARD_KEEPER); return true;
        case 'V': colour = card_display_colour(CARD_DEFENDER); return true;
        case 'M': colour = card_display_colour(CARD_MIDFIELDER); return true;
        case 'A': colour = card_display_colour(CARD_ATTACKER); return true;
        default: return false;
    }
}

void set_child_number(c_control* control, int n)
{
    show_text(text_child(control, 0), QNVString::FromInt(n));
}

// Child 0 is the bar, 1 the value and 2 the difference from base: value 75 on base 70 shows "75"
// and "+5", the latter in the positive shade.
void set_card_values(c_control* control, int value, int base)
{
    if (!control)
        return;
    if (c_ctrl_trackbar* bar = dynamic_cast<c_ctrl_trackbar*>(control->find_control(0, false)))
        bar->set_value(value);
    show_text(text_child(control, 1), QNVString::FromInt(value));
    const int difference = value - base;
    if (difference > 0)
        show_text(text_child(control, 2), QNVString("+") + QNVString::FromInt(difference), CARD_POSITIVE);
    else if (difference < 0)
        show_text(text_child(control, 2), QNVString::FromInt(difference), CARD_NEGATIVE);
    else
        show_text(text_child(control, 2), "0", CARD_NEUTRAL);
}

void set_value_bar(c_control* control, int value, int limit)
{
    // Only a value above the limit counts as positive; one equal to it gets the negative shade.
    show_text(text_child(control, 0), QNVString::FromInt(value),
              value > limit ? CARD_POSITIVE : CARD_NEGATIVE);
}

// Each of the five icons stands for 20 points, with a middle icon from 10. For value 50 the rests
// are 50, 30, 10, -10 and -30, giving icon_star_2 twice, icon_star_1 once and icon_star_0 twice.
void set_star_icons(c_control* control, float value)
{
    for (int i = 0; i < 5; ++i)
    {
        const float rest = value - 20.0f * static_cast<float>(i);
        const char* icon = rest >= 20.0f   ? "icon_star_2.tga"
                           : rest >= 10.0f ? "icon_star_1.tga"
                                           : "icon_star_0.tga";
        show_icon(image_child(control, i), icon);
    }
}

// For ranks from 0 up, the last digit alone counts and becomes a level from 1 to 10, two steps to
// an icon. Rank 14 gives level 5: above 1 and 3 (icon_rank_2), equal to 5 (icon_rank_1), below 7
// and 9 (icon_rank_0).
void set_rank_icons(c_control* control, int rank)
{
    const int level = rank % 10 + 1;
    for (int i = 0; i < 5; ++i)
    {
        const int half = 2 * i + 1;
        const char* icon = level < half    ? "icon_rank_0.tga"
                           : level == half ? "icon_rank_1.tga"
                                           : "icon_rank_2.tga";
        show_icon(image_child(control, i), icon);
    }
}

void set_count_badge(c_control* control, int count)
{
    if (!control)
        return;
    control->set_visible(true);
    show_text(text_child(control, 5), QNVString::FromInt(count) + "x");
}

void set_class_type_icons(c_ctrl_image* image, const PlayerCardDef* card)
{
    if (!image || !card)
        return;
    const int league = card->League >= 1 && card->League <= 5 ? card->League : 0;
    show_icon(image, QNVString("icon_class_") + QNVString::FromInt(league) + ".tga");
    // The letter's place in this string is the icon's number, so 'M' loads icon_type_2.tga;
    // reordering the string would swap the pictures. Another letter leaves the child image as it
    // was.
    const char* const letters = "KVMA";
    for (int i = 0; i < 4; ++i)
        if (card->Type[0] == letters[i])
            show_icon(image_child(image, 0), QNVString("icon_type_") + QNVString::FromInt(i) + ".tga");
}

void set_position_colour(c_ctrl_text* text, const PlayerCardDef* card, const QNVString& shown)
{
    if (!text || !card)
        return;
    text->set_text(shown);
    NiColorA colour;
    // An unknown letter gets the neutral colour, so a text that is used again does not keep the
    // last card's colour.
    if (!position_letter_colour(card->Type[0], colour))
        colour = card_display_colour(CARD_NEUTRAL);
    text->set_text_color(colour);
}

void set_player_type_text(c_ctrl_text* text, c_control* second, int total_width, const c_squad_player* player,
                          const QNVString& position_name, const QNVLanguages& texts, bool keep_case)
{
    if (!text || !second || !player)
        return;
    const QNVString position = keep_case ? position_name : position_name.ToLower();
    text->set_text(position + " (" + QNVString::FromInt(player->get_age()) + " " +
                   texts.GetText("playertype", "age") + ")");
    // Measured after the text is set, as the second control starts 10 units behind it and takes
    // the rest: total 200 and width 80 leave it 110.
    const int width = text->get_text_width();
    second->set_position(text->get_x() + width + 10, second->get_y());
    second->set_size(total_width - width - 10, second->get_height());
}

// Position -1 or a null tactic gives the empty picture and a blank text, which wipes what a reused
// row held before.
void set_lineup_badge(c_ctrl_image* number, c_ctrl_text* text, const c_squad_player* player, const c_tactic* tactic)
{
    if (!number || !text || !player)
        return;
    if (player->lineup_position != -1 && tactic)
    {
        show_icon(number, "image_number_back.tga");
        set_card_panel_colours(text, number, player, tactic);
        return;
    }
    show_icon(number, "image_number_empty.tga");
    text->set_text("");
}

c_squad_player* squad_view_at(const c_squad& squad, int order, int row)
{
    switch (order)
    {
    case 0: return squad.view_by_type_at(row);
    case 1: return squad.view_by_position_at(row);
    case 2: return squad.view_by_name_at(row);
    case 3: return squad.view_by_rating_at(row);
    default: return nullptr;
    }
}

void fill_squad_player_row(c_control* cell, bool selected, const c_squad_player* player, const c_tactic* tactic,
                           const c_account_data& club, squad_lamp_test usable)
{
    c_ctrl_image* number = image_child(cell, 0);
    c_ctrl_text* number_text = text_child(cell, 1);
    c_ctrl_text* name = text_child(cell, 3);
    c_control* stars = cell ? cell->find_control(4, false) : nullptr;
    c_control* status = cell ? cell->find_control(5, false) : nullptr;
    auto* status_image = dynamic_cast<c_ctrl_image*>(status);
    auto* status_lamp = dynamic_cast<c_ctrl_led*>(status);
    c_ctrl_window* window = status ? status->get_window() : nullptr;
    // The parts are checked before the first write, so a row lacking one stays untouched rather
    // than half filled. The status part may be an image or a lamp.
    if (!player || !number || !number_text || !name || !stars || !window || (!status_image && !status_lamp))
        return;
    set_lineup_badge(number, number_text, player, tactic);
    set_star_icons(stars, player->get_rating());
    set_position_colour(name, player->card, player->name);
    // Low form wins over the usable test: the picture then tells whether the doctor can be used,
    // and the colour is white. Otherwise the colour is green if usable passes, and red if it fails
    // or is null.
    const bool low = player->form <= SQUAD_LOW_FORM;
    const char* picture = !low ? "icn_led.tga" : club.can_use_doctor(player) ? "icon_ehbo_2.tga" : "icon_ehbo_1.tga";
    const NiColorA colour = low                      ? SCREEN_WHITE
                            : usable && usable(club, *player) ? SCREEN_SUCCESS_GREEN
                                                               : SCREEN_ERROR_RED;
    c_xni_texture* texture = window->load_texture(QNVString(GRAPHICS) + picture);
    if (status_image)
    {
        status_image->set_texture(texture, 0, 0, -1, -1);
        status_image->set_color4(colour);
    }
    else
    {
        status_lamp->set_texture(texture, 0, 0, -1, -1);
        status_lamp->set_colors(colour, colour);
        status_lamp->set_blink(false);
    }
    const float alpha = selected ? SCREEN_ROW_SELECTED_ALPHA : SCREEN_ROW_ALPHA;
    for (c_control* part : {static_cast<c_control*>(number), static_cast<c_control*>(number_text),
                            static_cast<c_control*>(name), stars, status})
        part->set_color(alpha);
}

// Places 0 to 10 show as 1 to 11 in the colour of the tactic's position; later ones are reserves,
// so 11 shows as "R1". The colour goes to the number image if there is one, else to the text.
// Callers must rule out -1 first, as set_lineup_badge does.
void set_card_panel_colours(c_ctrl_text* text, c_ctrl_image* number, const c_squad_player* player,
                            const c_tactic* tactic)
{
    if (!text || !player || !tactic)
        return;
    const int place = player->lineup_position;
    if (place >= 0 && place <= 10)
    {
        NiColorA colour;
        if (position_letter_colour(tactic->positions[place].type, colour))
        {
            if (number)
                number->set_color4(colour);
            else
                text->set_text_color(colour);
        }
        text->set_text(QNVString::FromInt(place + 1));
        return;
    }
    if (number)
        number->set_color4(card_display_colour(CARD_RESERVE));
    else
        text->set_text_color(card_display_colour(CARD_RESERVE));
    text->set_text(QNVString("R") + QNVString::FromInt(place - 10));
}

void set_percentage_bar(c_ctrl_trackbar* bar, int value, int maximum)
{
    if (!bar)
        return;
    // The starting 100 stands for a value above a positive maximum. Otherwise the share is cut to
    // a whole number: 20 of 30 is 66.67 and gives 66, while the text still shows 20.
    int position = 100;
    if (maximum <= 0)
        // No share of nothing: full when there is a value, else empty.
        position = value > 0 ? 100 : 0;
    else if (value <= maximum)
    {
        const double share = 100.0 / maximum * value;
        position = share <= 100.0 ? static_cast<int>(share) : 100;
    }
    bar->set_value(position);
    show_text(text_child(bar, 0), QNVString::FromInt(value));
}

void set_attribute_texts(c_control* control, int value)
{
    show_attribute(text_child(control, 0), value, true);
}

void set_attribute_texts_detailed(c_control* control, int value, int second)
{
    show_attribute(text_child(control, 0), value, true);
    show_attribute(text_child(control, 1), second, false);
}

void set_signed_value(c_control* control, int value)
{
    // Zero counts as positive here and shows as "+0", unlike in set_card_values.
    if (value >= 0)
        show_text(text_child(control, 0), QNVString("+") + QNVString::FromInt(value), CARD_POSITIVE);
    else
        show_text(text_child(control, 0), QNVString::FromInt(value), CARD_NEGATIVE);
}

void set_ratio_text(c_control* control, int a, int b)
{
    show_text(text_child(control, 1), QNVString::FromInt(a) + "/" + QNVString::FromInt(b));
}

int lobby_price_of(const c_network_client_lobby* lobby, const BasicCardDef* card)
{
    if (!lobby || !card)
        return 0;
    // A percentage of Buyback with the fraction dropped: 50 percent of 125 is 62.5 and gives 62.
    const double price = static_cast<double>(lobby->get_price_percentage()) * 0.01 * card->Buyback;
    return static_cast<int>(price);
}

void set_lobby_price_text(c_ctrl_text* text, const c_network_client_lobby* lobby, const BasicCardDef* card)
{
    // Zero stands for a missing lobby or card as well as for a price cut down to nothing; these
    // show as "---".
    const int price = lobby_price_of(lobby, card);
    show_text(text, price != 0 ? QNVString::FromInt(price) : QNVString("---"));
}

QNVString format_clock(int hours, int minutes, int seconds)
{
    return two_digits(hours) + ":" + two_digits(minutes) + ":" + two_digits(seconds);
}

void format_local_time(c_ctrl_text* text)
{
    if (!text)
        return;
    const std::time_t now = std::time(nullptr);
    // localtime hands back a shared static buffer, so its fields are read at once and the pointer
    // is not kept.
    const std::tm* local = std::localtime(&now);
    if (local)
        text->set_text(format_clock(local->tm_hour, local->tm_min, local->tm_sec));
}

// Leftover seconds are dropped and hours do not wrap at 24: 3725 gives "01:02" and 90000 gives
// "25:00".
QNVString format_hours_minutes(int seconds)
{
    return two_digits(seconds / 3600) + ":" + two_digits(seconds % 3600 / 60);
}

QNVString get_place_text(const QNVLanguages& texts, int place)
{
    // Places 1 to 30 may have a text of their own, place 3 under TXT_PLACE_03. If that is empty,
    // or the place is out of range, the number with the default ending is used.
    if (place >= 1 && place <= 30)
    {
        const QNVString text = texts.GetText("misc", QNVString::Format("TXT_PLACE_%02d", place));
        if (!text.IsEmpty())
            return text;
    }
    return QNVString::FromInt(place) + texts.GetText("misc", "TXT_PLACE_DEFAULT");
}
