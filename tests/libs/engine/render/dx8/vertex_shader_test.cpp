/*
 * Runs NiDX8VertexShader against a fake Direct3D 8 device, so that handles and packed vertices can
 * be checked from the device's call log and the bytes of its vertex buffers. Every case starts
 * from a ShaderFixture; the stream cases then describe their streams, register converters and pack
 * a small triangle into a buffer range. The converter Copy works with two globals, a call count
 * and the argument it expects, which the fixture sets afresh. Converters are registered through
 * the class and not through one shader, so the fixture also removes them at its end.
 */
#include "libs/engine/core/geometry/NiSkinInstance.h"
#include "libs/engine/core/geometry/NiTriShapeData.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/render/dx8/NiDX8BufferGroup.h"
#include "libs/engine/render/dx8/NiDX8VertexShader.h"
#include "tests/libs/engine/render/dx8/fake_dx8.h"

#include <doctest/doctest.h>

#include <cstring>
#include <string>

using namespace NiD3D;

namespace
{
using Shader = NiDX8VertexShader;

// Each value is one less than the number of floats it stands for in these tests: FLOAT3 is 2 and
// takes 12 bytes, FLOAT4 is 3 and takes 16.
enum
{
    FLOAT2 = 1,
    FLOAT3 = 2,
    FLOAT4 = 3
};

// The fixture passes the length as a literal 3, so a changed number of tokens needs that count
// changed too.
const unsigned int g_auiDeclaration[] = {0x20000000u, 0x40020000u, 0xFFFFFFFFu};

// Calls of Copy since the fixture was made. It counts converted elements, not vertices: three
// elements of three vertices add 3, not 9.
int g_iCopies = 0;
// Not owned. A test that packs with another argument than the fixture's must set this first, or
// the check in Copy fails.
NiRefObject* g_pkExpectedArgument = nullptr;

struct ShaderFixture
{
    ShaderFixture()
        : pkDevice(new FakeDevice(64, 64, FMT_X8R8G8B8, 0))
        , kGroup(pkDevice, 0)
    {
        Caps kCaps = {};
        kCaps.DeviceType = DEVTYPE_HAL;
        spState = NiDX8RenderState::Create(pkDevice, kCaps, true, true, false, false);
        spManager = new NiDX8VertexBufferManager(pkDevice);
        spShader = new Shader(pkDevice, spState, spManager, g_auiDeclaration, 3);
        kHolder.m_pkGroup = &kGroup;
        // The object exists already, because member initializers run before the constructor's
        // body.
        g_pkExpectedArgument = spArgument;
        g_iCopies = 0;
    }
    ~ShaderFixture()
    {
        // The range must go back while the group and the device are still there.
        if (kHolder.m_pkRange)
            kGroup.FreeRange(kHolder.m_pkRange);
        for (unsigned int uiKind = 0; uiKind < Shader::DATA_KIND_COUNT; ++uiKind)
            for (unsigned int uiRegister = 0; uiRegister < Shader::REG_COUNT; ++uiRegister)
                Shader::SetConverter(uiKind, uiRegister, nullptr);
        // Members are destroyed only after this body, so without these resets the shader, manager
        // and state would outlive the fixture's own reference to the device. They are let go in
        // reverse order of their making.
        spShader = nullptr;
        spManager = nullptr;
        spState = nullptr;
        pkDevice->Release();
    }
    // Packs stream uiStream into the holder's range (kept across calls).
    NiDX8BufferRange* Pack(NiGeometryData* pkData, NiSkinInstance* pkSkin,
                           NiSkinPartition::Partition* pkPartition, unsigned int uiStream)
    {
        // The range held so far is offered for reuse; it is null on the first call.
        NiDX8BufferRange* pkRange = spShader->PackShaderStreams(
            pkData, pkSkin, pkPartition, spArgument, &kHolder, kHolder.m_pkRange, uiStream, nullptr);
        // The old range is freed only when another one takes its place. The same range coming back
        // is still in use, and a null result leaves the holder as it was.
        if (pkRange && pkRange != kHolder.m_pkRange)
        {
            if (kHolder.m_pkRange)
                kGroup.FreeRange(kHolder.m_pkRange);
            kHolder.m_pkRange = pkRange;
        }
        return pkRange;
    }
    // The newest buffer the device made, so at least one must exist. Fetch it right after the pack
    // in question, as a later buffer would take its place.
    FakeVertexBuffer* Buffer() const { return pkDevice->m_kVertexBuffers.back(); }

    FakeDevice* pkDevice;
    NiDX8RenderStatePtr spState;
    NiDX8VertexBufferManagerPtr spManager;
    NiPointer<Shader> spShader;
    NiDX8PrivateBufferGroup kGroup;
    NiDX8GeometryBufferData kHolder;
    NiPointer<NiRefObject> spArgument = new NiRefObject();
};

// Copies each vertex's source values as they are; counts its calls and checks the argument.
void Copy(NiRefObject* pkArgument, const Shader::Source& kSource, unsigned int uiVertices,
          unsigned char* pucOut, unsigned int uiStride)
{
    ++g_iCopies;
    CHECK(pkArgument == g_pkExpectedArgument);
    for (unsigned int i = 0; i < uiVertices; ++i)
    {
        // pucOut already includes the element's offset in the vertex, so only whole strides are
        // added. A vertex without source values is skipped and its bytes stay as they are.
        if (const unsigned char* pucValues = kSource.Vertex(i))
            std::memcpy(pucOut + i * uiStride, pucValues, kSource.m_uiSize);
    }
}

// The positions 1 to 9 all differ, so a float read back tells which vertex and which component it
// came from. The arrays are handed to the shape data and not freed here.
NiTriShapeData* MakeTriangle()
{
    NiPoint3* pkVertex = new NiPoint3[3]{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    NiPoint3* pkNormal = new NiPoint3[3]{{0, 0, 1}, {0, 1, 0}, {1, 0, 0}};
    NiColorA* pkColor = new NiColorA[3]{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 0.5f}};
    NiPoint2* pkTexture = new NiPoint2[3]{{0.1f, 0.2f}, {0.3f, 0.4f}, {0.5f, 0.6f}};
    NiTriShapeData* pkData =
        new NiTriShapeData(3, pkVertex, pkNormal, pkColor, pkTexture, 1, new unsigned short[3]{0, 1, 2});
    pkData->SetTextureSets(1);
    return pkData;
}
} // namespace

TEST_CASE(
    "vertex shader handle: made from the declaration, kept, remade when out of date, per call with a function")
{
    ShaderFixture kFixture;
    FakeDevice& kDevice = *kFixture.pkDevice;
    Shader& kShader = *kFixture.spShader;
    // The fake's handles start at 1001 and rise by two with each shader made, so a handle tells
    // how many were made before it: 1009 is the fifth.
    CHECK(kShader.GetHandle(nullptr, 0) == 1001);
    CHECK(kShader.GetHandle(nullptr, 0) == 1001);
    CHECK(kShader.GetShaderHandle() == 1001);
    CHECK(kDevice.Lines("CreateVertexShader") ==
          std::vector<std::string>{"CreateVertexShader declaration none 0"});

    // Out of date while the device draws with it: fixed function first, then deleted and remade.
    kFixture.spState->SetVertexShader(1001);
    kShader.MarkHandleOutOfDate();
    // Cleared after the marking, so the three calls expected below must come from GetHandle
    // itself.
    kDevice.m_kLog.clear();
    CHECK(kShader.GetHandle(nullptr, 0) == 1003);
    // The order matters: the device is moved to the plain position format, logged as 2, before the
    // handle it draws with is deleted.
    CHECK(kDevice.m_kLog == std::vector<std::string>{"SetVertexShader 2", "DeleteVertexShader 1001",
                                                     "CreateVertexShader declaration none 0"});
    CHECK(kFixture.spState->GetVertexShader() == FVF_XYZ);
    // Already on fixed function: only deleted and remade.
    kShader.MarkHandleOutOfDate();
    kDevice.m_kLog.clear();
    CHECK(kShader.GetHandle(nullptr, 0) == 1005);
    CHECK(kDevice.Lines("SetVertexShader").empty());

    // A function makes a handle on every call and leaves the kept one alone.
    const unsigned int auiFunction[] = {0xFFFE0101u, 0x0000FFFFu};
    // The size is in bytes: two tokens of 4 bytes each.
    CHECK(kShader.GetHandle(auiFunction, 8) == 1007);
    CHECK(kShader.GetHandle(auiFunction, 8) == 1009);
    CHECK(kShader.GetShaderHandle() == 1005);
    CHECK(kDevice.Lines("CreateVertexShader").back() == "CreateVertexShader declaration function 8");

    // Not kept: a new handle each call; refused by the device: 0.
    kShader.SetKeepHandle(false);
    // The handle 1005 kept earlier is no longer answered either.
    CHECK(kShader.GetHandle(nullptr, 0) == 1011);
    CHECK(kShader.GetHandle(nullptr, 0) == 1013);
    kDevice.m_bFailShaders = true;
    CHECK(kShader.GetHandle(nullptr, 0) == 0);

    // Without a declaration there is no handle and no device call.
    NiPointer<Shader> spBare = new Shader(&kDevice, kFixture.spState, kFixture.spManager, nullptr, 0);
    kDevice.m_kLog.clear();
    // The device still refuses shaders here, so the 0 alone could also be a refusal; that is why
    // the log is checked too.
    CHECK(spBare->GetHandle(nullptr, 0) == 0);
    CHECK(kDevice.m_kLog.empty());
}

TEST_CASE(
    "vertex shader streams: stream handle and stride, converted elements at their offsets, others left alone")
{
    ShaderFixture kFixture;
    Shader& kShader = *kFixture.spShader;
    // Position, colour and texture set 0 have converters; the normal has none.
    kShader.AddStream(48, {{Shader::REG_POSITION, FLOAT3, 0},
                           {Shader::REG_COLOR, FLOAT4, 12},
                           {Shader::REG_TEXTURE0, FLOAT2, 28},
                           {Shader::REG_NORMAL, FLOAT3, 36},
                           {Shader::REG_COLOR, FLOAT4, 48}}); // outside the stride: dropped
    kShader.AddStream(20, {{Shader::REG_POSITION, FLOAT3, 0}, {Shader::REG_BLEND_WEIGHTS, FLOAT2, 12}});
    // Seven elements were given. The colour at 48 would begin where the 48-byte vertex ends, which
    // leaves four in stream 0 and two in stream 1. The normal just fits, at bytes 36 to 47.
    CHECK(kShader.GetElementCount() == 6);
    unsigned int uiHandle = 0;
    unsigned int uiStride = 0;
    CHECK(kShader.GetStreamHandle(uiHandle, uiStride, 0));
    CHECK(uiHandle == 1001);
    CHECK(uiStride == 48);
    CHECK_FALSE(kShader.GetStreamHandle(uiHandle, uiStride, 2));
    // A failed query sets the stride to 0 instead of leaving the 48 from before.
    CHECK(uiStride == 0);

    // A converter belongs to a kind and a register, not to a stream, so this one serves the
    // positions of both streams.
    Shader::SetConverter(FLOAT3, Shader::REG_POSITION, Copy);
    Shader::SetConverter(FLOAT4, Shader::REG_COLOR, Copy);
    Shader::SetConverter(FLOAT2, Shader::REG_TEXTURE0, Copy);
    Shader::SetConverter(FLOAT2, Shader::REG_BLEND_WEIGHTS, Copy);

    NiPointer<NiTriShapeData> spData = MakeTriangle();
    NiDX8BufferRange* pkRange = kFixture.Pack(spData, nullptr, nullptr, 0);
    REQUIRE(pkRange);
    CHECK(g_iCopies == 3);
    FakeVertexBuffer* pkBuffer = kFixture.Buffer();
    // 144 bytes are 3 vertices of 48, and the shader's handle stands in the place of the vertex
    // format.
    CHECK(kFixture.pkDevice->Lines("CreateVertexBuffer").back() == "CreateVertexBuffer 144 8 1001 1");
    CHECK(kFixture.kHolder.m_uiFVF == 1001);
    CHECK(kFixture.kHolder.m_uiStride == 48);
    CHECK(kFixture.kHolder.m_uiVertexCount == 3);
    // Offsets are vertex times stride, plus element offset, plus 4 for each component. The alpha
    // of vertex 2 is at 2 * 48 + 12 + 12 = 96 + 24.
    CHECK(pkBuffer->At<float>(48 + 0) == 4.0f);  // vertex 1 position
    CHECK(pkBuffer->At<float>(96 + 8) == 9.0f);  // vertex 2 position z
    CHECK(pkBuffer->At<float>(48 + 16) == 1.0f); // vertex 1 colour green
    CHECK(pkBuffer->At<float>(96 + 24) == 0.5f); // vertex 2 colour alpha
    CHECK(pkBuffer->At<float>(48 + 32) == 0.4f); // vertex 1 texture v
    CHECK(pkBuffer->At<float>(48 + 36) == 0.0f); // no normal converter: unwritten

    // A partition's vertices go through its map; its blend weights come from the partition.
    NiSkinPartition::Partition kPartition;
    kPartition.m_usVertices = 2;
    kPartition.m_usBonesPerVertex = 2;
    // Partition vertex 0 is the shape's vertex 2, so its x is 7; partition vertex 1 is the shape's
    // vertex 0, with x 1.
    kPartition.m_kVertexMap = {2, 0};
    // Two weights for each partition vertex, in partition order and not mapped: the second weight
    // of vertex 1 is entry 1 * 2 + 1 = 3, found at byte 20 + 12 + 4.
    kPartition.m_kWeights = {0.25f, 0.75f, 0.5f, 0.5f};
    g_pkExpectedArgument = nullptr;
    // A holder of its own keeps the fixture's range out of this pack. The fixture does not free
    // what is packed here, so the test does.
    NiDX8GeometryBufferData kPartitionHolder;
    kPartitionHolder.m_pkGroup = &kFixture.kGroup;
    NiDX8BufferRange* pkPartitionRange = kShader.PackShaderStreams(spData, nullptr, &kPartition, nullptr,
                                                                   &kPartitionHolder, nullptr, 1, nullptr);
    REQUIRE(pkPartitionRange);
    FakeVertexBuffer* pkPartitionBuffer = kFixture.Buffer();
    CHECK(kPartitionHolder.m_uiVertexCount == 2);
    CHECK(pkPartitionBuffer->At<float>(0) == 7.0f);
    CHECK(pkPartitionBuffer->At<float>(20) == 1.0f);
    CHECK(pkPartitionBuffer->At<float>(12) == 0.25f);
    CHECK(pkPartitionBuffer->At<float>(20 + 16) == 0.5f);
    kFixture.kGroup.FreeRange(pkPartitionRange);

    // A map shorter than the partition, or a stream the shader lacks: nothing is written.
    kPartition.m_kVertexMap = {2};
    CHECK_FALSE(kShader.PackShaderStreams(spData, nullptr, &kPartition, nullptr, &kPartitionHolder, nullptr,
                                          1, nullptr));
    // Pack leaves the holder alone on null, so the range of the first pack is still freed by the
    // fixture.
    CHECK_FALSE(kFixture.Pack(spData, nullptr, nullptr, 2));
}

TEST_CASE(
    "vertex shader streams: a software skin writes positions and normals once per frame, converters the rest")
{
    ShaderFixture kFixture;
    Shader& kShader = *kFixture.spShader;
    kShader.AddStream(40, {{Shader::REG_POSITION, FLOAT3, 0},
                           {Shader::REG_NORMAL, FLOAT3, 12},
                           {Shader::REG_COLOR, FLOAT4, 24}});
    // Positions and normals get converters too, so that a count of one below shows the skin taking
    // their place and not a lack of converters.
    Shader::SetConverter(FLOAT3, Shader::REG_POSITION, Copy);
    Shader::SetConverter(FLOAT3, Shader::REG_NORMAL, Copy);
    Shader::SetConverter(FLOAT4, Shader::REG_COLOR, Copy);

    NiPointer<NiTriShapeData> spData = MakeTriangle();
    NiSkinDataPtr spSkinData = new NiSkinData(NiTransform(), 1);
    // One bone holds every vertex with full weight and the transforms stay as constructed, so the
    // expected positions are the source values.
    const NiSkinData::VertexWeight akWeights[3] = {{0, 1.0f}, {1, 1.0f}, {2, 1.0f}};
    spSkinData->SetBoneWeights(0, 3, akWeights);
    NiPointer<NiNode> spBone = new NiNode();
    NiSkinInstancePtr spSkin = new NiSkinInstance(spSkinData, nullptr);
    spSkin->SetBone(0, spBone);

    REQUIRE(kFixture.Pack(spData, spSkin, nullptr, 0));
    CHECK(g_iCopies == 1); // the colours only
    FakeVertexBuffer* pkBuffer = kFixture.Buffer();
    CHECK(pkBuffer->At<float>(40) == 4.0f);
    CHECK(pkBuffer->At<float>(40 + 16) == 1.0f); // vertex 1 normal y
    CHECK(spSkin->GetLastDeformedFrame() == 0);

    // Again in the same frame: the skin leaves the positions, the colours are written again.
    const float fMarker = -1.0f;
    // Markers put straight into the buffer tell a rewritten float from one left alone: byte 40 is
    // the x of vertex 1, and 40 + 28 is its green, one float into the colour at 24.
    std::memcpy(pkBuffer->m_kBytes.data() + 40, &fMarker, 4);
    std::memcpy(pkBuffer->m_kBytes.data() + 40 + 28, &fMarker, 4);
    REQUIRE(kFixture.Pack(spData, spSkin, nullptr, 0));
    CHECK(kFixture.Buffer() == pkBuffer);
    CHECK(pkBuffer->At<float>(40) == -1.0f);
    CHECK(pkBuffer->At<float>(40 + 28) == 1.0f);
    // The skin goes by the manager's frame number, so moving it from 0 to 1 makes the next pack
    // deform again and overwrite the marker.
    kFixture.spManager->NextFrame();
    REQUIRE(kFixture.Pack(spData, spSkin, nullptr, 0));
    CHECK(pkBuffer->At<float>(40) == 4.0f);
    CHECK(spSkin->GetLastDeformedFrame() == 1);
}
