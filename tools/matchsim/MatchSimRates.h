// How often the rules stopped play in a simulated match, counted from one client's event list
// (matchsim_view::events): fouls, cards, corners, throw-ins and goal kicks, and the rates per
// 90 minutes of match time.
#pragma once

#include <string>
#include <vector>

struct matchsim_event_counts
{
    int fouls = 0;
    int cards = 0;
    int corners = 0;
    int throw_ins = 0;
    int goal_kicks = 0;
    // The match time they were counted over.
    float minutes = 0.0f;

    matchsim_event_counts& operator+=(const matchsim_event_counts& other);
};

// A state counts once however many records in a row hold it; a foul with a card counts as a
// foul and a card.
matchsim_event_counts matchsim_count_events(const std::vector<std::string>& events, float minutes);
// "fouls F, cards C, corners K, throw-ins T, goal kicks G" per 90 minutes, one decimal.
std::string matchsim_rates_text(const matchsim_event_counts& counts);
