/*
 * Hands out assist circles that share ring geometry. Get() turns the radii into a description,
 * looks for an entry that matches it, adds one if there is none, and wraps a clone of the entry's
 * geometry in a new circle. Entries are not removed here, so the cache only grows.
 */
#include "libs/client/match_view/effects/assist_circle_cache.h"

AssistCircleCache::AssistCircleCache(int iMaxGeometries, NiTexture* pkBaseTexture)
    : m_iMaxGeometries(iMaxGeometries)
    , m_spBaseTexture(pkBaseTexture)
{
}

AssistCircleDesc AssistCircleCache::Describe(float fInner, float fOuter)
{
    AssistCircleDesc kDesc;
    kDesc.m_fInner = fInner;
    kDesc.m_fOuter = fOuter;
    kDesc.m_iSegments = 32;
    kDesc.m_ucBlend = 1;
    kDesc.m_ucAdditive = 1;
    kDesc.m_kColours = {NiColorA(0.6f, 0.9f, 0.6f, 0.1f), NiColorA(0.6f, 0.9f, 0.6f, 0.2f)};
    return kDesc;
}

NiPointer<AssistCircle> AssistCircleCache::Get(float fInner, float fOuter)
{
    // Written so that a NaN radius fails too.
    if (!(fOuter > fInner && fInner >= 0.0f))
        return nullptr;
    const AssistCircleDesc kDesc = Describe(fInner, fOuter);
    const AssistCircleCacheEntry* pkEntry = nullptr;
    for (const NiPointer<AssistCircleCacheEntry>& spEntry : m_kEntries)
    {
        // The first match wins, and the circle keeps the radii asked for while drawing the
        // entry's: 1.1 to 1.6 reuses a ring built for 1.0 to 1.5.
        if (spEntry->m_kDesc.Matches(kDesc))
        {
            pkEntry = spEntry;
            break;
        }
    }
    if (!pkEntry)
    {
        if (m_kEntries.size() >= kMostEntries)
            return new AssistCircle(fInner, fOuter, nullptr);
        // The entry count decides: with a maximum of 25, the 26th description is stored without a
        // geometry, and later matches to it draw nothing either.
        NiTriangles* pkGeometry = static_cast<int>(m_kEntries.size()) < m_iMaxGeometries
                                      ? BuildAssistCircleRing(kDesc, m_spBaseTexture)
                                      : nullptr;
        m_kEntries.push_back(new AssistCircleCacheEntry(kDesc, pkGeometry));
        pkEntry = m_kEntries.back();
    }
    NiTriangles* pkNode = nullptr;
    if (pkEntry->m_spGeometry)
    {
        // Held while looked at: a clone of another kind is dropped here.
        NiPointer<NiObject> spClone = pkEntry->m_spGeometry->Clone();
        // The clone gives each circle its own node, so placing one does not move the others.
        pkNode = NiDynamicCast<NiTriangles>(static_cast<NiObject*>(spClone));
        if (pkNode)
        {
            pkNode->RefreshPropertyState();
            return new AssistCircle(fInner, fOuter, pkNode);
        }
    }
    return new AssistCircle(fInner, fOuter, pkNode);
}
