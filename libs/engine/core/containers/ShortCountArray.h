// ShortCountArray: a plain array with 16-bit count and capacity, used by the match code.
// It owns its storage; clear(false) keeps the storage for reuse.
#pragma once

#include <cstdlib>

template <class T>
class ShortCountArray
{
public:
    ShortCountArray()
        : m_pData(nullptr)
        , m_usCount(0)
        , m_usCapacity(0)
    {
    }
    ~ShortCountArray() { free(); }

    ShortCountArray(const ShortCountArray&) = delete;
    ShortCountArray& operator=(const ShortCountArray&) = delete;

    void free()
    {
        delete[] m_pData;
        m_pData = nullptr;
        m_usCount = 0;
        m_usCapacity = 0;
    }

    void clear(bool bRelease)
    {
        if (bRelease)
            free();
        else
            m_usCount = 0;
    }

    // Appends, growing the storage; false when the 16-bit count is full.
    bool add(const T& element)
    {
        if (m_usCount == m_usCapacity)
        {
            if (m_usCapacity == 0xFFFF)
                return false;
            unsigned int uiCapacity = m_usCapacity ? m_usCapacity * 2u : 8u;
            if (uiCapacity > 0xFFFF)
                uiCapacity = 0xFFFF;
            T* pNew = new T[uiCapacity];
            for (unsigned short i = 0; i < m_usCount; ++i)
                pNew[i] = m_pData[i];
            delete[] m_pData;
            m_pData = pNew;
            m_usCapacity = static_cast<unsigned short>(uiCapacity);
        }
        m_pData[m_usCount++] = element;
        return true;
    }

    unsigned short count() const { return m_usCount; }
    unsigned short capacity() const { return m_usCapacity; }
    T* data() { return m_pData; }
    T& operator[](unsigned short usIndex) { return m_pData[usIndex]; }

private:
    T* m_pData;
    unsigned short m_usCount;
    unsigned short m_usCapacity;
};
