// c_game_user_cursor: the local user's pointer over the pitch. Each frame it looks at what lies
// under the pointer (a team-mate, an opponent, the ball, the goal mouth, the pitch), decides
// which action a click would start within the allowed flags, keeps the target player or point
// for the user's action, and shows the action as an animated pointer icon.
#pragma once

#include "libs/client/match_app/input/c_game_input_action.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

#include <string>
#include <vector>

class c_fb_player;
class c_fb_team;
class game_user_owner;

// Cursor states: what a click does.
enum
{
    CURSOR_NOTHING = 0,
    CURSOR_RUN = 1,
    CURSOR_SELECT = 2,
    CURSOR_PASS = 3,
    CURSOR_SHOOT_POINT = 4,
    CURSOR_SHOOT_GOAL = 5,
    CURSOR_SHOOT_SNIPER = 6,
    CURSOR_CUSTOM = 7,
    CURSOR_NO_ACTION = 8,
    CURSOR_STATES = 9,
};

// Allowed-action flags.
enum
{
    CF_RUN = 0x0001,
    CF_SELECT = 0x0002,
    CF_PASS = 0x0010,
    CF_SHOOT_SPECIAL = 0x0020,
    CF_SHOOT_GOAL = 0x0080,
    CF_SHOOT_BESIDE = 0x0400,
    CF_SHOOT_PITCH = 0x0800,
    CF_CUSTOM = 0x1000,
    CF_OPPONENTS = 0x2000,
    CF_NONE = 0x4000,
};

// The frames of one cursor state: picture names the owner's pool gives, the frame time and the
// hot spot.
class c_cursor_animation : public c_xni_debug
{
public:
    c_cursor_animation() { name = "c_cursor_animation"; }
    // At most 60 names, up to the first empty one; a picture the owner lacks is left out.
    int set_frames(game_user_owner& owner, const std::vector<std::string>& names, float rate, float hot_x,
                   float hot_y);
    void clear();
    int frame_count() const { return static_cast<int>(m_frames.size()); }
    const std::string& frame(int index) const { return m_frames[index]; }
    float frame_time() const { return m_frame_time; }
    float hot_x() const { return m_hot_x; }
    float hot_y() const { return m_hot_y; }

private:
    std::vector<std::string> m_frames;
    float m_frame_time = 1.0f;
    float m_hot_x = 0.0f, m_hot_y = 0.0f;
};

class c_game_user_cursor
{
public:
    c_game_user_cursor();
    virtual ~c_game_user_cursor() {}

    int init(game_user_owner* owner);
    int release(bool force);
    int reset();
    int stop();
    void hide_mouse_pointer();
    void show_mouse_pointer();
    // The HUD's card actions: custom mode 1 team-mates, 2 opponents, 3 the goal; 0 ends it.
    int set_custom_animation(const std::vector<std::string>* names, float rate, int custom_mode);
    // The frame's choice for the user's team at t with the allowed flags.
    int update(float t, c_fb_team* team, c_fb_team* other_team, c_game_input_action& select,
               c_game_input_action& action, c_game_input_action& special, int flags);

    int get_state() const { return m_state; }
    int get_previous_state() const { return m_previous_state; }
    void set_state(int state) { m_state = state; }
    c_fb_player* get_target_player() const { return m_target_player; }
    void set_target_player(c_fb_player* player) { m_target_player = player; }
    const NiPoint3& get_target_point() const { return m_target_point; }
    int get_custom_mode() const { return m_custom_mode; }
    int get_frame_index() const { return m_frame_index; }
    bool is_initialized() const { return m_debug.is_initialized(); }
    const c_cursor_animation& animation(int state) const { return m_animations[state]; }

private:
    c_fb_player* point_at_player(float t, c_fb_team* team, c_fb_team* other, c_fb_player* selected, bool own,
                                 int flags, int x, int y);
    void aim_at_goal(float t, c_fb_team& team, c_fb_player& selected, int flags, int x, int y,
                     const c_game_input_action& special);
    void animate(float time);

    c_xni_debug m_debug;
    c_cursor_animation m_animations[CURSOR_STATES];
    int m_previous_state;
    int m_state;
    game_user_owner* m_owner;
    c_fb_player* m_target_player;
    NiPoint3 m_target_point;
    int m_custom_mode;
    bool m_animate;
    int m_frame_index;
    float m_next_frame_time;
};
