/*
 * Counts stoppages from event lines of the form "time what" and scales them to 90 minutes. Fouls
 * are counted line by line, the state words only when the state changes. Counts of several matches
 * can be added up before the rates are printed.
 */
#include "tools/matchsim/MatchSimRates.h"

#include <cstdio>

namespace
{
// A text shorter than the prefix compares unequal, so short lines need no check of their own.
bool starts_with(const std::string& text, const char* prefix)
{
    return text.compare(0, std::string(prefix).size(), prefix) == 0;
}
} // namespace

matchsim_event_counts& matchsim_event_counts::operator+=(const matchsim_event_counts& other)
{
    fouls += other.fouls;
    cards += other.cards;
    corners += other.corners;
    throw_ins += other.throw_ins;
    goal_kicks += other.goal_kicks;
    // Minutes add up with the counts, so the rates of a sum weigh each match by its length.
    minutes += other.minutes;
    return *this;
}

matchsim_event_counts matchsim_count_events(const std::vector<std::string>& events, float minutes)
{
    matchsim_event_counts counts;
    counts.minutes = minutes;
    std::string last_state;
    for (const std::string& line : events)
    {
        // "time what"
        const std::size_t space = line.find(' ');
        if (space == std::string::npos)
            continue;
        const std::string what = line.substr(space + 1);
        if (starts_with(what, "foul"))
        {
            ++counts.fouls;
            if (starts_with(what, "foul and "))
                ++counts.cards;
            // Skips the state tracking: a foul line between two CORNER records does not make the
            // second a new corner.
            continue;
        }
        // State lines are one upper-case word (a goal's adds its score).
        if (what.empty() || what[0] < 'A' || what[0] > 'Z')
            continue;
        const std::string state = what.substr(0, what.find(' '));
        if (state == last_state)
            continue;
        last_state = state;
        if (state == "CORNER")
            ++counts.corners;
        else if (state == "THROW_IN")
            ++counts.throw_ins;
        else if (state == "GOAL_KICK")
            ++counts.goal_kicks;
    }
    return counts;
}

std::string matchsim_rates_text(const matchsim_event_counts& counts)
{
    // Three corners in 45 minutes give 3 * 2 = 6.0. With no minutes the rates are 0 instead of a
    // division by zero.
    const double per = counts.minutes > 0.0f ? 90.0 / counts.minutes : 0.0;
    char text[160];
    std::snprintf(text, sizeof text, "fouls %.1f, cards %.1f, corners %.1f, throw-ins %.1f, goal kicks %.1f",
                  counts.fouls * per, counts.cards * per, counts.corners * per, counts.throw_ins * per,
                  counts.goal_kicks * per);
    return text;
}
