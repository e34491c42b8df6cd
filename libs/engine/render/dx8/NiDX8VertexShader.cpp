/*
 * Keeps vertex shader handles and fills vertex streams element by element. A draw enters through
 * PackShaderStreams, which settles the vertex count, takes a place to write from the vertex buffer
 * manager's Begin, runs one converter per element over the values SourceOf finds, and closes with
 * End. Streams must be added before they can be packed, and converters registered before their
 * elements are written. The converter table is shared by every shader, while declaration, streams
 * and kept handle belong to one. GetHandle also serves the packing, since the handle takes the
 * place of the vertex format in the holder.
 */
#include "libs/engine/render/dx8/NiDX8VertexShader.h"

#include "libs/engine/core/geometry/NiGeometryData.h"
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/render/dx8/NiDX8BufferGroup.h"
#include "libs/engine/render/dx8/NiDX8Device.h"
#include "libs/engine/render/dx8/NiDX8GeometryBufferData.h"

using namespace NiD3D;

namespace
{
NiDX8VertexShader::Converter s_apfnConverters[NiDX8VertexShader::DATA_KIND_COUNT]
                                             [NiDX8VertexShader::REG_COUNT];

// The fixed-function format set while a shader handle is deleted: positions only.
const unsigned int FIXED_FUNCTION_FVF = FVF_XYZ;
} // namespace

const unsigned char* NiDX8VertexShader::Source::Vertex(unsigned int i) const
{
    // With a map {5, 9, 2}, written vertex 1 reads source vertex 9. The range check below applies
    // to the mapped number, so a map entry beyond the source gives none instead of a stray
    // address.
    const unsigned int uiSource = m_pusMap ? m_pusMap[i] : i;
    if (!m_pucData || uiSource >= m_uiCount)
        return nullptr;
    return m_pucData + static_cast<std::size_t>(uiSource) * m_uiSize;
}

void NiDX8VertexShader::SetConverter(unsigned int uiDataKind, unsigned int uiRegister, Converter pfnConverter)
{
    // Both numbers index a fixed table, so either one out of range must stop the write.
    if (uiDataKind < DATA_KIND_COUNT && uiRegister < REG_COUNT)
        s_apfnConverters[uiDataKind][uiRegister] = pfnConverter;
}

NiDX8VertexShader::Converter NiDX8VertexShader::GetConverter(unsigned int uiDataKind, unsigned int uiRegister)
{
    return uiDataKind < DATA_KIND_COUNT && uiRegister < REG_COUNT ? s_apfnConverters[uiDataKind][uiRegister]
                                                                  : nullptr;
}

NiDX8VertexShader::NiDX8VertexShader(NiDX8Device* pkDevice, NiDX8RenderState* pkRenderState,
                                     NiDX8VertexBufferManager* pkVertexManager,
                                     const unsigned int* puiDeclaration, unsigned int uiTokens)
    : m_pkDevice(pkDevice)
    , m_spRenderState(pkRenderState)
    , m_spVertexManager(pkVertexManager)
    , m_uiElements(0)
    , m_bKeepHandle(true)
    , m_bHandleOutOfDate(false)
    , m_uiHandle(0)
{
    // The device is a plain pointer, so its reference is counted by hand and given back in the
    // destructor; the smart pointers beside it count their own.
    if (m_pkDevice)
        m_pkDevice->AddRef();
    if (puiDeclaration)
        m_kDeclaration.assign(puiDeclaration, puiDeclaration + uiTokens);
}

NiDX8VertexShader::~NiDX8VertexShader()
{
    if (m_pkDevice)
        m_pkDevice->Release();
}

const unsigned int* NiDX8VertexShader::GetDeclaration() const
{
    return m_kDeclaration.empty() ? nullptr : m_kDeclaration.data();
}

void NiDX8VertexShader::AddStream(unsigned int uiStride, const std::vector<Element>& kElements)
{
    Stream kStream{uiStride, {}};
    for (const Element& kElement : kElements)
    {
        // An offset equal to the stride would already lie in the next vertex: with stride 24,
        // offset 20 is kept and 24 dropped.
        if (kElement.m_uiOffset < uiStride)
            kStream.m_kElements.push_back(kElement);
    }
    m_uiElements += static_cast<unsigned int>(kStream.m_kElements.size());
    m_kStreams.push_back(kStream);
}

unsigned int NiDX8VertexShader::GetHandle(const unsigned int* puiFunction, unsigned int uiUsage)
{
    const unsigned int* puiDeclaration = GetDeclaration();
    if (!puiDeclaration || !m_pkDevice)
        return 0;
    // Only the handle without a function is kept, because one member cannot tell handles of
    // different functions apart. Any other handle goes to the caller and is not stored here.
    const bool bKept = m_bKeepHandle && !puiFunction;
    if (bKept && m_uiHandle)
    {
        if (!m_bHandleOutOfDate)
            return m_uiHandle;
        // The device may not delete the shader it draws with.
        if (m_spRenderState && m_spRenderState->GetVertexShader() != FIXED_FUNCTION_FVF)
        {
            // The render state's record and the device are changed together, so that a later
            // comparison against the record still matches what the device has set.
            m_spRenderState->SetVertexShader(FIXED_FUNCTION_FVF);
            m_pkDevice->SetVertexShader(FIXED_FUNCTION_FVF);
        }
        m_pkDevice->DeleteVertexShader(m_uiHandle);
        // Cleared before the new one is made: if creation fails below, no deleted handle stays
        // behind to be given out.
        m_uiHandle = 0;
    }
    unsigned int uiHandle = 0;
    if (Failed(m_pkDevice->CreateVertexShader(puiDeclaration, puiFunction, uiHandle, uiUsage)))
        return 0;
    if (bKept)
    {
        m_uiHandle = uiHandle;
        m_bHandleOutOfDate = false;
    }
    return uiHandle;
}

bool NiDX8VertexShader::GetStreamHandle(unsigned int& uiHandle, unsigned int& uiStride, unsigned int uiStream)
{
    // The handle is filled in whatever the answer is; the answer speaks of the stride alone, so a
    // caller must test the handle for 0 itself.
    uiHandle = GetHandle(nullptr, 0);
    uiStride = uiStream < m_kStreams.size() ? m_kStreams[uiStream].m_uiStride : 0;
    return uiStride != 0;
}

NiDX8VertexShader::Source NiDX8VertexShader::SourceOf(unsigned int uiRegister, const NiGeometryData* pkData,
                                                      const NiSkinPartition::Partition* pkPartition) const
{
    Source kSource;
    const unsigned short* pusMap = pkPartition ? pkPartition->m_kVertexMap.data() : nullptr;
    auto FromData = [&](const void* pvValues, unsigned int uiSize)
    {
        kSource.m_pucData = static_cast<const unsigned char*>(pvValues);
        kSource.m_uiSize = uiSize;
        kSource.m_uiCount = pkData->GetVertexCount();
        kSource.m_pusMap = pusMap;
    };
    // A partition's own values, one entry per weight of each of its vertices.
    auto FromPartition = [&](const void* pvValues, std::size_t uiValues, unsigned int uiBytes)
    {
        // The array must hold vertices times weights: 3 vertices with 4 weights need 12 values,
        // giving 16 bytes per vertex for weights and 4 for indices. A shorter array counts as
        // having no values. No map is set, because these values already stand in the partition's
        // own vertex order.
        const unsigned int uiWeights = pkPartition->m_usBonesPerVertex;
        if (uiWeights == 0 || uiValues < static_cast<std::size_t>(pkPartition->m_usVertices) * uiWeights)
            return;
        kSource.m_pucData = static_cast<const unsigned char*>(pvValues);
        kSource.m_uiSize = uiBytes * uiWeights;
        kSource.m_uiCount = pkPartition->m_usVertices;
    };
    switch (uiRegister)
    {
        case REG_POSITION: FromData(pkData->GetVertices(), 12); break;
        case REG_NORMAL: FromData(pkData->GetNormals(), 12); break;
        case REG_COLOR: FromData(pkData->GetColors(), 16); break;
        case REG_BLEND_WEIGHTS:
            if (pkPartition)
                FromPartition(pkPartition->m_kWeights.data(), pkPartition->m_kWeights.size(), 4);
            break;
        case REG_BLEND_INDICES:
            if (pkPartition)
                FromPartition(pkPartition->m_kBoneIndices.data(), pkPartition->m_kBoneIndices.size(), 1);
            break;
        default:
        {
            // The registers below REG_TEXTURE0 have their own cases, so the subtraction cannot
            // wrap: register 7 is texture set 2. A set the data lacks leaves the source empty.
            const unsigned int uiSet = uiRegister - REG_TEXTURE0;
            if (pkData->GetTextures() && uiSet < pkData->GetTextureSets())
                FromData(pkData->GetTextureSet(static_cast<unsigned short>(uiSet)), 8);
            break;
        }
    }
    // Missing values reset the size, count and map too, so a converter sees one uniform empty
    // source.
    if (!kSource.m_pucData)
        kSource = Source();
    return kSource;
}

NiDX8BufferRange* NiDX8VertexShader::PackShaderStreams(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                                                       NiSkinPartition::Partition* pkPartition,
                                                       NiRefObject* pkArgument,
                                                       NiDX8GeometryBufferData* pkHolder,
                                                       NiDX8BufferRange* pkGiven, unsigned int uiStream,
                                                       void* pvDestination)
{
    if (!pkData || !pkHolder || !m_spVertexManager || uiStream >= m_kStreams.size())
        return nullptr;
    unsigned int uiVertices = 0;
    if (pkPartition)
    {
        uiVertices = pkPartition->m_usVertices;
        // Each written vertex looks up its source in the map, so a map shorter than the vertex
        // count would be read past its end.
        if (pkPartition->m_kVertexMap.size() < uiVertices)
            return nullptr;
    }
    else
    {
        // The active count may be set apart from the stored count, so it is cut to what the arrays
        // really hold.
        uiVertices = pkData->GetActiveVertexCount();
        if (uiVertices > pkData->GetVertexCount())
            uiVertices = pkData->GetVertexCount();
    }
    const Stream& kStream = m_kStreams[uiStream];
    if (uiVertices == 0 || kStream.m_uiStride == 0)
        return nullptr;

    NiDX8VertexBufferManager::Layout kLayout;
    kLayout.m_uiFVF = GetHandle(nullptr, 0);
    kLayout.m_uiStride = kStream.m_uiStride;
    // From here to End there is no return once a target was given, so a range locked by Begin is
    // also unlocked.
    const NiDX8VertexBufferManager::Target kTarget = m_spVertexManager->Begin(
        pkHolder, kLayout, uiVertices, pkGiven, pvDestination, NiDX8VertexBufferManager::FIT_AT_LEAST);
    unsigned char* pucOut = kTarget.m_pucOut;
    if (!pucOut)
        return nullptr;

    // A software skin owns the positions and normals; it deforms them once per frame.
    const bool bSkinned = pkSkin && !pkPartition;
    const Element* pkPosition = nullptr;
    const Element* pkNormal = nullptr;
    for (const Element& kElement : kStream.m_kElements)
    {
        if (bSkinned && (kElement.m_uiRegister == REG_POSITION || kElement.m_uiRegister == REG_NORMAL))
        {
            // Only the first position and the first normal element are remembered, as the
            // deformation writes one of each; further ones are passed over.
            const Element*& pkFirst = kElement.m_uiRegister == REG_POSITION ? pkPosition : pkNormal;
            if (!pkFirst)
                pkFirst = &kElement;
            continue;
        }
        // The converter starts at the element's place in the first vertex and steps by the stride:
        // offset 12 with stride 32 writes at bytes 12, 44 and 76.
        Converter pfnConverter = GetConverter(kElement.m_uiDataKind, kElement.m_uiRegister);
        if (pfnConverter)
            pfnConverter(pkArgument, SourceOf(kElement.m_uiRegister, pkData, pkPartition), uiVertices,
                         pucOut + kElement.m_uiOffset, kStream.m_uiStride);
    }
    const int iFrame = static_cast<int>(m_spVertexManager->GetFrameCount());
    if (bSkinned && pkPosition && pkData->GetVertices() && pkSkin->GetLastDeformedFrame() != iFrame)
    {
        pkSkin->SetLastDeformedFrame(iFrame);
        const bool bNormals = pkNormal && pkData->GetNormals();
        // Positions and normals go straight into the interleaved vertices, each from its own
        // offset with the stream's stride. Normals are left out unless both the stream and the
        // data have them.
        pkSkin->DeformVertices(pkData->GetVertices(), bNormals ? pkData->GetNormals() : nullptr,
                               static_cast<unsigned short>(uiVertices),
                               reinterpret_cast<NiPoint3*>(pucOut + pkPosition->m_uiOffset),
                               bNormals ? reinterpret_cast<NiPoint3*>(pucOut + pkNormal->m_uiOffset)
                                        : nullptr,
                               kStream.m_uiStride);
    }
    return m_spVertexManager->End(kTarget);
}
