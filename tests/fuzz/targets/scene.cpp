// Scene files: loading, then updating, comparing and describing every object read (the
// viewer lines show each field a file may set); the same bytes as a camera scene by file
// name (the menus' club complex; scrambled, from the engine's base folder): its root, its
// cameras and their fitted planes.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/client/engines/scene/NiCameraScene.h"

#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiFile.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    // The engine's files by name come from its base folder, scrambled as the game keeps
    // them: a folder of this process made the base folder.
    static const FuzzScratchFolder folder("scene");
    static const bool started = []
    {
        StartEngine();
        NiPropertyState::CreateDefaultProperties();
        NiFile::ClosePack();
        NiFile::OpenPack("no_such.pack", folder.Path().string().c_str(), nullptr);
        return true;
    }();
    (void)started;
    NiStream stream;
    MemoryBinaryStream in(std::vector<unsigned char>(aData, aData + aSize));
    const bool loaded = stream.Load(&in);
    KV_FUZZ_SEED_REACHED(loaded && stream.GetObjectCount() > 0);
    if (!loaded)
        return 0;
    for (unsigned int i = 0; i < stream.GetObjectCount(); ++i)
    {
        NiObject* object = stream.GetObjectAt(i);
        if (!object)
            continue; // a top-level link of -1
        if (NiAVObject* avObject = NiDynamicCast<NiAVObject>(object))
        {
            avObject->Update(0.0f);
            avObject->EqualTo(avObject); // not always true: a file may hold NaN values
        }
        NiTArray<char*> lines;
        object->DescribeFields(lines);
        for (unsigned int line = 0; line < lines.GetSize(); ++line)
        {
            KV_FUZZ_CHECK(lines.GetAt(line) != nullptr);
            delete[] lines.GetAt(line);
        }
    }
    {
        QNVXORFileStream file;
        KV_FUZZ_CHECK(file.OpenWrite((folder.Path() / "camera-scene.nif").string().c_str()));
        KV_FUZZ_CHECK(aSize == 0 || file.Write(aData, static_cast<int>(aSize)));
    }
    NiCameraScene cameras;
    const bool scene = cameras.Load("camera-scene.nif", 0);
    // A seed whose first object is a node is a camera scene.
    KV_FUZZ_SEED_REACHED(scene || !NiIsKindOf<NiNode>(stream.GetObjectAt(0)));
    if (scene)
    {
        KV_FUZZ_CHECK(cameras.GetRoot() != nullptr);
        const unsigned int found = cameras.CollectCameras();
        KV_FUZZ_CHECK(found == cameras.GetCameraCount());
        cameras.BindCameras(nullptr, cameras.GetRoot());
        for (unsigned int i = 0; i < found; ++i)
            KV_FUZZ_CHECK(cameras.GetCameraAt(i) && cameras.GetCameraAt(i)->m_spCamera);
    }
    return 0;
}
