// c_game_opponent: the remote side of a match, the team whose players the commands received
// from the other client drive. In the game it checks at init that its owner's network,
// camera and GUI are up and keeps the match's team with its selected player; a headless
// holder (simulator, tests) gives it the team index alone.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"

class c_fb_match;
class c_fb_team;

// What the opponent asks of the state that owns it.
class fb_opponent_owner
{
public:
    virtual ~fb_opponent_owner() {}
    virtual bool network_ready() const = 0;
    virtual bool camera_ready() const = 0;
    virtual bool gui_ready() const = 0;
    // The match whose teams the opponent takes (none: no team is found).
    virtual c_fb_match* opponent_match() = 0;
};

class c_game_opponent : public c_xni_debug
{
public:
    c_game_opponent();

    // The game's init: 0, or 10000 when the owner or one of its parts is missing or the team
    // is refused.
    int init(fb_opponent_owner* owner, int team_index);
    // A headless holder's init: the team index alone; 0, or 10000 when it is refused.
    int init(int team_index);
    bool release(bool force);
    // 0 or 1; any other index, or a team the match lacks, is refused and the previous team
    // stays.
    int set_team(int team_index);
    int get_team_index() const { return m_team_index; }
    c_fb_team* get_team() const { return m_team; }
    // The team's selected player at time 0 when the team was taken, and his field index (-1
    // when not found).
    int get_selected_player_id() const { return m_selected_player_id; }
    int get_selected_player_index() const { return m_selected_player_index; }
    const QNVString& get_name() const { return m_name; }
    void update(float) {}

private:
    bool m_flags[2];
    QNVString m_name;
    fb_opponent_owner* m_owner;
    c_fb_team* m_team;
    int m_team_index;
    int m_selected_player_id;
    int m_selected_player_index;
};
