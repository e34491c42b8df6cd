/*
 * Plays a recorded match again in one headless match that has no side of its own. Send times are
 * first worked out from the clock samples inside the messages. Each frame then delivers the
 * messages that are due to the network of their side, advances the clock and the match, and lets
 * the watch look at the result. Both networks feed the same match and receiver, and what they send
 * ends in a sink. The run stops at the match's end, at the time limit, or some time after the last
 * message.
 */
#include "tools/matchsim/MatchSimReplay.h"

#include "tools/matchsim/MatchSimClub.h"
#include "tools/matchsim/MatchSimFaces.h"
#include "tools/matchsim/MatchSimWatch.h"

#include "libs/match_engine/actions/c_fb_action_machines.h"
#include "libs/match_engine/match/c_fb_match.h"
#include "libs/match_engine/player/c_fb_animation_table.h"
#include "libs/match_engine/player/c_game_player_core.h"
#include "libs/match_engine/protocol/c_game_network.h"
#include "libs/match_engine/protocol/c_game_network_match_receiver.h"
#include "libs/match_engine/protocol/c_game_opponent.h"
#include "libs/match_engine/protocol/fb_protocol_ids.h"
#include "libs/match_engine/protocol/fb_wire.h"
#include "libs/match_engine/sim/fb_relay_transport.h"
#include "libs/match_engine/sim/fb_sim_animations.h"
#include "libs/match_engine/sim/fb_stepped_clock.h"
#include "libs/match_engine/stats/c_game_statistics.h"
#include "libs/match_engine/timeline/fb_match_context.h"

#include <algorithm>
#include <deque>
#include <memory>

namespace
{
// What a message tells of its sender's clock: a sample of its match time, a start handshake.
struct clock_news
{
    bool sample = false;
    float time = 0.0f;
    bool handshake = false;
};

// The sequence has to be read first, because the reader moves on field by field and the time
// follows it. The payload must already be known to be complete, as no length is checked here.
void read_sub_message(int id, const unsigned char* payload, clock_news& news)
{
    if (id == MSG_CLOCK_SYNC)
    {
        fb_wire_reader in(payload);
        in.read_float(); // the sequence
        news.sample = true;
        news.time = in.read_float();
    }
    else if (id == MSG_CLOCK_START || id == MSG_CLOCK_START_ACK)
        news.handshake = true;
}

// The walk of a package as the receiver walks it, up to the first sub-message it would stop at.
clock_news clock_news_of(const fb_recorded_message& message)
{
    clock_news news;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(message.body.data());
    const std::size_t length = message.body.size();
    if (message.type != MSG_PACKAGE)
    {
        const int size = fb_sub_message_payload_size(message.type);
        // An unknown type or a body shorter than its payload tells nothing of the clock; the news
        // stays empty.
        if (size > 0 && static_cast<std::size_t>(size) <= length)
            read_sub_message(message.type, bytes, news);
        return news;
    }
    std::size_t at = 0;
    while (at < length)
    {
        const int id = static_cast<signed char>(bytes[at]);
        const int size = fb_sub_message_payload_size(id);
        // One byte goes to the id, so a size of 9 fits a package of 10 bytes and a size of 10 ends
        // the walk. The loop condition keeps at below length, so the unsigned subtraction cannot
        // wrap.
        if (size <= 0 || static_cast<std::size_t>(size) > length - at - 1)
            break;
        // With several samples in one package the last one stays.
        read_sub_message(id, bytes + at + 1, news);
        at += 1 + static_cast<std::size_t>(size);
    }
    return news;
}

// The replay's receiver: the two networks (one per side) share it, and the clock and script
// start once, at the first handshake either side's messages bring.
class replay_receiver : public c_game_network_match_receiver
{
public:
    using c_game_network_match_receiver::c_game_network_match_receiver;
    bool start_clock_and_script() override
    {
        if (m_started)
            return true;
        // The flag takes the result, so a start that failed is tried again at the next handshake,
        // while one that succeeded is not repeated.
        m_started = c_game_network_match_receiver::start_clock_and_script();
        return m_started;
    }

private:
    bool m_started = false;
};

// A network of the replay: it owns no player, so a command its frames would write for a
// player and send is refused, as a client refuses one for the other side's player (the
// player's own client wrote and sent it, and it arrives with the recording).
class replay_network : public c_game_network
{
public:
    bool has_local_user() const override { return true; }
    bool owns_player(int) const override { return false; }
};

// Nobody plays at the replay.
class no_user : public fb_match_user
{
public:
    // No side has index -1, so neither team counts as the user's.
    int get_team() const override { return -1; }
    void set_action(int) override {}
    void set_mode(int) override {}
    void show_mouse_pointer() override {}
    bool has_input_action(int) const override { return false; }
    bool trigger_input_action(int, int) override { return false; }
};

// The headless match without a side of its own: the matchsim client's parts, with one
// network per side, each taking that side's messages as its opponent's.
class replay_match
{
public:
    // Sets the parts up in order of dependence and keeps the first failure in m_status, which
    // makes the later steps do nothing. 1 stands for the footballers, 2 for opponents and
    // networks, 3 for the clock, 4 and 5 for the match's init and reset, 7 for the sides; 6 and 8
    // come from making the clubs.
    explicit replay_match(const matchsim_replay_options& options)
        : m_receiver(m_match, m_clock)
    {
        const fb_recorded_setup* recorded = options.setup.present ? &options.setup : nullptr;
        // A game's match plays with the game's animation table, as its clients did.
        if (recorded)
            fb_add_game_animations(m_animations);
        else
            fb_add_sim_animations(m_animations);
        m_status = matchsim_make_clubs(m_cards, m_clubs, options.card_folder, recorded);
        for (c_game_player_core& footballer : m_footballers)
            if (m_status == 0 && footballer.init(m_context, &m_animations) != 0)
                m_status = 1;
        for (int side = 0; side < 2 && m_status == 0; ++side)
        {
            if (m_opponents[side].init(side) != 0 || m_networks[side].init(&m_receiver, &m_opponents[side]) != 0)
                m_status = 2;
            // Outgoing messages land in the sink's queue and go no further.
            m_networks[side].bind(&m_sink);
        }
        fb_match_setup setup;
        setup.source.base_folder = QNVString(options.data_folder.c_str());
        setup.context = &m_context;
        setup.clock = &m_clock;
        setup.user = &m_user;
        setup.cards = &m_cards.match_cards();
        setup.statistics = &m_statistics;
        setup.camera = &m_camera;
        // The match takes a single network, so side 0's stands in for it here and for the clock;
        // side 1's serves for receiving.
        setup.network = m_networks[0].match_network();
        setup.player_network = &m_networks[0];
        setup.application = &m_application;
        setup.actions = &m_actions;
        setup.footballers = m_footballers;
        // A recorded set-up overrides the option, since another seed would not replay the same
        // match.
        setup.seed = recorded ? recorded->seed : options.seed;
        if (m_status == 0 && m_clock.init(m_context, &m_networks[0]) != 0)
            m_status = 3;
        if (m_status == 0 && m_match.init(setup) != 0)
            m_status = 4;
        if (m_status == 0 && m_match.reset() != 0)
            m_status = 5;
        fb_match_rules rules;
        rules.finals = recorded ? recorded->finals : options.final;
        rules.competition = recorded && recorded->competition;
        // The sides take their clubs only after init and reset have succeeded.
        matchsim_club* const sides[2] = {m_clubs[0].get(), m_clubs[1].get()};
        if (m_status == 0 && matchsim_set_up_sides(m_match, sides, rules) != 0)
            m_status = 7;
    }
    // Releases the match while the parts it was given pointers to still exist, as members are
    // destroyed after this body.
    ~replay_match() { m_match.release(false); }

    int status() const { return m_status; }
    void begin()
    {
        m_match.start(0.0f);
        m_clock.start();
        m_clock.set_synchronising(false);
        m_match.set_state(0.0f, 180.0f, MATCH_STATE_CONNECTING);
    }
    // The replay's clock keeps real speed: it follows nobody.
    void frame(float real_time)
    {
        m_clock.real_time = real_time;
        // Set again ahead of each update, so synchronising switched on since the last frame has no
        // effect on this one.
        m_clock.set_synchronising(false);
        m_clock.update();
        // The clock goes first, because the match is moved to the time it has just reached.
        m_match.update(m_clock.get_game_time());
        // Nobody reads the sink, so it is emptied after each frame and each message to keep it
        // from growing.
        m_sink.queue.clear();
    }
    void receive(const fb_recorded_message& message)
    {
        // The side picks the network, so it must be 0 or 1.
        m_networks[message.side].receive_message(message.type, message.body.data(),
                                                 static_cast<int>(message.body.size()));
        m_sink.queue.clear();
    }
    float now() const { return m_clock.get_game_time(); }
    c_fb_match& match() { return m_match; }
    const c_game_clock& clock() const { return m_clock; }

private:
    fb_match_context m_context;
    int m_status = 0;
    c_fb_animation_table m_animations;
    matchsim_cards m_cards;
    std::unique_ptr<matchsim_club> m_clubs[2];
    c_game_player_core m_footballers[2 * c_fb_team::kSlots];
    c_fb_action_machines m_actions;
    replay_network m_networks[2];
    fb_relay_transport m_sink;
    c_game_opponent m_opponents[2];
    fb_stepped_clock m_clock;
    c_game_statistics m_statistics;
    no_user m_user;
    matchsim_null_camera m_camera;
    matchsim_null_application m_application;
    c_fb_match m_match;
    // Declared after the match and the clock because its constructor takes both.
    replay_receiver m_receiver;
};
} // namespace

// Gives each message the match time at which its sender sent it, in the order of the recording.
// Each side is worked out alone from its own clock samples; messages before its first handshake
// keep -1, which the replay takes as due at once.
std::vector<float> matchsim_send_times(const std::vector<fb_recorded_message>& recording)
{
    std::vector<float> times(recording.size(), -1.0f);
    for (int side = 0; side < 2; ++side)
    {
        // The side's samples: relay milliseconds and the sender's match time.
        std::vector<std::pair<uint32_t, float>> samples;
        std::vector<std::size_t> mine;
        // The recording's size stands for "no handshake yet". A side that never sends one keeps -1
        // for all its messages.
        std::size_t started = recording.size();
        for (std::size_t i = 0; i < recording.size(); ++i)
        {
            if (recording[i].side != side)
                continue;
            mine.push_back(i);
            const clock_news news = clock_news_of(recording[i]);
            if (news.sample)
                samples.push_back({recording[i].ms, news.time});
            if (news.handshake && started == recording.size())
                started = i;
        }
        float last = -1.0f;
        std::size_t next = 0;
        for (std::size_t i : mine)
        {
            if (i < started)
                continue;
            const uint32_t ms = recording[i].ms;
            // Moves next to the first sample later than this message, so next - 1 is the last one
            // at or before it. The cursor never goes back, which relies on a side's messages
            // standing in order of their milliseconds.
            while (next < samples.size() && samples[next].first <= ms)
                ++next;
            float t;
            if (samples.empty())
                t = 0.0f;
            else if (next == 0)
                t = samples[0].second - static_cast<float>(samples[0].first - ms) / 1000.0f;
            else if (next == samples.size() || samples[next].first == samples[next - 1].first)
                t = samples[next - 1].second + static_cast<float>(ms - samples[next - 1].first) / 1000.0f;
            else
            {
                // Between two samples the time is interpolated: with 0.5 s at 1000 ms and 1.7 s at
                // 2000 ms, a message at 1500 ms gets 0.5 + 1.2 * 0.5 = 1.1 s.
                const auto& a = samples[next - 1];
                const auto& b = samples[next];
                t = a.second + (b.second - a.second) * static_cast<float>(ms - a.first) /
                                   static_cast<float>(b.first - a.first);
            }
            // Times of a side never fall and never go below zero, even when its samples step back.
            // The replay needs this, as it looks only at the front of each side's queue.
            t = std::max(t, std::max(last, 0.0f));
            times[i] = t;
            last = t;
        }
    }
    return times;
}

// Runs the whole replay and returns its outcome. When the set-up fails only setup_status is filled
// in, and no message is delivered.
matchsim_replay_result matchsim_replay(const matchsim_replay_options& options,
                                       const std::vector<fb_recorded_message>& recording)
{
    matchsim_replay_result result;
    replay_match replay(options);
    result.setup_status = replay.status();
    if (result.setup_status != 0)
        return result;
    const std::vector<float> due = matchsim_send_times(recording);
    // One queue per side: a message that is not yet due holds back the later ones of its own side
    // but not those of the other.
    std::deque<std::size_t> queues[2];
    for (std::size_t i = 0; i < recording.size(); ++i)
        queues[recording[i].side].push_back(i);
    // Starts at zero, so a recording whose messages all have -1 still gives a usable end time.
    float last_due = 0.0f;
    for (float t : due)
        last_due = std::max(last_due, t);

    matchsim_watch watch(replay.match(), replay.clock(), options.dump);
    replay.begin();
    float real_time = 0.0f;
    for (;;)
    {
        real_time += options.frame_step;
        // What its senders had sent by now (what a side sent before its clock started, at
        // once), before the frame, as a client takes its messages.
        for (int side = 0; side < 2; ++side)
            while (!queues[side].empty())
            {
                const std::size_t i = queues[side].front();
                // The small tolerance lets a message through when rounding leaves the clock just
                // short. With a due time of 12.0 and a delay of 0.1 it goes in from about 12.1 on.
                const bool ready = due[i] < 0.0f || replay.now() + 1e-4f >= due[i] + options.delay;
                if (!ready)
                    break;
                replay.receive(recording[i]);
                ++result.delivered;
                queues[side].pop_front();
            }
        replay.frame(real_time);
        ++result.frames;
        watch.after_frame(result.view);
        // Tested before the limits below, so a match that ends on the last frame allowed is still
        // judged by its end. It counts as finished only when the watch reports no fault.
        if (watch.ended())
        {
            result.end_fault = watch.end_fault();
            result.finished = result.end_fault.empty();
            break;
        }
        const bool all_in = queues[0].empty() && queues[1].empty();
        // Without an end of the match, the time limit stops the loop, or the wait after the last
        // message: with last_due 600 and after_last 5, the first frame past 605, provided both
        // queues are empty.
        if (replay.now() > options.time_limit || (all_in && replay.now() > last_due + options.after_last))
        {
            // A stopped replay still gets a last checkpoint, dated back by the checkpoint delay,
            // so its state can be compared as far as it came.
            matchsim_checkpoint c{"stopped", replay.now() - FB_CHECKPOINT_DELAY, 0, {}, {}};
            matchsim_take_hash(c, replay.match(), options.dump);
            result.view.checkpoints.push_back(c);
            break;
        }
    }
    // Reached by both ways out of the loop, so the view describes the end of a stopped replay as
    // well.
    watch.describe_end(replay.now(), result.view);
    return result;
}
