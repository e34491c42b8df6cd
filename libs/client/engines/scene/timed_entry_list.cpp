/*
 * Holds objects with their remaining seconds and drops them as the clock moves on. Entries are
 * appended by add and add_all; age measures the time since its own last call, then either empties
 * the list or shortens each life.
 */
#include "libs/client/engines/scene/timed_entry_list.h"

#include "libs/foundation/platform/NiSystem.h"

void timed_entry_list::add(NiObject* object, unsigned char flag, float seconds)
{
    timed_entry entry;
    entry.object = object;
    entry.flag = flag;
    entry.seconds = seconds;
    m_entries.append(entry);
}

void timed_entry_list::add_all(const NiTArray<NiObjectPtr>& objects, unsigned char flag)
{
    for (unsigned int i = 0; i < objects.GetSize(); ++i)
        add(objects.GetAt(i), flag, 0.0f);
}

void timed_entry_list::age(unsigned char age, unsigned char free_storage)
{
    const float time = m_clock ? m_clock() : ClockSeconds();
    // A last time of 0 means no earlier call, so the first aging subtracts nothing.
    const float elapsed = m_last_time != 0.0f ? time - m_last_time : 0.0f;
    m_last_time = time;
    if (!age)
    {
        m_entries.clear(free_storage != 0);
        return;
    }
    // The index stays put after a removal, because the next entry has moved down into that place.
    for (unsigned int i = 0; i < m_entries.size();)
    {
        m_entries[i].seconds -= elapsed;
        if (m_entries[i].seconds > 0.0f)
            ++i;
        else
            m_entries.remove_at(i);
    }
    if (m_entries.size() == 0 && free_storage)
        m_entries.clear(true);
}
