// NiTexture: the abstract base of textures. It carries the format the application would like
// the renderer to use and the renderers' device copies (a chain of renderer data, one per
// renderer that made one). Every texture alive sits in one global list, oldest first, which
// renderers walk to drop all their device copies. Clones share textures.
#pragma once

#include "libs/engine/core/object/NiObjectNET.h"
#include "libs/foundation/system/NiIntrusiveList.h"

// What the application would like the renderer to make of a texture.
struct NiTextureFormatPrefs
{
    enum PixelLayout
    {
        PALETTIZED_8 = 0,
        HIGH_COLOR_16,
        TRUE_COLOR_32,
        COMPRESSED,
        BUMPMAP,
        PIX_DEFAULT
    };
    enum MipFlag
    {
        NO = 0,
        YES,
        MIP_DEFAULT
    };
    enum AlphaFormat
    {
        NONE = 0,
        BINARY,
        SMOOTH,
        ALPHA_DEFAULT
    };

    unsigned int m_ePixelLayout = PIX_DEFAULT;
    unsigned int m_eMipMapped = MIP_DEFAULT;
    unsigned int m_eAlphaFormat = ALPHA_DEFAULT;

    bool operator==(const NiTextureFormatPrefs& k) const
    {
        return m_ePixelLayout == k.m_ePixelLayout && m_eMipMapped == k.m_eMipMapped &&
               m_eAlphaFormat == k.m_eAlphaFormat;
    }

    // The default preferences {5, 2, 3}.
    static const NiTextureFormatPrefs ms_kDefault;
};

// A renderer's device copy of a texture. Each owns the next in its texture's chain; the
// renderers derive their own kinds.
class NiTextureRendererData
{
public:
    NiTextureRendererData() = default;
    virtual ~NiTextureRendererData() { delete m_pkNext; }

    NiTextureRendererData(const NiTextureRendererData&) = delete;
    NiTextureRendererData& operator=(const NiTextureRendererData&) = delete;

    virtual unsigned int GetWidth() const = 0;
    virtual unsigned int GetHeight() const = 0;

    NiTextureRendererData* GetNext() const { return m_pkNext; }

private:
    friend class NiTexture;
    NiTextureRendererData* m_pkNext = nullptr;
};

class NiTexture : public NiObjectNET
{
    NiDeclareTypeRecord

        public : NiTexture();
    ~NiTexture() override;

    // Clones share the texture.
    NiObject* CopyForClone() override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    virtual unsigned int GetWidth() const = 0;
    virtual unsigned int GetHeight() const = 0;

    const NiTextureFormatPrefs& GetFormatPrefs() const { return m_kFormatPrefs; }
    void SetFormatPrefs(const NiTextureFormatPrefs& kPrefs) { m_kFormatPrefs = kPrefs; }

    // The first renderer data of the chain, or none.
    NiTextureRendererData* GetRendererData() const { return m_pkRendererData; }
    // Appends a renderer's data at the end of the chain (the texture owns it).
    void AddRendererData(NiTextureRendererData* pkData);
    // Deletes the whole chain.
    void DeleteRendererData();
    // Unlinks the first renderer data (its successor becomes the first) and hands it over.
    NiTextureRendererData* DetachRendererData();
    // Unlinks one renderer's data wherever it is in the chain and hands it over; false when the
    // chain does not hold it.
    bool RemoveRendererData(NiTextureRendererData* pkData);

    // The global texture list, oldest first.
    static NiTexture* GetListHead();
    NiTexture* GetListNext() const { return NiIntrusiveOwnerNode<NiTexture>::OwnerOf(m_kListLink.m_pkNext); }

protected:
    NiTextureFormatPrefs m_kFormatPrefs;
    NiTextureRendererData* m_pkRendererData;

private:
    NiIntrusiveOwnerNode<NiTexture> m_kListLink;
};

typedef NiPointer<NiTexture> NiTexturePtr;
