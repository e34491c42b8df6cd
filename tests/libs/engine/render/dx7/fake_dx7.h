// A recording stand-in for DirectDraw 7 and Direct3D 7 behind the renderer's face: display
// drivers with their Direct3D devices, modes, z-buffer and texture formats; surfaces of plain
// memory that can be lost; and a device whose calls are logged as text lines
// ("SetRenderState 7 1"). Install it with FakeDX7Scope; every object it hands out stays alive
// (the world keeps a reference) until the scope ends, so tests can inspect released ones.
#pragma once

#include "libs/engine/render/dx7/NiDX7Device.h"
#include "libs/engine/render/dx7/NiDX7DeviceDesc.h"
#include "libs/engine/render/dx7/NiDX7Platform.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

struct FakeDX7World;
// Declared ahead so that m_kOnePass can take the device by reference before its class is defined.
class FakeDevice7;

// Reference counting shared by the fake COM-style objects. An object starts with one reference,
// which belongs to whoever created it, and deletes itself when the last one is released, so it
// must be made with new.
template <class Face>
class FakeCounted7 : public Face
{
public:
    unsigned int AddRef() override { return ++m_uiRefs; }
    unsigned int Release() override
    {
        // The count is copied out first because the member is gone once the object has deleted
        // itself.
        const unsigned int uiRefs = --m_uiRefs;
        if (uiRefs == 0)
            delete this;
        return uiRefs;
    }
    unsigned int m_uiRefs = 1;
    // Set by FakeDX7World::Keep. FakeSurface7's destructor reads it to work out how many
    // references an attached surface should be left with.
    bool m_bKept = false;
};

// The shared log and the knobs every fake object reads.
struct FakeDX7World
{
    // Calls in the order they were made. Tests may clear it to count from a given point on.
    std::vector<std::string> m_kLog;
    // The world owns one reference to each object in this list and gives it up in its destructor.
    std::vector<NiDX7Unknown*> m_kKept;

    void Log(const char* pcFormat, ...)
    {
        // A line longer than 255 characters is cut off here, so a match on text past that point
        // would fail.
        char acLine[256];
        va_list kArgs;
        va_start(kArgs, pcFormat);
        std::vsnprintf(acLine, sizeof(acLine), pcFormat, kArgs);
        va_end(kArgs);
        m_kLog.push_back(acLine);
    }
    // Lines starting with the prefix.
    unsigned int Count(const std::string& kPrefix) const
    {
        // The match is on raw characters, not on words: the prefix "SetRenderState 1" also counts
        // "SetRenderState 19 5". End the prefix with a space where that matters. A line shorter
        // than the prefix does not match.
        return static_cast<unsigned int>(std::count_if(m_kLog.begin(), m_kLog.end(), [&](const std::string& kLine) {
            return kLine.compare(0, kPrefix.size(), kPrefix) == 0;
        }));
    }
    // The whole line must be equal, unlike Count and Last, so the arguments have to be spelled out
    // as Log printed them.
    bool Has(const std::string& kLine) const
    {
        return std::find(m_kLog.begin(), m_kLog.end(), kLine) != m_kLog.end();
    }
    // The last line with the prefix, or "".
    std::string Last(const std::string& kPrefix) const
    {
        for (auto it = m_kLog.rbegin(); it != m_kLog.rend(); ++it)
        {
            if (it->compare(0, kPrefix.size(), kPrefix) == 0)
                return *it;
        }
        return "";
    }
    // Adds the world's reference on top of the creator's: a new object goes from 1 to 2, and when
    // the renderer releases its own, 1 is left and the object can still be read. The same pointer
    // is returned, so a creation can be wrapped in place.
    template <class T>
    T* Keep(T* pkObject)
    {
        pkObject->m_bKept = true;
        pkObject->AddRef();
        m_kKept.push_back(pkObject);
        return pkObject;
    }
    // Runs while the world's members still exist, which the surfaces need: their destructors write
    // to m_uiTextureBytes. The list is walked in the order of creation, so a flip chain's front
    // surface comes before its back buffer.
    ~FakeDX7World()
    {
        for (NiDX7Unknown* pkObject : m_kKept)
            pkObject->Release();
    }

    // Display.
    unsigned int m_uiDisplayBits = 32;
    // The client area that FakeSystem7 reports for any non-null window.
    unsigned int m_uiClientWidth = 64;
    unsigned int m_uiClientHeight = 48;
    // Offset that ClientToScreen adds, as if the client area began at this point of the desktop.
    int m_iWindowX = 0;
    int m_iWindowY = 0;
    // Surfaces.
    bool m_bFailTripleBuffer = false;
    // Bytes of video-memory textures that fit (0 = no limit), and the bytes alive.
    unsigned int m_uiTextureMemory = 0;
    unsigned int m_uiTextureBytes = 0;
    // Device creation fails while the back buffer's z-buffer has one of these depths (0 = none).
    std::vector<unsigned int> m_kFailingZDepths;
    // Both format lists are handed to the renderer's callbacks in this order, so a callback that
    // stops early sees the first entries only.
    std::vector<NiDD7::PixelFormat> m_kZFormats;
    std::vector<NiDD7::PixelFormat> m_kTextureFormats;
    // What the created devices answer in GetCaps. It is separate from the descriptions in
    // FakeDriver7::m_kDevices, which are shown during enumeration.
    NiDD7::DeviceDesc m_kDeviceCaps = {};
    // Returned by BeginScene as it stands; a failure code here lets a test refuse the scene,
    // though the call is still logged.
    NiDD7::Result m_iBeginScene = 0;
    // Refuses new vertex buffers. Those already made go on working.
    bool m_bFailVertexBuffers = false;
    // ValidateDevice's answer for the device's current states: one pass or more (none: one).
    std::function<bool(const FakeDevice7&)> m_kOnePass;
};

class FakeClipper7 : public FakeCounted7<NiDX7Clipper>
{
public:
    explicit FakeClipper7(FakeDX7World& kWorld)
        : m_kWorld(kWorld)
    {
    }
    NiDD7::Result SetHWnd(unsigned int, void* pvWindow) override
    {
        m_pvWindow = pvWindow;
        return 0;
    }
    FakeDX7World& m_kWorld;
    void* m_pvWindow = nullptr;
};

// A 256-entry palette whose contents tests can read directly.
class FakePalette7 : public FakeCounted7<NiDX7Palette>
{
public:
    NiDD7::Result SetEntries(unsigned int, unsigned int uiStart, unsigned int uiCount,
                             const std::uint32_t* puiEntries) override
    {
        // Entries past the end are dropped: start 250 with count 10 writes 250 to 255 and ignores
        // the last four.
        for (unsigned int i = 0; i < uiCount && uiStart + i < 256; ++i)
            m_auiEntries[uiStart + i] = puiEntries[i];
        return 0;
    }
    std::uint32_t m_auiEntries[256] = {};
};

// A surface in plain memory with switches for the failures a test wants. Attached surfaces
// (z-buffer, back buffer, mipmap levels) hang in m_kAttached, one reference each. Pixels change
// through Lock or Pixel; Blt and Flip just log.
class FakeSurface7 : public FakeCounted7<NiDX7Surface>
{
public:
    FakeSurface7(FakeDX7World& kWorld, const NiDD7::SurfaceDesc& kDesc, const char* pcName)
        : m_kWorld(kWorld)
        , m_kDesc(kDesc)
        , m_kName(pcName)
    {
        unsigned int uiBits = kDesc.ddpfPixelFormat.dwRGBBitCount;
        // A format that gives no bit count is stored as if it had 32 bits per pixel, so there is
        // still memory to lock.
        if (uiBits == 0)
            uiBits = 32;
        // The pitch is 8 bytes longer than the row: 16 pixels of 32 bits give 16 x 4 + 8 = 72.
        // Callers have to step from row to row by lPitch; stepping by the width would put the
        // second row in the wrong place.
        m_kDesc.lPitch = static_cast<std::int32_t>(kDesc.dwWidth * (uiBits / 8) + 8);
        m_kBytes.assign(static_cast<std::size_t>(m_kDesc.lPitch) * kDesc.dwHeight, 0);
    }
    ~FakeSurface7() override
    {
        for (FakeSurface7* pkAttached : m_kAttached)
        {
            // A flip chain's back buffer and mipmap levels go with their surface, whatever
            // references were taken on them: only the world's own is left.
            if (pkAttached->m_bImplicit)
                pkAttached->m_uiRefs = pkAttached->m_bKept ? 2 : 1;
            // A kept back buffer goes from 2 to 1 and lives on for the world, while a mipmap level
            // goes from 1 to 0 and is deleted, which takes the next level with it. A z-buffer
            // attached from outside loses just the reference that AddAttachedSurface took.
            pkAttached->Release();
        }
        // Gives the bytes back to the texture budget. The amount is 0 for surfaces that were not
        // counted, so the subtraction changes nothing for them.
        m_kWorld.m_uiTextureBytes -= m_uiBudgetBytes;
        if (m_pkPalette)
            m_pkPalette->Release();
    }

    NiDD7::Result GetSurfaceDesc(NiDD7::SurfaceDesc& kDesc) override
    {
        kDesc = m_kDesc;
        // The memory pointer is handed out by Lock alone; a plain description carries null.
        kDesc.lpSurface = nullptr;
        return 0;
    }
    // The rectangle is ignored: the pointer is to the first byte of the whole surface, whatever
    // part was asked for. The flags are remembered for tests when the lock succeeds. Loss is not
    // checked here; it shows through IsLost.
    NiDD7::Result Lock(const NiDD7::Rect*, NiDD7::SurfaceDesc& kDesc, unsigned int uiFlags) override
    {
        if (m_bFailLock)
            return NiDD7::Code(NiDD7::ERR_GENERIC);
        m_uiLockFlags = uiFlags;
        kDesc = m_kDesc;
        kDesc.dwFlags |= NiDD7::SD_PITCH;
        kDesc.lpSurface = m_kBytes.data();
        return 0;
    }
    NiDD7::Result Unlock(const NiDD7::Rect*) override { return 0; }
    NiDD7::Result IsLost() override { return m_bLost ? NiDD7::ERR_SURFACELOST : 0; }
    // Logged before the outcome is decided, so failed attempts can be counted too. Success clears
    // the lost mark and leaves the bytes as they were.
    NiDD7::Result Restore() override
    {
        m_kWorld.Log("Restore %s", m_kName.c_str());
        if (m_bRestoreFails)
            return NiDD7::ERR_SURFACELOST;
        m_bLost = false;
        return 0;
    }
    NiDD7::Result Flip(NiDX7Surface*, unsigned int) override
    {
        m_kWorld.Log("Flip %s", m_kName.c_str());
        // Counts down the busy answers: with m_uiStillDrawing at 2, two flips return
        // ERR_WASSTILLDRAWING and the third succeeds. All three are logged, so a caller's retries
        // can be seen.
        if (m_uiStillDrawing > 0)
        {
            --m_uiStillDrawing;
            return NiDD7::ERR_WASSTILLDRAWING;
        }
        return 0;
    }
    NiDD7::Result Blt(const NiDD7::Rect* pkDest, NiDX7Surface*, const NiDD7::Rect* pkSource, unsigned int uiFlags,
                      unsigned int uiEffects) override
    {
        // No pixels are copied. A null rectangle prints as (-1,-1,-1,-1), which tells it from a
        // real one at the origin; flags and effects are in hexadecimal.
        m_kWorld.Log("Blt %s to (%d,%d,%d,%d) from (%d,%d,%d,%d) flags %x fx %x", m_kName.c_str(),
                     pkDest ? pkDest->left : -1, pkDest ? pkDest->top : -1, pkDest ? pkDest->right : -1,
                     pkDest ? pkDest->bottom : -1, pkSource ? pkSource->left : -1, pkSource ? pkSource->top : -1,
                     pkSource ? pkSource->right : -1, pkSource ? pkSource->bottom : -1, uiFlags, uiEffects);
        return 0;
    }
    NiDD7::Result GetAttachedSurface(const NiDD7::SurfaceCaps& kCaps, NiDX7Surface*& pkSurface) override
    {
        for (FakeSurface7* pkAttached : m_kAttached)
        {
            // All the requested bits must be present; extra ones on the attached surface do no
            // harm. The first match wins and gets a new reference that the caller has to release.
            if ((pkAttached->m_kDesc.ddsCaps.dwCaps & kCaps.dwCaps) == kCaps.dwCaps)
            {
                pkAttached->AddRef();
                pkSurface = pkAttached;
                return 0;
            }
        }
        pkSurface = nullptr;
        return NiDD7::ERR_NOTFOUND;
    }
    NiDD7::Result AddAttachedSurface(NiDX7Surface* pkSurface) override
    {
        // The cast holds because the renderer gets its surfaces from the fake DirectDraw object.
        FakeSurface7* pkFake = static_cast<FakeSurface7*>(pkSurface);
        pkFake->AddRef();
        m_kAttached.push_back(pkFake);
        m_kWorld.Log("Attach %s to %s", pkFake->m_kName.c_str(), m_kName.c_str());
        return 0;
    }
    NiDD7::Result DeleteAttachedSurface(unsigned int, NiDX7Surface* pkSurface) override
    {
        auto it = std::find(m_kAttached.begin(), m_kAttached.end(), pkSurface);
        if (it == m_kAttached.end())
            return NiDD7::ERR_NOTFOUND;
        // The name is logged before the reference is dropped, since the release may delete the
        // surface.
        m_kWorld.Log("Detach %s from %s", (*it)->m_kName.c_str(), m_kName.c_str());
        (*it)->Release();
        m_kAttached.erase(it);
        return 0;
    }
    NiDD7::Result SetClipper(NiDX7Clipper* pkClipper) override
    {
        // No reference is taken, unlike for the palette. Clippers from CreateClipper stay alive
        // through the world's own reference.
        m_pkClipper = pkClipper;
        return 0;
    }
    NiDD7::Result SetPalette(NiDX7Palette* pkPalette) override
    {
        // The new palette gains its reference before the old one loses its own, so setting the
        // same palette again cannot bring its count to zero. Null detaches the current palette.
        if (pkPalette)
            pkPalette->AddRef();
        if (m_pkPalette)
            m_pkPalette->Release();
        m_pkPalette = pkPalette;
        return 0;
    }
    NiDD7::Result GetPalette(NiDX7Palette*& pkPalette) override
    {
        pkPalette = m_pkPalette;
        // A surface without a palette answers with an error and a null pointer; otherwise the
        // caller receives a reference to release.
        if (!pkPalette)
            return NiDD7::Code(NiDD7::ERR_GENERIC);
        pkPalette->AddRef();
        return 0;
    }

    // Gives a borrowed pointer, without a new reference, or null when no z-buffer is attached.
    // FakeDirect3D7::CreateDevice uses it to learn the depth.
    FakeSurface7* ZBuffer() const
    {
        for (FakeSurface7* pkAttached : m_kAttached)
        {
            if (pkAttached->m_kDesc.ddsCaps.dwCaps & NiDD7::SCAPS_ZBUFFER)
                return pkAttached;
        }
        return nullptr;
    }
    // Address of a pixel by row pitch: in a 16-pixel-wide 32-bit surface, (2, 1) lies at 1 x 72 +
    // 2 x 4 = 80. The coordinates must be inside the surface and uiBytes must fit its format.
    unsigned char* Pixel(unsigned int uiX, unsigned int uiY, unsigned int uiBytes)
    {
        return &m_kBytes[static_cast<std::size_t>(uiY) * static_cast<std::size_t>(m_kDesc.lPitch) + uiX * uiBytes];
    }

    FakeDX7World& m_kWorld;
    NiDD7::SurfaceDesc m_kDesc;
    std::string m_kName;
    std::vector<unsigned char> m_kBytes;
    std::vector<FakeSurface7*> m_kAttached;
    NiDX7Clipper* m_pkClipper = nullptr;
    NiDX7Palette* m_pkPalette = nullptr;
    // Marks a surface created along with its parent, a back buffer or mipmap level, whose life
    // ends with the parent's.
    bool m_bImplicit = false;
    // What this surface took from the texture budget. On a mipmapped texture the top level carries
    // the sum for the whole chain.
    unsigned int m_uiBudgetBytes = 0;
    bool m_bLost = false;
    bool m_bRestoreFails = false;
    bool m_bFailLock = false;
    unsigned int m_uiLockFlags = 0;
    unsigned int m_uiStillDrawing = 0;
};

// Bytes of one vertex of a flexible vertex format.
inline unsigned int FakeStride(std::uint32_t uiFVF)
{
    // A transformed position carries a fourth float. With a colour and one texture set that gives
    // 16 + 4 + 8 = 28 bytes, so the colour is float 4 and the texture coordinates are 5 and 6.
    unsigned int uiStride = (uiFVF & NiDD7::FVF_XYZRHW) ? 16 : 12;
    if (uiFVF & NiDD7::FVF_NORMAL)
        uiStride += 12;
    if (uiFVF & NiDD7::FVF_DIFFUSE)
        uiStride += 4;
    // Each texture set counts as two floats. Position, normal, colour and one set make 12 + 12 + 4
    // + 8 = 36 bytes.
    return uiStride + 8 * ((uiFVF >> NiDD7::FVF_TEXCOUNT_SHIFT) & 0xF);
}

// A vertex buffer whose memory is sized once, from format and count, and keeps its contents
// between locks. Tests can therefore check which parts of a vertex a second write left alone.
class FakeVertexBuffer7 : public FakeCounted7<NiDX7VertexBuffer>
{
public:
    FakeVertexBuffer7(FakeDX7World& kWorld, const NiDD7::VertexBufferDesc& kDesc)
        : m_kWorld(kWorld)
        , m_kDesc(kDesc)
        , m_kBytes(static_cast<std::size_t>(FakeStride(kDesc.dwFVF)) * kDesc.dwNumVertices, 0)
    {
    }
    NiDD7::Result Lock(unsigned int uiFlags, void*& pvData, unsigned int& uiSize) override
    {
        // The flags are logged in hexadecimal and otherwise have no effect: a lock that asks to
        // discard still returns the old bytes. A refused lock is logged as well.
        m_kWorld.Log("Lock vb %x", uiFlags);
        if (m_bFailLock)
            return NiDD7::Code(NiDD7::ERR_GENERIC);
        pvData = m_kBytes.data();
        uiSize = static_cast<unsigned int>(m_kBytes.size());
        return 0;
    }
    NiDD7::Result Unlock() override { return 0; }
    NiDD7::Result GetVertexBufferDesc(NiDD7::VertexBufferDesc& kDesc) override
    {
        kDesc = m_kDesc;
        return 0;
    }
    // Steps by the stride of the buffer's own format. The index must be below the vertex count,
    // and a packed colour in the vertex has to be read as bits, not as a number.
    const float* Floats(unsigned int uiVertex) const
    {
        return reinterpret_cast<const float*>(m_kBytes.data() + uiVertex * FakeStride(m_kDesc.dwFVF));
    }

    FakeDX7World& m_kWorld;
    NiDD7::VertexBufferDesc m_kDesc;
    std::vector<unsigned char> m_kBytes;
    bool m_bFailLock = false;
};

// A device that draws nothing: calls are written to the log, and the state that tests need in
// full, such as matrices, stage states and the last indices, is also stored.
class FakeDevice7 : public FakeCounted7<NiDX7Device>
{
public:
    explicit FakeDevice7(FakeDX7World& kWorld)
        : m_kWorld(kWorld)
    {
    }
    NiDD7::Result GetCaps(NiDD7::DeviceDesc& kDesc) override
    {
        kDesc = m_kWorld.m_kDeviceCaps;
        return 0;
    }
    NiDD7::Result EnumTextureFormats(FormatCallback pfnCallback, void* pvContext) override
    {
        for (const NiDD7::PixelFormat& kFormat : m_kWorld.m_kTextureFormats)
        {
            // A callback that returns false ends the listing, and the call still reports success.
            if (!pfnCallback(kFormat, pvContext))
                break;
        }
        return 0;
    }
    NiDD7::Result BeginScene() override
    {
        m_kWorld.Log("BeginScene");
        return m_kWorld.m_iBeginScene;
    }
    NiDD7::Result EndScene() override
    {
        m_kWorld.Log("EndScene");
        return 0;
    }
    NiDD7::Result SetRenderTarget(NiDX7Surface* pkTarget, unsigned int) override
    {
        m_kWorld.Log("SetRenderTarget %s", pkTarget ? static_cast<FakeSurface7*>(pkTarget)->m_kName.c_str() : "none");
        return 0;
    }
    NiDD7::Result Clear(unsigned int uiCount, const NiDD7::Rect* pkRects, unsigned int uiFlags, std::uint32_t uiColor,
                        float fZ, std::uint32_t uiStencil) override
    {
        // Just the first rectangle is logged; a clear of the whole target shows as -1 in all four
        // places.
        const NiDD7::Rect kRect = (uiCount && pkRects) ? pkRects[0] : NiDD7::Rect{-1, -1, -1, -1};
        m_kWorld.Log("Clear %u (%d,%d,%d,%d) flags %x color %08x z %g stencil %u", uiCount, kRect.left, kRect.top,
                     kRect.right, kRect.bottom, uiFlags, uiColor, static_cast<double>(fZ), uiStencil);
        return 0;
    }
    NiDD7::Result SetTransform(unsigned int uiType, const float afMatrix[16]) override
    {
        // Texture stages 0 and 1 have matrices of their own. Other types below 4 use their number
        // as the slot, and whatever is left shares slot 0.
        if (uiType >= NiDD7::TS_TEXTURE0 && uiType < NiDD7::TS_TEXTURE0 + 2)
            std::memcpy(m_aafTextureTransforms[uiType - NiDD7::TS_TEXTURE0], afMatrix, sizeof(float) * 16);
        else
            std::memcpy(m_aafTransforms[uiType < 4 ? uiType : 0], afMatrix, sizeof(float) * 16);
        m_kWorld.Log("SetTransform %u", uiType);
        return 0;
    }
    NiDD7::Result GetTransform(unsigned int uiType, float afMatrix[16]) override
    {
        // Returns the matrix last set for a type below 4, so code that saves a transform and puts
        // it back later works against this device.
        std::memcpy(afMatrix, m_aafTransforms[uiType < 4 ? uiType : 0], sizeof(float) * 16);
        return 0;
    }
    NiDD7::Result SetViewport(const NiDD7::Viewport& kViewport) override
    {
        m_kViewport = kViewport;
        m_kWorld.Log("SetViewport %u %u %u %u", kViewport.dwX, kViewport.dwY, kViewport.dwWidth, kViewport.dwHeight);
        return 0;
    }
    NiDD7::Result SetMaterial(const NiDD7::Material& kMaterial) override
    {
        m_kMaterial = kMaterial;
        m_kWorld.Log("SetMaterial");
        return 0;
    }
    NiDD7::Result SetLight(unsigned int uiIndex, const NiDD7::Light& kLight) override
    {
        // Lights are appended rather than stored by index, so the list is a history: setting light
        // 0 twice leaves two entries.
        m_kLights.push_back(kLight);
        m_kWorld.Log("SetLight %u", uiIndex);
        return 0;
    }
    NiDD7::Result LightEnable(unsigned int uiIndex, bool bEnable) override
    {
        m_kWorld.Log("LightEnable %u %d", uiIndex, bEnable ? 1 : 0);
        return 0;
    }
    NiDD7::Result SetRenderState(unsigned int uiState, std::uint32_t uiValue) override
    {
        // Kept in the log alone; tests look for the line with state and value in decimal.
        m_kWorld.Log("SetRenderState %u %u", uiState, uiValue);
        return 0;
    }
    NiDD7::Result SetTexture(unsigned int uiStage, NiDX7Surface* pkTexture) override
    {
        // Just the bit depth is kept, not the surface, and no reference is taken. A m_kOnePass
        // callback can read it together with the stage states to judge a combination.
        if (uiStage < 4)
            m_auiTextureBits[uiStage] =
                pkTexture ? static_cast<FakeSurface7*>(pkTexture)->m_kDesc.ddpfPixelFormat.dwRGBBitCount : 0;
        m_kWorld.Log("SetTexture %u", uiStage);
        return 0;
    }
    NiDD7::Result SetTextureStageState(unsigned int uiStage, unsigned int uiType, std::uint32_t uiValue) override
    {
        // Values outside the table are logged but not stored.
        if (uiStage < 4 && uiType < 32)
            m_aauiStages[uiStage][uiType] = uiValue;
        m_kWorld.Log("SetTextureStageState %u %u %u", uiStage, uiType, uiValue);
        return 0;
    }
    NiDD7::Result ValidateDevice(unsigned int& uiPasses) override
    {
        // With no callback set the answer is one pass. A callback that returns false gives two,
        // while the call itself still succeeds.
        uiPasses = (!m_kWorld.m_kOnePass || m_kWorld.m_kOnePass(*this)) ? 1 : 2;
        return 0;
    }

    NiDD7::Result DrawPrimitive(unsigned int uiType, unsigned int uiFVF, const void*, unsigned int uiCount,
                                unsigned int) override
    {
        m_kWorld.Log("DrawPrimitive %u fvf %x %u", uiType, uiFVF, uiCount);
        return 0;
    }
    NiDD7::Result DrawPrimitiveVB(unsigned int uiType, NiDX7VertexBuffer* pkBuffer, unsigned int uiStart,
                                  unsigned int uiCount, unsigned int) override
    {
        // A plain pointer is enough, because buffers made by CreateVertexBuffer are kept by the
        // world until the scope ends.
        m_pkLastBuffer = static_cast<FakeVertexBuffer7*>(pkBuffer);
        m_kWorld.Log("DrawPrimitiveVB %u %u %u", uiType, uiStart, uiCount);
        return 0;
    }
    NiDD7::Result DrawIndexedPrimitiveVB(unsigned int uiType, NiDX7VertexBuffer* pkBuffer, unsigned int uiStart,
                                         unsigned int uiCount, const std::uint16_t* pusIndices,
                                         unsigned int uiIndexCount, unsigned int) override
    {
        m_pkLastBuffer = static_cast<FakeVertexBuffer7*>(pkBuffer);
        // Copied, since the caller's array may be reused or freed after the draw. Draws without
        // indices leave the previous list in place.
        m_kLastIndices.assign(pusIndices, pusIndices + uiIndexCount);
        m_kWorld.Log("DrawIndexedPrimitiveVB %u %u %u %u", uiType, uiStart, uiCount, uiIndexCount);
        return 0;
    }

    FakeDX7World& m_kWorld;
    std::uint32_t m_aauiStages[4][32] = {};
    // The bits per pixel of the texture bound to each stage (0: none).
    unsigned int m_auiTextureBits[4] = {};
    float m_aafTransforms[4][16] = {};
    float m_aafTextureTransforms[2][16] = {};
    NiDD7::Viewport m_kViewport = {};
    NiDD7::Material m_kMaterial = {};
    FakeVertexBuffer7* m_pkLastBuffer = nullptr;
    std::vector<std::uint16_t> m_kLastIndices;
    std::vector<NiDD7::Light> m_kLights;
};

// One Direct3D device a driver offers.
struct FakeD3DDeviceInfo
{
    // Passed to the enumeration callback next to the capabilities below.
    std::string m_kDescription;
    NiDD7::DeviceDesc m_kDesc;
};

// One display driver.
struct FakeDriver7
{
    // The primary driver is enumerated with a null GUID and opened by a null GUID; the others go
    // by m_kGuid.
    bool m_bPrimary = true;
    NiDD7::Guid m_kGuid = {};
    std::string m_kDescription;
    NiDD7::DDCaps m_kHardware = {NiDD7::CAPS_3D, NiDD7::CAPS2_CANRENDERWINDOWED};
    NiDD7::DDCaps m_kEmulation = {NiDD7::CAPS_3D, 0};
    std::vector<FakeD3DDeviceInfo> m_kDevices;
    std::vector<NiDD7::SurfaceDesc> m_kModes;
};

// Offers the driver's devices for enumeration and makes the fake devices and vertex buffers.
class FakeDirect3D7 : public FakeCounted7<NiDX7Direct3D>
{
public:
    FakeDirect3D7(FakeDX7World& kWorld, const FakeDriver7& kDriver)
        : m_kWorld(kWorld)
        , m_kDriver(kDriver)
    {
    }
    NiDD7::Result EnumDevices(DeviceCallback pfnCallback, void* pvContext) override
    {
        for (const FakeD3DDeviceInfo& kDevice : m_kDriver.m_kDevices)
        {
            if (!pfnCallback(kDevice.m_kDescription.c_str(), "name", kDevice.m_kDesc, pvContext))
                break;
        }
        return 0;
    }
    NiDD7::Result CreateDevice(unsigned int uiKind, NiDX7Surface* pkTarget, NiDX7Device*& pkDevice) override
    {
        // The depth comes from the z-buffer already attached to the target, so attaching must come
        // before device creation for the log and the failure list to see it.
        FakeSurface7* pkZ = static_cast<FakeSurface7*>(pkTarget)->ZBuffer();
        const unsigned int uiDepth = pkZ ? pkZ->m_kDesc.ddpfPixelFormat.dwRGBBitCount : 0;
        m_kWorld.Log("CreateDevice %u z %u", uiKind, uiDepth);
        const auto& kFailing = m_kWorld.m_kFailingZDepths;
        // With 24 and 32 in the list, a caller that tries those depths first is refused and
        // succeeds once a 16-bit z-buffer is attached.
        if (std::find(kFailing.begin(), kFailing.end(), uiDepth) != kFailing.end())
        {
            pkDevice = nullptr;
            return NiDD7::Code(NiDD7::ERR_GENERIC);
        }
        // The caller gets the creation reference and the world holds a second one, so a device the
        // renderer has released can still be examined.
        m_pkLastDevice = m_kWorld.Keep(new FakeDevice7(m_kWorld));
        pkDevice = m_pkLastDevice;
        return 0;
    }
    NiDD7::Result EnumZBufferFormats(unsigned int, FormatCallback pfnCallback, void* pvContext) override
    {
        for (const NiDD7::PixelFormat& kFormat : m_kWorld.m_kZFormats)
        {
            if (!pfnCallback(kFormat, pvContext))
                break;
        }
        return 0;
    }

    NiDD7::Result CreateVertexBuffer(const NiDD7::VertexBufferDesc& kDesc, unsigned int,
                                     NiDX7VertexBuffer*& pkBuffer) override
    {
        // Logged ahead of the failure test, so counting these lines also counts refused attempts.
        m_kWorld.Log("CreateVertexBuffer fvf %x count %u caps %x", kDesc.dwFVF, kDesc.dwNumVertices, kDesc.dwCaps);
        if (m_kWorld.m_bFailVertexBuffers)
        {
            pkBuffer = nullptr;
            return NiDD7::Code(NiDD7::ERR_GENERIC);
        }
        pkBuffer = m_kWorld.Keep(new FakeVertexBuffer7(m_kWorld, kDesc));
        return 0;
    }

    FakeDX7World& m_kWorld;
    // A copy: changes made to the system's driver list after this object exists do not reach it.
    FakeDriver7 m_kDriver;
    FakeDevice7* m_pkLastDevice = nullptr;
};

// One opened display driver. It creates surfaces, clippers, palettes and the Direct3D object, and
// takes its answers from its driver copy and the shared world.
class FakeDirectDraw7 : public FakeCounted7<NiDX7DDraw>
{
public:
    FakeDirectDraw7(FakeDX7World& kWorld, const FakeDriver7& kDriver)
        : m_kWorld(kWorld)
        , m_kDriver(kDriver)
    {
    }
    NiDD7::Result GetCaps(NiDD7::DDCaps* pkHardware, NiDD7::DDCaps* pkEmulation) override
    {
        // Either pointer may be null when the caller wants one set of capabilities.
        if (pkHardware)
            *pkHardware = m_kDriver.m_kHardware;
        if (pkEmulation)
            *pkEmulation = m_kDriver.m_kEmulation;
        return 0;
    }
    NiDD7::Result GetDeviceIdentifier(char acDescription[512]) override
    {
        std::snprintf(acDescription, 512, "%s", m_kDriver.m_kDescription.c_str());
        return 0;
    }
    NiDD7::Result EnumDisplayModes(unsigned int, ModeCallback pfnCallback, void* pvContext) override
    {
        for (const NiDD7::SurfaceDesc& kMode : m_kDriver.m_kModes)
        {
            if (!pfnCallback(kMode, pvContext))
                break;
        }
        return 0;
    }
    NiDD7::Result SetCooperativeLevel(void*, unsigned int uiFlags) override
    {
        m_kWorld.Log("SetCooperativeLevel %x", uiFlags);
        return m_bFailCooperative ? NiDD7::Code(NiDD7::ERR_GENERIC) : 0;
    }
    NiDD7::Result SetDisplayMode(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiBits, unsigned int,
                                 unsigned int) override
    {
        // The mode is logged and not applied: GetDisplayMode goes on reporting the world's
        // m_uiDisplayBits.
        m_kWorld.Log("SetDisplayMode %u %u %u", uiWidth, uiHeight, uiBits);
        return 0;
    }
    NiDD7::Result RestoreDisplayMode() override
    {
        m_kWorld.Log("RestoreDisplayMode");
        return 0;
    }
    NiDD7::Result GetDisplayMode(NiDD7::SurfaceDesc& kDesc) override
    {
        // The bit depth is the one field filled in; size and colour masks read as zero.
        std::memset(&kDesc, 0, sizeof(kDesc));
        kDesc.ddpfPixelFormat.dwRGBBitCount = m_kWorld.m_uiDisplayBits;
        return 0;
    }
    NiDD7::Result CreateSurface(const NiDD7::SurfaceDesc& kDesc, NiDX7Surface*& pkSurface) override;
    NiDD7::Result CreateClipper(unsigned int, NiDX7Clipper*& pkClipper) override
    {
        pkClipper = m_kWorld.Keep(new FakeClipper7(m_kWorld));
        return 0;
    }
    NiDD7::Result CreatePalette(unsigned int, const std::uint32_t* puiEntries, NiDX7Palette*& pkPalette) override
    {
        FakePalette7* pkFake = m_kWorld.Keep(new FakePalette7());
        // Copies a full 256 entries, so the caller's array must hold that many.
        pkFake->SetEntries(0, 0, 256, puiEntries);
        pkPalette = pkFake;
        return 0;
    }
    NiDD7::Result GetAvailableVidMem(const NiDD7::SurfaceCaps&, unsigned int& uiTotal, unsigned int& uiFree) override
    {
        // Fixed figures, 8 MB in total and 6 MB free, that do not follow m_uiTextureMemory.
        uiTotal = 8u << 20;
        uiFree = 6u << 20;
        return 0;
    }
    NiDD7::Result QueryDirect3D(NiDX7Direct3D*& pkDirect3D) override
    {
        // Each call makes a new object, and m_pkDirect3D points to the latest.
        m_pkDirect3D = m_kWorld.Keep(new FakeDirect3D7(m_kWorld, m_kDriver));
        pkDirect3D = m_pkDirect3D;
        return 0;
    }

    FakeDX7World& m_kWorld;
    FakeDriver7 m_kDriver;
    bool m_bFailCooperative = false;
    FakeDirect3D7* m_pkDirect3D = nullptr;
};

// Builds a surface from its description in steps: refuse if a knob says so, fill in size and
// format, charge textures to the budget, then attach a back buffer or mipmap levels. On refusal
// pkSurface is left as the caller had it. One success line is logged, however many surfaces come
// with it.
inline NiDD7::Result FakeDirectDraw7::CreateSurface(const NiDD7::SurfaceDesc& kDesc, NiDX7Surface*& pkSurface)
{
    const std::uint32_t uiCaps = kDesc.ddsCaps.dwCaps;
    // Refuses just the chain with two back buffers, so a caller can fall back to one.
    if ((uiCaps & NiDD7::SCAPS_FLIP) && kDesc.dwBackBufferCount == 2 && m_kWorld.m_bFailTripleBuffer)
    {
        m_kWorld.Log("CreateSurface chain 2 refused");
        return NiDD7::ERR_OUTOFVIDEOMEMORY;
    }
    NiDD7::SurfaceDesc kMade = kDesc;
    const char* pcName = "surface";
    // The first matching capability gives the name, so a texture that is also a render target is
    // called "back". The names appear in the log, which makes this order part of what tests match.
    if (uiCaps & NiDD7::SCAPS_PRIMARYSURFACE)
    {
        pcName = "front";
        // The front surface is 640 x 480 whatever the description asks for.
        kMade.dwWidth = 640;
        kMade.dwHeight = 480;
    }
    else if (uiCaps & NiDD7::SCAPS_ZBUFFER)
    {
        pcName = "zbuffer";
    }
    else if (uiCaps & NiDD7::SCAPS_3DDEVICE)
    {
        pcName = "back";
    }
    else if (uiCaps & NiDD7::SCAPS_TEXTURE)
    {
        pcName = (uiCaps & NiDD7::SCAPS_VIDEOMEMORY) ? "texture" : "system";
    }
    if (!(kDesc.dwFlags & NiDD7::SD_PIXELFORMAT))
    {
        // The display's format.
        kMade.ddpfPixelFormat = {32, NiDD7::PF_RGB, 0, m_kWorld.m_uiDisplayBits, 0xFF0000, 0xFF00, 0xFF, 0};
        // At 16 bits the display is 565; other depths keep the 888 masks set above.
        if (m_kWorld.m_uiDisplayBits == 16)
            kMade.ddpfPixelFormat = {32, NiDD7::PF_RGB, 0, 16, 0xF800, 0x7E0, 0x1F, 0};
    }
    const unsigned int uiLevels = (uiCaps & NiDD7::SCAPS_MIPMAP) && kDesc.dwMipMapCount ? kDesc.dwMipMapCount : 1;
    // Video-memory textures count against the memory the world gives them, and die at their
    // last release.
    const bool bBudgeted = (uiCaps & NiDD7::SCAPS_TEXTURE) && (uiCaps & NiDD7::SCAPS_VIDEOMEMORY);
    unsigned int uiBytes = 0;
    for (unsigned int i = 0; i < uiLevels; ++i)
    {
        // Each level halves both sides and stops at 1: an 8 x 2 texture has levels 8 x 2, 4 x 1, 2
        // x 1 and 1 x 1. At 32 bits that is 64 + 16 + 8 + 4 = 92 bytes.
        const unsigned int uiWidth = (kMade.dwWidth >> i) ? (kMade.dwWidth >> i) : 1;
        const unsigned int uiHeight = (kMade.dwHeight >> i) ? (kMade.dwHeight >> i) : 1;
        uiBytes += uiWidth * uiHeight * (kMade.ddpfPixelFormat.dwRGBBitCount / 8);
    }
    // A texture that fills the budget exactly still fits; one byte more is refused. A budget of 0
    // skips the test.
    if (bBudgeted && m_kWorld.m_uiTextureMemory &&
        m_kWorld.m_uiTextureBytes + uiBytes > m_kWorld.m_uiTextureMemory)
    {
        m_kWorld.Log("CreateSurface %ux%u refused", kMade.dwWidth, kMade.dwHeight);
        return NiDD7::ERR_OUTOFVIDEOMEMORY;
    }
    FakeSurface7* pkFake = new FakeSurface7(m_kWorld, kMade, pcName);
    if (bBudgeted)
    {
        // These are left out of Keep on purpose of the accounting: an extra reference would hold
        // the bytes until the scope ends. The pointer is therefore dead after its last release.
        pkFake->m_uiBudgetBytes = uiBytes;
        m_kWorld.m_uiTextureBytes += uiBytes;
    }
    else
    {
        m_kWorld.Keep(pkFake);
    }
    if (uiCaps & NiDD7::SCAPS_FLIP)
    {
        // The back buffer takes size and format from the front. One is made even when the
        // description asks for two.
        NiDD7::SurfaceDesc kBack = kMade;
        kBack.ddsCaps.dwCaps = NiDD7::SCAPS_BACKBUFFER | NiDD7::SCAPS_3DDEVICE | NiDD7::SCAPS_FLIP;
        kBack.dwBackBufferCount = 0;
        FakeSurface7* pkBack = m_kWorld.Keep(new FakeSurface7(m_kWorld, kBack, "back"));
        pkBack->m_bImplicit = true;
        // The list takes over the creation reference, so no AddRef is needed; Keep has added the
        // world's own.
        pkFake->m_kAttached.push_back(pkBack);
    }
    // Levels form a chain, not a flat list: level 1 is attached to level 0, level 2 to level 1. A
    // caller walks down by asking each level for its attached surface.
    FakeSurface7* pkLevelOwner = pkFake;
    for (unsigned int i = 1; i < uiLevels; ++i)
    {
        NiDD7::SurfaceDesc kLevel = kMade;
        kLevel.dwWidth = (kMade.dwWidth >> i) ? (kMade.dwWidth >> i) : 1;
        kLevel.dwHeight = (kMade.dwHeight >> i) ? (kMade.dwHeight >> i) : 1;
        // Counts the levels from this one down: in a chain of three, level 1 says 2 and level 2
        // says 1.
        kLevel.dwMipMapCount = uiLevels - i;
        FakeSurface7* pkLevel = new FakeSurface7(m_kWorld, kLevel, pcName);
        pkLevel->m_bImplicit = true;
        pkLevelOwner->m_kAttached.push_back(pkLevel);
        pkLevelOwner = pkLevel;
    }
    m_kWorld.Log("CreateSurface %s caps %x", pcName, uiCaps);
    pkSurface = pkFake;
    return 0;
}

// The system: its drivers and the window's client area.
class FakeSystem7 : public NiDX7System
{
public:
    explicit FakeSystem7(FakeDX7World& kWorld)
        : m_kWorld(kWorld)
    {
    }
    void EnumerateDrivers(DriverCallback pfnCallback, void* pvContext) override
    {
        for (const FakeDriver7& kDriver : m_kDrivers)
        {
            // The primary driver is announced with a null GUID, the form in which CreateDirectDraw
            // expects to get it back.
            if (!pfnCallback(kDriver.m_bPrimary ? nullptr : &kDriver.m_kGuid, kDriver.m_kDescription.c_str(),
                             "display", pvContext))
                break;
        }
    }
    NiDD7::Result CreateDirectDraw(const NiDD7::Guid* pkDriver, NiDX7DDraw*& pkDirectDraw) override
    {
        for (const FakeDriver7& kDriver : m_kDrivers)
        {
            // Drivers other than the primary are told apart by the first GUID field alone, so
            // tests with several drivers must give them different Data1 values.
            const bool bMatch = pkDriver ? (!kDriver.m_bPrimary && kDriver.m_kGuid.Data1 == pkDriver->Data1)
                                         : kDriver.m_bPrimary;
            if (bMatch)
            {
                m_pkLast = m_kWorld.Keep(new FakeDirectDraw7(m_kWorld, kDriver));
                // Copied at creation, so the flag must be set on the system before the driver is
                // opened, or on m_pkLast afterwards.
                m_pkLast->m_bFailCooperative = m_bFailCooperative;
                pkDirectDraw = m_pkLast;
                return 0;
            }
        }
        pkDirectDraw = nullptr;
        return NiDD7::Code(NiDD7::ERR_GENERIC);
    }
    bool GetClientSize(void* pvWindow, unsigned int& uiWidth, unsigned int& uiHeight) override
    {
        // A null window yields a 0 x 0 area and false.
        uiWidth = pvWindow ? m_kWorld.m_uiClientWidth : 0;
        uiHeight = pvWindow ? m_kWorld.m_uiClientHeight : 0;
        return pvWindow != nullptr;
    }
    void ClientToScreen(void*, int& iX, int& iY) override
    {
        // Moves the point in place by the window's position; the window handle plays no part.
        iX += m_kWorld.m_iWindowX;
        iY += m_kWorld.m_iWindowY;
    }

    FakeDX7World& m_kWorld;
    std::vector<FakeDriver7> m_kDrivers;
    bool m_bFailCooperative = false;
    FakeDirectDraw7* m_pkLast = nullptr;
};

// Device capabilities that pass the renderer's checks.
inline NiDD7::DeviceDesc FakeHardwareCaps(bool bTnL)
{
    NiDD7::DeviceDesc kDesc = {};
    // The hardware and software-lighting variants differ in this one bit.
    kDesc.dwDevCaps = NiDD7::DEVCAPS_HWRASTERIZATION | NiDD7::DEVCAPS_TEXTUREVIDEOMEMORY |
                      (bTnL ? NiDD7::DEVCAPS_HWTRANSFORMANDLIGHT : 0u);
    kDesc.dwTextureCaps = NiDD7::PTEXTURECAPS_PERSPECTIVE;
    kDesc.dwShadeCaps = NiDD7::PSHADECAPS_COLORGOURAUDRGB;
    kDesc.dwDeviceRenderBitDepth = NiDD7::BD_16 | NiDD7::BD_32;
    kDesc.dwTextureBlendCaps = NiDD7::PTBLENDCAPS_MODULATEALPHA;
    kDesc.dwSrcBlendCaps = 0x1FFF;
    kDesc.dwDestBlendCaps = 0x1FFF;
    kDesc.dwMaxTextureWidth = 2048;
    kDesc.dwMaxTextureHeight = 2048;
    return kDesc;
}

inline NiDD7::SurfaceDesc FakeMode(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiBits)
{
    NiDD7::SurfaceDesc kMode = {};
    kMode.dwWidth = uiWidth;
    kMode.dwHeight = uiHeight;
    kMode.ddpfPixelFormat.dwSize = 32;
    kMode.ddpfPixelFormat.dwFlags = NiDD7::PF_RGB;
    kMode.ddpfPixelFormat.dwRGBBitCount = uiBits;
    // 16 bits means 565; any other depth, 24 included, gets the 888 masks.
    if (uiBits == 16)
    {
        kMode.ddpfPixelFormat.dwRBitMask = 0xF800;
        kMode.ddpfPixelFormat.dwGBitMask = 0x7E0;
        kMode.ddpfPixelFormat.dwBBitMask = 0x1F;
    }
    else
    {
        kMode.ddpfPixelFormat.dwRBitMask = 0xFF0000;
        kMode.ddpfPixelFormat.dwGBitMask = 0xFF00;
        kMode.ddpfPixelFormat.dwBBitMask = 0xFF;
    }
    return kMode;
}

// uiDepth is the total, stencil included: a 24-bit depth with 8 bits of stencil is FakeZFormat(32,
// 8).
inline NiDD7::PixelFormat FakeZFormat(unsigned int uiDepth, unsigned int uiStencil)
{
    NiDD7::PixelFormat kFormat = {};
    kFormat.dwSize = 32;
    kFormat.dwFlags = NiDD7::PF_ZBUFFER | (uiStencil ? NiDD7::PF_STENCILBUFFER : 0u);
    kFormat.dwRGBBitCount = uiDepth;
    // In DirectDraw's pixel format the stencil depth shares its storage with the red mask, just as
    // the z depth shares the bit count.
    kFormat.dwRBitMask = uiStencil;
    return kFormat;
}

inline NiDD7::PixelFormat FakeRGBFormat(unsigned int uiBits, std::uint32_t uiR, std::uint32_t uiG, std::uint32_t uiB,
                                        std::uint32_t uiA)
{
    NiDD7::PixelFormat kFormat = {};
    kFormat.dwSize = 32;
    // The alpha flag follows the mask: 565 with mask 0 has no alpha, while 4444 with 0xF000 does.
    kFormat.dwFlags = NiDD7::PF_RGB | (uiA ? NiDD7::PF_ALPHAPIXELS : 0u);
    kFormat.dwRGBBitCount = uiBits;
    kFormat.dwRBitMask = uiR;
    kFormat.dwGBitMask = uiG;
    kFormat.dwBBitMask = uiB;
    kFormat.dwRGBAlphaBitMask = uiA;
    return kFormat;
}

// A machine with one primary driver offering a hardware device (with or without transform and
// lighting) and the software rasteriser; z formats 16, 24 and 24+8 stencil; texture formats
// 565, 4444 and 8888.
struct FakeDX7Scope
{
    explicit FakeDX7Scope(bool bTnL = false)
        : m_kSystem(m_kWorld)
    {
        FakeDriver7 kDriver;
        kDriver.m_kDescription = "Test Display";
        kDriver.m_kDevices.push_back({"Test HAL", FakeHardwareCaps(bTnL)});
        NiDD7::DeviceDesc kSoftware = FakeHardwareCaps(false);
        // Replaces the capability bits, so the hardware rasterisation flag is gone and this entry
        // stands for the software device.
        kSoftware.dwDevCaps = NiDD7::DEVCAPS_TEXTUREVIDEOMEMORY;
        kDriver.m_kDevices.push_back({"Test RGB", kSoftware});
        kDriver.m_kModes = {FakeMode(640, 480, 16), FakeMode(640, 480, 32), FakeMode(800, 600, 24)};
        // The list stores a copy, so the driver has to be complete by now; later changes go
        // through m_kDrivers.
        m_kSystem.m_kDrivers.push_back(kDriver);
        m_kWorld.m_kZFormats = {FakeZFormat(16, 0), FakeZFormat(24, 0), FakeZFormat(32, 8)};
        m_kWorld.m_kTextureFormats = {FakeRGBFormat(16, 0xF800, 0x7E0, 0x1F, 0),
                                      FakeRGBFormat(16, 0xF00, 0xF0, 0xF, 0xF000),
                                      FakeRGBFormat(32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000)};
        m_kWorld.m_kDeviceCaps = FakeHardwareCaps(bTnL);
        // The device list is freed before the fake system is installed, so that entries gathered
        // from another system do not carry over.
        NiDX7DeviceList::Free();
        NiDX7Platform::Use(&m_kSystem);
    }
    ~FakeDX7Scope()
    {
        // Undone while the fake system is still alive: the list goes first, then the platform lets
        // go of m_kSystem before that member is destroyed.
        NiDX7DeviceList::Free();
        NiDX7Platform::Use(nullptr);
    }

    // Must stay declared before m_kSystem, which holds a reference to it: members are built in
    // this order and destroyed in reverse, so the world outlives the system.
    FakeDX7World m_kWorld;
    FakeSystem7 m_kSystem;
};
