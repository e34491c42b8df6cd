// c_game_user: the local user's side of a match. It knows the team this client controls, keeps
// that team's selected player valid, turns the user's keys and clicks into player commands that
// are written here and sent to the other client, dresses the ground markers (selected player,
// opponent with the ball, run destination, assist target), owns the pitch cursor and defines
// the input actions. The match reaches it as its user (fb_match_user).
#pragma once

#include "libs/client/match_app/user/c_game_user_cursor.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/match_engine/match/fb_match_outside.h"

class c_decal_pointto;
class c_decal_run_dest;
class c_fb_match;
class c_fb_player;
class c_fb_team;
class c_game_ground_decal;
class c_game_input_action;
class c_game_opponent;
class game_user_owner;

// Input action ids.
enum
{
    IA_CTRL = 1,
    IA_MARKER_MODE = 2,
    IA_PLAYER_PANEL = 3,
    IA_NEXT_CAMERA = 4,
    IA_NEAREST = 5,
    IA_SELECT_CURSOR = 6,
    IA_ACTION = 7,
    IA_SPECIAL = 8,
    IA_HUD_TOGGLE = 9,
    IA_QUIT = 10,
    IA_FIRST_CARD_KEY = 12,
    IA_KEEPER_KEY = 24,      // the key left of '1'
    IA_LAST_PLAYER_KEY = 35, // 24 + E selects team index min(E, 10)
};

class c_game_user : public c_xni_debug, public fb_match_user
{
public:
    c_game_user();
    ~c_game_user();

    int init(game_user_owner* owner, int team_index);
    int release(bool force);
    int reset();
    int stop();
    int define_keys();
    // The opponent whose team the markers watch (the game state's).
    void set_opponent(const c_game_opponent* opponent) { m_opponent = opponent; }

    c_fb_team* get_team_ptr() const { return m_team; }
    c_fb_match* get_match() const { return m_match; }
    int get_team_index() const { return m_team_index; }
    c_fb_player* get_player(int player_id) const;
    c_fb_player* get_selected_player(float t) const;
    int select_player(float t, int player_id);
    int set_team(int team_index);
    void clear_run_destination();
    void on_key_up(int character);

    int update(float t);
    void update_markers(float t);
    int process_action(float t);

    int get_action() const { return m_action; }
    int get_mode() const { return m_mode; }
    float get_keeper_key_time() const { return m_keeper_key_time; }
    void set_keeper_key_time(float t) { m_keeper_key_time = t; }
    const NiPoint3& get_command_point() const { return m_command_point; }
    c_game_user_cursor& cursor() { return m_cursor; }
    // The allowed cursor flags of an action mode.
    static int allowed_flags(int mode);

    // fb_match_user
    int get_team() const override { return m_team ? m_team_index : -1; }
    void set_action(int on) override;
    void set_mode(int mode) override { m_mode = mode; }
    void show_mouse_pointer() override { m_cursor.show_mouse_pointer(); }
    bool has_input_action(int id) const override;
    // The set pieces' automatic kick: the action gets a press, which the next frame's input
    // update takes as the user's own.
    bool trigger_input_action(int id, int flags) override;
    void mark_card_target(const void* card, c_fb_player& target, float inner, float outer) override;
    void unmark_card(const void* card) override;

private:
    struct marker
    {
        c_game_ground_decal* decal = nullptr;
        void show();
        void hide();
    };

    int fail_uninitialised(int line) const;
    // The action, special and pointer actions of the owner's input; false when one is missing.
    bool find_user_actions(CAppRCPtr<c_game_input_action>& action, CAppRCPtr<c_game_input_action>& special,
                           CAppRCPtr<c_game_input_action>& pointer) const;
    float period_duration() const;
    void select(float t, c_fb_player* player);
    int key_selection(float t);
    int keep_valid_selection(float t, int flags);
    int busy_check(float t, int flags);
    bool number_key_pass(float t, c_fb_player* own);
    void command_time(float t, float& T, float& lead);
    void free_kick(float t, float T, c_fb_player& g);
    NiPoint3 keeper_kick_point(float t, c_fb_player& keeper, const NiPoint3& point);
    bool open_play(float t) const;
    int init_markers();

    int m_action;
    game_user_owner* m_owner;
    c_fb_match* m_match;
    c_fb_team* m_team;
    int m_team_index;
    const c_game_opponent* m_opponent;
    NiPoint3 m_command_point;
    float m_last_command_lead;
    float m_last_command_time;
    int m_mode;
    marker m_selected_marker, m_run_marker, m_opponent_marker, m_assist_marker;
    c_decal_run_dest* m_run_program;
    c_decal_run_dest* m_assist_program;
    const void* m_marked_card; // the move card the assist-target marker shows, or none
    c_decal_pointto* m_selected_pointer;
    c_decal_pointto* m_opponent_pointer;
    c_game_user_cursor m_cursor;
    float m_keeper_key_time;
    int m_tab_mask;
};
