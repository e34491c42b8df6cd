#include "tools/matchsim/MatchSimClient.h"

#include "Sources/Client/Engines/Football/player/c_fb_player.h"

#include <utility>

namespace
{
// Every animation the match, the action machines and the AIs play, with its length in seconds.
const std::pair<const char*, float> k_animations[] = {
    {"idle", 0.8f},          {"schieten1", 0.8f},     {"sliding", 0.8f},        {"rise", 0.8f},
    {"fall", 0.8f},          {"shout", 0.8f},         {"free_kick", 0.8f},      {"inworp", 0.8f},
    {"SchaarL", 0.8f},       {"shoveL", 0.8f},        {"duwen", 0.8f},          {"rennen", 1.0f},
    {"ren_end", 0.5f},       {"lopen", 0.3f},         {"aannemenL", 0.6f},      {"aannemenR", 0.6f},
    {"ingooi", 3.2f},        {"koppen", 1.3f},        {"omhaal", 1.2f},         {"volleyL", 1.0f},
    {"volleyR", 1.0f},       {"renspring", 0.8f},     {"stunned", 2.0f},        {"shoveR", 0.6f},
    {"sliding_mega", 1.4f},  {"scheermes", 1.5f},     {"elleboogstootL", 0.7f}, {"elleboogstootR", 0.7f},
    {"kopstoot", 0.9f},      {"trekshirt", 1.0f},     {"is_pulled", 1.1f},      {"SchaarR", 0.8f},
    {"ZigZag", 1.0f},        {"360", 1.2f},           {"k_alert_idle", 1.0f},   {"k_alert_backw", 1.0f},
    {"k_alert_l", 1.0f},     {"k_alert_r", 1.0f},     {"k_hasball_idle", 1.0f}, {"k_catch_chest", 1.0f},
    {"k_catch_lowA", 1.1f},  {"k_catch_high", 0.9f},  {"k_dive_low_l", 1.3f},   {"k_dive_low_r", 1.3f},
    {"k_dive_high_l", 1.4f}, {"k_dive_high_r", 1.4f}, {"k_steal_l", 1.2f},      {"k_steal_r", 1.2f},
    {"k_ball_pickup", 0.8f}, {"k_ball_throw", 1.6f},  {"k_ball_run", 1.0f},
};

// Player ids are numbered per program from 0: both clients of a match number theirs alike.
int number_players_from_zero()
{
    fb_set_next_player_id(0);
    return 0;
}
} // namespace

bool relay_transport::send(int type, const char* body, int length)
{
    queue.push_back({type, std::string(body, static_cast<std::size_t>(length))});
    return true;
}

// Nobody at the keyboard: the client's side is the user's, no input action exists.
class matchsim_client::user : public fb_match_user
{
public:
    explicit user(int team)
        : m_team(team)
    {
    }
    int get_team() const override { return m_team; }
    void set_action(int) override {}
    void set_mode(int) override {}
    void show_mouse_pointer() override {}
    bool has_input_action(int) const override { return false; }
    bool trigger_input_action(int, int) override { return false; }

private:
    int m_team;
};

class matchsim_client::camera : public fb_match_camera
{
public:
    void select_behaviour(int) override {}
    void select_user_behaviour() override {}
    void set_user_behaviour(int) override {}
    void select_behaviour_at(int, const NiPoint3&, const NiPoint3&) override {}
    void select_behaviour_looking(int, const NiPoint3&, const NiPoint3&) override {}
    void select_behaviour_with_points(int, const NiPoint3&, const NiPoint3&, const NiPoint3&) override {}
    void set_pitch(float, float, float, float) override {}
};

class matchsim_client::application : public fb_match_application
{
public:
    void switch_state(int) override {}
};

// The process-wide timing values of the running match (the command lead time and the other
// client's lateness) belong to one machine each: a client swaps its own in while it runs.
class matchsim_client::link
{
public:
    void enter()
    {
        std::swap(lead_time, g_command_lead_time);
        std::swap(lateness_sum, g_lateness_sum);
        std::swap(lateness_count, g_lateness_count);
    }
    void leave() { enter(); }
    float lead_time = g_command_lead_time;
    float lateness_sum = 0.0f;
    float lateness_count = 0.0f;
};

matchsim_client::matchsim_client(int team, const std::string& data_folder, uint32_t seed)
    : m_status(number_players_from_zero())
    , m_receiver(m_match, m_clock)
    , m_user(new user(team))
    , m_camera(new camera)
    , m_application(new application)
    , m_link(new link)
{
    m_link->enter();
    for (const auto& animation : k_animations)
        m_animations.add(animation.first, animation.second);
    for (c_game_player_core& footballer : m_footballers)
        if (footballer.init(&m_animations) != 0)
            m_status = 1;
    fb_match_setup setup;
    setup.source.base_folder = QNVString(data_folder.c_str());
    setup.clock = &m_clock;
    setup.user = m_user.get();
    setup.camera = m_camera.get();
    setup.network = m_network.match_network();
    setup.player_network = &m_network;
    setup.application = m_application.get();
    setup.actions = &m_actions;
    setup.footballers = m_footballers;
    setup.seed = seed;
    // The clock sends its samples through the network, which must be up first.
    if (m_status == 0 && (m_opponent.init(1 - team) != 0 || m_network.init(&m_receiver, &m_opponent) != 0))
        m_status = 2;
    m_network.bind(&m_out);
    if (m_status == 0 && m_clock.init(&m_network) != 0)
        m_status = 3;
    if (m_status == 0 && m_match.init(setup) != 0)
        m_status = 4;
    if (m_status == 0 && m_match.reset() != 0)
        m_status = 5;
    m_link->leave();
}

matchsim_client::~matchsim_client()
{
    m_match.release(false);
}

void matchsim_client::begin()
{
    m_link->enter();
    m_match.start(0.0f);
    m_clock.start();
    m_clock.set_synchronising(false);
    m_match.set_state(0.0f, 180.0f, MATCH_STATE_CONNECTING);
    m_link->leave();
}

void matchsim_client::frame(float real_time)
{
    m_link->enter();
    m_clock.real_time = real_time;
    m_clock.update();
    m_match.update(m_clock.get_game_time());
    m_network.flush();
    m_link->leave();
}

void matchsim_client::receive(std::vector<relayed_message>& messages)
{
    m_link->enter();
    for (const relayed_message& m : messages)
        m_network.receive_message(m.type, m.body.data(), static_cast<int>(m.body.size()));
    messages.clear();
    m_link->leave();
}
