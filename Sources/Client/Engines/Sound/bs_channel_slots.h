// bs_channel_slots: a sample's fixed array of channels, each slot registered while in use
// (alloc, get_free, free, element access, release). A plain stand-in, kept to the fixed
// array's operations so the shared one can take its place.
#pragma once

#include "Sources/Client/Engines/Sound/c_bs_channel.h"

#include <memory>
#include <vector>

class bs_channel_slots
{
public:
    explicit bs_channel_slots(const char* name)
        : m_name(name)
    {
    }

    // count slots, none registered; false when count is not positive.
    bool alloc(int count);
    void release();
    // Registers the first free slot and answers its index; -1 when all are registered.
    int get_free();
    void free(int index);
    bool is_registered(int index) const;
    int size() const { return int(m_slots.size()); }
    // The slot's channel; null (with an error line) for a slot that is not registered.
    c_bs_channel* get(int index);

private:
    const char* m_name;
    std::vector<std::unique_ptr<c_bs_channel>> m_slots;
    std::vector<bool> m_registered;
};
