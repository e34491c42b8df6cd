// c_fb_crowd: the sound of the stadium during a match: a looping murmur whose volume follows
// a timeline of ramps, and short reactions (a cheer or a groan) laid over it when the match
// enters certain states.
#pragma once

#include "libs/match_engine/timeline/c_game_var.h"

#include "libs/foundation/log/c_xni_debug.h"

class fb_match_context;
class fb_sound_output;

// What the crowd needs of the match: the sounds, the team of the last event and the local
// user's team.
class fb_crowd_match
{
public:
    virtual ~fb_crowd_match() {}
    // None when the match plays no sound.
    virtual fb_sound_output* sound() = 0;
    virtual int event_team() const = 0;
    virtual int local_user_team() const = 0;
};

// Sample slots of the crowd.
enum
{
    FB_CROWD_MURMUR = 0,
    FB_CROWD_CHEER = 1,
    FB_CROWD_GROAN = 2,
    FB_CROWD_SAMPLES = 5,
};

class c_fb_crowd
{
public:
    c_fb_crowd();
    virtual ~c_fb_crowd();
    c_fb_crowd(const c_fb_crowd&) = delete;
    c_fb_crowd& operator=(const c_fb_crowd&) = delete;

    int init(fb_match_context& context, fb_crowd_match* match);
    void release(bool force);
    int start(float t);
    void stop();
    int update(float t);
    void add_state(float t, float duration, float state);
    void add_volume_ramp(float t, float duration, float from, float to);
    // The match's states from t on were written anew (an outcome the other client decided
    // arrived late): the reactions to the states this client entered there go with them.
    void forget_from(float t);

    // The murmur volume at t (0 without a ramp) and the layer volume (-1 without one).
    float murmur_volume_at(float t);
    float layer_volume_at(float t);
    int layer_slot() const { return m_layer_slot; }
    // For a reader of the whole state (a state hash).
    c_game_var& state_timeline() { return m_kfv_crowd_state; }
    c_game_var& volume_timeline() { return m_kfv_crowd_volume; }
    c_game_var& layer_volume_timeline() { return m_kfv_crowd_layer_volume; }

    c_xni_debug debug;

private:
    void apply_volumes(float t);
    void perform_states(float t);
    bool do_init_state(const kf_state_t& record);
    void play_layer(float t, int slot, float volume);

    fb_crowd_match* m_match;
    fb_sound_output* m_sound;
    int m_samples[FB_CROWD_SAMPLES];
    int m_layer_slot;
    int m_murmur_channel;
    int m_layer_channel;
    bool m_started;
    float m_last_state_time;
    float m_last_layer_volume;
    float m_last_murmur_volume;
    float m_volume_factor;
    c_game_var m_kfv_crowd_volume;
    c_game_var m_kfv_crowd_layer_volume;
    c_game_var m_kfv_crowd_state;
};
