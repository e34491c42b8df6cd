// Formation files as a match reads them: the input, scrambled as the game keeps its data,
// found by name below the data folder, read into both tables, fitted to a pitch and asked
// for every point.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/match_engine/formation/c_fb_tactic.h"
#include "libs/match_engine/objects/fb_data_source.h"

#include <filesystem>

namespace
{
// A data folder of this process under the temporary folder, holding the formation file.
struct formation_folder
{
    FuzzScratchFolder base{"formation"};
    std::filesystem::path file = base.Path() / fb_data_folder() / "fuzz.frm";
    formation_folder() { std::filesystem::create_directories(file.parent_path()); }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const formation_folder sFolder;
    {
        QNVXORFileStream file;
        KV_FUZZ_CHECK(file.OpenWrite(sFolder.file.string().c_str()));
        if (aSize > 0)
            KV_FUZZ_CHECK(file.Write(aData, static_cast<int>(aSize)));
    }
    fb_data_source source;
    source.base_folder = sFolder.base.Path().string().c_str();
    c_fb_tactic tactic("fuzz", 0);
    const bool loaded = tactic.load_table(source, "fuzz.frm", 0) == 0;
    KV_FUZZ_SEED_REACHED(loaded);
    if (!loaded)
        return 0;
    KV_FUZZ_CHECK(tactic.load_table(source, "fuzz.frm", 1) == 0);
    tactic.fit_to_field(68.0f, -105.0f, -34.0f, 52.5f);
    fb_formation_point point;
    for (int table = -1; table <= c_fb_tactic::TABLE_COUNT; ++table)
    {
        for (int sector = -1; sector <= FB_SECTOR_COUNT; ++sector)
        {
            for (int player = -1; player <= FB_PLAYER_COUNT; ++player)
            {
                const bool inside = table >= 0 && table < c_fb_tactic::TABLE_COUNT && sector >= 0 &&
                                    sector < FB_SECTOR_COUNT && player >= 0 && player < FB_PLAYER_COUNT;
                KV_FUZZ_CHECK(tactic.get_point(table, sector, player, 0, point) == inside);
                KV_FUZZ_CHECK(tactic.get_point(table, sector, player, 1, point) == inside);
            }
        }
    }
    return 0;
}
