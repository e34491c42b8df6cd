// Where the match stands: the clock, the half and extra-time captions, the state's caption or
// picture, the teams' names, scores and badges, the shoot-out's marks and turn boxes, the
// offence card and the commentary box.
#include "libs/client/match_app/hud/c_game_menu_hud.h"

#include "libs/client/match_app/hud/game_hud_owner.h"
#include "libs/client/match_app/hud/hud_controls.h"
#include "libs/client/menus/c_ctrl_checkbox.h"
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_panel.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_textbox.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/foundation/paths/QNVPath.h"
#include "libs/match_engine/match/c_fb_match.h"

namespace
{
const char* const kGraphics = "data\\game\\graphics\\";
const char* const kMarks[3] = {"Penalty_hit.tga", "Penalty_Miss.tga", "Penalty_Empty.tga"};

// A row holds either a caption, which is a text key, or a picture. show_state tests the caption
// first, so width, top and height matter just for rows with a null caption, and such a row must
// name a picture.
struct state_display
{
    int state;
    const char* caption;
    const char* picture;
    int width, top, height;
};
// Searched by state value, so the order of the rows is free. A state without a row changes neither
// the caption's text nor the picture. The end of the match has no row because show_state deals
// with it before the search.
const state_display kStates[] = {
    {MATCH_STATE_CONNECTING, "TXT_STATE_CONNECTING", nullptr, 0, 0, 0},
    {MATCH_STATE_KICK_OFF, nullptr, "txt_eerste_helft.tga", 488, 240, 70},
    {MATCH_STATE_KICK_OFF_SECOND_HALF, nullptr, "txt_tweede_helft.tga", 550, 240, 70},
    {MATCH_STATE_PLAY, "TXT_STATE_PLAY", nullptr, 0, 0, 0},
    {MATCH_STATE_END_PERIOD, nullptr, "txt_einde_helft.tga", 450, 240, 70},
    {MATCH_STATE_GOAL, nullptr, "txt_Goal.tga", 370, 200, 90},
    {MATCH_STATE_KICK_OFF_AFTER_GOAL, "TXT_STATE_KICK_OFF", nullptr, 0, 0, 0},
    {MATCH_STATE_CORNER, "TXT_STATE_CORNER", nullptr, 0, 0, 0},
    {MATCH_STATE_FREE_KICK, "TXT_STATE_FREE_KICK", nullptr, 0, 0, 0},
    {MATCH_STATE_GOAL_KICK, "TXT_STATE_GOAL_KICK", nullptr, 0, 0, 0},
    {MATCH_STATE_OFF_FIELD, "TXT_STATE_OFF_FIELD", nullptr, 0, 0, 0},
    {MATCH_STATE_THROW_IN, "TXT_STATE_THROW_IN", nullptr, 0, 0, 0},
    {MATCH_STATE_KEEPER_CATCHES_BALL, "TXT_STATE_KEEPER_CATCHES_BALL", nullptr, 0, 0, 0},
    {MATCH_STATE_KEEPER_HAS_BALL, "TXT_STATE_KEEPER_HAS_BALL", nullptr, 0, 0, 0},
    {MATCH_STATE_PENALTY_INTRO, nullptr, "txt_penalty.tga", 450, 240, 70},
    {MATCH_STATE_PENALTY_TAKE_SHOT, "TXT_STATE_PENALTY_TAKE_SHOT", nullptr, 0, 0, 0},
    {MATCH_STATE_PENALTY_AWAIT_SHOT, "TXT_STATE_PENALTY_AWAIT", nullptr, 0, 0, 0},
    {MATCH_STATE_PENALTY_SHOW_ACTION, "TXT_STATE_PENALTY_SHOW", nullptr, 0, 0, 0},
    {MATCH_STATE_OFFENCE, "TXT_STATE_OFFENCE", nullptr, 0, 0, 0},
    {MATCH_STATE_YELLOW_CARD, nullptr, "txt_gele_kaart.tga", 435, 240, 70},
    {MATCH_STATE_RED_CARD, nullptr, "txt_rode_kaart.tga", 470, 240, 70},
};
const NiColorA kWhite(1.0f, 1.0f, 1.0f, 1.0f);
} // namespace

// The fraction is cut off, so a caller that wants rounding adds it first, as update_clock does.
// 75.9 gives 75 whole seconds and "01:15"; a negative time gives dashes; from 100 minutes on the
// minutes take a third digit.
QNVString format_match_time(float seconds)
{
    if (seconds < 0.0f)
        return "--:--";
    const int whole = static_cast<int>(seconds);
    return QNVString::Format("%.2d:%.2d", whole / 60, whole % 60);
}

void c_game_menu_hud::show_timer(bool show)
{
    if (c_control* timer = control(HUD_TIMER))
        timer->set_visible(show);
}

// Adding 0.5 makes the cut in format_match_time round to the nearest second. d is v divided by 20,
// so the clock starts to blink once v is under 20, that is with less than 19.5 seconds left.
void c_game_menu_hud::update_clock(float t)
{
    c_ctrl_text* clock = text(HUD_TC_MATCH_TIMER);
    if (!clock || !m_match)
        return;
    const float v = m_match->get_time_left_at(t) + 0.5f;
    clock->set_text(format_match_time(v));
    const float d = v * 0.05f;
    if (d >= 1.0f)
    {
        // A clock that was blinking gets its plain look back here, for instance when a new period
        // brings more time. The blink colour is reset too, since the last seconds left it
        // somewhere between yellow and red.
        clock->set_blink(false);
        clock->set_text_color(kWhite);
        clock->set_blink_color(kWhite);
        return;
    }
    clock->set_blink(true);
    // Both values shrink with the time left. At v = 10, d is 0.5, the blink speed 310 and the
    // green part 0.6; at v = 2, d is 0.1, which gives 110 and 0.28. The blink colour thus slides
    // from yellow towards red.
    clock->set_blink_speed(static_cast<int>(d * 500.0f) + 60);
    clock->set_blink_color(NiColorA(1.0f, d * 0.8f + 0.2f, 0.0f, 1.0f));
}

// Even play periods are first halves and odd ones second halves, so period 2 reads as a first half
// again, and period kind 3 adds the extra-time frame beside it. Kinds outside 0 to 3, the
// shoot-out's 5 among them, hide both frames.
void c_game_menu_hud::show_halves(float t, bool show)
{
    c_control* half_frame = control(HUD_PANEL_HELFT);
    c_control* extra_frame = control(HUD_PANEL_EXTRA_TIJD);
    if (!show || !m_match)
    {
        half_frame->set_visible(false);
        extra_frame->set_visible(false);
        return;
    }
    c_ctrl_text* half = text(HUD_TC_MATCH_HALF);
    c_ctrl_text* extra = text(HUD_TC_EXTRA_TIME);
    half->set_text(ingame_text(m_match->get_play_period_at(t) % 2 == 0 ? "TXT_STATE_MATCH_1STHALF"
                                                                        : "TXT_STATE_MATCH_2NDHALF"));
    const int kind = m_match->get_period_kind();
    if (kind < 0 || kind > 3)
    {
        half_frame->set_visible(false);
        extra_frame->set_visible(false);
        return;
    }
    half->set_visible(true);
    half_frame->set_visible(true);
    extra_frame->set_visible(kind == 3);
    if (kind == 3)
    {
        extra->set_text(ingame_text("TXT_STATE_EXTRA_TIME"));
        extra->set_visible(true);
    }
}

// Centres the picture across a layout 1024 wide: a width of 488 gives x = (1024 - 488) / 2 = 268.
// Place, size and texture are set anew on each call because one image control serves pictures of
// different sizes.
void c_game_menu_hud::show_picture(const char* file, int width, int top, int height)
{
    c_ctrl_image* picture = image(HUD_IMG_GAMESTATE_MSG);
    picture->set_alpha(1.0f);
    picture->set_position((1024 - width) >> 1, top);
    picture->set_size(width, height);
    set_image(picture, QNVString(kGraphics) + file);
    picture->set_visible(true);
}

// Takes the state at t and shows its row of kStates. With show false the picture is hidden and the
// caption control is left as it is.
void c_game_menu_hud::show_state(float t, bool show)
{
    c_ctrl_image* picture = image(HUD_IMG_GAMESTATE_MSG);
    if (!picture || !m_match)
        return;
    if (!show)
    {
        picture->set_visible(false);
        return;
    }
    c_ctrl_text* caption = text(HUD_TC_MATCH_STATE);
    caption->set_text_color(kWhite);
    const int s = m_match->get_state_at(t);
    if (s == MATCH_STATE_END_MATCH)
    {
        c_fb_team* own = side_team(0);
        c_fb_team* other = side_team(1);
        // The next stage is announced only when a finals match stands level at t; otherwise the
        // end of the match brings up neither caption nor picture here.
        if (!m_match->finals || !own || !other || own->get_score_at(t) != other->get_score_at(t))
            return;
        // Sudden death is tested first and applies whatever the period. After that the play period
        // decides: up to 2 it is the extra-time picture, from 3, the fourth half, the penalties
        // picture.
        if (m_match->sudden_death)
        {
            caption->set_text(ingame_text("TXT_STATE_SUDDEN_DEATH"));
            caption->set_visible(true);
        }
        else if (m_match->get_play_period_at(t) >= 3)
            show_picture("txt_penalties.tga", 390, 240, 70);
        else
            show_picture("txt_extra_tijd.tga", 300, 240, 70);
        return;
    }
    // Period kind 5 is the shoot-out, where the penalty picture would otherwise come up with each
    // kick's intro.
    if (s == MATCH_STATE_PENALTY_INTRO && m_match->get_period_kind() == 5)
        return;
    for (const state_display& d : kStates)
    {
        if (d.state != s)
            continue;
        if (d.caption)
        {
            caption->set_text(ingame_text(d.caption));
            caption->set_visible(true);
        }
        else
            show_picture(d.picture, d.width, d.top, d.height);
        return;
    }
}

// Columns of kHudTeamControls: 0 the name, 1 the score, 2 the shirt badge, 3 the class badge, 4
// the holder of the rank icons. set_team_badges fills 2 to 4. A missing team keeps its old texts,
// yet its controls still follow show.
void c_game_menu_hud::show_teams(float t, bool show)
{
    for (int side = 0; side < 2; ++side)
    {
        c_fb_team* team = side_team(side);
        if (show && team)
        {
            if (c_ctrl_text* name_text = text(kHudTeamControls[side][0]))
                name_text->set_text(team->club_name);
            if (c_ctrl_text* score = text(kHudTeamControls[side][1]))
                score->set_text(QNVString::Format("%d", team->get_score_at(t)));
        }
        control(kHudTeamControls[side][4])->set_visible(show);
    }
    for (int id : {HUD_P1_NAME, HUD_P1_SCORE, HUD_P1_AVATAR, HUD_P2_NAME, HUD_P2_SCORE, HUD_P2_AVATAR})
        control(id)->set_visible(show);
}

void c_game_menu_hud::set_team_badges()
{
    for (int side = 0; side < 2; ++side)
    {
        c_fb_team* team = side_team(side);
        if (!team)
            continue;
        set_image(kHudTeamControls[side][2], QNVString::Format("data\\menus\\graphics\\icon_shirt_%d.tga", team->club_class));
        // The tens of club_type pick the class picture: 34 gives class 3, while the whole 34 goes
        // to the rank icons. A value whose tens fall outside 0 to 5, such as 72, uses picture 0,
        // and the rank icons still get 72.
        int type_class = team->club_type / 10;
        if (type_class < 0 || type_class > 5)
        {
            error_msg("(%d) : error : undefined penalty result  %d, using default texture\n", __LINE__, type_class);
            type_class = 0;
        }
        set_image(kHudTeamControls[side][3], QNVString::Format("data\\menus\\graphics\\icon_class_%d.tga", type_class));
        set_rank_icons(control(kHudTeamControls[side][4]), team->club_type);
    }
}

void c_game_menu_hud::show_penalty_marks(bool show)
{
    // Outside the shoot-out a request to show turns into hiding, so callers may pass true at any
    // time. The ids of a row must be consecutive, as the marks are reached by adding 0 to 4 to the
    // first one.
    show = show && m_match && m_match->get_period_kind() == 5;
    for (int i = 0; i < 5; ++i)
    {
        control(HUD_FIRST_MARK_1 + i)->set_visible(show);
        control(HUD_FIRST_MARK_2 + i)->set_visible(show);
    }
    control(HUD_P1_PENALTY)->set_visible(show);
    control(HUD_P2_PENALTY)->set_visible(show);
}

// Puts the empty mark into both rows. Neither their visibility nor m_penalty_counter changes.
void c_game_menu_hud::clear_penalty_marks()
{
    for (int i = 0; i < 5; ++i)
    {
        set_image(HUD_FIRST_MARK_1 + i, QNVString(kGraphics) + kMarks[2]);
        set_image(HUD_FIRST_MARK_2 + i, QNVString(kGraphics) + kMarks[2]);
    }
}

void c_game_menu_hud::record_penalty_kick(int result, int team_index)
{
    if (result < 0 || result > 1)
    {
        error_msg(" %s(%d) : error : undefined penalty result  %d, using default texture\n", __FILE__, __LINE__, result);
        result = 2;
    }
    show_penalty_marks(true);
    // Kicks count in pairs, one per team, and k / 2 is the pair's column: k = 0 and 1 go to column
    // 0, 8 and 9 to column 4, and later ones stay in column 4. For this the counter has to stand
    // at -1 before the first kick.
    const int k = ++m_penalty_counter;
    c_fb_team* own = side_team(0);
    // The first row belongs to the local side, whatever its team index. With no own team the mark
    // goes to the second row.
    const int row = own && own->get_index() == team_index ? HUD_FIRST_MARK_1 : HUD_FIRST_MARK_2;
    const int mark = k / 2 < 5 ? k / 2 : 4;
    set_image(row + mark, QNVString(kGraphics) + kMarks[result]);
    // An odd k completes a pair. From k = 9 on, each completed pair moves the marks one column to
    // the left and empties the last column, so kicks 10 and 11 find it free.
    if (k % 2 == 1 && k / 2 > 3)
    {
        // The newest sudden-death pair always goes into the last column.
        for (int first : {HUD_FIRST_MARK_1, HUD_FIRST_MARK_2})
        {
            // Going from left to right copies each mark before it is overwritten; the other
            // direction would spread the last mark over the whole row.
            for (int i = 0; i < 4; ++i)
                image(first + i)->set_texture(image(first + i + 1)->get_texture(), 0, 0, -1, -1);
            set_image(first + 4, QNVString(kGraphics) + kMarks[2]);
        }
    }
}

// The boxes go by team index, not by local side as the rows of marks do. The check is refreshed
// even while hiding, and without a match neither box is checked.
void c_game_menu_hud::show_turn_boxes(bool show)
{
    const int ids[2] = {HUD_TURN_BOX_0, HUD_TURN_BOX_1};
    for (int i = 0; i < 2; ++i)
    {
        c_control* box = control(ids[i]);
        box->set_visible(show);
        if (c_ctrl_checkbox* check = dynamic_cast<c_ctrl_checkbox*>(box))
            check->set_checked(m_match && m_match->get_turn_team() == i, false);
    }
}

void c_game_menu_hud::show_offence_card(bool show, int card)
{
    c_ctrl_panel* panel = dynamic_cast<c_ctrl_panel*>(control(HUD_OFFENCE_CARD));
    if (!panel)
        return;
    QNVString logo;
    const char* sponsor = m_owner ? m_owner->hud_sponsor() : "";
    if (sponsor && *sponsor)
        logo = QNVString::Format("data\\game\\graphics\\Sponsor\\%s_Logo.tga", sponsor);
    // The logo needs a sponsor name and an existing file; without them the card shows alone. The
    // logo control is hidden explicitly below, because an earlier card may have left it visible.
    const bool use_logo = show && !logo.IsEmpty() && QNVFileExists(logo);
    if (show)
    {
        QNVString picture;
        if (card == 1)
            picture = "data\\game\\graphics\\plr_yellow_card.tga";
        else if (card == 2)
            picture = "data\\game\\graphics\\plr_red_card.tga";
        else
        {
            error_msg("(%d) : error : undefined condition %d, using default texture\n", __LINE__, card);
            picture = "data\\game\\graphics\\cards\\plr_yellow_card.";
        }
        panel->set_background_texture(load_texture(picture));
    }
    if (use_logo)
        set_image(HUD_MENU_IMG_EVENT_CARDLOGO, logo);
    panel->set_visible(show);
    control(HUD_MENU_IMG_EVENT_CARDLOGO)->set_visible(use_logo);
}

void c_game_menu_hud::reset_commentary()
{
    c_control* frame = control(HUD_GAME_COMMENT);
    c_ctrl_textbox* box = frame ? dynamic_cast<c_ctrl_textbox*>(frame->find_control(HUD_COMMENT_BOX, true)) : nullptr;
    if (!box)
        return;
    // The box ends up with four blank lines rather than none. A missing frame or box makes the
    // call do nothing.
    box->clear();
    for (int i = 0; i < 4; ++i)
        box->add_text(" ", 1, 0);
}
