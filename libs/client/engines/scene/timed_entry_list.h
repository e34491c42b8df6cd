// timed_entry_list: the match renderer's draw list: engine objects, each with a flag byte and
// the seconds it has left to live on the engine clock.
#pragma once

#include "libs/client/engines/scene/xni_grow_array.h"
#include "libs/engine/core/object/NiObject.h"

struct timed_entry
{
    NiObjectPtr object;
    unsigned char flag = 0;
    float seconds = 0.0f;
};

class timed_entry_list
{
public:
    timed_entry_list() = default;
    timed_entry_list(const timed_entry_list&) = delete;
    timed_entry_list& operator=(const timed_entry_list&) = delete;

    void add(NiObject* object, unsigned char flag, float seconds);
    // Every object of the array, with the flag and 0 seconds.
    void add_all(const NiTArray<NiObjectPtr>& objects, unsigned char flag);
    // With age: every entry's seconds lose the time since the last aging or clearing and those
    // no longer above 0 leave (free_storage frees the storage once none is left). Without age
    // every entry leaves; free_storage frees the storage, else it stays for the next entries.
    void age(unsigned char age, unsigned char free_storage);

    unsigned short size() const { return m_entries.size(); }
    unsigned short capacity() const { return m_entries.capacity(); }
    const timed_entry& operator[](unsigned int index) const { return m_entries[index]; }

    // The clock this list ages by; none: the engine clock.
    void set_clock(float (*clock)()) { m_clock = clock; }

private:
    xni_grow_array<timed_entry> m_entries;
    float m_last_time = 0.0f;
    float (*m_clock)() = nullptr;
};
