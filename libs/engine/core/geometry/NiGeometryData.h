// NiGeometryData: the model-space arrays of a drawable object (positions, normals, colours,
// texture coordinates) with their bounding sphere. Several geometry objects may share one data
// object; cloning a geometry shares its data. The data owns its arrays.
#pragma once

#include "libs/engine/core/math/NiBound.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiPoint2.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/object/NiObject.h"

class NiGeometryData : public NiObject
{
    NiDeclareTypeRecord

        public :
        // Change-flag bits.
        enum : unsigned int {
            CHANGED_NORMALS = 0x02
        };

    NiGeometryData();
    // Adopts the arrays (no copy); texture coordinates make one set.
    NiGeometryData(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                   NiPoint2* pkTexture);
    ~NiGeometryData() override;

    // The data is shared between clones.
    NiObject* CopyForClone() override { return this; }
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    virtual void SetActiveVertexCount(unsigned short) {}
    virtual unsigned short GetActiveVertexCount() const { return m_usVertices; }
    virtual void CalculateNormals() = 0;

    // Frees each current array that is not the new one, stores the new ones and recomputes
    // the bound from the new positions.
    void ReplaceArrays(unsigned short usVertices, NiPoint3* pkVertex, NiPoint3* pkNormal, NiColorA* pkColor,
                       NiPoint2* pkTexture);
    // Set uiSet of the texture coordinates; none past the sets.
    NiPoint2* GetTextureSet(unsigned short usSet) const;
    // Makes the normal array when missing; bClear zeroes every normal.
    void EnsureNormals(bool bClear);
    // Sort flags: the arrays SortVertices compares, in this order.
    enum : unsigned int
    {
        SORT_POSITIONS = 0x1,
        SORT_NORMALS = 0x2,
        SORT_COLORS = 0x4,
        SORT_TEXTURES = 0x8
    };
    // Orders the vertices by the bytes of the arrays uiFlags selects (missing arrays are
    // passed over), so that equal vertices come out next to each other. pusOrder receives the
    // vertex indices in that order and pusRank its inverse; both are new arrays of
    // m_usVertices entries that the caller frees.
    void SortVertices(unsigned int uiFlags, unsigned short*& pusOrder, unsigned short*& pusRank) const;

    unsigned short GetVertexCount() const { return m_usVertices; }
    unsigned short GetTextureSets() const { return m_usTextureSets; }
    // For arrays replaced with several texture sets laid out set after set.
    void SetTextureSets(unsigned short usSets) { m_usTextureSets = m_pkTexture ? usSets : 0; }
    const NiBound& GetBound() const { return m_kBound; }
    // Replaces the model bound (controllers that reshape the data widen it).
    void SetBound(const NiBound& kBound) { m_kBound = kBound; }
    NiPoint3* GetVertices() const { return m_pkVertex; }
    NiPoint3* GetNormals() const { return m_pkNormal; }
    NiColorA* GetColors() const { return m_pkColor; }
    NiPoint2* GetTextures() const { return m_pkTexture; }
    unsigned int GetUniqueID() const { return m_uiUniqueID; }
    unsigned int GetChangeFlags() const { return m_uiChangeFlags; }
    void SetChangeFlags(unsigned int uiFlags) { m_uiChangeFlags = uiFlags; }
    void MarkChanged(unsigned int uiBits) { m_uiChangeFlags |= uiBits; }
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pvData) { m_pvRendererData = pvData; }

protected:
    unsigned short m_usVertices;
    unsigned short m_usTextureSets;
    NiBound m_kBound;
    NiPoint3* m_pkVertex;
    NiPoint3* m_pkNormal;
    NiColorA* m_pkColor;
    NiPoint2* m_pkTexture;
    unsigned int m_uiUniqueID;
    unsigned int m_uiChangeFlags;
    void* m_pvRendererData;

private:
    void ComputeBound();
    void FreeArrays();
};

typedef NiPointer<NiGeometryData> NiGeometryDataPtr;
