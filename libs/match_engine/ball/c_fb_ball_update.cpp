// The ball's frame: due commands, due sounds, and the trajectory kept glued to the holder.
#include "libs/match_engine/ball/c_fb_ball.h"

#include "libs/match_engine/sound/fb_sound_output.h"

#include "libs/foundation/system/QNVResult.h"

#include <algorithm>
#include <cmath>

int c_fb_ball::update(float t)
{
    if (!is_initialized())
        return 1;
    handle_commands(t);
    play_due_sounds(t);

    kf_ball_nipoint3_base_t* segment = segment_at(t);
    if (!segment)
    {
        debug.error_msg(" %s(%d) : error : what no key frame???\n", __FILE__, __LINE__);
        return 0;
    }
    // Evaluated before anything below removes the segment.
    const NiPoint3 shown = segment->position_at(t);
    follow_owner_at(t, *segment, true);
    if (m_view)
        m_view->set_position(shown);
    return 0;
}

void c_fb_ball::follow_owner_at(float t, kf_ball_nipoint3_base_t& segment, bool in_flight)
{
    float owned_from = t;
    float owner_end = t;
    const int owner = get_owner_span_at(t, owned_from, owner_end);
    // The ball joins its owner from the moment the owner and the segment meet, not at this
    // client's frame, so that both clients write the same records.
    switch (segment.kind)
    {
        case KF_BALL_HELD:
            if (owner < 0)
                drop_held_without_owner(t);
            break;
        case KF_BALL_FLIGHT:
            if (owner >= 0 && in_flight)
                attach_to_player(std::max(owned_from, segment.start), owner, 0.01f);
            break;
        case KF_BALL_BLEND:
            if ((t < segment.start || t >= segment.end) && m_kfv_position.find_containing(t) < 0 &&
                owner >= 0)
            {
                const float joined = std::max(owned_from, segment.end);
                attach_to_player(joined, owner, 0.01f);
                // A blend into its owner's feet ends where he has the ball at the join: the
                // place it aimed at was read before a later command of his moved him (on the
                // client that had that command first, the blend aimed there already).
                const kf_base_t* held = m_kfv_position.get_keyframe_at(joined);
                if (held && held->kind == KF_BALL_HELD && held->start == joined && segment.end == joined)
                    segment.end_point = static_cast<const kf_ball_nipoint3_base_t*>(held)->start_point;
            }
            break;
        default:
            debug.error_msg(" %s(%d) : error : unknown type key frame variable %d\n", __FILE__, __LINE__,
                            segment.kind);
            break;
    }
}

void c_fb_ball::drop_held_without_owner(float t)
{
    const kf_ball_nipoint3_base_t* segment = segment_at(t);
    if (!segment || segment->kind != KF_BALL_HELD || get_owner_at(t) >= 0)
        return;
    // Only the segment of the last player who had the ball: one an earlier holder's was
    // written for stays (it held the ball until the next one took it), or every later frame
    // would drop one more.
    for (int i = m_kfv_player_guid.count() - 1; i >= 0; --i)
    {
        const auto* record = static_cast<const kf_int_state_t*>(m_kfv_player_guid.get(i));
        if (record->start <= t && record->value >= 0)
        {
            if (record->start > segment->start)
                return;
            break;
        }
    }
    m_kfv_position.delete_from(segment->start - 0.0001f);
}

void c_fb_ball::play_due_sounds(float t)
{
    const int last = m_kfv_sound.find_index_at(t);
    if (last < 0 || m_kfv_sound.get(last)->executed)
        return;
    int first = m_kfv_sound.find_index_at(m_last_sound_time);
    if (first < 0)
        first = 0;
    for (int i = first; i <= last; ++i)
    {
        kf_int_state_t* record = static_cast<kf_int_state_t*>(m_kfv_sound.get(i));
        if (record->executed)
            continue;
        // Numbers outside the table (and 0 and 12) have no sample and play nothing.
        const int sample = sample_index(record->value);
        if (sample >= 0 && m_sound)
            m_sound->play(sample);
        record->executed = 1;
        m_last_sound_time = record->start;
    }
}

int c_fb_ball::handle_commands(float t)
{
    if (!is_initialized())
        return 0;
    const int last = m_kfv_command.find_index_at(t);
    if (last < 0 || m_kfv_command.get(last)->executed)
        return 0;
    // From the last one handled: a command that arrived for its very start replaced it and
    // has not run (on a client whose frame fell there first, it ran).
    const int first = m_kfv_command.find_index_at(m_last_command_time);
    for (int i = first < 0 ? 0 : first; i < last; ++i)
    {
        kf_ball_cmd_base_t* command = static_cast<kf_ball_cmd_base_t*>(m_kfv_command.get(i));
        if (!command->executed)
            handle_command_in_order(command);
    }
    return handle_command_in_order(static_cast<kf_ball_cmd_base_t*>(m_kfv_command.get(last)));
}

int c_fb_ball::handle_command_in_order(kf_ball_cmd_base_t* command)
{
    // What a frame just before the command would have done (a held segment whose owner has gone
    // dropped, a blend's ball joining its owner at its end), before the command writes what
    // follows it: whether a frame of this client fell there must not decide it. A ball in flight
    // joins an owner at a frame only: the flight may be one a command before this one takes back.
    if (command)
    {
        const float before = std::nextafter(command->start, -1.0e30f);
        if (kf_ball_nipoint3_base_t* segment = segment_at(before))
            follow_owner_at(before, *segment, false);
    }
    return do_handle_command(command);
}

kf_ball_nipoint3_base_t* c_fb_ball::segment_starting_at(float s, int kind)
{
    kf_base_t* segment = m_kfv_position.get_keyframe_at(s);
    return segment && segment->kind == kind && segment->start == s ? static_cast<kf_ball_nipoint3_base_t*>(segment)
                                                                   : nullptr;
}

int c_fb_ball::do_handle_command(kf_ball_cmd_base_t* command)
{
    if (!command)
        return kFailure;
    const float s = command->start;
    switch (command->command)
    {
        case FB_BALL_CMD_NONE: return 0;
        case FB_BALL_CMD_SET_POSITION:
        {
            const kf_ball_cmd_set_position_t* set = dynamic_cast<kf_ball_cmd_set_position_t*>(command);
            if (!set)
            {
                debug.error_msg(" %s(%d) : error do_handle_command().set_position: invalid kf type "
                                "with id %d\n",
                                __FILE__, __LINE__, command->type_id);
                return kFailure;
            }
            set_position_segment(s, set->position, 2);
            break;
        }
        case FB_BALL_CMD_LAUNCH:
        {
            const kf_ball_cmd_launch_t* launch = dynamic_cast<kf_ball_cmd_launch_t*>(command);
            if (!launch)
            {
                debug.error_msg(" %s(%d) : error do_handle_command().launch: invalid kf type with "
                                "id %d\n",
                                __FILE__, __LINE__, command->type_id);
                return kFailure;
            }
            // A ball held by another player than the launcher stays where it is.
            const int owner = get_owner_at(s);
            if (!(owner >= 0 && owner != launch->launcher_id))
            {
                // Kept for a cancel from before the launch that arrives after it ran (a keeper's
                // catch decided on the other client): the flight goes, what it cut comes back.
                m_write_undo.keep(m_kfv_position, &m_kfv_player_guid, s);
                compute_flight(s, launch->launcher_id, launch->start_position, launch->start_velocity,
                               launch->effect);
                m_write_undo.written(segment_starting_at(s, KF_BALL_FLIGHT));
            }
            break;
        }
        case FB_BALL_CMD_SET_PLAYER:
        {
            const kf_ball_cmd_set_player_t* set = dynamic_cast<kf_ball_cmd_set_player_t*>(command);
            if (!set)
            {
                debug.error_msg(" %s(%d) : error do_handle_command().set_player: invalid kf type "
                                "with id %d\n",
                                __FILE__, __LINE__, command->type_id);
                return kFailure;
            }
            if (set->player_id >= 0)
            {
                m_write_undo.keep(m_kfv_position, &m_kfv_player_guid, s);
                attach_to_player(s, set->player_id, 2.0f);
                m_write_undo.written(segment_starting_at(s, KF_BALL_HELD));
            }
            else
                attach_to_player(s, set->player_id, 2.0f);
            break;
        }
        case FB_BALL_CMD_BLEND:
        {
            const kf_ball_cmd_set_blend_t* blend = dynamic_cast<kf_ball_cmd_set_blend_t*>(command);
            if (!blend)
            {
                debug.error_msg(" %s(%d) : error do_handle_command().blend: invalid kf type with "
                                "id %d\n",
                                __FILE__, __LINE__, command->type_id);
                return kFailure;
            }
            add_blend_segment(s, blend->from, blend->blend_end, blend->to);
            break;
        }
        default:
            debug.error_msg(" %s(%d) : error do_handle_command() : unknown command %d\n", __FILE__, __LINE__,
                            command->command);
            return 0;
    }
    command->executed = 1;
    m_last_command_time = s;
    return 0;
}
