/*
 * Lays a grid of decals over a rectangle and drives them as one picture. init creates the tiles,
 * start_all puts them into their layer with a common program, and restart_block then gives chosen
 * blocks another program or picture part while they stay in that layer. update has to run each
 * frame, since the tiles advance only there. The tiles keep pointers to the caller's program, so
 * its steps must outlive the run. Starting, updating or stopping an uninitialised wipe does
 * nothing and returns 0.
 */
#include "libs/client/engines/shell/c_m3d_wipe.h"

#include "libs/client/engines/screen/xni_screen.h"

#include "libs/foundation/system/QNVResult.h"

#include <cstddef>
#include <new>

#define M3D_WIPE_SOURCE "Engines/m3d_wipe"

namespace
{
// Nearest whole pixel for values from zero up: 42.67 gives 43, 42.4 gives 42.
int rounded(float value)
{
    return static_cast<int>(value + 0.5f);
}

const unsigned int TILE_TEXTURE_FLAGS = 272;
} // namespace

c_m3d_wipe::c_m3d_wipe()
{
    name = "c_m3d_wipe";
}

c_m3d_wipe::~c_m3d_wipe()
{
    release(0);
}

int c_m3d_wipe::init(int columns, int rows, int left, int top, int width, int height)
{
    release(0);
    // The product is taken in 64 bits, so two large counts cannot overflow before the limit of a
    // million tiles is tested.
    const long long count = static_cast<long long>(columns) * rows;
    if (columns <= 0 || rows <= 0 || count > 1000000)
    {
        error_msg(" %s(%d) : error : illegal size %d,%d\n", M3D_WIPE_SOURCE, __LINE__, width, height);
        return kFailure;
    }
    m_tiles = new (std::nothrow) c_xni_ascii_decal[static_cast<std::size_t>(count)];
    if (!m_tiles)
    {
        error_msg(" %s(%d) : error : could not allocate %d decals\n", M3D_WIPE_SOURCE, __LINE__,
                  static_cast<int>(count));
        return kFailure;
    }
    // Set before the loop below, because release walks m_count tiles when a decal fails.
    m_count = static_cast<int>(count);
    m_columns = columns;
    m_rows = rows;
    m_left = left;
    m_top = top;
    m_width = width;
    m_height = height;
    const float step_x = static_cast<float>(width) / static_cast<float>(columns);
    const float step_y = static_cast<float>(height) / static_cast<float>(rows);
    // The extra pixel makes neighbours overlap despite rounding: 1024 over 24 columns is a step of
    // 42.67, giving tiles 44 wide at 0, 43 and 85. start_all later replaces this size with the
    // plain rounded step.
    const int tile_width = rounded(step_x + 1.0f);
    const int tile_height = rounded(step_y + 1.0f);
    for (int j = 0; j < rows; ++j)
        for (int i = 0; i < columns; ++i)
        {
            xni_texture_slots slots;
            m_tiles[j * columns + i].set_services(m_services);
            if (m_tiles[j * columns + i].init(nullptr, rounded(static_cast<float>(left) + i * step_x),
                                              rounded(static_cast<float>(top) + j * step_y), tile_width,
                                              tile_height, slots) != 0)
            {
                error_msg(" %s(%d) : error : could not initialize the decal\n", M3D_WIPE_SOURCE, __LINE__);
                // state is not yet 1 here, so only a forced release gets past its first check and
                // frees the tiles.
                release(1);
                return kFailure;
            }
        }
    state = 1;
    return 0;
}

int c_m3d_wipe::init_fullscreen(int columns, int rows)
{
    const xni_screen& screen = xni_screen_of(m_services);
    return init(columns, rows, 0, 0, screen.get_width(), screen.get_height());
}

int c_m3d_wipe::start_all(const xni_effect_step* program, c_xni_texture* texture)
{
    if (!is_initialized())
        return 0;
    const float tile_width = static_cast<float>(m_width) / static_cast<float>(m_columns);
    const float tile_height = static_cast<float>(m_height) / static_cast<float>(m_rows);
    for (int j = 0; j < m_rows; ++j)
        for (int i = 0; i < m_columns; ++i)
        {
            c_xni_ascii_decal& tile = m_tiles[j * m_columns + i];
            xni_texture_slots slots;
            tile.get_decal().set_texture(texture, TILE_TEXTURE_FLAGS, slots);
            // Each place comes from the grid index, not from adding up rounded widths, so rounding
            // errors do not grow across the grid.
            const float x = static_cast<float>(m_left) + static_cast<float>(i) * tile_width;
            const float y = static_cast<float>(m_top) + static_cast<float>(j) * tile_height;
            tile.start(program, 0, rounded(x), rounded(y), rounded(tile_width), rounded(tile_height), m_depth,
                       m_layer);
        }
    return 0;
}

// Uses set_effect, not start: the tiles keep their place, size and layer, so start_all must have
// put them into the layer before. The first step's duration is read during this call, and the
// caller may rewrite it for the next block afterwards.
int c_m3d_wipe::restart_block(const xni_effect_step* program, c_xni_texture* texture, int column, int row,
                              int columns, int rows, bool map_texture)
{
    if (!is_initialized())
        return 0;
    if (column < 0 || row < 0 || columns < 0 || rows < 0 || column + columns > m_columns ||
        row + rows > m_rows)
        return kFailure;
    // A block without columns or rows passes the check above, but the loops then reach no tile. A
    // block of 4 x 2 has du 0.25 and dv 0.5, so the second tile of its second row gets u 0.25 and
    // v 0.51.
    const float du = 1.0f / static_cast<float>(columns);
    const float dv = 1.0f / static_cast<float>(rows);
    float v = 0.01f;
    for (int j = row; j < row + rows; ++j)
    {
        float u = 0.0f;
        for (int i = column; i < column + columns; ++i)
        {
            c_xni_ascii_decal& tile = m_tiles[j * m_columns + i];
            xni_texture_slots slots;
            tile.get_decal().set_texture(texture, TILE_TEXTURE_FLAGS, slots);
            if (map_texture)
                tile.get_decal().set_texture_rect(u, v, du, dv);
            tile.set_effect(program);
            u += du;
        }
        v += dv;
    }
    return 0;
}

int c_m3d_wipe::update()
{
    if (!is_initialized())
        return 0;
    // The results are ignored: a tile whose program has ended returns a failure code, which is
    // normal here.
    for (int i = 0; i < m_count; ++i)
        m_tiles[i].update();
    return 0;
}

int c_m3d_wipe::stop()
{
    if (!is_initialized())
        return 0;
    for (int i = 0; i < m_count; ++i)
        m_tiles[i].stop();
    return 0;
}

int c_m3d_wipe::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    if (m_tiles)
    {
        for (int i = 0; i < m_count; ++i)
        {
            // stop logs an error for an uninitialised decal, and after a failed init some tiles
            // are in that state.
            if (m_tiles[i].is_initialized())
                m_tiles[i].stop();
            m_tiles[i].release();
        }
        delete[] m_tiles;
        m_tiles = nullptr;
    }
    m_count = 0;
    set_uninitialized();
    return 1;
}
