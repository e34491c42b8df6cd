#include "libs/client/engines/scene/c_pre_render_updater.h"

#include "libs/client/engines/scene/xni_grow_array.h"

namespace
{
// Deletes what is still queued when the program ends.
struct updater_list
{
    ~updater_list() { xni_delete_pre_render_updaters(); }
    xni_grow_array<c_pre_render_updater*> items;
};

updater_list& updaters()
{
    // Process-wide: the register of updaters every scene's frame runs, emptied at exit.
    static updater_list list;
    return list;
}
} // namespace

void xni_add_pre_render_updater(c_pre_render_updater* updater)
{
    if (updater && !updaters().items.append(updater))
        delete updater;
}

void xni_run_pre_render_updaters(float time, NiCamera* camera, timed_entry_list* draw_list)
{
    xni_grow_array<c_pre_render_updater*>& items = updaters().items;
    // An updater may queue another while it runs; that one waits for the next frame.
    const unsigned int count = items.size();
    for (unsigned int i = 0; i < count; ++i)
        items[i]->update(time, camera, draw_list);
    for (unsigned int i = 0; i < count; ++i)
        delete items[i];
    for (unsigned int i = 0; i < count; ++i)
        items.remove_at(0);
}

void xni_delete_pre_render_updaters()
{
    xni_grow_array<c_pre_render_updater*>& items = updaters().items;
    for (unsigned int i = 0; i < items.size(); ++i)
        delete items[i];
    items.clear(false);
}

unsigned int xni_pre_render_updater_count()
{
    return updaters().items.size();
}
