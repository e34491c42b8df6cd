// The application object family of the match: a logging base, a virtual destructor and an
// intrusive reference count, with the counted pointer that shares such objects.
#pragma once

#include "libs/foundation/log/c_xni_debug.h"

#include <vector>

// The logging base of every application object; no virtual operations.
class CAppObject : public c_xni_debug
{
};

// Adds the virtual (deleting) destructor, so a derived object is always destroyed as its
// real class.
class CAppObjectVirtual : public CAppObject
{
public:
    virtual ~CAppObjectVirtual() {}
};

class CAppObjectVirtualNoCopy : public CAppObjectVirtual
{
public:
    CAppObjectVirtualNoCopy() {}
    CAppObjectVirtualNoCopy(const CAppObjectVirtualNoCopy&) = delete;
    CAppObjectVirtualNoCopy& operator=(const CAppObjectVirtualNoCopy&) = delete;
};

// Reference-counted object. Counts from -100 to -1 mark an object that is not counted
// (static, or being destroyed: -1), so no reference can destroy it (again).
class CAppRC : public CAppObjectVirtualNoCopy
{
public:
    CAppRC()
        : m_ref_count(0)
    {
    }

    static bool is_static_count(int count) { return count >= -100 && count <= -1; }
    bool is_static() const { return is_static_count(m_ref_count); }

    void add_ref()
    {
        if (!is_static())
            ++m_ref_count;
    }
    // Drops one reference; the object destroys itself when the count reaches exactly 0.
    void release()
    {
        if (--m_ref_count == 0)
        {
            m_ref_count = -1;
            delete this;
        }
    }
    // Destroys the object now, whatever its count, unless it is not counted.
    void destroy_now()
    {
        if (is_static())
            return;
        m_ref_count = -1;
        delete this;
    }

    int get_ref_count() const { return m_ref_count; }
    void set_ref_count(int count) { m_ref_count = count; }

private:
    int m_ref_count;
};

// A counted pointer to a CAppRC object (may be empty).
template <class T>
class CAppRCPtr
{
public:
    CAppRCPtr()
        : m_object(nullptr)
    {
    }
    CAppRCPtr(T* object)
        : m_object(object)
    {
        grab();
    }
    CAppRCPtr(const CAppRCPtr& other)
        : m_object(other.m_object)
    {
        grab();
    }
    ~CAppRCPtr() { drop(); }

    CAppRCPtr& operator=(const CAppRCPtr& other) { return assign(other.m_object); }
    CAppRCPtr& operator=(T* object) { return assign(object); }

    T* get() const { return m_object; }
    T* operator->() const { return m_object; }
    T& operator*() const { return *m_object; }
    explicit operator bool() const { return m_object != nullptr; }

private:
    CAppRCPtr& assign(T* object)
    {
        if (object != m_object)
        {
            T* old = m_object;
            m_object = object;
            grab();
            if (old)
                old->release();
        }
        return *this;
    }
    void grab()
    {
        if (m_object)
            m_object->add_ref();
    }
    void drop()
    {
        T* old = m_object;
        m_object = nullptr;
        if (old)
            old->release();
    }

    T* m_object;
};

// Empties a vector of counted pointers, releasing every element.
template <class T>
void ReleaseCAppRCVector(std::vector<CAppRCPtr<T>>& vector)
{
    vector.clear();
}
