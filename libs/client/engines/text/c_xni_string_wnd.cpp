/*
 * Formats text, lets m_text wrap it into rows and starts one effect cell per character at its
 * pixel position. Cells are handed out in writing order through m_next_cell, so an index says
 * nothing about a place on the screen. Several print_at calls add to one another until update sets
 * the counter back to 0.
 */
#include "libs/client/engines/text/c_xni_string_wnd.h"

#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/engines/text/xni_glyph_size.h"

#include "libs/foundation/system/QNVResult.h"

#include <cstdarg>
#include <cstdio>

c_xni_string_wnd::c_xni_string_wnd()
{
    name = "c_xni_string_wnd";
}

int c_xni_string_wnd::init(c_xni_font* font, const char* texture_name, int x, int y, int width, int height,
                           float frame_depth)
{
    if (init_grid(STRING_GRID, font, texture_name, x, y, width, height, frame_depth) != 0)
        return kFailure;
    // Needs init_grid to have run, since it reads the border, the row count and the font held by
    // the base class.
    set_measures(width - 2 * m_border, m_rows);
    m_text.set_text(QNVString());
    m_next_cell = 0;
    return 0;
}

void c_xni_string_wnd::set_measures(int wrap_width, int line_limit)
{
    // The counter is an int because an unsigned char would wrap to 0 and never reach 256.
    for (int c = 32; c < 256; ++c)
        m_text.set_char_width(c, m_font->get_char_width(static_cast<unsigned char>(c)));
    m_text.set_wrap_width(wrap_width);
    m_text.set_max_lines(line_limit);
}

// With keep set, characters stay, but the next print still reuses cells from 0; cells it doesn't
// reach are left as they are.
int c_xni_string_wnd::update(int keep)
{
    run_cells();
    if (!keep)
        stop_cells();
    m_next_cell = 0;
    return 0;
}

int c_xni_string_wnd::print_at(const xni_effect_step* program, int x_offset, int y_offset, const char* format,
                               ...)
{
    if (!program || !is_initialized() || !format)
        return kFailure;
    char buffer[PRINT_BUFFER];
    va_list arguments;
    va_start(arguments, format);
    // Returns the length the full text would have had, so text cut to 999 characters still counts
    // as written; an error or empty result prints nothing.
    const int written = std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    if (written <= 0 || buffer[0] == 0)
        return 0;

    const int b = m_border;
    // Offsets shrink the area: width 200, border 4 and x offset 50 leave 142 pixels for wrapping;
    // y offset 30 with cells 13 high takes 2 rows off.
    set_measures(x_offset == -1 ? m_width - 2 * b : m_width - 2 * b - x_offset,
                 y_offset == -1 ? m_rows : m_rows - y_offset / m_cell_height);
    m_text.set_text(QNVString(buffer));

    const int glyph_height = m_font->get_default_height();
    for (int r = 0; r < m_rows; ++r)
    {
        // Held in a local so that chars stays valid while the row is written.
        const QNVString row = m_text.row_text(r);
        const char* chars = row.c_str();
        const int length = row.Length();
        int x;
        if (x_offset == -1)
        {
            int row_width = 0;
            for (int i = 0; i < length; ++i)
                row_width += m_font->get_char_advance(static_cast<unsigned char>(chars[i]));
            x = m_x + (m_width - row_width) / 2 + b + 1;
        }
        else
        {
            x = m_x + b + x_offset + 1;
        }
        // A y offset of -1 cancels the + 1, so the first row starts exactly at the border.
        const int y = m_y + b + y_offset + 1 + r * glyph_height;
        for (int i = 0; i < length; ++i)
        {
            const unsigned char ch = static_cast<unsigned char>(chars[i]);
            // The offset shifts only the drawn glyph, not the pen. Spaces use up a cell too, and
            // once the grid is full the remaining characters are dropped while print_at still
            // returns 0.
            write_cell(program, ch, x + m_font->get_char_offset(ch), y);
            x += m_font->get_char_advance(ch);
        }
    }
    return 0;
}

// 10000 without writing once the grid is full.
int c_xni_string_wnd::write_cell(const xni_effect_step* program, unsigned char ch, int x, int y)
{
    const int index = m_next_cell;
    if (index < 0 || index >= m_columns * m_rows)
        return kFailure;
    c_xni_ascii_decal& cell = m_decals[index];
    m_decal_ptrs[index] = &cell;
    cell.start(program, ch, x, y, xni_glyph_draw_width(*m_font, ch), xni_glyph_draw_height(*m_font, ch),
               m_char_depth, m_char_layer);
    ++m_next_cell;
    return 0;
}
