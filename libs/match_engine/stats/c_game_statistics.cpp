/*
 * Keeps two kinds of match record side by side: fixed counters for each team, and a growing array
 * of events. Every access by team goes through block(), which turns a bad team into a null pointer
 * that the callers test. A card event feeds both kinds, while the other events leave the counters
 * alone, so a goal or corner count must be reported by its own call.
 */
#include "libs/match_engine/stats/c_game_statistics.h"

#include <cstring>

namespace
{
// The answer for a bad index; its type of -1 matches no event type, so a reader can tell it from a
// real event.
const fb_match_event kEmptyEvent = {0.0f, -1, -1, -1, -1};
}

// No array is allocated until the first event is appended.
c_game_statistics::c_game_statistics()
    : m_events(nullptr)
    , m_event_count(0)
    , m_event_capacity(0)
{
    name = "c_game_statistics";
    std::memset(m_teams, 0, sizeof m_teams);
}

c_game_statistics::~c_game_statistics()
{
    delete[] m_events;
}

// The array and its capacity stay for reuse, and the team counters, card plays included, are
// untouched.
void c_game_statistics::clear_events()
{
    m_event_count = 0;
}

void c_game_statistics::reset()
{
    clear_events();
    std::memset(m_teams, 0, sizeof m_teams);
}

// Returns null for any team but 0 and 1.
c_game_statistics::team_block* c_game_statistics::block(int team)
{
    return team == 0 || team == 1 ? &m_teams[team] : nullptr;
}

const c_game_statistics::team_block* c_game_statistics::block(int team) const
{
    return team == 0 || team == 1 ? &m_teams[team] : nullptr;
}

void c_game_statistics::add_ball_control(int team)
{
    if (team_block* counts = block(team))
        ++counts->ball_control;
}

void c_game_statistics::add_goal_attempt(int team)
{
    if (team_block* counts = block(team))
        ++counts->goal_attempts;
}

void c_game_statistics::add_corner(int team)
{
    if (team_block* counts = block(team))
        ++counts->corners;
}

void c_game_statistics::add_free_kick(int team)
{
    if (team_block* counts = block(team))
        ++counts->free_kicks;
}

void c_game_statistics::add_penalty(int team)
{
    if (team_block* counts = block(team))
        ++counts->penalties;
}

int c_game_statistics::get_ball_control(int team) const
{
    const team_block* counts = block(team);
    return counts ? counts->ball_control : 0;
}

int c_game_statistics::get_goal_attempts(int team) const
{
    const team_block* counts = block(team);
    return counts ? counts->goal_attempts : 0;
}

int c_game_statistics::get_corners(int team) const
{
    const team_block* counts = block(team);
    return counts ? counts->corners : 0;
}

int c_game_statistics::get_free_kicks(int team) const
{
    const team_block* counts = block(team);
    return counts ? counts->free_kicks : 0;
}

int c_game_statistics::get_penalties(int team) const
{
    const team_block* counts = block(team);
    return counts ? counts->penalties : 0;
}

int c_game_statistics::get_ball_control_total() const
{
    return m_teams[0].ball_control + m_teams[1].ball_control;
}

// A full list grows to twice its count (at least one event), keeping the order.
void c_game_statistics::append(const fb_match_event& event)
{
    if (m_event_count == m_event_capacity)
    {
        // Capacity goes 1, 2, 4, 8 as events arrive. After clear_events the count is 0 but the
        // capacity is kept, so growth starts again only when the old capacity is full.
        const int capacity = m_event_count > 0 ? m_event_count * 2 : 1;
        fb_match_event* grown = new fb_match_event[capacity];
        for (int i = 0; i < m_event_count; ++i)
            grown[i] = m_events[i];
        // The event passed in must not lie in this array, as it is read after the array is freed;
        // both callers pass a temporary.
        delete[] m_events;
        m_events = grown;
        m_event_capacity = capacity;
    }
    m_events[m_event_count++] = event;
}

// The ids are narrowed to 16 bits, and the card id is -1 because no card is involved.
void c_game_statistics::add_event(float time, int player_id, int player_index, int type)
{
    append(
        fb_match_event{time, static_cast<int16_t>(player_id), static_cast<int16_t>(player_index), -1, type});
}

// The event is listed even when the team or card id is out of range; only the play count is then
// skipped.
void c_game_statistics::add_card_event(float time, int player_id, int team, int card_id, int player_index,
                                       int type)
{
    append(fb_match_event{time, static_cast<int16_t>(player_id), static_cast<int16_t>(player_index),
                          static_cast<int16_t>(card_id), type});
    team_block* counts = block(team);
    if (counts && card_id >= 0 && card_id < MOVE_CARDS)
        ++counts->card_plays[card_id];
}

// Returns a copy, so the result stays valid when the array later grows or is cleared.
fb_match_event c_game_statistics::get_event(int index) const
{
    if (index < 0 || index >= m_event_count)
        return kEmptyEvent;
    return m_events[index];
}

uint16_t c_game_statistics::get_card_plays(int card_id, int team) const
{
    const team_block* counts = block(team);
    if (!counts || card_id < 0 || card_id >= MOVE_CARDS)
        return 0;
    return counts->card_plays[card_id];
}
