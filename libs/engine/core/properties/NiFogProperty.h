// NiFogProperty: fog on or off (flag bit 1), its function (bits 3-4), depth and colour.
#pragma once

#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/properties/NiProperty.h"

// Keeps the switch and the function in the inherited flag word, and the depth and colour as plain
// members. The flag accessors rely on the mask helpers of NiProperty, so setting the function does
// not disturb the switch. The setters store what they get, with no range check on the depth.
class NiFogProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : enum FogFunction {
            FOG_Z_LINEAR = 0,
            FOG_RANGE_SQ,
            FOG_VERTEX_ALPHA
        };

    NiFogProperty();
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return FOG; }

    bool GetFog() const { return GetFlagsBit(0x0002); }
    void SetFog(bool bOn) { SetFlagsBit(bOn, 0x0002); }
    FogFunction GetFogFunction() const { return static_cast<FogFunction>(GetFlagsField(3, 3)); }
    // Mask 3 and shift 3 select bits 3 and 4: FOG_VERTEX_ALPHA, 2, is stored as 0x0010.
    void SetFogFunction(FogFunction eFunction) { SetFlagsField(eFunction, 3, 3); }
    float GetDepth() const { return m_fDepth; }
    void SetDepth(float fDepth) { m_fDepth = fDepth; }
    const NiColor& GetFogColor() const { return m_color; }
    void SetFogColor(const NiColor& kColor) { m_color = kColor; }

private:
    float m_fDepth;
    NiColor m_color;
};
