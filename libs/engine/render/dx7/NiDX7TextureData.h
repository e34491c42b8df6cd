// The Direct3D 7 renderer's data on a source texture: the image converted to a table format,
// kept in a system-memory surface with every level, from which the texture manager fills the
// device surfaces; and its two surface slots, one per memory pool.
#pragma once

#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/core/texture/NiPalette.h"
#include "libs/engine/core/texture/NiPixelFormat.h"

class NiDX7Palette;
class NiDX7Renderer;
class NiDX7Surface;
class NiDX7SourceTextureData;
class NiPalette;
class NiPixelData;
class NiSourceTexture;

// A device surface of one texture in one pool; the texture manager keeps it in a bucket list or
// the pinned list.
struct NiDX7SurfaceSlot
{
    NiDX7Surface* m_pkSurface = nullptr;
    unsigned int m_uiKey = 0;
    unsigned int m_uiRevision = 0;
    unsigned int m_uiLastFrame = 0;
    unsigned int m_uiBytes = 0;
    bool m_bPinned = false;
    unsigned int m_uiPool = 0;
    // The device palette the surface holds (identity only), none when it is not palettised.
    NiDX7Palette* m_pkPalette = nullptr;
    NiDX7SurfaceSlot* m_pkPrevious = nullptr;
    NiDX7SurfaceSlot* m_pkNext = nullptr;
    NiDX7SourceTextureData* m_pkOwner = nullptr;
};

class NiDX7SourceTextureData : public NiTextureRendererData
{
public:
    // The texture's data, made and joined to its chain; the white image stands in for an image
    // that is missing, not a power of two or not convertible.
    static NiDX7SourceTextureData* Create(NiSourceTexture* pkTexture, NiDX7Renderer* pkRenderer);
    // This renderer's data on the texture, or none.
    static NiDX7SourceTextureData* Find(NiTexture* pkTexture, const NiDX7Renderer* pkRenderer);
    ~NiDX7SourceTextureData() override;

    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    const NiPixelFormat& GetPixelFormat() const { return m_kFormat; }
    unsigned int GetFormatIndex() const { return m_uiFormatIndex; }
    bool IsMipmapped() const { return m_bMipmapped; }
    NiDX7Surface* GetSystemCopy() const { return m_pkSystemCopy; }
    unsigned int GetTotalBytes() const { return m_uiTotalBytes; }
    unsigned int GetDataRevision() const { return m_uiDataRevision; }
    NiDX7SurfaceSlot& GetSlot(unsigned int uiPool) { return m_akSlots[uiPool]; }

    // Converts the image again when its revision changed; true when it did.
    bool RefreshSystemCopy();
    // Copies the system copy's levels (and palette) into the destination, skipping the levels
    // wider than it.
    static void UploadLevels(NiDX7Surface* pkDestination, NiDX7Surface* pkSystemCopy);
    // The slot's surface takes the system copy's palette when it holds another one.
    void RefreshPalette(NiDX7SurfaceSlot& kSlot);
    // The device palette of the system copy, or none.
    NiDX7Palette* GetDevicePalette() const { return m_pkDevicePalette; }
    // A 16 x 16 surface of a table format for probing the device (stage -1: any), or none.
    static NiDX7Surface* MakeTestTexture(NiDX7Renderer* pkRenderer, unsigned int uiFormatIndex, int iStage);

private:
    NiDX7SourceTextureData(NiSourceTexture* pkTexture, NiDX7Renderer* pkRenderer);
    // The image to convert, with its revision; false for the white stand-in.
    bool Convert();
    bool FillSystemCopy(const NiPixelData& kImage);

    NiSourceTexture* m_pkTexture;
    NiDX7Renderer* m_pkRenderer;
    NiPixelFormat m_kFormat;
    unsigned int m_uiFormatIndex;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    bool m_bMipmapped;
    NiDX7Surface* m_pkSystemCopy;
    unsigned int m_uiTotalBytes;
    unsigned int m_uiSourceRevision;
    unsigned int m_uiDataRevision;
    NiPointer<NiPalette> m_spPalette;
    unsigned int m_uiPaletteRevision;
    NiDX7Palette* m_pkDevicePalette;
    NiDX7SurfaceSlot m_akSlots[2];
};

class NiDX7FrameBuffer;
class NiRenderedTexture;

// The Direct3D 7 renderer's data on a rendered texture: the off-screen frame buffer it is
// drawn into (with a z-buffer when the renderer draws with one).
class NiDX7RenderedTextureData : public NiTextureRendererData
{
public:
    // The texture's data joined to its chain, or none when the frame buffer cannot be made.
    static NiDX7RenderedTextureData* Create(NiRenderedTexture* pkTexture, NiDX7Renderer* pkRenderer);
    static NiDX7RenderedTextureData* Find(NiTexture* pkTexture, const NiDX7Renderer* pkRenderer);
    ~NiDX7RenderedTextureData() override;

    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    const NiPixelFormat& GetPixelFormat() const { return m_kFormat; }
    NiDX7FrameBuffer* GetFrameBuffer() const { return m_pkFrameBuffer; }

private:
    NiDX7RenderedTextureData(NiDX7Renderer* pkRenderer, NiDX7FrameBuffer* pkFrameBuffer,
                             const NiPixelFormat& kFormat, unsigned int uiWidth, unsigned int uiHeight);

    NiDX7Renderer* m_pkRenderer;
    NiDX7FrameBuffer* m_pkFrameBuffer;
    NiPixelFormat m_kFormat;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
};
