// Update scripts of the runner: parsing every line into its command (never run: the
// commands would act on the disk).
#include "tests/fuzz/FuzzSupport.h"

#include "libs/update_runner/TScript.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    TScript script;
    const int result = script.LoadFromText(FuzzText(aData, aSize), "C:\\Game\\");
    KV_FUZZ_CHECK(result >= 0);
    KV_FUZZ_SEED_REACHED(script.LineCount() > 0);
    for (int i = 0; i < script.LineCount(); ++i)
    {
        script.Line(i);
        script.Command(i);
    }
    KV_FUZZ_CHECK(script.Command(script.LineCount()) == nullptr);
    script.Clear();
    return 0;
}
