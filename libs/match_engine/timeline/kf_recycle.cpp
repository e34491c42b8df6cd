/*
 * Puts off the deletion of records: one displaced from its slot is deleted if unheld, else only
 * marked for its last hold to delete.
 */
#include "libs/match_engine/timeline/kf_recycle.h"

namespace
{
void destroy(kf_base_t* record)
{
    if (record->holds > 0)
        record->released = true; // the last kf_hold destroys it
    else
        delete record;
}
} // namespace

kf_recycle_ring::kf_recycle_ring()
    : m_ring(KF_RECYCLE_SLOTS, nullptr)
    , m_position(-1)
{
}

kf_recycle_ring::~kf_recycle_ring()
{
    for (kf_base_t* record : m_ring)
        if (record)
            destroy(record);
}

void kf_recycle_ring::recycle(kf_base_t* record)
{
    if (!record)
        return;
    // Starting from -1, the first record takes slot 0; slot 4999 is followed by 0.
    m_position = (m_position + 1) % KF_RECYCLE_SLOTS;
    if (m_ring[m_position])
        destroy(m_ring[m_position]);
    m_ring[m_position] = record;
}
