#include "tools/matchsim/MatchSimWatch.h"

#include "tools/matchsim/MatchSimEvents.h"
#include "libs/match_engine/sim/fb_match_state_hash.h"

#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/match/c_fb_match.h"

#include <algorithm>
#include <cstdio>
#include <utility>

void matchsim_take_hash(matchsim_checkpoint& c, c_fb_match& match, bool dump)
{
    c.parts = fb_match_state_parts(match, c.time);
    c.hash = fb_match_parts_hash(c.parts);
    if (dump)
        c.dump = fb_match_state_dump(match, c.time);
}

std::string matchsim_format_time(float t)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(t));
    return text;
}

std::vector<std::pair<float, std::string>> matchsim_events_before(c_fb_match& match, float t)
{
    std::vector<std::pair<float, std::string>> events;
    const c_game_var& states = match.state_timeline();
    for (int i = 0; i < states.count(); ++i)
    {
        const auto* k = static_cast<const kf_state_t*>(states.get(i));
        // Waiting for the other client is each client's own, before the match: the one that
        // waits longer sees it before entering the field replaces it.
        if (!(k->start < t) || k->value == MATCH_STATE_NONE || k->value == MATCH_STATE_CONNECTING)
            continue;
        std::string line = matchsim_state_name(fb_shared_match_state(k->value));
        if (k->value == MATCH_STATE_GOAL)
        {
            const float after = k->start + 0.001f;
            line += " " + std::to_string(match.get_team(0)->get_score_at(after)) + ":" +
                    std::to_string(match.get_team(1)->get_score_at(after));
        }
        events.push_back({k->start, line});
    }
    // Who holds the ball, as side/id: his slot is gone once he was substituted, which one
    // client may have done by the time it notes this and the other not.
    const c_game_var& owners = match.ball().owners();
    for (int i = 0; i < owners.count(); ++i)
    {
        const auto* k = static_cast<const kf_int_state_t*>(owners.get(i));
        c_fb_player* player = k->start < t ? match.get_player(k->value) : nullptr;
        if (!player || !player->get_team())
            continue;
        events.push_back({k->start, "ball held by " + matchsim_who(match, k->value)});
    }
    for (auto& play : matchsim_play_events(match, t))
        events.push_back(std::move(play));
    return events;
}

void matchsim_watch::note_events(float before)
{
    for (auto& event : matchsim_events_before(m_match, before))
        if (m_seen.insert(event).second)
            m_events.push_back(std::move(event));
}

void matchsim_watch::describe_end(float now, matchsim_view& view)
{
    c_fb_match& match = m_match;
    view.game_time = now;
    view.last_state = matchsim_state_name(match.get_current_state());
    // The time played: a final that went to extra time played it too (the period kind at the
    // end says only that the match ended, so each frame notes whether extra time came).
    float played = match.get_match_duration();
    if (m_extra_time_played)
        played += match.get_extra_time_duration();
    view.match_minutes = played / 60.0f;
    for (int side = 0; side < 2; ++side)
        view.score[side] = match.get_team(side)->get_score_at(now);
    note_events(now);
    std::vector<std::pair<float, std::string>> events = m_events;
    std::stable_sort(events.begin(), events.end(),
                     [](const std::pair<float, std::string>& a, const std::pair<float, std::string>& b)
                     { return a.first < b.first; });
    for (const auto& event : events)
        view.events.push_back(matchsim_format_time(event.first) + " " + event.second);
}

void matchsim_watch::after_frame(matchsim_view& view)
{
    c_fb_match& match = m_match;
    const float now = m_clock.get_game_time();
    if (match.get_period_kind() == MATCH_PERIOD_EXTRA_TIME || match.get_period_kind() == MATCH_PERIOD_SHOOT_OUT)
        m_extra_time_played = true;
    // The match trims its history at restarts: what happened is noted while it is there,
    // once settled (what the other client decided up to then has arrived), and at the latest
    // before a trim, which each client makes at a frame of its own.
    if (now >= m_next_events || match.pending_trim > 0.0f)
    {
        note_events(now - FB_CHECKPOINT_DELAY);
        m_next_events = now + k_matchsim_event_interval;
    }
    for (const fb_checkpoint& settled : m_checkpoints.after_frame(match, now))
    {
        matchsim_checkpoint c{settled.name, settled.time, 0, {}, {}};
        if (c.name == "end" && match.get_period_kind() != MATCH_PERIOD_ENDED)
            fault("END_MATCH at " + matchsim_format_time(c.time) + " did not end the match");
        matchsim_take_hash(c, match, m_dump);
        view.checkpoints.push_back(c);
        if (c.name == "end")
            begin_after_end(c.time);
    }
    if (m_end_time >= 0.0f && !m_ended && now >= m_after_end)
        check_after_end(view);
}


void matchsim_watch::fault(const std::string& text)
{
    if (m_fault.empty())
        m_fault = text;
}

void matchsim_watch::begin_after_end(float start)
{
    c_fb_match& match = m_match;
    m_end_time = start;
    for (int side = 0; side < 2; ++side)
        m_final_score[side] = match.get_team(side)->get_score_at(start);
    const kf_base_t* record = match.state_timeline().get_keyframe_at(start);
    const float end = record ? record->end : start;
    m_after_end = (end > start ? end : start) + FB_CHECKPOINT_DELAY;
}

// Every whistle ended its period: as many half-time whistles as pairs of halves, no
// state of play after the last whistle, the same score as at it.
void matchsim_watch::check_after_end(matchsim_view& view)
{
    m_ended = true;
    c_fb_match& match = m_match;
    const float now = m_clock.get_game_time();
    int halves = 0;
    int pairs = 1;
    for (const matchsim_checkpoint& c : view.checkpoints)
    {
        if (c.name == "period end")
            ++halves;
        else if (c.name == "full time, extra time")
            ++pairs;
    }
    if (halves != pairs)
        fault(std::to_string(halves) + " half-time whistles for " + std::to_string(pairs) +
              " pairs of halves: a period reopened");
    for (int side = 0; side < 2; ++side)
        if (match.get_team(side)->get_score_at(now) != m_final_score[side])
            fault("the score changed after the last whistle");
    const c_game_var& states = match.state_timeline();
    for (int i = 0; i < states.count(); ++i)
    {
        const auto* k = static_cast<const kf_state_t*>(states.get(i));
        if (k->start > m_end_time && k->value != MATCH_STATE_NONE && k->value != MATCH_STATE_END_MATCH &&
            k->value != MATCH_STATE_FINISHED)
            fault(std::string(matchsim_state_name(k->value)) + " at " + matchsim_format_time(k->start) +
                  " after the last whistle");
    }
}

