// c_fb_player: one footballer of a match side as the match engine sees it: identity, nine
// properties (base, bonus and a timeline of additive effects), fourteen condition timelines,
// the duel state, the bonus display and the command timelines. Where it stands and which way
// it faces lives on its footballer's timelines (c_game_player_core), which it writes.
#pragma once

#include "libs/match_engine/player/c_fb_player_card.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/player/fb_effect_journal.h"
#include "libs/match_engine/player/fb_player_ai.h"
#include "libs/match_engine/player/fb_player_network.h"
#include "libs/match_engine/player/kf_player_cmd.h"
#include "libs/match_engine/timeline/c_game_var.h"

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"

#include <memory>
#include <vector>

class c_fb_team;
class c_squad_player;
class fb_match_context;
class fb_team_match;
struct c_tactic;

enum fb_player_property
{
    PROP_SPEED = 0,
    PROP_ATTACK,
    PROP_DEFENSE,
    PROP_STAMINA,
    PROP_STEALTH,
    PROP_SHOOT,
    PROP_ACCURACY,
    PROP_STUN_RESIST,
    PROP_VORM,
    PROP_COUNT
};

enum fb_player_condition
{
    COND_NONE = 0,
    COND_CONFUSED,
    COND_STUNNED,
    COND_KO,
    COND_BOOST_SPEED,
    COND_BOOST_ATTACK,
    COND_BOOST_DEFENSE,
    COND_BOOST_STAMINA,
    COND_BOOST_STEALTH,
    COND_BOOST_SHOOT,
    COND_BOOST_ACCURACY,
    COND_BOOST_STUN_RESIST,
    COND_BOOST_SNIPER,
    COND_BOOST_MANDEKKER,
    COND_COUNT,
    COND_ALL = COND_COUNT // clear_condition: every condition
};

// Timeline names of the properties and conditions; "" for other indices.
const char* fb_property_name(int property);
const char* fb_condition_name(int condition);
// Position code for a card definition's position text: "A" 3, "K" 0, "M" 2, "V" 1 by its
// first letter in any case; any other text leaves the code.
int fb_position_from_letter(const char* position_text, int current);

class c_fb_player : public c_xni_debug
{
public:
    c_fb_player();
    c_fb_player(const c_fb_player&) = delete;
    c_fb_player& operator=(const c_fb_player&) = delete;

    // Takes the next player id of the match's context, sets up the timelines and draws default
    // properties from the match's generator; 10000 for a side without match. The side's
    // network decides which players this client may send for.
    int init(c_fb_team* team, c_game_player_core* gfx_node);
    // A player without side (tools and tests), in the given context: commands go to the given
    // network face, none writes no command; defaults are zero until set.
    int init(fb_match_context& context, fb_player_network* network, c_game_player_core* gfx_node);
    int release();
    // Defaults until a squad record arrives, drawn from the match's generator.
    int set_random_properties();
    // Identity, properties and tiredness over two periods from a squad record playing in the
    // given formation; properties scaled by the factor; his attack and defence move cards (one
    // object for a card in both lists).
    int setup_from_squad(c_squad_player* record, const c_tactic* lineup, float factor);
    // The properties step of setup_from_squad alone (substitutions).
    int setup_properties_from_squad(c_squad_player* record, const c_tactic* lineup, float factor);
    // 1 keeper AI, 2 field-player AI, anything else none; made by the match.
    int set_ai(int kind);
    fb_player_ai* get_ai() const { return m_ai.get(); }
    int get_ai_kind() const { return m_ai_kind; }
    int start(float t);
    int stop();
    int reset_at(float t);

    int get_id() const { return m_id; }
    int get_squad_id() const { return m_squad_id; }
    int get_position_code() const { return m_position; }
    int get_card_type() const { return m_card_type; }
    const QNVString& get_name() const { return m_player_name; }
    c_squad_player* get_squad() const { return m_squad; }
    int get_player_card_id() const;
    c_fb_team* get_team() const { return m_team; }
    fb_team_match* get_match() const;
    // The context of the last init (it outlives the player).
    fb_match_context& context() const { return *m_context; }
    int get_marked_id() const { return m_marked_id; }
    void set_marked_id(int id) { m_marked_id = id; }
    float get_last_command_time() const { return m_last_command_time; }
    bool is_started() const { return m_started != 0; }
    c_game_player_core* get_gfx_node() const { return m_gfx_node; }
    int get_offence_count() const { return m_offence_count; }
    // A yellow card counts 1, a red card 2; above 1 the player is sent off.
    void add_offence_count(int count) { m_offence_count += count; }
    // Stealth, shot, speed, defence and attack now, with the stamina at set-up, averaged.
    float get_overall_rating();
    bool is_out_of_form() const { return m_base[PROP_VORM] < 70.0f; }

    // Position and facing, through the footballer's timelines.
    NiPoint3 get_position_at(float t);
    NiPoint3 get_target_position_at(float t);
    float get_rotation_at(float t);
    NiPoint3 get_facing_vector_at(float t);

    // Properties: effect + bonus + base; all but stamina and form scale with stamina.
    float get_property_at(float t, int property);
    // A keeper's steal adds this much to his attack while it runs, at most its own length.
    static constexpr float kStealAttackBoost = 50.0f;
    float steal_boost_at(float t);
    float get_base_property(int property) const;
    float get_bonus_property(int property) const;
    // Adds to the base, held within 0..100; returns v.
    float add_base_property(int property, float v);
    float get_property_effect_at(float t, int property);
    // Adds a ramp from `from` at t to `to` at t + duration on top of the effects there.
    int add_property_effect(float t, int property, float duration, float from, float to);
    float get_speed_at(float t) { return get_property_at(t, PROP_SPEED); }
    float get_attack_at(float t) { return get_property_at(t, PROP_ATTACK); }
    float get_defense_at(float t) { return get_property_at(t, PROP_DEFENSE); }
    float get_stealth_at(float t) { return get_property_at(t, PROP_STEALTH); }
    float get_accuracy_at(float t) { return get_property_at(t, PROP_ACCURACY); }
    float get_stun_resist_at(float t) { return get_property_at(t, PROP_STUN_RESIST); }
    float get_shoot_at(float t) { return get_property_at(t, PROP_SHOOT); }
    float get_stamina_at(float t) { return get_property_at(t, PROP_STAMINA); }
    int add_stamina_effect(float t, float duration, float from, float to)
    {
        return add_property_effect(t, PROP_STAMINA, duration, from, to);
    }
    float get_run_speed_at(float t, float factor = 1.0f);

    int set_conditions(float t, float duration, int condition);
    int clear_condition(float t, int condition);
    bool has_condition_at(float t, int condition);
    int add_conflict_state(float t, float duration, int value);
    int get_conflict_state_at(float t);
    int set_bonus_state(float t, float duration, int value);
    // The match trimmed its history before t: the undo of plays makes the trim again in turn.
    void note_trim(float t) { m_effect_journal.note({EFFECT_TRIM, t, 0.0f, 0, 0.0f, 0.0f}); }
    // Before the match trims its history before t: whether the player stands after the command
    // that ended last before t, read while the conditions at its end are still there.
    void keep_stand_before_trim(float t);
    // The effect writes of a state's entry at t (clearing the conditions), until the end: taken
    // out again when a state from before t takes its place.
    void begin_state_entry(float t, int state);
    void end_state_entry();

    // Commands. A command sent for a player this client does not own is refused before
    // anything is written or deleted.
    int add_command(int id, float start, float end, float facing, const NiPoint3& from, const NiPoint3& to,
                    bool send);
    int insert_command(int id, float start, float end, float facing, const NiPoint3& from, const NiPoint3& to,
                       bool send);
    int add_targeted_command(int id, float start, float end, float facing, const NiPoint3& from,
                             const NiPoint3& to, float value, bool send);
    // Marks the command starting at start as travelled: it was written from a message.
    void mark_received_command(float start);
    // A command a card or duel result starts on this player, written on each client (not sent)
    // and marked as such an effect; the commands that travelled for after it stay.
    int add_effect_command(int id, float start, float end, float facing, const NiPoint3& from,
                           const NiPoint3& to);
    // Writes the effect this client wrote from `from` again over [start, end), from `at` to `to`,
    // with the condition it set from its start (none: COND_NONE): what it was read from changed
    // since (a command that travelled for an earlier time arrived). The commands that travelled
    // and the other effects stay; what this client wrote after the effect goes. False (nothing
    // changed) when no effect starts there.
    bool move_effect(float from, float start, float end, float facing, const NiPoint3& at, const NiPoint3& to,
                     int condition);
    // Whether t falls within a card's or duel result's effect on this player. A travelling
    // command for such a time is refused, sent or received: the effect's write deleted it on a
    // client that held it first, so one written after the effect goes too, on both clients.
    bool starts_within_effect(float t) { return effect_start_at(t) >= 0.0f; }
    // The start of the card's or duel result's effect on this player whose span holds t; -1
    // outside one.
    float effect_start_at(float t);
    // A command for t arrived void: as on its sender, where it was written and then deleted
    // by a preparation at prepared_at, the command it cut ends at t: one begun before that
    // preparation's state, or with it when it travelled or is an effect (a foul's on the
    // fouled player); what the preparation wrote stays. The commands received before it for
    // after t go, as its write deleted them on the sender.
    void end_command_cut_by_void(float t, float prepared_at);
    // Card records last this long unless a later one cuts them.
    static constexpr float kCardRecordLength = 0.5f;
    // A card played on this player (or stopped), written into "Cmd Cards" and sent; play is a
    // card record's value (PCARD_PLAYED, PCARD_STOP, ...; a bool reads as stop or not).
    int AddCardCommand(float t, int card_id, int target_id, int play, bool send);
    // News of an opponent's card: sent by its owner, written by the receiver.
    int AddSendInfoCommand(float t, int info_id, int target_id, bool send);
    // Whether a card command of that card starts at t and has not run yet.
    bool awaits_card_command(float t, int card_id);
    // Deletes the commands, card commands and conflict states after the ones valid at t; what
    // the deleted commands wrote of the footballer when they ran goes with them, so that the
    // command they cut runs its course again, as on a client that deleted them before they ran.
    int delete_commands_after(float t);
    // The same for what only this client holds: the cards played and the commands sent stay, for
    // the other client keeps them.
    int delete_own_commands_after(float t);
    // Writes again a command the player had received and a deletion took, as if it arrived
    // now; none when the timeline still holds the same command, times and words.
    void put_back_command(const kf_cmd_t& k);
    void put_back_commands(const std::vector<kf_cmd_t>& commands);
    // The effects (a duel's or a card's) written for after start, kept through a command
    // written from start: the command ends where the effect begins, whichever of the two this
    // client had first (the other client may have had them the other way round).
    std::vector<kf_cmd_t> later_effects_kept(float start) const;
    // Copies of the commands starting at from or later that keep chooses: kept through a
    // deletion from there and put back after it.
    template <typename Keep>
    std::vector<kf_cmd_t> commands_from(float from, Keep keep) const
    {
        std::vector<kf_cmd_t> chosen;
        for (int i = 0; i < m_kfv_cmd_state.count(); ++i)
        {
            const kf_cmd_t* k = static_cast<const kf_cmd_t*>(m_kfv_cmd_state.get(i));
            if (!(k->start < from) && keep(*k))
                chosen.push_back(*k);
        }
        return chosen;
    }
    // The same copies, to be put back to run again: what they wrote when they ran is undone or
    // run over before they come back.
    template <typename Keep>
    std::vector<kf_cmd_t> commands_to_run_again_from(float from, Keep keep) const
    {
        std::vector<kf_cmd_t> chosen = commands_from(from, keep);
        for (kf_cmd_t& k : chosen)
            k.executed = 0;
        return chosen;
    }
    int get_command_at(float t);
    float get_command_start_at(float t);
    float get_command_end_at(float t);
    // Where the command at t ends by its own length, whether or not a later command has cut it
    // yet (one still travelling may cut it on one client and not yet on the other); a stand's
    // or a targeted command's present end, as they carry no length of their own.
    float get_command_own_end_at(float t);
    NiPoint3 get_command_target_at(float t);
    bool is_command_done_at(float t);
    bool is_in_action_at(float t);
    float command_duration(int id) const;
    float get_kick_range(float t, int id);
    // = do_command (id, t, the facing at t, to, 0, send).
    int issue_command(int id, float t, const NiPoint3& to, bool send);
    // Plans a command from where the player will be at t: the path, its length and what follows.
    int do_command(int id, float t, float arg, const NiPoint3& to, float approach, bool send);
    int add_attack_command(int id, float t, const NiPoint3& to, int target_id, float approach, bool send);
    // A match state begins: a jump is cut short, an approach or marking run ends at its target.
    int cut_action_at(float t);

    // Simulation, each frame while started.
    int update(float t);
    int process_commands(float t);
    int apply_command(float t);
    // Runs the commands starting at or before s that no frame has run yet, each at its own start.
    // Another player's command reads this one at its start through it: what it reads must not
    // depend on which of the two a frame happened to update first.
    void run_commands_due_by(float s);
    // The ball joined a player (this one or another) at t, as the other client decided and told
    // this one late: this player's commands from after t that already ran here read it free, so
    // they run again now, as the deciding client ran them, with the ball held. Not for the local
    // side, whose commands send.
    void run_again_after_ball_joined(float t);
    int fill_idle(float t, const kf_cmd_t& k);
    // Writes and runs the stand a frame writes after the last command once it has ended by s.
    void stand_after_last_command_by(float s);
    // A stand ends only where a later command begins: one whose cutter was deleted since (voided
    // by a new state) stands on to the next command, as on the client that never had the cutter.
    void extend_cut_stand(kf_cmd_t& k);
    int supervise_command(float t, const kf_cmd_t& k);
    int process_card_commands(float t);
    // Plays one card record (or the news of one) as it falls due.
    void run_card_record(kf_base_t& record);
    // Move cards: updated each frame, attack list first.
    int update_cards(float t);
    int end_active_cards();
    int end_active_card(int card_id);
    c_fb_player_card* get_active_card();
    c_fb_player_card* find_card(int card_id);
    const std::vector<CAppRCPtr<c_fb_player_card>>& get_attack_moves() const { return m_attack_moves; }
    const std::vector<CAppRCPtr<c_fb_player_card>>& get_defense_moves() const { return m_defense_moves; }
    int update_bonus_display(float t);
    // Where the command valid at t will have taken the player at t, when t lies after now.
    NiPoint3 get_planned_position_at(float now, float t);
    // Where the ball sits relative to the player while he holds it.
    NiPoint3 get_ball_offset_at(float t);
    // Set by the action machine for the kick just started; -1 kick time when none.
    void set_kick_outputs(float kick_time, const NiPoint3& from, const NiPoint3& velocity,
                          const NiPoint3& spin);
    float get_kick_time() const { return m_kick_time; }
    // The target point of the last shot or pass the player started.
    void set_last_kick_target(const NiPoint3& target) { m_last_kick_target = target; }
    const NiPoint3& get_last_kick_target() const { return m_last_kick_target; }
    const NiPoint3& get_kick_from() const { return m_kick_from; }
    const NiPoint3& get_kick_velocity() const { return m_kick_velocity; }
    const NiPoint3& get_kick_spin() const { return m_kick_spin; }
    void set_set_piece_offset(const NiPoint3& offset) { m_set_piece_offset = offset; }
    // Time-dependent ball path around the player (headers, volleys, bicycle kicks).
    kf_nipoint3_t& ball_path() { return m_ball_path; }

    // Ground-plane geometry in degrees: 0 along +y, growing towards +x.
    static float direction_angle(const NiPoint3& from, const NiPoint3& to);
    static float relative_direction_angle(float reference, const NiPoint3& from, const NiPoint3& to);
    static NiPoint3 direction_from_angle(float angle);

    c_game_var& command_timeline() { return m_kfv_cmd_state; }
    c_game_var& card_command_timeline() { return m_kfv_cmd_card; }
    c_game_var& bonus_timeline() { return m_kfv_bonus_state; }
    // For a reader of the whole state (a state hash): property effects by PROP_*, conditions by
    // COND_*, the conflict state.
    c_game_var& property_timeline(int property) { return m_kfv_property[property]; }
    c_game_var& condition_timeline(int condition) { return m_kfv_condition[condition]; }
    c_game_var& conflict_state_timeline() { return m_kfv_conflict_state; }

private:
    bool refuses_send(bool send) const;
    // A kick that ran here wrote its launch ahead on the ball: once the kick is deleted (a
    // command for an earlier time arrived after it ran), the launch not yet run goes too, as on
    // the client that deleted the kick before it ran. A receive's blend goes with the receive,
    // whether or not it ran.
    void drop_launches_of_deleted_commands();
    // Undoes what the command k wrote of the footballer, if it ran.
    void undo_run_command(const kf_base_t& k);
    // The stand written at a command's end, once a void command arriving late cut it earlier.
    void drop_stand_at_uncut_end(float cut, float uncut_end);
    void undo_commands_run_after(float t);
    // Undoes the footballer records of a command already run that a new one at its start replaces.
    void undo_command_replaced_at(float start);
    // How far a command sent for t moves later so that it starts where both clients keep it.
    float sent_command_delay(float t, bool send);
    // Moves a command's span by that delay; false when the command, sent, is refused (it starts
    // within an effect on this player).
    bool place_sent_command(float& start, float& end, bool send);
    // Whether the player stands once the ended command k is over (not stunned, knocked out
    // or a keeper, whose AI fills his time).
    bool stands_after(const kf_cmd_t& k);
    // Stands the player in the gap between the ended command before the one starting at
    // start and that one, when no frame did.
    void stand_in_gap_before(float start);
    // The stand from the end of the ended command k until the given time.
    int stand_between(const kf_cmd_t& k, float until);
    void set_up_move_cards(c_squad_player* record);
    bool is_local_side() const;
    bool is_keeper() const;
    void notify_keeper_of_kick(const kf_cmd_t& k);
    float goal_area_speed_factor(float t, const NiPoint3& pos);
    float goal_line_y(float t);
    NiPoint3 hold_inside_goal_line(float t, NiPoint3 point);
    void mark_command(float start, int user);
    int write_command(int id, float start, float end, float facing, const NiPoint3& from, const NiPoint3& to,
                      float value, bool targeted, bool send);
    int add_state(c_game_var& timeline, float t, float duration, int value);
    int add_state_until(c_game_var& timeline, float t, float end, int value);
    int add_card_record(int command, float t, int card_id, int target_id, float value);
    void delete_card_records_after(float t);
    int add_effect_piece(c_game_var& timeline, float start, float end, float from, float to);
    // Keeps the effect timeline for the undo of card plays and state entries, before it is
    // written.
    void keep_for_undo(c_game_var& timeline);
    // Notes a write of the effect timelines for that undo (the outermost of nested ones; none
    // while the writes are made again).
    void begin_effect_write(const fb_effect_write& write);
    void end_effect_write() { --m_effect_depth; }
    struct effect_write_scope
    {
        effect_write_scope(c_fb_player& player, const fb_effect_write& write)
            : m_player(player)
        {
            m_player.begin_effect_write(write);
        }
        ~effect_write_scope() { m_player.end_effect_write(); }
        effect_write_scope(const effect_write_scope&) = delete;
        effect_write_scope& operator=(const effect_write_scope&) = delete;
        c_fb_player& m_player;
    };
    void write_effect_again(const fb_effect_write& write);
    // The condition's span from `from` moved to [start, end).
    void move_condition(float from, float start, float end, int condition);
    void play_card_record(c_fb_player_card& card, c_fb_player* target, const kf_base_t& k, int play);
    // Puts back what the plays of card records starting after t wrote (the deletion takes them),
    // and the entries of states after t another state took the place of.
    void undo_plays_after(float t);

    int m_started;
    c_game_player_core* m_gfx_node; // not owned
    fb_player_network* m_network;   // not owned
    c_fb_team* m_team;              // not owned
    fb_match_context* m_context;    // not owned; none before init
    float m_reset_time;
    float m_last_command_time;
    bool m_applying_command = false;
    int m_marked_id;
    // The approach distance of the attack last planned here (only this client plans it afresh).
    float m_attack_approach;
    kf_nipoint3_t m_ball_path;
    std::unique_ptr<fb_player_ai> m_ai;
    int m_ai_kind;
    float m_start_stamina;
    int m_card_type;
    c_squad_player* m_squad; // not owned
    NiPoint3 m_set_piece_offset;
    NiPoint3 m_last_kick_target;
    NiPoint3 m_kick_from;
    NiPoint3 m_kick_velocity;
    NiPoint3 m_kick_spin;
    float m_kick_time;
    int m_id;
    int m_squad_id;
    QNVString m_player_name;
    int m_position;
    int m_offence_count;
    float m_base[PROP_COUNT];
    float m_bonus[PROP_COUNT];
    c_game_var m_kfv_property[PROP_COUNT];
    c_game_var m_kfv_cmd_state;
    c_game_var m_kfv_bonus_state;
    c_game_var m_kfv_cmd_card;
    c_game_var m_kfv_condition[COND_COUNT];
    c_game_var m_kfv_conflict_state;
    fb_effect_journal m_effect_journal;
    // What keep_stand_before_trim read: the command (by its span and number) and its answer.
    struct stand_before_trim
    {
        float start = -1.0f;
        float end = -1.0f;
        int command = -1;
        bool stands = false;
    } m_stand_before_trim;
    int m_effect_depth = 0;
    bool m_writing_effects_again = false;
    std::vector<CAppRCPtr<c_fb_player_card>> m_attack_moves;
    std::vector<CAppRCPtr<c_fb_player_card>> m_defense_moves;
};
