// A footballer's AI as the player sees it: started and stopped with him, run each frame on
// the client that controls his side, and told of the other side's kicks (keepers).
#pragma once

#include "libs/engine/core/math/NiPoint3.h"

class fb_keeper_ai;

enum
{
    FB_AI_NONE = 0,
    FB_AI_KEEPER = 1,
    FB_AI_FIELD = 2,
};

class fb_player_ai
{
public:
    virtual ~fb_player_ai() {}
    virtual void on_start(float t) = 0;
    virtual void on_stop() = 0;
    virtual int run_update(float t) = 0;
    virtual void set_incoming_ball(float kick_time, const NiPoint3& from, const NiPoint3& velocity,
                                   const NiPoint3& spin) = 0;
    virtual void notify_kick(int command, float start, float end, const NiPoint3& from, const NiPoint3& to,
                             int player_id) = 0;
    // The keeper's side of this AI; none for a field player's.
    virtual fb_keeper_ai* as_keeper() { return nullptr; }
};
