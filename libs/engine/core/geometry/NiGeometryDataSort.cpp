// Vertex sorting by the stored bytes of the selected arrays.
#include "libs/engine/core/geometry/NiGeometryData.h"

#include <algorithm>
#include <cstring>

// Sorts vertex indices, not the vertices themselves, then inverts the permutation. pusOrder[k] is
// the vertex at sorted place k, and pusRank[v] is the place of vertex v: order 1, 2, 0 gives rank
// 2, 0, 1. The caller owns both new[] arrays.
void NiGeometryData::SortVertices(unsigned int uiFlags, unsigned short*& pusOrder,
                                  unsigned short*& pusRank) const
{
    pusOrder = new unsigned short[m_usVertices];
    pusRank = new unsigned short[m_usVertices];
    for (unsigned int i = 0; i < m_usVertices; ++i)
        pusOrder[i] = static_cast<unsigned short>(i);

    // Byte-wise, not numeric: equal records are bit-identical.
    auto Compare = [&](unsigned short a, unsigned short b) -> int
    {
        // The first selected array that differs decides; later ones are compared only on a tie.
        int iResult = 0;
        if ((uiFlags & SORT_POSITIONS) && m_pkVertex)
            iResult = memcmp(&m_pkVertex[a], &m_pkVertex[b], sizeof(NiPoint3));
        if (!iResult && (uiFlags & SORT_NORMALS) && m_pkNormal)
            iResult = memcmp(&m_pkNormal[a], &m_pkNormal[b], sizeof(NiPoint3));
        if (!iResult && (uiFlags & SORT_COLORS) && m_pkColor)
            iResult = memcmp(&m_pkColor[a], &m_pkColor[b], sizeof(NiColorA));
        // Texture sets lie end to end: with 100 vertices, set 1 starts at entry 100.
        for (unsigned int s = 0; !iResult && (uiFlags & SORT_TEXTURES) && m_pkTexture && s < m_usTextureSets;
             ++s)
        {
            const NiPoint2* pkSet = m_pkTexture + s * m_usVertices;
            iResult = memcmp(&pkSet[a], &pkSet[b], sizeof(NiPoint2));
        }
        return iResult;
    };
    // Equal records become neighbours, but std::sort leaves their mutual order unspecified.
    std::sort(pusOrder, pusOrder + m_usVertices,
              [&](unsigned short a, unsigned short b) { return Compare(a, b) < 0; });
    for (unsigned int k = 0; k < m_usVertices; ++k)
        pusRank[pusOrder[k]] = static_cast<unsigned short>(k);
}
