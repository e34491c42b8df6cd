/*
 * Wires up one client's match and drives it frame by frame. The constructor prepares cards,
 * footballers, network, clock and match in that order, and m_status records a step that failed.
 * After begin, each frame moves the clock, the user and the match on and flushes the network into
 * the outbox, while receive feeds in the other client's messages between frames.
 */
#include "tools/matchsim/MatchSimClient.h"

#include "libs/match_engine/sim/fb_sim_animations.h"
#include "tools/matchsim/MatchSimFaces.h"

matchsim_client::matchsim_client(int team, const std::string& data_folder, const std::string& card_folder,
                                 uint32_t seed, bool final,
                                 const std::function<fb_match_camera*(matchsim_client&)>& camera_for,
                                 const std::function<void(float)>& camera_frame, const fb_recorded_setup* clubs)
    : m_status(0)
    , m_receiver(m_match, m_clock)
    , m_user(team, seed * 2654435761u + 0x9e3779b9u * static_cast<uint32_t>(team + 1))
    , m_camera(new matchsim_null_camera)
    , m_application(new matchsim_null_application)
    , m_camera_frame(camera_frame)
{
    // A game's clubs play with the game's animation table, as the game client does.
    if (clubs && clubs->present)
        fb_add_game_animations(m_animations);
    else
        fb_add_sim_animations(m_animations);
    std::string error;
    // The codes tell the steps apart: 6 or 8 for the clubs, 1 for a footballer, 2 for the network,
    // 3 for the clock, 4 and 5 for the match's init and reset, 7 for the sides. From the network
    // on, a step runs only while the status is still 0.
    m_status = matchsim_make_clubs(m_cards, m_clubs, card_folder, clubs);
    for (c_game_player_core& footballer : m_footballers)
        if (footballer.init(m_context, &m_animations) != 0)
            m_status = 1;
    fb_match_setup setup;
    setup.source.base_folder = QNVString(data_folder.c_str());
    setup.context = &m_context;
    setup.clock = &m_clock;
    setup.user = &m_user;
    setup.cards = &m_cards.match_cards();
    setup.statistics = &m_statistics;
    // The callback sees this client before its match is initialised, so it may keep the reference
    // but cannot rely on match state yet.
    fb_match_camera* given = camera_for ? camera_for(*this) : nullptr;
    setup.camera = given ? given : m_camera.get();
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
    if (m_status == 0 && m_clock.init(m_context, &m_network) != 0)
        m_status = 3;
    if (m_status == 0 && m_match.init(setup) != 0)
        m_status = 4;
    if (m_status == 0 && m_match.reset() != 0)
        m_status = 5;
    // Both sides from their club records, in the same order on both clients.
    fb_match_rules rules = clubs ? fb_rules_for_lobby(clubs->lobby_kind) : fb_match_rules();
    // Either source can make the match a final; passing false does not cancel a final that the
    // lobby's rules ask for.
    rules.finals = rules.finals || final;
    matchsim_club* const sides[2] = {m_clubs[0].get(), m_clubs[1].get()};
    if (m_status == 0 && matchsim_set_up_sides(m_match, sides, rules) != 0)
        m_status = 7;
    m_user.bind(&m_match);
}

matchsim_client::~matchsim_client()
{
    // The user, null camera and application handed to the match are declared after it and so
    // destroyed before it. Releasing here happens while they all still exist.
    m_match.release(false);
}

void matchsim_client::begin()
{
    m_match.start(0.0f);
    m_clock.start();
    m_clock.set_synchronising(false);
    m_match.set_state(0.0f, 180.0f, MATCH_STATE_CONNECTING);
}

void matchsim_client::frame(float real_time)
{
    // The order matters: the clock turns the new real time into game time, the user acts on that
    // time before the match updates, and the flush comes last so that this frame's messages are in
    // the outbox when the relay looks.
    m_clock.real_time = real_time;
    m_clock.update();
    m_user.update(m_clock.get_game_time());
    if (m_camera_frame)
        m_camera_frame(m_clock.get_game_time());
    m_match.update(m_clock.get_game_time());
    m_network.flush();
}

void matchsim_client::receive(fb_relay_transport& relay)
{
    fb_deliver(relay, m_network);
}
