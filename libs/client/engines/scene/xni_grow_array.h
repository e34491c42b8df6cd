// xni_grow_array: the wrapper layer's small array with a 16-bit count and capacity. A full
// array grows to the smaller of 65535 and count + max(count, 1) entries (1, 2, 4, 8, ...), so
// it never holds more than 65535 entries.
#pragma once

#include <new>

template <class E>
class xni_grow_array
{
public:
    xni_grow_array() = default;
    ~xni_grow_array() { delete[] m_items; }
    xni_grow_array(const xni_grow_array&) = delete;
    xni_grow_array& operator=(const xni_grow_array&) = delete;

    unsigned short size() const { return m_count; }
    unsigned short capacity() const { return m_capacity; }
    E& operator[](unsigned int index) { return m_items[index]; }
    const E& operator[](unsigned int index) const { return m_items[index]; }

    // False when the array is at 65535 entries or cannot grow.
    bool append(const E& value)
    {
        if (m_count == m_capacity && !grow())
            return false;
        m_items[m_count++] = value;
        return true;
    }

    // The entries after it move down one place, keeping their order.
    void remove_at(unsigned int index)
    {
        if (index >= m_count)
            return;
        for (unsigned int i = index; i + 1 < m_count; ++i)
            m_items[i] = m_items[i + 1];
        m_items[--m_count] = E();
    }

    // Every entry is reset and the count becomes 0; with free_storage the storage goes too.
    void clear(bool free_storage)
    {
        for (unsigned int i = 0; i < m_count; ++i)
            m_items[i] = E();
        m_count = 0;
        if (free_storage)
        {
            delete[] m_items;
            m_items = nullptr;
            m_capacity = 0;
        }
    }

private:
    bool grow()
    {
        if (m_capacity == 65535)
            return false;
        unsigned int wanted = m_count + (m_count ? m_count : 1u);
        if (wanted > 65535)
            wanted = 65535;
        E* items = new (std::nothrow) E[wanted];
        if (!items)
            return false;
        for (unsigned int i = 0; i < m_count; ++i)
            items[i] = m_items[i];
        delete[] m_items;
        m_items = items;
        m_capacity = static_cast<unsigned short>(wanted);
        return true;
    }

    E* m_items = nullptr;
    unsigned short m_count = 0;
    unsigned short m_capacity = 0;
};
