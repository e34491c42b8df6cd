// What the HUD shows in each match state, and what it lets the user play in it: one step per
// state (or per group of states shown alike) and its card rules, keyed by the match's state
// numbers. A step runs at the frame in which its state begins (or the frame after a forced
// refresh) and at the state's other frames.
#include "libs/client/match_app/hud/c_game_menu_hud.h"

#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/match_app/hud/hud_card_rules.h"
#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/timeline/kf_records.h"

struct hud_state_steps
{
    using step = void (*)(c_game_menu_hud& hud, float t, int s, bool entering);
    struct row
    {
        int state;
        step run;
        hud_card_rules cards;
    };

    // The clock (when timer), the teams, the halves and the state's caption over a cleared HUD.
    static void status(c_game_menu_hud& hud, float t, bool timer)
    {
        hud.hide_all();
        if (timer)
            hud.show_timer(true);
        hud.show_teams(t, true);
        hud.show_halves(t, true);
        hud.show_state(t, true);
    }

    // A frame of play: the steered player's panel, both sides' cards, the substitution button
    // and the markers.
    static void playing_frame(c_game_menu_hud& hud, float t, c_fb_player* steered)
    {
        hud.set_steered_player(t, steered);
        hud.update_team_cards(t, true, 1);
        hud.update_team_cards(t, true, 2);
        hud.update_substitution_button(t);
        hud.update_markers(t);
    }

    static bool shootout(const c_game_menu_hud& hud) { return hud.m_match->get_period_kind() == MATCH_PERIOD_SHOOT_OUT; }

    static void connecting(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (!entering)
            return;
        hud.hide_all();
        hud.show_state(t, true);
    }

    static void enter_field(c_game_menu_hud& hud, float, int, bool entering)
    {
        if (!entering)
            return;
        hud.hide_all();
        hud.fetch_card_keys();
    }

    static void kick_off(c_game_menu_hud& hud, float t, int s, bool entering)
    {
        if (!entering)
        {
            hud.update_team_cards(t, true, 1);
            hud.update_substitution_button(t);
            return;
        }
        status(hud, t, true);
        if (s == MATCH_STATE_KICK_OFF_SECOND_HALF ||
            (s == MATCH_STATE_KICK_OFF && hud.m_match->get_play_period_at(t) > 0))
        {
            hud.control(HUD_GRP_COACH_CARDS)->set_visible(true);
            hud.update_team_cards(t, false, 1);
        }
    }

    static void play(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (!entering)
        {
            playing_frame(hud, t, hud.m_owner->hud_selected_player(t));
            return;
        }
        status(hud, t, true);
        hud.show_groups(true);
        hud.update_team_cards(t, false, 1);
        hud.update_team_cards(t, false, 2);
        hud.m_owner->hud_clear_action_decal();
        hud.m_play_start = hud.m_match->get_period_elapsed_at(t) + 0.5f;
    }

    // A period's end: the caption shows 1.1 s after the whistle.
    static void end_period(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (entering)
        {
            hud.hide_all();
            hud.m_owner->hud_clear_action_decal();
        }
        else if (const kf_base_t* k = hud.m_match->state_timeline().get_keyframe_at(t))
        {
            if (t > k->start + 1.1f)
                hud.show_state(t, true);
        }
    }

    // The match's end: the caption and the end result show once, at the frame that passes
    // 1.1 s after the whistle.
    static void end_match(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (entering)
        {
            hud.hide_all();
            hud.m_owner->hud_clear_action_decal();
        }
        else if (const kf_base_t* k = hud.m_match->state_timeline().get_keyframe_at(t))
        {
            const float due = k->start + 1.1f;
            if (due < t && due >= t - hud.m_owner->hud_last_step())
            {
                hud.show_state(t, true);
                hud.show_end_result(t, true);
            }
        }
    }

    static void goal(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (!entering)
            return;
        hud.hide_all();
        hud.show_teams(t, true);
        hud.show_halves(t, true);
        hud.show_state(t, true);
        hud.m_owner->hud_clear_action_decal();
        if (shootout(hud))
            hud.record_penalty_kick(0, hud.m_match->event_team);
        else
        {
            hud.show_timer(true);
            hud.show_action_player(true);
        }
        hud.add_goal_event(t, hud.m_match->event_team, hud.m_match->event_player);
    }

    // Corners, free kicks and throw-ins, the first two counted for their taker.
    static void set_piece(c_game_menu_hud& hud, float t, int s, bool entering)
    {
        if (!entering)
        {
            playing_frame(hud, t, hud.m_owner->hud_selected_player(t));
            return;
        }
        status(hud, t, true);
        hud.m_owner->hud_clear_action_decal();
        hud.show_groups(true);
        if (s == MATCH_STATE_CORNER)
            hud.count_corner(hud.m_match->event_player);
        else if (s == MATCH_STATE_FREE_KICK)
            hud.count_free_kick(hud.m_match->event_player);
    }

    // Goal kicks and the keeper's ball: the HUD as it stands, with the groups.
    static void keeper_restart(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (!entering)
        {
            playing_frame(hud, t, hud.m_owner->hud_selected_player(t));
            return;
        }
        hud.m_owner->hud_clear_action_decal();
        hud.show_groups(true);
    }

    // The ball out or in the keeper's hands; in the shoot-out a kick that missed.
    static void ball_dead(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (!entering)
        {
            hud.update_markers(t);
            return;
        }
        status(hud, t, false);
        hud.m_owner->hud_clear_action_decal();
        if (shootout(hud))
        {
            hud.show_penalty_marks(true);
            hud.record_penalty_kick(1, hud.m_match->event_team == 0 ? 1 : 0);
        }
        else
            hud.show_timer(true);
    }

    // The penalty's introduction, its shot and the keeper's wait; while the keeper waits the
    // user picks the side that takes the next kick.
    static void penalty(c_game_menu_hud& hud, float t, int s, bool entering)
    {
        if (entering)
        {
            status(hud, t, false);
            hud.show_penalty_marks(true);
            hud.m_owner->hud_clear_action_decal();
            if (s != MATCH_STATE_PENALTY_INTRO)
            {
                hud.show_groups(true);
                hud.count_penalty(hud.m_match->ball().get_owner_at(t));
            }
            if (s == MATCH_STATE_PENALTY_AWAIT_SHOT)
                hud.show_turn_boxes(true);
        }
        else if (s != MATCH_STATE_PENALTY_INTRO)
        {
            c_fb_player* steered = hud.m_owner->hud_selected_player(t);
            if (s == MATCH_STATE_PENALTY_AWAIT_SHOT)
            {
                c_fb_team* own = hud.side_team(0);
                steered = own ? own->get_player(0) : nullptr;
                if (!steered)
                {
                    hud.error_msg("(%d), no keeper found\n", __LINE__);
                    return;
                }
            }
            playing_frame(hud, t, steered);
        }
        if (s == MATCH_STATE_PENALTY_AWAIT_SHOT)
            pick_turn(hud, t, entering);
    }

    static void pick_turn(c_game_menu_hud& hud, float t, bool entering)
    {
        const int ids[2] = {HUD_TURN_BOX_0, HUD_TURN_BOX_1};
        for (int i = 0; i < 2; ++i)
        {
            c_ctrl_checkbox* box = dynamic_cast<c_ctrl_checkbox*>(hud.control(ids[i]));
            if (!box || !box->is_checked() || (hud.m_match->get_turn_team() == i && !entering))
                continue;
            hud.m_match->set_turn_team(t, i, true);
            if (c_ctrl_checkbox* other = dynamic_cast<c_ctrl_checkbox*>(hud.control(ids[1 - i])))
                other->set_checked(false, false);
            break;
        }
    }

    static void penalty_action(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (!entering)
        {
            hud.update_markers(t);
            return;
        }
        status(hud, t, false);
        hud.show_penalty_marks(true);
    }

    static void offence(c_game_menu_hud& hud, float t, int, bool entering)
    {
        if (!entering)
            return;
        status(hud, t, true);
        hud.m_owner->hud_clear_action_decal();
    }

    static void card(c_game_menu_hud& hud, float t, int s, bool entering)
    {
        if (!entering)
            return;
        hud.hide_all();
        hud.m_owner->hud_clear_action_decal();
        const bool red = s == MATCH_STATE_RED_CARD;
        hud.show_offence_card(true, red ? 2 : 1);
        hud.show_state(t, true);
        hud.show_action_player(true);
        if (!red)
            hud.m_steered = nullptr;
        hud.add_card_event(t, hud.m_match->event_player, red ? 4 : 3);
    }

    // The cards the defending side answers a restart with.
    static bool defending_card(int id) { return hud_card_in(id, 41, 50) || id == 65 || id == 70 || id == 81; }

    // In play a ranged card needs its distance to the goal; another waits out its delay after
    // the play's start.
    static bool play_cards(const c_game_menu_hud& hud, float t, const hud_card_play& c)
    {
        if (c.ranged)
            return c.in_range;
        return !(c.card && hud.m_match->get_period_elapsed_at(t) < hud.m_play_start + c.card->use_delay);
    }

    static bool restart_cards(const c_game_menu_hud&, float, const hud_card_play& c)
    {
        if (!c.own)
            return defending_card(c.id);
        return hud_card_in(c.id, 21, 29) || hud_card_in(c.id, 33, 35) || hud_card_in(c.id, 51, 53) || c.id == 82 ||
               (hud_card_in(c.id, 71, 73) && c.in_range);
    }

    static bool throw_in_cards(const c_game_menu_hud&, float, const hud_card_play& c)
    {
        return c.own ? hud_card_in(c.id, 24, 26) : defending_card(c.id);
    }

    static bool penalty_shot_cards(const c_game_menu_hud&, float, const hud_card_play& c)
    {
        return c.own ? hud_card_in(c.id, 24, 29) : defending_card(c.id);
    }

    static bool penalty_wait_cards(const c_game_menu_hud&, float, const hud_card_play& c)
    {
        return c.id == 65 || c.id == 70;
    }

    // A state that allows no card.
    static constexpr hud_card_rules none{};

    // Card rules: which cards, the substitution, the kick-off card, whether move cards are forced.
    static constexpr row rows[] = {
        {MATCH_STATE_CONNECTING, connecting, none},
        {MATCH_STATE_ENTER_FIELD, enter_field, none},
        {MATCH_STATE_KICK_OFF, kick_off, {nullptr, HUD_SUBSTITUTE_NEVER, true, false}},
        {MATCH_STATE_KICK_OFF_SECOND_HALF, kick_off, {nullptr, HUD_SUBSTITUTE_ALWAYS, true, false}},
        {MATCH_STATE_PLAY, play, {play_cards, HUD_SUBSTITUTE_NEVER, false, false}},
        {MATCH_STATE_END_PERIOD, end_period, none},
        {MATCH_STATE_END_MATCH, end_match, none},
        {MATCH_STATE_GOAL, goal, none},
        {MATCH_STATE_KICK_OFF_AFTER_GOAL, kick_off, {nullptr, HUD_SUBSTITUTE_ALWAYS, false, false}},
        {MATCH_STATE_CORNER, set_piece, {restart_cards, HUD_SUBSTITUTE_DEFENDING, false, true}},
        {MATCH_STATE_FREE_KICK, set_piece, {restart_cards, HUD_SUBSTITUTE_DEFENDING, false, true}},
        {MATCH_STATE_GOAL_KICK, keeper_restart, {restart_cards, HUD_SUBSTITUTE_DEFENDING, false, false}},
        {MATCH_STATE_OFF_FIELD, ball_dead, none},
        {MATCH_STATE_THROW_IN, set_piece, {throw_in_cards, HUD_SUBSTITUTE_DEFENDING, false, false}},
        {MATCH_STATE_KEEPER_CATCHES_BALL, ball_dead, none},
        {MATCH_STATE_KEEPER_HAS_BALL, keeper_restart, {nullptr, HUD_SUBSTITUTE_DEFENDING, false, false}},
        {MATCH_STATE_PENALTY_INTRO, penalty, none},
        {MATCH_STATE_PENALTY_TAKE_SHOT, penalty, {penalty_shot_cards, HUD_SUBSTITUTE_NEVER, false, true}},
        {MATCH_STATE_PENALTY_AWAIT_SHOT, penalty, {penalty_wait_cards, HUD_SUBSTITUTE_NEVER, false, false}},
        {MATCH_STATE_PENALTY_SHOW_ACTION, penalty_action, none},
        {MATCH_STATE_OFFENCE, offence, none},
        {MATCH_STATE_YELLOW_CARD, card, none},
        {MATCH_STATE_RED_CARD, card, none},
    };

    static const row* find(int s)
    {
        for (const row& r : rows)
            if (r.state == s)
                return &r;
        return nullptr;
    }
};

void c_game_menu_hud::run_state(float t, int s, bool entering)
{
    if (const hud_state_steps::row* row = hud_state_steps::find(s))
        row->run(*this, t, s, entering);
}

const hud_card_rules& c_game_menu_hud::card_rules_at(float t) const
{
    const hud_state_steps::row* row = m_match ? hud_state_steps::find(m_match->get_state_at(t)) : nullptr;
    return row ? row->cards : hud_state_steps::none;
}
