// The assist circles under the footballers: ring geometries built on demand and shared through
// one cache the scene makes for all of them. A request finds the first entry whose description
// matches within the tolerances; a new description gets an entry, with a geometry only while
// the cache holds fewer than its maximum of built geometries. Each circle draws a clone.
#pragma once

#include "libs/client/match_view/effects/assist_circle_ring.h"
#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/core/render/NiTexture.h"

#include <vector>

class AssistCircle : public NiRefObject
{
public:
    AssistCircle(float fInner, float fOuter, NiTriangles* pkNode)
        : m_fInner(fInner)
        , m_fOuter(fOuter)
        , m_spNode(pkNode)
    {
    }

    float GetInner() const { return m_fInner; }
    float GetOuter() const { return m_fOuter; }
    // The geometry to draw; none when the cache was full (the circle then draws nothing).
    NiTriangles* GetNode() const { return m_spNode; }

private:
    float m_fInner;
    float m_fOuter;
    NiPointer<NiTriangles> m_spNode;
};

class AssistCircleCacheEntry : public NiRefObject
{
public:
    AssistCircleCacheEntry(const AssistCircleDesc& kDesc, NiTriangles* pkGeometry)
        : m_kDesc(kDesc)
        , m_spGeometry(pkGeometry)
    {
    }

    AssistCircleDesc m_kDesc;
    NiPointer<NiTriangles> m_spGeometry;
};

class AssistCircleCache : public NiRefObject
{
public:
    // The scene's cache builds at most 25 geometries.
    static const int kSceneMaximum = 25;
    // Entries are counted in 16 bits: past that a new description gets a circle without a
    // geometry and no entry.
    static const unsigned int kMostEntries = 65535;

    // The ring texture is optional (the white base picture; none draws the vertex colours).
    AssistCircleCache(int iMaxGeometries, NiTexture* pkBaseTexture);

    // A circle between the radii (inner at least 0, outer beyond it), else none.
    NiPointer<AssistCircle> Get(float fInner, float fOuter);

    unsigned int GetEntryCount() const { return static_cast<unsigned int>(m_kEntries.size()); }
    const AssistCircleCacheEntry* GetEntry(unsigned int uiIndex) const { return m_kEntries[uiIndex]; }
    int GetMaxGeometries() const { return m_iMaxGeometries; }

    // The description a request for the radii makes: 32 segments, additive, two greens of
    // alpha 0.1 and 0.2 in turn.
    static AssistCircleDesc Describe(float fInner, float fOuter);

private:
    std::vector<NiPointer<AssistCircleCacheEntry>> m_kEntries;
    int m_iMaxGeometries;
    NiPointer<NiTexture> m_spBaseTexture;
};

typedef NiPointer<AssistCircleCache> AssistCircleCachePtr;
