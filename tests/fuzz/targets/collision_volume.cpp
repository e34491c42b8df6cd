// Collision volume records: reading one, then writing it and reading the bytes back (the same
// volume), cloning, moving it into world space and describing it.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/math/NiTransform.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/scene/BoundingVolume.h"
#include "libs/engine/core/stream/NiStream.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    // The static runs both start-ups on the first input only, the engine's before the animation
    // library's.
    static const bool started = []
    {
        NiEngineStartup();
        NiAnimationStartup();
        return true;
    }();
    (void)started;
    QNVMemoryStream input;
    FuzzFillStream(input, aData, aSize);
    NiStream reader;
    reader.SetInput(&input);
    // The reader hands over ownership, and null means that no volume could be read.
    std::unique_ptr<BoundingVolume> volume(ReadBoundingVolume(reader));
    KV_FUZZ_SEED_REACHED(volume != nullptr);
    if (!volume)
        return 0;
    // A record cut short must give null, not a volume filled from a failed read.
    KV_FUZZ_CHECK(!reader.GetInput().Failed());

    QNVMemoryStream bytes;
    {
        // The writer's scope ends before the bytes are rewound and read.
        NiStream writer;
        writer.SetOutput(&bytes);
        volume->WriteToStream(writer);
    }
    // Writing leaves the position at the end, where a read would find nothing.
    bytes.Seek(0);
    NiStream again;
    again.SetInput(&bytes);
    std::unique_ptr<BoundingVolume> reread(ReadBoundingVolume(again));
    KV_FUZZ_CHECK(reread && !reread->Differs(*volume));

    std::unique_ptr<BoundingVolume> copy(volume->Clone());
    KV_FUZZ_CHECK(!copy->Differs(*volume));
    // The counterpart is created first and then filled from the model volume, with an offset and a
    // scale other than 1 so that both take part.
    std::unique_ptr<BoundingVolume> world(volume->CreateWorldCounterpart());
    NiTransform transform;
    transform.m_Translate = NiPoint3(1, 2, 3);
    transform.m_fScale = 2.0f;
    world->UpdateWorldData(*volume, transform);
    NiTArray<char*> lines;
    volume->DescribeFields("m_pkModelABV->Type", lines);
    // The array holds bare pointers and does not free the strings, so each is deleted here.
    for (unsigned int line = 0; line < lines.GetSize(); ++line)
        delete[] lines.GetAt(line);
    return 0;
}
