// What a ball command that ran here wrote over the ball's trajectory and owners (a blend, an
// owner joining the ball), kept so that a cancel from before the command's start can put back
// what it replaced: a client that ran the command before the cancel arrived then holds what
// the client that never ran it holds.
#pragma once

#include "libs/match_engine/ball/kf_ball_records.h"
#include "libs/match_engine/timeline/c_game_var.h"
#include "libs/match_engine/timeline/kf_recycle.h"

#include <deque>
#include <memory>
#include <vector>

class fb_ball_write_undo
{
public:
    // Copies the segments (and, given, the owner records) a command writing from t is about
    // to clip or delete.
    void keep(const c_game_var& positions, const c_game_var* owners, float t);
    // The segment the command wrote after keep (none: it wrote none, nothing is kept).
    void written(kf_ball_nipoint3_base_t* segment);
    // A cancel from t: the earliest kept write starting after t whose segment is still
    // on the trajectory is taken back with every later one, and what it replaced put back
    // (the owners as the earliest of them that kept owners found them); true then.
    bool restore(c_game_var& positions, c_game_var& owners, float t);
    void clear();

private:
    struct write
    {
        float start = 0.0f;
        kf_hold<kf_ball_nipoint3_base_t> segment;
        std::vector<std::unique_ptr<kf_ball_nipoint3_base_t>> cut;
        bool with_owners = false;
        std::vector<std::unique_ptr<kf_int_state_t>> owners;
    };
    bool put_back(write& w, c_game_var& positions, c_game_var& owners);
    static void put_back_owners(write& w, c_game_var& owners);

    std::deque<write> m_writes;
};
