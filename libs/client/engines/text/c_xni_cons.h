// c_xni_cons: the application's on-screen console: a grid of glyph cells drawn with the ascii
// font over a translucent black background in screen layer 18. Lines printed into it fill
// the grid from the top; once the last row is used, each new row scrolls the grid up by one.
// It lies on the screen of the services its owner gives it before init.
#pragma once

#include "libs/client/engines/containers/xni_array.h"
#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/text/c_xni_ascii_decal.h"
#include "libs/client/engines/text/c_xni_font.h"

struct xni_services;

class c_xni_cons : public c_xni_debug
{
public:
    enum
    {
        LAYER = 18,
        // Largest grid accepted: the sizes come from the start-up settings.
        MAX_CELLS = 65536
    };

    c_xni_cons();
    ~c_xni_cons();
    c_xni_cons(const c_xni_cons&) = delete;
    c_xni_cons& operator=(const c_xni_cons&) = delete;

    // The screen and the characters' effect clock (none: the stand-ins); given before init.
    void set_services(const xni_services* services) { m_services = services; }

    // Each size -1 lets the console choose it. 0, 2000 (active buffer) or 10000.
    int init(const char* file_name, int x, int y, int width, int height, int columns, int rows);
    int open();
    // Runs the active cells' effects; answers how many still run.
    int update();
    // Plain text (no format), cut into rows at line breaks and at the grid's width.
    int print_line(const char* text);
    int release();

    c_xni_font& get_font() { return m_font; }
    c_xni_decal& get_background() { return m_background; }
    T_ARRAY<c_xni_ascii_decal>& get_cells() { return m_decals; }
    T_ARRAY<c_xni_ascii_decal*>& get_cell_slots() { return m_decal_ptrs; }
    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    int get_cell_width() const { return m_cell_width; }
    int get_cell_height() const { return m_cell_height; }
    int get_columns() const { return m_columns; }
    int get_rows() const { return m_rows; }
    // The character shown in a cell, 0 for none.
    unsigned char get_char(int column, int row) const;

private:
    void write_row(const char* text, int length);
    void show_cell(int index);

    const xni_services* m_services = nullptr;
    c_xni_font m_font;
    T_ARRAY<c_xni_ascii_decal> m_decals;
    T_ARRAY<c_xni_ascii_decal*> m_decal_ptrs;
    int m_x = 0;
    int m_y = 0;
    int m_cell_width = 0;
    int m_cell_height = 0;
    int m_columns = 0;
    int m_rows = 0;
    c_xni_decal m_background;
    unsigned char* m_active = nullptr; // the character of each cell, 0 for none
    int m_next_row = 0;
};
