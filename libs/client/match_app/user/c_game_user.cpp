/*
 * Ties the local user to one team of a match: it borrows four ground decals from the owner, hangs
 * programs on them, registers the input actions and keeps the markers in step with the play. A
 * successful init must come first, since reset, stop and define_keys fail without it; reset then
 * defines the keys and clears what the last match left. After that update_markers reads the team,
 * the ball and the command point at a given time and shows, moves or hides each marker. Release
 * hides the markers and drops the borrowed pointers, after which update_markers returns at once
 * because the team is null.
 */
#include "libs/client/match_app/user/c_game_user.h"

#include "libs/client/match_app/input/c_game_input_manager.h"
#include "libs/client/match_app/user/c_decal_run_dest.h"
#include "libs/client/match_app/user/game_user_owner.h"
#include "libs/client/match_view/decals/c_decal_program.h"
#include "libs/client/match_view/decals/c_game_ground_decal.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/protocol/c_game_opponent.h"

#include "libs/foundation/system/QNVResult.h"

#include <cctype>
#include <cstdio>

namespace
{
// Stands for "no command". It has to lie outside the field's outer bounds, because update_markers
// decides by those bounds alone whether the run marker is shown.
const NiPoint3 kNoCommandPoint(1000.0f, 10000.0f, 0.0f);
// Both mouse-button actions get this delay, but only IA_ACTION also gets the repeat interval;
// IA_SPECIAL passes 0 for it.
const float kMouseDelay = 0.0333333f;
const float kActionRepeat = 0.125f;
// The markers lie this much above a decal's own height; the two that point are drawn larger.
const float kMarkerLift = 0.005f;
const float kPointerMarkerScale = 1.5f;

// Keyboard languages whose layouts move the keys around the digits.
int key_left_of_one(int language)
{
    // The two key functions group the languages differently: 12 has a left key of its own (222)
    // but shares 219 with the other four on the right. A language added to one test may not belong
    // in the other.
    if (language == 7 || language == 10 || language == 16 || language == 19)
        return 220;
    return language == 12 ? 222 : 192;
}

int key_right_of_zero(int language)
{
    if (language == 7 || language == 10 || language == 16 || language == 19 || language == 12)
        return 219;
    return 189;
}
} // namespace

// Acts only on a hidden decal, so update_markers can call it every frame without showing a visible
// marker again.
void c_game_user::marker::show()
{
    if (decal && decal->is_hidden())
        decal->show();
}

// Does nothing without a decal, which lets release and set_action run on a user whose markers were
// never set up.
void c_game_user::marker::hide()
{
    if (decal)
        decal->hide();
}

c_game_user::c_game_user()
    : m_action(0)
    , m_owner(nullptr)
    , m_match(nullptr)
    , m_team(nullptr)
    , m_team_index(0)
    , m_opponent(nullptr)
    , m_command_point(kNoCommandPoint)
    , m_last_command_lead(0.0f)
    , m_last_command_time(0.0f)
    , m_mode(0)
    , m_run_program(nullptr)
    , m_assist_program(nullptr)
    , m_marked_card(nullptr)
    , m_selected_pointer(nullptr)
    , m_opponent_pointer(nullptr)
    , m_keeper_key_time(-1.0f)
    , m_tab_mask(0)
{
    name = "c_game_user";
}

c_game_user::~c_game_user()
{
    // Forced, so that destroying a user that was never set up, or is already released, logs no
    // error.
    release(true);
}

int c_game_user::fail_uninitialised(int line) const
{
    // The line number is the caller's, passed in as __LINE__, so the log names the method that was
    // refused and not this helper.
    error_msg(" %s(%d) : error : game user was not initiliazed\n", __FILE__, line);
    return kFailure;
}

// Checks everything it needs from the owner before storing any of it. An earlier set-up has
// already been released by then, so a failed second init does not bring the first one back.
int c_game_user::init(game_user_owner* owner, int team_index)
{
    // A second set-up lets go of the first; a first one has nothing to let go (no error).
    if (is_initialized())
        release(false);
    if (!owner)
    {
        error_msg(" %s(%d) : error : state ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!owner->camera_ready())
    {
        error_msg(" %s(%d) : error : camera ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!owner->network_ready())
    {
        error_msg(" %s(%d) : error : client ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!owner->gui_ready())
    {
        error_msg(" %s(%d) : error : gui ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (team_index != 0 && team_index != 1)
        error_msg(" %s(%d) : error : illegal team id:%d\n", __FILE__, __LINE__, team_index);
    c_fb_match* match = owner->user_match();
    if (!match || !match->is_initialized())
    {
        error_msg(" %s(%d) : error : match ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    // Stored before the markers are made, because init_markers fetches its decals through m_owner;
    // both pointers are taken back if that fails.
    m_owner = owner;
    m_match = match;
    if (init_markers() != 0)
    {
        m_owner = nullptr;
        m_match = nullptr;
        return kFailure;
    }
    if (m_cursor.init(owner) != 0)
    {
        error_msg(" %s(%d) : error : initialize failed of user action \n", __FILE__, __LINE__);
        return kFailure;
    }
    m_action = 1;
    m_keeper_key_time = -1.0f;
    state = 1;
    return set_team(team_index);
}

int c_game_user::init_markers()
{
    struct wanted
    {
        int decal;
        marker* m;
        const char* texture;
        const char* missing;
    };
    // Each row gives the owner's decal number, the marker that receives it, its texture and the
    // error text. The text is used as a format with the file and line as arguments, so it must
    // hold %s and then %d.
    const wanted markers[] = {
        {0, &m_selected_marker, "data\\game\\graphics\\Player_select.tga",
         " %s(%d) : error : no ground decal for m_decal_selected_player\n"},
        {2, &m_run_marker, "data\\game\\graphics\\Marker_rundest.tga",
         " %s(%d) : error : no ground decal for m_decal_run_destination\n"},
        {1, &m_opponent_marker, "data\\game\\graphics\\Opponent_Select.tga",
         " %s(%d) : error : no ground decal for m_decal_opponent\n"},
        {4, &m_assist_marker, "data\\game\\graphics\\Decal_Assist_target.tga",
         " %s(%d) : error : no ground decal for m_decal_run_destination\n"},
    };
    for (const wanted& w : markers)
    {
        c_game_ground_decal* decal = m_owner->ground_decal(w.decal);
        if (!decal)
        {
            error_msg(w.missing, __FILE__, __LINE__);
            return kFailure;
        }
        w.m->decal = decal;
        decal->load_texture(w.texture, 0);
        // Above the pitch's own decals (shadows), so they never cut through a marker.
        decal->raise(kMarkerLift);
    }
    m_selected_marker.decal->set_scale(kPointerMarkerScale);
    m_opponent_marker.decal->set_scale(kPointerMarkerScale);
    // The decal owns the program; the pointer is kept here only so that update_markers can turn it
    // to a new target.
    m_selected_pointer = new c_decal_pointto(NiPoint3(0.0f, 0.0f, 0.0f));
    m_selected_marker.decal->add_program(m_selected_pointer);
    // The run marker is fully opaque while the player is 2.0 or more away and is hidden once he is
    // closer than 0.2.
    m_run_program = new c_decal_run_dest(0.2f, 2.0f);
    m_run_marker.decal->add_program(m_run_program);
    m_run_marker.decal->add_program(new c_decal_scale(1.0f, 1.4f, 10.0f, 0));
    m_opponent_pointer = new c_decal_pointto(NiPoint3(0.0f, 0.0f, 0.0f));
    m_opponent_marker.decal->add_program(m_opponent_pointer);
    // With the follow flag set, the program's step returns before it looks at the distances, so
    // 0.2 and 2.0 have no effect here.
    m_assist_program = new c_decal_run_dest(0.2f, 2.0f, true);
    m_assist_marker.decal->add_program(m_assist_program);
    m_assist_marker.decal->add_program(new c_decal_scale(0.8f, 2.0f, 8.0f, 0));
    m_assist_marker.decal->add_program(new c_decal_rotate(5.0f));
    return 0;
}

// Without force, a user that is not set up is left alone with an error. m_opponent is not cleared,
// so it keeps pointing at whatever set_opponent was last given.
int c_game_user::release(bool force)
{
    debug_msg("Releasing game Camera\n");
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Camera\n");
        return 0;
    }
    m_cursor.release(false);
    // Each marker is hidden before its decal pointer is dropped, as nothing here could reach the
    // decal afterwards and it would stay on the pitch.
    for (marker* m : {&m_run_marker, &m_opponent_marker, &m_selected_marker, &m_assist_marker})
    {
        m->hide();
        m->decal = nullptr;
    }
    // The decals own their programs.
    m_run_program = m_assist_program = nullptr;
    m_marked_card = nullptr;
    m_selected_pointer = m_opponent_pointer = nullptr;
    m_action = 0;
    m_owner = nullptr;
    m_match = nullptr;
    m_team = nullptr;
    set_uninitialized();
    return 1;
}

int c_game_user::reset()
{
    if (!is_initialized())
        return fail_uninitialised(__LINE__);
    define_keys();
    m_cursor.reset();
    m_command_point = kNoCommandPoint;
    m_last_command_time = m_last_command_lead = 0.0f;
    m_keeper_key_time = -1.0f;
    set_action(0);
    // A new match: the marker shows no card yet.
    m_marked_card = nullptr;
    return 0;
}

// Clears the command point and the input and hides the markers, but unlike reset it keeps the time
// and lead of the last command and does not define the keys again.
int c_game_user::stop()
{
    if (!is_initialized())
        return fail_uninitialised(__LINE__);
    m_command_point = kNoCommandPoint;
    m_cursor.stop();
    if (c_game_input_manager* input = m_owner->input())
        input->clear();
    set_action(0);
    return 0;
}

int c_game_user::define_keys()
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : define_keys : game user was not initialized\n", __FILE__, __LINE__);
        return kFailure;
    }
    c_game_input_manager* input = m_owner->input();
    if (!input)
        return kFailure;
    // Every reset comes through here, so the set of actions is started afresh before it is added
    // again.
    input->clear();
    const int language = m_owner->keyboard_language();
    struct key
    {
        int id, code, flags;
        float delay, interval;
    };
    // Keyboard rows hold Windows virtual-key codes, in which letters and digits equal their
    // capital characters. Rows with a device flag do not: there the code is a button number, or -1
    // for the pointer.
    const key keys[] = {
        {IA_CTRL, 17, 0, 0, 0},
        {IA_MARKER_MODE, 'I', 0, 0, 0},
        {IA_PLAYER_PANEL, 'P', 0, 0, 0},
        {IA_NEXT_CAMERA, 'C', 0, 0, 0},
        {IA_NEAREST, 9, 0, 0, 0},
        {IA_SELECT_CURSOR, -1, IA_DEVICE_POINTER, 0, 0},
        {IA_ACTION, 1, IA_DEVICE_BUTTON, kMouseDelay, kActionRepeat},
        {IA_SPECIAL, 2, IA_DEVICE_BUTTON, kMouseDelay, 0},
        {IA_HUD_TOGGLE, 'H', 0, 0, 0},
        {IA_QUIT, 27, 0, 0, 0},
    };
    // Results are OR-ed together: one refused action makes the whole call fail, yet the remaining
    // ones are still added.
    int result = 0;
    for (const key& k : keys)
        result |= input->add_action(k.id, k.code, k.flags, k.delay, k.interval);
    for (int i = 0; i < 5; ++i) // F1..F5
        result |= input->add_action(IA_FIRST_CARD_KEY + i, 112 + i, 0, 0, 0);
    // F6 is left out of this run and takes id 23 below, so F5 has id 16, F7 has 17 and F12 has 22.
    for (int i = 0; i < 6; ++i) // F7..F12
        result |= input->add_action(17 + i, 118 + i, 0, 0, 0);
    result |= input->add_action(23, 117, 0, 0, 0); // F6
    result |= input->add_action(IA_KEEPER_KEY, key_left_of_one(language), 0, 0, 0);
    // Ids 24 to 35 go to the key left of '1', then '2' to '9', '0', '1' and the key right of '0'.
    // The '5' key, for example, gets 25 + 3 = 28.
    for (int i = 0; i < 8; ++i) // '2'..'9'
        result |= input->add_action(25 + i, '2' + i, 0, 0, 0);
    result |= input->add_action(33, '0', 0, 0, 0);
    result |= input->add_action(34, '1', 0, 0, 0);
    result |= input->add_action(IA_LAST_PLAYER_KEY, key_right_of_zero(language), 0, 0, 0);
    return result ? kFailure : 0;
}

int c_game_user::set_team(int team_index)
{
    if (team_index != 0 && team_index != 1)
    {
        error_msg("(%d) : error : illegal team id:%d\n", __LINE__, team_index);
        return kFailure;
    }
    // Both members are written only after the team is found and initialized, so a refused call
    // leaves the former team and index in force.
    c_fb_team* team = m_match ? m_match->get_team(team_index) : nullptr;
    if (!team || !team->is_initialized())
    {
        error_msg("(%d) : error : team ptr was not initiliazed\n", __LINE__);
        return kFailure;
    }
    m_team_index = team_index;
    m_team = team;
    return 0;
}

c_fb_player* c_game_user::get_player(int player_id) const
{
    if (!is_initialized() || !m_team)
        return nullptr;
    return m_team->get_player_by_id(player_id);
}

// The selection is kept by the team over time, so the answer belongs to t and may differ for
// another time. Callers must expect null, as update_markers does.
c_fb_player* c_game_user::get_selected_player(float t) const
{
    if (!m_team)
        return nullptr;
    return m_team->get_player_by_id(m_team->get_selected_player_at(t));
}

int c_game_user::select_player(float t, int player_id)
{
    // An id that is not in this team is ignored without an error, and the return value is 0 either
    // way.
    if (m_team && m_team->get_player_by_id(player_id))
        m_team->set_selected_player(t, 300.0f, player_id);
    return 0;
}

// A nonzero value is stored as the action itself and puts the mode to 1. Zero hides all four
// markers and the pointer and puts the mode to 0, for which allowed_flags permits nothing.
void c_game_user::set_action(int on)
{
    if (on)
    {
        m_cursor.show_mouse_pointer();
        m_action = on;
        m_mode = 1;
        return;
    }
    m_selected_marker.hide();
    m_run_marker.hide();
    m_opponent_marker.hide();
    if (m_assist_marker.decal && m_assist_program && m_assist_program->get_player())
    {
        // Taken off before the marker is hidden, since hiding makes the program forget the player
        // whose circle has to go.
        if (m_owner)
            m_owner->set_assist_circle(*m_assist_program->get_player(), 0, 0);
        m_assist_marker.hide();
    }
    m_cursor.hide_mouse_pointer();
    m_action = 0;
    m_mode = 0;
}

// A call for the card already shown returns at once, so its target and radii stay as first given
// until unmark_card. When another card takes over, say from player 7 to player 9, the circle of 7
// is zeroed before 9 gets his.
void c_game_user::mark_card_target(const void* card, c_fb_player& target, float inner, float outer)
{
    if (!m_assist_marker.decal || !m_assist_program || m_marked_card == card)
        return;
    m_assist_marker.show();
    if (m_owner && m_assist_program->get_player())
        m_owner->set_assist_circle(*m_assist_program->get_player(), 0.0f, 0.0f);
    m_assist_program->set_player(&target);
    m_marked_card = card;
    if (m_owner)
        m_owner->set_assist_circle(target, inner, outer);
}

void c_game_user::unmark_card(const void* card)
{
    // Only the card being shown may take the marker down, so a late call from an earlier card
    // cannot remove its successor's. Null is refused by itself because it would equal the "no
    // card" value.
    if (!m_assist_marker.decal || !m_assist_program || !card || m_marked_card != card)
        return;
    // Hidden, the marker's program forgets its player.
    if (m_owner && m_assist_program->get_player())
        m_owner->set_assist_circle(*m_assist_program->get_player(), 0.0f, 0.0f);
    m_assist_marker.hide();
    // Forgotten, so that the card shows its next target again.
    m_marked_card = nullptr;
}

void c_game_user::clear_run_destination()
{
    if (!m_run_marker.decal)
        return;
    m_run_marker.hide();
    // Hiding alone would not last: update_markers shows the marker again for as long as the
    // command point lies within the field.
    m_command_point = kNoCommandPoint;
}

void c_game_user::on_key_up(int character)
{
    if (!m_owner)
        return;
    char text[32];
    // The cast matters, as toupper is undefined for negative values other than EOF, which a signed
    // character above 127 would give.
    std::snprintf(text, sizeof text, "Released [%c]", std::toupper(static_cast<unsigned char>(character)));
    m_owner->print_screen(0, 60, text);
}

bool c_game_user::has_input_action(int id) const
{
    c_game_input_manager* input = m_owner ? m_owner->input() : nullptr;
    return input && input->get_action(id);
}

// The second argument is ignored: whatever flags are passed, the action gets one press event.
// False means there was no owner, input or action to press.
bool c_game_user::trigger_input_action(int id, int)
{
    c_game_input_manager* input = m_owner ? m_owner->input() : nullptr;
    CAppRCPtr<c_game_input_action> action = input ? input->get_action(id) : CAppRCPtr<c_game_input_action>();
    if (!action)
        return false;
    action->add_event(IA_STATE_PRESSED);
    return true;
}

// Each mode maps to a bit mask. Mode 5 is the mask of 4 and 6 with 0x2000 added, and mode 7 is the
// same mask without 0x30. Mode 8 permits 0x4000 alone, a bit no other mode has. Unlisted modes, 0
// among them, permit nothing.
int c_game_user::allowed_flags(int mode)
{
    switch (mode)
    {
    case 1:
    case 3:
        return 0x10B3;
    case 2:
        return 0x1830;
    case 4:
    case 6:
        return 0x14B0;
    case 5:
        return 0x34B0;
    case 7:
        return 0x1480;
    case 8:
        return 0x4000;
    case 9:
        return 0x1002;
    default:
        return 0;
    }
}

void c_game_user::update_markers(float t)
{
    if (!m_team || !m_opponent || !m_opponent->get_team() || !m_match)
        return;
    c_fb_field& field = m_match->field();
    // The direction serves as a goal index and must be 0 or 1. With 0, the selected player's
    // marker points at goal 1 while his side has the ball, and the opponent's marker points at
    // goal 0.
    const int direction = m_team->get_play_direction_at(t);
    auto goal_line = [&](int i) { return field.goal(i).line_y; };
    // This one id is looked up in both teams, and whichever finds a player has the ball, so ids
    // must not be shared between the teams. If neither finds one, the selected marker points at
    // the ball and the opponent marker is hidden.
    const int owner_id = m_match->ball().get_owner_at(t);
    c_fb_player* selected = get_selected_player(t);
    if (selected)
    {
        m_selected_marker.show();
        m_selected_marker.decal->move(selected->get_position_at(t), 1);
        if (m_team->get_player_by_id(owner_id))
            m_selected_pointer->set_target_point(NiPoint3(0.0f, goal_line(1 - direction), 0.0f));
        else
            m_selected_pointer->set_target_point(m_match->ball().get_position_at(t));
    }
    else
        m_selected_marker.hide();

    c_fb_player* opponent_holder = m_opponent->get_team()->get_player_by_id(owner_id);
    if (opponent_holder)
    {
        m_opponent_marker.show();
        m_opponent_marker.decal->move(opponent_holder->get_position_at(t), 1);
        m_opponent_pointer->set_target_point(NiPoint3(0.0f, goal_line(direction), 0.0f));
    }
    else
        m_opponent_marker.hide();

    const NiPoint3& p = m_command_point;
    // The bounds themselves count as inside, so a command exactly on the outer edge still shows
    // its marker.
    if (p.x >= field.outer_min_x && p.x <= field.outer_max_x && p.y >= field.outer_min_y && p.y <= field.outer_max_y)
    {
        m_run_marker.show();
        // Given anew each frame, because the selection can change and hiding the marker clears the
        // program's player.
        m_run_program->set_player(selected);
        m_run_marker.decal->move(p, 1);
    }
    else
        m_run_marker.hide();
    // Comes after the move above, so that a fade worked out here measures from this frame's
    // command point and not the last one.
    m_run_marker.decal->update(t);
    m_assist_marker.decal->update(t);
}
