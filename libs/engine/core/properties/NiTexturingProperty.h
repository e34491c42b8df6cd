// NiTexturingProperty: the textures an object is drawn with: a base map and up to six
// further maps (dark, detail, gloss, glow, bump, decal; more decal maps may follow), each
// with its texture, addressing, filtering and texture-coordinate set, plus the apply mode
// that says how the base texture combines with the lit colour.
#pragma once

#include "libs/engine/core/properties/NiProperty.h"
#include "libs/engine/core/render/NiTexture.h"

class NiTexturingProperty : public NiProperty
{
    NiDeclareTypeRecord

        public : enum MapSlot {
            BASE_INDEX = 0,
            DARK_INDEX,
            DETAIL_INDEX,
            GLOSS_INDEX,
            GLOW_INDEX,
            BUMP_INDEX,
            DECAL_BASE,
            STANDARD_MAPS = 7
        };
    enum ClampMode
    {
        CLAMP_S_CLAMP_T = 0,
        CLAMP_S_WRAP_T,
        WRAP_S_CLAMP_T,
        WRAP_S_WRAP_T
    };
    enum FilterMode
    {
        FILTER_NEAREST = 0,
        FILTER_BILERP,
        FILTER_TRILERP,
        FILTER_NEAREST_MIPNEAREST,
        FILTER_NEAREST_MIPLERP,
        FILTER_BILERP_MIPNEAREST
    };
    enum ApplyMode
    {
        APPLY_REPLACE = 0,
        APPLY_MODULATE = 2
    };

    class Map
    {
    public:
        Map() = default;
        virtual ~Map() = default;
        Map(const Map&) = delete;
        Map& operator=(const Map&) = delete;

        virtual bool LoadBinary(NiStream& kStream);
        virtual void SaveBinary(NiStream& kStream) const;
        virtual Map* Duplicate() const;
        virtual bool IsEqual(const Map& kOther) const;

        NiPointer<NiTexture> m_spTexture;
        int m_eClamp = WRAP_S_WRAP_T;
        int m_eFilter = FILTER_NEAREST;
        unsigned int m_uiTexCoord = 0;
        short m_sL = 0;
        short m_sK = -75;

    protected:
        void CopyInto(Map& kCopy) const;
    };

    class BumpMap : public Map
    {
    public:
        bool LoadBinary(NiStream& kStream) override;
        void SaveBinary(NiStream& kStream) const override;
        Map* Duplicate() const override;
        bool IsEqual(const Map& kOther) const override;

        float m_fLumaScale = 1.0f;
        float m_fLumaOffset = 0.0f;
        float m_fBumpMat00 = 0.5f;
        float m_fBumpMat01 = 0.0f;
        float m_fBumpMat10 = 0.0f;
        float m_fBumpMat11 = 0.5f;
    };

    NiTexturingProperty();
    // A base map over a new texture for the image file: wrapping, bilinear filtering.
    explicit NiTexturingProperty(const char* pcImageFile);
    ~NiTexturingProperty() override;
    static NiObject* CreateObject();

    NiObject* CopyForClone() override;
    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;
    int GetPropertyType() const override { return TEXTURING; }

    int GetApplyMode() const { return m_eApplyMode; }
    void SetApplyMode(int eMode) { m_eApplyMode = eMode; }
    bool IsMultiTexture() const { return m_bMultiTexture; }
    unsigned int GetDecalCount() const { return m_uiDecalCount; }

    unsigned int GetMapCount() const { return m_kMaps.GetSize(); }
    Map* GetMap(unsigned int uiSlot) const { return m_kMaps.GetAt(uiSlot); }
    // Takes ownership of the map (none empties the slot); the old map is deleted.
    void SetMap(unsigned int uiSlot, Map* pkMap);

private:
    void DeleteMaps(unsigned int uiFrom);

    int m_eApplyMode;
    bool m_bMultiTexture;
    NiTArray<Map*> m_kMaps;
    unsigned int m_uiDecalCount;
};
