/*
 * Finds animations by a linear scan, so of two entries with equal names the first one added wins;
 * entries are appended and not removed, which keeps an id valid, and an unknown id gets length 0.
 */
#include "libs/match_engine/player/c_fb_animation_table.h"

int c_fb_animation_table::add(const char* name, float length)
{
    m_entries.push_back(entry{QNVString(name), length});
    return count() - 1;
}

int c_fb_animation_table::find(const char* name) const
{
    if (!name)
        return -1;
    for (int i = 0; i < count(); ++i)
    {
        if (m_entries[i].name.CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

float c_fb_animation_table::length_of(const char* name) const
{
    return length_of(find(name));
}

float c_fb_animation_table::length_of(int id) const
{
    return id >= 0 && id < count() ? m_entries[id].length : 0.0f;
}

const char* c_fb_animation_table::name_of(int id) const
{
    return id >= 0 && id < count() ? m_entries[id].name.c_str() : "";
}
