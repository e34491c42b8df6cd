// NiDX8VertexShader: a vertex shader of the Direct3D 8 renderer. It holds its declaration and
// the layout of its vertex streams (per stream a stride and the elements written into each
// vertex at their offsets), makes its device handle (kept for reuse when allowed) and writes
// a drawable object's vertices into one stream: the positions and normals of a software skin
// by the skin deformation, every other element by the converter registered for its data kind
// and register kind. The converter table is process-wide and starts empty; an element without
// a converter is left unwritten.
#pragma once

#include "libs/engine/core/geometry/NiSkinPartition.h"
#include "libs/engine/render/dx8/NiDX8RenderState.h"
#include "libs/engine/render/dx8/NiDX8Shader.h"
#include "libs/engine/render/dx8/NiDX8VertexBufferManager.h"

#include <vector>

class NiDX8Device;
class NiGeometryData;
class NiSkinInstance;
struct NiDX8BufferRange;
struct NiDX8GeometryBufferData;

class NiDX8VertexShader : public NiDX8Shader
{
public:
    // What an element carries; texture set k is REG_TEXTURE0 + k.
    enum RegisterKind : unsigned int
    {
        REG_POSITION = 0,
        REG_BLEND_WEIGHTS = 1,
        REG_BLEND_INDICES = 2,
        REG_NORMAL = 3,
        REG_COLOR = 4,
        REG_TEXTURE0 = 5,
        REG_COUNT = REG_TEXTURE0 + 8
    };
    // The declaration's data types (one float to four shorts) are numbered 0-7.
    enum
    {
        DATA_KIND_COUNT = 8
    };

    struct Element
    {
        unsigned int m_uiRegister;
        unsigned int m_uiDataKind;
        unsigned int m_uiOffset; // bytes into the vertex
    };

    // The engine's values of one element for the vertices written: m_uiSize bytes per source
    // vertex (positions and normals 12, colours 16, a texture set 8, a partition's blend weights
    // 4 and blend indices 1 per weight of a vertex).
    struct Source
    {
        const unsigned char* m_pucData = nullptr; // none: the object has no such values
        unsigned int m_uiSize = 0;
        unsigned int m_uiCount = 0;               // source vertices
        const unsigned short* m_pusMap = nullptr; // written vertex -> source vertex; none: the same

        // The values of written vertex i; none when they lie outside the source.
        const unsigned char* Vertex(unsigned int i) const;
    };

    // Writes uiVertices values, one every uiStride bytes from pucOut; the argument is the one
    // the draw hands to the packing, passed on unread.
    typedef void (*Converter)(NiRefObject* pkArgument, const Source& kSource, unsigned int uiVertices,
                              unsigned char* pucOut, unsigned int uiStride);

    // Registers the converter of a data kind and register kind (none removes it); kinds out
    // of range are ignored.
    static void SetConverter(unsigned int uiDataKind, unsigned int uiRegister, Converter pfnConverter);
    static Converter GetConverter(unsigned int uiDataKind, unsigned int uiRegister);

    // The declaration tokens are copied; none (or no tokens) makes a shader that has no handle.
    NiDX8VertexShader(NiDX8Device* pkDevice, NiDX8RenderState* pkRenderState,
                      NiDX8VertexBufferManager* pkVertexManager, const unsigned int* puiDeclaration,
                      unsigned int uiTokens);
    ~NiDX8VertexShader() override;

    // The declaration tokens; none without.
    virtual const unsigned int* GetDeclaration() const;

    // Adds stream number GetStreamCount() with its stride and elements; elements whose offset
    // is not inside the stride are dropped.
    void AddStream(unsigned int uiStride, const std::vector<Element>& kElements);
    unsigned int GetStreamCount() const { return static_cast<unsigned int>(m_kStreams.size()); }
    unsigned int GetElementCount() const { return m_uiElements; }

    // Whether the handle made without a function is kept for the next call; a kept handle
    // marked out of date is deleted and made again by the next GetHandle.
    void SetKeepHandle(bool bKeep) { m_bKeepHandle = bKeep; }
    void MarkHandleOutOfDate() { m_bHandleOutOfDate = true; }

    // The device handle for the declaration with the function tokens (none: fixed function);
    // 0 without a declaration or when the device refuses. A function makes a new handle on
    // every call.
    unsigned int GetHandle(const unsigned int* puiFunction, unsigned int uiUsage);
    // The handle (as GetHandle (none, 0)) and the stride of the stream; false when the stride
    // is 0 (no such stream).
    bool GetStreamHandle(unsigned int& uiHandle, unsigned int& uiStride, unsigned int uiStream);
    // The kept handle.
    unsigned int GetShaderHandle() const override { return m_uiHandle; }

    // Writes the vertices of the data (through the partition's vertex map with a partition)
    // into stream uiStream: into pvDestination when given, else into the given range while it
    // still fits, else into a new range of the holder's group. The holder takes the shader
    // handle as its format, the stream's stride and the vertex count. None when there is
    // nothing to write or no range to write into.
    NiDX8BufferRange* PackShaderStreams(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                        NiSkinPartition::Partition* pkPartition, NiRefObject* pkArgument,
                                        NiDX8GeometryBufferData* pkHolder, NiDX8BufferRange* pkGiven,
                                        unsigned int uiStream, void* pvDestination);

private:
    struct Stream
    {
        unsigned int m_uiStride;
        std::vector<Element> m_kElements;
    };

    Source SourceOf(unsigned int uiRegister, const NiGeometryData* pkData,
                    const NiSkinPartition::Partition* pkPartition) const;

    NiDX8Device* m_pkDevice; // one reference
    NiDX8RenderStatePtr m_spRenderState;
    NiDX8VertexBufferManagerPtr m_spVertexManager;
    std::vector<unsigned int> m_kDeclaration;
    std::vector<Stream> m_kStreams;
    unsigned int m_uiElements;
    bool m_bKeepHandle;
    bool m_bHandleOutOfDate;
    unsigned int m_uiHandle;
};

typedef NiPointer<NiDX8VertexShader> NiDX8VertexShaderPtr;
