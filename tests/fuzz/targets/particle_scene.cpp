// Scene files with the animation classes registered (particle systems, their modifiers and
// colliders, key data): loading, then running every top-level object's controllers at a few
// times, comparing and describing it.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiStream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const bool started = []
    {
        StartEngine();
        NiAnimationStartup();
        NiPropertyState::CreateDefaultProperties();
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
            for (float time : {0.0f, 0.05f, 0.4f, 0.1f})
                avObject->Update(time);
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
    return 0;
}
