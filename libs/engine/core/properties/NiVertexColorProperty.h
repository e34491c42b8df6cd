// NiVertexColorProperty: where vertex colours go (ignored, emissive, ambient and diffuse)
// and which lighting terms apply.
#pragma once

#include "libs/engine/core/properties/NiProperty.h"

// Holds two independent modes as plain ints, which lets the stream code read them in place with
// ReadInt32. The setters store what they are given without a range check, so callers should pass
// values of the enums.
class NiVertexColorProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : enum SourceVertexMode {
            // These numbers are written to files and index the name table, so existing values must
            // keep their places.
            SOURCE_IGNORE = 0,
            SOURCE_EMISSIVE,
            SOURCE_AMB_DIFF
        };
    enum LightingMode
    {
        LIGHTING_E = 0,
        LIGHTING_E_A_D
    };

    NiVertexColorProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return VERTEX_COLOR; }

    int GetSourceMode() const { return m_eSource; }
    void SetSourceMode(int eSource) { m_eSource = eSource; }
    int GetLightingMode() const { return m_eLighting; }
    void SetLightingMode(int eLighting) { m_eLighting = eLighting; }

private:
    int m_eSource;
    int m_eLighting;
};
