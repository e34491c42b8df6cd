// c_fb_team: one side of a match: fourteen footballers in slots (0-10 on the field, slot 0
// the keeper, 11-13 the reserves), the team-wide quantities that change during a match on
// timelines (sector, possession, direction, formation, score, selected player, line-up
// state, team card commands, intimidation), the substitutions, and where its players stand
// for a kick-off and at the side line.
#pragma once

#include "libs/match_engine/player/c_fb_team_card.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_team_match.h"
#include "libs/match_engine/timeline/c_game_var.h"

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"

#include <utility>
#include <vector>

class c_account_data;
class kf_cmd_t;
struct c_tactic;

// Line-up states of a side.
enum
{
    TEAM_STATE_START = 50,
    TEAM_STATE_FORMATION = 100,
    TEAM_STATE_SIDELINE = 102,
    TEAM_STATE_PLAY_OTHER = 200,
    TEAM_STATE_PLAY_USER = 300,
};

// find_nearest_player / find_nearest_to_formation flags.
enum
{
    FB_NEAREST_WITH_KEEPER = 1,
    FB_NEAREST_SECOND = 2,
    FB_NEAREST_THIRD = 4,
    FB_NEAREST_FOURTH = 8,
};

class c_fb_team : public c_xni_debug
{
public:
    static const int kFieldSlots = 11;
    static const int kSlots = 14;

    c_fb_team();
    virtual ~c_fb_team();
    c_fb_team(const c_fb_team&) = delete;
    c_fb_team& operator=(const c_fb_team&) = delete;

    // Player k takes footballer k of the fourteen consecutive ones given (none: no footballers).
    int init(fb_team_match* match, int team_index, c_game_player_core* first_footballer);
    virtual int release();
    int start(float t);
    int stop();
    int reset();
    virtual int update(float t);

    fb_team_match* get_match() const { return m_match; }
    int get_index() const { return m_team_index; }
    fb_player_network* get_network() const;

    // Timelines.
    int get_sector_at(float t);
    int set_sector(float start, float duration, int sector, bool update_cache);
    // Drops the sectors play wrote ahead for after t, once play stops at t.
    void cancel_sectors_after(float t);
    int mark_sector_handled(float t);
    int is_sector_handled(float t);
    int get_tactic_at(float t);
    int set_tactic(float start, float duration, int index);
    int get_score_at(float t);
    int set_score(float start, float duration, int goals);
    int get_play_mode_at(float t);
    int set_play_mode(float start, float duration, int mode);
    int get_play_direction_at(float t);
    int set_play_direction(float start, float duration, int direction);
    int get_selected_player_at(float t);
    int set_selected_player(float start, float duration, int player_id);
    int get_state_at(float t);
    int set_state(float start, float duration, int value);
    int set_intimidation(float start, float duration);
    bool is_intimidated_at(float t);
    void set_kit_variant(int value) { m_kit_variant = value; }
    int get_kit_variant() const { return m_kit_variant; }

    // Players.
    c_fb_player* get_player(int index);
    c_fb_player* get_reserve(int index);
    int find_player_index(int player_id);
    c_fb_player* get_player_by_id(int player_id);
    c_fb_player* find_reserve(int player_id);
    int get_reserve_slot(int player_id);
    int remove_player(int player_id);
    c_fb_player* find_nearest_player(float t, const NiPoint3& point, int flags);
    c_fb_player* find_nearest_to_formation(const NiPoint3& point, int flags);
    // The same in the formation for the sector given, not the side's current one.
    c_fb_player* find_nearest_to_sector_formation(int sector, const NiPoint3& point, int flags);
    NiPoint3 get_formation_position(int player_index, int sector);
    NiPoint3 get_formation_position_now(int player_index);
    NiPoint3 refresh_and_get_formation_position(float t, int player_index);
    NiPoint3 get_lineup_point(int player_index);
    bool substitute(float t, int outgoing_id, int incoming_id);
    // The ball joined a player at t: each field player's commands after t that ran read it free
    // and run again (on the client that does not steer him).
    void run_again_after_ball_joined(float t);

    // The club behind the side: its line-up follows substitutions, its formation sets up the
    // substitutes. Not owned.
    void set_club(c_account_data* club, const c_tactic* tactic);
    c_account_data* get_club() const { return m_club; }
    const c_tactic* get_club_tactic() const { return m_club_tactic; }
    int get_substitutions_left() const { return m_substitutions_left; }
    void set_substitutions_left(int count) { m_substitutions_left = count < 0 ? 0 : count; }
    int use_substitution();
    void set_substitute_bonus_pending(bool pending) { m_substitute_bonus_pending = pending ? 1 : 0; }
    bool substitute_bonus_pending() const { return m_substitute_bonus_pending != 0; }
    int get_shootout_goals() const { return m_shootout_goals; }
    void add_shootout_goals(int goals) { m_shootout_goals += goals; }

    // Team card commands: coach and medic cards and substitutions, on both clients.
    int AddCardCommand(float t, int card_id, int team_index, int first_id, int second_id, bool quiet,
                       bool send);
    c_game_var& card_command_timeline() { return m_kfv_cmd_card; }
    // For a reader of the whole state (a state hash): the side's timelines with their names.
    std::vector<std::pair<const char*, c_game_var*>> named_timelines()
    {
        return {{"sector", &m_kfv_sector},
                {"play mode", &m_kfv_play_mode},
                {"direction", &m_kfv_play_direction},
                {"tactic", &m_kfv_tactic},
                {"score", &m_kfv_score},
                {"selected", &m_kfv_selected},
                {"state", &m_kfv_state},
                {"intimidation", &m_kfv_intimidation}};
    }
    // The club's coach and medic cards in this match (entries may be empty): a card number
    // below 1 appends an empty entry, else the match's card bound to this side with 1 use (coach)
    // or the count (medic). Answers the number of non-empty coach entries.
    int add_coach_card(int coach_number);
    int add_medic_card(int medic_number, int count);
    void release_team_cards();
    const std::vector<CAppRCPtr<c_fb_team_card>>& get_coach_cards() const { return m_coach_cards; }
    const std::vector<CAppRCPtr<c_fb_team_card>>& get_medic_cards() const { return m_medic_cards; }
    // The first own team card with that card id, coach cards first; none when absent.
    CAppRCPtr<c_fb_team_card> find_team_card(int card_id) const;
    // Writes again the conditions of this side's cards that ran for a time after t, which the
    // players' clearing at a stop from t deleted.
    int restore_card_conditions_after(float t);

    QNVString club_name;
    short club_class;
    int club_type;

private:
    int add_state(c_game_var& timeline, float start, float duration, int value);
    int state_value_at(c_game_var& timeline, float t, int none_value);
    void refresh_caches(float t);
    int process_card_command(float t);
    c_fb_player* find_nearest(float t, const NiPoint3& point, int flags, bool formation, int sector);
    int squad_id_of(int player_id);

    fb_team_match* m_match; // not owned
    c_game_var m_kfv_sector;
    c_game_var m_kfv_play_mode;
    c_game_var m_kfv_play_direction;
    c_game_var m_kfv_tactic;
    c_game_var m_kfv_score;
    c_game_var m_kfv_selected;
    c_game_var m_kfv_state;
    c_game_var m_kfv_cmd_card;
    c_game_var m_kfv_intimidation;
    int m_sector;
    int m_team_index;
    int m_selected_player;
    int m_play_mode;
    int m_play_direction;
    int m_tactic;
    int m_score;
    int m_state;
    int m_shootout_goals;
    int m_kit_variant;
    int m_substitutions_left;
    int m_substitute_bonus_pending;
    float m_last_refresh_time;
    c_account_data* m_club;        // not owned
    const c_tactic* m_club_tactic; // not owned
    std::vector<CAppRCPtr<c_fb_team_card>> m_coach_cards;
    std::vector<CAppRCPtr<c_fb_team_card>> m_medic_cards;
    c_fb_player m_players[kSlots];
    c_fb_player* m_slots[kSlots];
};
