// NiPixelData: the pixels of one image with all its mipmap levels in one buffer, level 0
// first, described by a pixel format and, for palettised kinds, a palette. Level i is
// max(width >> i, 1) by max(height >> i, 1); offsets has one entry per level plus the total.
#pragma once

#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/texture/NiPalette.h"
#include "libs/engine/core/texture/NiPixelFormat.h"

class NiPixelData : public NiObject
{
    NiDeclareTypeRecord

        public :
        // Level count 0: as many as the size allows (1 + log2 of the larger side when both sides
        // are powers of two, else 1; none with a zero side).
        NiPixelData(unsigned int uiWidth, unsigned int uiHeight, const NiPixelFormat& kFormat,
                    unsigned int uiLevels = 1);
    // Copies format, levels and pixels; the palette becomes a palette of its own.
    NiPixelData(const NiPixelData& kOther);
    NiPixelData& operator=(const NiPixelData&) = delete;
    ~NiPixelData() override;
    // Empty, palettised format, no levels.
    static NiObject* CreateObject();

    bool ReadFromStream(NiStream& kStream) override;
    void ResolveLinks(NiStream& kStream) override;
    bool RegisterForSave(NiStream& kStream) override;
    void WriteToStream(NiStream& kStream) override;
    bool EqualTo(const NiObject* pkObject) const override;
    void DescribeFields(NiTArray<char*>& kLines) const override;

    const NiPixelFormat& GetPixelFormat() const { return m_kFormat; }
    NiPalette* GetPalette() const { return m_spPalette; }
    void SetPalette(NiPalette* pkPalette) { m_spPalette = pkPalette; }
    unsigned int GetNumMipmapLevels() const { return m_uiLevels; }
    unsigned int GetPixelStride() const { return m_uiPixelStride; }
    unsigned int GetWidth(unsigned int uiLevel = 0) const
    {
        return uiLevel < m_uiLevels ? m_puiWidth[uiLevel] : 0;
    }
    unsigned int GetHeight(unsigned int uiLevel = 0) const
    {
        return uiLevel < m_uiLevels ? m_puiHeight[uiLevel] : 0;
    }
    unsigned int GetOffset(unsigned int uiLevel) const
    {
        return uiLevel <= m_uiLevels ? m_puiOffset[uiLevel] : 0;
    }
    unsigned int GetSizeInBytes(unsigned int uiLevel) const;
    unsigned int GetTotalSizeInBytes() const { return m_puiOffset[m_uiLevels]; }
    unsigned char* GetPixels() { return m_pucPixels; }
    const unsigned char* GetPixels() const { return m_pucPixels; }
    // The byte of pixel (x, y) of the level; none for compressed kinds or outside the level.
    unsigned char* GetPixelAddress(unsigned int uiX, unsigned int uiY, unsigned int uiLevel = 0);

    unsigned int GetRevisionID() const { return m_uiRevID; }
    void MarkAsChanged() { ++m_uiRevID; }

    // Size of one level of the format: width x height x bytes per pixel, or for compressed
    // kinds whole 4 x 4 blocks of 8 or 16 bytes. Answers false when it does not fit 32 bits.
    static bool ComputeLevelSize(const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight,
                                 unsigned int& uiSize);

private:
    NiPixelData();
    void FreeLevels();
    // Allocates the level arrays for uiLevels levels (offsets one more).
    void AllocateLevels(unsigned int uiLevels);

    NiPixelFormat m_kFormat;
    NiPointer<NiPalette> m_spPalette;
    unsigned char* m_pucPixels;
    unsigned int* m_puiWidth;
    unsigned int* m_puiHeight;
    unsigned int* m_puiOffset;
    unsigned int m_uiLevels;
    unsigned int m_uiPixelStride;
    unsigned int m_uiRevID;
};

typedef NiPointer<NiPixelData> NiPixelDataPtr;
