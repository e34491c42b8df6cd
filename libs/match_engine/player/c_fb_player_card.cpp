/*
 * Moves a player's card through idle, armed, active and ended states and back to idle, while two
 * clients play the same match. Activation either requests the card's command at once or starts a
 * countdown, during which each update looks for a target in range and then makes the request. The
 * request writes a command for a slightly later time and, on the owner's client, sends the move
 * with it; when that time comes, play gives the bonus and starts the recovery. The requested start
 * time links the two halves: play compares it with its own time to see whether the move has
 * already gone out. Owner, card and match are shared pointers that the methods check on entry or
 * rely on their callers to have checked.
 */
#include "libs/match_engine/player/c_fb_player_card.h"

#include "libs/match_engine/ball/c_fb_ball.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/objects/c_fb_random.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_keeper_ai.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/c_fb_team.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

namespace
{
bool in_range(int id, int low, int high)
{
    return id >= low && id <= high;
}

// Height is ignored, so a jumping player is as near as one standing on the same spot: offsets of 3
// and 4 give 5 whatever the z values are.
float ground_distance(const NiPoint3& a, const NiPoint3& b)
{
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

// Card ids whose armed countdown tells the other client the chosen player.
bool sends_info(int id)
{
    return in_range(id, 21, 23) || in_range(id, 33, 35) || in_range(id, 51, 53) || id == 63 || id == 67;
}
} // namespace

// The card pointer is stored, not copied, so the card must outlive this object. A requested start
// of -1 means that no command is pending; zero could not serve, because update takes any value
// from 0 upwards as a real start time.
c_fb_player_card::c_fb_player_card(c_fb_card* card)
    : in_use(false)
    , m_card(card)
    , m_owner(nullptr)
    , m_target(nullptr)
    , m_target_point(0.0f, 0.0f, 0.0f)
    , m_state(PLAYER_CARD_IDLE)
    , m_mirrored_id(0)
    , m_mirrored_start(0.0f)
    , m_requested_start(-1.0f)
    , m_acted_ahead(false)
{
    name = "c_fb_player_card";
}

int c_fb_player_card::set_initialized()
{
    state = 1;
    return 0;
}

int c_fb_player_card::on_idle(float, int)
{
    return 0;
}

// Puts the card back to its starting state for a new owner and marks it initialized, which
// activate, update and play all check first. in_use is cleared too, so update does nothing until
// it is set again after this call.
void c_fb_player_card::set_owner(c_fb_player* owner)
{
    m_owner = owner;
    in_use = false;
    m_state = PLAYER_CARD_IDLE;
    m_target = nullptr;
    m_requested_start = -1.0f;
    set_initialized();
}

// A missing card counts as not fixed, so the mirror methods below would still change the state for
// it.
bool c_fb_player_card::is_fixed() const
{
    return m_card && m_card->type >= 0 && m_card->type <= FB_CARD_TYPE_LAST_FIXED;
}

bool c_fb_player_card::same_type_as(const c_fb_player_card& other) const
{
    return m_card && other.m_card && m_card->type == other.m_card->type;
}

// Ends an active move early. The progress keeps running, so update still waits for it to reach 100
// before the card is idle again; in any other state nothing changes and the result is false.
bool c_fb_player_card::finish()
{
    if (m_state != PLAYER_CARD_ACTIVE)
        return false;
    m_state = PLAYER_CARD_ENDED;
    return true;
}

// Takes over what the other client reported. An armed card keeps its first target, so a repeated
// report is dropped whole; a fixed card stores the target, id and start but never changes state
// here.
void c_fb_player_card::mirror_info(c_fb_player* target, int card_id, float start)
{
    if (m_state == PLAYER_CARD_ARMED)
        return;
    m_target = target;
    if (!is_fixed())
        m_state = PLAYER_CARD_ARMED;
    m_mirrored_id = card_id;
    m_mirrored_start = start;
}

// Unlike mirror_info this has no check on the current state: a card that is not fixed becomes
// active even if no earlier report armed it.
void c_fb_player_card::mirror_play(int card_id)
{
    if (!is_fixed())
        m_state = PLAYER_CARD_ACTIVE;
    m_mirrored_id = card_id;
}

// True on the client whose user controls the owner's team. Moves are sent behind this check, so
// the two clients do not both issue them; a true result also proves that owner, match and team
// exist.
bool c_fb_player_card::acts_here() const
{
    fb_team_match* match = m_owner ? m_owner->get_match() : nullptr;
    return match && m_owner->get_team() && match->local_user_team() == m_owner->get_team()->get_index();
}

c_fb_team* c_fb_player_card::opposing_team() const
{
    fb_team_match* match = m_owner ? m_owner->get_match() : nullptr;
    if (!match || !m_owner->get_team())
        return nullptr;
    return match->get_team(m_owner->get_team()->get_index() == 0 ? 1 : 0);
}

// Leaves the card ended with progress rising from 0 to 100 over duration_active. Clearing the
// requested start matters, since play would otherwise take a later record with that same time for
// this request. A card that was played recovers over duration_ready instead.
void c_fb_player_card::start_recovery(float t)
{
    m_state = PLAYER_CARD_ENDED;
    m_requested_start = -1.0f;
    m_progress.set(t, t + m_card->duration_active, 0.0f, 100.0f);
}

// Arms an idle card and fails for any other state, so a card cannot be started twice. With
// duration_active at 0 or below, the command is requested at once; otherwise a countdown starts
// and update makes the request later.
int c_fb_player_card::activate(float t, bool forced)
{
    if (!is_initialized() || !m_card || !m_owner || m_state != PLAYER_CARD_IDLE)
        return kFailure;
    const bool instant = m_card->duration_active <= 0.0f || forced;
    // Only assist cards get a target here. Others receive null, so an instant attack card is
    // written with target id -1 and takes the untargeted path.
    c_fb_player* candidate = select_target(t, instant);
    m_state = PLAYER_CARD_ARMED;
    const int candidate_id = candidate ? candidate->get_id() : -1;
    if (instant && candidate)
        show_target(*candidate);
    // Forced by a duel's result, the card plays at the result's own time.
    if (forced)
        return m_owner->AddCardCommand(t, m_card->id, candidate_id, false, true);
    if (instant)
        return request(t, candidate);
    // The countdown runs down from 100 to 0, the reverse of the recovery, and update reads 0 as
    // time run out.
    m_progress.set(t, t + m_card->duration_active, 100.0f, 0.0f);
    if (sends_info(m_card->id))
        m_owner->AddSendInfoCommand(t, m_card->id, candidate_id, true);
    return 0;
}

// Writes the card command one lead time ahead: with t at 50 and a lead of 0.5 the start is 50.5.
// play must later be called with exactly that value, because it compares the times with ==. If the
// command is refused the card stays armed until the next update sees that nothing is awaited and
// starts the recovery.
int c_fb_player_card::request(float t, c_fb_player* target)
{
    const float s = t + m_owner->context().g_command_lead_time;
    m_requested_start = s;
    // Cleared first because the move below may be skipped, and play would then read the result of
    // an earlier request.
    m_acted_ahead = false;
    // The move's condition is judged here, once, and travels in the record: judged again when
    // the record falls due, a holder record for an earlier time that reaches one client only
    // after that would give the bonus on one client alone.
    const bool held = !target || condition_holds(s, *target);
    const int status = m_owner->AddCardCommand(s, m_card->id, target ? target->get_id() : -1,
                                               held ? PCARD_PLAYED : PCARD_MISSED, true);
    // The move's commands go with the card command, for its start: sent when it falls due, they
    // would reach the other client after the user's commands for that time had run there.
    if (status == 0 && m_owner->awaits_card_command(s, m_card->id) && acts_here())
        m_acted_ahead = target ? held && act_targeted(s, *target) : act_untargeted(s);
    return status;
}

// Picks the assist target by the card's target code and stores it in m_target, even when the
// search finds nobody. The early returns leave m_target as it was.
c_fb_player* c_fb_player_card::select_target(float t, bool instant)
{
    if (m_card->type != FB_CARD_TYPE_ASSIST)
        return nullptr;
    c_fb_team* own = m_owner->get_team();
    c_fb_team* other = opposing_team();
    fb_team_match* match = m_owner->get_match();
    if (!own || !other || !match)
        return nullptr;
    const NiPoint3 p = m_owner->get_position_at(t);
    c_fb_player* candidate = nullptr;
    switch (m_card->target)
    {
        case 1: candidate = other->find_nearest_player(t, p, 0); break;
        case 2:
        {
            c_fb_ball* ball = match->get_ball();
            // The team's own ball owner, except player 0: the keeper is never chosen, and a ball
            // held by the other side gives no candidate.
            candidate = ball ? own->get_player_by_id(ball->get_owner_at(t)) : nullptr;
            if (candidate && candidate == own->get_player(0))
                candidate = nullptr;
            break;
        }
        case 6:
        {
            c_fb_field* field = match->get_field();
            if (!field)
                break;
            const c_fb_goal& goal = field->goal(own->get_play_direction_at(t) == 0 ? 1 : 0);
            // The middle of the goal line at the end the team attacks, the same goal
            // random_goal_point uses.
            const NiPoint3 line_point(0.0f, goal.line_y, 0.0f);
            candidate = own->find_nearest_player(t, line_point, 0);
            if (candidate == m_owner)
                candidate = own->find_nearest_player(t, line_point, FB_NEAREST_THIRD);
            if (!candidate)
                break;
            NiPoint3 at = candidate->get_position_at(t);
            const float distance = ground_distance(at, line_point);
            // A chosen player further than 9 from the goal line's middle is sent towards it. An
            // instant card has no countdown in which he could run, so he stays where he is. The
            // limit also keeps the division by distance below away from zero.
            if (!instant && distance > 9.0f)
            {
                // The run is a draw from 0 to 4 plus whatever exceeds 14. At distance 17 a draw of
                // 2 gives 2 + 3 = 5, leaving him 12 away; from beyond 14 he ends between 10 and 14
                // away.
                float j = static_cast<float>(match->random().next_below(5));
                if (distance > 14.0f)
                    j += distance - 14.0f;
                const NiPoint3 d((line_point.x - at.x) / distance, (line_point.y - at.y) / distance, 0.0f);
                at = NiPoint3(at.x + d.x * j, at.y + d.y * j, at.z);
                candidate->issue_command(pcmdTurnRun, t, at, true);
            }
            // Remembered so that armed_candidate can tell when he has arrived.
            m_target_point = at;
            break;
        }
        case 7:
        {
            candidate = other->find_nearest_player(t, p, 0);
            c_fb_ball* ball = match->get_ball();
            // The ball owner is passed over for the second nearest opponent, so the card falls on
            // a player without the ball.
            if (candidate && ball && ball->get_owner_at(t) == candidate->get_id())
                candidate = other->find_nearest_player(t, p, FB_NEAREST_SECOND);
            break;
        }
        default: break;
    }
    m_target = candidate;
    return candidate;
}

// Called on each update of the countdown. Attack and defend cards search afresh as players move,
// while an assist card keeps the target it has and searches again only if it has none.
c_fb_player* c_fb_player_card::armed_candidate(float t)
{
    c_fb_team* own = m_owner->get_team();
    c_fb_team* other = opposing_team();
    fb_team_match* match = m_owner->get_match();
    c_fb_ball* ball = match ? match->get_ball() : nullptr;
    if (!own || !other)
        return nullptr;
    const NiPoint3 p = m_owner->get_position_at(t);
    const int type = m_card->type;
    if (type == FB_CARD_TYPE_ATTACK || type == FB_CARD_TYPE_DEFEND)
    {
        switch (m_card->target)
        {
            case 1: return other->find_nearest_player(t, p, 0);
            case 2:
            {
                // The attack aims at the other side's ball owner, the defence at its own; never
                // at that side's keeper.
                c_fb_team* side = type == FB_CARD_TYPE_ATTACK ? other : own;
                c_fb_player* holder = ball ? side->get_player_by_id(ball->get_owner_at(t)) : nullptr;
                return holder && holder != side->get_player(0) ? holder : nullptr;
            }
            case 7:
            {
                c_fb_player* nearest = other->find_nearest_player(t, p, 0);
                if (nearest && ball && ball->get_owner_at(t) == nearest->get_id())
                    nearest = other->find_nearest_player(t, p, FB_NEAREST_SECOND);
                return nearest;
            }
            case 8:
            {
                // The player the other side's ball owner has armed an assist card on.
                if (m_target)
                    return nullptr;
                c_fb_player* holder = ball ? other->get_player_by_id(ball->get_owner_at(t)) : nullptr;
                if (!holder)
                    return nullptr;
                for (const auto& card : holder->get_attack_moves())
                    if (card->get_state() == PLAYER_CARD_ARMED &&
                        card->get_card()->type == FB_CARD_TYPE_ASSIST)
                    {
                        m_target = card->get_target();
                        return m_target;
                    }
                return nullptr;
            }
            default: return nullptr;
        }
    }
    if (type == FB_CARD_TYPE_ASSIST)
    {
        if (m_target)
        {
            const NiPoint3 at = m_target->get_position_at(t);
            // Once within 0.1 of the remembered point, the target is told to await the ball there
            // until the countdown ends, keeping his present rotation. The point then moves to
            // where he stands, so the next check measures from there.
            if (ground_distance(at, m_target_point) < 0.1f)
            {
                m_target->add_command(pcmdAwaitBall, t, m_progress.end(), m_target->get_rotation_at(t), at,
                                      at, true);
                m_target_point = at;
            }
            show_target(*m_target);
            return m_target;
        }
        if (c_fb_player* chosen = select_target(t, false))
            show_target(*chosen);
        return m_target;
    }
    return nullptr;
}

// Passes on the same two radii that update uses to decide whether the target is in range.
void c_fb_player_card::show_target(c_fb_player& target)
{
    if (fb_team_match* match = m_owner->get_match())
        match->mark_card_target(this, target, m_card->minimum_action_radius, m_card->action_radius);
}

// Moves the state on by at most one step per call. An initialized card that is not in use returns
// 0 rather than failure, so an idle slot is not reported as an error.
int c_fb_player_card::update(float t)
{
    if (!is_initialized() || !in_use || !m_card || !m_owner)
        return is_initialized() && m_card ? 0 : kFailure;
    fb_team_match* match = m_owner->get_match();
    if (!match)
        return kFailure;
    // Kept before any change, so that on_idle receives the state the card had when this update
    // began.
    const int previous = m_state;
    // Outside card play, an armed or active card goes straight to recovery. An ended card is left
    // alone and turns idle on a later update, once play is allowed again.
    if (!fb_is_card_play_state(match->get_state_at(t)))
    {
        if (m_state == PLAYER_CARD_ARMED || m_state == PLAYER_CARD_ACTIVE)
            start_recovery(t);
        return 0;
    }
    // This must come before the countdown checks. A pending command may outlast the countdown, and
    // an instant card never sets one; without this branch, such a card could be sent to recovery
    // before its command ran.
    if (m_state == PLAYER_CARD_ARMED && m_requested_start >= 0.0f)
    {
        // Its command was refused or deleted (a state's preparation) or ran without playing it.
        if (!m_owner->awaits_card_command(m_requested_start, m_card->id))
            start_recovery(t);
    }
    else if (m_state == PLAYER_CARD_ARMED && m_progress.at(t) != 0)
    {
        c_fb_player* candidate = armed_candidate(t);
        if (candidate)
        {
            const float d = ground_distance(candidate->get_position_at(t), m_owner->get_position_at(t));
            // Both limits are exclusive: with radii 2 and 10, a target at 6 triggers the request,
            // while one at exactly 2 or 10 does not.
            if (d < m_card->action_radius && d > m_card->minimum_action_radius)
                request(t, candidate);
        }
    }
    else if (m_state == PLAYER_CARD_ARMED)
    {
        // The countdown ran out before a target came in range.
        start_recovery(t);
    }
    else if ((m_state == PLAYER_CARD_ACTIVE || m_state == PLAYER_CARD_ENDED) && m_progress.at(t) >= 100)
    {
        // Recovery is complete. The target is dropped so that the next activation starts its
        // search without the old one.
        m_state = PLAYER_CARD_IDLE;
        m_target = nullptr;
    }
    else if (m_state == PLAYER_CARD_ACTIVE || m_state == PLAYER_CARD_ENDED)
    {
        // While the card is active or ended the target is no longer shown, and the mark is removed
        // on each such update.
        match->unmark_card(this);
    }
    on_idle(t, previous);
    return 0;
}

// Without a field or team the owner's own position is returned and the height is ignored. The
// callers here have passed acts_here first, which proves that the match exists.
NiPoint3 c_fb_player_card::random_goal_point(float t, float height)
{
    fb_team_match* match = m_owner->get_match();
    c_fb_field* field = match->get_field();
    if (!field || !m_owner->get_team())
        return m_owner->get_position_at(t);
    const c_fb_goal& goal = field->goal(m_owner->get_team()->get_play_direction_at(t) == 0 ? 1 : 0);
    // A draw within the goal's width in whole metres, at least one so a narrow goal cannot
    // divide by zero.
    int width = static_cast<int>(std::fabs(goal.right_x - goal.left_x) + 0.5f);
    if (width < 1)
        width = 1;
    // With left_x at -4 and right_x at 4 the width is 8, the draw is 0 to 7 and x falls between -4
    // and 3.
    const float x = goal.left_x + static_cast<float>(match->random().next_below(width));
    return NiPoint3(x, goal.line_y, height);
}

// Three groups of ids set a condition: the target has the ball, the owner has the ball, or the
// target is a keeper. All other ids pass. Without a ball the holder is -1.
bool c_fb_player_card::condition_holds(float t, c_fb_player& x)
{
    fb_team_match* match = m_owner->get_match();
    c_fb_ball* ball = match ? match->get_ball() : nullptr;
    // The holder as the card's writer saw him: an owner the duels give the ball to at the card's
    // own time is written after the card in that frame, while the other client may hold it
    // before the card reaches it.
    const int b = ball ? ball->get_owner_at(std::nextafter(t, -1.0e30f)) : -1;
    const int id = m_card->id;
    if (id == 2 || id == 3 || in_range(id, 4, 10) || in_range(id, 57, 60) || id == 62 || id == 83)
        return b == x.get_id();
    if (in_range(id, 13, 18) || id == 61 || id == 85)
        return b == m_owner->get_id();
    if (id == 64)
        return x.get_ai() && x.get_ai()->as_keeper();
    return true;
}

// Sends the move that belongs to the card id and returns true when the command was accepted. The
// result decides whether play leaves the card active or ended; it has no effect on the bonus.
bool c_fb_player_card::act_targeted(float t, c_fb_player& x)
{
    fb_team_match* match = m_owner->get_match();
    c_fb_ball* ball = match->get_ball();
    const int id = m_card->id;
    const float approach = m_card->effect_radius;
    const NiPoint3 own_position = m_owner->get_position_at(t);
    if (id == 2 || id == 3 || in_range(id, 57, 59) || id == 83)
    {
        const int command = id == 2 ? pcmdElbow : id == 3 ? pcmdPush : pcmdShove;
        return m_owner->add_attack_command(command, t, x.get_position_at(t), x.get_id(),
                                           id == 2 ? approach : 0.0f, true) == 0;
    }
    if (in_range(id, 4, 6))
    {
        return m_owner->add_attack_command(pcmdShirtPull, t, x.get_position_at(t), x.get_id(),
                                           ground_distance(own_position, x.get_position_at(t)), true) == 0;
    }
    if (in_range(id, 7, 10) || id == 60 || id == 62)
    {
        // Ids 7 to 9 slide, 10 is the mega slide, 60 the head butt and 62 the razor tackle. These
        // aim at the target's own target position rather than at where he stands, as the moves
        // above do.
        const int command = id <= 9    ? pcmdSliding
                            : id == 10 ? pcmdSlidingMega
                            : id == 60 ? pcmdHeadButt
                                       : pcmdRazorTackle;
        return m_owner->add_attack_command(command, t, x.get_target_position_at(t), x.get_id(), 0.0f, true) ==
               0;
    }
    if (in_range(id, 13, 18) || id == 85 || id == 61)
    {
        // Ids 16 to 18 are split off first because the zigzag takes no opponent. Of the rest, 61
        // spins and 13 to 15 and 85 do the scissors.
        if (in_range(id, 16, 18))
            return m_owner->issue_command(pcmdZigZag, t, own_position, true) == 0;
        return m_owner->add_attack_command(id == 61 ? pcmdSpin : pcmdScissors, t, own_position, x.get_id(),
                                           0.0f, true) == 0;
    }
    if (id == 19 || id == 20)
    {
        return m_owner->add_attack_command(pcmdJumpToward, t, own_position, x.get_id(), 0.0f, true) == 0;
    }
    if (id == 64)
        return true; // the disturbance itself, which play gives on both clients
    if (id == 63 || id == 67)
    {
        // Marking: stand at the effect radius from where X will be, toward the ball.
        m_owner->set_marked_id(x.get_id());
        // One lead time later than t, which in the request path is itself already one lead ahead.
        const NiPoint3 xp = x.get_position_at(t + m_owner->context().g_command_lead_time);
        NiPoint3 towards = ball ? ball->get_position_at(t) : xp;
        float dx = towards.x - xp.x;
        float dy = towards.y - xp.y;
        const float length = std::sqrt(dx * dx + dy * dy);
        // With no ball, or a ball exactly on X, the direction stays zero and the spot is X's own
        // position.
        if (length > 0.0f)
        {
            dx /= length;
            dy /= length;
        }
        // With X at (10, 0), the ball at (10, 5) and an effect radius of 2, the direction is (0,
        // 1) and the marker stands at (10, 2).
        const NiPoint3 spot(xp.x + dx * approach, xp.y + dy * approach, 0.0f);
        return m_owner->add_attack_command(pcmdMark, t, spot, x.get_id(), approach, true) == 0;
    }
    // Other ids have no targeted move. play then sets the card to ended, though the bonus may
    // still apply.
    return false;
}

// Sends the move for a card without a target, under the same rule for the result as act_targeted,
// except for the kicks, which report false even though they are issued.
bool c_fb_player_card::act_untargeted(float t)
{
    const int id = m_card->id;
    c_fb_team* other = opposing_team();
    const NiPoint3 p = m_owner->get_position_at(t);
    if (id == 1 || id == 11 || id == 12 || id == 66 || id == 69 || id == 84 || id == 19 || id == 20)
    {
        // These moves need an opponent to face, so they report failure when none is found. The
        // shouts below need none and aim one facing vector ahead.
        c_fb_player* nearest = other ? other->find_nearest_player(t, p, 0) : nullptr;
        if (!nearest)
            return false;
        const int command = id == 19 || id == 20 ? pcmdJumpToward : pcmdShout2;
        return m_owner->add_attack_command(command, t, nearest->get_position_at(t), nearest->get_id(), 0.0f,
                                           true) == 0;
    }
    if (in_range(id, 41, 50) || id == 81)
    {
        const NiPoint3 facing = m_owner->get_facing_vector_at(t);
        const NiPoint3 ahead(p.x + facing.x, p.y + facing.y, p.z);
        return m_owner->add_attack_command(pcmdShout2, t, ahead, -1, 0.0f, true) == 0;
    }
    if (id == 30)
    {
        m_owner->issue_command(pcmdKickCurl, t, random_goal_point(t, 0.0f), true);
        // False leaves the card ended rather than active after the kick. The ball's trail does not
        // suffer, since play_untargeted switches it on without looking at this result.
        return false;
    }
    if (in_range(id, 71, 73))
    {
        fb_team_match* match = m_owner->get_match();
        // The draw of 0 to 59 gives heights from 0.5 to 1.09; a draw of 30 gives 0.8.
        const float height = 0.5f + static_cast<float>(match->random().next_below(60)) * 0.01f;
        m_owner->issue_command(pcmdFreeKick, t, random_goal_point(t, height), true);
        return false;
    }
    return false;
}

// Runs the card when its record falls due. A missed condition withholds the bonus but not the
// waiting time: the card still has to recover over duration_ready.
void c_fb_player_card::play(float t, c_fb_player* target, int judged)
{
    if (!is_initialized() || !m_card || !m_owner)
        return;
    if (!target)
    {
        play_untargeted(t);
        return;
    }
    // Both clients give or withhold the bonus alike: by the judgement the record carries, or,
    // for a duel's record that both wrote from its result, from the state they share at t; only
    // the owner's client acts on it.
    const bool apply = judged == PCARD_DUEL ? condition_holds(t, *target) : judged == PCARD_PLAYED;
    bool acted = false;
    // The move went out with the request, so only its stored result is read; acting again would
    // send the commands twice. The second branch serves records this card did not request, such as
    // those of a duel.
    if (m_requested_start == t)
        acted = m_acted_ahead;
    else if (apply && in_use && m_state == PLAYER_CARD_ARMED && acts_here())
        acted = act_targeted(t, *target);
    // The keeper's AI decides on his own client, so both clients disturb it.
    fb_keeper_ai* keeper = target->get_ai() ? target->get_ai()->as_keeper() : nullptr;
    if (m_card->id == 64 && keeper && apply)
        keeper->disturb(t, m_card->bonus[FB_CARD_DURATION], m_card->effect_radius);
    if (apply)
    {
        // The bonus starts at t and the malus when it runs out: at t = 100 with a duration of 5,
        // the malus starts at 105. This runs on both clients, whichever of them sent the move.
        fb_apply_card_bonus(*m_card, *m_owner, t, false, nullptr);
        fb_apply_card_malus(*m_card, *m_owner, t + m_card->bonus[FB_CARD_DURATION], false);
    }
    m_progress.set(t, t + m_card->duration_ready, 0.0f, 100.0f);
    m_state = acted ? PLAYER_CARD_ACTIVE : PLAYER_CARD_ENDED;
    m_requested_start = -1.0f;
}

// Covers more ids than act_untargeted has kicks for: 24 to 29 issue no move there but still switch
// on the trail.
bool c_fb_player_card::is_special_shot() const
{
    return m_card && (in_range(m_card->id, 24, 30) || in_range(m_card->id, 71, 73));
}

// Has no condition to judge, so the bonus and malus are applied on every run that passes the
// checks above.
void c_fb_player_card::play_untargeted(float t)
{
    if (!is_initialized() || !m_card || !m_owner)
        return;
    fb_team_match* match = m_owner->get_match();
    // Switched off first, so that a trail left by an earlier shot does not carry over into this
    // card.
    if (match)
        match->special_shot(false);
    bool acted = false;
    const bool requested_here = m_requested_start == t;
    // Also true when the move went ahead with the request, which is why it is kept apart from
    // acted: the trail has to start now in either case.
    const bool acts = (requested_here || (in_use && m_state == PLAYER_CARD_ARMED)) && acts_here();
    if (requested_here)
        acted = m_acted_ahead;
    else if (acts)
        acted = act_untargeted(t);
    // The shot itself may have gone ahead with the card's request; the ball's trail starts now.
    if (acts && match && is_special_shot())
        match->special_shot(true);
    fb_apply_card_bonus(*m_card, *m_owner, t, false, nullptr);
    fb_apply_card_malus(*m_card, *m_owner, t + m_card->bonus[FB_CARD_DURATION], false);
    m_progress.set(t, t + m_card->duration_ready, 0.0f, 100.0f);
    m_state = acted ? PLAYER_CARD_ACTIVE : PLAYER_CARD_ENDED;
    m_requested_start = -1.0f;
}

// Returns null for a missing card or a type outside the valid range, so callers must check. The
// new object belongs to the caller and cannot be activated until set_owner has initialized it.
c_fb_player_card* fb_make_player_card(c_fb_card* card)
{
    if (!card || card->type < 0 || card->type >= FB_CARD_TYPE_NONE)
        return nullptr;
    return new c_fb_player_card(card);
}
