/*
 * Knows the sizes of the two formation file versions, expands the old coarse layout into a whole
 * table and writes files of either version. The conversion first spreads each coarse cell over
 * four grid sectors, then blends three of the four copies with nearby cells to soften the steps
 * between them. Both passes work inside the caller's table, which must have room for all 3124
 * points.
 */
#include "libs/match_engine/formation/fb_formation_file.h"

#include "libs/foundation/streams/QNVStream.h"

#include <cstring>

int fb_formation_point_count(int version)
{
    if (version == FB_FORMATION_VERSION)
        return FB_TABLE_POINTS;
    if (version == FB_FORMATION_VERSION_OLD)
        return FB_COARSE_POINTS + FB_SPECIAL_POINTS;
    return 0;
}

namespace
{
// Blends a point with the listed neighbours, the point counting twice.
void smooth_point(fb_formation_point* table, int sector, const int* neighbours, int count)
{
    // Each player and variant is blended only with the same one in the neighbours. With own x 100
    // and one neighbour at 160 the result is (2 x 100 + 160) / 3 = 120.
    for (int p = 0; p < FB_SECTOR_POINTS; ++p)
    {
        fb_formation_point& own = table[sector * FB_SECTOR_POINTS + p];
        float x = 2.0f * own.x;
        float y = 2.0f * own.y;
        for (int n = 0; n < count; ++n)
        {
            x += table[neighbours[n] * FB_SECTOR_POINTS + p].x;
            y += table[neighbours[n] * FB_SECTOR_POINTS + p].y;
        }
        const float weight = static_cast<float>(2 + count);
        own.x = x / weight;
        own.y = y / weight;
    }
}
} // namespace

void fb_convert_41_to_50(fb_formation_point* table)
{
    // Downwards, so no cell is overwritten before it is copied.
    for (int n = FB_COARSE_CELLS - 1; n >= 0; --n)
    {
        fb_formation_point cell[FB_SECTOR_POINTS];
        std::memcpy(cell, table + n * FB_SECTOR_POINTS, sizeof(cell));
        // s is the cell's lowest sector: cell 5 gives 2 x 1 + 16 x 1 = 18 and fills 18, 19, 26 and
        // 27.
        const int s = 2 * (n % 4) + 16 * (n / 4);
        const int targets[4] = {s, s + 1, s + 8, s + 9};
        for (int target : targets)
            std::memcpy(table + target * FB_SECTOR_POINTS, cell, sizeof(cell));
    }
    // Sectors with even row and even column are never smoothed, and every neighbour used below is
    // of that kind, so blending in place does not depend on the order of the sectors.
    for (int s = 0; s < FB_GRID_SECTORS; ++s)
    {
        const int col = s % 8;
        const int row = s / 8;
        int neighbours[3];
        int count = 0;
        if (row % 2 == 0 && col % 2 == 1)
        {
            if (col < 7)
                neighbours[count++] = s + 1;
            if (s > 17)
                neighbours[count++] = s - 17;
            if (s > 15 && col < 7)
                neighbours[count++] = s - 15;
        }
        else if (row % 2 == 1 && col % 2 == 0)
        {
            if (col > 0 && s > 10)
                neighbours[count++] = s - 10;
            if (s + 8 < FB_GRID_SECTORS)
                neighbours[count++] = s + 8;
            if (col > 0 && s + 6 < FB_GRID_SECTORS)
                neighbours[count++] = s + 6;
        }
        else if (row % 2 == 1 && col % 2 == 1)
        {
            if (col < 7)
                neighbours[count++] = s - 7;
            if (s + 7 < FB_GRID_SECTORS)
                neighbours[count++] = s + 7;
            if (col < 7 && s + 9 < FB_GRID_SECTORS)
                neighbours[count++] = s + 9;
        }
        // Sector 7, in a corner of the grid, finds no neighbour and keeps its copied points.
        if (count > 0)
            smooth_point(table, s, neighbours, count);
    }
}

bool fb_write_formation(QNVStream& out, int version, const fb_formation_point* points)
{
    const int count = fb_formation_point_count(version);
    // An unknown version or null points fail before anything is written; a later failure leaves a
    // partial file in the stream.
    if (count == 0 || !points)
        return false;
    if (!out.WriteInt(version))
        return false;
    for (int i = 0; i < count; ++i)
    {
        unsigned char bytes[8];
        std::memcpy(bytes, &points[i].x, 4);
        std::memcpy(bytes + 4, &points[i].y, 4);
        if (!out.Write(bytes, 8))
            return false;
    }
    return true;
}
