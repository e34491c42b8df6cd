#include "libs/client/match_view/players/c_pre_render_player_updater.h"

#include "libs/client/match_view/players/c_game_player.h"

#include <new>
#include <vector>

namespace
{
// Gives its memory back when the program ends; an updater deleted after that goes to the heap.
struct updater_pool
{
    ~updater_pool()
    {
        for (void* memory : items)
            ::operator delete(memory);
        items.clear();
        gone = true;
    }
    std::vector<void*> items;
    static bool gone;
};
// Process-wide: with the pool below, whose exit it outlives.
bool updater_pool::gone = false;

std::vector<void*>& free_pool()
{
    // Process-wide: the memory of the updaters every footballer makes, reused across matches.
    static updater_pool pool;
    return pool.items;
}
} // namespace

void c_pre_render_player_updater::update(float, NiCamera* camera, timed_entry_list* draw_list)
{
    if (m_player)
        m_player->pre_render(m_time, camera, draw_list);
}

void* c_pre_render_player_updater::operator new(std::size_t size)
{
    std::vector<void*>& pool = free_pool();
    if (size == sizeof(c_pre_render_player_updater) && !pool.empty())
    {
        void* memory = pool.back();
        pool.pop_back();
        return memory;
    }
    return ::operator new(size);
}

void c_pre_render_player_updater::operator delete(void* memory)
{
    if (!memory)
        return;
    if (updater_pool::gone)
    {
        ::operator delete(memory);
        return;
    }
    std::vector<void*>& pool = free_pool();
    try
    {
        pool.push_back(memory);
    }
    catch (const std::bad_alloc&)
    {
        ::operator delete(memory);
    }
}

int c_pre_render_player_updater::pooled()
{
    return static_cast<int>(free_pool().size());
}
