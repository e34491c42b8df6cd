// NiPalette: the 256 colours of a palettised image (red, green, blue, alpha bytes each), a flag
// telling whether the alpha bytes count, and a revision number that renderers compare with the
// one they copied. Every palette alive sits in one global list.
#pragma once

#include "libs/engine/core/object/NiObject.h"
#include "libs/foundation/system/NiIntrusiveList.h"

class NiPalette : public NiObject
{
    NiDeclareTypeRecord

        public : struct PaletteEntry
    {
        unsigned char m_ucRed = 0;
        unsigned char m_ucGreen = 0;
        unsigned char m_ucBlue = 0;
        unsigned char m_ucAlpha = 0;

        bool operator==(const PaletteEntry& k) const
        {
            return m_ucRed == k.m_ucRed && m_ucGreen == k.m_ucGreen && m_ucBlue == k.m_ucBlue &&
                   m_ucAlpha == k.m_ucAlpha;
        }
    };

    // A renderer's device copy of the palette; the palette owns it.
    class RendererData
    {
    public:
        virtual ~RendererData() = default;
    };

    enum
    {
        ENTRIES = 256
    };

    // Without entries (all zero) the palette is filled by a reader.
    explicit NiPalette(bool bAlpha = false, const PaletteEntry* pkEntries = nullptr);
    NiPalette(const NiPalette& kOther);
    NiPalette& operator=(const NiPalette& kOther);
    ~NiPalette() override;
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    bool GetAlpha() const { return m_bAlpha; }
    void SetAlpha(bool bAlpha) { m_bAlpha = bAlpha; }
    const PaletteEntry* GetEntries() const { return m_akEntries; }
    PaletteEntry* GetEntries() { return m_akEntries; }
    unsigned int GetRevisionID() const { return m_uiRevID; }
    void MarkAsChanged() { ++m_uiRevID; }

    RendererData* GetRendererData() const { return m_pkRendererData; }
    void SetRendererData(RendererData* pkData);

    // The global palette list, oldest first.
    static NiPalette* GetListHead();
    NiPalette* GetListNext() const { return NiIntrusiveOwnerNode<NiPalette>::OwnerOf(m_kListLink.m_pkNext); }

private:
    void LinkAndPrepare();

    bool m_bAlpha;
    unsigned int m_uiRevID;
    PaletteEntry m_akEntries[ENTRIES];
    RendererData* m_pkRendererData;
    NiIntrusiveOwnerNode<NiPalette> m_kListLink;
};

typedef NiPointer<NiPalette> NiPalettePtr;
