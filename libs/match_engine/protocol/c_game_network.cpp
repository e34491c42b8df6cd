/*
 * Batches a match client's outgoing sub-messages and answers whose player is whose. init() stores
 * the receiver and opponent, bind() the transport; all three are bare pointers that release()
 * neither clears nor deletes. add_sub_message() appends to the current package and moves to the
 * next when that is full; flush() hands the filled ones to the transport and starts again from the
 * first.
 */
#include "libs/match_engine/protocol/c_game_network.h"

#include "libs/match_engine/protocol/c_game_opponent.h"
#include "libs/match_engine/clock/c_game_clock.h"
#include "libs/match_engine/protocol/fb_match_transport.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

namespace
{
const int kPackageBuffer = 32769;
const int kPackageLimit = 32768;
// The network timer's ticks a second.
const int kTimerRate = 20;
} // namespace

c_game_network::c_game_network()
    : m_started(0)
    , m_transport(nullptr)
    , m_link_state(LINK_DOWN)
    , m_receiver(nullptr)
    , m_opponent(nullptr)
    , m_current(0)
    , m_match_link(*this)
{
    name = "c_game_network";
    for (package& each : m_packages)
    {
        each.fill = 0;
        each.buffer = nullptr;
    }
}

c_game_network::~c_game_network()
{
    release(true);
}

// Resets first, so even a refused call drops whatever was packed, while an earlier receiver,
// opponent and timer stay.
int c_game_network::init(fb_protocol_receiver* receiver, const c_game_opponent* opponent, bool gui_ready,
                         c_game_clock* clock)
{
    reset();
    if (!receiver || !opponent)
    {
        error_msg(" %s(%d) : error : state ptr is NULL\n", __FILE__, __LINE__);
        return kFailure;
    }
    if (!gui_ready)
    {
        error_msg(" %s(%d) : error : gui ptr is NULL or not initialized\n", __FILE__, __LINE__);
        return kFailure;
    }
    m_receiver = receiver;
    m_opponent = opponent;
    if (clock)
    {
        m_timer = clock->create_timer_fps(kTimerRate);
        if (!m_timer)
            error_msg("(%d) : error : can't initialize network_timer\n", __LINE__);
    }
    state = 1;
    return 0;
}

bool c_game_network::release(bool force)
{
    // The destructor forces its way past this check, so the buffers are freed even when init()
    // never succeeded.
    if (!force && !is_initialized())
        return false;
    reset();
    m_timer = CAppRCPtr<c_game_timer>();
    for (package& each : m_packages)
    {
        delete[] each.buffer;
        each.buffer = nullptr;
    }
    set_uninitialized();
    return true;
}

void c_game_network::reset()
{
    m_started = 0;
    // Only the fill goes back to 0; the buffers stay allocated for reuse until release().
    for (package& each : m_packages)
        each.fill = 0;
    m_current = 0;
}

void c_game_network::bind(fb_match_transport* transport)
{
    m_transport = transport;
    m_link_state = LINK_UP;
}

bool c_game_network::add_sub_message(int id, const void* payload, int size)
{
    // The id travels in one signed byte, so it must lie in -128 to 127: 200 would turn into -56
    // and is refused.
    if (id != static_cast<signed char>(id))
    {
        error_msg("(%d), invalid message id %d given\n", __LINE__, id);
        return false;
    }
    // With 32700 bytes filled, a payload of 64 gives 32768 and still fits; one of 65 moves on to
    // the next package.
    if (m_packages[m_current].fill + size + 4 > kPackageLimit)
    {
        if (m_current == FB_PACKAGE_COUNT - 1)
        {
            error_msg("(%d) Unable to add more packages, no more memory\n", __LINE__);
            return false;
        }
        ++m_current;
    }
    package& current = m_packages[m_current];
    if (!current.buffer)
    {
        current.buffer = new (std::nothrow) char[kPackageBuffer];
        if (!current.buffer)
        {
            error_msg("(%d) Unable to locate memory for a package (%d) bytes\n", __LINE__, kPackageBuffer);
            return false;
        }
    }
    current.buffer[current.fill] = static_cast<char>(id);
    const char* bytes = static_cast<const char*>(payload);
    for (int i = 0; i < size; ++i)
        current.buffer[current.fill + 1 + i] = bytes[i];
    current.fill += size + 1;
    return true;
}

void c_game_network::flush()
{
    for (package& each : m_packages)
    {
        if (!each.buffer || each.fill <= 0)
            continue;
        // A package the transport refuses, or one without a transport, keeps its fill and is
        // offered again at the next flush.
        if (m_transport && m_transport->send(MSG_PACKAGE, each.buffer, each.fill))
            each.fill = 0;
        else
            error_msg("(%d) error occurred when sending message\n", __LINE__);
    }
    m_current = 0;
}

int c_game_network::opponent_team() const
{
    return m_opponent ? m_opponent->get_team_index() : -1;
}

bool c_game_network::has_local_user() const
{
    return m_receiver && m_receiver->local_team() >= 0;
}

bool c_game_network::owns_player(int player_id) const
{
    if (!m_receiver)
        return false;
    const int team = m_receiver->local_team();
    // Without the sign test, a missing local team of -1 would equal the -1 a receiver gives for an
    // unknown player.
    return team >= 0 && m_receiver->player_team(player_id) == team;
}

bool c_game_network::is_opponent_player(int player_id) const
{
    const int team = opponent_team();
    // m_receiver needs no null test here: init() sets it together with m_opponent, so a team of 0
    // or more implies both.
    return team >= 0 && m_receiver->player_team(player_id) == team;
}
