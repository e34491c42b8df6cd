/*
 * Makes 16-bit index buffers on the device and fills them with a caller's index list or with a
 * generated pattern of quads or line pairs. The three filling methods take the same path: test the
 * buffer at hand with Fits, make another through Create when it will not do, lock it, write and
 * unlock. PackBuffer hands its result over to the caller, while the two Resize methods keep theirs
 * in the manager and replace it when it no longer fits. The manager holds a reference on the
 * device from construction to destruction.
 */
#include "libs/engine/render/dx8/NiDX8IndexBufferManager.h"

#include "libs/engine/render/dx8/NiDX8Device.h"

#include <cstring>

using namespace NiD3D;

namespace
{
void DebugMessage(const char*)
{
    // The engine's debug-message hook writes nothing.
}

// Takes the pointer by reference and clears it, so a second call on the same pointer does nothing.
void Release(NiDX8IndexBuffer*& pkBuffer)
{
    if (pkBuffer)
        pkBuffer->Release();
    pkBuffer = nullptr;
}
} // namespace

NiDX8IndexBufferManager::NiDX8IndexBufferManager(NiDX8Device* pkDevice)
    : m_pkDevice(pkDevice)
    , m_pkPoints(nullptr)
    , m_uiPointBytes(0)
    , m_pkLines(nullptr)
    , m_uiLineBytes(0)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX8IndexBufferManager::~NiDX8IndexBufferManager()
{
    // The buffers go first, while the reference on their device is still held; the index binding
    // is then cleared before that reference is given up.
    ReleaseAll();
    if (m_pkDevice)
    {
        m_pkDevice->SetIndices(nullptr, 0);
        m_pkDevice->Release();
    }
}

void NiDX8IndexBufferManager::ReleaseAll()
{
    Release(m_pkPoints);
    Release(m_pkLines);
    m_uiPointBytes = 0;
    m_uiLineBytes = 0;
}

// A null buffer fails at the first test, so a kept pointer that was never filled may be passed.
// Usage and pool must match exactly, but a larger size is accepted, so a smaller request does not
// replace a kept buffer.
bool NiDX8IndexBufferManager::Fits(NiDX8IndexBuffer* pkBuffer, unsigned int uiBytes, unsigned int uiUsage,
                                   unsigned int uiPool) const
{
    IndexBufferDesc kDesc = {};
    return pkBuffer && Succeeded(pkBuffer->GetDesc(kDesc)) && kDesc.Format == FMT_INDEX16 &&
           kDesc.Type == RTYPE_INDEXBUFFER && kDesc.Usage == uiUsage && kDesc.Pool == uiPool &&
           kDesc.Size >= uiBytes;
}

NiDX8IndexBuffer* NiDX8IndexBufferManager::Create(unsigned int uiBytes, unsigned int uiUsage,
                                                  unsigned int uiPool, const char* pcFailure)
{
    NiDX8IndexBuffer* pkBuffer = nullptr;
    // A success code with a null buffer counts as a failure too. The device is not tested here,
    // because the callers have already done so.
    if (Failed(m_pkDevice->CreateIndexBuffer(uiBytes, uiUsage, FMT_INDEX16, uiPool, pkBuffer)) || !pkBuffer)
    {
        DebugMessage("NiDX8IndexBufferManager::CreateIndexBuffer FAILED");
        DebugMessage(pcFailure);
        return nullptr;
    }
    return pkBuffer;
}

NiDX8IndexBuffer* NiDX8IndexBufferManager::PackBuffer(const unsigned short* pusIndices, unsigned int uiCount,
                                                      NiDX8IndexBuffer* pkGiven, unsigned int& uiSize,
                                                      unsigned int uiPool, unsigned int uiUsage)
{
    if (!m_pkDevice || !pusIndices || uiCount == 0)
        return nullptr;
    // Two bytes per index: 300 indices take 600 bytes.
    const unsigned int uiBytes = uiCount * 2;
    NiDX8IndexBuffer* pkBuffer = pkGiven;
    if (!Fits(pkGiven, uiBytes, uiUsage, uiPool))
    {
        pkBuffer = Create(uiBytes, uiUsage, uiPool,
                          "NiDX8IndexBufferManager::PackBuffer> Failed to create index buffer\n");
        if (!pkBuffer)
            return nullptr;
        // uiSize changes only here; when the given buffer is reused it keeps the value the caller
        // passed in.
        uiSize = uiBytes;
    }
    void* pvData = nullptr;
    if (Failed(pkBuffer->Lock(0, uiBytes, pvData, 0)) || !pvData)
    {
        DebugMessage("NiDX8IndexBufferManager::PackBuffer> Failed to lock index buffer\n");
        pkBuffer->Unlock();
        // Only a buffer made in this call is released on failure; the given one still belongs to
        // the caller.
        if (pkBuffer != pkGiven)
            pkBuffer->Release();
        return nullptr;
    }
    std::memcpy(pvData, pusIndices, uiBytes);
    pkBuffer->Unlock();
    return pkBuffer;
}

NiDX8IndexBuffer* NiDX8IndexBufferManager::ResizeTempPointConnectivity(unsigned int uiQuads, bool bRefill,
                                                                       unsigned int uiUsage,
                                                                       unsigned int uiPool)
{
    if (!m_pkDevice || uiQuads == 0)
        return nullptr;
    // Six 2-byte indices per quad: 10 quads take 120 bytes.
    const unsigned int uiBytes = uiQuads * 12;
    if (Fits(m_pkPoints, uiBytes, uiUsage, uiPool))
    {
        // The indices of quad i do not depend on how many quads there are, so a larger buffer
        // filled earlier already begins with the list asked for.
        if (!bRefill)
            return m_pkPoints;
    }
    else
    {
        Release(m_pkPoints);
        m_uiPointBytes = 0;
        m_pkPoints =
            Create(uiBytes, uiUsage, uiPool,
                   "NiDX8IndexBufferManager::ResizeTempPointConnectivity> Failed to create index buffer\n");
        if (!m_pkPoints)
            return nullptr;
    }
    void* pvData = nullptr;
    if (Failed(m_pkPoints->Lock(0, uiBytes, pvData, 0)) || !pvData)
    {
        DebugMessage("NiDX8IndexBufferManager::PackBuffer> Failed to lock index buffer\n");
        Release(m_pkPoints);
        m_uiPointBytes = 0;
        return nullptr;
    }
    unsigned short* pusOut = static_cast<unsigned short*>(pvData);
    for (unsigned int i = 0; i < uiQuads; ++i)
    {
        // Quad 2 starts at vertex 8 and gets 8, 9, 10 and 8, 10, 11. The last quad that 16 bits
        // can address is 16383, ending at vertex 65535; after it the cast wraps to 0.
        const unsigned short usBase = static_cast<unsigned short>(4 * i);
        const unsigned short ausQuad[6] = {
            usBase, static_cast<unsigned short>(usBase + 1), static_cast<unsigned short>(usBase + 2),
            usBase, static_cast<unsigned short>(usBase + 2), static_cast<unsigned short>(usBase + 3)};
        std::memcpy(pusOut + 6 * i, ausQuad, sizeof(ausQuad));
    }
    m_pkPoints->Unlock();
    m_uiPointBytes = uiBytes;
    return m_pkPoints;
}

NiDX8IndexBuffer* NiDX8IndexBufferManager::ResizeTempLineConnectivity(unsigned int uiVertices,
                                                                      const unsigned char* pucFlags,
                                                                      unsigned int& uiIndexCount,
                                                                      unsigned int uiUsage,
                                                                      unsigned int uiPool)
{
    // Cleared before any test, so a null return goes with a count of 0.
    uiIndexCount = 0;
    if (!m_pkDevice || uiVertices == 0 || !pucFlags)
        return nullptr;
    // Two 2-byte indices per vertex and one spare pair: 4 vertices take 20 bytes, of which at most
    // 16 are written.
    const unsigned int uiBytes = 4 * uiVertices + 4;
    if (!Fits(m_pkLines, uiBytes, uiUsage, uiPool))
    {
        Release(m_pkLines);
        m_uiLineBytes = 0;
        m_pkLines =
            Create(uiBytes, uiUsage, uiPool,
                   "NiDX8IndexBufferManager::ResizeTempLineConnectivity> Failed to create index buffer\n");
        if (!m_pkLines)
            return nullptr;
    }
    void* pvData = nullptr;
    if (Failed(m_pkLines->Lock(0, uiBytes, pvData, 0)) || !pvData)
    {
        DebugMessage("NiDX8IndexBufferManager::PackBuffer> Failed to lock index buffer\n");
        Release(m_pkLines);
        m_uiLineBytes = 0;
        return nullptr;
    }
    unsigned short* pusOut = static_cast<unsigned short*>(pvData);
    // For 4 vertices with flags 1, 0, 1, 1 this loop writes (0, 1) and (2, 3), and the closing
    // step below adds (3, 0), so uiIndexCount ends at 6.
    for (unsigned int i = 0; i + 1 < uiVertices; ++i)
    {
        if (!pucFlags[i])
            continue;
        pusOut[uiIndexCount++] = static_cast<unsigned short>(i);
        pusOut[uiIndexCount++] = static_cast<unsigned short>(i + 1);
    }
    if (pucFlags[uiVertices - 1])
    {
        pusOut[uiIndexCount++] = static_cast<unsigned short>(uiVertices - 1);
        pusOut[uiIndexCount++] = 0;
    }
    m_pkLines->Unlock();
    m_uiLineBytes = uiBytes;
    return m_pkLines;
}
