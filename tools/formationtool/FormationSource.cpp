/*
 * Parses a formation text into a follow share and eleven players, then computes from these the
 * full point table a formation file holds. Parse must succeed before FilePoints is called, since
 * the table relies on the version and players it stored. FilePoints walks the ball over the
 * centres of a grid of pitch cells and then over the special codes, and Position shifts each
 * player's base point with that ball. The kick-off sectors are the exception: they take the
 * source's points directly and overwrite what was computed there.
 */
#include "tools/formationtool/FormationSource.h"

#include <sstream>

namespace
{
const float kMargin = 20.0f;       // points stay this far inside the file's pitch
const float kCircleEdge = 1100.0f; // the other side's kick-off points keep below this y

float Clamp(float aValue, float aLow, float aHigh)
{
    return aValue < aLow ? aLow : (aValue > aHigh ? aHigh : aValue);
}

// The borders count as inside. Source points need not keep kMargin, which only Position applies.
bool Inside(const fb_formation_point& aPoint)
{
    return aPoint.x >= 0.0f && aPoint.x <= FB_FILE_WIDTH && aPoint.y >= 0.0f && aPoint.y <= FB_FILE_LENGTH;
}
} // namespace

// Takes the lines in any order and stops at the first bad one. The follow line and all eleven
// players are required, while a missing version line leaves the default version.
bool FormationSource::Parse(const std::string& aText, std::string& aError)
{
    std::istringstream lines(aText);
    std::string line;
    int number = 0;
    bool follow = false;
    while (std::getline(lines, line))
    {
        ++number;
        const std::size_t comment = line.find('#');
        // The comment is cut off before the words are read, so the error text below quotes the
        // line without it.
        if (comment != std::string::npos)
            line.erase(comment);
        std::istringstream words(line);
        std::string word;
        if (!(words >> word))
            continue;
        // Starts as false, so a line with an unknown first word is refused without a branch of its
        // own.
        bool ok = false;
        if (word == "version")
        {
            ok = static_cast<bool>(words >> mVersion) && fb_formation_point_count(mVersion) > 0;
        }
        else if (word == "follow")
        {
            ok = static_cast<bool>(words >> mFollowX >> mFollowY);
            follow = ok;
        }
        else if (word == "player")
        {
            // Read into a local player and stored only when the whole line is good. The range
            // check on n must stay before mPlayers[n] is looked up; that lookup refuses a second
            // line for the same player.
            int n = -1;
            Player player;
            ok = static_cast<bool>(words >> n >> player.weight >> player.base[0].x >> player.base[0].y >>
                                   player.base[1].x >> player.base[1].y >> player.kick_off.x >>
                                   player.kick_off.y) &&
                 n >= 0 && n < FB_PLAYER_COUNT && !mPlayers[n].present && Inside(player.base[0]) &&
                 Inside(player.base[1]) && Inside(player.kick_off);
            if (ok)
            {
                player.present = true;
                mPlayers[n] = player;
            }
        }
        std::string rest;
        // Words left over after a complete item are an error as well, so "version 50 41" does not
        // pass as version 50.
        if (!ok || (words >> rest))
        {
            aError = "line " + std::to_string(number) + ": cannot read \"" + line + "\"";
            return false;
        }
    }
    if (!follow)
    {
        aError = "no follow line";
        return false;
    }
    for (int n = 0; n < FB_PLAYER_COUNT; ++n)
    {
        if (!mPlayers[n].present)
        {
            aError = "player " + std::to_string(n) + " is missing";
            return false;
        }
    }
    return true;
}

// Gives a player's place for one ball position: the base point plus a share of the ball's offset
// from the centre, kept kMargin inside the pitch. With a base x of 400, a follow share of 0.25,
// weight 1 and the ball at x 0, x is 400 + 0.25 * (0 - 640) = 240.
fb_formation_point FormationSource::Position(int aTable, int aPlayer, int aVariant, float aBallX,
                                             float aBallY) const
{
    const Player& player = mPlayers[aPlayer];
    fb_formation_point base = player.base[aTable];
    // Variant 0 plays the other way, so the base is turned about the centre spot: (400, 1500)
    // becomes (880, 460). The ball offset is not turned, because the ball is given in the same
    // pitch coordinates for both variants.
    if (aVariant == 0)
        base = {FB_FILE_WIDTH - base.x, FB_FILE_LENGTH - base.y};
    const float x = base.x + mFollowX * player.weight * (aBallX - FB_FILE_WIDTH / 2.0f);
    const float y = base.y + mFollowY * player.weight * (aBallY - FB_FILE_LENGTH / 2.0f);
    return {Clamp(x, kMargin, FB_FILE_WIDTH - kMargin), Clamp(y, kMargin, FB_FILE_LENGTH - kMargin)};
}

// Writes every player and variant for one ball position. aFirst is the index of the sector's first
// point, so the entry function is asked for sector 0 and gives the offset within it.
void FormationSource::FillSector(std::vector<fb_formation_point>& aPoints, int aFirst, int aTable,
                                 float aBallX, float aBallY) const
{
    for (int player = 0; player < FB_PLAYER_COUNT; ++player)
        for (int variant = 0; variant < FB_VARIANT_COUNT; ++variant)
            aPoints[static_cast<std::size_t>(aFirst + fb_formation_entry(0, player, variant))] =
                Position(aTable, player, variant, aBallX, aBallY);
}

void FormationSource::FillSpecialSectors(std::vector<fb_formation_point>& aPoints, int aFirst,
                                         int aTable) const
{
    const float w = FB_FILE_WIDTH;
    const float l = FB_FILE_LENGTH;
    // Ball of each code from 128 on; kick-off codes are filled below.
    const float balls[14][2] = {
        {w / 2, l / 2}, {w / 2, l / 2}, {w / 2, l / 2}, {w / 2, l / 2}, // 128-131
        {0, 0},         {w, 0},         {0, l},         {w, l},         // corners 132-135
        {w / 2, l / 2}, {w / 2, l / 2},                                 // 136, 137
        {0, l / 2},     {w / 2, 0},     {w, l / 2},     {w / 2, l},     // outside 138-141
    };
    // Also fills codes 128 and 129 with centre-ball positions, which the loop below replaces, so
    // the order of the two loops matters.
    for (int code = 0; code < 14; ++code)
        FillSector(aPoints, aFirst + code * FB_SECTOR_POINTS, aTable, balls[code][0], balls[code][1]);
    for (int player = 0; player < FB_PLAYER_COUNT; ++player)
    {
        for (int variant = 0; variant < FB_VARIANT_COUNT; ++variant)
        {
            fb_formation_point kick_off = mPlayers[player].kick_off;
            // Raised to the edge before the mirroring, so one comparison serves both directions: y
            // 1000 becomes 1100, and for variant 0 then 1960 - 1100 = 860, equally far from the
            // centre line.
            fb_formation_point kept_out = {kick_off.x, kick_off.y < kCircleEdge ? kCircleEdge : kick_off.y};
            if (variant == 0)
            {
                kick_off = {w - kick_off.x, l - kick_off.y};
                kept_out = {w - kept_out.x, l - kept_out.y};
            }
            aPoints[static_cast<std::size_t>(aFirst + fb_formation_entry(0, player, variant))] = kick_off;
            aPoints[static_cast<std::size_t>(aFirst + fb_formation_entry(1, player, variant))] = kept_out;
        }
    }
}

// A table number other than 1 is treated as table 0.
std::vector<fb_formation_point> FormationSource::FilePoints(int aTable) const
{
    const int table = aTable == 1 ? 1 : 0;
    std::vector<fb_formation_point> points(static_cast<std::size_t>(fb_formation_point_count(mVersion)));
    if (mVersion == FB_FORMATION_VERSION)
    {
        // The ball stands at the centre of each cell, eight across and counted row by row. Sector
        // 9 is column 1, row 1: x = 1.5 * 1280 / 8 = 240 and y = 1.5 * 1960 / 16 = 183.75.
        for (int sector = 0; sector < FB_GRID_SECTORS; ++sector)
            FillSector(points, sector * FB_SECTOR_POINTS, table,
                       (static_cast<float>(sector % 8) + 0.5f) * FB_FILE_WIDTH / 8.0f,
                       (static_cast<float>(sector / 8) + 0.5f) * FB_FILE_LENGTH / 16.0f);
        FillSpecialSectors(points, FB_GRID_SECTORS * FB_SECTOR_POINTS, table);
    }
    else
    {
        // The same walk over cells twice as wide and long, four across: cell 5 puts the ball at
        // (480, 367.5).
        for (int cell = 0; cell < FB_COARSE_CELLS; ++cell)
            FillSector(points, cell * FB_SECTOR_POINTS, table,
                       (static_cast<float>(cell % 4) + 0.5f) * FB_FILE_WIDTH / 4.0f,
                       (static_cast<float>(cell / 4) + 0.5f) * FB_FILE_LENGTH / 8.0f);
        FillSpecialSectors(points, FB_COARSE_POINTS, table);
    }
    return points;
}
