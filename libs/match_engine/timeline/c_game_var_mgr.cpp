/*
 * Keeps a list of timelines it does not own and passes one trim time to those whose keep flag is
 * not 1.
 */
#include "libs/match_engine/timeline/c_game_var_mgr.h"

#include "libs/match_engine/timeline/c_game_var.h"

#include <algorithm>

c_game_var_mgr::c_game_var_mgr()
{
    name = "c_game_var_mgr";
    state = 1;
}

void c_game_var_mgr::add_var(c_game_var* var)
{
    m_vars.push_back(var);
}

void c_game_var_mgr::remove_var(c_game_var* var)
{
    // An unlisted timeline is ignored; one added twice stays listed once.
    std::vector<c_game_var*>::iterator found = std::find(m_vars.begin(), m_vars.end(), var);
    if (found != m_vars.end())
        m_vars.erase(found);
}

int c_game_var_mgr::trim_all_before(float t)
{
    for (size_t i = 0; i < m_vars.size(); ++i)
    {
        if (m_vars[i] && m_vars[i]->get_keep() != 1)
            m_vars[i]->trim_before(t);
    }
    return 0;
}
