// The renderer's stacks of saved background colours and render targets: a 16-bit count and
// capacity; a full stack grows to count + max(count, 1) entries (1, 2, 4, 8, ...), at most
// 65535. A push onto a stack of 65535 entries and a pop from an empty stack are refused.
#pragma once

template <class T>
class NiRendererStack
{
public:
    NiRendererStack() = default;
    ~NiRendererStack() { delete[] m_pkEntries; }

    NiRendererStack(const NiRendererStack&) = delete;
    NiRendererStack& operator=(const NiRendererStack&) = delete;

    unsigned int GetCount() const { return m_usCount; }
    unsigned int GetCapacity() const { return m_usCapacity; }

    bool Push(const T& kEntry)
    {
        if (m_usCount == 0xFFFF)
            return false;
        if (m_usCount + 1u > m_usCapacity)
        {
            unsigned int uiNew = m_usCount + (m_usCount > 0 ? m_usCount : 1u);
            if (uiNew > 0xFFFF)
                uiNew = 0xFFFF;
            T* pkNew = new T[uiNew]();
            for (unsigned int i = 0; i < m_usCount; ++i)
                pkNew[i] = m_pkEntries[i];
            delete[] m_pkEntries;
            m_pkEntries = pkNew;
            m_usCapacity = static_cast<unsigned short>(uiNew);
        }
        m_pkEntries[m_usCount++] = kEntry;
        return true;
    }

    // Moves the top entry into kEntry; false when the stack is empty.
    bool Pop(T& kEntry)
    {
        if (m_usCount == 0)
            return false;
        --m_usCount;
        kEntry = m_pkEntries[m_usCount];
        m_pkEntries[m_usCount] = T();
        return true;
    }

private:
    T* m_pkEntries = nullptr;
    unsigned short m_usCount = 0;
    unsigned short m_usCapacity = 0;
};
