// The play of a simulated match read back from one client's timelines, which both clients
// hold alike: passes, shots, tackles and kicks from the players' commands, duels and the
// keeper's answers from the conflict records, fouls and cards from the match's commands,
// move cards played from the players' card commands, medic and coach cards and
// substitutions from the sides' card commands.
#pragma once

#include <string>
#include <utility>
#include <vector>

class c_fb_match;

// Events that started before t, as (time, text); players named "side/id". Unsorted.
std::vector<std::pair<float, std::string>> matchsim_play_events(c_fb_match& match, float t);
// A player as "side/id" ("nobody" for an id of no side): the same on both clients, whatever
// left the field since.
std::string matchsim_who(c_fb_match& match, int player_id);
