// c_m3d_wipe: a grid of tiles over a screen rectangle; each tile is an ascii decal that
// shows a part of a picture and runs an effect program of its own, so that the picture
// assembles or dissolves tile by tile. Tile (column i, row j) is element j * columns + i.
#pragma once

#include "libs/client/engines/text/c_xni_ascii_decal.h"

class c_xni_texture;
struct xni_services;

class c_m3d_wipe : public c_xni_debug
{
public:
    c_m3d_wipe();
    ~c_m3d_wipe();
    c_m3d_wipe(const c_m3d_wipe&) = delete;
    c_m3d_wipe& operator=(const c_m3d_wipe&) = delete;

    // The screen and effect clock the tiles use (none: the stand-ins); given before init.
    void set_services(const xni_services* services) { m_services = services; }

    int init(int columns, int rows, int left, int top, int width, int height);
    // The whole screen of the services.
    int init_fullscreen(int columns, int rows);
    // Every tile gets the texture, enters the layer at its place and starts the program.
    int start_all(const xni_effect_step* program, c_xni_texture* texture);
    // The tiles of a block restart the program with the texture; with map the picture is
    // spread over the block, one part per tile.
    int restart_block(const xni_effect_step* program, c_xni_texture* texture, int column, int row,
                      int columns, int rows, bool map_texture);
    int update();
    int stop();
    int release(int force);

    int get_columns() const { return m_columns; }
    int get_rows() const { return m_rows; }
    c_xni_ascii_decal& get_tile(int column, int row) { return m_tiles[row * m_columns + column]; }

private:
    const xni_services* m_services = nullptr;
    c_xni_ascii_decal* m_tiles = nullptr;
    int m_count = 0;
    int m_columns = 0;
    int m_rows = 0;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
    int m_layer = 1;
    float m_depth = 0.0015f;
};
