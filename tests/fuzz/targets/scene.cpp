// Scene files: loading, then updating, comparing and describing every object read (the
// viewer lines show each field a file may set).
#include "tests/fuzz/FuzzSupport.h"
#include "tests/libs/engine/core/scene_test_support.h"

#include "libs/engine/core/object/NiObject.h"
#include "libs/engine/core/properties/NiPropertyState.h"
#include "libs/engine/core/stream/NiStream.h"

#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const bool started = []
    {
        StartEngine();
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
    return 0;
}
