// NiDX8FreeList: the process-wide free list of one kind of buffer-group record (vertex block
// descriptors, vertex range records). Records are taken from it and given back for reuse;
// an empty list is refilled with a batch of new records.
#pragma once

#include <cstddef>
#include <vector>

template <class T>
class NiDX8FreeList
{
public:
    enum
    {
        BATCH = 32
    };

    // A record as it was given back (the caller sets it up).
    static T* Take()
    {
        std::vector<T*>& kFree = Records();
        if (kFree.empty())
        {
            for (int i = 0; i < BATCH; ++i)
                kFree.push_back(new T());
        }
        T* pkRecord = kFree.back();
        kFree.pop_back();
        return pkRecord;
    }
    static void Give(T* pkRecord)
    {
        if (pkRecord)
            Records().push_back(pkRecord);
    }
    // Deletes the records on the list; the ones in use are not affected.
    static void Empty()
    {
        std::vector<T*>& kFree = Records();
        for (T* pkRecord : kFree)
            delete pkRecord;
        kFree.clear();
        kFree.shrink_to_fit();
    }
    static std::size_t GetFreeCount() { return Records().size(); }

private:
    // Never destroyed: records still on the list at exit stay reachable.
    static std::vector<T*>& Records()
    {
        static std::vector<T*>* s_pkFree = new std::vector<T*>();
        return *s_pkFree;
    }
};
