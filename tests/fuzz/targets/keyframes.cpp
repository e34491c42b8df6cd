// Key-frame files as a figure's key-frame manager loads them: the input, scrambled as the
// game keeps its data, found by name under the resource base folder, taken as a sequence
// (either file layout), bound to a small figure by name, started at a text key and played.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/anim/sequences/NiKeyframeManager.h"
#include "libs/engine/anim/sequences/NiSequence.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <filesystem>

namespace
{
// The base folder of this process under the temporary folder, holding the key-frame file.
struct keyframe_folder
{
    std::filesystem::path base;
    std::filesystem::path file;
    keyframe_folder()
        : base(std::filesystem::temp_directory_path() / ("kv-fuzz-keyframes-" + std::to_string(getpid())))
        , file(base / "fuzz.kf")
    {
        std::filesystem::create_directories(base);
        NiEngineStartup();
        NiAnimationStartup();
        NiFile::ClosePack();
        NiFile::OpenPack("no_such.pack", base.string().c_str(), nullptr);
    }
    ~keyframe_folder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(base, ignored);
    }
};

NiNode* Child(const char* pcName, NiNode* pkParent)
{
    NiNode* pkNode = new NiNode;
    pkNode->SetName(pcName);
    pkParent->AttachChild(pkNode);
    return pkNode;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const keyframe_folder sFolder;
    {
        QNVXORFileStream file;
        KV_FUZZ_CHECK(file.OpenWrite(sFolder.file.string().c_str()));
        if (aSize > 0)
            KV_FUZZ_CHECK(file.Write(aData, static_cast<int>(aSize)));
    }
    NiPointer<NiNode> spFigure = new NiNode;
    spFigure->SetName("Figure");
    NiNode* pkPelvis = Child("Pelvis", spFigure);
    Child("Spine", pkPelvis);
    Child("Ball", spFigure);
    NiPointer<NiKeyframeManager> spManager = new NiKeyframeManager(spFigure);

    const bool loaded = spManager->LoadSequence("fuzz.kf", "Fuzz", 0, true);
    KV_FUZZ_SEED_REACHED(loaded);
    // The second top-level object, when there is one, as a second sequence.
    spManager->LoadSequence("fuzz.kf", "Second", 1, false);
    if (loaded)
    {
        KV_FUZZ_CHECK(spManager->GetSequence("Fuzz") != nullptr);
        KV_FUZZ_CHECK(spManager->ActivateSequence("Fuzz", "start", 0.0f));
        for (float fTime : {0.0f, 0.25f, 1.5f, 0.5f})
            spFigure->Update(fTime);
        KV_FUZZ_CHECK(spManager->DeactivateSequence("Fuzz"));
    }
    spManager->RemoveAllSequences();
    return 0;
}
