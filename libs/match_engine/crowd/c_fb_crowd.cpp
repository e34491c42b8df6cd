/*
 * Plays the stadium sound from three timelines: match states, murmur volume and layer volume. Each
 * update first applies the volumes for its time and then performs the states that have come due,
 * which write new ramps and start cheers or groans; those ramps are therefore heard from the next
 * update on. init must come before start, and start before update. Timeline volumes are fractions,
 * multiplied by 100 for the sound output.
 */
#include "libs/match_engine/crowd/c_fb_crowd.h"

#include "libs/match_engine/sound/fb_sound_output.h"
#include "libs/match_engine/sound/match_sound_files.h"

#include "libs/foundation/system/QNVResult.h"

#include <cmath>

namespace
{
const float kDuckedVolume = 0.3f;
const float kDuckRecovery = 1.0f;

// start indexes the file list by slot, so a shorter list would be read past its end.
static_assert(kCrowdSoundFileCount == FB_CROWD_SAMPLES, "one file per crowd slot");

// Interpolates linearly and holds the end values outside the ramp: from 0 to 1 over 10..12 it
// gives 0.25 at 10.5 and 1 from 12 on. A ramp of no length gives its start value, which also
// avoids a division by zero.
float ramp_at(const kf_float_t& ramp, float t)
{
    float f = 0.0f;
    if (ramp.end != ramp.start)
    {
        if (t >= ramp.end)
            f = 1.0f;
        else if (t > ramp.start)
            f = (t - ramp.start) / (ramp.end - ramp.start);
    }
    return ramp.value_start + (ramp.value_end - ramp.value_start) * f;
}

// Cuts off the fraction, so 0.456 at factor 1 becomes 45.
int percent(float volume, float factor)
{
    return static_cast<int>(volume * factor * 100.0f);
}
} // namespace

c_fb_crowd::c_fb_crowd()
    : m_match(nullptr)
    , m_sound(nullptr)
    , m_layer_slot(-1)
    , m_murmur_channel(-1)
    , m_layer_channel(-1)
    , m_started(false)
    , m_last_state_time(0.0f)
    , m_last_layer_volume(-1.0f)
    , m_last_murmur_volume(0.0f)
    , m_volume_factor(1.0f)
{
    debug.name = "c_fb_crowd";
    for (int& sample : m_samples)
        sample = -1;
}

c_fb_crowd::~c_fb_crowd()
{
}

int c_fb_crowd::init(fb_match_context& context, fb_crowd_match* match)
{
    m_match = match;
    // Without a match or its sound output the states are still performed and marked, but nothing
    // is played and no reaction lowers the murmur.
    m_sound = match ? match->sound() : nullptr;
    const char* const ramps[2] = {"m_kfv_crowd_volume", "m_kfv_crowd_layer_volume"};
    c_game_var* const vars[2] = {&m_kfv_crowd_volume, &m_kfv_crowd_layer_volume};
    for (int i = 0; i < 2; ++i)
    {
        if (vars[i]->init(context, 0, ramps[i], KF_TYPE_FLOAT, 0) != 0)
        {
            debug.error_msg(" %s(%d) : error : could not intialize kfv_float %s\n", __FILE__, __LINE__,
                            ramps[i]);
            return kFailure;
        }
    }
    if (m_kfv_crowd_state.init(context, 0, "m_kfv_crowd_state", KF_TYPE_STATE, 0) != 0)
    {
        debug.error_msg(" %s(%d) : error : could not intialize kfv_crowd_state\n", __FILE__, __LINE__);
        return kFailure;
    }
    m_started = false;
    debug.state = 1;
    return 0;
}

// stop has to come first if samples are playing, because afterwards the crowd has no sound output
// left to stop them with. force also clears a crowd whose init failed halfway.
void c_fb_crowd::release(bool force)
{
    if (!debug.is_initialized() && !force)
        return;
    m_match = nullptr;
    m_sound = nullptr;
    m_kfv_crowd_volume.clear();
    m_kfv_crowd_layer_volume.clear();
    m_kfv_crowd_state.clear();
    debug.set_uninitialized();
}

int c_fb_crowd::start(float)
{
    if (!debug.is_initialized())
    {
        // The log text keeps its two characters '/' 'n'.
        debug.error_msg("(%d) crowed was not initialized/n", __LINE__);
        return kFailure;
    }
    for (int i = 0; i < FB_CROWD_SAMPLES; ++i)
        m_samples[i] = m_sound ? m_sound->add_sample(kCrowdSoundFiles[i]) : -1;
    m_kfv_crowd_volume.clear();
    m_kfv_crowd_state.clear();
    m_last_state_time = 0.0f;
    m_last_murmur_volume = 0.0f;
    m_last_layer_volume = -1.0f;
    m_layer_slot = -1;
    m_layer_channel = -1;
    // Starts at volume 0, matching m_last_murmur_volume, so nothing is sent to the channel until a
    // ramp yields another value.
    m_murmur_channel = m_sound ? m_sound->play_with_volume(m_samples[FB_CROWD_MURMUR], 0.0f, true) : -1;
    m_started = true;
    return 0;
}

void c_fb_crowd::stop()
{
    if (!debug.is_initialized())
        return;
    if (m_sound)
    {
        for (int sample : m_samples)
            m_sound->stop_sample(sample);
    }
    m_started = false;
    m_kfv_crowd_volume.clear();
    m_kfv_crowd_layer_volume.clear();
    m_kfv_crowd_state.clear();
}

void c_fb_crowd::add_state(float t, float duration, float state)
{
    kf_state_t* record = new kf_state_t(static_cast<int>(state));
    record->start = t;
    record->end = t + duration;
    // An accepted record belongs to the timeline; a refused one is still ours to delete.
    if (m_kfv_crowd_state.add_keyframe(record) != 0)
        delete record;
}

void c_fb_crowd::forget_from(float t)
{
    // Steps to the float just below t, so that records starting exactly at t are removed too.
    const float before = std::nextafter(t, -1.0e30f);
    m_kfv_crowd_state.delete_starting_after(before);
    m_kfv_crowd_volume.delete_starting_after(before);
    m_kfv_crowd_layer_volume.delete_starting_after(before);
}

void c_fb_crowd::add_volume_ramp(float t, float duration, float from, float to)
{
    kf_float_t* ramp = new kf_float_t();
    ramp->start = t;
    ramp->end = t + duration;
    ramp->value_start = from;
    ramp->value_end = to;
    if (m_kfv_crowd_volume.add_keyframe(ramp) != 0)
        delete ramp;
}

float c_fb_crowd::murmur_volume_at(float t)
{
    const kf_float_t* ramp = static_cast<const kf_float_t*>(m_kfv_crowd_volume.get_keyframe_at(t));
    return ramp ? ramp_at(*ramp, t) : 0.0f;
}

// Unlike the murmur, which holds a ramp's end value, a layer counts only while start <= t < end.
// The -1 outside differs from 0, which is a silent layer that still exists.
float c_fb_crowd::layer_volume_at(float t)
{
    const kf_float_t* ramp = static_cast<const kf_float_t*>(m_kfv_crowd_layer_volume.get_keyframe_at(t));
    if (!ramp || t < ramp->start || t >= ramp->end)
        return -1.0f;
    return ramp_at(*ramp, t);
}

int c_fb_crowd::update(float t)
{
    if (!debug.is_initialized() || !m_started)
    {
        debug.error_msg("(%d) crowd was not initialized\n", __LINE__);
        return kFailure;
    }
    apply_volumes(t);
    perform_states(t);
    return 0;
}

// Sends a volume only when it differs from the last one, so a steady murmur costs no calls to the
// sound output.
void c_fb_crowd::apply_volumes(float t)
{
    const float murmur = murmur_volume_at(t);
    if (murmur != m_last_murmur_volume)
    {
        if (m_sound)
            m_sound->set_channel_volume(m_samples[FB_CROWD_MURMUR], m_murmur_channel,
                                        static_cast<float>(percent(murmur, m_volume_factor)));
        m_last_murmur_volume = murmur;
    }
    const float layer = layer_volume_at(t);
    if (layer >= 0.0f)
    {
        if (layer != m_last_layer_volume && m_sound && m_layer_slot >= 0)
            m_sound->set_channel_volume(m_samples[m_layer_slot], m_layer_channel,
                                        static_cast<float>(percent(layer, m_volume_factor)));
    }
    else
    {
        // Silences the channel in the first update after the layer ended; the slot is forgotten
        // right after, so later updates pass by.
        if (layer != m_last_layer_volume && m_sound && m_layer_slot >= 0)
            m_sound->set_channel_volume(m_samples[m_layer_slot], m_layer_channel, 0.0f);
        m_layer_slot = -1;
        m_layer_channel = -1;
    }
    m_last_layer_volume = layer;
}

// Performs every state between the last one performed and t, so a slow frame skips none: with
// updates at 10.0 and 10.4, states starting at 10.1 and 10.3 both run, in order. A state that
// do_init_state refuses is not marked as executed.
void c_fb_crowd::perform_states(float t)
{
    const int last = m_kfv_crowd_state.find_index_at(t);
    if (last < 0 || m_kfv_crowd_state.get(last)->executed)
        return;
    int first = m_kfv_crowd_state.find_index_at(m_last_state_time);
    if (first < 0)
        first = 0;
    for (int i = first; i <= last; ++i)
    {
        kf_state_t* record = static_cast<kf_state_t*>(m_kfv_crowd_state.get(i));
        if (record->executed || !do_init_state(*record))
            continue;
        record->executed = 1;
        m_last_state_time = record->start;
    }
}

bool c_fb_crowd::do_init_state(const kf_state_t& record)
{
    // Ramps are placed at the state's own start, not at the update's time, so they do not shift
    // with the frame rate. A negative length counts as 0.
    const float s = record.start;
    const float length = record.end - record.start > 0.0f ? record.end - record.start : 0.0f;
    const int state = record.value;
    switch (state)
    {
        case 1: add_volume_ramp(s, length, 0.0f, 0.0f); return true;
        case 2: add_volume_ramp(s, length, 0.0f, 1.0f); return true;
        case 9:
        {
            // Without a match the answer is false and the crowd groans.
            const bool ours = m_match && m_match->event_team() == m_match->local_user_team();
            play_layer(s, ours ? FB_CROWD_CHEER : FB_CROWD_GROAN, 1.0f);
            return true;
        }
        case 16: play_layer(s, FB_CROWD_GROAN, 0.55f); return true;
        case 22:
        case 23:
        case 24: play_layer(s, FB_CROWD_GROAN, 0.6f); return true;
        case 25: play_layer(s, FB_CROWD_GROAN, 0.9f); return true;
        default:
            // The remaining states from 1 to 30, except 8, are known but change no sound;
            // returning true marks them as done.
            if (state == 8 || state < 1 || state > 30)
            {
                debug.error_msg("(%d) : error do_init_state() : unknown state%d\n", __LINE__, state);
                return false;
            }
            return true;
    }
}

// Plays one reaction at a time, stopping the previous one, and lowers the murmur under it. A 4
// second cheer at 100 with the murmur at 1.0 ramps it down to 0.3 by 104 and back to 1.0 by 105,
// passing 0.65 at 102.
void c_fb_crowd::play_layer(float t, int slot, float volume)
{
    if (!m_sound)
        return;
    if (m_layer_slot >= 0 && m_layer_channel >= 0)
        m_sound->stop_channel(m_samples[m_layer_slot], m_layer_channel);
    m_layer_slot = -1;
    m_layer_channel = -1;
    const float length = m_sound->sample_length(m_samples[slot]);
    // A negative length leaves the murmur untouched, though the previous reaction has already been
    // stopped.
    if (length < 0.0f)
        return;
    const float current = murmur_volume_at(t);
    add_volume_ramp(t, length, current, kDuckedVolume);
    add_volume_ramp(t + length, kDuckRecovery, kDuckedVolume, current);
    // The layer's own volume lasts as long as it plays, so a later reaction can stop it and
    // the layer is forgotten once it has ended.
    kf_float_t* layer = new kf_float_t();
    layer->start = t;
    layer->end = t + length;
    layer->value_start = volume;
    layer->value_end = volume;
    if (m_kfv_crowd_layer_volume.add_keyframe(layer) != 0)
        delete layer;
    m_layer_channel = m_sound->play_with_volume(m_samples[slot], volume * 100.0f, false);
    m_layer_slot = slot;
    // Keeps the next apply_volumes from sending the volume the channel was just started with.
    m_last_layer_volume = volume;
}
