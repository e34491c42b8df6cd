/*
 * Loads the measures of the pitch, places the two goals and the formations on it, and then answers
 * which sector or corner a point lies in and where play restarts. The origin is the centre of the
 * pitch; sectors are counted from the corner at min_x and max_y, along rising x and then falling
 * y. init reads the settings first, because formations and goals are placed with the bounds that
 * set_size derives from them.
 */
#include "libs/match_engine/field/c_fb_field.h"

#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/tables/QNVIniFile.h"

#include <cfloat>
#include <cmath>

namespace
{
const int kMissing = 5002;
const char* const kSection = "Field";
const float kCornerRadius = 5.0f;
const float kSpotInset = 0.05f;
// The goal-kick spot lies this far in from the side line and from the goal line.
const float kGoalKickAcross = 25.0f;
const float kGoalKickAlong = 6.0f;

const fb_point2 kDefaultSize = {70.0f, 100.0f};
const fb_point2 kDefaultExtraArea = {5.0f, 10.0f};
const fb_point2 kDefaultGoalKickOffset = {25.0f, 6.0f};
// Used when the file leaves them out.
const fb_point2 kDefaultPenaltyArea = {40.32f, 16.5f};
const float kDefaultGoalSize[3] = {7.32f, 2.0f, 2.44f};
const float kDefaultGoalThickness = 0.12f;
const float kDefaultPenaltySpot = 11.0f;

bool is_usable_length(float value)
{
    // The upper limit shuts out infinity, and NaN fails both comparisons.
    return value > 0.0f && value <= FLT_MAX;
}

// The grid index of a distance from the grid's first line, kept inside 0..last.
int grid_index(float distance, float cell, int last)
{
    const float index = std::floor(distance / cell);
    // Written as a negation so that NaN ends up at 0 as well. Both limits are tested on the float,
    // since converting a float beyond the range of int is undefined.
    if (!(index >= 0.0f))
        return 0;
    if (index > static_cast<float>(last))
        return last;
    return static_cast<int>(index);
}

// Ignores height: only the distance on the ground counts.
float plan_distance(const NiPoint3& a, float x, float y)
{
    return NiPoint3(a.x - x, a.y - y, 0.0f).Length();
}
} // namespace

// The size and the sectors have usable defaults at once, but the min and max bounds stay 0 until
// the settings are applied.
c_fb_field::c_fb_field()
    : corner(0.0f, 0.0f, 0.0f)
    , goal_size(0.0f, 0.0f, 0.0f)
    , goal_thickness(0.0f)
    , penalty_spot(0.0f)
    , outer_min_x(0.0f)
    , outer_max_x(0.0f)
    , outer_max_y(0.0f)
    , outer_min_y(0.0f)
    , min_x(0.0f)
    , max_x(0.0f)
    , max_y(0.0f)
    , min_y(0.0f)
{
    debug.name = "c_fb_field";
    size = kDefaultSize;
    corner = NiPoint3(-size.x / 2.0f, size.y / 2.0f, 0.0f);
    extra_area = kDefaultExtraArea;
    sector_width = size.x * 0.125f;
    sector_length = size.y * 0.0625f;
    penalty_area.x = 0.0f;
    penalty_area.y = 0.0f;
    goal_kick_offset = kDefaultGoalKickOffset;
}

c_fb_field::~c_fb_field()
{
}

int c_fb_field::init(const fb_data_source& source)
{
    if (load_settings(source) != 0)
    {
        debug.error_msg(" %s(%d) : error : could not load inifile\n", __FILE__, __LINE__);
        return kMissing;
    }
    if (m_tactics.load(source) != 0)
    {
        debug.error_msg(" %s(%d) : error : could not initialize tactics\n", __FILE__, __LINE__);
        return kMissing;
    }
    // The length is negative because the origin handed over is max_y, from where the pitch extends
    // towards smaller y.
    m_tactics.fit_to_field(size.x, -size.y, min_x, max_y);
    const float centre_x = min_x + size.x / 2.0f;
    // Goal 0 stands on the max_y line and goal 1 on the min_y line.
    const NiPoint3 centres[2] = {NiPoint3(centre_x, max_y, 0.0f), NiPoint3(centre_x, min_y, 0.0f)};
    for (int i = 0; i < 2; ++i)
    {
        if (m_goals[i].set_up(i, centres[i], goal_size, penalty_area.x, penalty_area.y, penalty_spot,
                              goal_thickness) != 0)
        {
            debug.error_msg(" %s(%d) : error : could not initialize goal %d\n", __FILE__, __LINE__, i);
            return kMissing;
        }
    }
    debug.state = 1;
    return 0;
}

// After a failed init the field does not count as initialized, so only a forced release clears
// what had been loaded by then.
void c_fb_field::release(bool force)
{
    if (!debug.is_initialized() && !force)
        return;
    debug.debug_msg("Releasing field\n");
    m_goals[0].release();
    m_goals[1].release();
    m_tactics.release(force);
    debug.set_uninitialized();
}

int c_fb_field::load_settings(const fb_data_source& source)
{
    const QNVString path = QNVString(fb_data_folder()) + "FieldDb.ini";
    QNVIniFile ini;
    if (!ini.Load(path, source.pack, source.base_folder))
    {
        debug.error_msg(" %s(%d) : error : could not load inifile <%s>\n", __FILE__, __LINE__, path.c_str());
        return kFailure;
    }
    apply_settings(ini);
    return 0;
}

void c_fb_field::apply_settings(const QNVIniFile& ini)
{
    // A size needs two positive numbers: one number would make a pitch of length 0 and
    // sectors of no length.
    const fb_point2 pitch = read_ini_point2(ini, kSection, "Size", kDefaultSize);
    if (is_usable_length(pitch.x) && is_usable_length(pitch.y))
    {
        set_size(pitch);
    }
    else
    {
        debug.error_msg(" %s(%d) : error : illegal field Size <%s>, using %5.2f,%5.2f\n", __FILE__, __LINE__,
                        ini.ReadString(kSection, "Size", "").c_str(), kDefaultSize.x, kDefaultSize.y);
        set_size(kDefaultSize);
    }
    extra_area = read_ini_point2(ini, kSection, "ExtraArea", kDefaultExtraArea);
    penalty_area = read_ini_point2(ini, kSection, "PenaltyArea", kDefaultPenaltyArea);
    goal_size = read_ini_point3(ini, kSection, "GoalSize",
                                NiPoint3(kDefaultGoalSize[0], kDefaultGoalSize[1], kDefaultGoalSize[2]));
    goal_thickness = ini.ReadFloat(kSection, "GoalThickness", kDefaultGoalThickness);
    penalty_spot = ini.ReadFloat(kSection, "PenaltySpot", kDefaultPenaltySpot);
    goal_kick_offset = read_ini_point2(ini, kSection, "GoalKickOffset", kDefaultGoalKickOffset);

    // Needs the bounds from set_size above. With the default size and extra area the outer bounds
    // are -40..40 in x and -60..60 in y.
    outer_min_x = min_x - extra_area.x;
    outer_max_x = max_x + extra_area.x;
    outer_max_y = max_y + extra_area.y;
    outer_min_y = min_y - extra_area.y;
}

// Keeps corner, sectors and bounds in step with the size, so the size should change only through
// here. The pitch is cut into 8 columns and 16 rows: 70 by 100 gives sectors of 8.75 by 6.25 and
// bounds of -35..35 and -50..50.
void c_fb_field::set_size(fb_point2 pitch)
{
    size = pitch;
    corner = NiPoint3(-size.x / 2.0f, size.y / 2.0f, 0.0f);
    sector_width = size.x * 0.125f;
    sector_length = size.y * 0.0625f;
    min_x = corner.x;
    max_x = min_x + size.x;
    max_y = corner.y;
    min_y = max_y - size.y;
}

// Returns 0..127 inside the pitch, its lines included, and an outside code beyond them. x is
// tested first, so a point past both a side line and a goal line reports the side line. On a 70 by
// 100 pitch the centre is in column 35 / 8.75 = 4 and row 50 / 6.25 = 8, sector 4 + 8 * 8 = 68.
int c_fb_field::get_sector(const NiPoint3& p) const
{
    if (p.x < min_x)
        return FB_OUTSIDE_MIN_X;
    if (p.x > max_x)
        return FB_OUTSIDE_MAX_X;
    if (p.y > max_y)
        return FB_OUTSIDE_MAX_Y;
    if (p.y < min_y)
        return FB_OUTSIDE_MIN_Y;
    if (!(sector_width > 0.0f) || !(sector_length > 0.0f))
        return 0; // before the settings are loaded
    // Points on the maximum-x or minimum-y line belong to the last column or row.
    const int column = grid_index(p.x - min_x, sector_width, 7);
    const int row = grid_index(max_y - p.y, sector_length, 15);
    return column + 8 * row;
}

int c_fb_field::get_corner_area(const NiPoint3& p) const
{
    const NiPoint3 corners[4] = {NiPoint3(min_x, max_y, 0.0f), NiPoint3(max_x, max_y, 0.0f),
                                 NiPoint3(min_x, min_y, 0.0f), NiPoint3(max_x, min_y, 0.0f)};
    const int codes[4] = {FB_CORNER_MIN_X_MAX_Y, FB_CORNER_MAX_X_MAX_Y, FB_CORNER_MIN_X_MIN_Y,
                          FB_CORNER_MAX_X_MIN_Y};
    for (int i = 0; i < 4; ++i)
    {
        // Height counts here, unlike in the spot searches below: a point 6 above a corner is
        // outside its area.
        if ((p - corners[i]).Length() <= kCornerRadius)
            return codes[i];
    }
    return 0;
}

// Expects a point that left over a side line; anything short of max_x is taken to the min_x line.
// Along the line the spot is the middle of a band one sector long, counted from the centre: with
// 6.25, y = 20 gives 3.5 * 6.25 = 21.875.
NiPoint3 c_fb_field::get_throw_in_spot(const NiPoint3& p) const
{
    const float x = p.x >= max_x ? max_x : min_x;
    float y = 0.0f;
    if (sector_length > 0.0f)
    {
        const float k = std::trunc(p.y / sector_length);
        y = p.y >= 0.0f ? (k + 0.5f) * sector_length : (k - 0.5f) * sector_length;
        // A point on the goal line falls into a band beyond the pitch: y = 50 gives 53.125, and
        // one step back makes it 46.875.
        if (y > max_y)
            y -= sector_length;
        if (y < min_y)
            y += sector_length;
    }
    return NiPoint3(x, y, 0.0f);
}

NiPoint3 c_fb_field::get_corner_spot(const NiPoint3& p) const
{
    // Slightly under half the width, so the circles around two corners of one goal line never
    // meet; its exact middle belongs to neither and takes the fallback below.
    const float r = (size.x - 0.01f) / 2.0f;
    const float xs[4] = {min_x, max_x, min_x, max_x};
    const float ys[4] = {max_y, max_y, min_y, min_y};
    for (int i = 0; i < 4; ++i)
    {
        if (plan_distance(p, xs[i], ys[i]) <= r)
        {
            // The index encodes the corner: even ones lie at min_x, the first two at max_y. On a
            // 70 by 100 pitch the first spot is (-34.95, 49.95).
            const float x = i % 2 == 0 ? min_x + kSpotInset : max_x - kSpotInset;
            const float y = i < 2 ? max_y - kSpotInset : min_y + kSpotInset;
            return NiPoint3(x, y, 0.0f);
        }
    }
    // Points near no corner go to the min_x side, at the end given by the sign of y.
    if (p.y >= 0.0f)
        return NiPoint3(min_x + kSpotInset, max_y - kSpotInset, 0.0f);
    return NiPoint3(min_x + kSpotInset, min_y + kSpotInset, 0.0f);
}

// Chooses the side by the nearest corner, as get_corner_spot does, but with the full half width as
// radius. On a 70 by 100 pitch a point near the first corner gives (-10, 44), one near the second
// (10, 44).
NiPoint3 c_fb_field::get_goal_kick_spot(const NiPoint3& p) const
{
    const float r = size.x / 2.0f;
    const float xs[4] = {min_x, max_x, min_x, max_x};
    const float ys[4] = {max_y, max_y, min_y, min_y};
    for (int i = 0; i < 4; ++i)
    {
        if (plan_distance(p, xs[i], ys[i]) <= r)
        {
            const float x = i % 2 == 0 ? min_x + kGoalKickAcross : max_x - kGoalKickAcross;
            const float y = i < 2 ? max_y - kGoalKickAlong : min_y + kGoalKickAlong;
            return NiPoint3(x, y, 0.0f);
        }
    }
    if (p.y >= 0.0f)
        return NiPoint3(min_x + kGoalKickAcross, max_y - kGoalKickAlong, 0.0f);
    return NiPoint3(min_x + kGoalKickAcross, min_y + kGoalKickAlong, 0.0f);
}

CAppRCPtr<c_fb_tactic> c_fb_field::get_tactic(int index) const
{
    return m_tactics.get(index);
}

NiPoint3 c_fb_field::get_tactic_position(int tactic, int player, int sector, int variant, int table) const
{
    // An out-of-range sector is replaced by the kick-off one instead of failing, so outside codes
    // beyond 137 or below 0 still yield a position.
    if (sector < 0 || sector > 137)
        sector = FB_SECTOR_KICK_OFF;
    CAppRCPtr<c_fb_tactic> formation = m_tactics.get(tactic);
    if (!formation)
    {
        debug.error_msg(" %s(%d) : error : unable to locate tactic %d\n", __FILE__, __LINE__, tactic);
        // Failures return the centre of the pitch, which a caller cannot tell from a real position
        // there; only the log shows the difference.
        return NiPoint3(0.0f, 0.0f, 0.0f);
    }
    fb_formation_point point;
    // The argument order differs from this method's own, and as all are ints the compiler would
    // not notice a swap.
    if (!formation->get_point(table, sector, player, variant, point))
    {
        debug.error_msg(" %s(%d) : error : illegal formation entry %d,%d,%d\n", __FILE__, __LINE__, player,
                        variant, table);
        return NiPoint3(0.0f, 0.0f, 0.0f);
    }
    return NiPoint3(point.x, point.y, 0.0f);
}
