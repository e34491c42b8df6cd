/*
 * Puts off the deletion of timeline records: each discarded record waits in a ring until
 * KF_RECYCLE_SLOTS more have followed, and a record still held then is only marked as released.
 */
#include "Sources/Client/Engines/Football/timeline/kf_recycle.h"

namespace
{
kf_base_t* g_ring[KF_RECYCLE_SLOTS];
int g_position = -1;

void destroy(kf_base_t* record)
{
    if (record->holds > 0)
        record->released = true; // the last kf_hold destroys it
    else
        delete record;
}
} // namespace

void kf_recycle(void** slot)
{
    if (!slot || !*slot)
        return;
    if (g_position < 0)
    {
        for (int i = 0; i < KF_RECYCLE_SLOTS; ++i)
            g_ring[i] = nullptr;
    }
    g_position = (g_position + 1) % KF_RECYCLE_SLOTS;
    // The oldest record leaves before its place is reused.
    if (g_ring[g_position])
        destroy(g_ring[g_position]);
    g_ring[g_position] = static_cast<kf_base_t*>(*slot);
    *slot = nullptr;
}
