// NiDX7TextureManager: gives every texture that is drawn a device surface made from its
// system-memory copy. Surfaces sit in one or two memory pools, sorted by a surface class key
// into 256 least-recently-used buckets; a surface of the same class is reused, the least
// recently used ones are evicted when creation fails, precached textures can be pinned, top
// mipmap levels can be skipped, and each frame's work is counted and summed up in status bits.
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"
#include "libs/engine/render/dx7/NiDX7Api.h"

class NiDX7DDraw;
class NiDX7Renderer;
class NiDX7SourceTextureData;
class NiDX7Surface;
class NiTexture;
struct NiDX7SurfaceSlot;

class NiDX7TextureManager : public NiRefObject
{
public:
    // Status bits of the current frame.
    enum
    {
        STATUS_FRAME = 0x1,
        STATUS_REUSED_UNUSED = 0x2,
        STATUS_FREED_UNUSED = 0x4,
        STATUS_REUSED_USED = 0x8,
        STATUS_CONSIDERED_USED = 0x10,
        STATUS_NO_SURFACE = 0x20
    };
    enum
    {
        BUCKET_COUNT = 256,
        SIZE_CLASS_COUNT = 16
    };

    static NiDX7TextureManager* Create(bool bSecondPool, NiDX7DDraw* pkDirectDraw, const NiDD7::DeviceDesc& kCaps,
                                       NiDX7Renderer* pkRenderer);
    ~NiDX7TextureManager() override;

    void StartFrame();
    // The surface of the texture for a stage (-1 any, 0 or 1); the stage's cached texture takes
    // the texture, bChanged tells the stage to bind again.
    NiDX7Surface* GetSurface(int iStage, NiTexture* pkTexture, NiPointer<NiTexture>& spCached, bool& bChanged,
                             bool& bMipmapped);
    // The table format index of the texture's device copy (source data made when missing),
    // NO_TEXTURE when it has none; whether it is a rendered texture.
    unsigned int FormatIndex(NiTexture* pkTexture);
    bool IsRendered(NiTexture* pkTexture) const;
    bool Precache(NiTexture* pkTexture, bool bPin);
    // A texture's surfaces, or (none) every surface of the pool (-1: all pools in use).
    void Purge(NiTexture* pkTexture, bool bIncludePinned, int iPool);
    // Restores every surface; the contents are not uploaded again.
    void RestoreAll();
    void GetStatistics(unsigned int& uiSurfaces, unsigned int& uiUsed, unsigned int& uiZero0, unsigned int& uiMade,
                       unsigned int& uiFreed, unsigned int& uiZero1) const;
    // The data is going away: its surfaces are freed.
    void ForgetData(NiDX7SourceTextureData* pkData);

    unsigned int GetStatus() const { return m_uiStatus; }
    unsigned int GetMipmapSkip() const { return m_uiMipmapSkip; }
    void SetMipmapSkip(unsigned int uiSkip) { m_uiMipmapSkip = uiSkip; }
    bool SquareTexturesOnly() const { return m_bSquareOnly; }
    bool UsesSecondPool() const { return m_bSecondPool; }
    unsigned int GetPoolBytes(unsigned int uiPool) const { return m_akPools[uiPool].m_uiBytes; }

    // The surface class key of a level-0 size (after skipping), mipmapping and table format.
    static unsigned int ClassKey(unsigned int uiWidth, unsigned int uiHeight, bool bMipmapped,
                                 unsigned int uiFormatIndex, unsigned int uiBitsPerPixel);

private:
    struct List
    {
        NiDX7SurfaceSlot* m_pkHead = nullptr;
        NiDX7SurfaceSlot* m_pkTail = nullptr;
    };
    struct Pool
    {
        unsigned int m_uiFrame = 1;
        unsigned int m_uiSurfaces = 0;
        unsigned int m_uiUsed = 0;
        unsigned int m_uiMade = 0;
        unsigned int m_uiFreed = 0;
        unsigned int m_uiBytes = 0;
        unsigned int m_uiStage = 0;
        List m_akBuckets[BUCKET_COUNT];
        List m_kPinned;
        unsigned int m_auiClassCounts[SIZE_CLASS_COUNT] = {};
    };

    NiDX7TextureManager(NiDX7Renderer* pkRenderer, NiDX7DDraw* pkDirectDraw);
    unsigned int PoolCount() const { return m_bSecondPool ? 2u : 1u; }
    unsigned int ChoosePool(int iStage, NiDX7SourceTextureData* pkData) const;
    bool MakeSurface(NiDX7SourceTextureData* pkData, NiDX7SurfaceSlot& kSlot);
    bool Allocate(NiDX7SourceTextureData* pkData, NiDX7SurfaceSlot& kSlot, NiDD7::SurfaceDesc& kDesc,
                  unsigned int uiKey, unsigned int uiBytes);
    bool TryCreate(NiDX7SourceTextureData* pkData, NiDX7SurfaceSlot& kSlot, NiDD7::SurfaceDesc& kDesc,
                   unsigned int uiKey, unsigned int uiBytes);
    void TakeOver(NiDX7SourceTextureData* pkData, NiDX7SurfaceSlot& kSlot, NiDX7SurfaceSlot& kOld);
    NiDX7SurfaceSlot* FindVictim(Pool& kPool, unsigned int uiOwnClass, bool bSkipCurrentFrame) const;
    void Free(NiDX7SurfaceSlot& kSlot);
    void Touch(NiDX7SurfaceSlot& kSlot);
    static void Unlink(List& kList, NiDX7SurfaceSlot& kSlot);
    static void Append(List& kList, NiDX7SurfaceSlot& kSlot);
    List& ListOf(NiDX7SurfaceSlot& kSlot);

    NiDX7Renderer* m_pkRenderer;
    unsigned int m_uiMaxWidth = 16384;
    unsigned int m_uiMaxHeight = 16384;
    unsigned int m_uiMipmapSkip = 0;
    unsigned int m_uiStatus = STATUS_FRAME;
    bool m_bVideoMemory = false;
    bool m_bSquareOnly = false;
    bool m_bSecondPool = false;
    NiDX7DDraw* m_pkDirectDraw;
    Pool m_akPools[2];
};

typedef NiPointer<NiDX7TextureManager> NiDX7TextureManagerPtr;
