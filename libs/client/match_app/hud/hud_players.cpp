// Who is who on the pitch: the markers above the footballers, the panel of the steered player
// (also the substitution window's), the property rows and stars, and the player of an event.
#include "libs/client/match_app/hud/c_game_menu_hud.h"

#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_progress.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/match_engine/match/c_fb_match.h"

namespace
{
// Indexed by the star kinds of hud_rating_stars: 0 empty, 1 half, 2 full.
const char* const kStars[3] = {"data\\game\\graphics\\star_empty.tga", "data\\game\\graphics\\star_half.tga",
                               "data\\game\\graphics\\star_full.tga"};
// Indexed by condition number. Entry 0 is null because player_condition answers 0 for no
// condition, so test for 0 before building a path. A number added to kConditionOrder needs an
// entry here too.
const char* const kConditions[14] = {
    nullptr,
    "condition-confuse.tga",
    "condition-stunned.tga",
    "condition-knockout.tga",
    "condition-SPEED.tga",
    "condition-ATTACK.tga",
    "condition-DEFENSE.tga",
    "condition-STAMINA.tga",
    "condition-STEALTH.tga",
    "condition-SHOOT.tga",
    "condition-ACCURACY.tga",
    "condition-STUNRESIST.tga",
    "condition-SNIPER.tga",
    "condition-SNIPER.tga",
};
// The condition shown first when a player has several.
const int kConditionOrder[13] = {3, 2, 1, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
// Property of each panel row 1..7, and the order the rows are filled in.
const int kRowProperty[8] = {-1, PROP_STAMINA, PROP_SPEED, PROP_ATTACK, PROP_DEFENSE, PROP_SHOOT, PROP_STEALTH, PROP_VORM};
// Numbers the parts of the panel: 0 is the header, 1 to 7 the property rows, 8 the stars. Row 7
// comes straight after the header.
const int kFillOrder[9] = {0, 7, 1, 2, 3, 4, 5, 6, 8};
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
// kOver marks values above 100 and gains, kUnder values below 0 and losses.
const NiColorA kOver(1.0f, 0.9f, 0.1f, 1.0f);
const NiColorA kUnder(1.0f, 0.4f, 0.3f, 1.0f);
} // namespace

// Each star stands for 20 points, and 10 points left over give a half. The rating is rounded by
// adding 0.5 and then limited to 0..100. A rating of 73 runs through 73.5, 53.5, 33.5, 13.5 and
// -6.5, which gives three full stars, a half and an empty one.
void hud_rating_stars(float rating, int stars[5])
{
    float r = rating + 0.5f;
    r = r < 0.0f ? 0.0f : r > 100.0f ? 100.0f : r;
    for (int i = 0; i < 5; ++i)
    {
        stars[i] = r >= 20.0f ? 2 : r >= 10.0f ? 1 : 0;
        r -= 20.0f;
    }
}

// Returns the first match in kConditionOrder, so 3 wins over 2 and 2 over 1; 0 means none.
int c_game_menu_hud::player_condition(float t, c_fb_player& player)
{
    for (int condition : kConditionOrder)
        if (player.has_condition_at(t, condition))
            return condition;
    return 0;
}

// first_child is the number of the first of five consecutive star children: 0 in a marker, 1 in a
// player header. The kinds last shown are remembered by control, so a star's picture should be
// changed only through here; otherwise the memory is out of step and a needed change is skipped.
void c_game_menu_hud::fill_stars(c_control* group, c_fb_player& player, int first_child)
{
    if (!group)
        return;
    int stars[5];
    hud_rating_stars(player.get_overall_rating(), stars);
    for (int i = 0; i < 5; ++i)
        if (c_ctrl_image* star = dynamic_cast<c_ctrl_image*>(group->find_control(first_child + i, false)))
        {
            // The picture changes only with the star's kind (every marker's five stars are
            // filled each frame; a texture lookup each would cost more than the whole frame).
            const auto shown = m_star_kinds.find(star);
            if (shown == m_star_kinds.end() || shown->second != stars[i])
            {
                set_image(star, kStars[stars[i]]);
                m_star_kinds[star] = stars[i];
            }
            star->set_visible(true);
        }
}

void c_game_menu_hud::hide_markers()
{
    for (int j = 0; j < 11; ++j)
        for (int first : {HUD_FIRST_MARKER_1, HUD_FIRST_MARKER_2})
            if (c_control* marker = control(first + j))
                marker->set_visible(false);
}

// Places and fills each marker anew on each call, since players and camera move. A condition
// picture takes the place of the name panel; otherwise the mode decides between name and stars.
void c_game_menu_hud::update_markers(float t)
{
    if (!m_match || !m_owner)
        return;
    const int owner = m_match->ball().get_owner_at(t);
    for (int side = 0; side < 2; ++side)
    {
        c_fb_team* team = side_team(side);
        if (!team)
            continue;
        for (int j = 0; j < 11; ++j)
        {
            c_control* marker = control((side == 0 ? HUD_FIRST_MARKER_1 : HUD_FIRST_MARKER_2) + j);
            if (!marker)
                continue;
            // Hidden first, so that a missing player or a head that cannot be projected leaves no
            // marker behind at its old place.
            marker->set_visible(false);
            c_fb_player* player = team->get_player(j);
            if (!player)
                continue;
            // The ball owner gets the full marker (mode 0) whatever mode is set for the others.
            const int mode = player->get_id() == owner ? 0 : m_marker_mode;
            NiPoint3 head = player->get_position_at(t);
            // Lifts the point 2 units above the player's position, so that the marker stands over
            // the head and not at the feet.
            head.z += 2.0f;
            int x = 0, y = 0;
            if (!m_owner->hud_project(head, x, y))
                continue;
            // Centres the marker on the projected point and puts its lower edge there: 78 wide at
            // x = 400, it starts at 361.
            marker->set_position(x - (marker->get_width() >> 1), y - marker->get_height());
            marker->set_visible(true);
            c_ctrl_text* number = dynamic_cast<c_ctrl_text*>(marker->find_control(0, false));
            // Numbers go only on the markers of side 0, and not on its player 0; player 1 gets
            // "2".
            if (number && side == 0 && j > 0)
                number->set_text(QNVString::Format("%d", j + 1));
            c_control* panel = marker->find_control(1, true);
            c_control* icon = marker->find_control(2, false);
            const int condition = player_condition(t, *player);
            if (condition)
            {
                if (panel)
                    panel->set_visible(false);
                if (c_ctrl_image* picture = dynamic_cast<c_ctrl_image*>(icon))
                {
                    set_image(picture, QNVString("data\\game\\graphics\\") + kConditions[condition]);
                    picture->set_visible(true);
                }
                marker->set_alpha(1.0f);
                continue;
            }
            if (!panel)
                continue;
            panel->set_visible(true);
            c_ctrl_text* name_text = dynamic_cast<c_ctrl_text*>(panel->find_control(1, false));
            c_control* stars = panel->find_control(2, false);
            // Stays -1 without a name control; the sums below then give the least width of 78 and
            // no shift.
            int b = -1;
            if (name_text)
            {
                name_text->set_text(player->get_name());
                // Measured after the text is set, because the width must be that of this player's
                // name.
                b = name_text->get_text_width();
            }
            fill_stars(stars, *player, 0);
            // The panel is 78 wide, or the name plus 8 when that is more; a wider panel is shifted
            // by half of 78 less the name width. A name of 100 gives a width of 108 and a left of
            // -11, one of 60 gives 78 and 0.
            const int wide = b + 8 > 78 ? b + 8 : 78;
            const int left = b + 8 > 78 ? static_cast<int>(static_cast<float>(78 - b) / 2.0f) : 0;
            // Mode 0 shows stars above the name, 1 nothing, 2 the stars alone, and any other the
            // name alone. The one-line panels are 16 high and start at 16, so their lower edge is
            // at 32, like that of the two-line panel.
            switch (mode)
            {
            case 0:
                panel->set_position(left, 0);
                panel->set_size(wide, 32);
                if (name_text)
                {
                    if (b > 0)
                        name_text->set_size(b, 16);
                    name_text->set_position(4, 16);
                    name_text->set_visible(true);
                }
                if (stars)
                {
                    stars->set_position(4, 1);
                    stars->set_visible(true);
                }
                break;
            case 1: panel->set_visible(false); break;
            case 2:
                panel->set_position(0, 16);
                panel->set_size(78, 16);
                if (name_text)
                    name_text->set_visible(false);
                if (stars)
                {
                    stars->set_position(4, 1);
                    stars->set_visible(true);
                }
                break;
            default:
                panel->set_position(left, 16);
                panel->set_size(wide, 16);
                if (name_text)
                {
                    name_text->set_size(b < 1 ? 78 : b, 16);
                    name_text->set_position(4, 1);
                    name_text->set_visible(true);
                }
                if (stars)
                    stars->set_visible(false);
                break;
            }
            // Takes away the condition picture that an earlier call may have shown.
            if (icon)
                icon->set_visible(false);
        }
    }
}

// Child 1 is the bar, 2 the value and 3 the change. Each may be absent on its own; only a row with
// none of them, or no row at all, is reported.
void c_game_menu_hud::fill_property_row(c_control* row, float base, float bonus)
{
    c_ctrl_progress* bar = row ? dynamic_cast<c_ctrl_progress*>(row->find_control(1, false)) : nullptr;
    c_ctrl_text* value = row ? dynamic_cast<c_ctrl_text*>(row->find_control(2, false)) : nullptr;
    c_ctrl_text* change = row ? dynamic_cast<c_ctrl_text*>(row->find_control(3, false)) : nullptr;
    if (!bar && !value && !change)
    {
        error_msg("(%d) illegal property state\n", __LINE__);
        return;
    }
    // The bar is limited to 0..100 but the text is not: a base of 95 with a bonus of 13 fills the
    // bar to 100 and writes "108" in the kOver colour.
    const int m = static_cast<int>(base + bonus + 0.5f);
    if (bar)
        bar->set_level(m < 0 ? 0 : m > 100 ? 100 : m);
    if (value)
    {
        value->set_text(QNVString::Format("%d", m));
        value->set_text_color(m < 0 ? kUnder : m > 100 ? kOver : kWhite);
    }
    if (!change)
        return;
    int shown = 0;
    if (bonus > 0.0f)
    {
        shown = static_cast<int>(bonus + 0.5f);
        change->set_text(QNVString::Format("+%d", shown));
    }
    else if (bonus < 0.0f)
    {
        // Rounds the size of a loss as a gain is rounded, then negates it so that the colour test
        // below sees the sign. A bonus of -4.6 gives 5.1, cut to 5, so shown is -5. The format
        // writes the minus itself and is given 5.
        shown = -static_cast<int>(0.5f - bonus);
        change->set_text(QNVString::Format("-%d", -shown));
    }
    else
        change->set_text("");
    change->set_text_color(shown < 0 ? kUnder : kOver);
}

void c_game_menu_hud::fill_player_header(c_control* header, c_fb_player& player)
{
    if (!header)
        return;
    c_fb_team* team = player.get_team();
    // Without a team the index is -1, and the title starts with 0.
    const int slot = team ? team->find_player_index(player.get_id()) : -1;
    if (c_ctrl_text* title = dynamic_cast<c_ctrl_text*>(header->find_control(1, false)))
        title->set_text(QNVString::Format("%2d. %s", slot + 1, player.get_name().c_str()));
    // A base PROP_VORM below 70 swaps the class icon for the first-aid one and hides the position
    // picture. The base value counts, so a temporary bonus does not change it.
    const bool first_aid = player.get_base_property(PROP_VORM) < 70.0f;
    if (c_ctrl_image* icon = dynamic_cast<c_ctrl_image*>(header->find_control(0, false)))
    {
        // The tens of the card type name the class picture: type 34 uses class 3. Classes outside
        // 0..5 fall back to 0, so that the path names one of six pictures.
        int type_class = player.get_card_type() / 10;
        if (type_class < 0 || type_class > 5)
            type_class = 0;
        set_image(icon, first_aid ? QNVString("data\\menus\\graphics\\icon_ehbo_1.tga")
                                  : QNVString::Format("data\\menus\\graphics\\icon_class_%d.tga", type_class));
    }
    if (c_ctrl_image* position = dynamic_cast<c_ctrl_image*>(header->find_control(3, false)))
    {
        const int code = player.get_position_code();
        if (code < 0 || code > 3)
        {
            error_msg("(%d) : error : undefined penalty result  %d, using default texture\n", __LINE__, code);
            set_image(position, QNVString("data\\game\\graphics\\plr_type0.tga"));
        }
        else
            set_image(position, QNVString::Format("data\\game\\graphics\\plr_type_%d.tga", code));
        position->set_visible(!first_aid);
    }
    if (c_control* offences = header->find_control(2, false))
        offences->set_visible(player.get_offence_count() > 0);
}

// Draws given, or the steered player if it is null. An incremental call redraws only rows whose
// effect differs from the one last drawn. Those remembered effects are tied to neither player nor
// group, so pass false whenever either differs from the last call. A change of the base value
// alone is not noticed.
void c_game_menu_hud::update_player_panel(c_control* group, float t, bool incremental, c_fb_player* given)
{
    c_fb_player* player = given ? given : m_steered;
    if (!group || !player || !is_initialized())
        return;
    if (m_panel_hidden)
    {
        group->set_visible(false);
        return;
    }
    group->set_visible(true);
    for (int row = 1; row <= 7; ++row)
        m_panel_dirty[row] =
            !incremental || player->get_property_effect_at(t, kRowProperty[row]) != m_panel_effects[row];
    m_panel_dirty[0] = !incremental;
    // The stars are filled on each call; fill_stars loads a picture only when a star's kind
    // changes, which keeps this cheap.
    m_panel_dirty[8] = true;
    c_control* header = group->find_control(0, false);
    for (int flag : kFillOrder)
    {
        if (!m_panel_dirty[flag])
            continue;
        if (flag == 0)
            fill_player_header(header, *player);
        else if (flag == 8)
            fill_stars(header ? header->find_control(4, false) : nullptr, *player, 1);
        else
        {
            const int property = kRowProperty[flag];
            const float base = player->get_base_property(property);
            // The bonus is the property at t less its base, so the row's total comes out as the
            // value at t.
            fill_property_row(group->find_control(flag, false), base, player->get_property_at(t, property) - base);
            // Remembered only when the row is drawn, so a difference stays pending until it has
            // been shown.
            m_panel_effects[flag] = player->get_property_effect_at(t, property);
        }
        m_panel_dirty[flag] = false;
    }
}

// Showing needs m_match, from which the event's player is taken; hiding does not touch it. If that
// player is not found, the picture and title keep their former content, yet both are still shown.
void c_game_menu_hud::show_action_player(bool show)
{
    c_control* info = control(HUD_ACTION_PLAYER_INFO);
    if (!info)
    {
        error_msg("(%d) no end result panel\n", __LINE__);
        return;
    }
    c_ctrl_image* picture = dynamic_cast<c_ctrl_image*>(info->find_control(HUD_ACTION_PLAYER_IMAGE, true));
    if (!picture)
    {
        error_msg("(%d), unable to locate image or text control for action player\n", __LINE__);
        return;
    }
    c_fb_player* player = show ? player_by_id(m_match->event_player) : nullptr;
    c_control* title = control(HUD_ACTION_PLAYER_TITLE);
    if (player)
    {
        set_image(picture, QNVString::Format("Data\\Menus\\cards\\full\\%d.tga", player->get_player_card_id()));
        if (title)
        {
            // The title is laid out like the header of the player panel, with its stars under
            // child 4 from number 1, so the same two helpers fill it.
            fill_player_header(title, *player);
            fill_stars(title->find_control(4, false), *player, 1);
        }
    }
    info->set_visible(show);
    // The title is a panel of its own above the picture: it comes and goes with it (left shown,
    // its stars stayed on the pitch all match).
    if (title)
        title->set_visible(show);
}
