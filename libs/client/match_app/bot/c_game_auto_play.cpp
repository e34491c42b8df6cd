/*
 * Plays one side of a match by turning each frame's view of the game into clicks and key presses
 * on the owner. The frame method builds a snapshot, serves the debug keys and markers, and then
 * either spends an idle frame or passes the snapshot to one handler, picked by the situation and
 * by who has the ball. The input methods raise the wait counters that the frame method counts
 * down. Helpers that use time, score or distance read the stored snapshot, so it has to be built
 * before they are called.
 */
#include "libs/client/match_app/bot/c_game_auto_play.h"

#include "libs/client/engines/text/c_xni_ascii_overlay.h"
#include "libs/client/match_app/bot/game_auto_play_owner.h"
#include "libs/client/match_app/user/c_game_user.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/match_engine/cards/c_fb_card.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/c_fb_player_card.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace
{
const int kKeyG = 'G', kKeyD = 'D', kKeyT = 'T', kKeyP = 'P', kKeyS = 'S';
// A key's place in this array is its bit in m_held_keys, G being bit 0 and S bit 4. The loop in
// key_pressed counts to five, so it must change together with this list.
const int kDebugKeys[] = {kKeyG, kKeyD, kKeyT, kKeyP, kKeyS};
const float kFocusAhead = 8.0f;
// The debug markers, refreshed each frame, stand a little longer than one.
const float kMarkerSeconds = 0.5f;
enum
{
    MARKER_OWN_GOAL,
    MARKER_OTHER_GOAL,
    MARKER_BALL,
    MARKER_POINTER
};
// The text overlay: its capacity, line width and place.
const int kOverlayCharacters = 2500;
const int kOverlayLineWidth = 120;
const short kOverlayX = 5, kOverlayY = 80;

struct card_row
{
    int id;
    int debug;
};
struct card_table
{
    const card_row* rows;
    int count;
};
const card_row kProvoke[] = {{11, 0}, {12, 0}};
const card_row kAssisted[] = {{23, 0}, {53, 0}, {35, 0}, {52, 0}, {22, 0}, {34, 0}, {51, 0}, {21, 0}, {33, 0}};
const card_row kDistance[] = {{73, 0}, {72, 0}, {71, 0}};
const card_row kDefenceFirst[] = {{9, 0}, {8, 0}, {7, 0}, {62, 0}};
const card_row kDefenceSecond[] = {{2, 0}, {3, 0}, {4, 0}, {6, 0}, {5, 0}};
// The second number of a row only makes key_for_card log the match; it does not affect which card
// is chosen.
const card_row kIntercept[] = {{1000, 1}, {38, 0}, {36, 0}, {40, 0}, {39, 0}};
const card_row kShooting[] = {{24, 0}, {25, 0}, {26, 0}, {27, 0}, {28, 0}, {29, 0}};
const card_row kContra[] = {{66, 0}, {69, 0}, {84, 0}, {1, 0}, {85, 0}, {61, 0},
                            {13, 0}, {14, 0}, {15, 0}, {16, 0}, {17, 0}, {18, 0}};
#define KV_TABLE(rows) {rows, static_cast<int>(sizeof(rows) / sizeof(rows[0]))}
// Indexed directly by auto_play_cards, so the entries must stay in the order of that enum.
// CARD_TABLES fixes the size, and a forgotten entry would silently become a table with no rows.
const card_table kTables[CARD_TABLES] = {KV_TABLE(kProvoke),      KV_TABLE(kAssisted),     KV_TABLE(kDistance),
                                         KV_TABLE(kDefenceFirst), KV_TABLE(kDefenceSecond), KV_TABLE(kIntercept),
                                         KV_TABLE(kShooting),     KV_TABLE(kContra)};
#undef KV_TABLE

// Indexed by the state number, so a state added to the enum needs its name at the same place here,
// or the log will show wrong names.
const char* const kStateNames[] = {
    "STATE_NONE",
    "STATE_THROW_IN_WAIT",
    "STATE_THROW_IN_THROW",
    "STATE_THROW_IN_DONE",
    "STATE_PENALTY_WAIT",
    "STATE_PENALTY_SHOOT",
    "STATE_PENALTY_DONE",
    "STATE_HAVE_BALL_THINK",
    "STATE_HAVE_BALL_PASS",
    "STATE_HAVE_BALL_PASS_WAIT",
    "STATE_HAVE_BALL_RUN",
    "STATE_HAVE_BALL_RUN_WAIT",
    "STATE_HAVE_BALL_SHOOT",
    "STATE_HAVE_BALL_SHOOT_WAIT",
    "STATE_BALL_FREE_THINK",
    "STATE_BALL_FREE_RUN",
    "STATE_BALL_FREE_RUN_WAIT",
    "STATE_BALL_FREE_WAIT",
    "STATE_OTHER_HAVE_BALL_THINK",
    "STATE_OTHER_HAVE_BALL_RUN",
    "STATE_OTHER_HAVE_BALL_RUN_WAIT",
    "STATE_OTHER_HAVE_BALL_WAIT",
};
} // namespace

c_game_auto_play::c_game_auto_play()
    : m_owner(nullptr)
    , m_random(1u)
    , m_click_wait(0)
    , m_key_wait(0)
    , m_state(STATE_NONE)
    , m_state_start(0.0f)
    , m_second_timer(0.0f)
    , m_state_value(AP_VALUE_NORMAL)
    , m_controlling(true)
    , m_display_debug_text(0)
    , m_display_debug_markers(false)
    , m_held_keys(0)
    , m_last_frame(-1.0f)
    , m_frame_seconds(0.0f)
    , m_without_ball(0.0f)
    , m_last_provoke(-1.0f)
    , m_additional_defence_time(-1.0f)
    , m_focus(0.0f, 0.0f, 0.0f)
    , m_intercept_point(0.0f, 0.0f, 0.0f)
    , m_interceptor(nullptr)
    , m_threat(nullptr)
    , m_threat_outcome(false)
    , m_self_test_done(false)
{
    // The file numbers come from the same generator as the bot's decisions, so opening a log file
    // advances the sequence by one draw. The lambda holds this object's address, which stays good
    // because the class cannot be copied and owns the log.
    m_log.set_number_source([this] { return static_cast<int>(m_random() % 1000000u); });
}

c_game_auto_play::~c_game_auto_play() = default;

void c_game_auto_play::drop_overlay()
{
    // The owner is told to let go of the texture while the overlay still exists; resetting first
    // would leave no texture to name.
    if (m_overlay && m_owner)
        m_owner->bot_overlay(m_overlay->get_screen_texture(), false);
    m_overlay.reset();
    m_markers.clear();
}

void c_game_auto_play::set_switches(const auto_play_switches& switches)
{
    m_switches = switches;
    // Bit 1 sends lines to the log file and bit 2 to the on-screen history, so both switches
    // together give 3.
    m_display_debug_text = (switches.log_file ? 1 : 0) | (switches.text ? 2 : 0);
    m_display_debug_markers = switches.markers;
}

const char* c_game_auto_play::state_name(int state)
{
    if (state < 0 || state >= static_cast<int>(sizeof(kStateNames) / sizeof(kStateNames[0])))
        return "<unknown state>";
    return kStateNames[state];
}

float c_game_auto_play::random01()
{
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(m_random);
}

float c_game_auto_play::random_range(float a, float b)
{
    return a + (b - a) * random01();
}

float c_game_auto_play::distance_m(const NiPoint3& a, const NiPoint3& b) const
{
    const float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz) * m_snapshot.metres;
}

NiPoint3 c_game_auto_play::goal_centre(const c_fb_goal& goal) const
{
    return NiPoint3((goal.left_x + goal.right_x) * 0.5f, goal.line_y, 0.0f);
}

// Formats once and then serves up to three outputs. The buffer cuts a message at 1023 characters,
// and without an owner the time counts as 0. The history gets the bare text because history_text
// adds its own line breaks.
void c_game_auto_play::log(const char* format, ...)
{
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const float now = m_owner ? m_owner->bot_engine_seconds() : 0.0f;
    if (m_display_debug_text & 2)
        m_log.add_history(text, now);
    if (m_display_debug_text & 1)
    {
        // One line per entry, so the file reads line by line.
        const std::string line = std::string(text) + "\r\n";
        m_log.write_file(line.c_str());
    }
    xni_debug_text((std::string(text) + "\r\n").c_str());
}

// Moves to a state and returns whether it differs from the current one. Entering the same state
// again leaves both timers running and replaces only the value, so state_seconds measures from the
// first entry.
bool c_game_auto_play::set_state(int state, bool reset_second_timer, int value)
{
    const bool changed = state != m_state;
    if (changed)
    {
        const float now = m_owner ? m_owner->bot_engine_seconds() : 0.0f;
        m_state_start = now;
        if (reset_second_timer)
            m_second_timer = now;
    }
    // Logged before the assignment below, while m_state still holds the state being left.
    log("set_state( %s -> %s, %d, %d )", state_name(m_state), state_name(state), reset_second_timer ? 1 : 0, value);
    m_state = state;
    m_state_value = value;
    return changed;
}

float c_game_auto_play::state_seconds() const
{
    return m_snapshot.now - m_state_start;
}

float c_game_auto_play::timer_seconds() const
{
    return m_snapshot.now - m_second_timer;
}

// Sends move, press and release in one go at window coordinates; the target point is used only for
// the log line. The raised counter makes update skip a later frame's decision. Without an owner
// nothing is sent and the result is false.
bool c_game_auto_play::click(const NiPoint3& target, int x, int y, int button, const char* reason)
{
    if (!m_owner)
        return false;
    m_owner->bot_mouse_move(x, y);
    m_owner->bot_button_down(button, x, y);
    m_owner->bot_button_up(button, x, y);
    ++m_click_wait;
    log("%s: %s: click( %d, %d, %s ) -> [%.2f,%.2f,%.2f]", state_name(m_state), reason, x, y,
        button == 1 ? "MK_LBUTTON" : (button == 2 ? "MK_RBUTTON" : "<unknown button>"), target.x, target.y,
        target.z);
    return true;
}

bool c_game_auto_play::clickable(const NiPoint3& point, int& x, int& y)
{
    return m_owner && m_owner->bot_world_to_screen(point, x, y);
}

bool c_game_auto_play::click_at(const NiPoint3& target, int button, const char* reason)
{
    int x = 0, y = 0;
    if (!clickable(target, x, y))
        return false;
    return click(target, x, y, button, reason);
}

// Names digit and function keys by their offset: 50 gives VK_2 and 114 gives VK_F3. Letter keys
// end up as unknown.
std::string c_game_auto_play::key_name(int key)
{
    char name[16];
    if (key >= 48 && key <= 57)
        std::snprintf(name, sizeof name, "VK_%d", key - 48);
    else if (key >= 112 && key <= 135)
        std::snprintf(name, sizeof name, "VK_F%d", key - 111);
    else if (key == 192)
        return "VK_TILDE";
    else
        return "<unknown key>";
    return name;
}

void c_game_auto_play::press_key(int key, const char* reason)
{
    if (!m_owner)
        return;
    m_owner->bot_key_down(key);
    m_owner->bot_key_up(key);
    ++m_key_wait;
    log("%s: press_key( %s, %s )", state_name(m_state), reason, key_name(key).c_str());
}

// Maps a player's index to the key that selects him and presses it. Index 0 is the tilde key, 1 to
// 8 are the digits 2 to 9, 9 is the digit 0 and 10 is the digit 1; index 3, for example, gives '2'
// + 3 - 1 = '4'. Any other index presses nothing and returns -1. The key is returned even without
// an owner, though it is not sent then.
int c_game_auto_play::select_player(int index, const char* reason)
{
    int key = -1;
    if (index == 0)
        key = 192;
    else if (index >= 1 && index <= 8)
        key = '2' + index - 1;
    else if (index == 9)
        key = '0';
    else if (index == 10)
        key = '1';
    if (key >= 0 && m_owner)
    {
        m_owner->bot_key_down(key);
        m_owner->bot_key_up(key);
        ++m_key_wait;
    }
    log("%s: select_player( %d ) : %s by pressing %s", state_name(m_state), index, reason, key_name(key).c_str());
    return key;
}

// Gives the percentage of draws that draw_gate lets succeed, taken from the score at the
// snapshot's time: 35 when ahead, 100 when behind, 80 when level or when a team is missing. The
// bot thus eases off once it leads.
float c_game_auto_play::get_difficulty()
{
    if (!m_snapshot.team || !m_snapshot.other)
        return 80.0f;
    const int own = m_snapshot.team->get_score_at(m_snapshot.t);
    const int other = m_snapshot.other->get_score_at(m_snapshot.t);
    float d = 80.0f;
    char why[64];
    if (own > other)
    {
        d = 35.0f;
        std::snprintf(why, sizeof why, "Score %d-%d - bots are winning", own, other);
    }
    else if (own < other)
    {
        d = 100.0f;
        std::snprintf(why, sizeof why, "Score %d-%d - bots are losing", own, other);
    }
    else
        std::snprintf(why, sizeof why, "Score %d-%d - draw", own, other);
    log("get_difficulty() -> %.2f (%s)", d, why);
    return d;
}

// Holds one random outcome for the whole interval. Without this a check made every frame would
// soon succeed by sheer repetition, whatever the percentage. A negative last time forces a draw on
// first use.
bool c_game_auto_play::draw_gate(gate& g, float interval)
{
    const float now = m_snapshot.now;
    if (g.last < 0.0f || now - g.last >= interval)
    {
        g.last = now;
        // At a difficulty of 35 a draw of 20 is good and one of 60 is not; at 100 every draw
        // passes.
        g.good = random_range(0.0f, 100.0f) <= get_difficulty();
    }
    return g.good;
}

int c_game_auto_play::key_for_card(const auto_play_snapshot& s, c_fb_player* player, auto_play_cards table)
{
    // The gate is shared by all card tables, so a bad draw made for one purpose blocks cards for
    // the others too until a second has gone by.
    if (!player || !m_owner || !draw_gate(m_card_gate, 1.0f))
        return 0;
    const float t = s.t;
    // A player who is confused, stunned, knocked out, in conflict state 1 or already in an action
    // gets no card.
    if (player->has_condition_at(t, COND_CONFUSED) || player->has_condition_at(t, COND_STUNNED) ||
        player->has_condition_at(t, COND_KO) || player->get_conflict_state_at(t) == 1 || player->is_in_action_at(t))
        return 0;
    const card_table& rows = kTables[table];
    // Only the own player with the ball uses his attack moves; anyone else is looked up among the
    // defence moves.
    const auto& cards = player == s.own_holder ? player->get_attack_moves() : player->get_defense_moves();
    // The player's slots form the outer loop, so his slot order decides between several playable
    // cards, not the order of the table.
    for (size_t slot = 0; slot < cards.size(); ++slot)
    {
        const c_fb_player_card* card = cards[slot].get();
        if (!card || card->get_state() != 0 || !card->get_card())
            continue;
        const int id = card->get_card()->id;
        for (int r = 0; r < rows.count; ++r)
        {
            if (rows.rows[r].id != id)
                continue;
            if (rows.rows[r].debug)
                log("card_ids[%d] (id %d, debug %d)", r, id, rows.rows[r].debug);
            if (m_owner->bot_can_play_card(t, id, player))
                return 112 + static_cast<int>(slot);
        }
    }
    return 0;
}

bool c_game_auto_play::press_card(const auto_play_snapshot& s, c_fb_player* player, auto_play_cards table,
                                  const char* reason)
{
    const int key = key_for_card(s, player, table);
    if (key == 0)
        return false;
    press_key(key, reason);
    return true;
}

bool c_game_auto_play::key_pressed(int key)
{
    // A press counts once, when the key is let go.
    int bit = 0;
    for (int i = 0; i < 5; ++i)
        if (kDebugKeys[i] == key)
            bit = 1 << i;
    const bool held = m_owner->bot_key_held(key);
    const bool was = (m_held_keys & bit) != 0;
    // The new state is stored for the next call. A key held in one call and up in the next returns
    // true once, and a third call finds the bit cleared.
    m_held_keys = held ? (m_held_keys | bit) : (m_held_keys & ~bit);
    return was && !held;
}

// Collects the frame's view into a local copy and stores it only when the user has a team and a
// match; otherwise the previous snapshot stays. It also advances the frame time and the time
// without the ball, so a second call in the same frame would disturb those.
bool c_game_auto_play::build_snapshot(float t, c_game_user& user)
{
    auto_play_snapshot s;
    s.user = &user;
    s.now = m_owner->bot_engine_seconds();
    s.t = t;
    s.situation = user.get_mode();
    s.team = user.get_team_ptr();
    s.match = user.get_match();
    if (!s.team || !s.match)
        return false;
    s.ball = &s.match->ball();
    s.other = s.match->get_team(1 - user.get_team_index());
    s.holder_id = s.ball->get_owner_at(t);
    s.ball_at = s.ball->get_position_at(t);
    s.ball_ahead = s.ball->get_position_at(t + s.ahead);
    // The predicted position is laid on the ground, while ball_at keeps its height.
    s.ball_ahead.z = 0.0f;
    s.ball_velocity = s.ball->get_velocity_at(t);
    // Speed over the pitch only; the vertical part is left out.
    s.ball_speed = std::sqrt(s.ball_velocity.x * s.ball_velocity.x + s.ball_velocity.y * s.ball_velocity.y);
    s.selected = user.get_selected_player(t);
    s.own_holder = s.team->get_player_by_id(s.holder_id);
    s.own_holder_index = s.own_holder ? s.team->find_player_index(s.holder_id) : -1;
    // The other team is searched only when the holder is not one of ours, so at most one of the
    // two holders is set. With neither set the ball counts as free.
    s.other_holder = s.own_holder || !s.other ? nullptr : s.other->get_player_by_id(s.holder_id);
    s.direction = s.team->get_play_direction_at(t);
    s.other_direction = s.other ? s.other->get_play_direction_at(t) : 1 - s.direction;
    // The play direction doubles as the index of the own goal, and the other goal is the remaining
    // one of 0 and 1.
    s.own_goal = &s.match->field().goal(s.direction);
    s.other_goal = &s.match->field().goal(1 - s.direction);
    m_snapshot = s;

    // The last frame time starts at -1, so the first frame adds no elapsed time.
    if (m_last_frame >= 0.0f)
        m_frame_seconds = s.now - m_last_frame;
    m_last_frame = s.now;
    if (s.own_holder)
        m_without_ball = 0.0f;
    else
        m_without_ball += m_frame_seconds;
    return true;
}

void c_game_auto_play::debug_keys()
{
    if (key_pressed(kKeyD))
    {
        m_display_debug_markers = !m_display_debug_markers;
        log("m_display_debug_markers: %d", m_display_debug_markers ? 1 : 0);
    }
    if (key_pressed(kKeyT))
    {
        // Steps through the two output bits: 0 is neither, 1 the file, 2 the screen, 3 both, then
        // 0 again.
        m_display_debug_text = (m_display_debug_text + 1) % 4;
        log("m_display_debug_text: %d", m_display_debug_text);
    }
    if (key_pressed(kKeyP))
        log("USER NOTIFY: VK_P pressed");
    if (key_pressed(kKeyS))
        log("USER NOTIFY: VK_S pressed");
}

// One frame of the bot. The early return keeps everything below free of checks for the owner, team
// and match. While the bot is paused the snapshot, the pointer marker and the focus are still kept
// up to date, but no decision is made and no marker is queued for drawing.
void c_game_auto_play::update(float t, c_game_user& user)
{
    if (!m_switches.on || !m_owner || !build_snapshot(t, user))
        return;
    const auto_play_snapshot& s = m_snapshot;
    if (m_switches.verbose)
    {
        log("update():");
        log("time %.2f/%.2f ball#%d(threat %d)/sel#%d, other ball#%d/sel#%d, ball@[%.2f,%.2f,%.2f] ball->goals "
            "%.2f/%.2f meter",
            s.now, s.t, s.own_holder ? s.own_holder->get_id() : -1, m_threat ? m_threat->get_id() : -1,
            s.selected ? s.selected->get_id() : -1, s.other_holder ? s.other_holder->get_id() : -1,
            s.other ? s.other->get_selected_player_at(t) : -1, s.ball_at.x, s.ball_at.y, s.ball_at.z,
            distance_m(s.ball_at, goal_centre(*s.own_goal)), distance_m(s.ball_at, goal_centre(*s.other_goal)));
    }
    if (m_display_debug_markers)
        mark_pointer(s);
    // The G key is read outside the controlling branch, since otherwise a paused bot could not be
    // switched on again.
    if (m_owner->bot_accepts_input() && key_pressed(kKeyG))
    {
        m_controlling = !m_controlling;
        log("g_auto_play_controlling_team: %d", m_controlling ? 1 : 0);
    }
    if (m_controlling)
    {
        // The hook refers to m_markers and reads the clock when it runs, so the goal and ball
        // markers set further down are still included. This object and the owner must outlive the
        // queued hook.
        if (m_display_debug_markers)
            xni_add_pre_render_updater(new c_pre_render_auto_play_updater(
                m_markers, [owner = m_owner] { return owner->bot_engine_seconds(); }));
        debug_keys();
        if (m_display_debug_markers)
            mark_goals_and_ball(s);
        // One counter is reduced per frame and no handler runs in that frame, so a click and a key
        // press sent together cost two idle frames.
        if (m_click_wait > 0)
            --m_click_wait;
        else if (m_key_wait > 0)
            --m_key_wait;
        else if (s.situation != 1)
        {
            if (m_switches.verbose)
                log("update() -> handle_special_case()");
            handle_special_case(s);
        }
        else if (s.own_holder)
        {
            if (m_switches.verbose)
                log("update() -> handle_have_ball()");
            handle_have_ball(s);
        }
        else if (s.other_holder)
        {
            if (m_switches.verbose)
                log("update() -> handle_other_have_ball()");
            handle_other_have_ball(s);
        }
        else
        {
            if (m_switches.verbose)
                log("update() -> handle_ball_free()");
            handle_ball_free(s);
        }
        if (m_display_debug_text & 2)
            show_text_overlay(s.now);
    }
    set_focus();
}

void c_game_auto_play::mark_pointer(const auto_play_snapshot& s)
{
    // The cursor's pitch point under the pointer, as the camera maps it.
    m_markers.mark(MARKER_POINTER, s.user->cursor().get_target_point(), NiColorA(0.2f, 1.0f, 0.2f, 1.0f),
                   kMarkerSeconds);
}

void c_game_auto_play::mark_goals_and_ball(const auto_play_snapshot& s)
{
    m_markers.mark(MARKER_OWN_GOAL, goal_centre(*s.own_goal), NiColorA(1.0f, 0.2f, 0.2f, 1.0f), kMarkerSeconds);
    m_markers.mark(MARKER_OTHER_GOAL, goal_centre(*s.other_goal), NiColorA(0.2f, 0.2f, 1.0f, 1.0f), kMarkerSeconds);
    m_markers.mark(MARKER_BALL, s.ball_at, NiColorA(1.0f, 1.0f, 0.2f, 1.0f), kMarkerSeconds);
}

void c_game_auto_play::show_text_overlay(float now)
{
    // Created on first use and again after drop_overlay; the texture is handed to the owner just
    // once per overlay, while the text is renewed every call.
    if (!m_overlay)
    {
        m_overlay.reset(new c_xni_ascii_overlay(kOverlayCharacters));
        m_overlay->set_line_width(kOverlayLineWidth);
        m_overlay->set_position(kOverlayX, kOverlayY);
        m_owner->bot_overlay(m_overlay->get_screen_texture(), true);
    }
    m_overlay->set_text(m_log.history_text(now, kOverlayCharacters).c_str());
    m_overlay->layout();
}

// Chooses the point of interest for the frame: midway between the goals in match states 3, 4 and
// 10, otherwise the ball, shifted towards the other goal while the own side holds it.
void c_game_auto_play::set_focus()
{
    const auto_play_snapshot& s = m_snapshot;
    const int match_state = s.match->get_state_at(s.t);
    if (match_state == 3 || match_state == 4 || match_state == 10)
    {
        const NiPoint3 a = goal_centre(*s.own_goal), b = goal_centre(*s.other_goal);
        m_focus = (a + b) * 0.5f;
        return;
    }
    m_focus = s.ball_at;
    if (!s.own_holder)
        return;
    const NiPoint3 aim = goal_centre(*s.other_goal);
    const float d = distance_m(s.ball_at, aim);
    // Skips the division when the ball is exactly at the goal centre, leaving the focus on the
    // ball.
    if (d > 0.0f)
        m_focus = s.ball_at + (aim - s.ball_at) * ((d < kFocusAhead ? d : kFocusAhead) / d);
}
