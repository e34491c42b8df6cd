// A recording stand-in for Direct3D 8 behind the renderer's device face: a Direct3D object
// with configurable adapters, modes, formats and device kinds, and a device whose state calls
// are logged as text lines ("SetRenderState 7 1") and whose surfaces are plain memory.
#pragma once

#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8Platform.h"

#include <array>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Adds reference counting to whichever device interface is passed as Face. An object starts with
// one reference owned by its creator and deletes itself when the last is released, so these
// objects must be made with new. The count is a plain integer, meant for use from one thread.
template <class Face>
class FakeCounted : public Face
{
public:
    unsigned int AddRef() override { return ++m_uiRefs; }
    unsigned int Release() override
    {
        // The count is copied first because the member is gone once the object has deleted itself.
        unsigned int uiRefs = --m_uiRefs;
        if (uiRefs == 0)
            delete this;
        return uiRefs;
    }
    unsigned int m_uiRefs = 1;
};

// A surface backed by a byte vector. Locking hands out a pointer into that vector, so what the
// renderer writes can be read back with Pixel.
class FakeSurface : public FakeCounted<NiDX8Surface>
{
public:
    FakeSurface(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiFormat,
                unsigned int uiBytesPerPixel)
        : m_uiWidth(uiWidth)
        , m_uiHeight(uiHeight)
        , m_uiFormat(uiFormat)
        , m_uiPitch(uiWidth * uiBytesPerPixel + 8) // a pitch wider than the row, as devices have
        , m_uiBytesPerPixel(uiBytesPerPixel)
        , m_kBytes(m_uiPitch * uiHeight, 0)
    {
    }

    NiD3D::Result GetDesc(NiD3D::SurfaceDesc& kDesc) override
    {
        // Only format, width and height are filled in; the remaining fields read as zero.
        std::memset(&kDesc, 0, sizeof(kDesc));
        kDesc.Format = m_uiFormat;
        kDesc.Width = m_uiWidth;
        kDesc.Height = m_uiHeight;
        return 0;
    }
    NiD3D::Result LockRect(NiD3D::LockedRect& kLocked, const NiD3D::Rect* pkRect,
                           unsigned int uiFlags) override
    {
        // A second lock before UnlockRect is refused, which exposes code that forgets to unlock.
        // The output structure is left untouched on failure.
        if (m_bFailLock || m_bLocked)
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        m_bLocked = true;
        m_uiLockFlags = uiFlags;
        unsigned int uiOffset = 0;
        // The pointer is moved to the rectangle's top left corner. With a pitch of 264 and 4 bytes
        // per pixel, top 2 and left 4 give 2 * 264 + 16 = 544. The right and bottom edges are not
        // looked at.
        if (pkRect)
            uiOffset = static_cast<unsigned int>(pkRect->top) * m_uiPitch +
                       static_cast<unsigned int>(pkRect->left) * m_uiBytesPerPixel;
        kLocked.Pitch = static_cast<int>(m_uiPitch);
        kLocked.pBits = m_kBytes.data() + uiOffset;
        return 0;
    }
    NiD3D::Result UnlockRect() override
    {
        // Unlocking a surface that is not locked succeeds, unlike FakeBuffer::Unlock.
        m_bLocked = false;
        return 0;
    }

    // Gives the pixel's first byte without a lock and without a range check, for tests that read
    // or change the contents directly. Rows are stepped by pitch, not by width.
    unsigned char* Pixel(unsigned int uiX, unsigned int uiY)
    {
        return &m_kBytes[uiY * m_uiPitch + uiX * m_uiBytesPerPixel];
    }

    unsigned int m_uiWidth;
    unsigned int m_uiHeight;
    unsigned int m_uiFormat;
    // Has to stay declared before m_kBytes: members are initialised in this order, and the
    // vector's size is computed from the pitch. 64 pixels of 4 bytes give a pitch of 264.
    unsigned int m_uiPitch;
    unsigned int m_uiBytesPerPixel;
    std::vector<unsigned char> m_kBytes;
    // Set by a test to make every later LockRect fail.
    bool m_bFailLock = false;
    bool m_bLocked = false;
    // The flags of the last lock that succeeded.
    unsigned int m_uiLockFlags = 0;
};

// A mip chain of separate surfaces. The texture owns one reference to each level, and a level that
// someone else still holds outlives it.
class FakeTexture : public FakeCounted<NiDX8DeviceTexture>
{
public:
    FakeTexture(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels, unsigned int uiFormat)
    {
        for (unsigned int i = 0; i < uiLevels; ++i)
        {
            // Levels use 4 bytes per pixel whatever the format is. The level count is taken
            // literally, so 0 would make a texture without any surface.
            m_kLevels.push_back(new FakeSurface(uiWidth, uiHeight, uiFormat, 4));
            // Each side is halved down to 1 on its own: 8 x 4 is followed by 4 x 2, 2 x 1 and 1 x
            // 1.
            uiWidth = uiWidth > 1 ? uiWidth / 2 : 1;
            uiHeight = uiHeight > 1 ? uiHeight / 2 : 1;
        }
    }
    ~FakeTexture() override
    {
        for (FakeSurface* pkLevel : m_kLevels)
            pkLevel->Release();
    }
    unsigned int GetLevelCount() override { return static_cast<unsigned int>(m_kLevels.size()); }
    NiD3D::Result GetSurfaceLevel(unsigned int uiLevel, NiDX8Surface*& pkSurface) override
    {
        if (uiLevel >= m_kLevels.size())
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        pkSurface = m_kLevels[uiLevel];
        // The caller receives a reference of its own and has to release it.
        pkSurface->AddRef();
        return 0;
    }
    NiD3D::Result GetCubeMapSurface(unsigned int, unsigned int, NiDX8Surface*&) override
    {
        // Only a cube texture has faces, so a plain texture refuses this call, just as
        // FakeCubeTexture refuses GetSurfaceLevel.
        return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
    }
    std::vector<FakeSurface*> m_kLevels;
};

// Six plain textures, one per face, so that level sizes, ownership and range checks are left to
// FakeTexture.
class FakeCubeTexture : public FakeCounted<NiDX8DeviceTexture>
{
public:
    FakeCubeTexture(unsigned int uiEdge, unsigned int uiLevels, unsigned int uiFormat)
    {
        for (FakeTexture*& pkFace : m_apkFaces)
            pkFace = new FakeTexture(uiEdge, uiEdge, uiLevels, uiFormat);
    }
    ~FakeCubeTexture() override
    {
        for (FakeTexture* pkFace : m_apkFaces)
            pkFace->Release();
    }
    // All faces are made with the same level count, so the first can answer for the six.
    unsigned int GetLevelCount() override { return m_apkFaces[0]->GetLevelCount(); }
    NiD3D::Result GetSurfaceLevel(unsigned int, NiDX8Surface*&) override
    {
        return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
    }
    NiD3D::Result GetCubeMapSurface(unsigned int uiFace, unsigned int uiLevel,
                                    NiDX8Surface*& pkSurface) override
    {
        // The test for a negative value comes first, so that -1, meaning no refusing face, is not
        // converted to unsigned and compared. Levels out of range are turned down by the face
        // itself.
        if (uiFace >= NiD3D::CUBEMAP_FACE_COUNT || (m_iFailFace >= 0 && uiFace == unsigned(m_iFailFace)))
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        return m_apkFaces[uiFace]->GetSurfaceLevel(uiLevel, pkSurface);
    }
    // For tests: the pointer is borrowed without a new reference, and neither the refusing face
    // nor the ranges are checked.
    FakeSurface* Surface(unsigned int uiFace, unsigned int uiLevel)
    {
        return m_apkFaces[uiFace]->m_kLevels[uiLevel];
    }
    FakeTexture* m_apkFaces[NiD3D::CUBEMAP_FACE_COUNT];
    int m_iFailFace = -1;
};
// A vertex or index buffer of plain memory; the device keeps one reference to every buffer it
// made so that tests can read a buffer after the renderer let it go (refs 1 = only the device).
template <class Face, class Desc>
class FakeBuffer : public FakeCounted<Face>
{
public:
    // The buffer's size comes from the description, so Desc needs a Size field. The contents start
    // as zeros.
    FakeBuffer(unsigned int uiId, const Desc& kDesc)
        : m_uiId(uiId)
        , m_kDesc(kDesc)
        , m_kBytes(kDesc.Size, 0)
    {
    }
    NiD3D::Result GetDesc(Desc& kDesc) override
    {
        kDesc = m_kDesc;
        return 0;
    }
    NiD3D::Result Lock(unsigned int uiOffset, unsigned int uiSize, void*& pvData,
                       unsigned int uiFlags) override
    {
        // A lock may reach exactly to the end of the buffer but not beyond it. A size of 0 passes
        // and is recorded as 0.
        if (m_bFailLock || m_bLocked || uiOffset + uiSize > m_kBytes.size())
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        m_bLocked = true;
        // Only locks that succeed are recorded, so the list shows which ranges were opened and
        // with what flags.
        m_kLocks.push_back({uiOffset, uiSize, uiFlags});
        pvData = m_kBytes.data() + uiOffset;
        return 0;
    }
    NiD3D::Result Unlock() override
    {
        // Unlocking without a lock is an error here, so unbalanced pairs become visible.
        if (!m_bLocked)
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        m_bLocked = false;
        return 0;
    }
    template <class T>
    T At(unsigned int uiOffset) const
    {
        // Copied with memcpy because the offset need not be aligned for T. T must be trivially
        // copyable, and the caller has to keep offset plus size inside the buffer.
        T kValue;
        std::memcpy(&kValue, m_kBytes.data() + uiOffset, sizeof(T));
        return kValue;
    }
    struct LockCall
    {
        unsigned int m_uiOffset, m_uiSize, m_uiFlags;
    };
    // The buffer's position in the device's vector, which appears in the log as "vb0" or "ib0".
    unsigned int m_uiId;
    Desc m_kDesc;
    std::vector<unsigned char> m_kBytes;
    std::vector<LockCall> m_kLocks;
    bool m_bFailLock = false;
    bool m_bLocked = false;
};
typedef FakeBuffer<NiDX8VertexBuffer, NiD3D::VertexBufferDesc> FakeVertexBuffer;
typedef FakeBuffer<NiDX8IndexBuffer, NiD3D::IndexBufferDesc> FakeIndexBuffer;

// Logs most calls as text, hands out memory-backed resources, and can be told through its public
// flags to refuse them. It draws nothing: clears, copies and draw calls leave the surfaces
// unchanged. Tests compare log lines, look into the resources, or read the last state kept in the
// members.
class FakeDevice : public FakeCounted<NiDX8Device>
{
public:
    // Back buffers take 2 bytes per pixel for R5G6B5 and 4 for other formats. A depth format of 0
    // means no depth surface at all.
    FakeDevice(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiFormat, unsigned int uiDepthFormat)
        : m_pkBack(new FakeSurface(uiWidth, uiHeight, uiFormat, uiFormat == NiD3D::FMT_R5G6B5 ? 2 : 4))
        , m_pkDepth(uiDepthFormat ? new FakeSurface(uiWidth, uiHeight, uiDepthFormat, 4) : nullptr)
    {
    }
    // Gives up the device's own references. Buffers still held elsewhere live on, and m_pkLastCube
    // is not released because the device does not own it.
    ~FakeDevice() override
    {
        m_pkBack->Release();
        if (m_pkDepth)
            m_pkDepth->Release();
        for (FakeVertexBuffer* pkBuffer : m_kVertexBuffers)
            pkBuffer->Release();
        for (FakeIndexBuffer* pkBuffer : m_kIndexBuffers)
            pkBuffer->Release();
    }

    void Log(const std::string& kLine) { m_kLog.push_back(kLine); }
    static std::string Num(unsigned int uiValue) { return std::to_string(uiValue); }
    // The lines of the log that begin with the text.
    std::vector<std::string> Lines(const std::string& kPrefix) const
    {
        std::vector<std::string> kFound;
        for (const std::string& kLine : m_kLog)
        {
            // This is a plain prefix test, so "SetTexture" also finds the "SetTextureStageState"
            // lines. A trailing space in the prefix keeps them apart.
            if (kLine.compare(0, kPrefix.size(), kPrefix) == 0)
                kFound.push_back(kLine);
        }
        return kFound;
    }

    NiD3D::Result TestCooperativeLevel() override
    {
        Log("TestCooperativeLevel");
        // The results queued by the test are handed out one per call, oldest first. Once they are
        // used up, the device reports success.
        if (m_kCooperative.empty())
            return 0;
        NiD3D::Result hr = m_kCooperative.front();
        m_kCooperative.erase(m_kCooperative.begin());
        return hr;
    }
    // Ignores the parameters and keeps its surfaces as they are; only the log and the result
    // chosen by the test matter.
    NiD3D::Result Reset(NiD3D::PresentParameters&) override
    {
        Log("Reset");
        return m_hrReset;
    }
    NiD3D::Result Present() override
    {
        Log("Present");
        return 0;
    }
    NiD3D::Result BeginScene() override
    {
        Log("BeginScene");
        return 0;
    }
    NiD3D::Result EndScene() override
    {
        Log("EndScene");
        return 0;
    }
    NiD3D::Result Clear(unsigned int uiCount, const NiD3D::Rect* pkRects, unsigned int uiFlags,
                        unsigned int uiColor, float, unsigned int) override
    {
        // The line holds flags and colour, then one bracket per rectangle as left, top, right,
        // bottom. Depth and stencil values are not logged.
        std::string kLine = "Clear " + Num(uiFlags) + " " + Num(uiColor);
        for (unsigned int i = 0; i < uiCount; ++i)
            kLine += " [" + std::to_string(pkRects[i].left) + "," + std::to_string(pkRects[i].top) + "," +
                     std::to_string(pkRects[i].right) + "," + std::to_string(pkRects[i].bottom) + "]";
        Log(kLine);
        return 0;
    }
    NiD3D::Result SetViewport(const NiD3D::Viewport& kViewport) override
    {
        Log("SetViewport " + Num(kViewport.X) + " " + Num(kViewport.Y) + " " + Num(kViewport.Width) + " " +
            Num(kViewport.Height));
        return 0;
    }
    NiD3D::Result SetTransform(unsigned int uiType, const float afMatrix[16]) override
    {
        Log("SetTransform " + Num(uiType));
        // View goes to slot 0 and every other type to slot 1, where the latest one replaces the
        // one before. The map keeps a matrix for each type.
        std::memcpy(m_aafTransforms[uiType == NiD3D::TS_VIEW ? 0 : 1], afMatrix, sizeof(float) * 16);
        std::memcpy(m_kTransforms[uiType].data(), afMatrix, sizeof(float) * 16);
        return 0;
    }
    NiD3D::Result GetRenderTarget(NiDX8Surface*& pkSurface) override
    {
        // This hands out the back buffer even after SetRenderTarget, which only writes to the log.
        // The added reference belongs to the caller.
        pkSurface = m_pkBack;
        m_pkBack->AddRef();
        return 0;
    }
    NiD3D::Result GetDepthStencilSurface(NiDX8Surface*& pkSurface) override
    {
        // Without a depth surface the output becomes null and the call fails, so the caller must
        // be ready for both.
        pkSurface = m_pkDepth;
        if (!m_pkDepth)
            return NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
        m_pkDepth->AddRef();
        return 0;
    }
    NiD3D::Result SetRenderTarget(NiDX8Surface* pkColor, NiDX8Surface*) override
    {
        // Any surface other than the back buffer is logged as "texture". The depth surface passed
        // along does not appear.
        Log(std::string("SetRenderTarget ") +
            (pkColor == m_pkBack ? "back" : (pkColor ? "texture" : "none")));
        return 0;
    }
    NiD3D::Result CreateImageSurface(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiFormat,
                                     NiDX8Surface*& pkSurface) override
    {
        Log("CreateImageSurface " + Num(uiWidth) + " " + Num(uiHeight) + " " + Num(uiFormat));
        // The only reference goes to the caller; the device does not keep track of this surface.
        pkSurface = new FakeSurface(uiWidth, uiHeight, uiFormat, uiFormat == NiD3D::FMT_R5G6B5 ? 2 : 4);
        return 0;
    }
    NiD3D::Result CopyRects(NiDX8Surface*, const NiD3D::Rect* pkRects, unsigned int, NiDX8Surface*,
                            const NiD3D::Point* pkPoints) override
    {
        // Logs the first rectangle and point only, so both pointers must be valid. No pixels are
        // copied.
        Log("CopyRects [" + std::to_string(pkRects->left) + "," + std::to_string(pkRects->top) + "," +
            std::to_string(pkRects->right) + "," + std::to_string(pkRects->bottom) + "] at " +
            std::to_string(pkPoints->x) + "," + std::to_string(pkPoints->y));
        return 0;
    }
    NiD3D::Result SetRenderState(unsigned int uiState, unsigned int uiValue) override
    {
        // Repeated values are logged as well, so a test can tell whether a state was sent again.
        Log("SetRenderState " + Num(uiState) + " " + Num(uiValue));
        return 0;
    }
    NiD3D::Result SetTextureStageState(unsigned int uiStage, unsigned int uiType,
                                       unsigned int uiValue) override
    {
        Log("SetTextureStageState " + Num(uiStage) + " " + Num(uiType) + " " + Num(uiValue));
        return 0;
    }
    NiD3D::Result SetTexture(unsigned int uiStage, NiDX8DeviceTexture* pkTexture) override
    {
        Log("SetTexture " + Num(uiStage) + (pkTexture ? " texture" : " none"));
        return 0;
    }
    NiD3D::Result SetPixelShader(unsigned int uiHandle) override
    {
        Log("SetPixelShader " + Num(uiHandle));
        return 0;
    }
    NiD3D::Result SetVertexShader(unsigned int uiHandle) override
    {
        Log("SetVertexShader " + Num(uiHandle));
        return 0;
    }
    // Handles count up from 1001 (odd, as a device's are); "function" marks a shader with one.
    NiD3D::Result CreateVertexShader(const unsigned int* puiDeclaration, const unsigned int* puiFunction,
                                     unsigned int& uiHandle, unsigned int uiUsage) override
    {
        Log(std::string("CreateVertexShader ") + (puiDeclaration ? "declaration" : "none") +
            (puiFunction ? " function " : " none ") + Num(uiUsage));
        if (m_bFailShaders)
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        // Handles run 1001, 1003, 1005. A refused creation leaves uiHandle untouched and uses up
        // no number.
        uiHandle = m_uiNextShader;
        m_uiNextShader += 2;
        return 0;
    }
    NiD3D::Result DeleteVertexShader(unsigned int uiHandle) override
    {
        Log("DeleteVertexShader " + Num(uiHandle));
        return 0;
    }
    NiD3D::Result SetMaterial(const NiD3D::Material& kMaterial) override
    {
        Log("SetMaterial");
        m_kMaterial = kMaterial;
        return 0;
    }
    NiD3D::Result SetLight(unsigned int uiIndex, const NiD3D::Light& kLight) override
    {
        Log("SetLight " + Num(uiIndex));
        // Lights are added in the order of the calls, not placed by index, so setting one index
        // twice leaves two entries.
        m_kLights.push_back(kLight);
        return 0;
    }
    NiD3D::Result LightEnable(unsigned int uiIndex, bool bEnable) override
    {
        Log("LightEnable " + Num(uiIndex) + (bEnable ? " 1" : " 0"));
        return 0;
    }
    // Neither this call nor ClearIndices is logged, so a test cannot look for them in the log.
    NiD3D::Result ClearStreamSource(unsigned int) override { return 0; }
    NiD3D::Result ClearIndices() override { return 0; }
    NiD3D::Result CreateTexture(unsigned int uiWidth, unsigned int uiHeight, unsigned int uiLevels,
                                unsigned int uiUsage, unsigned int uiFormat, unsigned int uiPool,
                                NiDX8DeviceTexture*& pkTexture) override
    {
        // Logged before the refusal, so failed attempts can be found in the log too.
        Log("CreateTexture " + Num(uiWidth) + " " + Num(uiHeight) + " " + Num(uiLevels) + " " + Num(uiUsage) +
            " " + Num(uiFormat) + " " + Num(uiPool));
        if (m_bFailTextures)
            return NiD3D::Code(NiD3D::E_OUTOFMEMORY_CODE);
        pkTexture = new FakeTexture(uiWidth, uiHeight, uiLevels, uiFormat);
        return 0;
    }
    NiD3D::Result CreateCubeTexture(unsigned int uiEdge, unsigned int uiLevels, unsigned int uiUsage,
                                    unsigned int uiFormat, unsigned int uiPool,
                                    NiDX8DeviceTexture*& pkTexture) override
    {
        Log("CreateCubeTexture " + Num(uiEdge) + " " + Num(uiLevels) + " " + Num(uiUsage) + " " +
            Num(uiFormat) + " " + Num(uiPool));
        if (m_bFailTextures)
            return NiD3D::Code(NiD3D::E_OUTOFMEMORY_CODE);
        m_pkLastCube = new FakeCubeTexture(uiEdge, uiLevels, uiFormat);
        // Copied when the cube is made: changing m_iFailCubeFace later affects only cubes created
        // afterwards.
        m_pkLastCube->m_iFailFace = m_iFailCubeFace;
        pkTexture = m_pkLastCube;
        return 0;
    }
    NiD3D::Result CreateDepthStencilSurface(unsigned int uiWidth, unsigned int uiHeight,
                                            unsigned int uiFormat, unsigned int,
                                            NiDX8Surface*& pkSurface) override
    {
        // Only the format is logged, and that is enough to count how many depth surfaces were
        // made.
        Log("CreateDepthStencilSurface " + Num(uiFormat));
        pkSurface = new FakeSurface(uiWidth, uiHeight, uiFormat, 4);
        return 0;
    }
    NiD3D::Result CreateVertexBuffer(unsigned int uiLength, unsigned int uiUsage, unsigned int uiFVF,
                                     unsigned int uiPool, NiDX8VertexBuffer*& pkBuffer) override
    {
        // The id is the position the buffer is about to take in the vector. A refused creation
        // adds nothing, so the next buffer gets the same id.
        const unsigned int uiId = static_cast<unsigned int>(m_kVertexBuffers.size());
        Log("CreateVertexBuffer " + Num(uiLength) + " " + Num(uiUsage) + " " + Num(uiFVF) + " " +
            Num(uiPool));
        if (m_bFailBuffers)
            return NiD3D::Code(NiD3D::E_OUTOFMEMORY_CODE);
        FakeVertexBuffer* pkFake = new FakeVertexBuffer(
            uiId, NiD3D::VertexBufferDesc{NiD3D::FMT_VERTEXDATA, NiD3D::RTYPE_VERTEXBUFFER, uiUsage, uiPool,
                                          uiLength, uiFVF});
        // The buffer now has two references, one for the caller and one for the device. When the
        // caller lets go the count falls to 1, and the buffer no longer counts as live.
        pkFake->AddRef();
        m_kVertexBuffers.push_back(pkFake);
        pkBuffer = pkFake;
        return 0;
    }
    NiD3D::Result CreateIndexBuffer(unsigned int uiLength, unsigned int uiUsage, unsigned int uiFormat,
                                    unsigned int uiPool, NiDX8IndexBuffer*& pkBuffer) override
    {
        const unsigned int uiId = static_cast<unsigned int>(m_kIndexBuffers.size());
        Log("CreateIndexBuffer " + Num(uiLength) + " " + Num(uiUsage) + " " + Num(uiFormat) + " " +
            Num(uiPool));
        if (m_bFailBuffers)
            return NiD3D::Code(NiD3D::E_OUTOFMEMORY_CODE);
        FakeIndexBuffer* pkFake = new FakeIndexBuffer(
            uiId, NiD3D::IndexBufferDesc{uiFormat, NiD3D::RTYPE_INDEXBUFFER, uiUsage, uiPool, uiLength});
        // The same two references as for a vertex buffer, which LiveIndexBuffers relies on.
        pkFake->AddRef();
        m_kIndexBuffers.push_back(pkFake);
        pkBuffer = pkFake;
        return 0;
    }
    NiD3D::Result SetStreamSource(unsigned int uiStream, NiDX8VertexBuffer* pkBuffer,
                                  unsigned int uiStride) override
    {
        // The cast holds because buffers given to this device must have been made by it. A null
        // buffer is logged as "vb-".
        Log("SetStreamSource " + Num(uiStream) + " vb" +
            (pkBuffer ? Num(static_cast<FakeVertexBuffer*>(pkBuffer)->m_uiId) : std::string("-")) + " " +
            Num(uiStride));
        return 0;
    }
    NiD3D::Result SetIndices(NiDX8IndexBuffer* pkBuffer, unsigned int uiBaseVertex) override
    {
        Log("SetIndices ib" +
            (pkBuffer ? Num(static_cast<FakeIndexBuffer*>(pkBuffer)->m_uiId) : std::string("-")) + " " +
            Num(uiBaseVertex));
        return 0;
    }
    NiD3D::Result DrawPrimitive(unsigned int uiType, unsigned int uiStartVertex,
                                unsigned int uiPrimitives) override
    {
        // The numbers are primitive type, first vertex and primitive count.
        Log("DrawPrimitive " + Num(uiType) + " " + Num(uiStartVertex) + " " + Num(uiPrimitives));
        return 0;
    }
    NiD3D::Result DrawIndexedPrimitive(unsigned int uiType, unsigned int uiMinIndex, unsigned int uiVertices,
                                       unsigned int uiStartIndex, unsigned int uiPrimitives) override
    {
        Log("DrawIndexedPrimitive " + Num(uiType) + " " + Num(uiMinIndex) + " " + Num(uiVertices) + " " +
            Num(uiStartIndex) + " " + Num(uiPrimitives));
        return 0;
    }
    // The buffers still held by someone besides this device.
    unsigned int LiveVertexBuffers() const
    {
        unsigned int uiLive = 0;
        for (const FakeVertexBuffer* pkBuffer : m_kVertexBuffers)
            uiLive += pkBuffer->m_uiRefs > 1 ? 1 : 0;
        return uiLive;
    }
    unsigned int LiveIndexBuffers() const
    {
        unsigned int uiLive = 0;
        for (const FakeIndexBuffer* pkBuffer : m_kIndexBuffers)
            uiLive += pkBuffer->m_uiRefs > 1 ? 1 : 0;
        return uiLive;
    }

    // The device owns a reference to both surfaces; the depth surface is null if none was asked
    // for.
    FakeSurface* m_pkBack;
    FakeSurface* m_pkDepth;
    // Grows for the life of the device. Tests clear it to look only at the calls made after a
    // certain point.
    std::vector<std::string> m_kLog;
    std::vector<NiD3D::Result> m_kCooperative;
    NiD3D::Result m_hrReset = 0;
    bool m_bFailTextures = false;
    // The last cube texture made (not owned) and a face whose surfaces the next ones refuse.
    FakeCubeTexture* m_pkLastCube = nullptr;
    int m_iFailCubeFace = -1;
    // Refuses vertex and index buffers alike.
    bool m_bFailBuffers = false;
    bool m_bFailShaders = false;
    unsigned int m_uiNextShader = 1001;
    std::vector<FakeVertexBuffer*> m_kVertexBuffers;
    std::vector<FakeIndexBuffer*> m_kIndexBuffers;
    NiD3D::Material m_kMaterial = {};
    std::vector<NiD3D::Light> m_kLights;
    float m_aafTransforms[2][16] = {};
    // The last matrix of every transform kind.
    std::map<unsigned int, std::array<float, 16>> m_kTransforms;
};

// One adapter with one HAL device, and a reference device when a test turns it on. Its public
// members describe what the machine offers; they should be changed before the renderer is created,
// since it is during creation that the renderer asks.
class FakeDirect3D : public FakeCounted<NiDX8Direct3D>
{
public:
    FakeDirect3D()
    {
        // All capabilities start at zero, so a feature not named below counts as missing until a
        // test adds its bit.
        std::memset(&m_kHalCaps, 0, sizeof(m_kHalCaps));
        m_kHalCaps.DeviceType = NiD3D::DEVTYPE_HAL;
        m_kHalCaps.Caps2 = NiD3D::CAPS2_CANRENDERWINDOWED;
        m_kHalCaps.PresentationIntervals = NiD3D::PRESENT_INTERVAL_ONE | NiD3D::PRESENT_INTERVAL_IMMEDIATE;
        m_kHalCaps.MaxTextureBlendStages = 8;
        m_kHalCaps.MaxSimultaneousTextures = 8;
        m_kHalCaps.MaxVertexBlendMatrices = 4;
        m_kModes = {{640, 480, 60, NiD3D::FMT_X8R8G8B8},
                    {640, 480, 75, NiD3D::FMT_X8R8G8B8},
                    {640, 480, 60, NiD3D::FMT_R5G6B5},
                    {800, 600, 60, NiD3D::FMT_X8R8G8B8}};
        m_kDepthFormats = {NiD3D::FMT_D16, NiD3D::FMT_D24S8, NiD3D::FMT_D24X8};
        m_kTextureFormats = {NiD3D::FMT_X1R5G5B5, NiD3D::FMT_R5G6B5,   NiD3D::FMT_X8R8G8B8,
                             NiD3D::FMT_A1R5G5B5, NiD3D::FMT_A4R4G4B4, NiD3D::FMT_A8R8G8B8,
                             NiD3D::FMT_DXT1,     NiD3D::FMT_DXT3,     NiD3D::FMT_DXT5};
    }
    ~FakeDirect3D() override
    {
        // Drops the reference to the newest device only; CreateDevice has already released the
        // earlier ones.
        if (m_pkLastDevice)
            m_pkLastDevice->Release();
    }

    unsigned int GetAdapterCount() override { return 1; }
    NiD3D::Result GetAdapterIdentifier(unsigned int uiAdapter, unsigned int,
                                       NiD3D::AdapterIdentifier& kIdentifier) override
    {
        if (uiAdapter != 0)
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        std::strcpy(kIdentifier.Description, "Fake Display Adapter");
        std::strcpy(kIdentifier.Driver, "fake.dll");
        return 0;
    }
    unsigned int GetAdapterModeCount(unsigned int) override
    {
        return static_cast<unsigned int>(m_kModes.size());
    }
    NiD3D::Result EnumAdapterModes(unsigned int, unsigned int uiMode, NiD3D::DisplayMode& kMode) override
    {
        if (uiMode >= m_kModes.size())
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        kMode = m_kModes[uiMode];
        return 0;
    }
    NiD3D::Result GetAdapterDisplayMode(unsigned int, NiD3D::DisplayMode& kMode) override
    {
        // The desktop is a fixed 1024 x 768 at 60 Hz; only its format can be changed by a test.
        kMode = {1024, 768, 60, m_uiDesktopFormat};
        return 0;
    }
    NiD3D::Result CheckDeviceType(unsigned int, unsigned int uiType, unsigned int, unsigned int,
                                  bool) override
    {
        // The HAL type is accepted with any formats, windowed or not, because the other arguments
        // are ignored.
        return (uiType == NiD3D::DEVTYPE_HAL || (uiType == NiD3D::DEVTYPE_REF && m_bHasReference))
                   ? 0
                   : NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
    }
    NiD3D::Result CheckDeviceFormat(unsigned int, unsigned int, unsigned int, unsigned int uiUsage,
                                    unsigned int uiResource, unsigned int uiFormat) override
    {
        // The order of these questions matters. Depth usage is answered first, then plain
        // surfaces, then render targets, and what remains counts as a texture. A surface asked for
        // as a render target is therefore answered by the second test and does not reach
        // m_kTargetFormats.
        if (uiUsage == NiD3D::USAGE_DEPTHSTENCIL)
            return m_kDepthFormats.count(uiFormat) ? 0 : NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
        if (uiResource == NiD3D::RTYPE_SURFACE)
            return (uiFormat == NiD3D::FMT_X8R8G8B8 || uiFormat == NiD3D::FMT_R5G6B5)
                       ? 0
                       : NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
        if (uiUsage == NiD3D::USAGE_RENDERTARGET)
            return m_kTargetFormats.count(uiFormat) ? 0 : NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
        return m_kTextureFormats.count(uiFormat) ? 0 : NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
    }
    NiD3D::Result CheckDepthStencilMatch(unsigned int, unsigned int, unsigned int, unsigned int,
                                         unsigned int) override
    {
        return 0;
    }
    NiD3D::Result CheckDeviceMultiSampleType(unsigned int, unsigned int, unsigned int, bool,
                                             unsigned int) override
    {
        return m_bMultisample ? 0 : NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
    }
    NiD3D::Result GetDeviceCaps(unsigned int, unsigned int uiType, NiD3D::Caps& kCaps) override
    {
        if (uiType == NiD3D::DEVTYPE_HAL)
        {
            kCaps = m_kHalCaps;
            return 0;
        }
        if (uiType == NiD3D::DEVTYPE_REF && m_bHasReference)
        {
            // The reference device reports the HAL's capabilities with only the type changed, so
            // edits to m_kHalCaps apply to both.
            kCaps = m_kHalCaps;
            kCaps.DeviceType = NiD3D::DEVTYPE_REF;
            return 0;
        }
        return NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
    }
    NiD3D::Result CreateDevice(unsigned int, unsigned int uiType, void*, unsigned int uiBehaviour,
                               NiD3D::PresentParameters& kParams, NiDX8Device*& pkDevice) override
    {
        // Attempts and parameters are recorded before any refusal, so a test can follow the whole
        // series of tries. The parameters are copied as asked for, before the back buffer count
        // may be changed below.
        m_kAttempts.push_back({uiType, uiBehaviour});
        m_kLastParams = kParams;
        // The multithreading flag is masked out before the lookup, so one entry refuses a
        // behaviour with or without it. An entry that contains the flag itself would not match
        // anything.
        if (m_kRefusedBehaviours.count(uiBehaviour & ~NiD3D::CREATE_MULTITHREADED) ||
            (uiType == NiD3D::DEVTYPE_REF && !m_bReferenceCreates))
            return NiD3D::Code(NiD3D::ERR_NOTAVAILABLE);
        // Too many back buffers fail the call, but the allowed count is written back for another
        // try: asking for 4 returns an error with 3 in kParams.
        if (kParams.BackBufferCount > m_uiMaxBackBuffers)
        {
            kParams.BackBufferCount = m_uiMaxBackBuffers;
            return NiD3D::Code(NiD3D::ERR_INVALIDCALL);
        }
        // A size of 0 means the size of the window, 320 x 240 unless a test changes it.
        const unsigned int uiWidth = kParams.BackBufferWidth ? kParams.BackBufferWidth : m_uiWindowWidth;
        const unsigned int uiHeight = kParams.BackBufferHeight ? kParams.BackBufferHeight : m_uiWindowHeight;
        FakeDevice* pkFake =
            new FakeDevice(uiWidth, uiHeight, kParams.BackBufferFormat,
                           kParams.EnableAutoDepthStencil ? kParams.AutoDepthStencilFormat : 0);
        // Only the newest device is kept. An earlier one lives on only if somebody else still
        // holds it.
        if (m_pkLastDevice)
            m_pkLastDevice->Release();
        m_pkLastDevice = pkFake;
        // One reference stays in m_pkLastDevice and the other goes to the caller, so a test can
        // still read the log after the renderer has released the device.
        pkFake->AddRef();
        pkDevice = pkFake;
        return 0;
    }

    NiD3D::Caps m_kHalCaps;
    bool m_bHasReference = false;
    // Separate from m_bHasReference, so a reference device can be listed and still refuse to be
    // created.
    bool m_bReferenceCreates = false;
    bool m_bMultisample = false;
    unsigned int m_uiDesktopFormat = NiD3D::FMT_X8R8G8B8;
    unsigned int m_uiMaxBackBuffers = 3;
    unsigned int m_uiWindowWidth = 320;
    unsigned int m_uiWindowHeight = 240;
    std::vector<NiD3D::DisplayMode> m_kModes;
    std::set<unsigned int> m_kDepthFormats;
    std::set<unsigned int> m_kTextureFormats;
    std::set<unsigned int> m_kTargetFormats = {NiD3D::FMT_R5G6B5, NiD3D::FMT_X8R8G8B8, NiD3D::FMT_A8R8G8B8};
    std::set<unsigned int> m_kRefusedBehaviours;
    std::vector<std::pair<unsigned int, unsigned int>> m_kAttempts;
    NiD3D::PresentParameters m_kLastParams = {};
    FakeDevice* m_pkLastDevice = nullptr;
};

// Installs a fake Direct3D as the process-wide one for the life of the object.
class FakeDirect3DScope
{
public:
    FakeDirect3DScope()
    {
        // The fake has to exist before the opener is installed, because Open uses the pointer
        // without checking it.
        ms_pkCurrent = new FakeDirect3D();
        NiDX8Platform::UseOpener(&Open, &Close);
    }
    ~FakeDirect3DScope()
    {
        // The platform is closed while the fake functions are still installed. Only then are they
        // taken out and the scope's own reference dropped.
        NiDX8Platform::Close();
        NiDX8Platform::UseOpener(nullptr, nullptr);
        if (ms_pkCurrent)
            ms_pkCurrent->Release();
        ms_pkCurrent = nullptr;
    }
    FakeDirect3D& operator*() { return *ms_pkCurrent; }
    FakeDirect3D* operator->() { return ms_pkCurrent; }

private:
    static NiDX8Direct3D* Open()
    {
        // The opener's caller gets a reference of its own, apart from the one the scope gives up
        // at its end.
        ms_pkCurrent->AddRef();
        return ms_pkCurrent;
    }
    // Nothing was loaded by Open, so there is nothing to unload.
    static void Close() {}
    // Static because Open and Close are plain functions without an object to reach it through.
    // Only one scope may therefore exist at a time; a second would overwrite the pointer of the
    // first.
    static inline FakeDirect3D* ms_pkCurrent = nullptr;
};
