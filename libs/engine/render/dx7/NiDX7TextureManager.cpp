/*
 * Keeps textures resident as DirectDraw surfaces and makes room when the device cannot create
 * another. GetSurface is the main path: it finds or creates the texture's data, picks a pool and
 * slot, builds or updates the surface from the system copy, and marks the slot as used. Each pool
 * files its slots in buckets ordered by use, with pinned slots on a separate list that Allocate
 * does not search. A slot is linked in exactly one list while it holds a surface and in none
 * otherwise. StartFrame advances the frame number by which Allocate tells idle surfaces from those
 * in use.
 */
#include "libs/engine/render/dx7/NiDX7TextureManager.h"

#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7FrameBuffer.h"
#include "libs/engine/render/dx7/NiDX7Messages.h"
#include "libs/engine/render/dx7/NiDX7Renderer.h"
#include "libs/engine/render/dx7/NiDX7TextureData.h"
#include "libs/engine/render/dx7/NiDX7TextureFormats.h"

#include <cstring>

using namespace NiDD7;

namespace
{
// Key bits 9-12 by texture-format table index.
const unsigned int kFormatCodes[NiDX7TextureFormats::TABLE_SIZE] = {1, 2, 6, 5, 8, 9, 4, 3, 7, 10};

// Rounds down: 256 gives 8, 300 also gives 8, and both 0 and 1 give 0.
unsigned int Log2(unsigned int uiValue)
{
    unsigned int uiLog = 0;
    while (uiValue > 1)
    {
        uiValue >>= 1;
        ++uiLog;
    }
    return uiLog;
}

// Takes key bits 11 to 18: the size class in the upper four, then two bits of aspect and the top
// two bits of the format code. Different keys can therefore share a bucket, so Allocate compares
// the full key.
unsigned int BucketOf(unsigned int uiKey)
{
    return (uiKey >> 11) & 0xFF;
}

unsigned int SizeClassOf(unsigned int uiKey)
{
    return (uiKey >> 15) & 0xF;
}

// Bits per pixel for the size class; the compressed kinds count by their block sizes.
unsigned int BitsPerPixel(unsigned int uiFormatIndex, unsigned int uiBits)
{
    if (uiFormatIndex == NiDX7TextureFormats::FORMAT_DXT1)
        return 4;
    if (uiFormatIndex == NiDX7TextureFormats::FORMAT_DXT3 || uiFormatIndex == NiDX7TextureFormats::FORMAT_DXT5)
        return 8;
    return uiBits;
}

// Compressed levels are counted in 4 x 4 blocks, rounded up, so a 2 x 2 DXT1 level still takes one
// block of 8 bytes.
unsigned int LevelBytes(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiFormatIndex, unsigned int uiBits)
{
    if (uiFormatIndex >= NiDX7TextureFormats::FORMAT_DXT1 && uiFormatIndex <= NiDX7TextureFormats::FORMAT_DXT5)
        return ((uiWidth + 3) / 4) * ((uiHeight + 3) / 4) * (uiFormatIndex == NiDX7TextureFormats::FORMAT_DXT1 ? 8 : 16);
    return uiWidth * uiHeight * (uiBits / 8);
}
} // namespace

// A zero limit in the device description leaves the manager's own maximum in place. The caller
// receives a manager allocated with new.
NiDX7TextureManager* NiDX7TextureManager::Create(bool bSecondPool, NiDX7DDraw* pkDirectDraw, const DeviceDesc& kCaps,
                                                 NiDX7Renderer* pkRenderer)
{
    NiDX7Messages::Info("(Creation): Attempting to create texture manager");
    NiDX7TextureManager* pkManager = new NiDX7TextureManager(pkRenderer, pkDirectDraw);
    if (kCaps.dwMaxTextureWidth)
        pkManager->m_uiMaxWidth = kCaps.dwMaxTextureWidth;
    if (kCaps.dwMaxTextureHeight)
        pkManager->m_uiMaxHeight = kCaps.dwMaxTextureHeight;
    pkManager->m_bVideoMemory = (kCaps.dwDevCaps & DEVCAPS_TEXTUREVIDEOMEMORY) != 0;
    pkManager->m_bSquareOnly = (kCaps.dwTextureCaps & PTEXTURECAPS_SQUAREONLY) != 0;
    // The second pool needs both the caller's request and a device with separate texture memories;
    // otherwise everything goes to pool 0.
    pkManager->m_bSecondPool = bSecondPool && (kCaps.dwDevCaps & DEVCAPS_SEPARATETEXTUREMEMORIES) != 0;
    pkManager->m_akPools[1].m_uiStage = 1;
    NiDX7Messages::Info("(Creation): Texture manager creation succeeded");
    return pkManager;
}

NiDX7TextureManager::NiDX7TextureManager(NiDX7Renderer* pkRenderer, NiDX7DDraw* pkDirectDraw)
    : m_pkRenderer(pkRenderer)
    , m_pkDirectDraw(pkDirectDraw)
{
    m_pkDirectDraw->AddRef();
}

// Pinned surfaces are purged as well, and the surfaces go before the reference to the DirectDraw
// object that made them.
NiDX7TextureManager::~NiDX7TextureManager()
{
    Purge(nullptr, true, -1);
    m_pkDirectDraw->Release();
}

// Packs height log, width log, mipmap flag, format code, aspect and size class into one number,
// from the lowest bits up. A mipmapped 256 x 256 texture in 565 gives 8, 8, 1, 2, 2 and 8, which
// lands in bucket 8 * 16 + 8 = 136. TakeOver depends on equal keys meaning interchangeable
// surfaces.
unsigned int NiDX7TextureManager::ClassKey(unsigned int uiWidth, unsigned int uiHeight, bool bMipmapped,
                                           unsigned int uiFormatIndex, unsigned int uiBitsPerPixel)
{
    const unsigned int uiLogW = Log2(uiWidth);
    const unsigned int uiLogH = Log2(uiHeight);
    const int iAspect = static_cast<int>(uiLogW) - static_cast<int>(uiLogH);
    // Wider than tall gives 3, square 2, twice as tall 1 and anything taller 0.
    const unsigned int uiAspect = iAspect >= 1 ? 3u : iAspect == 0 ? 2u : iAspect == -1 ? 1u : 0u;
    // Roughly the base-2 log of the top level's bytes, less 9: the division turns 8, 16 and 32
    // bits into 0, 1 and 2. For 256 x 256 at 16 bits that is 8 + 8 + 1 - 9 = 8, or 128 KB. The
    // clamp keeps the class within its four key bits.
    int iSize = static_cast<int>(uiLogW + uiLogH + BitsPerPixel(uiFormatIndex, uiBitsPerPixel) / 16) - 9;
    iSize = iSize < 0 ? 0 : iSize > 15 ? 15 : iSize;
    const unsigned int uiCode = uiFormatIndex < NiDX7TextureFormats::TABLE_SIZE ? kFormatCodes[uiFormatIndex] : 0;
    return (uiLogH & 0xF) | (uiLogW & 0xF) << 4 | (bMipmapped ? 1u : 0u) << 8 | uiCode << 9 | uiAspect << 13 |
           static_cast<unsigned int>(iSize) << 15;
}

// The counters reset here cover one frame; the surface and byte totals run on. Advancing the frame
// number makes every surface count as unused until Touch sees it again.
void NiDX7TextureManager::StartFrame()
{
    for (unsigned int i = 0; i < PoolCount(); ++i)
    {
        Pool& kPool = m_akPools[i];
        ++kPool.m_uiFrame;
        kPool.m_uiUsed = 0;
        kPool.m_uiMade = 0;
        kPool.m_uiFreed = 0;
    }
    m_uiStatus = STATUS_FRAME;
}

// Depends on m_bPinned and m_uiKey, so a slot must be unlinked before either one changes.
NiDX7TextureManager::List& NiDX7TextureManager::ListOf(NiDX7SurfaceSlot& kSlot)
{
    Pool& kPool = m_akPools[kSlot.m_uiPool];
    return kSlot.m_bPinned ? kPool.m_kPinned : kPool.m_akBuckets[BucketOf(kSlot.m_uiKey)];
}

// The slot must be in kList: with no neighbours it is taken for the sole entry, and head and tail
// are overwritten.
void NiDX7TextureManager::Unlink(List& kList, NiDX7SurfaceSlot& kSlot)
{
    if (kSlot.m_pkPrevious)
        kSlot.m_pkPrevious->m_pkNext = kSlot.m_pkNext;
    else
        kList.m_pkHead = kSlot.m_pkNext;
    if (kSlot.m_pkNext)
        kSlot.m_pkNext->m_pkPrevious = kSlot.m_pkPrevious;
    else
        kList.m_pkTail = kSlot.m_pkPrevious;
    kSlot.m_pkPrevious = nullptr;
    kSlot.m_pkNext = nullptr;
}

// The tail is the most recently used end, which leaves the longest idle slot at the head. The slot
// must not be linked anywhere yet.
void NiDX7TextureManager::Append(List& kList, NiDX7SurfaceSlot& kSlot)
{
    kSlot.m_pkPrevious = kList.m_pkTail;
    kSlot.m_pkNext = nullptr;
    if (kList.m_pkTail)
        kList.m_pkTail->m_pkNext = &kSlot;
    else
        kList.m_pkHead = &kSlot;
    kList.m_pkTail = &kSlot;
}

// Stages 0 and 1 have their own pools. For any other stage, including the -1 from Precache, a pool
// already holding the surface wins; failing that, the one with fewer bytes, with a tie going to
// pool 1.
unsigned int NiDX7TextureManager::ChoosePool(int iStage, NiDX7SourceTextureData* pkData) const
{
    if (!m_bSecondPool)
        return 0;
    if (iStage == 0 || iStage == 1)
        return static_cast<unsigned int>(iStage);
    if (pkData->GetSlot(0).m_pkSurface)
        return 0;
    if (pkData->GetSlot(1).m_pkSurface)
        return 1;
    return m_akPools[0].m_uiBytes >= m_akPools[1].m_uiBytes ? 1u : 0u;
}

// Returns null for a null texture, an unknown kind of texture or a surface that could not be made.
// bChanged tells the caller that the texture, its surface or its contents differ from last time;
// spCached remembers the texture for that comparison.
NiDX7Surface* NiDX7TextureManager::GetSurface(int iStage, NiTexture* pkTexture, NiPointer<NiTexture>& spCached,
                                              bool& bChanged, bool& bMipmapped)
{
    // Must be worked out before spCached is overwritten on the next line.
    bChanged = !pkTexture || pkTexture != spCached;
    spCached = pkTexture;
    bMipmapped = false;
    if (!pkTexture)
        return nullptr;
    if (NiDX7RenderedTextureData* pkRendered = NiDX7RenderedTextureData::Find(pkTexture, m_pkRenderer))
        return pkRendered->GetFrameBuffer()->GetBackBuffer();
    NiDX7SourceTextureData* pkData = NiDX7SourceTextureData::Find(pkTexture, m_pkRenderer);
    if (!pkData)
    {
        NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
        if (!pkSource)
            return nullptr;
        pkData = NiDX7SourceTextureData::Create(pkSource, m_pkRenderer);
        bChanged = true;
    }
    NiDX7SurfaceSlot& kSlot = pkData->GetSlot(ChoosePool(iStage, pkData));
    if (!kSlot.m_pkSurface)
    {
        pkData->RefreshSystemCopy();
        if (!MakeSurface(pkData, kSlot))
            return nullptr;
        bChanged = true;
    }
    else
    {
        NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
        // A static source texture that has been uploaded once skips the refresh; anything else
        // gets its system copy brought up to date before revisions are compared.
        if (!(pkSource && pkSource->GetStatic() && kSlot.m_uiRevision != 0))
            pkData->RefreshSystemCopy();
        // Each slot has its own revision, so a texture resident in both pools is updated
        // separately in each. The new contents go into the existing surface without a new
        // allocation.
        if (pkData->GetDataRevision() != kSlot.m_uiRevision)
        {
            bChanged = true;
            kSlot.m_uiRevision = pkData->GetDataRevision();
            NiDX7SourceTextureData::UploadLevels(kSlot.m_pkSurface, pkData->GetSystemCopy());
            kSlot.m_pkPalette = pkData->GetDevicePalette();
        }
        else if (kSlot.m_pkPalette)
        {
            pkData->RefreshPalette(kSlot);
        }
    }
    Touch(kSlot);
    bMipmapped = pkData->IsMipmapped();
    return kSlot.m_pkSurface;
}

// Creates the texture data if needed, but no device surface, so the format can be known before
// anything is uploaded.
unsigned int NiDX7TextureManager::FormatIndex(NiTexture* pkTexture)
{
    if (!pkTexture)
        return NiDX7TextureFormats::NO_TEXTURE;
    if (NiDX7RenderedTextureData* pkRendered = NiDX7RenderedTextureData::Find(pkTexture, m_pkRenderer))
        return m_pkRenderer->GetTextureFormats().IndexOf(pkRendered->GetPixelFormat());
    NiDX7SourceTextureData* pkData = NiDX7SourceTextureData::Find(pkTexture, m_pkRenderer);
    if (!pkData)
    {
        NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
        pkData = pkSource ? NiDX7SourceTextureData::Create(pkSource, m_pkRenderer) : nullptr;
    }
    return pkData ? pkData->GetFormatIndex() : static_cast<unsigned int>(NiDX7TextureFormats::NO_TEXTURE);
}

bool NiDX7TextureManager::IsRendered(NiTexture* pkTexture) const
{
    return pkTexture && NiDX7RenderedTextureData::Find(pkTexture, m_pkRenderer) != nullptr;
}

// Moves the slot to the tail of its bucket, which keeps the eviction order right. The slot must
// already be linked. Pinned slots stay where they are and are only counted.
void NiDX7TextureManager::Touch(NiDX7SurfaceSlot& kSlot)
{
    Pool& kPool = m_akPools[kSlot.m_uiPool];
    if (!kSlot.m_bPinned)
    {
        List& kBucket = kPool.m_akBuckets[BucketOf(kSlot.m_uiKey)];
        Unlink(kBucket, kSlot);
        Append(kBucket, kSlot);
    }
    // Counts a surface once per frame, however often it is bound.
    if (kSlot.m_uiLastFrame < kPool.m_uiFrame)
    {
        kSlot.m_uiLastFrame = kPool.m_uiFrame;
        ++kPool.m_uiUsed;
    }
}

// Builds the description from the system copy, which the caller must have refreshed, and hands it
// to Allocate together with the key and byte count.
bool NiDX7TextureManager::MakeSurface(NiDX7SourceTextureData* pkData, NiDX7SurfaceSlot& kSlot)
{
    NiDX7Surface* pkSystem = pkData->GetSystemCopy();
    SurfaceDesc kSystem;
    std::memset(&kSystem, 0, sizeof(kSystem));
    if (!pkSystem || Failed(pkSystem->GetSurfaceDesc(kSystem)))
    {
        NiDX7Messages::Error("(TexDebug): Texture surface get description failed");
        return false;
    }
    const unsigned int uiLevels = kSystem.dwMipMapCount ? kSystem.dwMipMapCount : 1;
    unsigned int uiSkip = m_uiMipmapSkip;
    // Drops top levels until both sides fit. With a limit of 256 and no configured skip, 1024 x
    // 512 with 11 levels skips 2 and becomes 256 x 128 with 9 levels.
    while ((kSystem.dwWidth >> uiSkip) > m_uiMaxWidth || (kSystem.dwHeight >> uiSkip) > m_uiMaxHeight)
        ++uiSkip;
    // At least one level must remain, so a texture with a single level is never reduced.
    if (uiSkip > uiLevels - 1)
        uiSkip = uiLevels - 1;
    const unsigned int uiWidth = kSystem.dwWidth >> uiSkip;
    const unsigned int uiHeight = kSystem.dwHeight >> uiSkip;
    const unsigned int uiKeptLevels = uiLevels - uiSkip;
    if (m_bSquareOnly && Log2(uiWidth) != Log2(uiHeight))
    {
        NiDX7Messages::Error("(TexDebug): Non-square texture cannot be loaded to this hardware");
        return false;
    }
    const bool bMipmapped = (kSystem.ddsCaps.dwCaps & SCAPS_MIPMAP) != 0;
    const unsigned int uiIndex = pkData->GetFormatIndex();
    const unsigned int uiBits = pkData->GetPixelFormat().GetBitsPerPixel();
    const unsigned int uiKey = ClassKey(uiWidth, uiHeight, bMipmapped, uiIndex, uiBits);

    SurfaceDesc kDesc;
    std::memset(&kDesc, 0, sizeof(kDesc));
    kDesc.dwFlags = SD_CAPS | SD_HEIGHT | SD_WIDTH | SD_PIXELFORMAT;
    kDesc.ddsCaps.dwCaps = SCAPS_TEXTURE;
    if (bMipmapped)
    {
        kDesc.dwFlags |= SD_MIPMAPCOUNT;
        kDesc.dwMipMapCount = uiKeptLevels;
        kDesc.ddsCaps.dwCaps |= SCAPS_MIPMAP | SCAPS_COMPLEX;
    }
    kDesc.ddsCaps.dwCaps |= m_bVideoMemory ? SCAPS_VIDEOMEMORY : SCAPS_SYSTEMMEMORY;
    kDesc.dwWidth = uiWidth;
    kDesc.dwHeight = uiHeight;
    kDesc.ddpfPixelFormat = kSystem.ddpfPixelFormat;

    unsigned int uiBytes = 0;
    // Adds up the kept levels, with sides held at 1 or more. A 4 x 4 texture in 565 with three
    // levels counts 32 + 8 + 2 = 42 bytes.
    for (unsigned int i = 0; i < (bMipmapped ? uiKeptLevels : 1u); ++i)
    {
        const unsigned int uiLevelWidth = (uiWidth >> i) ? (uiWidth >> i) : 1;
        const unsigned int uiLevelHeight = (uiHeight >> i) ? (uiHeight >> i) : 1;
        uiBytes += LevelBytes(uiLevelWidth, uiLevelHeight, uiIndex, uiBits);
    }
    return Allocate(pkData, kSlot, kDesc, uiKey, uiBytes);
}

// On failure the slot and the pool stay untouched, so Allocate can call this again after freeing
// something. On success the slot owns the surface and is linked and counted before the upload.
bool NiDX7TextureManager::TryCreate(NiDX7SourceTextureData* pkData, NiDX7SurfaceSlot& kSlot, SurfaceDesc& kDesc,
                                    unsigned int uiKey, unsigned int uiBytes)
{
    Pool& kPool = m_akPools[kSlot.m_uiPool];
    if (m_bSecondPool)
    {
        kDesc.dwFlags |= SD_TEXTURESTAGE;
        kDesc.dwTextureStage = kPool.m_uiStage;
    }
    NiDX7Surface* pkSurface = nullptr;
    if (Failed(m_pkDirectDraw->CreateSurface(kDesc, pkSurface)) || !pkSurface)
        return false;
    kSlot.m_pkSurface = pkSurface;
    kSlot.m_uiRevision = pkData->GetDataRevision();
    kSlot.m_uiKey = uiKey;
    kSlot.m_uiBytes = uiBytes;
    // Zero means not used yet; the Touch that follows in GetSurface then counts the surface for
    // the current frame.
    kSlot.m_uiLastFrame = 0;
    kSlot.m_bPinned = false;
    Append(kPool.m_akBuckets[BucketOf(uiKey)], kSlot);
    ++kPool.m_uiSurfaces;
    kPool.m_uiBytes += uiBytes;
    ++kPool.m_auiClassCounts[SizeClassOf(uiKey)];
    ++kPool.m_uiMade;
    NiDX7SourceTextureData::UploadLevels(pkSurface, pkData->GetSystemCopy());
    kSlot.m_pkPalette = pkData->GetDevicePalette();
    return true;
}

// Hands a surface with the same key from one slot to another without creating anything. Surface,
// byte and class totals stay as they are because the pool still holds the same surface. The old
// owner is left without one and gets a new surface the next time it is bound.
void NiDX7TextureManager::TakeOver(NiDX7SourceTextureData* pkData, NiDX7SurfaceSlot& kSlot, NiDX7SurfaceSlot& kOld)
{
    Pool& kPool = m_akPools[kSlot.m_uiPool];
    Unlink(ListOf(kOld), kOld);
    kSlot.m_pkSurface = kOld.m_pkSurface;
    kSlot.m_uiKey = kOld.m_uiKey;
    kSlot.m_uiBytes = kOld.m_uiBytes;
    kSlot.m_uiLastFrame = kOld.m_uiLastFrame;
    kSlot.m_bPinned = false;
    kSlot.m_uiRevision = pkData->GetDataRevision();
    kOld.m_pkSurface = nullptr;
    kOld.m_uiRevision = 0;
    kOld.m_uiLastFrame = 0;
    Append(kPool.m_akBuckets[BucketOf(kSlot.m_uiKey)], kSlot);
    ++kPool.m_uiMade;
    ++kPool.m_uiFreed;
    kOld.m_pkPalette = nullptr;
    NiDX7SourceTextureData::UploadLevels(kSlot.m_pkSurface, pkData->GetSystemCopy());
    kSlot.m_pkPalette = pkData->GetDevicePalette();
}

// Looks only at bucket heads. The own class and all larger ones are searched together and the
// longest unused head wins; a tie goes to the larger class, which is visited first. For class 8
// that means 15 down to 8, then 7, 6 and so on until something turns up.
NiDX7SurfaceSlot* NiDX7TextureManager::FindVictim(Pool& kPool, unsigned int uiOwnClass, bool bSkipCurrentFrame) const
{
    auto Oldest = [&](unsigned int uiClass, NiDX7SurfaceSlot*& pkBest) {
        for (unsigned int i = 0; i < 16; ++i)
        {
            NiDX7SurfaceSlot* pkHead = kPool.m_akBuckets[uiClass * 16 + i].m_pkHead;
            // When current surfaces are to be spared, a bucket whose head was used in this frame
            // is passed over whole.
            if (!pkHead || (bSkipCurrentFrame && pkHead->m_uiLastFrame == kPool.m_uiFrame))
                continue;
            if (!pkBest || pkHead->m_uiLastFrame < pkBest->m_uiLastFrame)
                pkBest = pkHead;
        }
    };
    NiDX7SurfaceSlot* pkVictim = nullptr;
    for (int iClass = SIZE_CLASS_COUNT - 1; iClass >= static_cast<int>(uiOwnClass); --iClass)
    {
        // The count includes pinned surfaces, so it only saves a search; a class with a count can
        // still have empty buckets.
        if (kPool.m_auiClassCounts[iClass])
            Oldest(static_cast<unsigned int>(iClass), pkVictim);
    }
    // Nothing as large or larger: the next smaller classes, one at a time.
    for (int iClass = static_cast<int>(uiOwnClass) - 1; !pkVictim && iClass >= 0; --iClass)
    {
        if (kPool.m_auiClassCounts[iClass])
            Oldest(static_cast<unsigned int>(iClass), pkVictim);
    }
    return pkVictim;
}

// Goes from the cheapest remedy to the most disruptive: plain creation, reuse of an idle surface
// with the same key, freeing idle surfaces, reuse of one already used in this frame, and at last
// freeing those too. m_uiStatus records the steps that were needed.
bool NiDX7TextureManager::Allocate(NiDX7SourceTextureData* pkData, NiDX7SurfaceSlot& kSlot, SurfaceDesc& kDesc,
                                   unsigned int uiKey, unsigned int uiBytes)
{
    if (TryCreate(pkData, kSlot, kDesc, uiKey, uiBytes))
        return true;

    Pool& kPool = m_akPools[kSlot.m_uiPool];
    NiDX7SurfaceSlot* pkSameUsed = nullptr;
    // The walk starts at the least recently used end. It has to stop after TakeOver, which clears
    // the links of the slot it stands on.
    for (NiDX7SurfaceSlot* pkSame = kPool.m_akBuckets[BucketOf(uiKey)].m_pkHead; pkSame; pkSame = pkSame->m_pkNext)
    {
        if (pkSame->m_uiKey != uiKey)
            continue;
        if (pkSame->m_uiLastFrame != kPool.m_uiFrame)
        {
            TakeOver(pkData, kSlot, *pkSame);
            m_uiStatus |= STATUS_REUSED_UNUSED;
            return true;
        }
        if (!pkSameUsed)
            pkSameUsed = pkSame;
    }

    const unsigned int uiOwnClass = SizeClassOf(uiKey);
    // One surface goes at a time, with a new attempt after each. pkSameUsed survives this loop,
    // because victims here are never slots used in the current frame.
    while (NiDX7SurfaceSlot* pkVictim = FindVictim(kPool, uiOwnClass, true))
    {
        Free(*pkVictim);
        if (TryCreate(pkData, kSlot, kDesc, uiKey, uiBytes))
        {
            m_uiStatus |= STATUS_FREED_UNUSED;
            return true;
        }
    }
    if (pkSameUsed)
    {
        TakeOver(pkData, kSlot, *pkSameUsed);
        m_uiStatus |= STATUS_REUSED_USED;
        return true;
    }
    m_uiStatus |= STATUS_CONSIDERED_USED;
    // Each pass removes a surface from the buckets, so the loop ends when only pinned ones are
    // left.
    while (NiDX7SurfaceSlot* pkVictim = FindVictim(kPool, uiOwnClass, false))
    {
        Free(*pkVictim);
        if (TryCreate(pkData, kSlot, kDesc, uiKey, uiBytes))
            return true;
    }
    m_uiStatus |= STATUS_NO_SURFACE;
    return false;
}

// Does nothing for a slot without a surface, so ForgetData can call it on both slots
// unconditionally.
void NiDX7TextureManager::Free(NiDX7SurfaceSlot& kSlot)
{
    if (!kSlot.m_pkSurface)
        return;
    Pool& kPool = m_akPools[kSlot.m_uiPool];
    // Unlinking comes first because ListOf reads m_bPinned, which is reset further down. The byte
    // count and key are still needed for the totals.
    Unlink(ListOf(kSlot), kSlot);
    kSlot.m_pkSurface->Release();
    kSlot.m_pkSurface = nullptr;
    --kPool.m_uiSurfaces;
    kPool.m_uiBytes -= kSlot.m_uiBytes;
    --kPool.m_auiClassCounts[SizeClassOf(kSlot.m_uiKey)];
    ++kPool.m_uiFreed;
    kSlot.m_uiRevision = 0;
    kSlot.m_uiLastFrame = 0;
    kSlot.m_bPinned = false;
    kSlot.m_pkPalette = nullptr;
}

// Makes the surface ahead of use without marking it as used in this frame, so an unpinned one can
// still be evicted before it is drawn. Rendered textures have no slot and only report whether a
// back buffer exists.
bool NiDX7TextureManager::Precache(NiTexture* pkTexture, bool bPin)
{
    if (!pkTexture)
        return false;
    if (NiDX7RenderedTextureData* pkRendered = NiDX7RenderedTextureData::Find(pkTexture, m_pkRenderer))
        return pkRendered->GetFrameBuffer()->GetBackBuffer() != nullptr;
    NiDX7SourceTextureData* pkData = NiDX7SourceTextureData::Find(pkTexture, m_pkRenderer);
    if (!pkData)
    {
        NiSourceTexture* pkSource = NiDynamicCast<NiSourceTexture>(pkTexture);
        if (!pkSource)
            return false;
        pkData = NiDX7SourceTextureData::Create(pkSource, m_pkRenderer);
    }
    NiDX7SurfaceSlot& kSlot = pkData->GetSlot(ChoosePool(-1, pkData));
    if (!kSlot.m_pkSurface)
    {
        pkData->RefreshSystemCopy();
        if (!MakeSurface(pkData, kSlot))
            return false;
    }
    // Moving the slot out of its bucket is what protects it, since Allocate and FindVictim search
    // buckets only. A later call with bPin false does not unpin it.
    if (bPin && !kSlot.m_bPinned)
    {
        Unlink(ListOf(kSlot), kSlot);
        kSlot.m_bPinned = true;
        Append(m_akPools[kSlot.m_uiPool].m_kPinned, kSlot);
    }
    return kSlot.m_pkSurface != nullptr;
}

// With a texture given, both its slots are freed, pinned or not, and the other two arguments are
// ignored. Otherwise a negative iPool means all pools in use.
void NiDX7TextureManager::Purge(NiTexture* pkTexture, bool bIncludePinned, int iPool)
{
    if (pkTexture)
    {
        if (NiDX7SourceTextureData* pkData = NiDX7SourceTextureData::Find(pkTexture, m_pkRenderer))
            ForgetData(pkData);
        return;
    }
    for (unsigned int i = 0; i < PoolCount(); ++i)
    {
        if (iPool >= 0 && static_cast<unsigned int>(iPool) != i)
            continue;
        Pool& kPool = m_akPools[i];
        for (List& kBucket : kPool.m_akBuckets)
        {
            // Free unlinks the head, which moves the loop forward. This holds only while every
            // linked slot has a surface.
            while (kBucket.m_pkHead)
                Free(*kBucket.m_pkHead);
        }
        while (bIncludePinned && kPool.m_kPinned.m_pkHead)
            Free(*kPool.m_kPinned.m_pkHead);
    }
}

void NiDX7TextureManager::ForgetData(NiDX7SourceTextureData* pkData)
{
    Free(pkData->GetSlot(0));
    Free(pkData->GetSlot(1));
}

// The buckets and the pinned list together cover every surface of a pool; m_pkSurface needs no
// test, as only slots with a surface are linked.
void NiDX7TextureManager::RestoreAll()
{
    for (unsigned int i = 0; i < PoolCount(); ++i)
    {
        Pool& kPool = m_akPools[i];
        for (List& kBucket : kPool.m_akBuckets)
        {
            for (NiDX7SurfaceSlot* pkSlot = kBucket.m_pkHead; pkSlot; pkSlot = pkSlot->m_pkNext)
                pkSlot->m_pkSurface->Restore();
        }
        for (NiDX7SurfaceSlot* pkSlot = kPool.m_kPinned.m_pkHead; pkSlot; pkSlot = pkSlot->m_pkNext)
            pkSlot->m_pkSurface->Restore();
    }
}

// Sums over the pools in use. Surfaces is a running total, while used, made and freed count since
// the last StartFrame; the two zero outputs always receive 0.
void NiDX7TextureManager::GetStatistics(unsigned int& uiSurfaces, unsigned int& uiUsed, unsigned int& uiZero0,
                                        unsigned int& uiMade, unsigned int& uiFreed, unsigned int& uiZero1) const
{
    uiSurfaces = uiUsed = uiZero0 = uiMade = uiFreed = uiZero1 = 0;
    for (unsigned int i = 0; i < PoolCount(); ++i)
    {
        const Pool& kPool = m_akPools[i];
        uiSurfaces += kPool.m_uiSurfaces;
        uiUsed += kPool.m_uiUsed;
        uiMade += kPool.m_uiMade;
        uiFreed += kPool.m_uiFreed;
    }
}
