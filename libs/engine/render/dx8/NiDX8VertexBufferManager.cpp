#include "libs/engine/render/dx8/NiDX8VertexBufferManager.h"

#include "libs/engine/core/geometry/NiGeometryData.h"
#include "libs/engine/core/camera/NiScreenPolygon.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/render/common/NiD3DColor.h"
#include "libs/engine/render/dx8/NiDX8BufferGroup.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/foundation/platform/PlatformProcess.h"

#include <cstdio>
#include <cstring>

using namespace NiD3D;

namespace
{
void Put(unsigned char* pucAt, const void* pvValue, std::size_t uiBytes)
{
    std::memcpy(pucAt, pvValue, uiBytes);
}

float Abs(float f)
{
    return f < 0.0f ? -f : f;
}

void PutColor(unsigned char* pucAt, const NiColorA& kColor)
{
    const unsigned int uiColor = NiDX8VertexBufferManager::PackColor(kColor);
    Put(pucAt, &uiColor, 4);
}

// The holder takes the layout's format and stride and the vertex count.
void Describe(NiDX8GeometryBufferData* pkHolder, const NiDX8VertexBufferManager::Layout& kLayout,
              unsigned int uiVertices)
{
    pkHolder->m_uiFVF = kLayout.m_uiFVF;
    pkHolder->m_uiStride = kLayout.m_uiStride;
    pkHolder->m_uiVertexCount = uiVertices;
}

// A screen vertex: its position (of the format's size), then a colour and one texture set
// when it has them.
NiDX8VertexBufferManager::Layout ScreenLayout(unsigned int uiPositionFVF, unsigned int uiPositionBytes,
                                              bool bColors, bool bTextures)
{
    NiDX8VertexBufferManager::Layout kLayout;
    kLayout.m_uiFVF = uiPositionFVF;
    kLayout.m_uiStride = uiPositionBytes;
    kLayout.m_bColors = bColors;
    kLayout.m_uiColorOffset = uiPositionBytes;
    if (bColors)
    {
        kLayout.m_uiFVF |= FVF_DIFFUSE;
        kLayout.m_uiStride += 4;
    }
    kLayout.m_uiTextureOffset = kLayout.m_uiStride;
    if (bTextures)
    {
        kLayout.m_uiFVF |= FVF_TEX1;
        kLayout.m_uiTextureSets = 1;
        kLayout.m_uiStride += 8;
    }
    return kLayout;
}
} // namespace

NiDX8VertexBufferManager::NiDX8VertexBufferManager(NiDX8Device* pkDevice)
    : m_pkDevice(pkDevice)
    , m_uiMaxTextureSets(8)
    , m_uiFrame(0)
{
    if (m_pkDevice)
        m_pkDevice->AddRef();
}

NiDX8VertexBufferManager::~NiDX8VertexBufferManager()
{
    if (m_pkDevice)
        m_pkDevice->Release();
}

unsigned int NiDX8VertexBufferManager::PackColor(const NiColorA& kColor)
{
    return NiD3DCommon::PackColor(kColor);
}

bool NiDX8VertexBufferManager::FormatWeightWarning(unsigned int uiVertex, const float* pfWeights,
                                                   unsigned int uiCount, char* pcText, std::size_t uiSize)
{
    float fSum = 0.0f;
    for (unsigned int i = 0; i < uiCount; ++i)
        fSum += pfWeights[i];
    const float fDifference = 1.0f - fSum;
    if (Abs(fDifference) <= 0.00001f)
        return false;
    std::snprintf(pcText, uiSize, "ILLEGAL WEIGHTS! Vertex %4d - Weight Sum %8.5f  (%8.5f)\n",
                  static_cast<int>(uiVertex), static_cast<double>(1.0f - fDifference),
                  static_cast<double>(fDifference));
    return true;
}

NiDX8VertexBufferManager::Layout
NiDX8VertexBufferManager::ComputeLayout(const NiGeometryData* pkData,
                                        const NiSkinPartition::Partition* pkPartition) const
{
    Layout kLayout;
    kLayout.m_bWeights = pkPartition && pkPartition->m_usBonesPerVertex != 0;
    kLayout.m_uiFVF = kLayout.m_bWeights ? FVF_XYZB3 : FVF_XYZ;
    unsigned int uiOffset = 12;
    if (kLayout.m_bWeights)
    {
        kLayout.m_uiWeightOffset = uiOffset;
        uiOffset += 12;
    }
    kLayout.m_bNormals = pkData && pkData->GetNormals();
    if (kLayout.m_bNormals)
    {
        kLayout.m_uiFVF |= FVF_NORMAL;
        kLayout.m_uiNormalOffset = uiOffset;
        uiOffset += 12;
    }
    kLayout.m_bColors = pkData && pkData->GetColors();
    if (kLayout.m_bColors)
    {
        kLayout.m_uiFVF |= FVF_DIFFUSE;
        kLayout.m_uiColorOffset = uiOffset;
        uiOffset += 4;
    }
    unsigned int uiSets = pkData && pkData->GetTextures() ? pkData->GetTextureSets() : 0;
    if (uiSets > m_uiMaxTextureSets)
        uiSets = m_uiMaxTextureSets;
    if (uiSets == 0)
        uiSets = 1;
    kLayout.m_uiTextureSets = uiSets;
    kLayout.m_uiFVF |= uiSets << FVF_TEXCOUNT_SHIFT;
    kLayout.m_uiTextureOffset = uiOffset;
    kLayout.m_uiStride = uiOffset + 8 * uiSets;
    return kLayout;
}

void NiDX8VertexBufferManager::ComputeLayout(NiDX8GeometryBufferData* pkHolder, const NiGeometryData* pkData,
                                             const NiSkinPartition::Partition* pkPartition) const
{
    Describe(pkHolder, ComputeLayout(pkData, pkPartition), pkHolder->m_uiVertexCount);
}

void* NiDX8VertexBufferManager::LockRange(NiDX8VertexBuffer* pkBuffer, unsigned int uiOffset,
                                          unsigned int uiSize, unsigned int uiFlags)
{
    void* pvData = nullptr;
    if (!pkBuffer || Failed(pkBuffer->Lock(uiOffset, uiSize, pvData, uiFlags)))
        return nullptr;
    return pvData;
}

bool NiDX8VertexBufferManager::UnlockRange(NiDX8VertexBuffer* pkBuffer)
{
    return pkBuffer && Succeeded(pkBuffer->Unlock());
}

NiDX8BufferRange* NiDX8VertexBufferManager::AllocateRange(NiDX8GeometryBufferData* pkHolder)
{
    return pkHolder && pkHolder->m_pkGroup ? pkHolder->m_pkGroup->AllocateRange(pkHolder) : nullptr;
}

NiDX8VertexBufferManager::Target NiDX8VertexBufferManager::Begin(NiDX8GeometryBufferData* pkHolder,
                                                                 const Layout& kLayout,
                                                                 unsigned int uiVertices,
                                                                 NiDX8BufferRange* pkGiven,
                                                                 void* pvDestination, Fit eFit)
{
    Describe(pkHolder, kLayout, uiVertices);
    Target kTarget;
    kTarget.m_pkRange = pkGiven;
    if (pvDestination)
    {
        kTarget.m_pucOut = static_cast<unsigned char*>(pvDestination);
        return kTarget;
    }
    const unsigned int uiBytes = pkHolder->m_uiVertexCount * pkHolder->m_uiStride;
    NiDX8BufferRange*& pkRange = kTarget.m_pkRange;
    if (pkRange && pkRange->m_pkBuffer && pkHolder->m_pkGroup && !pkHolder->m_pkGroup->IsDynamic())
    {
        VertexBufferDesc kDesc = {};
        if (Succeeded(pkRange->m_pkBuffer->GetDesc(kDesc)) && kDesc.Format == FMT_VERTEXDATA &&
            kDesc.FVF == pkHolder->m_uiFVF && pkRange->m_uiSize >= uiBytes &&
            (eFit == FIT_AT_LEAST || pkRange->m_uiSize == uiBytes))
            kTarget.m_bReused = true;
    }
    if (!kTarget.m_bReused)
        pkRange = AllocateRange(pkHolder);
    if (!pkRange)
        return kTarget;
    void* pvData = LockRange(pkRange->m_pkBuffer, pkRange->m_uiOffset, uiBytes, pkRange->m_uiLockFlags);
    if (!pvData)
    {
        // A range made for this call goes back: nothing was packed into it.
        if (!kTarget.m_bReused)
        {
            if (pkHolder->m_pkGroup)
                pkHolder->m_pkGroup->FreeRange(pkRange);
            pkRange = nullptr;
        }
        return kTarget;
    }
    kTarget.m_bLocked = true;
    kTarget.m_pucOut = static_cast<unsigned char*>(pvData);
    return kTarget;
}

NiDX8BufferRange* NiDX8VertexBufferManager::End(const Target& kTarget)
{
    if (kTarget.m_bLocked && !UnlockRange(kTarget.m_pkRange->m_pkBuffer))
        return nullptr;
    return kTarget.m_pkRange;
}

void NiDX8VertexBufferManager::WritePositionsAndNormals(unsigned char* pucOut, const Layout& kLayout,
                                                        const NiGeometryData* pkData,
                                                        const unsigned short* pusMap,
                                                        unsigned int uiVertices) const
{
    const unsigned int uiDataVertices = pkData->GetVertexCount();
    const NiPoint3* pkPositions = pkData->GetVertices();
    const NiPoint3* pkNormals = pkData->GetNormals();
    for (unsigned int i = 0; i < uiVertices; ++i)
    {
        const unsigned int uiSource = pusMap ? pusMap[i] : i;
        if (uiSource >= uiDataVertices)
            continue;
        unsigned char* pucVertex = pucOut + i * kLayout.m_uiStride;
        Put(pucVertex, &pkPositions[uiSource], 12);
        if (kLayout.m_bNormals)
            Put(pucVertex + kLayout.m_uiNormalOffset, &pkNormals[uiSource], 12);
    }
}

void NiDX8VertexBufferManager::WriteColorsAndTextures(unsigned char* pucOut, const Layout& kLayout,
                                                      const NiGeometryData* pkData,
                                                      const unsigned short* pusMap,
                                                      unsigned int uiVertices) const
{
    const unsigned int uiStride = kLayout.m_uiStride;
    const unsigned int uiDataVertices = pkData->GetVertexCount();
    if (kLayout.m_bColors)
    {
        const NiColorA* pkColors = pkData->GetColors();
        for (unsigned int i = 0; i < uiVertices; ++i)
        {
            const unsigned int uiSource = pusMap ? pusMap[i] : i;
            if (uiSource >= uiDataVertices)
                continue;
            PutColor(pucOut + i * uiStride + kLayout.m_uiColorOffset, pkColors[uiSource]);
        }
    }
    // Only the sets the layout holds are written, however many the data has.
    const unsigned int uiSets = pkData->GetTextures() ? pkData->GetTextureSets() : 0;
    for (unsigned int uiSet = 0; uiSet < uiSets && uiSet < kLayout.m_uiTextureSets; ++uiSet)
    {
        const NiPoint2* pkSet = pkData->GetTextureSet(static_cast<unsigned short>(uiSet));
        if (!pkSet)
            break;
        for (unsigned int i = 0; i < uiVertices; ++i)
        {
            const unsigned int uiSource = pusMap ? pusMap[i] : i;
            if (uiSource >= uiDataVertices)
                continue;
            const float afUV[2] = {pkSet[uiSource].x, pkSet[uiSource].y};
            Put(pucOut + i * uiStride + kLayout.m_uiTextureOffset + 8 * uiSet, afUV, 8);
        }
    }
}

NiDX8BufferRange* NiDX8VertexBufferManager::PackGeometry(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                                         bool bDataChanged, NiDX8GeometryBufferData* pkHolder,
                                                         NiDX8BufferRange* pkGiven, void* pvDestination)
{
    if (!pkData || !pkHolder)
        return nullptr;
    unsigned int uiVertices = pkData->GetActiveVertexCount();
    if (uiVertices > pkData->GetVertexCount())
        uiVertices = pkData->GetVertexCount();
    if (uiVertices == 0 || !pkData->GetVertices())
        return nullptr;
    const Layout kLayout = ComputeLayout(pkData, nullptr);
    const Target kTarget = Begin(pkHolder, kLayout, uiVertices, pkGiven, pvDestination, FIT_AT_LEAST);
    unsigned char* pucOut = kTarget.m_pucOut;
    if (!pucOut)
        return nullptr;
    const unsigned int uiStride = kLayout.m_uiStride;

    bool bWritePositions = true;
    if (pkSkin)
    {
        bWritePositions = false;
        const int iFrame = static_cast<int>(m_uiFrame);
        if (pkSkin->GetLastDeformedFrame() != iFrame)
        {
            pkSkin->SetLastDeformedFrame(iFrame);
            NiPoint3* pkNormalsOut =
                kLayout.m_bNormals ? reinterpret_cast<NiPoint3*>(pucOut + kLayout.m_uiNormalOffset) : nullptr;
            pkSkin->DeformVertices(pkData->GetVertices(), kLayout.m_bNormals ? pkData->GetNormals() : nullptr,
                                   static_cast<unsigned short>(uiVertices),
                                   reinterpret_cast<NiPoint3*>(pucOut), pkNormalsOut, uiStride);
            if (kTarget.m_bReused && !bDataChanged)
                return End(kTarget);
        }
    }
    if (bWritePositions)
        WritePositionsAndNormals(pucOut, kLayout, pkData, nullptr, uiVertices);
    WriteColorsAndTextures(pucOut, kLayout, pkData, nullptr, uiVertices);
    return End(kTarget);
}

NiDX8BufferRange* NiDX8VertexBufferManager::PackSkinPartition(NiGeometryData* pkData, NiSkinInstance*,
                                                              NiSkinPartition::Partition* pkPartition,
                                                              NiDX8GeometryBufferData* pkHolder,
                                                              NiDX8BufferRange* pkGiven, void* pvDestination)
{
    if (!pkData || !pkPartition || !pkHolder || !pkData->GetVertices())
        return nullptr;
    const unsigned int uiVertices = pkPartition->m_usVertices;
    const unsigned int uiWeights = pkPartition->m_usBonesPerVertex;
    if (uiVertices == 0 || pkPartition->m_kVertexMap.size() < uiVertices ||
        pkPartition->m_kWeights.size() < static_cast<std::size_t>(uiVertices) * uiWeights)
        return nullptr;
    const Layout kLayout = ComputeLayout(pkData, pkPartition);
    const Target kTarget = Begin(pkHolder, kLayout, uiVertices, pkGiven, pvDestination, FIT_EXACT);
    unsigned char* pucOut = kTarget.m_pucOut;
    if (!pucOut)
        return nullptr;
    const unsigned int uiStride = kLayout.m_uiStride;
    const unsigned short* pusMap = pkPartition->m_kVertexMap.data();
    WritePositionsAndNormals(pucOut, kLayout, pkData, pusMap, uiVertices);
    for (unsigned int i = 0; i < uiVertices && kLayout.m_bWeights; ++i)
    {
        unsigned char* pucVertex = pucOut + i * uiStride;
        const float* pfWeights = pkPartition->m_kWeights.data() + static_cast<std::size_t>(i) * uiWeights;
        char acWarning[96];
        if (FormatWeightWarning(i, pfWeights, uiWeights, acWarning, sizeof(acWarning)))
            KvPlatform::DebuggerOutput(acWarning);
        // The device derives the last weight from the others; three slots hold the rest.
        for (unsigned int w = 0; w + 1 < uiWeights && w < 3; ++w)
            Put(pucVertex + kLayout.m_uiWeightOffset + 4 * w, &pfWeights[w], 4);
        if (uiWeights == 1 || uiWeights == 3)
            Put(pucVertex + kLayout.m_uiWeightOffset + 4 * (uiWeights - 1), &pfWeights[uiWeights - 1], 4);
    }
    WriteColorsAndTextures(pucOut, kLayout, pkData, pusMap, uiVertices);
    return End(kTarget);
}

NiDX8BufferRange* NiDX8VertexBufferManager::PackScreenPolygon(NiScreenPolygon* pkPolygon, float fScaleA,
                                                              float fScaleB,
                                                              NiDX8GeometryBufferData* pkHolder,
                                                              NiDX8BufferRange* pkGiven, void* pvDestination)
{
    if (!pkPolygon || !pkHolder || !pkPolygon->GetVertices())
        return nullptr;
    const unsigned int uiVertices = pkPolygon->GetVertexCount();
    if (uiVertices == 0)
        return nullptr;
    const Layout kLayout = ScreenLayout(FVF_XYZ, 12, pkPolygon->GetColors() != nullptr,
                                        pkPolygon->GetTextures() != nullptr);
    const Target kTarget = Begin(pkHolder, kLayout, uiVertices, pkGiven, pvDestination, FIT_EXACT);
    if (!kTarget.m_pucOut)
        return nullptr;
    WriteScreenPolygon(kTarget.m_pucOut, kLayout, *pkPolygon, fScaleA, fScaleB);
    return End(kTarget);
}

NiDX8BufferRange* NiDX8VertexBufferManager::PackScreenPolygons(NiScreenPolygon* const* ppkPolygons,
                                                               unsigned int uiCount, float fScaleA,
                                                               float fScaleB, NiDX8GeometryBufferData* pkHolder)
{
    if (!ppkPolygons || uiCount == 0 || !pkHolder || !ppkPolygons[0] || !ppkPolygons[0]->GetVertices())
        return nullptr;
    const NiScreenPolygon& kFirst = *ppkPolygons[0];
    const unsigned int uiEach = kFirst.GetVertexCount();
    if (uiEach == 0)
        return nullptr;
    const Layout kLayout = ScreenLayout(FVF_XYZ, 12, kFirst.GetColors() != nullptr, kFirst.GetTextures() != nullptr);
    const Target kTarget = Begin(pkHolder, kLayout, uiEach * uiCount, nullptr, nullptr, FIT_EXACT);
    if (!kTarget.m_pucOut)
        return nullptr;
    for (unsigned int i = 0; i < uiCount; ++i)
        WriteScreenPolygon(kTarget.m_pucOut + i * uiEach * kLayout.m_uiStride, kLayout, *ppkPolygons[i], fScaleA,
                           fScaleB);
    return End(kTarget);
}

void NiDX8VertexBufferManager::WriteScreenPolygon(unsigned char* pucOut, const Layout& kLayout,
                                                  const NiScreenPolygon& kPolygon, float fScaleA, float fScaleB)
{
    const NiColorA* pkColors = kPolygon.GetColors();
    const NiPoint2* pkTextures = kPolygon.GetTextures();
    const NiPoint3* pkPositions = kPolygon.GetVertices();
    for (unsigned int i = 0; i < kPolygon.GetVertexCount(); ++i)
    {
        unsigned char* pucVertex = pucOut + i * kLayout.m_uiStride;
        const float fW = fScaleA + fScaleB * pkPositions[i].z;
        const float afPosition[3] = {pkPositions[i].x * fW, pkPositions[i].y * fW, fW};
        Put(pucVertex, afPosition, 12);
        if (pkColors)
            PutColor(pucVertex + kLayout.m_uiColorOffset, pkColors[i]);
        if (pkTextures)
        {
            const float afUV[2] = {pkTextures[i].x, pkTextures[i].y};
            Put(pucVertex + kLayout.m_uiTextureOffset, afUV, 8);
        }
    }
}

NiDX8BufferRange* NiDX8VertexBufferManager::PackScreenTexture(
    NiDX8GeometryBufferData* pkHolder, unsigned int uiVertices, const float* pfPositions,
    const NiColorA* pkColors, const float* pfTextures, NiDX8BufferRange* pkGiven, void* pvDestination)
{
    if (!pkHolder || !pfPositions || uiVertices == 0)
        return nullptr;
    const Layout kLayout = ScreenLayout(FVF_XYZRHW, 16, pkColors != nullptr, pfTextures != nullptr);
    const Target kTarget = Begin(pkHolder, kLayout, uiVertices, pkGiven, pvDestination, FIT_EXACT);
    unsigned char* pucOut = kTarget.m_pucOut;
    if (!pucOut)
        return nullptr;
    for (unsigned int i = 0; i < uiVertices; ++i)
    {
        unsigned char* pucVertex = pucOut + i * kLayout.m_uiStride;
        const float afPosition[4] = {pfPositions[2 * i], pfPositions[2 * i + 1], 0.0f, 1.0f};
        Put(pucVertex, afPosition, 16);
        if (pkColors)
            PutColor(pucVertex + kLayout.m_uiColorOffset, pkColors[i]);
        if (pfTextures)
            Put(pucVertex + kLayout.m_uiTextureOffset, pfTextures + 2 * i, 8);
    }
    return End(kTarget);
}
