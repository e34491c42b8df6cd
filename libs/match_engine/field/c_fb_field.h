// c_fb_field: the pitch of a match from section "Field" of "FieldDb.ini": size and margins,
// lines and outer boundary, the 8 x 16 sector grid, corner and outside areas, set-piece
// spots, the two goals and the formation table. x runs across, y along the pitch, z up; the
// pitch is centred on the origin.
#pragma once

#include "libs/match_engine/field/c_fb_goal.h"
#include "libs/match_engine/objects/fb_data_source.h"
#include "libs/match_engine/field/fb_ini_points.h"
#include "libs/match_engine/formation/c_fb_tactics.h"

#include "libs/engine/core/math/NiPoint3.h"
#include "libs/foundation/log/c_xni_debug.h"

class QNVIniFile;

// Field codes besides the grid sectors 0-127 (column + 8 x row, row 0 at the maximum-y line).
enum
{
    FB_SECTOR_KICK_OFF = 128,
    FB_SECTOR_KICK_OFF_OTHER = 129,
    FB_CORNER_MIN_X_MAX_Y = 132,
    FB_CORNER_MAX_X_MAX_Y = 133,
    FB_CORNER_MIN_X_MIN_Y = 134,
    FB_CORNER_MAX_X_MIN_Y = 135,
    FB_OUTSIDE_MIN_X = 138,
    FB_OUTSIDE_MAX_Y = 139,
    FB_OUTSIDE_MAX_X = 140,
    FB_OUTSIDE_MIN_Y = 141,
};

class c_fb_field
{
public:
    c_fb_field();
    virtual ~c_fb_field();

    int init(const fb_data_source& source);
    void release(bool force);
    int load_settings(const fb_data_source& source);
    // Takes the "Field" section of a loaded ini file.
    void apply_settings(const QNVIniFile& ini);

    int get_sector(const NiPoint3& p) const;
    int get_corner_area(const NiPoint3& p) const;
    NiPoint3 get_throw_in_spot(const NiPoint3& p) const;
    NiPoint3 get_corner_spot(const NiPoint3& p) const;
    NiPoint3 get_goal_kick_spot(const NiPoint3& p) const;
    CAppRCPtr<c_fb_tactic> get_tactic(int index) const;
    NiPoint3 get_tactic_position(int tactic, int player, int sector, int variant, int table) const;

    c_fb_goal& goal(int index) { return m_goals[index == 0 ? 0 : 1]; }
    c_fb_tactics& tactics() { return m_tactics; }

    c_xni_debug debug;
    fb_point2 size;
    NiPoint3 corner; // (minimum x, maximum y, 0)
    fb_point2 extra_area;
    float sector_width;
    float sector_length;
    fb_point2 penalty_area;
    fb_point2 goal_kick_offset;
    NiPoint3 goal_size;
    float goal_thickness;
    float penalty_spot;
    // Outer boundary: the pitch lines widened by the extra area.
    float outer_min_x;
    float outer_max_x;
    float outer_max_y;
    float outer_min_y;
    // Pitch lines.
    float min_x;
    float max_x;
    float max_y;
    float min_y;

private:
    void set_size(fb_point2 pitch);

    c_fb_goal m_goals[2];
    c_fb_tactics m_tactics;
};
