// c_game_var_mgr: the process-wide register of timelines, through which the match trims the
// history of every timeline that is not kept.
#pragma once

#include "foundation/log/c_xni_debug.h"

#include <vector>

class c_game_var;

class c_game_var_mgr : public c_xni_debug
{
public:
    // The one manager, made on first use and never destroyed.
    static c_game_var_mgr* instance();

    void add_var(c_game_var* var);
    // Removes the first entry of the timeline, keeping the order of the rest.
    void remove_var(c_game_var* var);
    // trim_before (t) on every registered timeline whose keep flag is not 1, in
    // registration order.
    int trim_all_before(float t);
    // Exchanges the register with the given list. A program that runs both clients of a match
    // keeps one register per client and swaps it in while that client runs: a client trims its
    // own history only.
    void exchange_vars(std::vector<c_game_var*>& vars);

    int var_count() const { return static_cast<int>(m_vars.size()); }

private:
    c_game_var_mgr();

    std::vector<c_game_var*> m_vars;
};
