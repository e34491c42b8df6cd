// NiScreenPolygon: a polygon given in screen space (x, y, z per vertex) with optional texture
// coordinates and colours, drawn with its own property state after or outside the scene.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiPoint2.h"
#include "libs/engine/core/math/NiPoint3.h"
#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/properties/NiPropertyState.h"

class NiRenderer;

class NiScreenPolygon : public NiObject
{
    NiDeclareTypeRecord

        public : NiScreenPolygon();
    // bCopy: the arrays are copied and owned; otherwise adopted and left to the caller. Without
    // a property state a default one is made.
    NiScreenPolygon(unsigned short usVertices, const NiPoint3* pkVertex, const NiPoint2* pkTexture,
                    const NiColorA* pkColor, bool bCopy, NiPropertyState* pkState = nullptr);
    ~NiScreenPolygon() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // Sets the renderer's states (no effects) and hands the polygon to it.
    void Draw(NiRenderer* pkRenderer);
    // Whether the other polygon has the same vertex layout (count, colours, texture
    // coordinates) and a state that draws alike, so a renderer may draw both in one call.
    bool DrawsLike(const NiScreenPolygon& kOther) const;

    unsigned short GetVertexCount() const { return m_usVertices; }
    NiPoint3* GetVertices() const { return m_pVertex; }
    NiPoint2* GetTextures() const { return m_pTexture; }
    NiColorA* GetColors() const { return m_pColor; }
    NiPropertyState* GetPropertyState() const { return m_spPropertyState; }
    // Non-zero: the renderer rebuilds its copy on the next draw and clears it.
    unsigned short GetChanged() const { return m_usChanged; }
    void SetChanged(unsigned short usChanged) { m_usChanged = usChanged; }
    void* GetRendererData() const { return m_pvRendererData; }
    void SetRendererData(void* pvData) { m_pvRendererData = pvData; }

private:
    void FreeArrays();

    NiPointer<NiPropertyState> m_spPropertyState;
    unsigned short m_usVertices;
    bool m_bOwnsArrays;
    NiPoint3* m_pVertex;
    NiPoint2* m_pTexture;
    NiColorA* m_pColor;
    unsigned short m_usChanged;
    void* m_pvRendererData;
};

typedef NiPointer<NiScreenPolygon> NiScreenPolygonPtr;
