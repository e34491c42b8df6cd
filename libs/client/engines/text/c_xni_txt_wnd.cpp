/*
 * Builds a framed window that holds a grid of glyph cells for one font. Setup takes the frame from
 * the base window, derives the cell size from the font, and allocates two arrays of equal length:
 * the cell decals, and the slots that point at the cells in use. Updating and clearing run the
 * frame and then walk the slots, where a null slot means there is nothing to run. Setup has to
 * succeed before the grid does anything; until the slot array exists, those walks return early.
 */
#include "libs/client/engines/text/c_xni_txt_wnd.h"

#include "libs/client/engines/text/c_xni_cons.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/engines/xni_services.h"

#include "libs/foundation/system/QNVResult.h"

#define XNI_WND_SOURCE "Engines/Xni_wnd"

c_xni_txt_wnd::c_xni_txt_wnd()
{
    name = "c_xni_txt_wnd";
}

c_xni_txt_wnd::~c_xni_txt_wnd()
{
    release(0);
}

int c_xni_txt_wnd::init(c_xni_font* font, const char* texture_name, int x, int y, int width, int height,
                        float frame_depth)
{
    return init_grid(TEXT_GRID, font, texture_name, x, y, width, height, frame_depth);
}

// Every failure logs or returns kFailure before state is set to 1, so a half-built grid never
// counts as initialised.
int c_xni_txt_wnd::init_grid(grid_kind kind, c_xni_font* font, const char* texture_name, int x, int y,
                             int width, int height, float frame_depth)
{
    if (!font)
    {
        debug_msg("Taking default font\n");
        c_xni_cons* console = m_services ? m_services->console : nullptr;
        if (!console)
        {
            error_msg(" %s(%d) : error : illegal NULL font ptr\n", XNI_WND_SOURCE, __LINE__);
            return kFailure;
        }
        // The font is borrowed from the console, so the console must outlive its use here.
        font = &console->get_font();
    }
    if (!font->get_texture())
    {
        error_msg(" %s(%d) : error : illegal NULL font texture ptr\n", XNI_WND_SOURCE, __LINE__);
        return kFailure;
    }

    debug_msg("Init std wnd\n");
    if (c_xni_wnd::init(texture_name, x, y, width, height, frame_depth) != 0)
    {
        error_msg(" %s(%d) : error : could not initializ wnd decal\n", XNI_WND_SOURCE, __LINE__);
        return kFailure;
    }
    // Initialised only once the grid is made too.
    set_uninitialized();

    debug_msg("Ascii calc(s)\n");
    m_font = font;
    // A text grid packs its columns at 80 % of the width of 'W', cut toward zero: a 'W' of 12
    // pixels gives 9.6, so cells of 9. The other kind uses the width of 'l' unchanged.
    m_cell_width = kind == TEXT_GRID ? static_cast<int>(static_cast<float>(font->get_char_width('W')) * 0.8f)
                                     : font->get_char_width('l');
    m_cell_height = font->get_default_height();
    // Both sizes are divisors below, so a zero must stop here; the product is taken in 64 bits.
    if (static_cast<long long>(m_cell_width) * m_cell_height <= 0)
    {
        error_msg(" %s(%d) : error : illegal char ascii size %d,%d\n", XNI_WND_SOURCE, __LINE__, m_cell_width,
                  m_cell_height);
        return kFailure;
    }

    const int b = m_border;
    // Only whole cells inside the border count. With a border of 6 and cells of 9 by 16, a 200 by
    // 100 window gives 188 / 9 = 20 columns and 88 / 16 = 5 rows. A window too small for one cell
    // still gets one.
    m_columns = (width - 2 * b) / m_cell_width;
    m_rows = (height - 2 * b) / m_cell_height;
    if (m_columns < 1)
        m_columns = 1;
    if (m_rows < 1)
        m_rows = 1;
    // Multiplied in 64 bits so that a huge window is caught by the limit instead of overflowing
    // int.
    const long long cells = static_cast<long long>(m_columns) * m_rows;
    if (cells <= 0 || cells > MAX_CELLS)
    {
        error_msg(" %s(%d) : error : illegal char wnd size %d,%d\n", XNI_WND_SOURCE, __LINE__, m_columns,
                  m_rows);
        return kFailure;
    }
    const int count = static_cast<int>(cells);
    if (kind == TEXT_GRID)
        debug_msg("Initializing ASCII wnd (%d) chars (%d,%d - %dx%d)\n", count, m_cell_width, m_cell_height,
                  m_columns, m_rows);
    else
        debug_msg("Initializing ASCII wnd (%d,%d - %dx%d)\n", m_cell_width, m_cell_height, m_columns, m_rows);

    if (kind == TEXT_GRID)
    {
        m_decals.set_names("c_xni_txt_wnd.m_decals", "c_xni_ascii_decal");
        m_decal_ptrs.set_names("c_xni_txt_wnd.m_decal_ptrs ", "c_xni_ascii_decal*");
    }
    else
    {
        m_decals.set_names("c_xni_string_wnd.m_decals", "c_xni_ascii_decal");
        m_decal_ptrs.set_names("c_xni_string_wnd.m_decal_ptrs ", "c_xni_ascii_decal*");
    }
    if (m_decals.alloc(count, true) != 0 || m_decal_ptrs.alloc(count, true) != 0)
        return kFailure;
    xni_texture_slots cell_slots;
    for (int i = 0; i < count; ++i)
    {
        m_decals[i].set_services(get_services());
        m_decals[i].init_font(font, cell_slots);
        // No cell is in use until something puts its address into a slot.
        m_decal_ptrs[i] = nullptr;
    }
    m_next_cell = 0;
    state = 1;
    return 0;
}

void c_xni_txt_wnd::run_cells()
{
    c_xni_wnd::update();
    if (!m_decal_ptrs.is_initialized())
        return;
    const int used = m_decal_ptrs.get_used_count();
    for (int i = 0; i <= used; ++i)
    {
        c_xni_ascii_decal* cell = m_decal_ptrs[i];
        // A result of 0 only empties the slot; the decal itself stays in m_decals.
        if (cell && cell->update() == 0)
            m_decal_ptrs[i] = nullptr;
    }
}

void c_xni_txt_wnd::stop_cells()
{
    if (!m_decal_ptrs.is_initialized())
        return;
    const int used = m_decal_ptrs.get_used_count();
    for (int i = 0; i <= used; ++i)
    {
        c_xni_ascii_decal* cell = m_decal_ptrs[i];
        if (cell)
        {
            // The slot is emptied before the stop, so the cell is already out of the grid while it
            // stops.
            m_decal_ptrs[i] = nullptr;
            cell->stop();
        }
    }
}

int c_xni_txt_wnd::update()
{
    run_cells();
    return 0;
}

void c_xni_txt_wnd::clear()
{
    stop_cells();
    c_xni_wnd::stop();
}

int c_xni_txt_wnd::active_cells()
{
    int active = 0;
    if (!m_decal_ptrs.is_initialized())
        return 0;
    const int used = m_decal_ptrs.get_used_count();
    for (int i = 0; i <= used; ++i)
        active += m_decal_ptrs[i] ? 1 : 0;
    return active;
}

// Returns 0 when there was nothing to do and 1 after releasing. A non-zero force skips the state
// check.
int c_xni_txt_wnd::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    for (int i = 0; i < m_decals.get_count() && m_decals.is_initialized(); ++i)
        m_decals[i].release();
    m_decals.release();
    m_decal_ptrs.release();
    // Forced, because the base shares this object's state flag. It leaves the flag uninitialised,
    // so the release(0) in the base destructor returns at once.
    c_xni_wnd::release(1);
    return 1;
}
