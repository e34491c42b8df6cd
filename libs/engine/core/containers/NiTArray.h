// NiTArray: the engine's growable array. "Size" is one past the highest index stored so far;
// slots below it may be empty (an element equal to a default-constructed T: none for raw
// pointers and NiPointer, zero for plain values). The array counts its non-empty elements and
// grows to the needed index plus its grow-by step, never by doubling.
#pragma once

template <class T>
class NiTArray
{
public:
    NiTArray(unsigned int uiMaxSize = 1, unsigned int uiGrowBy = 1)
        : m_pBase(nullptr)
        , m_uiMaxSize(uiMaxSize)
        , m_uiSize(0)
        , m_uiESize(0)
        , m_uiGrowBy(uiGrowBy)
    {
        if (m_uiMaxSize > 0)
            m_pBase = new T[m_uiMaxSize]();
    }

    virtual ~NiTArray() { delete[] m_pBase; }

    NiTArray(const NiTArray&) = delete;
    NiTArray& operator=(const NiTArray&) = delete;

    unsigned int GetSize() const { return m_uiSize; }
    unsigned int GetEffectiveSize() const { return m_uiESize; }
    unsigned int GetAllocatedSize() const { return m_uiMaxSize; }
    unsigned int GetGrowBy() const { return m_uiGrowBy; }
    void SetGrowBy(unsigned int uiGrowBy) { m_uiGrowBy = uiGrowBy; }

    // Index below GetSize(); an index beyond the capacity answers an empty element.
    T GetAt(unsigned int uiIndex) const { return uiIndex < m_uiMaxSize ? m_pBase[uiIndex] : T(); }
    const T* GetBase() const { return m_pBase; }

    // Stores only when the index is below the capacity; otherwise nothing happens.
    void StoreAt(unsigned int uiIndex, const T& element)
    {
        if (uiIndex >= m_uiMaxSize)
            return;
        bool bNewEmpty = IsEmpty(element);
        if (uiIndex >= m_uiSize)
        {
            m_uiSize = uiIndex + 1;
            if (!bNewEmpty)
                ++m_uiESize;
        }
        else
        {
            bool bOldEmpty = IsEmpty(m_pBase[uiIndex]);
            if (bOldEmpty && !bNewEmpty)
                ++m_uiESize;
            else if (!bOldEmpty && bNewEmpty)
                --m_uiESize;
        }
        m_pBase[uiIndex] = element;
    }

    void StoreAtGrowing(unsigned int uiIndex, const T& element)
    {
        if (uiIndex >= m_uiMaxSize)
            SetCapacity(uiIndex + m_uiGrowBy);
        StoreAt(uiIndex, element);
    }

    // Appends at index GetSize(), growing by the grow-by step when full; answers the index.
    unsigned int Add(const T& element)
    {
        if (m_uiSize >= m_uiMaxSize)
            SetCapacity(m_uiSize + m_uiGrowBy);
        unsigned int uiIndex = m_uiSize;
        StoreAt(uiIndex, element);
        return uiIndex;
    }

    // Puts the element into the first empty slot below the size, or appends it. An empty
    // element stores nothing and answers 0xFFFFFFFF.
    unsigned int AddFirstEmpty(const T& element)
    {
        if (IsEmpty(element))
            return 0xFFFFFFFFu;
        for (unsigned int i = 0; i < m_uiSize; ++i)
        {
            if (IsEmpty(m_pBase[i]))
            {
                m_pBase[i] = element;
                ++m_uiESize;
                return i;
            }
        }
        StoreAtGrowing(m_uiSize, element);
        return m_uiSize - 1;
    }

    // Empties the slot; the size drops by one only when it was the last one.
    T RemoveAt(unsigned int uiIndex)
    {
        if (uiIndex >= m_uiSize)
            return T();
        T element = m_pBase[uiIndex];
        m_pBase[uiIndex] = T();
        if (!IsEmpty(element))
            --m_uiESize;
        if (uiIndex == m_uiSize - 1)
            --m_uiSize;
        return element;
    }

    // Empties every slot; the capacity stays.
    void RemoveAll()
    {
        for (unsigned int i = 0; i < m_uiSize; ++i)
            m_pBase[i] = T();
        m_uiSize = 0;
        m_uiESize = 0;
    }

    // Changes the capacity. Elements at and beyond a smaller capacity are emptied first and
    // the size drops to it.
    void SetCapacity(unsigned int uiMaxSize)
    {
        if (uiMaxSize == m_uiMaxSize)
            return;
        if (uiMaxSize < m_uiSize)
        {
            // The size never exceeds the capacity; bounding by both says so to the compiler,
            // which otherwise sees this loop run past the array where it is inlined.
            const unsigned int uiEnd = m_uiSize < m_uiMaxSize ? m_uiSize : m_uiMaxSize;
            for (unsigned int i = uiMaxSize; i < uiEnd; ++i)
            {
                if (!IsEmpty(m_pBase[i]))
                {
                    m_pBase[i] = T();
                    --m_uiESize;
                }
            }
            m_uiSize = uiMaxSize;
        }
        T* pNew = uiMaxSize > 0 ? new T[uiMaxSize]() : nullptr;
        for (unsigned int i = 0; i < m_uiSize; ++i)
            pNew[i] = m_pBase[i];
        delete[] m_pBase;
        m_pBase = pNew;
        m_uiMaxSize = uiMaxSize;
    }

private:
    static bool IsEmpty(const T& element) { return element == T(); }

    T* m_pBase;
    unsigned int m_uiMaxSize;
    unsigned int m_uiSize;
    unsigned int m_uiESize;
    unsigned int m_uiGrowBy;
};
