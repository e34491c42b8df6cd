// Loads a generated 5,000-object scene 20 times from a scrambled resource pack and prints ms
// per load and MB/s, beside the time to just read the same bytes from the pack, and the ratio;
// then clones the loaded scene in memory (the cost of making the objects without parsing) and
// prints load / clone (goal: within 2x).
// Run: BUILD_DIR=<build> scripts/bench.sh scene_load
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/streams/QNVStream.h"

#include <chrono>
#include <cstdio>
#include <vector>

namespace
{

const unsigned int kObjects = 5000;
const int kRounds = 20;
const char* const kPackPath = "scene_load_bench.pack";
const char* const kEntry = "scenes\\grid.nif";

// 4,000 nodes in rows of 50, every fourth with a material: 5,000 objects in all.
NiNode* BuildScene()
{
    NiNode* pkRoot = new NiNode;
    pkRoot->SetName("grid");
    NiNode* pkRow = nullptr;
    unsigned int uiCount = 1;
    for (unsigned int i = 1; uiCount < kObjects; ++i)
    {
        NiNode* pkNode = new NiNode;
        ++uiCount;
        pkNode->SetTranslate(NiPoint3(static_cast<float>(i % 50), static_cast<float>(i / 50), 0.0f));
        if (i % 4 == 0 && uiCount < kObjects)
        {
            NiMaterialProperty* pkMaterial = new NiMaterialProperty;
            pkMaterial->SetAlpha(0.5f);
            pkNode->AddProperty(pkMaterial);
            ++uiCount;
        }
        if (i % 50 == 1)
        {
            pkRow = pkNode;
            pkRoot->AttachChild(pkNode);
        }
        else
        {
            pkRow->AttachChild(pkNode);
        }
    }
    return pkRoot;
}

// An engine stream over bytes held in memory, for the writer.
class ByteSink : public NiBinaryStream
{
public:
    bool IsOpen() const override { return true; }
    unsigned int Read(void*, unsigned int) override { return 0; }
    unsigned int Write(const void* pv, unsigned int n) override
    {
        const unsigned char* p = static_cast<const unsigned char*>(pv);
        m_kBytes.insert(m_kBytes.end(), p, p + n);
        return n;
    }
    std::vector<unsigned char> m_kBytes;
};

double Seconds(std::chrono::steady_clock::time_point kStart)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - kStart).count();
}

} // namespace

int main()
{
    NiEngineStartup();

    ByteSink kSink;
    {
        NiPointer<NiNode> spScene = BuildScene();
        NiStream kWriter;
        kWriter.InsertObject(spScene);
        if (!kWriter.Save(&kSink))
        {
            printf("writing the scene failed\n");
            return 1;
        }
    }
    QNVPackWriter kPack;
    kPack.AddData(kEntry, kSink.m_kBytes.data(), static_cast<int>(kSink.m_kBytes.size()));
    if (!kPack.Write(kPackPath, true) || !NiFile::OpenPack(kPackPath, "", nullptr))
    {
        printf("writing the pack failed\n");
        return 1;
    }
    const double dMB = static_cast<double>(kSink.m_kBytes.size()) / (1024.0 * 1024.0);

    // Reading the bytes alone, through the same engine file and buffer.
    std::vector<char> kBuffer(65536);
    auto kStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
    {
        NiFile kFile(kEntry, NiFile::READ_ONLY);
        while (kFile.Read(kBuffer.data(), static_cast<unsigned int>(kBuffer.size())) != 0)
        {
        }
    }
    const double dRead = Seconds(kStart) / kRounds;

    kStart = std::chrono::steady_clock::now();
    unsigned int uiObjects = 0;
    for (int i = 0; i < kRounds; ++i)
    {
        NiStream kStream;
        if (!kStream.LoadFile(kEntry))
        {
            printf("load failed: %d %s\n", NiStream::GetErrorCode(), NiStream::GetErrorText());
            return 1;
        }
        uiObjects = kStream.GetObjectCount();
    }
    const double dLoad = Seconds(kStart) / kRounds;

    // Making the same objects without parsing: clones of the loaded scene.
    NiStream kLoaded;
    if (!kLoaded.LoadFile(kEntry))
    {
        printf("load failed: %d %s\n", NiStream::GetErrorCode(), NiStream::GetErrorText());
        return 1;
    }
    kStart = std::chrono::steady_clock::now();
    for (int i = 0; i < kRounds; ++i)
    {
        NiPointer<NiObject> spCopy = kLoaded.GetObjectAt(0)->Clone();
        if (!spCopy)
        {
            printf("clone failed\n");
            return 1;
        }
    }
    const double dClone = Seconds(kStart) / kRounds;

    NiFile::ClosePack();
    remove(kPackPath);

    printf("scene: %u objects, %.2f MB, %u top-level\n", kObjects, dMB, uiObjects);
    printf("read only : %8.3f ms per pass, %8.1f MB/s\n", dRead * 1000.0, dMB / dRead);
    printf("load      : %8.3f ms per load, %8.1f MB/s\n", dLoad * 1000.0, dMB / dLoad);
    printf("clone     : %8.3f ms per clone\n", dClone * 1000.0);
    printf("load / read ratio: %.1f\n", dLoad / dRead);
    printf("load / clone ratio: %.1f (goal: within 2)\n", dLoad / dClone);
    return 0;
}
