// NiMaterialProperty: the material colours, shine and alpha. Every setter raises the
// revision, so renderers can tell a changed material without comparing colours.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/properties/NiProperty.h"

// Describes a surface by colours, shine and alpha, and carries the bookkeeping a renderer needs to
// cache it. The index tells materials apart, the revision tells states of one material apart, and
// the opaque pointer leads to the cached data. The colour getters return references into the
// object, so they show later changes and must not outlive it.
class NiMaterialProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : NiMaterialProperty();
    ~NiMaterialProperty() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return MATERIAL; }

    const NiColor& GetAmbientColor() const { return m_amb; }
    void SetAmbientColor(const NiColor& kColor);
    const NiColor& GetDiffuseColor() const { return m_diff; }
    void SetDiffuseColor(const NiColor& kColor);
    const NiColor& GetSpecularColor() const { return m_spec; }
    void SetSpecularColor(const NiColor& kColor);
    const NiColor& GetEmittance() const { return m_emit; }
    void SetEmittance(const NiColor& kColor);
    float GetShineness() const { return m_fShine; }
    void SetShineness(float fShine);
    float GetAlpha() const { return m_fAlpha; }
    void SetAlpha(float fAlpha);

    // Unique per material constructed (from 1).
    unsigned int GetIndex() const { return m_uiIndex; }
    unsigned int GetRevisionID() const { return m_uiRevID; }
    // Marks the material as changed without setting a value; the value setters raise the counter
    // themselves.
    void IncRevisionID() { ++m_uiRevID; }

    // Owned by the renderer's material cache.
    void* GetRendererData() const { return m_pvRendererData; }
    // Only stores the pointer: the previous one is not freed, and the revision stays as it is.
    void SetRendererData(void* pvData) { m_pvRendererData = pvData; }

private:
    // Set once by the constructor; no setter, clone or load changes it.
    unsigned int m_uiIndex;
    NiColor m_amb;
    NiColor m_diff;
    NiColor m_spec;
    NiColor m_emit;
    float m_fShine;
    float m_fAlpha;
    // Starts at 1 and is not written to the stream, so it has meaning only within the running
    // program.
    unsigned int m_uiRevID;
    void* m_pvRendererData;
};
