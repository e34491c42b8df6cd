#include "libs/match_engine/protocol/c_game_opponent.h"

namespace
{
const int kFailed = 10000;
}

c_game_opponent::c_game_opponent()
    : m_team_index(1)
{
    name = "c_game_opponent";
}

int c_game_opponent::init(int team_index)
{
    release(true);
    state = 1;
    return set_team(team_index);
}

bool c_game_opponent::release(bool force)
{
    debug_msg("Releasing game Camera\n");
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Camera\n");
        return false;
    }
    set_uninitialized();
    return true;
}

int c_game_opponent::set_team(int team_index)
{
    if (!is_initialized())
        return kFailed;
    if (team_index != 0 && team_index != 1)
    {
        error_msg(" %s(%d) : error : illegal team id:%d\n", __FILE__, __LINE__, team_index);
        return kFailed;
    }
    m_team_index = team_index;
    return 0;
}
