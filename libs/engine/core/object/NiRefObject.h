// NiRefObject: the intrusive reference count at the base of every engine object. A new object
// has count 0; the first NiPointer makes it 1 and the last release deletes it. Every
// construction and destruction moves the process-wide live total kept by the foundation.
#pragma once

#include "libs/foundation/system/NiTotalObjectCount.h"

class NiRefObject
{
public:
    NiRefObject()
        : m_uiRefCount(0)
    {
        NiIncrementTotalObjectCount();
    }
    virtual ~NiRefObject() { NiDecrementTotalObjectCount(); }

    NiRefObject(const NiRefObject&) = delete;
    NiRefObject& operator=(const NiRefObject&) = delete;

    void AddReference() { ++m_uiRefCount; }

    // Lowers the count and deletes the object when it reaches 0; answers the new count.
    unsigned int ReleaseReference()
    {
        unsigned int uiCount = --m_uiRefCount;
        if (uiCount == 0)
            delete this;
        return uiCount;
    }

    unsigned int GetRefCount() const { return m_uiRefCount; }

    static int GetTotalObjectCount() { return NiGetTotalObjectCount(); }

protected:
    unsigned int m_uiRefCount;
};
