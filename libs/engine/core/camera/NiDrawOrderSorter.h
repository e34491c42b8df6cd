// The draw-order sorter of the cluster accumulators: it gives each collected object its
// screen box, clusters objects whose boxes overlap on z, then y, then x, and orders each
// cluster with the pairwise draw-order comparison (a topological sort for clusters of more
// than two). The sorted array runs from the front of the scene to the back; iteration walks
// it backwards, so objects are drawn back to front.
#pragma once

#include "libs/engine/core/containers/NiTNodeList.h"
#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/scene/NiDrawOrder.h"

class NiAVObject;
class NiCamera;

struct NiDrawOrderEntry
{
    NiAVObject* m_pkGeometry = nullptr;
    NiSortBox m_kBox;
    NiDrawOrderEntry* m_pkNextFree = nullptr;
};

// Process-wide free chain of sort entries, filled in blocks of 4; all blocks are freed when
// the program exits.
class NiSortEntryPool
{
public:
    static NiDrawOrderEntry* Allocate();
    static void Free(NiDrawOrderEntry* pkEntry);
};

// Orders n entries by the pairwise comparison, cycles broken; the storage grows to the largest
// n seen and is reused.
class NiDrawOrderGraph
{
public:
    explicit NiDrawOrderGraph(unsigned int uiCapacity = 16);
    ~NiDrawOrderGraph();

    NiDrawOrderGraph(const NiDrawOrderGraph&) = delete;
    NiDrawOrderGraph& operator=(const NiDrawOrderGraph&) = delete;

    // Reorders ppkEntries[0..n) (front first); answers whether a cycle had to be broken.
    bool Order(NiDrawOrderEntry** ppkEntries, unsigned int uiCount, const NiPoint3& kEye);

private:
    void Reserve(unsigned int uiCount);

    unsigned int m_uiCapacity;
    unsigned char* m_pucAfter; // [j * capacity + i] = 1: j is placed after i
    int* m_piSuccessors;
    int* m_piPredecessors;
    NiDrawOrderEntry** m_ppkEntries;
};

class NiDrawOrderSorter
{
public:
    explicit NiDrawOrderSorter(bool bBoundsAsPoints = false);
    virtual ~NiDrawOrderSorter();

    NiDrawOrderSorter(const NiDrawOrderSorter&) = delete;
    NiDrawOrderSorter& operator=(const NiDrawOrderSorter&) = delete;

    virtual void Sort(const NiTNodeList<NiAVObject>& kObjects);
    virtual void BeginIteration();
    // The next object, back to front; none at the end.
    virtual NiAVObject* Next();
    virtual void EndIteration();

    void SetCamera(NiCamera* pkCamera);
    NiCamera* GetCamera() const;
    bool GetBoundsAsPoints() const { return m_bBoundsAsPoints; }

private:
    void SortRuns(int iAxis);
    void SplitRuns(int iAxis);

    NiPointer<NiCamera>* m_pspCamera;
    int m_iCount;
    int m_iCapacity;
    NiDrawOrderEntry** m_ppkEntries;
    int* m_piRunSizes;
    int m_iIteration;
    NiDrawOrderGraph m_kGraph;
    bool m_bBoundsAsPoints;
};
