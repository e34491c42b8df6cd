/*
 * Loads the two position tables of one formation from files and maps them from file coordinates
 * onto the pitch. load_table() accepts both file versions and leaves a whole table either way, so
 * later steps need not know which was read. fit_to_field() rewrites the points in place, so it
 * must run once, after both tables are loaded. get_point() then reads single points by their four
 * indices.
 */
#include "libs/match_engine/formation/c_fb_tactic.h"

#include "libs/match_engine/objects/fb_data_source.h"

#include "libs/foundation/pack/QNVOpenFile.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/system/QNVResult.h"

#include <cstring>
#include <memory>
#include <vector>

c_fb_tactic::c_fb_tactic(const QNVString& formation_name, int index)
    : m_formation_name(formation_name)
    , m_index(index)
{
    name = "c_fb_tactic";
    std::memset(m_tables, 0, sizeof(m_tables));
}

int c_fb_tactic::load_table(const fb_data_source& source, const QNVString& file_name, int table)
{
    if (table < 0 || table >= TABLE_COUNT)
        return kFailure;
    const QNVString path = QNVString(fb_data_folder()) + file_name;
    std::unique_ptr<QNVStream> stream(QNVOpenFile(path, source.pack, source.base_folder, true));
    if (!stream)
    {
        error_msg(" %s(%d) : error : could not load opstelling : <%s>\n", __FILE__, __LINE__, path.c_str());
        return kFailure;
    }
    int version = 0;
    if (!stream->ReadInt(version))
    {
        error_msg(" %s(%d) : error : could not load opstelling : <%s> (file too short)\n", __FILE__, __LINE__,
                  path.c_str());
        return kFailure;
    }
    // An unknown version gives 0 points and is refused; 50 gives 3124 and 41 gives 704 + 308 =
    // 1012.
    const int count = fb_formation_point_count(version);
    if (count == 0)
    {
        error_msg(" %s(%d) : error : could not load opstelling : <%s> (wrong version %d, 41 "
                  "required )\n",
                  __FILE__, __LINE__, path.c_str(), version);
        return kFailure;
    }
    // The file must hold every point of its version; a short file leaves the table unchanged.
    std::vector<fb_formation_point> points(static_cast<std::size_t>(count));
    if (!stream->Read(points.data(), count * static_cast<int>(sizeof(fb_formation_point))))
    {
        error_msg(" %s(%d) : error : could not load opstelling : <%s> (file too short)\n", __FILE__, __LINE__,
                  path.c_str());
        return kFailure;
    }
    fb_formation_point* target = m_tables[table];
    if (version == FB_FORMATION_VERSION)
    {
        std::memcpy(target, points.data(), sizeof(m_tables[table]));
    }
    else
    {
        std::memcpy(target, points.data(), FB_COARSE_POINTS * sizeof(fb_formation_point));
        // The special sectors go to their final place at entry 128 x 22 = 2816; the gap between
        // the cells and them is filled by the conversion.
        std::memcpy(target + FB_GRID_SECTORS * FB_SECTOR_POINTS, points.data() + FB_COARSE_POINTS,
                    FB_SPECIAL_POINTS * sizeof(fb_formation_point));
        debug_msg("(%d) : converting version 41->50 of <%s>\n", __LINE__, path.c_str());
        fb_convert_41_to_50(target);
    }
    state = 1;
    return 0;
}

void c_fb_tactic::fit_to_field(float width, float negative_length, float min_x, float max_y)
{
    for (int table = 0; table < TABLE_COUNT; ++table)
    {
        for (fb_formation_point& point : m_tables[table])
        {
            // negative_length is below zero because file y grows away from the maximum-y line:
            // with length -105 and max_y 52.5, a file y of 490 becomes -26.25 + 52.5 = 26.25.
            point.x = point.x * width / FB_FILE_WIDTH + min_x;
            point.y = point.y * negative_length / FB_FILE_LENGTH + max_y;
        }
    }
}

bool c_fb_tactic::get_point(int table, int sector, int player, int variant, fb_formation_point& point) const
{
    if (table < 0 || table >= TABLE_COUNT || sector < 0 || sector >= FB_SECTOR_COUNT || player < 0 ||
        player >= FB_PLAYER_COUNT || variant < 0 || variant >= FB_VARIANT_COUNT)
        return false;
    // Sector 5, player 3, variant 1 is entry 1 + 2 x (3 + 11 x 5) = 117.
    point = m_tables[table][fb_formation_entry(sector, player, variant)];
    return true;
}
