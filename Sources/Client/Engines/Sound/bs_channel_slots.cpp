/*
 * Creates a sample's channels once in alloc and then lends them out by index. Channels and flags
 * are two vectors of equal length; get_free sets a slot's flag, free clears it, and get answers
 * only while it is set.
 */
#include "Sources/Client/Engines/Sound/bs_channel_slots.h"

#include "foundation/log/c_xni_log.h"

bool bs_channel_slots::alloc(int count)
{
    release();
    if (count <= 0)
        return false;
    for (int i = 0; i < count; ++i)
        m_slots.push_back(std::unique_ptr<c_bs_channel>(new c_bs_channel));
    m_registered.assign(size_t(count), false);
    return true;
}

void bs_channel_slots::release()
{
    m_slots.clear();
    m_registered.clear();
}

int bs_channel_slots::get_free()
{
    for (int i = 0; i < size(); ++i)
    {
        if (!m_registered[size_t(i)])
        {
            m_registered[size_t(i)] = true;
            return i;
        }
    }
    return -1;
}

// Clears only the flag: the channel object stays and is handed out again as it was left. An index
// outside the slots, such as -1, is ignored.
void bs_channel_slots::free(int index)
{
    if (index >= 0 && index < size())
        m_registered[size_t(index)] = false;
}

bool bs_channel_slots::is_registered(int index) const
{
    return index >= 0 && index < size() && m_registered[size_t(index)];
}

c_bs_channel* bs_channel_slots::get(int index)
{
    if (!is_registered(index))
    {
        xni_error_msg(" %s(%d) : error : %s element %d not registered\n", __FILE__, __LINE__, m_name, index);
        return nullptr;
    }
    return m_slots[size_t(index)].get();
}
