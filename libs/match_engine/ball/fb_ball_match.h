// What the ball needs of the match around it: the field, the players that can hold it, who
// decides for the local client, the in-match network and the sounds; and the ball on screen.
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

#include <string>

class c_fb_field;
class fb_match_context;
class fb_sound_output;
struct fb_data_source;

// A player that can hold the ball.
class fb_ball_holder
{
public:
    virtual ~fb_ball_holder() {}
    // The player's position at t plus his ball-holding offset at t (hands or feet).
    virtual NiPoint3 ball_hold_position_at(float t) const = 0;
    // Runs the player's commands due by t that no frame has run yet, so that where the ball
    // joins him does not depend on whether this frame updated him before the ball.
    virtual void run_commands_due_by(float) const {}
    // Those and the stand his frame writes once his last command has ended by t: the ball read
    // at t by another player's command must not depend on which of the two a frame ran first.
    virtual void run_commands_and_stand_due_by(float t) const { run_commands_due_by(t); }
};

class fb_ball_match
{
public:
    virtual ~fb_ball_match() {}
    // The match context of this client (fb_match_context.h): the ball's timelines and settings.
    virtual fb_match_context& context() = 0;
    virtual const fb_data_source& data_source() const = 0;
    virtual c_fb_field& field() = 0;
    // None when the match plays no sound.
    virtual fb_sound_output* sound() = 0;
    // The player of team 0 with the id, else of team 1, else none.
    virtual const fb_ball_holder* find_player(int player_id) const = 0;
    // Whether the player plays in the local user's team.
    virtual bool is_local_team_player(int player_id) const = 0;
    virtual bool local_controls_team0() const = 0;
    // Sends the ball owner to the other client; false without an in-match network.
    virtual bool send_ball_owner(int player_id, float t) = 0;
    // The ball joined a player at t: the commands of the other side's players (the holder or
    // not) from after t that already ran read it free (the other client decided it and told
    // this one late); they run again with the ball held.
    virtual void run_again_after_ball_joined(float) {}
    // The start of the first state after t that this client has prepared and whose
    // preparation cut the ball's commands there; -1 without one.
    virtual float prepared_cut_after(float) { return -1.0f; }
    // The start of the first state after t whose preparation cuts the ball's commands there,
    // prepared here yet or not; -1 without one.
    virtual float cutting_state_after(float) { return -1.0f; }
    // The ball's texture of this match from the dated texture schedule; false without one.
    virtual bool find_ball_texture(std::string&) { return false; }
};

// The ball on screen.
class fb_ball_view
{
public:
    virtual ~fb_ball_view() {}
    virtual void set_visible(bool visible) = 0;
    virtual void set_decal_visible(bool visible) = 0;
    virtual void set_position(const NiPoint3& position) = 0;
    // The texture file the ball wears (a path of the game's data).
    virtual void set_texture(const char*) {}
    // The spark trail a special shot asks for (on), or the request withdrawn (off).
    virtual void request_trail(bool) {}
};
