// The update server's "list" value: records in ascending order of version, sizes summed
// without wrapping.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/launcher/UpdateList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    UpdateList list;
    ParseUpdateList(list, FuzzText(aData, aSize));
    KV_FUZZ_SEED_REACHED(list.Count() > 0);
    for (int i = 0; i < list.Count(); ++i)
    {
        KV_FUZZ_CHECK(list.At(i) != nullptr);
        if (i > 0)
            KV_FUZZ_CHECK(list.At(i - 1)->version <= list.At(i)->version);
    }
    KV_FUZZ_CHECK(list.At(list.Count()) == nullptr);
    list.TotalSize();
    list.HasDiskSpaceFor(0);
    list.FindKind(1);
    return 0;
}
