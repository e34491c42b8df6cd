// c_game_statistics: what the statistics panels show of a match: per team the ball control,
// goal attempts, corners, free kicks, penalties and the plays of each move card, and the
// list of match events in the order they happened. Out-of-range teams, card ids and event
// indexes are ignored on writing and read as 0 or the empty event.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"

#include <cstdint>

struct fb_match_event
{
    enum type
    {
        GOAL = 0,
        PENALTY_GOAL = 1,
        OWN_GOAL = 2,
        YELLOW_CARD = 3,
        RED_CARD = 4,
        CARD_PLAYED = 5,
    };

    float time;
    int16_t player_id;
    int16_t player_index;
    int16_t card_id;
    int32_t type;
};

class c_game_statistics : public c_xni_debug
{
public:
    static const int MOVE_CARDS = 86;

    c_game_statistics();
    ~c_game_statistics();
    c_game_statistics(const c_game_statistics&) = delete;
    c_game_statistics& operator=(const c_game_statistics&) = delete;

    void clear_events();
    void reset();

    void add_ball_control(int team);
    void add_goal_attempt(int team);
    void add_corner(int team);
    void add_free_kick(int team);
    void add_penalty(int team);

    int get_ball_control(int team) const;
    int get_goal_attempts(int team) const;
    int get_corners(int team) const;
    int get_free_kicks(int team) const;
    int get_penalties(int team) const;
    int get_ball_control_total() const;

    void add_event(float time, int player_id, int player_index, int type);
    void add_card_event(float time, int player_id, int team, int card_id, int player_index, int type);
    int event_count() const { return m_event_count; }
    fb_match_event get_event(int index) const;
    uint16_t get_card_plays(int card_id, int team) const;

private:
    struct team_block
    {
        int32_t ball_control;
        uint16_t goal_attempts;
        uint16_t corners;
        uint16_t free_kicks;
        uint16_t penalties;
        uint16_t card_plays[MOVE_CARDS];
    };

    team_block* block(int team);
    const team_block* block(int team) const;
    void append(const fb_match_event& event);

    fb_match_event* m_events;
    int m_event_count;
    int m_event_capacity;
    team_block m_teams[2];
};
