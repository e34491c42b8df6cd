// The match's settings files as a match finds them below the data folder, scrambled as the
// game keeps its data: the input stands for "FieldDb.ini" and "opstel.ini" at once. The field
// takes its sizes and is asked for the sector of points across and beyond it; the tactics list
// is read with a plain formation file under each name our own list uses, and fitted. The
// ball takes its settings and predicts where shots of every kind come to rest, where they are
// after a while and when they have gone a distance, and aims launches: each answers.
#include "tests/fuzz/FuzzSupport.h"

#include "libs/foundation/streams/QNVXORFileStream.h"
#include "libs/foundation/tables/QNVIniFile.h"
#include "libs/match_engine/ball/fb_ball_math.h"
#include "libs/match_engine/field/c_fb_field.h"
#include "libs/match_engine/formation/fb_formation_file.h"
#include "libs/match_engine/formation/c_fb_tactics.h"
#include "libs/match_engine/objects/fb_ball_settings.h"
#include "libs/match_engine/objects/fb_data_source.h"

#include <filesystem>
#include <vector>

namespace
{
// A data folder of this process under the temporary folder.
struct settings_folder
{
    FuzzScratchFolder scratch{"match-settings"};
    const std::filesystem::path& base = scratch.Path();
    settings_folder()
    {
        std::filesystem::create_directories(base / fb_data_folder());
        const std::vector<fb_formation_point> points(FB_TABLE_POINTS, fb_formation_point{640.0f, 980.0f});
        for (const char* shape : {"f442", "f433", "f352", "f532", "f451"})
        {
            for (const char* half : {"_attack.bin", "_defend.bin"})
            {
                QNVXORFileStream file;
                const std::string name = std::string(shape) + half;
                KV_FUZZ_CHECK(file.OpenWrite((base / fb_data_folder() / name).string().c_str()));
                KV_FUZZ_CHECK(fb_write_formation(file, FB_FORMATION_VERSION, points.data()));
            }
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
    static const settings_folder sFolder;
    for (const char* name : {"FieldDb.ini", "opstel.ini"})
    {
        QNVXORFileStream file;
        KV_FUZZ_CHECK(file.OpenWrite((sFolder.base / fb_data_folder() / name).string().c_str()));
        if (aSize > 0)
            KV_FUZZ_CHECK(file.Write(aData, static_cast<int>(aSize)));
    }
    fb_data_source source;
    source.base_folder = sFolder.base.string().c_str();

    c_fb_field field;
    KV_FUZZ_CHECK(field.load_settings(source) == 0);
    for (float x = -80.0f; x <= 80.0f; x += 10.0f)
    {
        for (float y = -80.0f; y <= 80.0f; y += 10.0f)
        {
            const int sector = field.get_sector(NiPoint3(x, y, 0.0f));
            KV_FUZZ_CHECK(sector < FB_SECTOR_COUNT);
        }
    }

    c_fb_tactics tactics;
    const bool loaded = tactics.load(source) == 0;
    KV_FUZZ_SEED_REACHED(loaded && tactics.count() > 0);
    KV_FUZZ_CHECK(!loaded || tactics.count() > 0);
    tactics.fit_to_field(field.size.x, -field.size.y, field.min_x, field.max_y);
    for (int index = -1; index <= tactics.count(); ++index)
        KV_FUZZ_CHECK(bool(tactics.get(index)) == (index >= 0 && index < tactics.count()));
    tactics.release(true);

    QNVIniFile ini;
    KV_FUZZ_CHECK(ini.Load(QNVString(fb_data_folder()) + "FieldDb.ini", source.pack, source.base_folder));
    fb_ball_settings ball;
    ball.apply(ini);
    const NiPoint3 spot(0.0f, 0.0f, ball.radius);
    const NiPoint3 shots[] = {NiPoint3(0.0f, 25.0f, 12.0f), NiPoint3(8.0f, -3.0f, 0.0f), NiPoint3(0.0f, 0.0f, 30.0f)};
    const NiPoint3 effect(1.0f, 0.0f, 0.0f);
    for (const NiPoint3& shot : shots)
    {
        predict_rest_position(ball, spot, shot, effect);
        predict_position_after(ball, spot, shot, 4.0f, effect);
        time_to_reach_distance(ball, spot, shot, 20.0f, effect);
    }
    compute_launch_velocity(ball, spot, NiPoint3(10.0f, 30.0f, 0.0f), 2.0f, 30.0f, true);
    return 0;
}
