/*
 * Turns the pointer's window position and the allowed flags into a cursor state, a target player
 * or point, and a pointer picture. init fills one animation per state from kIcons; reset must
 * follow it, because only reset turns m_animate on and animate sets no picture without it. update
 * tests the ball first, then the footballers through point_at_player, then the pitch or, while the
 * user's team holds the ball, the goal through aim_at_goal. animate runs after the choice and
 * compares m_state with m_previous_state to see whether the picture must change. The owner is a
 * borrowed pointer, which release drops without deleting.
 */
#include "libs/client/match_app/user/c_game_user_cursor.h"

#include "libs/client/match_app/user/game_user_owner.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/match/c_fb_match.h"

#include "libs/foundation/system/QNVResult.h"

namespace
{
const int kMaxFrames = 60;
const float kIconRate = 12.0f;
const int kAssistCardType = 11;

struct icon
{
    const char* base; // numbered 0..4 when frames > 1
    int frames;
    float hot_x, hot_y;
};
// Indexed by cursor state, so the rows must stay in the order of the CURSOR_ values.
const icon kIcons[CURSOR_STATES] = {
    {"icon_invalid", 1, 0.0f, 0.0f},   {"icon_run", 1, 0.0f, 0.0f},        {"icon_select", 1, 0.0f, 0.0f},
    {"icon_pass", 5, 0.0f, 0.0f},      {"icon_shoot", 5, 16.0f, 31.0f},    {"icon_shootgoal", 5, 16.0f, 13.0f},
    {"icon_sniper", 5, 16.0f, 13.0f}, {"icon_custom_action", 1, 0.0f, 0.0f}, {"icon_run", 1, 0.0f, 0.0f},
};

// A single-frame icon uses its base name alone; otherwise the frame number is appended, so
// icon_pass with 5 frames gives icon_pass0.tga to icon_pass4.tga.
std::vector<std::string> icon_names(const icon& i)
{
    const std::string folder = "data\\game\\graphics\\";
    std::vector<std::string> names;
    if (i.frames == 1)
        names.push_back(folder + i.base + ".tga");
    else
        for (int n = 0; n < i.frames; ++n)
            names.push_back(folder + i.base + std::to_string(n) + ".tga");
    return names;
}

bool has(int flags, int bit)
{
    return (flags & bit) != 0;
}
} // namespace

// Replaces the previous frames. The result is 0 even when no picture was found, so the list can
// end up empty and animate has to check frame_count before using it.
int c_cursor_animation::set_frames(game_user_owner& owner, const std::vector<std::string>& names, float rate,
                                   float hot_x, float hot_y)
{
    m_frames.clear();
    // A rate of zero or less counts as 1, which keeps the division valid; 12 frames a second gives
    // about 0.083 s per frame.
    m_frame_time = 1.0f / (rate > 0.0f ? rate : 1.0f);
    m_hot_x = hot_x;
    m_hot_y = hot_y;
    for (size_t i = 0; i < names.size() && i < static_cast<size_t>(kMaxFrames); ++i)
    {
        if (names[i].empty())
            break;
        // A missing picture leaves no gap: the later ones move down one index, so the frame index
        // need not match the number in the file name.
        if (owner.has_pointer_image(names[i].c_str()))
            m_frames.push_back(names[i]);
    }
    state = 1;
    return 0;
}

void c_cursor_animation::clear()
{
    if (is_initialized())
        m_frames.clear();
}

c_game_user_cursor::c_game_user_cursor()
    : m_previous_state(9)
    , m_state(CURSOR_RUN)
    , m_owner(nullptr)
    , m_target_player(nullptr)
    , m_target_point(0.0f, 0.0f, 0.0f)
    , m_custom_mode(0)
    , m_animate(false)
    , m_frame_index(0)
    , m_next_frame_time(0.0f)
{
    m_debug.name = "c_game_user_cursor";
}

int c_game_user_cursor::init(game_user_owner* owner)
{
    // Forced, so that a repeated init drops the old frames and owner whatever the current state;
    // after a null owner the cursor stays released.
    release(true);
    if (!owner)
        return kFailure;
    m_owner = owner;
    for (int s = 0; s < CURSOR_STATES; ++s)
        if (m_animations[s].set_frames(*owner, icon_names(kIcons[s]), kIconRate, kIcons[s].hot_x, kIcons[s].hot_y) != 0)
        {
            m_debug.error_msg(" %s(%d) : error : unable to create the cursor animation frames\n", __FILE__, __LINE__);
            return kFailure;
        }
    m_debug.state = 1;
    return 0;
}

// Returns 0 when there was nothing to release and 1 when the frames and the owner were dropped.
int c_game_user_cursor::release(bool force)
{
    if (!force && !is_initialized())
        return 0;
    for (c_cursor_animation& a : m_animations)
        a.clear();
    m_owner = nullptr;
    m_debug.set_uninitialized();
    return 1;
}

int c_game_user_cursor::reset()
{
    if (!is_initialized())
    {
        m_debug.error_msg(" %s(%d) : error : game user action was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    m_frame_index = 0;
    m_next_frame_time = 0.0f;
    m_custom_mode = 0;
    // 9 equals no real state, so the animate call below sees a change and sets the run picture,
    // even though the index wraps back to 0 with a single frame.
    m_previous_state = 9;
    m_state = CURSOR_RUN;
    m_animate = true;
    animate(m_owner->game_time());
    return 0;
}

int c_game_user_cursor::stop()
{
    if (!is_initialized())
    {
        m_debug.error_msg(" %s(%d) : error : game user action was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    m_state = CURSOR_RUN;
    m_owner->set_default_pointer();
    return 0;
}

void c_game_user_cursor::hide_mouse_pointer()
{
    if (m_owner)
        m_owner->show_pointer(false);
}

void c_game_user_cursor::show_mouse_pointer()
{
    if (!m_owner)
        return;
    // The default arrow replaces whatever icon animate had set.
    m_owner->set_default_pointer();
    m_owner->show_pointer(true);
}

// The mode is stored even without names or an owner; a null list therefore changes the mode alone
// and keeps the frames already in the CURSOR_CUSTOM slot.
int c_game_user_cursor::set_custom_animation(const std::vector<std::string>* names, float rate, int custom_mode)
{
    m_custom_mode = custom_mode;
    if (names && m_owner)
        m_animations[CURSOR_CUSTOM].set_frames(*m_owner, *names, rate, 0.0f, 0.0f);
    return 0;
}

// Returns the first footballer hit in index order, not the one nearest the camera, with the user's
// own team tested before the opponents. Index 0, the keeper, is not tested in either team.
c_fb_player* c_game_user_cursor::point_at_player(float t, c_fb_team* team, c_fb_team* other, c_fb_player* selected,
                                                 bool own, int flags, int x, int y)
{
    (void)t;
    if (!team)
    {
        m_debug.error_msg(" %s(%d) : error : team ==NULL \n", __FILE__, __LINE__);
        return nullptr;
    }
    for (int i = 1; i <= 10; ++i)
    {
        c_fb_player* p = team->get_player(i);
        // A hit on the selected player ends the search with no target, so an opponent behind him
        // is not picked.
        if (p && m_owner->ray_hits_player(*p, x, y))
            return p == selected ? nullptr : p;
    }
    // While the user's team has the ball, opponents are looked at only with CF_OPPONENTS; without
    // the ball they are tested whatever the flag.
    if (!has(flags, CF_OPPONENTS) && own)
        return nullptr;
    if (!other)
    {
        m_debug.error_msg(" %s(%d) : error : no other_team for id (%d)\n", __FILE__, __LINE__, team->get_index());
        return nullptr;
    }
    for (int i = 1; i <= 10; ++i)
    {
        c_fb_player* p = other->get_player(i);
        if (p && m_owner->ray_hits_player(*p, x, y))
            return p;
    }
    return nullptr;
}

int c_game_user_cursor::update(float t, c_fb_team* team, c_fb_team* other_team, c_game_input_action& select,
                               c_game_input_action& action, c_game_input_action& special, int flags)
{
    // Saved before the new choice, since animate compares the two states to detect a change.
    m_previous_state = m_state;
    float fx, fy;
    select.get_screen_position(fx, fy);
    const int x = static_cast<int>(fx), y = static_cast<int>(fy);
    if (!is_initialized())
    {
        m_debug.error_msg(" %s(%d) : error : game user action was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    // A null team gives a null selected player, so the check below covers both; on failure the
    // state and target of the last update remain.
    c_fb_player* selected = team ? team->get_player_by_id(team->get_selected_player_at(t)) : nullptr;
    c_fb_match* match = m_owner->user_match();
    if (!selected || !match)
    {
        m_debug.error_msg(" %s(%d) : error : invalid active team given\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (has(flags, CF_NONE))
    {
        m_target_player = nullptr;
        m_state = CURSOR_NO_ACTION;
        return 0;
    }
    const int owner_id = match->ball().get_owner_at(t);
    // Null when the ball is free or an opponent has it; the choices below use it as "our team has
    // the ball".
    c_fb_player* own = team->get_player_by_id(owner_id);

    if (!own && m_owner->ray_hits_ball(x, y))
    {
        m_target_point = NiPoint3(0.0f, 0.0f, 0.0f);
        m_target_player = nullptr;
        m_state = CURSOR_RUN;
        return 0;
    }

    m_target_player = point_at_player(t, team, other_team, selected, own != nullptr, flags, x, y);
    // The lookup by id in the user's own team tells a team-mate from an opponent, as
    // point_at_player can return either.
    if (m_target_player && team->get_player_by_id(m_target_player->get_id()) == m_target_player)
    {
        if (m_custom_mode == 1)
            m_state = has(flags, CF_CUSTOM) ? CURSOR_CUSTOM : CURSOR_NOTHING;
        else if (own)
            m_state = has(flags, CF_PASS) ? CURSOR_PASS : CURSOR_NOTHING;
        else
            m_state = has(flags, CF_SELECT) ? CURSOR_SELECT : CURSOR_NOTHING;
    }
    else if (m_target_player)
    {
        // CF_OPPONENTS lets an opponent be hit but makes the click do nothing. The branches after
        // it are reached only without the ball, because point_at_player skips opponents otherwise.
        if (has(flags, CF_OPPONENTS))
            m_state = CURSOR_NOTHING;
        else if (m_custom_mode == 2)
            m_state = has(flags, CF_CUSTOM) ? CURSOR_CUSTOM : CURSOR_NOTHING;
        else
            m_state = has(flags, CF_RUN) ? CURSOR_RUN : CURSOR_NOTHING;
    }
    else if (!own)
    {
        m_target_point = m_owner->screen_to_pitch(x, y, false);
        m_state = has(flags, CF_RUN) ? CURSOR_RUN : CURSOR_NOTHING;
    }
    else
        aim_at_goal(t, *team, *selected, flags, x, y, special);

    // Releasing the right button over a valid target acts this frame.
    if (special.was_released() && m_state != CURSOR_NOTHING)
        action.add_state(IA_STATE_PRESSED | IA_STATE_RELEASED);
    // Runs after the state is settled, so the picture belongs to this update's choice.
    animate(m_owner->game_time());
    return 0;
}

// Intersects the pointer's ray with the vertical plane of a goal line. A hit between the posts is
// a goal shot, a hit beside or above them a shot past the goal, and the rest falls back to a point
// on the pitch.
void c_game_user_cursor::aim_at_goal(float t, c_fb_team& team, c_fb_player& selected, int flags, int x, int y,
                                     const c_game_input_action& special)
{
    (void)team;
    c_fb_match& match = *m_owner->user_match();
    const NiPoint3 d = m_owner->screen_to_direction(x, y);
    // The sign of the ray's y picks the goal on the side the user looks towards.
    c_fb_goal& goal = match.field().goal(d.y >= 0.0f ? 0 : 1);
    const NiPoint3 c = m_owner->camera_position();
    const float s = d.y != 0.0f ? (goal.line_y - c.y) / d.y : 0.0f;
    if (d.y != 0.0f && s != 0.0f)
    {
        const NiPoint3 q = c + d * s;
        // The goal's two x values may come in either order, so they are sorted before the range
        // test.
        const float left = goal.left_x < goal.right_x ? goal.left_x : goal.right_x;
        const float right = goal.left_x < goal.right_x ? goal.right_x : goal.left_x;
        if (q.z >= 0.0f && q.z <= goal.height && q.x >= left && q.x <= right)
        {
            m_target_point = q;
            if (m_custom_mode == 3)
                m_state = has(flags, CF_SHOOT_GOAL) ? CURSOR_CUSTOM : CURSOR_NOTHING;
            else
            {
                if (has(flags, CF_SHOOT_GOAL))
                    m_state = selected.has_condition_at(t, COND_BOOST_SNIPER) ? CURSOR_SHOOT_SNIPER
                                                                              : CURSOR_SHOOT_GOAL;
                else
                    m_state = CURSOR_NOTHING;
                // A card of kAssistCardType in state 1 or 2 overrides the goal shot just chosen.
                // The list searched depends on whether the selected player holds the ball at t.
                if (has(flags, CF_SHOOT_GOAL))
                {
                    const bool holds = match.ball().get_owner_at(t) == selected.get_id();
                    const auto& cards = holds ? selected.get_attack_moves() : selected.get_defense_moves();
                    for (const auto& card : cards)
                        if (card && (card->get_state() == 1 || card->get_state() == 2) && card->get_card() &&
                            card->get_card()->type == kAssistCardType)
                            m_state = CURSOR_NOTHING;
                }
            }
            return;
        }
        // The height has no upper limit here, so a point over the bar counts too; s must stay
        // below 50 in units of the direction's length.
        if (q.z >= 0.0f && q.x >= match.field().min_x && q.x <= match.field().max_x && s < 50.0f)
        {
            m_target_point = q;
            m_state = has(flags, CF_SHOOT_BESIDE) ? CURSOR_SHOOT_POINT : CURSOR_NOTHING;
            return;
        }
        m_target_point = m_owner->screen_to_pitch(x, y, true);
        m_target_point.z = 0.0f;
    }
    // The pitch and beside flags allow a shot without the special button; otherwise that button
    // decides between a shot and a run.
    if (has(flags, CF_SHOOT_PITCH) || has(flags, CF_SHOOT_BESIDE))
        m_state = CURSOR_SHOOT_POINT;
    else if (special.get_state() & (IA_STATE_PRESSED | IA_STATE_RELEASED | IA_STATE_HELD))
        m_state = has(flags, CF_SHOOT_SPECIAL) ? CURSOR_SHOOT_POINT : CURSOR_NOTHING;
    else
        m_state = has(flags, CF_RUN) ? CURSOR_RUN : CURSOR_NOTHING;
}

// Advances at most one frame per call and sends the picture to the owner only when the state or
// the frame has changed.
void c_game_user_cursor::animate(float time)
{
    if (!m_owner)
    {
        m_debug.error_msg(" %s(%d) : application was not initialized \n", __FILE__, __LINE__);
        return;
    }
    // set_state accepts any number, so a state outside the table uses the animation of state 0.
    const c_cursor_animation& a = m_animations[m_state >= 0 && m_state < CURSOR_STATES ? m_state : 0];
    // After a state change -1 differs from any index, which forces the new picture out even when
    // the frame number is the same.
    const int remembered = m_state == m_previous_state ? m_frame_index : -1;
    if (time - m_next_frame_time >= 0.0f && m_animate)
    {
        ++m_frame_index;
        m_next_frame_time += a.frame_time();
    }
    // Wraps the index, 5 back to 0 with five frames, and also brings it into range when the new
    // state has fewer frames than the last. It must come before a.frame().
    if (a.frame_count() > 0)
        m_frame_index %= a.frame_count();
    if (m_frame_index != remembered && m_animate && a.frame_count() > 0)
        m_owner->set_pointer_image(a.frame(m_frame_index).c_str(), a.hot_x(), a.hot_y());
}
