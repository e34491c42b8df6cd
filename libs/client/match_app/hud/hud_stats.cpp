// The statistics the HUD counts from what it observes, the end result with both sides'
// statistics and the lists of goals, cards and move cards, and the substitution window.
#include "libs/client/match_app/hud/c_game_menu_hud.h"

#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/client/match_app/input/c_game_input_action.h"
#include "libs/client/match_app/input/c_game_input_manager.h"
#include "libs/client/match_app/user/c_game_user.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/stats/c_game_statistics.h"

namespace
{
// Gives -1 for a null player and for one without a team, so a caller can test a single value
// instead of two pointers.
int team_of(c_fb_player* player)
{
    return player && player->get_team() ? player->get_team()->get_index() : -1;
}
} // namespace

// One more of a counter for the team of the player with that id (none: nothing).
static void count_for(c_game_statistics* statistics, c_fb_player* player, void (c_game_statistics::*add)(int))
{
    const int team = team_of(player);
    // Without a statistics record, or with -1 from team_of, nothing is counted, so a negative team
    // index never reaches the member function.
    if (statistics && team >= 0)
        (statistics->*add)(team);
}

// The four count_ methods keep their counters by the match's team index, not by the HUD's side.
// show_end_result therefore reads them back through get_index() of each side's team.
void c_game_menu_hud::count_ball_gain(int player_id)
{
    count_for(m_owner->hud_statistics(), player_by_id(player_id), &c_game_statistics::add_ball_control);
}

void c_game_menu_hud::count_corner(int player_id)
{
    count_for(m_owner->hud_statistics(), player_by_id(player_id), &c_game_statistics::add_corner);
}

void c_game_menu_hud::count_free_kick(int player_id)
{
    count_for(m_owner->hud_statistics(), player_by_id(player_id), &c_game_statistics::add_free_kick);
}

// The penalty step passes the ball's owner at the time it enters the shot or the keeper's wait;
// the introduction counts nothing. If that id gives no player, the call has no effect.
void c_game_menu_hud::count_penalty(int player_id)
{
    count_for(m_owner->hud_statistics(), player_by_id(player_id), &c_game_statistics::add_penalty);
}

// Records a goal with its kind: 1 for a penalty, 0 when the credited team is the scorer's own, 2
// for an own goal. With team_index 0 and a scorer from team 1, a goal from open play gets kind 2.
// Without statistics, a scorer or the scorer's team, nothing is recorded.
void c_game_menu_hud::add_goal_event(float t, int team_index, int scorer_id)
{
    c_game_statistics* statistics = m_owner->hud_statistics();
    c_fb_player* scorer = player_by_id(scorer_id);
    if (!statistics || !scorer || !scorer->get_team())
        return;
    // The goal step calls this when the match is already in the goal state, so the state at t
    // can't tell a penalty from open play. The state at the last kick before t can. The range test
    // relies on the penalty states having consecutive numbers from the introduction to the shown
    // action.
    const int s = m_match->get_state_at(m_match->ball().get_last_kick_time_before(t));
    const int kind = s >= MATCH_STATE_PENALTY_INTRO && s <= MATCH_STATE_PENALTY_SHOW_ACTION ? 1
                     : team_index == scorer->get_team()->get_index()                           ? 0
                                                                                               : 2;
    // The event is filed under the scorer's team even for an own goal. The end result's list
    // likewise picks the side from the player's team, not from the team that gained the goal.
    statistics->add_card_event(t, scorer_id, scorer->get_team()->get_index(), -1,
                               scorer->get_team()->find_player_index(scorer_id), kind);
}

// The card step passes kind 3 for a yellow card and 4 for a red one, following the goal kinds 0 to
// 2 in the same event record.
void c_game_menu_hud::add_card_event(float t, int player_id, int kind)
{
    c_game_statistics* statistics = m_owner->hud_statistics();
    c_fb_player* player = player_by_id(player_id);
    if (!statistics || !player || !player->get_team())
        return;
    statistics->add_event(t, player_id, player->get_team()->find_player_index(player_id), kind);
}

void c_game_menu_hud::observe_card_events(float t)
{
    // The engine records every move card played on either side; each new one is animated.
    c_game_statistics* statistics = m_owner->hud_statistics();
    // Returning here leaves m_seen_events where it was, so events are still picked up once a
    // record is there.
    if (!statistics)
        return;
    // m_seen_events is a cursor that lasts between calls. With the cursor at 4 and 6 events
    // recorded, events 4 and 5 are handled in order and the cursor ends at 6. Events of other
    // types move it on too, so no event is looked at twice while the cursor stands.
    for (; m_seen_events < statistics->event_count(); ++m_seen_events)
    {
        const fb_match_event event = statistics->get_event(m_seen_events);
        if (event.type == fb_match_event::CARD_PLAYED)
        {
            xni_debug_msg("card %d played on player %d at %.3f\n", event.card_id, event.player_id,
                          static_cast<double>(event.time));
            m_cards_hud.show_player_card(t, event.card_id, player_by_id(event.player_id), m_owner->hud_user_team());
        }
    }
}

void c_game_menu_hud::on_team_card(int card_id, int team_index, int first_id, int second_id)
{
    // The caller passes no time, so the animation starts at the owner's clock. Until the HUD is
    // initialized and has an owner with a ready clock, the card is dropped without a log line.
    if (!is_initialized() || !m_owner || !m_owner->hud_clock_ready())
        return;
    xni_debug_msg("team card %d of team %d played (players %d, %d)\n", card_id, team_index, first_id, second_id);
    m_cards_hud.show_team_card(m_owner->hud_time(), card_id, team_index, m_owner->hud_user_team());
}

// Fills the panel in one pass: the result picture, the three event lists, then the two columns of
// figures. Side 0 is the user's team and side 1 the opponent, whatever their team indices are, so
// arrays here are indexed by side and statistics by team index.
void c_game_menu_hud::show_end_result(float t, bool show)
{
    c_control* panel = control(HUD_END_RESULT);
    if (!panel)
    {
        error_msg("(%d) no end result panel\n", __LINE__);
        return;
    }
    c_fb_team* own = side_team(0);
    c_fb_team* other = side_team(1);
    // A call outside the ended match hides the panel, even when show is true.
    if (!show || !own || !other || m_match->get_state_at(t) != MATCH_STATE_END_MATCH ||
        m_match->get_period_kind() != MATCH_PERIOD_ENDED)
    {
        panel->set_visible(false);
        return;
    }
    const int score[2] = {own->get_score_at(t), other->get_score_at(t)};
    // A level score in a finals match has no result to announce yet, so the panel keeps its
    // present visibility and the lists aren't touched.
    if (m_match->finals && score[0] == score[1])
        return;
    panel->set_visible(true);
    c_ctrl_image* picture = dynamic_cast<c_ctrl_image*>(panel->find_control(HUD_END_IMAGE, true));
    if (!picture || !dynamic_cast<c_ctrl_text*>(panel->find_control(HUD_END_TEXT, true)))
    {
        error_msg("(%d), unable to locate image or text control for end results\n", __LINE__);
        return;
    }
    const char* file = score[0] == score[1] ? "txt_gelijkspel.tga" : score[0] < score[1] ? "txt_verloren.tga"
                                                                                            : "txt_gewonnen.tga";
    // The width must follow the same comparison as the file name above, because each picture has
    // its own width.
    const int width = score[0] == score[1] ? 335 : score[0] < score[1] ? 369 : 458;
    set_image(picture, QNVString("data\\game\\graphics\\") + file);
    picture->set_size(width, 70);
    // Centres the picture on a width of 640: a draw's 335 gives (640 - 335) >> 1 = 152, a loss's
    // 369 gives 135 and a win's 458 gives 91.
    picture->set_position((640 - width) >> 1, 60);

    c_ctrl_textbox* goals = static_cast<c_ctrl_textbox*>(control(HUD_TB_GOAL_LIST));
    c_ctrl_textbox* moves = static_cast<c_ctrl_textbox*>(control(HUD_TB_MOVE_CARD_LIST));
    c_ctrl_textbox* cards = static_cast<c_ctrl_textbox*>(control(HUD_TB_CARD_LIST));
    // The lists are rebuilt from the whole record at each showing, so lines from an earlier one
    // must go first or they would appear twice.
    goals->clear();
    moves->clear();
    cards->clear();
    int move_count[2] = {0, 0};
    int card_count[2] = {0, 0};
    c_game_statistics* statistics = m_owner->hud_statistics();
    // Without statistics the loop doesn't run: the lists stay empty and the move and card counts
    // stay 0.
    const int events = statistics ? statistics->event_count() : 0;
    for (int i = 0; i < events; ++i)
    {
        const fb_match_event e = statistics->get_event(i);
        c_fb_player* player = player_by_id(e.player_id);
        if (!player)
            continue;
        // The stored index counts from 0 and the list from 1, so index 9 is printed as 10.
        const int n = e.player_index + 1;
        const QNVString time = format_match_time(m_match->timer().get_match_clock(e.time));
        const int side = team_of(player) == own->get_index() ? 0 : 1;
        // The score is read 0.1 s after the event so that the line can include the goal it
        // reports: a goal at 30.0 is listed with the score at 30.1.
        const int at[2] = {own->get_score_at(e.time + 0.1f), other->get_score_at(e.time + 0.1f)};
        const char* name_text = player->get_name().c_str();
        switch (e.type)
        {
        case fb_match_event::GOAL:
            goals->add_text(QNVString::Format("%5s - %2d. %s, %2d-%2d\n", time.c_str(), n, name_text, at[0], at[1]),
                            side, 0);
            break;
        case fb_match_event::PENALTY_GOAL:
        case fb_match_event::OWN_GOAL:
            goals->add_text(QNVString::Format(e.type == fb_match_event::PENALTY_GOAL ? "%5s - %2d. %s, %2d-%2d (%s)\n"
                                                                                      : "%5s - %2d. %s, %2d-%2d (%s))\n",
                                              time.c_str(), n, name_text, at[0], at[1],
                                              ingame_text(e.type == fb_match_event::PENALTY_GOAL ? "TXT_STRAFSCHOP"
                                                                                                  : "TXT_EIGEN_GOAL")
                                                  .c_str()),
                            side, 0);
            break;
        case fb_match_event::YELLOW_CARD:
        case fb_match_event::RED_CARD:
        {
            // The red card's wording depends on the player's offence count as it is now, not at
            // the event: a count of 1 gives TXT_ROOD, 2 or more gives TXT_ROOD_2X_GEEL.
            const char* key = e.type == fb_match_event::YELLOW_CARD ? "TXT_GEEL"
                              : player->get_offence_count() < 2      ? "TXT_ROOD"
                                                                     : "TXT_ROOD_2X_GEEL";
            cards->add_text(QNVString::Format("%5s - %2d. %s (%s)\n", time.c_str(), n, name_text, ingame_text(key).c_str()),
                            side, 0);
            ++card_count[side];
            break;
        }
        case fb_match_event::CARD_PLAYED:
            // Negative ids, ids from FB_CARD_MEDIC_BASE up and ids without a card are neither
            // listed nor counted, so the count in the table equals the number of lines in the
            // list.
            if (e.card_id >= 0 && e.card_id < FB_CARD_MEDIC_BASE)
                if (const c_fb_card* card = m_match->get_card(e.card_id))
                {
                    moves->add_text(QNVString::Format("%5s - %2d. %s %s %s\n", time.c_str(), n, name_text,
                                                      ingame_text("TXT_MET").c_str(), card->name.c_str()),
                                    side, 0);
                    ++move_count[side];
                }
            break;
        default: break;
        }
    }
    // Also guards the share below: total can only be above 0 when statistics exists, so the
    // pointer is not read when it is null.
    const int total = statistics ? statistics->get_ball_control(0) + statistics->get_ball_control(1) : 0;
    for (int side = 0; side < 2; ++side)
    {
        c_fb_team* team = side == 0 ? own : other;
        const int i = team->get_index();
        // The order must match the rows of kHudStatTexts. Rows 0 and 3 hold a placeholder 0,
        // because the loop writes the club's name and the share of ball gains there instead.
        const int values[9] = {0,
                               score[side],
                               statistics ? statistics->get_goal_attempts(i) : 0,
                               0,
                               statistics ? statistics->get_penalties(i) : 0,
                               statistics ? statistics->get_corners(i) : 0,
                               statistics ? statistics->get_free_kicks(i) : 0,
                               move_count[side],
                               card_count[side]};
        for (int row = 0; row < 9; ++row)
        {
            c_ctrl_text* cell = text(kHudStatTexts[side][row]);
            if (row == 0)
                cell->set_text(team->club_name);
            else if (row == 3)
            {
                // No counted gain on either side reads as an even share.
                const float share = total > 0 ? 100.0f * static_cast<float>(statistics->get_ball_control(i)) /
                                                    static_cast<float>(total)
                                              : 50.0f;
                // With 12 gains against 8, total is 20 and the two cells read 60.0 % and 40.0 %.
                cell->set_text(QNVString::Format("%4.1f %%", share));
            }
            else
                cell->set_text(QNVString::Format("%d", values[row]));
        }
        set_image(side == 0 ? HUD_IMG_STAT_T1_AVATAR : HUD_IMG_STAT_T2_AVATAR,
                  QNVString::Format("data\\menus\\graphics\\icon_shirt_%d.tga", team->club_class));
    }
    // Must come after the table is filled, since the log reads the texts back from its cells.
    log_end_result(score, own->get_index(), other->get_index());
}

void c_game_menu_hud::log_end_result(const int score[2], int own_index, int other_index)
{
    // The debug log's account of the end result: the panel's texts beside the record's counters.
    QNVString texts[2];
    // Joins rows 1 to 8 of each side with bars, leaving out row 0, the club's name. The texts can
    // then be compared with the raw counters in the same log line.
    for (int side = 0; side < 2; ++side)
        for (int row = 1; row < 9; ++row)
        {
            if (row > 1)
                texts[side] += "|";
            texts[side] += text(kHudStatTexts[side][row])->get_text();
        }
    c_game_statistics* statistics = m_owner->hud_statistics();
    const int i[2] = {own_index, other_index};
    // Turns a side into its team index before calling the getter, and gives 0 without statistics,
    // as the panel does.
    const auto count = [&](int (c_game_statistics::*get)(int) const, int side) {
        return statistics ? (statistics->*get)(i[side]) : 0;
    };
    xni_debug_msg("end result %d:%d, texts %s / %s, record: goal attempts %d %d, ball gains %d %d, penalties %d %d, "
                  "corners %d %d, free kicks %d %d\n",
                  score[0], score[1], texts[0].c_str(), texts[1].c_str(),
                  count(&c_game_statistics::get_goal_attempts, 0), count(&c_game_statistics::get_goal_attempts, 1),
                  count(&c_game_statistics::get_ball_control, 0), count(&c_game_statistics::get_ball_control, 1),
                  count(&c_game_statistics::get_penalties, 0), count(&c_game_statistics::get_penalties, 1),
                  count(&c_game_statistics::get_corners, 0), count(&c_game_statistics::get_corners, 1),
                  count(&c_game_statistics::get_free_kicks, 0), count(&c_game_statistics::get_free_kicks, 1));
}

// Runs at each frame of play through playing_frame, so the button follows the card rules of the
// current state and goes away while the window is open.
void c_game_menu_hud::update_substitution_button(float t)
{
    c_control* button = control(HUD_WISSEL_BTN);
    c_fb_team* own = side_team(0);
    if (!own || !can_play_card(t, FB_CARD_SUBSTITUTION, nullptr) || m_substitution_open)
    {
        button->set_visible(false);
        return;
    }
    const int left = own->get_substitutions_left();
    // With 2 left the label reads x2. With none left the label is empty and the button stays
    // visible but disabled.
    text(HUD_TC_CHANGE_BTN)->set_text(left >= 1 ? QNVString::Format("x%d", left) : QNVString());
    button->set_enabled(left > 0);
    button->set_visible(true);
}

void c_game_menu_hud::open_substitution(float t, c_fb_player* player)
{
    c_fb_team* own = side_team(0);
    // The request is dropped silently if the window is already open, the moment doesn't allow a
    // substitution or none is left.
    if (m_substitution_open || !own || !can_substitute(t) || own->get_substitutions_left() < 1)
        return;
    (void)player;
    show_substitution(t, true);
}

void c_game_menu_hud::set_reserve(int index, bool present)
{
    // The button and mark ids run on from their first one, so index is simply added to both.
    c_control* button = control(HUD_FIRST_RESERVE_BUTTON + index);
    if (!button)
        return;
    // Only an empty place gets a picture here; that of a present reserve is left as it is.
    if (!present)
        if (c_ctrl_image* picture = dynamic_cast<c_ctrl_image*>(button))
            set_image(picture, "Data\\Menus\\cards\\full\\0.tga");
    button->set_enabled(present);
    if (c_control* mark = control(HUD_FIRST_RESERVE_MARK + index))
        mark->set_visible(present);
}

// Opening clears the HUD and fills the window for the steered player; closing brings the HUD back
// through a forced refresh. m_substitution_open still holds the previous state until the last
// line, which is how a real closing is told from a repeated one.
void c_game_menu_hud::show_substitution(float t, bool open)
{
    control(HUD_WISSEL_WINDOW)->set_visible(open);
    if (open && m_steered)
    {
        hide_all();
        control(HUD_GRP_STATS)->set_visible(false);
        control(HUD_GRP_CARDS)->set_visible(false);
        if (c_control* toggle = control(HUD_TOGGLE_PANEL))
            toggle->set_visible(false);
        c_fb_team* team = m_steered->get_team();
        // A pending bonus changes only the window's title here.
        const bool golden = team && team->substitute_bonus_pending();
        text(HUD_TC_CHANGE_TITLE)->set_text(ingame_text(golden ? "G_TXT_GOUDEN_WISSEL" : "G_TXT_WISSEL"));
        set_image(HUD_IMG_CHANGE_CARD, QNVString::Format("Data\\Menus\\cards\\full\\%d.tga", m_steered->get_player_card_id()));
        update_player_panel(control(HUD_GRP_CHANGE_STATS), t, false, m_steered);
        c_fb_team* own = side_team(0);
        for (int i = 0; i < 3; ++i)
            set_reserve(i, own && own->get_reserve(i));
        // A steered player not found in the user's team, or no team at all, should match none of
        // the 11 boxes; slot is -1 without a team, so all of them are unchecked.
        const int slot = own ? own->find_player_index(m_steered->get_id()) : -1;
        for (int j = 0; j < 11; ++j)
            if (c_ctrl_checkbox* box = dynamic_cast<c_ctrl_checkbox*>(control(HUD_FIRST_FIELD_BOX + j)))
                box->set_checked(j == slot, false);
    }
    else if (!open && m_substitution_open)
    {
        // Opening hid the HUD, and a state's step rebuilds it only on entering. The forced refresh
        // makes the next frame run the step that way, and clearing m_steered drops the player
        // chosen in the window.
        m_force_refresh = true;
        m_steered = nullptr;
    }
    m_substitution_open = open;
}

// Returns true if the window was open at the call, including the call in which the quit key closes
// it.
bool c_game_menu_hud::substitution_keys(float t)
{
    if (!m_substitution_open)
        return false;
    // Repeated at each call, so parts shown again since the last one don't stay over the window.
    hide_all();
    c_game_input_manager* input = m_owner ? m_owner->hud_input() : nullptr;
    CAppRCPtr<c_game_input_action> quit = input ? input->get_action(IA_QUIT) : CAppRCPtr<c_game_input_action>();
    if (quit && quit->is_pressed())
    {
        // Uses up the key press, so that the press which closes the window isn't read as another
        // quit request.
        quit->clear_pressed();
        show_substitution(t, false);
    }
    return true;
}

// Makes the player in that slot the one to be replaced. An empty slot, or no team, leaves the
// earlier choice standing.
void c_game_menu_hud::choose_field_player(float t, int slot)
{
    c_fb_team* own = side_team(0);
    c_fb_player* player = own ? own->get_player(slot) : nullptr;
    if (!player)
        return;
    // The owner's selection and m_steered are set together so that both name the same player;
    // substitute later takes the outgoing player from m_steered.
    m_owner->hud_select_player(t, player->get_id());
    m_steered = player;
    set_image(HUD_IMG_CHANGE_CARD, QNVString::Format("Data\\Menus\\cards\\full\\%d.tga", player->get_player_card_id()));
    update_player_panel(control(HUD_GRP_CHANGE_STATS), t, false, player);
}

void c_game_menu_hud::substitute(float t, int reserve_index)
{
    c_fb_team* own = side_team(0);
    c_fb_player* reserve = own ? own->get_reserve(reserve_index) : nullptr;
    // Both players are needed: the reserve who comes on and the steered player who goes off. If
    // either is missing, the window stays open and no substitution is used up.
    if (!reserve || !m_steered)
        return;
    // The command must be issued before the window closes, because show_substitution clears
    // m_steered, whose id it needs.
    own->AddCardCommand(t, FB_CARD_SUBSTITUTION, own->get_index(), m_steered->get_id(), reserve->get_id(), false, true);
    own->use_substitution();
    show_substitution(t, false);
}
