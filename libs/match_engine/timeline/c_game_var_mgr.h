// c_game_var_mgr: the register of one match context's timelines (fb_match_context), through
// which the match trims the history of every timeline that is not kept. A timeline enters the
// register of the context it is initialised with and leaves it when destroyed.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"

#include <vector>

class c_game_var;

class c_game_var_mgr : public c_xni_debug
{
public:
    c_game_var_mgr();
    c_game_var_mgr(const c_game_var_mgr&) = delete;
    c_game_var_mgr& operator=(const c_game_var_mgr&) = delete;

    void add_var(c_game_var* var);
    // Removes the first entry of the timeline, keeping the order of the rest.
    void remove_var(c_game_var* var);
    // trim_before (t) on every registered timeline whose keep flag is not 1, in
    // registration order.
    int trim_all_before(float t);

    int var_count() const { return static_cast<int>(m_vars.size()); }

private:
    std::vector<c_game_var*> m_vars;
};
