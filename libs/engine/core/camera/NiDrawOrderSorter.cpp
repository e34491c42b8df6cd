/*
 * Orders a list of objects by depth for drawing. Sort takes one pooled entry per object, computes
 * its screen box, and narrows one big run into clusters by sorting and splitting on each axis in
 * turn. Only objects left in the same cluster are compared pairwise: a pair by a swap, larger
 * clusters through the graph. Next then hands the objects out from the array's end, and
 * EndIteration returns the entries to the pool. The entries hold plain object pointers, so the
 * objects must outlive the iteration.
 */
#include "libs/engine/core/camera/NiDrawOrderSorter.h"

#include "libs/engine/core/camera/NiCamera.h"

#include <algorithm>
#include <cstring>

// --- Entry pool ---

namespace
{

struct EntryBlock
{
    NiDrawOrderEntry m_akEntries[4];
    EntryBlock* m_pkNext = nullptr;
};

struct EntryPoolState
{
    NiDrawOrderEntry* m_pkFree = nullptr;
    EntryBlock* m_pkBlocks = nullptr;

    // Deletes whole blocks rather than entries, because the free chain only points into them; an
    // entry still in use at that time goes with its block.
    ~EntryPoolState()
    {
        while (m_pkBlocks)
        {
            EntryBlock* pkNext = m_pkBlocks->m_pkNext;
            delete m_pkBlocks;
            m_pkBlocks = pkNext;
        }
    }
};

EntryPoolState& Pool()
{
    static EntryPoolState s_kPool;
    return s_kPool;
}

float AxisMin(const NiDrawOrderEntry* pkEntry, int iAxis)
{
    const NiPoint3& k = pkEntry->m_kBox.m_kMin;
    return iAxis == 0 ? k.x : (iAxis == 1 ? k.y : k.z);
}

float AxisMax(const NiDrawOrderEntry* pkEntry, int iAxis)
{
    const NiPoint3& k = pkEntry->m_kBox.m_kMax;
    return iAxis == 0 ? k.x : (iAxis == 1 ? k.y : k.z);
}

// A negative result puts A nearer the front than B, a positive one puts B nearer, and zero leaves
// the pair unconstrained.
int Compare(const NiDrawOrderEntry* pkA, const NiDrawOrderEntry* pkB, const NiPoint3& kEye)
{
    return CompareDrawOrder(pkA->m_kBox, pkA->m_pkGeometry->GetWorldBound(), pkB->m_kBox,
                            pkB->m_pkGeometry->GetWorldBound(), kEye);
}

} // namespace

NiDrawOrderEntry* NiSortEntryPool::Allocate()
{
    EntryPoolState& kPool = Pool();
    // An empty chain is refilled with a whole block, and each of its entries is pushed on the
    // chain before one is popped below.
    if (!kPool.m_pkFree)
    {
        EntryBlock* pkBlock = new EntryBlock;
        pkBlock->m_pkNext = kPool.m_pkBlocks;
        kPool.m_pkBlocks = pkBlock;
        for (NiDrawOrderEntry& kEntry : pkBlock->m_akEntries)
        {
            kEntry.m_pkNextFree = kPool.m_pkFree;
            kPool.m_pkFree = &kEntry;
        }
    }
    NiDrawOrderEntry* pkEntry = kPool.m_pkFree;
    kPool.m_pkFree = pkEntry->m_pkNextFree;
    pkEntry->m_pkNextFree = nullptr;
    return pkEntry;
}

void NiSortEntryPool::Free(NiDrawOrderEntry* pkEntry)
{
    if (!pkEntry)
        return;
    // The box keeps its old values; Sort writes both corners again before the entry is next
    // compared.
    pkEntry->m_pkGeometry = nullptr;
    pkEntry->m_pkNextFree = Pool().m_pkFree;
    Pool().m_pkFree = pkEntry;
}

// --- Order graph ---

NiDrawOrderGraph::NiDrawOrderGraph(unsigned int uiCapacity)
    : m_uiCapacity(0)
    , m_pucAfter(nullptr)
    , m_piSuccessors(nullptr)
    , m_piPredecessors(nullptr)
    , m_ppkEntries(nullptr)
{
    Reserve(uiCapacity);
}

NiDrawOrderGraph::~NiDrawOrderGraph()
{
    delete[] m_pucAfter;
    delete[] m_piSuccessors;
    delete[] m_piPredecessors;
    delete[] m_ppkEntries;
}

// Growing throws the old contents away, which is fine only because Order fills in everything it
// reads after this call. The capacity is also the row length of the matrix.
void NiDrawOrderGraph::Reserve(unsigned int uiCount)
{
    if (uiCount <= m_uiCapacity)
        return;
    delete[] m_pucAfter;
    delete[] m_piSuccessors;
    delete[] m_piPredecessors;
    delete[] m_ppkEntries;
    m_uiCapacity = uiCount;
    m_pucAfter = new unsigned char[uiCount * uiCount]();
    m_piSuccessors = new int[uiCount]();
    m_piPredecessors = new int[uiCount]();
    m_ppkEntries = new NiDrawOrderEntry*[uiCount]();
}

bool NiDrawOrderGraph::Order(NiDrawOrderEntry** ppkEntries, unsigned int uiCount, const NiPoint3& kEye)
{
    Reserve(uiCount);
    // Rows are spaced by capacity, not by the count in use: with capacity 16, row 3 column 1 is at
    // 3 * 16 + 1 = 49, even when only 5 entries are ordered.
    const unsigned int n = m_uiCapacity;
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        m_piSuccessors[i] = 0;
        m_piPredecessors[i] = 0;
        m_ppkEntries[i] = ppkEntries[i];
        m_pucAfter[i * n + i] = 0;
    }
    // Each pair is compared once and both of its cells are written, zeros included, because the
    // matrix still holds the results of earlier calls.
    for (unsigned int i = 0; i < uiCount; ++i)
    {
        for (unsigned int j = i + 1; j < uiCount; ++j)
        {
            const int r = Compare(m_ppkEntries[i], m_ppkEntries[j], kEye);
            if (r < 0)
            {
                m_pucAfter[j * n + i] = 1;
                m_pucAfter[i * n + j] = 0;
                ++m_piSuccessors[i];
                ++m_piPredecessors[j];
            }
            else if (r > 0)
            {
                m_pucAfter[i * n + j] = 1;
                m_pucAfter[j * n + i] = 0;
                ++m_piSuccessors[j];
                ++m_piPredecessors[i];
            }
            else
            {
                m_pucAfter[i * n + j] = 0;
                m_pucAfter[j * n + i] = 0;
            }
        }
    }

    bool bCycle = false;
    // Places are filled from the back: an entry that nothing remaining must follow can take the
    // last open place. With A before B, B before C and C before A, each has one successor and one
    // predecessor, so A (index 0) is forced into the last place; that frees C, then B, giving B,
    // C, A.
    for (unsigned int uiPos = uiCount; uiPos-- > 0;)
    {
        int iTaken = -1;
        for (unsigned int i = 0; i < uiCount && iTaken < 0; ++i)
        {
            if (m_piSuccessors[i] == 0)
                iTaken = static_cast<int>(i);
        }
        if (iTaken < 0)
        {
            // A cycle: the remaining entry with the fewest successors, ties to the most
            // predecessors, then the lowest index.
            for (unsigned int i = 0; i < uiCount; ++i)
            {
                // Entries already placed carry -1 and must not be picked again.
                if (m_piSuccessors[i] < 0)
                    continue;
                if (iTaken < 0 || m_piSuccessors[i] < m_piSuccessors[iTaken] ||
                    (m_piSuccessors[i] == m_piSuccessors[iTaken] &&
                     m_piPredecessors[i] > m_piPredecessors[iTaken]))
                    iTaken = static_cast<int>(i);
            }
            bCycle = true;
        }
        const unsigned int b = static_cast<unsigned int>(iTaken);
        ppkEntries[uiPos] = m_ppkEntries[b];
        for (unsigned int j = 0; j < uiCount; ++j)
        {
            // Every entry that b comes after loses one outstanding successor. The test for more
            // than zero keeps the -1 of placed entries intact, which matters once a cycle has been
            // broken.
            if (m_pucAfter[b * n + j] && m_piSuccessors[j] > 0)
                --m_piSuccessors[j];
        }
        m_piSuccessors[b] = -1;
        m_piPredecessors[b] = 0;
    }
    return bCycle;
}

// --- Sorter ---

NiDrawOrderSorter::NiDrawOrderSorter(bool bBoundsAsPoints)
    : m_pspCamera(new NiPointer<NiCamera>)
    , m_iCount(0)
    , m_iCapacity(0)
    , m_ppkEntries(nullptr)
    , m_piRunSizes(nullptr)
    , m_iIteration(0)
    , m_kGraph(16)
    , m_bBoundsAsPoints(bBoundsAsPoints)
{
}

NiDrawOrderSorter::~NiDrawOrderSorter()
{
    EndIteration();
    delete[] m_ppkEntries;
    delete[] m_piRunSizes;
    delete m_pspCamera;
}

void NiDrawOrderSorter::SetCamera(NiCamera* pkCamera)
{
    *m_pspCamera = pkCamera;
}

NiCamera* NiDrawOrderSorter::GetCamera() const
{
    return *m_pspCamera;
}

void NiDrawOrderSorter::Sort(const NiTNodeList<NiAVObject>& kObjects)
{
    // Gives back entries left from an earlier sort; otherwise the new ones would overwrite their
    // pointers.
    EndIteration();
    m_iCount = static_cast<int>(kObjects.GetCount());
    if (m_iCount == 0)
        return;
    if (m_iCount > m_iCapacity)
    {
        delete[] m_ppkEntries;
        delete[] m_piRunSizes;
        m_iCapacity = m_iCount;
        m_ppkEntries = new NiDrawOrderEntry*[m_iCapacity]();
        m_piRunSizes = new int[m_iCapacity]();
    }

    NiCamera* pkCamera = GetCamera();
    NiTListIterator kPos = kObjects.GetHeadPos();
    for (int i = 0; i < m_iCount; ++i)
    {
        NiDrawOrderEntry* pkEntry = NiSortEntryPool::Allocate();
        pkEntry->m_pkGeometry = kObjects.NextAt(kPos);
        const NiBound& kBound = pkEntry->m_pkGeometry->GetWorldBound();
        const float fRadius = m_bBoundsAsPoints ? 0.0f : kBound.GetRadius();
        if (pkCamera)
        {
            pkCamera->ComputeBoundScreenBox(kBound.GetCenter(), fRadius, pkEntry->m_kBox.m_kMin,
                                            pkEntry->m_kBox.m_kMax);
        }
        else
        {
            // Without a camera each object gets the same full box, so all overlap on every axis
            // and end up in one cluster.
            pkEntry->m_kBox.m_kMin = NiPoint3(-1.0f, -1.0f, 0.0f);
            pkEntry->m_kBox.m_kMax = NiPoint3(1.0f, 1.0f, 1.0f);
        }
        m_ppkEntries[i] = pkEntry;
        m_piRunSizes[i] = 0;
    }
    // A run's length stands at its first index and zeros fill the rest; at the start all objects
    // form a single run.
    m_piRunSizes[0] = m_iCount;

    for (int iAxis = 2; iAxis >= 0; --iAxis)
    {
        SortRuns(iAxis);
        SplitRuns(iAxis);
    }

    const NiPoint3 kEye = pkCamera ? pkCamera->GetWorldTranslate() : NiPoint3(0.0f, 0.0f, 0.0f);
    for (int i = 0; i < m_iCount;)
    {
        const int iRun = m_piRunSizes[i] > 0 ? m_piRunSizes[i] : 1;
        if (iRun == 2)
        {
            // The array is front first, so the pair is swapped when the second entry belongs
            // before the first.
            if (Compare(m_ppkEntries[i], m_ppkEntries[i + 1], kEye) == 1)
                std::swap(m_ppkEntries[i], m_ppkEntries[i + 1]);
        }
        else if (iRun > 2)
        {
            m_kGraph.Order(m_ppkEntries + i, static_cast<unsigned int>(iRun), kEye);
        }
        i += iRun;
    }
}

void NiDrawOrderSorter::SortRuns(int iAxis)
{
    for (int i = 0; i < m_iCount;)
    {
        const int iRun = m_piRunSizes[i] > 0 ? m_piRunSizes[i] : 1;
        std::sort(m_ppkEntries + i, m_ppkEntries + i + iRun,
                  [iAxis](const NiDrawOrderEntry* pkA, const NiDrawOrderEntry* pkB)
                  { return AxisMin(pkA, iAxis) < AxisMin(pkB, iAxis); });
        i += iRun;
    }
}

// Needs each run sorted by its minimum on this axis. It sweeps along with the largest maximum so
// far and starts a new run at the first gap; touching boxes stay together. Ranges [0, 0.2], [0.1,
// 0.5], [0.4, 0.6] and [0.7, 0.9] give run sizes 3, 0, 0, 1.
void NiDrawOrderSorter::SplitRuns(int iAxis)
{
    for (int i = 0; i < m_iCount;)
    {
        // The end is read before the loop below rewrites the run sizes, including the one at i.
        const int iEnd = i + (m_piRunSizes[i] > 0 ? m_piRunSizes[i] : 1);
        for (int iStart = i; iStart < iEnd;)
        {
            float fMax = AxisMax(m_ppkEntries[iStart], iAxis);
            int j = iStart + 1;
            while (j < iEnd && AxisMin(m_ppkEntries[j], iAxis) <= fMax)
            {
                fMax = std::max(fMax, AxisMax(m_ppkEntries[j], iAxis));
                m_piRunSizes[j] = 0;
                ++j;
            }
            m_piRunSizes[iStart] = j - iStart;
            iStart = j;
        }
        i = iEnd;
    }
}

void NiDrawOrderSorter::BeginIteration()
{
    m_iIteration = m_iCount;
}

NiAVObject* NiDrawOrderSorter::Next()
{
    if (m_iIteration <= 0)
        return nullptr;
    return m_ppkEntries[--m_iIteration]->m_pkGeometry;
}

// Clearing both counters makes Next return null until another Sort and BeginIteration, and makes a
// repeated call harmless.
void NiDrawOrderSorter::EndIteration()
{
    for (int i = 0; i < m_iCount; ++i)
    {
        NiSortEntryPool::Free(m_ppkEntries[i]);
        m_ppkEntries[i] = nullptr;
    }
    m_iCount = 0;
    m_iIteration = 0;
}
