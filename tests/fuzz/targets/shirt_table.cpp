// The shirt-clash table of "FieldDb.ini": any section text loads into a 64 x 64 table whose
// lookups stay within it for every id.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/client/match_app/state/game_shirt_table.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    // The process id keeps fuzzers running side by side from overwriting each other's file; within
    // one process each input rewrites the same file.
    static const std::string folder =
        (std::filesystem::temp_directory_path() / ("kv-fuzz-" + std::to_string(getpid()) + "-shirts")).string();
    std::filesystem::create_directories(folder + "/Data/Game/Football");
    QNVXORFileStream stream;
    stream.OpenWrite(QNVString((folder + "/Data/Game/Football/FieldDb.ini").c_str()));
    if (aSize > 0)
        stream.Write(aData, static_cast<int>(aSize));
    // Closed before the load, which finds the same file through the base folder.
    stream.Close();

    fb_data_source source;
    source.base_folder = QNVString(folder.c_str());
    game_shirt_table table;
    const bool loaded = table.load(source);
    KV_FUZZ_SEED_REACHED(loaded);
    // Ids go one past each end: with a size of 64, other takes -1, 12, 25, 38, 51 and 64. A failed
    // load does not skip these lookups.
    for (int own = -1; own <= game_shirt_table::kSize; ++own)
        for (int other = -1; other <= game_shirt_table::kSize; other += 13)
        {
            const int worn = table.fix_clash(own, other);
            KV_FUZZ_CHECK(worn == other || table.at(own, other) == worn);
        }
    return 0;
}
