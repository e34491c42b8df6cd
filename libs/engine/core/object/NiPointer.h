// NiPointer: a smart pointer that holds one reference on an engine object.
#pragma once

template <class T>
class NiPointer
{
public:
    NiPointer(T* pObject = nullptr)
        : m_pObject(pObject)
    {
        if (m_pObject)
            m_pObject->AddReference();
    }
    NiPointer(const NiPointer& ptr)
        : m_pObject(ptr.m_pObject)
    {
        if (m_pObject)
            m_pObject->AddReference();
    }
    ~NiPointer()
    {
        if (m_pObject)
            m_pObject->ReleaseReference();
    }

    NiPointer& operator=(const NiPointer& ptr) { return operator=(ptr.m_pObject); }
    NiPointer& operator=(T* pObject)
    {
        if (m_pObject != pObject)
        {
            // Reference the new object first: releasing the old one may delete the object
            // that holds the new one.
            if (pObject)
                pObject->AddReference();
            T* pOld = m_pObject;
            m_pObject = pObject;
            if (pOld)
                pOld->ReleaseReference();
        }
        return *this;
    }

    operator T*() const { return m_pObject; }
    T* operator->() const { return m_pObject; }
    T& operator*() const { return *m_pObject; }
    T* Get() const { return m_pObject; }

    bool operator==(const NiPointer& ptr) const { return m_pObject == ptr.m_pObject; }
    bool operator!=(const NiPointer& ptr) const { return m_pObject != ptr.m_pObject; }
    bool operator==(T* pObject) const { return m_pObject == pObject; }
    bool operator!=(T* pObject) const { return m_pObject != pObject; }

private:
    T* m_pObject;
};
