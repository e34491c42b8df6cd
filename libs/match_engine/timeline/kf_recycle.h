// The recycle ring of key-frame records, one per match context (fb_match_context). A record
// that leaves a timeline is not destroyed at once: it takes the next of KF_RECYCLE_SLOTS ring
// entries and is destroyed when that entry is taken again. Code that needs a record after it
// may have left its timeline holds it with kf_hold (or copies its values): a held record is
// destroyed only when its last hold lets go, however many records passed through the ring
// meanwhile.
#pragma once

#include "libs/match_engine/timeline/kf_records.h"

#include <vector>

const int KF_RECYCLE_SLOTS = 5000;

class kf_recycle_ring
{
public:
    kf_recycle_ring();
    // Destroys the records still in the ring (a held one when its last hold lets go).
    ~kf_recycle_ring();
    kf_recycle_ring(const kf_recycle_ring&) = delete;
    kf_recycle_ring& operator=(const kf_recycle_ring&) = delete;

    // Takes a record that left its timeline (none: nothing) and destroys the one whose entry
    // it takes.
    void recycle(kf_base_t* record);

private:
    std::vector<kf_base_t*> m_ring;
    int m_position;
};

// A hold on a record (may be empty).
template <class T>
class kf_hold
{
public:
    kf_hold()
        : m_record(nullptr)
    {
    }
    explicit kf_hold(T* record)
        : m_record(record)
    {
        grab();
    }
    kf_hold(const kf_hold& other)
        : m_record(other.m_record)
    {
        grab();
    }
    ~kf_hold() { drop(); }
    kf_hold& operator=(const kf_hold& other)
    {
        if (other.m_record != m_record)
        {
            drop();
            m_record = other.m_record;
            grab();
        }
        return *this;
    }

    T* get() const { return m_record; }
    T* operator->() const { return m_record; }
    explicit operator bool() const { return m_record != nullptr; }

private:
    void grab()
    {
        if (m_record)
            ++m_record->holds;
    }
    void drop()
    {
        T* record = m_record;
        m_record = nullptr;
        if (record && --record->holds == 0 && record->released)
            delete record;
    }

    T* m_record;
};
