// The user's cards in the HUD: the move cards of the steered player, the coach and medic cards
// of his club, when each may be played, playing them by click or key, and the steered player.
#include "libs/client/match_app/hud/c_game_menu_hud.h"

#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/match_app/hud/hud_card_rules.h"
#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/client/match_app/input/c_game_input_action.h"
#include "libs/client/menus/c_ctrl_progress.h"
#include "libs/client/menus/c_ctrl_statebutton.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/c_fb_player_card.h"

#include <cmath>

namespace
{
// Cream and yellow colour the bar of a lit slot and the two greys that of a dimmed one; white and
// the lighter grey do the same for texts.
const NiColorA kYellow(1.0f, 1.0f, 0.0f, 1.0f);
const NiColorA kCream(1.0f, 1.0f, 0.9f, 1.0f);
const NiColorA kDarkGrey(0.25f, 0.25f, 0.25f, 1.0f);
const NiColorA kGrey(0.5f, 0.5f, 0.5f, 1.0f);
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// The controls of one card slot: its panel, state button, bar (child 0) and caption (child 1).
struct slot_controls
{
    c_control* panel = nullptr;
    c_ctrl_statebutton* button = nullptr;
    c_ctrl_progress* bar = nullptr;
    c_ctrl_text* caption = nullptr;
    // Set only when child 0 is a text and not a bar, which is how team card slots differ from move
    // card slots: they show a number of uses and have no progress.
    c_ctrl_text* count = nullptr;
};

// Looks a slot up afresh on each call and keeps nothing. A missing group or panel gives a result
// with all pointers null, and a child of another type leaves just its own pointer null, so callers
// test what they need before using it.
slot_controls find_slot(c_control* group, int index, int button_id)
{
    slot_controls c;
    c.panel = group ? group->find_control(index, false) : nullptr;
    if (!c.panel)
        return c;
    c.button = dynamic_cast<c_ctrl_statebutton*>(c.panel->find_control(button_id, true));
    c.bar = dynamic_cast<c_ctrl_progress*>(c.panel->find_control(0, false));
    c.caption = dynamic_cast<c_ctrl_text*>(c.panel->find_control(1, false));
    c.count = c.bar ? nullptr : dynamic_cast<c_ctrl_text*>(c.panel->find_control(0, false));
    return c;
}

void bar_colours(const slot_controls& c, bool lit)
{
    if (c.bar)
        c.bar->set_colors(lit ? kCream : kGrey, lit ? kYellow : kDarkGrey);
}

void caption_colour(const slot_controls& c, bool white)
{
    if (c.caption)
        c.caption->set_text_color(white ? kWhite : kGrey);
    if (c.count)
        c.count->set_text_color(white ? kWhite : kGrey);
}

// Uses the button without testing it, so it may be called only for slots whose button was found.
// The pictures go in by index 0, 1, 2.
void set_card_textures(c_ctrl_statebutton* button, const c_fb_card& card)
{
    button->set_textures(card.get_image_path(0), card.get_image_path(1), card.get_image_path(2));
}
} // namespace

bool c_game_menu_hud::tick(float t)
{
    if (t < m_next_tick)
        return false;
    m_next_tick += m_tick_interval;
    m_tick_frame = (m_tick_frame + 1) % 20;
    return true;
}

// The rule comes from the match state's row at t. For HUD_SUBSTITUTE_DEFENDING the steered
// player's team is compared with the event team; a steered player without a team counts as not
// taking the restart.
bool c_game_menu_hud::can_substitute(float t)
{
    if (!m_steered || !m_match)
        return false;
    const hud_substitution rule = card_rules_at(t).substitution;
    const bool own = m_steered->get_team() && m_steered->get_team()->get_index() == m_match->event_team;
    return rule == HUD_SUBSTITUTE_ALWAYS || (rule == HUD_SUBSTITUTE_DEFENDING && !own);
}

// Decides by card number first: the cards handled above the player test depend on the period, the
// clock or the substitution rule. What is left goes to the state's own allows function, with the
// facts about player and distance worked out here, so that the state rows need not compute them.
bool c_game_menu_hud::can_play_card(float t, int card_id, c_fb_player* player)
{
    if (!m_match)
        return false;
    const hud_card_rules& rules = card_rules_at(t);
    const int p = m_match->get_play_period_at(t);
    if (card_id == 20001)
        return rules.kick_off_card && p > 0;
    if (card_id == 20006)
        return p > 0;
    // Needs both a running period number and at most 30 left on the match clock; exactly 30 is
    // enough.
    if (card_id == 20005)
        return p >= 1 && m_match->get_time_left_at(t) <= 30.0f;
    if (card_id == FB_CARD_SUBSTITUTION)
        return can_substitute(t);
    // Null stands for the steered player; both slot updates call it that way. Without a player, or
    // a team to compare with the event team, such a card is refused.
    if (!player)
        player = m_steered;
    if (!player || !player->get_team())
        return false;
    const bool own = player->get_team()->get_index() == m_match->event_team;
    const c_fb_card* card = m_match->get_card(card_id);
    // For these numbers in_range is computed below. For others it stays false and means nothing,
    // so an allows function has to look at ranged first.
    const bool ranged = card_id == 30 || hud_card_in(card_id, 71, 73);
    bool in_range = false;
    if (ranged && card)
    {
        // Play direction 1 picks goal 0, any other value goal 1. The distance is taken on the
        // ground to the point x = 0 of that goal line, without height: a player at x = 3 and 4
        // away from the line is at 5. Both radii of the card belong to the range.
        const int direction = player->get_team()->get_play_direction_at(t);
        const float y = m_match->field().goal(direction == 1 ? 0 : 1).line_y;
        const NiPoint3 at = player->get_position_at(t);
        const float dx = at.x;
        const float dy = at.y - y;
        const float distance = std::sqrt(dx * dx + dy * dy);
        in_range = distance >= card->minimum_action_radius && distance <= card->action_radius;
    }
    // A state without an allows function refuses the card.
    return rules.allows && rules.allows(*this, t, hud_card_play{card_id, card, own, ranged, in_range});
}

// Possession at t picks the list: attack moves for the owner of the ball, defence moves otherwise.
// The result points at the list itself, not a copy, so the same slot number can mean another card
// as soon as the ball changes hands.
const std::vector<CAppRCPtr<c_fb_player_card>>* c_game_menu_hud::move_cards(float t) const
{
    if (!m_steered || !m_match)
        return nullptr;
    return m_match->ball().get_owner_at(t) == m_steered->get_id() ? &m_steered->get_attack_moves()
                                                                  : &m_steered->get_defense_moves();
}

// Works in passes whose order matters: refill the slots if the list changed, map each card's state
// to its button, block cards of the same kind, then move the bars. The button's visual state is
// the memory between calls: 0 playable, 1 armed, 2 not playable.
void c_game_menu_hud::update_move_cards(float t, bool incremental)
{
    const std::vector<CAppRCPtr<c_fb_player_card>>* list = move_cards(t);
    if (!list)
        return;
    c_control* group = control(HUD_GRP_CARDS);
    const int not_owner = m_match->ball().get_owner_at(t) != m_steered->get_id() ? 1 : 0;
    // Clears the panel pointer when any needed control is missing, so the passes below have to
    // test only c.panel before they use the button, bar and caption.
    const auto slot = [&](int i) {
        slot_controls c = find_slot(group, i, HUD_FIRST_MOVE_BUTTON + i);
        if (!c.panel)
            error_msg("(%d) Unable to locate the card group\n", __LINE__);
        else if (!c.button || !c.bar || !c.caption)
        {
            error_msg("(%d) Unable to locate the statebutton control or trackbar control or text control\n", __LINE__);
            c.panel = nullptr;
        }
        return c;
    };
    const int count = static_cast<int>(list->size());
    // A change of possession swaps the whole list, so it forces a refill even on an incremental
    // call. All five slots are visited, to switch off those beyond the end of a shorter list.
    if (!incremental || not_owner != m_not_ball_owner)
        for (int i = 0; i < 5; ++i)
        {
            slot_controls c = slot(i);
            if (!c.panel)
                continue;
            c_fb_player_card* card = i < count ? (*list)[i].get() : nullptr;
            CAppRCPtr<c_fb_card> definition = card ? card->get_card() : CAppRCPtr<c_fb_card>();
            // A card without a definition has no pictures or name to show; its slot is left as it
            // was.
            if (card && !definition)
                continue;
            c.panel->set_enabled(card != nullptr);
            c.button->set_visible(card != nullptr);
            if (card)
            {
                set_card_textures(c.button, *definition);
                c.caption->set_text(definition->name);
            }
            c.bar->set_level(card ? card->get_progress_at(t) : 0);
            bar_colours(c, card != nullptr);
            caption_colour(c, card != nullptr);
        }
    // Conditions 1 to 3, conflict state 1 or a running action make the steered player unable to
    // play a move, whatever the match state allows; this is worked out once for all slots.
    const bool blocked_player = m_steered->has_condition_at(t, 1) || m_steered->has_condition_at(t, 2) ||
                                m_steered->has_condition_at(t, 3) || m_steered->get_conflict_state_at(t) == 1 ||
                                m_steered->is_in_action_at(t);
    for (int i = 0; i < count && i < 5; ++i)
    {
        slot_controls c = slot(i);
        c_fb_player_card* card = (*list)[i].get();
        if (!c.panel || !card)
            continue;
        CAppRCPtr<c_fb_card> definition = card->get_card();
        const int shown = c.button->get_visual_state();
        // Leaving the loop body here skips the mapping of the card's state. Once the block ends,
        // an idle card finds its button at 2 instead of 0, and the branch below lights it again.
        if (blocked_player || (definition && !can_play_card(t, definition->id, nullptr)))
        {
            c.panel->set_enabled(false);
            c.button->set_visual_state(2);
            m_owner->hud_reset_cursor();
            continue;
        }
        const int card_state = card->get_state();
        // Each branch acts only when the button does not show the state yet, so panel, colours and
        // cursor are touched on a change and not on each call.
        if (card_state == PLAYER_CARD_IDLE && shown != 0)
        {
            c.panel->set_enabled(true);
            c.button->set_visual_state(0);
            bar_colours(c, true);
            caption_colour(c, true);
        }
        else if (card_state == PLAYER_CARD_ARMED && shown != 1)
        {
            c.panel->set_enabled(false);
            c.button->set_visual_state(1);
            caption_colour(c, false);
        }
        else if (card_state >= PLAYER_CARD_ACTIVE && shown != 2)
        {
            c.panel->set_enabled(false);
            c.button->set_visual_state(2);
            m_owner->hud_reset_cursor();
            bar_colours(c, false);
            caption_colour(c, false);
        }
    }
    // An armed or acting card blocks the others of its kind.
    for (int i = 0; i < count && i < 5; ++i)
    {
        c_fb_player_card* card = (*list)[i].get();
        if (!card || (card->get_state() != PLAYER_CARD_ARMED && card->get_state() != PLAYER_CARD_ACTIVE))
            continue;
        for (int j = 0; j < count && j < 5; ++j)
        {
            c_fb_player_card* other = (*list)[j].get();
            slot_controls c = slot(j);
            if (j == i || !other || !c.panel || !other->same_type_as(*card) || c.button->get_visual_state() == 2)
                continue;
            c.button->set_visual_state(2);
            bar_colours(c, false);
            caption_colour(c, false);
        }
    }
    // Taken once, before the loop: tick uses up a step, so asking per slot would let one slot
    // refresh and advance the grid for the others.
    const bool ticked = tick(t);
    for (int i = 0; i < count && i < 5; ++i)
    {
        c_fb_player_card* card = (*list)[i].get();
        slot_controls c = slot(i);
        // Cards in state 0 get a new bar level only on a tick; states 1 to 3 get one on each call,
        // so that their bars run smoothly. Other states keep the last level.
        if (card && c.panel && (ticked || card->get_state() != 0) && card->get_state() >= 0 && card->get_state() <= 3)
            c.bar->set_level(card->get_progress_at(t));
    }
    m_not_ball_owner = not_owner;
}

// Kind 2 means the medic cards, any other value the coach cards. A full call also writes pictures,
// names and visibility; an incremental one refreshes only the number of uses and the button's
// state.
void c_game_menu_hud::update_team_cards(float t, bool incremental, int kind)
{
    c_fb_team* own = side_team(0);
    if (!own)
        return;
    const bool medic = kind == 2;
    const std::vector<CAppRCPtr<c_fb_team_card>>& cards = medic ? own->get_medic_cards() : own->get_coach_cards();
    c_control* group = control(medic ? HUD_GRP_MEDIC_CARDS : HUD_GRP_COACH_CARDS);
    const int first_button = medic ? HUD_FIRST_MEDIC_BUTTON : HUD_FIRST_COACH_BUTTON;
    const int count = static_cast<int>(cards.size());
    for (int i = 0; i < 3; ++i)
    {
        slot_controls c = find_slot(group, i, first_button + i);
        if (!c.panel || !c.button || !c.caption)
        {
            error_msg("(%d) Unable to locate the statebutton control or trackbar control or text control\n", __LINE__);
            continue;
        }
        c_fb_team_card* card = i < count ? cards[i].get() : nullptr;
        CAppRCPtr<c_fb_card> definition = card ? card->get_card() : CAppRCPtr<c_fb_card>();
        if (!incremental)
        {
            const bool present = card && definition;
            c.panel->set_enabled(present);
            c.button->set_visible(present);
            if (present)
            {
                set_card_textures(c.button, *definition);
                c.caption->set_text(definition->name);
            }
            caption_colour(c, present);
            if (c.count)
            {
                c.count->set_text(present ? QNVString::Format("x%d", card->get_uses()) : QNVString());
                // The number is shown from two uses on: "x2" appears, "x1" is written but hidden.
                c.count->set_visible(present && card->get_uses() >= 2);
            }
        }
        if (i >= count)
            continue;
        const int shown = c.button->get_visual_state();
        // Medic cards are also blocked when no use is left. A null card is caught first, which the
        // calls on it further down rely on.
        if (!card || (definition && !can_play_card(t, definition->id, nullptr)) || (medic && card->get_uses() < 1))
        {
            c.panel->set_enabled(false);
            c.button->set_visual_state(2);
            m_owner->hud_reset_cursor();
            continue;
        }
        if (c.count)
        {
            c.count->set_text(QNVString::Format("x%d", card->get_uses()));
            c.count->set_visible(card->get_uses() >= 2);
        }
        const int card_state = card->get_state();
        if (card_state == TEAM_CARD_READY && shown != 0)
        {
            c.panel->set_enabled(true);
            c.button->set_visual_state(0);
            caption_colour(c, true);
        }
        else if (card_state == TEAM_CARD_REQUESTED && shown != 1)
        {
            c.panel->set_enabled(false);
            c.button->set_visual_state(1);
            caption_colour(c, false);
        }
        else if (card_state >= 2 && shown != 2)
        {
            c.panel->set_enabled(false);
            c.button->set_visual_state(2);
            m_owner->hud_reset_cursor();
            caption_colour(c, false);
        }
    }
}

// The button's visual state, as left by the last update, is the test for whether the card may be
// played; the rules are not asked again here. So update_move_cards has to run regularly for clicks
// and keys to be judged rightly.
void c_game_menu_hud::play_move_card(float t, int slot)
{
    if (!m_steered || m_steered->get_conflict_state_at(t) == 1 || m_steered->is_in_action_at(t))
        return;
    if (slot < 0 || slot > 4)
    {
        error_msg("(%d) undefined card %d selected\n", __LINE__, slot);
        return;
    }
    slot_controls c = find_slot(control(HUD_GRP_CARDS), slot, HUD_FIRST_MOVE_BUTTON + slot);
    if (!c.panel)
    {
        error_msg("(%d) ERROR Unable to locate card_panel\n", __LINE__);
        return;
    }
    if (!c.button || !c.button->is_visible() || c.button->get_visual_state() == 2)
        return;
    const bool forced = card_rules_at(t).forced;
    const std::vector<CAppRCPtr<c_fb_player_card>>* list = move_cards(t);
    if (!list || slot >= static_cast<int>(list->size()))
        return;
    c_fb_player_card* card = (*list)[slot].get();
    CAppRCPtr<c_fb_card> definition = card ? card->get_card() : CAppRCPtr<c_fb_card>();
    // Only an idle card can be started, so pressing again while it is armed or acting does
    // nothing.
    if (!card || card->get_state() != PLAYER_CARD_IDLE || !definition)
        return;
    card->in_use = true;
    card->activate(t, forced);
    // Cards 27 to 32 need a target, so the cursor changes to an aiming one once the card is
    // activated; update_move_cards resets it when the card becomes active or blocked.
    if (hud_card_in(definition->id, 27, 29))
        m_owner->hud_aim_cursor("icon_sniper", 5, 10.0f);
    else if (hud_card_in(definition->id, 30, 32))
        m_owner->hud_aim_cursor("icon_Lob", 5, 1.0f);
}

// Takes kind as update_team_cards does, and relies in the same way on the button state that update
// left.
void c_game_menu_hud::play_team_card(float t, int slot, int kind)
{
    c_fb_team* own = side_team(0);
    if (!own || slot < 0 || slot > 2)
        return;
    const bool medic = kind == 2;
    const std::vector<CAppRCPtr<c_fb_team_card>>& cards = medic ? own->get_medic_cards() : own->get_coach_cards();
    const int first_button = medic ? HUD_FIRST_MEDIC_BUTTON : HUD_FIRST_COACH_BUTTON;
    slot_controls c = find_slot(control(medic ? HUD_GRP_MEDIC_CARDS : HUD_GRP_COACH_CARDS), slot, first_button + slot);
    c_fb_team_card* card = slot < static_cast<int>(cards.size()) ? cards[slot].get() : nullptr;
    if (!c.button || !c.button->is_visible() || c.button->get_visual_state() == 2 || !card ||
        card->get_state() != TEAM_CARD_READY || !card->get_card())
        return;
    // A medic card is handed the steered player, a coach card no player. The use is taken off only
    // here, after all the tests, so a refused click costs nothing.
    card->activate(t, medic ? m_steered : nullptr, nullptr);
    card->consume(1);
}

// Meant to be called again and again with the current player: the same player means keys and an
// incremental refresh, another one a full redraw without reading keys. An open substitution window
// hides both groups and leaves m_steered as it was.
void c_game_menu_hud::set_steered_player(float t, c_fb_player* player)
{
    if (m_substitution_open)
    {
        control(HUD_GRP_STATS)->set_visible(false);
        control(HUD_GRP_CARDS)->set_visible(false);
        return;
    }
    if (player && player == m_steered)
    {
        // Keys 0 to 4 are the move slots, 5 to 7 the coach slots, 8 to 10 the medic slots and 11
        // the substitution: key 9 plays medic slot 1. They are read before the refresh, so that a
        // card just played shows its new state in the same call.
        for (int i = 0; i < 12; ++i)
        {
            if (!m_card_keys[i] || !m_card_keys[i]->is_pressed())
                continue;
            if (i < 5)
                play_move_card(t, i);
            else if (i < 8)
                play_team_card(t, i - 5, 1);
            else if (i < 11)
                play_team_card(t, i - 8, 2);
            else
                open_substitution(t, m_steered);
        }
        update_player_panel(control(HUD_GRP_STATS), t, true, nullptr);
        update_move_cards(t, true);
        return;
    }
    m_steered = player;
    if (player)
    {
        update_player_panel(control(HUD_GRP_STATS), t, false, nullptr);
        update_move_cards(t, false);
    }
    control(HUD_GRP_STATS)->set_visible(true);
    control(HUD_GRP_CARDS)->set_visible(true);
}
