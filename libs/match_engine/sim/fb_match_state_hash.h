// The hash of a match's deterministic state at a match time: the clocks, state and scores at
// that time, every player's and the ball's position, and the records of the match's, the
// sides', the players' and the ball's timelines that began before it (ends cut at it) and
// end after the first kick-off (before it, each client places ball and players by itself),
// without the history the restarts up to the checkpoint's settling trim (each client trims
// at a frame of its own: the hash is the same whether it has yet or not);
// the footballers' screen turns are left out (standing players face the ball frame by frame,
// for the screen only), and a penalty's shot counts as one state on both clients. Floats
// enter by their bit patterns, so two clients agree only when they computed the same bits.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class c_fb_match;

// The match state as both clients hold it: a penalty's shot is one state seen from two sides
// (the shooter's client holds TAKE_SHOT while the keeper's holds AWAIT_SHOT, as the match
// script writes them).
int fb_shared_match_state(int state);

// The hash of one part of the state ("match", "ball", "team 0", "team 1 slot 4", ...).
struct fb_match_part_hash
{
    std::string part;
    uint64_t hash;
};

// The state part by part, to name where two clients differ.
std::vector<fb_match_part_hash> fb_match_state_parts(c_fb_match& match, float t);
// The hash of the whole state, made of its parts.
uint64_t fb_match_parts_hash(const std::vector<fb_match_part_hash>& parts);
// What the hash takes in, as text: a line per part and per timeline record, floats to nine
// digits, so that two clients' dumps can be compared line by line.
std::string fb_match_state_dump(c_fb_match& match, float t);
