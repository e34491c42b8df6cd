// c_game_opponent: the remote side of a match, the team whose players the commands received
// from the other client drive.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"

class c_game_opponent : public c_xni_debug
{
public:
    c_game_opponent();

    // 0, or 10000 when the team index is refused.
    int init(int team_index);
    bool release(bool force);
    // 0 or 1; any other index is refused and the previous team stays.
    int set_team(int team_index);
    int get_team_index() const { return m_team_index; }
    void update(float) {}

private:
    int m_team_index;
};
