// The replay of a match the relay recorded: a third headless match of the same seed, data and
// clubs that has no side of its own (no user, no AI decides for either side, it decides no
// outcome), fed what both clients sent. Each recorded message reaches it when its clock has
// reached the match time at which its sender sent it (read from the sender's clock samples in
// the recording, between them from the relay's milliseconds) plus the delay. Its checkpoints
// are taken as the clients' are (matchsim_watch), so their hashes compare with theirs.
#pragma once

#include "tools/matchsim/MatchSim.h"

#include "libs/match_engine/sim/fb_relay_recording.h"

#include <string>
#include <vector>

struct matchsim_replay_options
{
    std::string data_folder;
    std::string card_folder = KV_CARD_DATA_SOURCE;
    uint32_t seed = 1;
    bool final = false;
    // The recording's set-up: when present, its seed, rules and clubs (as the game sets them
    // up) in place of the seed, final flag and default clubs above.
    fb_recorded_setup setup;
    bool dump = false;
    float frame_step = 0.04f;
    // A message reaches the replay this long after the match time its sender sent it at.
    float delay = 0.04f;
    // Given up when the clock passes this match time.
    float time_limit = 900.0f;
    // After the last message the replay plays on this long at most to reach the end.
    float after_last = 30.0f;
};

struct matchsim_replay_result
{
    // 0 when the match was set up.
    int setup_status = 0;
    bool finished = false;
    std::string end_fault;
    matchsim_view view;
    long frames = 0;
    // Messages handed to the replay, of the recording's.
    std::size_t delivered = 0;
};

// The match time each recorded message was sent at by its sender: from the clock samples of
// its side (the sender's match time), in between and after them by the relay's milliseconds,
// never earlier than the side's previous message; -1 before the side's clock started.
std::vector<float> matchsim_send_times(const std::vector<fb_recorded_message>& recording);

matchsim_replay_result matchsim_replay(const matchsim_replay_options& options,
                                       const std::vector<fb_recorded_message>& recording);
