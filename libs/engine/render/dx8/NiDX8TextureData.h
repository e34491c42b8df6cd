// The device copies of engine textures: NiDX8SourceTextureData (a managed texture filled from
// pixel data and refreshed by revision) and NiDX8RenderedTextureData (a render-target texture
// with its own depth buffer), the choice of their formats from the renderer's texture-format
// tables, and NiDX8TextureManager, which hands the texture stages a texture's device copy.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/core/render/NiTexture.h"
#include "libs/engine/render/dx8/NiDX8PixelFormat.h"
#include "libs/engine/render/dx8/NiDX8Renderer.h"

class NiDX8DeviceTexture;
class NiDX8RenderedTextureData;
class NiDX8SourceTextureData;
class NiDX8Surface;
class NiPalette;
class NiPixelData;
class NiRenderedTexture;
class NiSourceTexture;

class NiDX8TextureData : public NiTextureRendererData
{
public:
    ~NiDX8TextureData() override;

    bool HasDeviceTexture() const { return m_pkDeviceTexture != nullptr; }
    unsigned int GetWidth() const override { return m_uiWidth; }
    unsigned int GetHeight() const override { return m_uiHeight; }
    const NiDX8PixelFormat& GetPixelFormat() const { return m_kFormat; }
    unsigned int GetLevelCount() const { return m_uiLevels; }
    NiDX8DeviceTexture* GetDeviceTexture() const { return m_pkDeviceTexture; }
    virtual NiDX8RenderedTextureData* AsRenderedData() { return nullptr; }
    virtual NiDX8SourceTextureData* AsSourceData() { return nullptr; }

    // The name of a Direct3D result code ("UNKNOWN!" for one not in the table).
    static const char* GetResultName(NiD3D::Result hr);
    // Copies one level of the pixel data into the surface; false when it could not.
    static bool CopyDataToSurface(const NiPixelData& kPixels, unsigned int uiLevel, NiDX8Surface* pkSurface);

protected:
    NiDX8TextureData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer);

    NiTexture* m_pkTexture;
    NiDX8Renderer* m_pkRenderer;
    NiDX8PixelFormat m_kFormat;
    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    unsigned int m_uiLevels;
    NiDX8DeviceTexture* m_pkDeviceTexture;
};

class NiDX8SourceTextureData : public NiDX8TextureData
{
public:
    // Data joined to the texture's chain; without device texture when it could not be made.
    static NiDX8SourceTextureData* Create(NiSourceTexture* pkTexture, NiDX8Renderer* pkRenderer);
    ~NiDX8SourceTextureData() override;

    NiDX8SourceTextureData* AsSourceData() override { return this; }
    NiPalette* GetPalette() const;
    bool IsMipmapped() const { return m_bMipmapped; }
    unsigned int GetTotalBytes() const { return m_uiTotalBytes; }
    // Refreshes the device copy when the pixel data or the palette changed.
    virtual void Update();

    // The first entry of the table that suits the source format and the preferences and to
    // which the current image converter can convert; none when no entry qualifies.
    static const NiDX8PixelFormat* ChooseTextureFormat(const NiPixelFormat& kSource,
                                                       const NiTextureFormatPrefs& kPrefs,
                                                       NiDX8PixelFormat* const apkTable[]);

protected:
    NiDX8SourceTextureData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer);
    // The image of a file through the current image converter; none when it cannot be read.
    static NiPixelData* ReadFile(const char* pcFile);

    bool m_bMipmapped;
    unsigned int m_uiTotalBytes;
    NiPointer<NiPalette> m_spPalette;
    unsigned int m_uiPaletteRevision;
    unsigned int m_uiPixelRevision;

private:
    static NiPixelData* ReadPixels(NiSourceTexture* pkTexture);
    // Copies every level into the device texture; a failure releases the texture.
    void CopyLevels(const NiPixelData& kConverted);
};

class NiDX8RenderedTextureData : public NiDX8TextureData
{
public:
    static NiDX8RenderedTextureData* Create(NiRenderedTexture* pkTexture, NiDX8Renderer* pkRenderer);
    ~NiDX8RenderedTextureData() override;

    NiDX8RenderedTextureData* AsRenderedData() override { return this; }
    // The target drawn into (of a cube map: its current face).
    virtual NiDX8RenderTarget* GetRenderTarget() { return &m_kTarget; }
    NiTexture* GetTexture() const { return m_pkTexture; }

    // The render-target table entry for the preferences; none when the table has none.
    static const NiDX8PixelFormat* ChooseRenderTargetFormat(const NiTextureFormatPrefs& kPrefs,
                                                            NiDX8PixelFormat* const apkTable[]);

protected:
    NiDX8RenderedTextureData(NiTexture* pkTexture, NiDX8Renderer* pkRenderer);

private:
    NiDX8RenderTarget m_kTarget;
};

class NiDX8TextureManager : public NiRefObject
{
public:
    explicit NiDX8TextureManager(NiDX8Renderer* pkRenderer);

    // The texture's device copy, made or refreshed as needed; none when it has none.
    NiDX8DeviceTexture* PrepareTexture(NiTexture* pkTexture, bool& bCreated, bool& bMipmapped);
    bool PrecacheTexture(NiTexture* pkTexture);
    // The texture-format table entry of the texture's data, 14 when it has or gets none.
    unsigned int GetFormatKind(NiTexture* pkTexture);
    NiDX8Renderer* GetRenderer() const { return m_pkRenderer; }

private:
    // The device copy of a source texture or a source cube map; none for other textures.
    NiDX8TextureData* CreateSourceData(NiTexture* pkTexture);
    static bool IsStatic(NiTexture* pkTexture);

    NiDX8Renderer* m_pkRenderer;
};
