// NiUVData: four float key arrays animating a texture's offset and tiling (U offset, V offset,
// U tiling, V tiling), and the values its controller applied last.
#pragma once

#include "libs/engine/anim/data/NiKeyGroup.h"
#include "libs/engine/core/object/NiObject.h"

class NiUVData : public NiObject
{
    NiDeclareTypeRecord

        public : enum Group {
            U_OFFSET = 0,
            V_OFFSET = 1,
            U_TILING = 2,
            V_TILING = 3,
            NUM_GROUPS = 4
        };

    NiUVData();
    ~NiUVData() override;
    static NiObject* CreateObject();

    const NiKeyGroup& GetGroup(Group eGroup) const { return m_akGroups[eGroup]; }
    NiKeyGroup& GetGroup(Group eGroup) { return m_akGroups[eGroup]; }
    // Takes over a float key array for one group.
    void ReplaceKeys(Group eGroup, NiAnimationKey* pkKeys, unsigned int uiCount,
                     NiAnimationKey::KeyType eType);
    // Keys at both ends of the range in every group that has keys.
    void EnsureKeysAtRange(float fBegin, float fEnd);

    NiObject* CopyForClone() override { return this; }
    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    // The values last applied by the controller (not stored in files).
    float m_fLastUOffset;
    float m_fLastVOffset;
    float m_fLastUTiling;
    float m_fLastVTiling;

private:
    NiKeyGroup m_akGroups[NUM_GROUPS];
};
