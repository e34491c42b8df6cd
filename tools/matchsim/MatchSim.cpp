/*
 * Plays one match between two in-process clients and checks whether both saw the same thing. The
 * constructor builds the clients, then a watch for each client and a relay link for each
 * direction. Each step runs both clients' frames, passes their outboxes through the links and lets
 * the watches fill the views of the shared result. Once stepping stops, finish completes that
 * result, whose two views matchsim_agree compares.
 */
#include "tools/matchsim/MatchSim.h"

#include "tools/matchsim/MatchSimClient.h"
#include "tools/matchsim/MatchSimEvents.h"
#include "libs/match_engine/match/fb_match_state_table.h"
#include "libs/match_engine/sim/fb_match_state_hash.h"
#include "tools/matchsim/MatchSimWatch.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <thread>
#include <utility>

// The relay between two clients in one direction: what one sent reaches the other after the
// delay, with the jitter drawn from a generator seeded by the match's seed, in the order sent.
class matchsim_match::delayed_link
{
public:
    delayed_link(int delay, int jitter, uint32_t seed)
        : m_delay(delay < 1 ? 1 : delay)
        , m_jitter(jitter < 0 ? 0 : jitter)
        , m_random(seed)
    {
    }

    // After frame `frame` of both clients: takes what `from` sent and hands the other client
    // what is due.
    void pass(long frame, matchsim_client& from, matchsim_client& to)
    {
        fb_relay_transport& out = from.outbox();
        if (!out.queue.empty())
        {
            // With a delay of 1 a message is due in this same pass, which runs after both clients'
            // frames, so the receiver has it for its next frame. Sent in frame 10 with a delay of
            // 3, it is handed over after frame 12.
            long due = frame + m_delay - 1;
            if (m_jitter > 0)
                due += static_cast<long>(m_random() % static_cast<uint32_t>(m_jitter + 1));
            // A later batch must not overtake an earlier one. With a delay of 1 and a jitter of 4,
            // frame 10 may draw 4 and be due at 14; if frame 11 draws 0, its 11 is raised to 14.
            // Due times in m_held so never fall, and the loop below need only look at the front.
            if (due < m_last_due)
                due = m_last_due;
            m_last_due = due;
            for (fb_relayed_message& message : out.queue)
                m_held.push_back({due, std::move(message)});
            out.queue.clear();
        }
        fb_relay_transport arrived;
        while (!m_held.empty() && m_held.front().first <= frame)
        {
            arrived.queue.push_back(std::move(m_held.front().second));
            m_held.pop_front();
        }
        if (!arrived.queue.empty())
            to.receive(arrived);
    }

private:
    int m_delay;
    int m_jitter;
    std::mt19937 m_random;
    long m_last_due = 0;
    std::deque<std::pair<long, fb_relayed_message>> m_held;
};

const char* matchsim_state_name(int state)
{
    const fb_match_state_row* row = fb_match_state(state);
    return row ? row->name : "STATE_?";
}

matchsim_match::matchsim_match(const matchsim_options& options)
    : m_options(options)
{
    // Each client has a match context of its own, like a program of its own: it numbers its
    // footballers and players from 0.
    for (int team = 0; team < 2; ++team)
    {
        std::function<fb_match_camera*(matchsim_client&)> camera;
        // Capturing the caller's options by reference is enough here, because the client calls
        // this only inside its constructor. The frame hook below is copied instead, since the
        // client keeps it for its later frames.
        if (options.camera)
            camera = [&options, team](matchsim_client& client) { return options.camera(team, client); };
        std::function<void(float)> camera_frame;
        if (options.camera_frame)
            camera_frame = [frame = options.camera_frame, team](float t) { frame(team, t); };
        m_clients[team].reset(new matchsim_client(team, options.data_folder, options.card_folder, options.seed,
                                                  options.final, camera, camera_frame,
                                                  options.clubs.present ? &options.clubs : nullptr));
        m_clients[team]->user().set_enabled(options.users);
        if (m_clients[team]->status() != 0 && m_result.setup_status == 0)
            m_result.setup_status = m_clients[team]->status();
    }
    // m_running is still false, so step refuses at once and finish returns before it touches the
    // watches, which do not exist yet.
    if (m_result.setup_status != 0)
        return;
    // The links made after the watches get neighbouring seeds: before the constant is added, match
    // seed 1 gives 2 and 3, and match seed 2 gives 4 and 5.
    for (int team = 0; team < 2; ++team)
        m_watches.emplace_back(m_clients[team]->match(), m_clients[team]->clock(), options.dump);
    // One generator per direction, both from the match's seed.
    for (uint32_t direction = 0; direction < 2; ++direction)
        m_links.emplace_back(new delayed_link(options.delay_frames, options.jitter_frames,
                                              options.seed * 2u + direction + 0x9e3779b9u));
    m_clients[0]->begin();
    m_clients[1]->begin();
    m_running = true;
    m_wall_start = std::chrono::steady_clock::now();
}

matchsim_match::~matchsim_match() = default;

bool matchsim_match::step()
{
    if (!m_running)
        return false;
    matchsim_client& home = *m_clients[0];
    matchsim_client& away = *m_clients[1];
    // The second machine's clock runs a fraction of a frame behind the first one's.
    const float away_lag = m_options.frame_step * 0.37f;
    m_real_time += m_options.frame_step;
    // Waits for a point counted from the match's start, not for one frame's length, so a slow
    // frame is made up by shorter waits after it.
    if (!m_options.fast)
        std::this_thread::sleep_until(m_wall_start + std::chrono::duration<float>(m_real_time));
    // With a step of 0.04 the first frames run at 0.04 for home and 0.0252 for away. Both run
    // before either link passes anything, so neither client sees in a frame what the other sent in
    // it.
    home.frame(m_real_time);
    away.frame(m_real_time - away_lag);
    // Recording has to come before the links, which empty the outboxes. Times are rounded to whole
    // milliseconds: 0.0252 s is stored as 25.
    if (m_options.record)
        for (int team = 0; team < 2; ++team)
        {
            const float sent = team == 0 ? m_real_time : m_real_time - away_lag;
            for (const fb_relayed_message& message : m_clients[team]->outbox().queue)
                if (message.type < 0) // the result texts stay at the server
                    m_options.record->push_back(
                        {team, static_cast<uint32_t>(sent * 1000.0f + 0.5f), message.type, message.body});
        }
    m_links[0]->pass(m_result.frames, home, away);
    m_links[1]->pass(m_result.frames, away, home);
    ++m_result.frames;
    m_watches[0].after_frame(m_result.views[0]);
    m_watches[1].after_frame(m_result.views[1]);
    // A client that ends first is still stepped until the other ends too or a clock passes the
    // limit. An end with a fault leaves finished false but sets m_reached_end, so finish adds no
    // stopped checkpoint.
    if (m_watches[0].ended() && m_watches[1].ended())
    {
        m_result.end_fault = m_watches[0].end_fault();
        if (m_result.end_fault.empty())
            m_result.end_fault = m_watches[1].end_fault();
        m_result.finished = m_result.end_fault.empty();
        m_reached_end = true;
        m_running = false;
    }
    else if (home.now() > m_options.time_limit || away.now() > m_options.time_limit)
    {
        m_running = false;
    }
    return m_running;
}

// Call it once, after the last step: it works on the stored result, and a second call on a match
// that was given up would append another stopped checkpoint.
matchsim_result matchsim_match::finish()
{
    if (m_result.setup_status != 0)
        return m_result;
    matchsim_client& home = *m_clients[0];
    matchsim_client& away = *m_clients[1];
    for (int side = 0; side < 2; ++side)
    {
        matchsim_view& view = m_result.views[side];
        if (!m_reached_end)
        {
            // Where it stopped: both clients' states a checkpoint delay before the earlier clock.
            const float t = std::min(home.now(), away.now()) - FB_CHECKPOINT_DELAY;
            // Both views are hashed at the same t, so matchsim_agree can compare them although the
            // two clocks differ.
            matchsim_checkpoint c{"stopped", t, 0, {}, {}};
            matchsim_take_hash(c, m_clients[side]->match(), m_options.dump);
            view.checkpoints.push_back(c);
        }
        m_watches[static_cast<std::size_t>(side)].describe_end(m_clients[side]->now(), view);
        view.user = m_clients[side]->user().counts();
    }
    return m_result;
}

matchsim_result matchsim_play(const matchsim_options& options)
{
    matchsim_match match(options);
    while (match.step())
    {
    }
    return match.finish();
}

bool matchsim_agree(const matchsim_result& result, std::string& difference)
{
    const matchsim_view& a = result.views[0];
    const matchsim_view& b = result.views[1];
    if (a.score[0] != b.score[0] || a.score[1] != b.score[1])
    {
        difference = "the scores differ";
        return false;
    }
    if (a.checkpoints.size() != b.checkpoints.size())
    {
        difference = "the clients passed different numbers of checkpoints";
        return false;
    }
    for (std::size_t i = 0; i < a.checkpoints.size(); ++i)
    {
        const matchsim_checkpoint& x = a.checkpoints[i];
        const matchsim_checkpoint& y = b.checkpoints[i];
        if (x.name != y.name || x.time != y.time || x.hash != y.hash)
        {
            difference = "checkpoint " + std::to_string(i + 1) + " (" + x.name + " at " +
                         matchsim_format_time(x.time) + ") differs";
            // Every part that differs, the first first: a fault often spreads from it.
            const char* joint = " in ";
            // Parts are paired by index. Two unequal ones read "differs in A, B"; when only the
            // checkpoint's name or time differs, nothing follows "differs".
            for (std::size_t p = 0; p < x.parts.size() && p < y.parts.size(); ++p)
                if (x.parts[p].hash != y.parts[p].hash)
                {
                    difference += joint + x.parts[p].part;
                    joint = ", ";
                }
            return false;
        }
    }
    // Events are compared up to the earlier client's last one: the later clock may be a state ahead.
    const std::size_t common = std::min(a.events.size(), b.events.size());
    for (std::size_t i = 0; i < common; ++i)
        if (a.events[i] != b.events[i])
        {
            difference = "event " + std::to_string(i + 1) + " differs: " + a.events[i] + " / " + b.events[i];
            return false;
        }
    return true;
}
