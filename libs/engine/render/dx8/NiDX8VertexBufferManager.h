// NiDX8VertexBufferManager: chooses the vertex format (FVF) of a drawable object and writes its
// vertices (positions, blend weights, normals, colours, texture coordinates) into a vertex range
// of its buffer group: plain and software-skinned geometry, skin partitions for hardware
// blending, screen polygons and screen textures. It also counts the frames shown, so that a
// skin is deformed at most once per frame.
#pragma once

#include "libs/engine/core/geometry/NiSkinPartition.h"
#include "libs/engine/core/object/NiPointer.h"
#include "libs/engine/core/object/NiRefObject.h"

#include <cstddef>

class NiColorA;
class NiDX8Device;
class NiDX8VertexBuffer;
class NiGeometryData;
class NiScreenPolygon;
class NiSkinInstance;
struct NiDX8BufferRange;
struct NiDX8GeometryBufferData;

class NiDX8VertexBufferManager : public NiRefObject
{
public:
    explicit NiDX8VertexBufferManager(NiDX8Device* pkDevice);
    ~NiDX8VertexBufferManager() override;

    // The most texture sets a vertex carries (the device's stages per pass, at most 8).
    void SetMaxTextureSets(unsigned int uiSets)
    {
        m_uiMaxTextureSets = uiSets ? (uiSets > 8 ? 8 : uiSets) : 1;
    }
    unsigned int GetMaxTextureSets() const { return m_uiMaxTextureSets; }

    struct Layout
    {
        unsigned int m_uiFVF = 0;
        unsigned int m_uiStride = 0;
        unsigned int m_uiWeightOffset = 0; // blend weights, when the format has them
        unsigned int m_uiNormalOffset = 0;
        unsigned int m_uiColorOffset = 0;
        unsigned int m_uiTextureOffset = 0;
        unsigned int m_uiTextureSets = 0;
        bool m_bWeights = false;
        bool m_bNormals = false;
        bool m_bColors = false;
    };
    // Positions, then three blend weights for a partition with weights, normals and colours
    // when the data has them, and its texture sets (at least one, at most the maximum).
    Layout ComputeLayout(const NiGeometryData* pkData, const NiSkinPartition::Partition* pkPartition) const;
    // The same, stored in the holder (FVF, stride).
    void ComputeLayout(NiDX8GeometryBufferData* pkHolder, const NiGeometryData* pkData,
                       const NiSkinPartition::Partition* pkPartition) const;

    // Each packer writes into pvDestination when given (no lock), else into the given range
    // when it still fits, else into a new range of the holder's group; it answers the range
    // written or none. The holder takes the layout and the vertex count.
    NiDX8BufferRange* PackGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin, bool bDataChanged,
                                   NiDX8GeometryBufferData* pkHolder, NiDX8BufferRange* pkGiven,
                                   void* pvDestination);
    NiDX8BufferRange* PackSkinPartition(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                        NiSkinPartition::Partition* pkPartition,
                                        NiDX8GeometryBufferData* pkHolder, NiDX8BufferRange* pkGiven,
                                        void* pvDestination);
    // Positions become (x w, y w, w) with w = a + b z.
    NiDX8BufferRange* PackScreenPolygon(NiScreenPolygon* pkPolygon, float fScaleA, float fScaleB,
                                        NiDX8GeometryBufferData* pkHolder, NiDX8BufferRange* pkGiven,
                                        void* pvDestination);
    // Polygons of one layout (NiScreenPolygon::DrawsLike) one after another, as PackScreenPolygon
    // packs one.
    NiDX8BufferRange* PackScreenPolygons(NiScreenPolygon* const* ppkPolygons, unsigned int uiCount,
                                         float fScaleA, float fScaleB, NiDX8GeometryBufferData* pkHolder);
    // Pre-transformed vertices (x, y, 0, 1) with optional colours and texture coordinates.
    NiDX8BufferRange* PackScreenTexture(NiDX8GeometryBufferData* pkHolder, unsigned int uiVertices,
                                        const float* pfPositions, const NiColorA* pkColors,
                                        const float* pfTextures, NiDX8BufferRange* pkGiven,
                                        void* pvDestination);

    void* LockRange(NiDX8VertexBuffer* pkBuffer, unsigned int uiOffset, unsigned int uiSize,
                    unsigned int uiFlags);
    bool UnlockRange(NiDX8VertexBuffer* pkBuffer);
    NiDX8BufferRange* AllocateRange(NiDX8GeometryBufferData* pkHolder);
    void ReleaseAll() {}

    unsigned int GetFrameCount() const { return m_uiFrame; }
    void NextFrame() { ++m_uiFrame; }

    // Colour channels x 255, rounded and kept within a byte, as A R G B.
    static unsigned int PackColor(const NiColorA& kColor);
    // The warning for a vertex whose weights do not sum to 1; false (nothing written) when they do.
    static bool FormatWeightWarning(unsigned int uiVertex, const float* pfWeights, unsigned int uiCount,
                                    char* pcText, std::size_t uiSize);

private:
    // A vertex shader writes its streams through the same target choice.
    friend class NiDX8VertexShader;

    enum Fit
    {
        FIT_AT_LEAST,
        FIT_EXACT
    };
    // The holder takes the layout and the vertex count; then where a packer writes: the
    // destination, or a locked range (the given one when it fits).
    struct Target
    {
        unsigned char* m_pucOut = nullptr; // none: nothing to write into
        NiDX8BufferRange* m_pkRange = nullptr;
        bool m_bReused = false;
        bool m_bLocked = false;
    };
    Target Begin(NiDX8GeometryBufferData* pkHolder, const Layout& kLayout, unsigned int uiVertices,
                 NiDX8BufferRange* pkGiven, void* pvDestination, Fit eFit);
    // The range written, unlocked when it was locked; none when unlocking fails.
    NiDX8BufferRange* End(const Target& kTarget);
    // Vertex i of the output takes the data's vertex pusMap[i] (i without a map); one outside
    // the data is left alone.
    void WritePositionsAndNormals(unsigned char* pucOut, const Layout& kLayout, const NiGeometryData* pkData,
                                  const unsigned short* pusMap, unsigned int uiVertices) const;
    void WriteColorsAndTextures(unsigned char* pucOut, const Layout& kLayout, const NiGeometryData* pkData,
                                const unsigned short* pusMap, unsigned int uiVertices) const;
    // A screen polygon's vertices, positions (x w, y w, w) with w = a + b z.
    static void WriteScreenPolygon(unsigned char* pucOut, const Layout& kLayout, const NiScreenPolygon& kPolygon,
                                   float fScaleA, float fScaleB);

    NiDX8Device* m_pkDevice;
    unsigned int m_uiMaxTextureSets;
    unsigned int m_uiFrame;
};

typedef NiPointer<NiDX8VertexBufferManager> NiDX8VertexBufferManagerPtr;
