#include "libs/client/engines/text/c_xni_cons.h"

#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/text/xni_glyph_size.h"

#include "libs/foundation/system/QNVResult.h"

#include <cstring>
#include <new>

#define XNI_CONS_SOURCE "Engines/Xni_cons"

namespace
{
// Screen polygons are depth-tested, the smaller depth in front: the characters lie before the
// background's 0.002, which is drawn first and fills the depth buffer under the whole grid.
const float kCharDepth = 0.0015f;

// A console character stays until its cell is written again: the hold step restarts itself
// every frame, so only a frame longer than an hour would end it.
const xni_effect_step kConsoleProgram[] = {{&xni_effect_hold, 0, 360000, {}}, {nullptr, 0, -1, {}}};

// The k of the sizing rule: 'M' measured against its texture rectangle, 16 when below 1.
int measure(int char_width, float extent)
{
    const float k = static_cast<float>(char_width) * extent * 0.9f;
    // Rectangles come from the file: a measure beyond any screen counts as none.
    return k >= 1.0f && k <= 4096.0f ? static_cast<int>(k) : 16;
}

// Sizes from the settings times glyph sizes, kept well within int.
int bounded_product(int a, int b)
{
    const long long bound = 1LL << 30;
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>(product > bound ? bound : (product < -bound ? -bound : product));
}
} // namespace

c_xni_cons::c_xni_cons()
{
    name = "c_xni_cons";
    set_uninitialized();
}

c_xni_cons::~c_xni_cons()
{
    release();
    // A failed init leaves the background in its layer; the layer must not outlive it.
    if (m_background.get_polygon())
        m_background.get_screen().remove_from_layers(m_background.get_polygon());
}

int c_xni_cons::init(const char* file_name, int x, int y, int width, int height, int columns, int rows)
{
    debug_msg("Font <%s> selected\n", file_name ? file_name : "");
    if (!file_name || m_font.load(file_name) != 0)
    {
        error_msg(" %s(%d) : error : initializing font <%s>\n", XNI_CONS_SOURCE, __LINE__,
                  file_name ? file_name : "");
        return kFailure;
    }
    debug_msg("Init font done\n");

    xni_screen& screen = xni_screen_of(m_services);
    const int screen_width = screen.get_width();
    const int screen_height = screen.get_height();
    if (width == -1)
        width = columns == -1 ? screen_width : bounded_product(columns, m_font.get_default_width());
    if (height == -1)
        height = rows == -1 ? screen_height : bounded_product(rows, m_font.get_default_height());
    if (x == -1)
        x = static_cast<int>((static_cast<long long>(screen_width) - width) / 2);
    if (y == -1)
        y = static_cast<int>((static_cast<long long>(screen_height) - height) / 2);

    const xni_glyph& m = m_font.get_glyph('M');
    const int char_width = m_font.get_char_width('M');
    if (columns == -1)
        columns = width / measure(char_width, m.right - m.left);
    if (rows == -1)
        rows = height / measure(char_width, m.bottom - m.top);

    m_x = x;
    m_y = y;
    m_columns = columns;
    m_rows = rows;
    debug_msg("Initing decal\n");
    xni_texture_slots no_slots;
    m_background.set_screen(&screen);
    m_background.init(x, y, width, height, no_slots);
    m_background.set_color(NiColorA(0.0f, 0.0f, 0.0f, 0.5f));
    m_background.upload();
    debug_msg("Adding to camera\n");
    screen.add_to_layer(LAYER, m_background.get_polygon());

    // Computed wide: the sizes come from the start-up settings.
    const long long cells = static_cast<long long>(columns) * rows;
    // Two negative counts would make a positive product; -1 was resolved above.
    if (columns <= 0 || rows <= 0 || cells > MAX_CELLS)
    {
        error_msg(" %s(%d) : error illegal console size <%d,%d>\n", XNI_CONS_SOURCE, __LINE__, columns, rows);
        return kFailure;
    }
    m_cell_width = width / columns;
    m_cell_height = height / rows;
    if (m_cell_width <= 0 || m_cell_height <= 0)
    {
        error_msg(" %s(%d) : error illegal console char size <%d,%d>\n", XNI_CONS_SOURCE, __LINE__,
                  m_cell_width, m_cell_height);
        return kFailure;
    }

    debug_msg("Initializing decals\n");
    const int count = static_cast<int>(cells) + 1;
    m_decals.set_names("c_xni_cons.m_decals", "c_xni_ascii_decal");
    m_decal_ptrs.set_names("c_xni_cons.m_decal_ptrs ", "c_xni_ascii_decal*");
    m_decals.alloc(count, true);
    m_decal_ptrs.alloc(count, true);
    xni_texture_slots cell_slots;
    for (int i = 0; i < count; ++i)
    {
        m_decals[i].set_services(m_services);
        m_decals[i].init_font(&m_font, cell_slots);
        m_decal_ptrs[i] = nullptr;
    }

    delete[] m_active;
    m_active = new (std::nothrow) unsigned char[static_cast<size_t>(count)];
    if (!m_active)
    {
        error_msg(" %s(%d) : error : initializing active buffer %d Bytes\n", XNI_CONS_SOURCE, __LINE__,
                  count);
        return 2000;
    }
    std::memset(m_active, 0, static_cast<size_t>(count));
    m_next_row = 0;

    state = 1;
    debug_msg("Opening console\n");
    open();
    return 0;
}

int c_xni_cons::open()
{
    debug_msg("opening the console (%d,%d)\n", m_cell_width, m_cell_height);
    debug_msg("Going to update\n");
    update();
    return 0;
}

int c_xni_cons::update()
{
    if (!is_initialized())
        return 0;
    int running = 0;
    const int used = m_decal_ptrs.get_used_count();
    for (int i = 0; i < used; ++i)
    {
        c_xni_ascii_decal* cell = m_decal_ptrs[i];
        if (!cell)
            continue;
        if (cell->update() == 0)
            m_decal_ptrs[i] = nullptr;
        else
            ++running;
    }
    return running;
}

unsigned char c_xni_cons::get_char(int column, int row) const
{
    if (!m_active || column < 0 || column >= m_columns || row < 0 || row >= m_rows)
        return 0;
    return m_active[row * m_columns + column];
}

int c_xni_cons::print_line(const char* text)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : console not initialized\n", XNI_CONS_SOURCE, __LINE__);
        return kFailure;
    }
    if (!text)
        return 0;
    for (;;)
    {
        const char* end = std::strchr(text, '\n');
        int length = end ? static_cast<int>(end - text) : static_cast<int>(std::strlen(text));
        if (length > 0 && text[length - 1] == '\r')
            --length;
        int start = 0;
        do
        {
            const int piece = length - start < m_columns ? length - start : m_columns;
            write_row(text + start, piece);
            start += piece;
        } while (start < length);
        if (!end)
            return 0;
        text = end + 1;
    }
}

// Writes one row below the last; a full grid first moves every row up by one.
void c_xni_cons::write_row(const char* text, int length)
{
    const size_t columns = static_cast<size_t>(m_columns);
    if (m_next_row >= m_rows)
    {
        std::memmove(m_active, m_active + columns, columns * static_cast<size_t>(m_rows - 1));
        m_next_row = m_rows - 1;
    }
    unsigned char* row = m_active + columns * static_cast<size_t>(m_next_row);
    std::memset(row, 0, columns);
    for (int i = 0; i < length; ++i)
        row[i] = static_cast<unsigned char>(text[i]);
    ++m_next_row;
    for (int i = 0; i < m_columns * m_rows; ++i)
        show_cell(i);
}

// Starts or stops a cell so that it shows its character of the active buffer.
void c_xni_cons::show_cell(int index)
{
    const unsigned char ch = m_active[index];
    c_xni_ascii_decal*& slot = m_decal_ptrs[index];
    const bool visible = ch > ' ' && ch != 160;
    if (!visible)
    {
        if (slot)
        {
            slot->stop();
            slot = nullptr;
        }
        return;
    }
    if (slot && slot->is_running() && slot->get_character() == ch)
        return;
    c_xni_ascii_decal& cell = m_decals[index];
    const int column = index % m_columns;
    const int row = index / m_columns;
    cell.start(kConsoleProgram, ch, m_x + column * m_cell_width + m_font.get_char_offset(ch),
               m_y + row * m_cell_height, xni_glyph_draw_width(m_font, ch), xni_glyph_draw_height(m_font, ch),
               kCharDepth, LAYER);
    slot = &cell;
}

int c_xni_cons::release()
{
    if (!is_initialized())
        return 0;
    debug_msg("Releasing console\n");
    set_uninitialized();
    debug_msg("Releasing font\n");
    m_font.release(0);
    debug_msg("Releasing bkg decal\n");
    if (m_background.get_polygon())
        m_background.get_screen().remove_from_layers(m_background.get_polygon());
    m_background.release(0);
    debug_msg("Releasing decals\n");
    for (int i = 0; i < m_decals.get_count(); ++i)
        m_decals[i].release();
    m_decals.release();
    m_decal_ptrs.release();
    delete[] m_active;
    m_active = nullptr;
    m_next_row = 0;
    return 1;
}
