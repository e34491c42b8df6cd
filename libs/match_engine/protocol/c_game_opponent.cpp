#include "libs/match_engine/protocol/c_game_opponent.h"

#include "libs/match_engine/match/c_fb_match.h"

#include "libs/foundation/system/QNVResult.h"

c_game_opponent::c_game_opponent()
    : m_flags{false, false}
    , m_name("<Unknown>")
    , m_owner(nullptr)
    , m_team(nullptr)
    , m_team_index(1)
    , m_selected_player_id(-1)
    , m_selected_player_index(-1)
{
    name = "c_game_opponent";
}

int c_game_opponent::init(fb_opponent_owner* owner, int team_index)
{
    release(true);
    if (!owner)
    {
        error_msg(" %s(%d) : error : state ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!owner->network_ready())
    {
        error_msg(" %s(%d) : error : client ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!owner->camera_ready())
    {
        error_msg(" %s(%d) : error : camera ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!owner->gui_ready())
    {
        error_msg(" %s(%d) : error : gui ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    m_owner = owner;
    m_flags[0] = m_flags[1] = false;
    state = 1;
    return set_team(team_index);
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
    m_owner = nullptr;
    m_flags[0] = false;
    set_uninitialized();
    return true;
}

int c_game_opponent::set_team(int team_index)
{
    if (!is_initialized())
        return kFailure;
    if (team_index != 0 && team_index != 1)
    {
        error_msg(" %s(%d) : error : illegal team id:%d\n", __FILE__, __LINE__, team_index);
        return kFailure;
    }
    if (!m_owner)
    {
        m_team_index = team_index;
        return 0;
    }
    c_fb_match* match = m_owner->opponent_match();
    c_fb_team* team = match ? match->get_team(team_index) : nullptr;
    if (!team || !team->is_initialized())
    {
        error_msg(" %s(%d) : error : team ptr was not initiliazed\n", __FILE__, __LINE__);
        return kFailure;
    }
    m_team_index = team_index;
    m_team = team;
    m_selected_player_id = team->get_selected_player_at(0.0f);
    m_selected_player_index = team->find_player_index(m_selected_player_id);
    return 0;
}
