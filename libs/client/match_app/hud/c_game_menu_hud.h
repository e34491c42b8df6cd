// c_game_menu_hud: the overlay of a match ("data\game\menu_hud.cml"): clock, teams, the match
// state's caption or picture, penalty marks, the steered player's panel and move cards, the
// coach and medic cards, the markers above the footballers, the substitution window, the end
// result with the statistics, and the animated cards of both sides. It reads the match at the
// clock's time, plays cards and substitutions through the engine, and counts the statistics
// it observes into the game state's record.
#pragma once

#include "libs/client/match_app/hud/c_menu_cards_hud.h"
#include "libs/client/menus/c_ctrl_window.h"

#include "libs/engine/core/math/NiColor.h"

#include <unordered_map>
#include <vector>

class c_ctrl_checkbox;
class c_ctrl_image;
class c_ctrl_text;
class c_ctrl_textbox;
class c_fb_player;
class c_fb_player_card;
class c_fb_team;
class c_fb_team_card;
class c_fb_match;
class c_game_input_action;
struct hud_card_rules;
class c_game_statistics;
class game_hud_owner;

// "%.2d:%.2d" of whole minutes and seconds, "--:--" for a negative value.
QNVString format_match_time(float seconds);
// The five stars of a rating: 2 full, 1 half, 0 empty.
void hud_rating_stars(float rating, int stars[5]);

class c_game_menu_hud : public c_ctrl_window
{
public:
    c_game_menu_hud();
    ~c_game_menu_hud() override;

    int init_window(c_m3d_state* state, int unused, int x, int y, int width, int height) override;
    bool release(bool force) override;
    void open() override;
    void close(bool animate) override;
    void update(int elapsed_ms) override;
    void on_click(c_control* control) override;

    // Displays.
    void hide_all();
    void update_clock(float t);
    void show_timer(bool show);
    void show_halves(float t, bool show);
    void show_state(float t, bool show);
    void show_teams(float t, bool show);
    void set_team_badges();
    void show_penalty_marks(bool show);
    void clear_penalty_marks();
    void record_penalty_kick(int result, int team_index);
    void show_turn_boxes(bool show);
    void show_offence_card(bool show, int card);
    void reset_commentary();

    // Cards.
    bool can_play_card(float t, int card_id, c_fb_player* player);
    bool can_substitute(float t);
    void update_move_cards(float t, bool incremental);
    void update_team_cards(float t, bool incremental, int kind);
    void play_move_card(float t, int slot);
    void play_team_card(float t, int slot, int kind);
    void set_steered_player(float t, c_fb_player* player);
    bool tick(float t);

    // Players.
    void update_markers(float t);
    void hide_markers();
    void update_player_panel(c_control* group, float t, bool incremental, c_fb_player* player);
    void fill_property_row(c_control* row, float base, float bonus);
    void show_action_player(bool show);
    int player_condition(float t, c_fb_player& player);

    // A coach or medic card (or a substitution) written for the team of that index: animated.
    void on_team_card(int card_id, int team_index, int first_id, int second_id);

    // Statistics, end result, substitution.
    void count_ball_gain(int player_id);
    void count_corner(int player_id);
    void count_free_kick(int player_id);
    void count_penalty(int player_id);
    void add_goal_event(float t, int team_index, int scorer_id);
    void add_card_event(float t, int player_id, int kind);
    void show_end_result(float t, bool show);
    void show_substitution(float t, bool open);
    void show_toggle_panel(float t, bool show);
    void open_substitution(float t, c_fb_player* player);
    void choose_field_player(float t, int slot);
    void substitute(float t, int reserve);
    bool substitution_keys(float t);
    void update_substitution_button(float t);
    void set_reserve(int index, bool present);

    c_control* control(int id) const { return const_cast<c_game_menu_hud*>(this)->find_control(id, true); }
    c_fb_player* steered_player() const { return m_steered; }
    bool substitution_open() const { return m_substitution_open; }
    int marker_mode() const { return m_marker_mode; }
    c_menu_cards_hud& cards_hud() { return m_cards_hud; }
    const std::vector<QNVString>& team_names() const { return m_team_names; }

private:
    // Each match state's steps (hud_states.cpp).
    friend struct hud_state_steps;

    bool bind_hud(int& line);
    void log_end_result(const int score[2], int own_index, int other_index);
    c_ctrl_text* text(int id) const;
    c_ctrl_image* image(int id) const;
    void set_image(int id, const QNVString& file);
    void set_image(c_ctrl_image* target, const QNVString& file);
    QNVString ingame_text(const char* key);
    c_fb_team* side_team(int side);
    c_fb_player* player_by_id(int id);
    void run_state(float t, int s, bool entering);
    // The card rules of the match state at t (hud_states.cpp).
    const hud_card_rules& card_rules_at(float t) const;
    void show_groups(bool show);
    void show_picture(const char* file, int width, int top, int height);
    void observe_card_events(float t);
    void overlay_keys();
    void fetch_card_keys();
    void release_card_keys();
    void fill_player_header(c_control* header, c_fb_player& player);
    void fill_stars(c_control* group, c_fb_player& player, int first_child);
    const std::vector<CAppRCPtr<c_fb_player_card>>* move_cards(float t) const;

    game_hud_owner* m_owner;
    c_fb_match* m_match;
    c_menu_cards_hud m_cards_hud;
    int m_last_ball_owner;
    int m_penalty_counter;
    int m_not_ball_owner;
    bool m_panel_dirty[9];
    float m_panel_effects[8];
    c_fb_player* m_steered;
    bool m_substitution_open;
    bool m_force_refresh;
    float m_play_start;
    float m_toggle_time;
    float m_tick_interval;
    float m_next_tick;
    int m_tick_frame;
    int m_marker_mode;
    int m_panel_hidden;
    CAppRCPtr<c_game_input_action> m_card_keys[12];
    std::vector<QNVString> m_team_names;
    bool m_disable_overlay;
    int m_last_state;
    int m_seen_events;
    float m_now;
    // The kind (0 empty, 1 half, 2 full) each star image shows, by image.
    std::unordered_map<const c_control*, int> m_star_kinds;
};
