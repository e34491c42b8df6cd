// The formation file: an int32 version, then float32 (x, y) points, little-endian.
// Version 50 holds a whole position table: sectors 0-141 x players 0-10 x variants 0-1.
// Version 41 holds 32 coarse cells (2 x 2 sectors each) x 11 x 2 points, then sectors
// 128-141 as they are; the reader expands and smooths it into a whole table.
// File coordinates: x 0..1280 across the pitch from its minimum-x side, y 0..1960 along it
// from the maximum-y goal line.
#pragma once

class QNVStream;

struct fb_formation_point
{
    float x;
    float y;
};

const int FB_FORMATION_VERSION = 50;
const int FB_FORMATION_VERSION_OLD = 41;
const int FB_SECTOR_COUNT = 142;
const int FB_GRID_SECTORS = 128; // sectors 0-127 form the 8 x 16 grid
const int FB_PLAYER_COUNT = 11;
const int FB_VARIANT_COUNT = 2;
const int FB_SECTOR_POINTS = FB_PLAYER_COUNT * FB_VARIANT_COUNT; // 22
const int FB_TABLE_POINTS = FB_SECTOR_COUNT * FB_SECTOR_POINTS;  // 3124
const int FB_COARSE_CELLS = 32;
const int FB_COARSE_POINTS = FB_COARSE_CELLS * FB_SECTOR_POINTS;                      // 704
const int FB_SPECIAL_POINTS = (FB_SECTOR_COUNT - FB_GRID_SECTORS) * FB_SECTOR_POINTS; // 308
const float FB_FILE_WIDTH = 1280.0f;
const float FB_FILE_LENGTH = 1960.0f;

// The index of a point within one table.
inline int fb_formation_entry(int sector, int player, int variant)
{
    return variant + FB_VARIANT_COUNT * (player + FB_PLAYER_COUNT * sector);
}

// The number of points a file of that version holds after its version word (0: unknown).
int fb_formation_point_count(int version);

// Turns a table read from a version-41 file (coarse cells at its start, sectors 128-141 in
// place) into a whole table: each cell copied to its four sectors, then the grid smoothed.
void fb_convert_41_to_50(fb_formation_point* table);

// Writes a formation file of the version: points are a whole table for version 50, the 704
// cell points followed by the 308 points of sectors 128-141 for version 41.
bool fb_write_formation(QNVStream& out, int version, const fb_formation_point* points);
