// What the simulator's tests share: short matches on our match data, and a client's hashes.
#pragma once

#include "tools/matchsim/MatchSim.h"

#include <cstdint>
#include <vector>

// A short match (one or two minutes) of the seed, its data written into the test's folder; a
// final goes to extra time and the shoot-out after a draw.
matchsim_options matchsim_short_match(uint32_t seed, int minutes = 1, bool final = false);
// A match of a few seconds with the real clients' match tests' short pauses.
matchsim_options matchsim_seconds_match(uint32_t seed, int seconds);
// Plays the match and checks that it was set up, ended by the rules and that both clients agree.
matchsim_result matchsim_play_agreeing(const matchsim_options& options);
// The hashes of a client's checkpoints, in order.
std::vector<uint64_t> matchsim_hashes(const matchsim_view& view);
