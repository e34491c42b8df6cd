// c_pre_render_player_updater: the pre-render job a footballer queues each frame; it runs the
// footballer's culling, shadow, animation and draw-list work with the frame's camera. Used
// updaters go back to a process-wide free pool instead of the heap.
#pragma once

#include "libs/client/engines/scene/c_pre_render_updater.h"

#include <cstddef>

class c_game_player;

class c_pre_render_player_updater : public c_pre_render_updater
{
public:
    c_pre_render_player_updater(c_game_player* player, float t)
        : m_player(player)
        , m_time(t)
    {
    }
    void update(float time, NiCamera* camera, timed_entry_list* draw_list) override;

    // From the pool, else the heap; deleting puts it back into the pool.
    static void* operator new(std::size_t size);
    static void operator delete(void* memory);
    // Updaters waiting in the pool.
    static int pooled();

private:
    c_game_player* m_player; // not counted
    float m_time;
};
