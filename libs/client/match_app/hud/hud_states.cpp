// What the HUD shows in each match state: the step of the frame in which a state begins (or
// the frame after a forced refresh) and the step of its other frames.
#include "libs/client/match_app/hud/c_game_menu_hud.h"

#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/timeline/kf_records.h"

void c_game_menu_hud::run_state(float t, int s, bool entering)
{
    const auto status = [&](bool timer) {
        hide_all();
        if (timer)
            show_timer(true);
        show_teams(t, true);
        show_halves(t, true);
        show_state(t, true);
    };
    const auto playing_frame = [&](c_fb_player* steered) {
        set_steered_player(t, steered);
        update_team_cards(t, true, 1);
        update_team_cards(t, true, 2);
        update_substitution_button(t);
        update_markers(t);
    };
    const bool shootout = m_match->get_period_kind() == MATCH_PERIOD_SHOOT_OUT;
    switch (s)
    {
    case MATCH_STATE_CONNECTING:
        if (entering)
        {
            hide_all();
            show_state(t, true);
        }
        break;
    case MATCH_STATE_ENTER_FIELD:
        if (entering)
        {
            hide_all();
            fetch_card_keys();
        }
        break;
    case MATCH_STATE_KICK_OFF:
    case MATCH_STATE_KICK_OFF_SECOND_HALF:
    case MATCH_STATE_KICK_OFF_AFTER_GOAL:
        if (entering)
        {
            status(true);
            if (s == MATCH_STATE_KICK_OFF_SECOND_HALF ||
                (s == MATCH_STATE_KICK_OFF && m_match->get_play_period_at(t) > 0))
            {
                control(HUD_GRP_COACH_CARDS)->set_visible(true);
                update_team_cards(t, false, 1);
            }
        }
        else
        {
            update_team_cards(t, true, 1);
            update_substitution_button(t);
        }
        break;
    case MATCH_STATE_PLAY:
        if (entering)
        {
            status(true);
            show_groups(true);
            update_team_cards(t, false, 1);
            update_team_cards(t, false, 2);
            m_owner->hud_clear_action_decal();
            m_play_start = m_match->get_period_elapsed_at(t) + 0.5f;
        }
        else
            playing_frame(m_owner->hud_selected_player(t));
        break;
    case MATCH_STATE_END_PERIOD:
        if (entering)
        {
            hide_all();
            m_owner->hud_clear_action_decal();
        }
        else if (const kf_base_t* k = m_match->state_timeline().get_keyframe_at(t))
        {
            if (t > k->start + 1.1f)
                show_state(t, true);
        }
        break;
    case MATCH_STATE_END_MATCH:
        if (entering)
        {
            hide_all();
            m_owner->hud_clear_action_decal();
        }
        else if (const kf_base_t* k = m_match->state_timeline().get_keyframe_at(t))
        {
            const float due = k->start + 1.1f;
            if (due < t && due >= t - m_owner->hud_last_step())
            {
                show_state(t, true);
                show_end_result(t, true);
            }
        }
        break;
    case MATCH_STATE_GOAL:
        if (entering)
        {
            hide_all();
            show_teams(t, true);
            show_halves(t, true);
            show_state(t, true);
            m_owner->hud_clear_action_decal();
            if (shootout)
                record_penalty_kick(0, m_match->event_team);
            else
            {
                show_timer(true);
                show_action_player(true);
            }
            add_goal_event(t, m_match->event_team, m_match->event_player);
        }
        break;
    case MATCH_STATE_CORNER:
    case MATCH_STATE_FREE_KICK:
    case MATCH_STATE_THROW_IN:
        if (entering)
        {
            status(true);
            m_owner->hud_clear_action_decal();
            show_groups(true);
            if (s == MATCH_STATE_CORNER)
                count_corner(m_match->event_player);
            else if (s == MATCH_STATE_FREE_KICK)
                count_free_kick(m_match->event_player);
        }
        else
            playing_frame(m_owner->hud_selected_player(t));
        break;
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_KEEPER_HAS_BALL:
        if (entering)
        {
            m_owner->hud_clear_action_decal();
            show_groups(true);
        }
        else
            playing_frame(m_owner->hud_selected_player(t));
        break;
    case MATCH_STATE_OFF_FIELD:
    case MATCH_STATE_KEEPER_CATCHES_BALL:
        if (entering)
        {
            status(false);
            m_owner->hud_clear_action_decal();
            if (shootout)
            {
                show_penalty_marks(true);
                record_penalty_kick(1, m_match->event_team == 0 ? 1 : 0);
            }
            else
                show_timer(true);
        }
        else
            update_markers(t);
        break;
    case MATCH_STATE_PENALTY_INTRO:
    case MATCH_STATE_PENALTY_TAKE_SHOT:
    case MATCH_STATE_PENALTY_AWAIT_SHOT:
        if (entering)
        {
            status(false);
            show_penalty_marks(true);
            m_owner->hud_clear_action_decal();
            if (s != MATCH_STATE_PENALTY_INTRO)
            {
                show_groups(true);
                count_penalty(m_match->ball().get_owner_at(t));
            }
            if (s == MATCH_STATE_PENALTY_AWAIT_SHOT)
                show_turn_boxes(true);
        }
        else if (s != MATCH_STATE_PENALTY_INTRO)
        {
            c_fb_player* steered = m_owner->hud_selected_player(t);
            if (s == MATCH_STATE_PENALTY_AWAIT_SHOT)
            {
                c_fb_team* own = side_team(0);
                steered = own ? own->get_player(0) : nullptr;
                if (!steered)
                {
                    error_msg("(%d), no keeper found\n", __LINE__);
                    break;
                }
            }
            playing_frame(steered);
        }
        if (s == MATCH_STATE_PENALTY_AWAIT_SHOT)
        {
            // The user picks the side that takes the next kick.
            const int ids[2] = {HUD_TURN_BOX_0, HUD_TURN_BOX_1};
            for (int i = 0; i < 2; ++i)
            {
                c_ctrl_checkbox* box = dynamic_cast<c_ctrl_checkbox*>(control(ids[i]));
                if (!box || !box->is_checked() || (m_match->get_turn_team() == i && !entering))
                    continue;
                m_match->set_turn_team(t, i, true);
                if (c_ctrl_checkbox* other = dynamic_cast<c_ctrl_checkbox*>(control(ids[1 - i])))
                    other->set_checked(false, false);
                break;
            }
        }
        break;
    case MATCH_STATE_PENALTY_SHOW_ACTION:
        if (entering)
        {
            status(false);
            show_penalty_marks(true);
        }
        else
            update_markers(t);
        break;
    case MATCH_STATE_OFFENCE:
        if (entering)
        {
            status(true);
            m_owner->hud_clear_action_decal();
        }
        break;
    case MATCH_STATE_YELLOW_CARD:
    case MATCH_STATE_RED_CARD:
        if (entering)
        {
            hide_all();
            m_owner->hud_clear_action_decal();
            const bool red = s == MATCH_STATE_RED_CARD;
            show_offence_card(true, red ? 2 : 1);
            show_state(t, true);
            show_action_player(true);
            if (!red)
                m_steered = nullptr;
            add_card_event(t, m_match->event_player, red ? 4 : 3);
        }
        break;
    default:
        break;
    }
}
