// NiDX8IndexBufferManager: 16-bit index buffers made from the engine's index lists, and the two
// generated index lists the renderer keeps and only grows: quads for particles (point
// connectivity) and vertex pairs for lines (line connectivity).
#pragma once

#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"

class NiDX8Device;
class NiDX8IndexBuffer;

class NiDX8IndexBufferManager : public NiRefObject
{
public:
    explicit NiDX8IndexBufferManager(NiDX8Device* pkDevice);
    ~NiDX8IndexBufferManager() override;

    // An index buffer holding the indices: the given one when it fits (format, usage, pool,
    // size), else a new one (the caller releases the given one when another comes back).
    // None without indices or on a device failure. uiSize receives the bytes written.
    NiDX8IndexBuffer* PackBuffer(const unsigned short* pusIndices, unsigned int uiCount,
                                 NiDX8IndexBuffer* pkGiven, unsigned int& uiSize, unsigned int uiPool,
                                 unsigned int uiUsage);
    // Six indices per quad (two triangles); bRefill false returns a fitting kept buffer as it is.
    NiDX8IndexBuffer* ResizeTempPointConnectivity(unsigned int uiQuads, bool bRefill, unsigned int uiUsage,
                                                  unsigned int uiPool);
    // A pair per vertex whose flag is set (i, i + 1), the last one closing to 0; refilled on
    // every call. None for no vertices or no flags.
    NiDX8IndexBuffer* ResizeTempLineConnectivity(unsigned int uiVertices, const unsigned char* pucFlags,
                                                 unsigned int& uiIndexCount, unsigned int uiUsage,
                                                 unsigned int uiPool);
    // Releases the kept buffers (before a device reset).
    void ReleaseAll();

private:
    bool Fits(NiDX8IndexBuffer* pkBuffer, unsigned int uiBytes, unsigned int uiUsage,
              unsigned int uiPool) const;
    NiDX8IndexBuffer* Create(unsigned int uiBytes, unsigned int uiUsage, unsigned int uiPool,
                             const char* pcFailure);

    NiDX8Device* m_pkDevice;
    NiDX8IndexBuffer* m_pkPoints;
    unsigned int m_uiPointBytes;
    NiDX8IndexBuffer* m_pkLines;
    unsigned int m_uiLineBytes;
};

typedef NiPointer<NiDX8IndexBufferManager> NiDX8IndexBufferManagerPtr;
