// c_game_animation_manager: a footballer's key-frame animations. It loads the sequences of an
// animation table into an engine key-frame manager on the footballer's model, numbers them
// (the id is the index) and plays them by match time: at most one sequence runs, started at
// the time its record names and stopped once its time is over.
#pragma once

#include "libs/client/engines/anim/game_animation_table.h"
#include "libs/engine/anim/sequences/NiKeyframeManager.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/log/c_xni_str.h"

class c_m3d_object;

struct game_animation_info_t
{
    c_xni_str name;
    int active = 0;
    float start_time = 0.0f;
    float stop_time = 0.0f;
    float loop = 0.0f;           // 1.0 for a repeating animation
    float first_key_time = 0.0f; // largest first-key time of the sequence's controllers
    float last_key_time = 0.0f;  // largest last-key time
    int id = 0;
    NiSequence* sequence = nullptr; // held by the key-frame manager

    // The length the match engine plans with.
    float length() const { return last_key_time - first_key_time; }
};

class c_game_animation_manager : public c_xni_debug
{
public:
    static const int capacity_limit = 100;

    c_game_animation_manager();
    ~c_game_animation_manager();
    c_game_animation_manager(const c_game_animation_manager&) = delete;
    c_game_animation_manager& operator=(const c_game_animation_manager&) = delete;

    // A key-frame manager on the model's root; 0 or 10000.
    int init(c_m3d_object* model);
    // Loads every entry until one without name or file; each file is read once per process
    // (later footballers get clones from the clone cache); 0 or 10000.
    int load_animations(const game_animation_entry_t* table);
    // The first animation of that name, case ignored; none when unknown.
    game_animation_info_t* find(const char* name);
    game_animation_info_t* get_info(int id);
    // Starts the animation at the match time start for the duration (the rate is not used).
    // 0 asks the caller to try again next frame (a one-shot that ran was stopped, or the engine
    // would not start the sequence); any other answer counts as started.
    int activate(float start, float duration, float rate, int id);
    // Stops every running sequence whose stop time has come; 0 or 10000.
    int update(float t);
    // 1, or 0 when refused (not initialised, without force).
    int release(int force);

    int get_count() const { return m_count; }
    int get_capacity() const { return m_capacity; }
    game_animation_info_t* get_current() const { return m_current; }
    NiKeyframeManager* get_keyframe_manager() const { return m_keyframe_manager; }

private:
    // Deactivates the info's sequence and clears its running state; false when the engine
    // refuses.
    bool stop(game_animation_info_t& info);
    int add_info(const game_animation_entry_t& entry, NiSequence* sequence);

    game_animation_info_t* m_infos = nullptr; // capacity entries
    game_animation_info_t* m_current = nullptr;
    int m_capacity = 0;
    int m_count = 0;
    NiPointer<NiKeyframeManager> m_keyframe_manager;
};
