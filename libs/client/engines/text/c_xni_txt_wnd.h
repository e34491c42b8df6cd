// c_xni_txt_wnd: a framed window with a grid of glyph cells of equal width, drawn with a
// font (the console's when given none). Its cells can be cleared and updated; characters are
// written by the string window built on it.
#pragma once

#include "libs/client/engines/containers/xni_array.h"
#include "libs/client/engines/text/c_xni_wnd.h"

class c_xni_font;

class c_xni_txt_wnd : public c_xni_wnd
{
public:
    enum
    {
        CHAR_LAYER = 3,
        // Largest grid a window makes.
        MAX_CELLS = 65536
    };
    // The frame pieces' depth unless the owner gives one (they are never put into a layer by
    // the window: the characters, at their own depth, are what a layer draws).
    static constexpr float kFrameDepth = 0.003f;

    c_xni_txt_wnd();
    ~c_xni_txt_wnd();

    // 0 or 10000.
    int init(c_xni_font* font, const char* texture_name, int x, int y, int width, int height,
             float frame_depth = kFrameDepth);
    // Runs the written cells' effects; a cell whose effect ended leaves its slot. 0.
    int update();
    // Stops every written cell and the frame.
    void clear();
    int release(int force);

    c_xni_font* get_font() const { return m_font; }
    int get_cell_width() const { return m_cell_width; }
    int get_cell_height() const { return m_cell_height; }
    int get_columns() const { return m_columns; }
    int get_rows() const { return m_rows; }
    float get_char_depth() const { return m_char_depth; }
    T_ARRAY<c_xni_ascii_decal>& get_cells() { return m_decals; }
    T_ARRAY<c_xni_ascii_decal*>& get_cell_slots() { return m_decal_ptrs; }
    // Cells now holding a slot.
    int active_cells();

protected:
    enum grid_kind
    {
        TEXT_GRID,
        STRING_GRID
    };
    int init_grid(grid_kind kind, c_xni_font* font, const char* texture_name, int x, int y, int width,
                  int height, float frame_depth);
    void run_cells();
    void stop_cells();

    T_ARRAY<c_xni_ascii_decal> m_decals;
    T_ARRAY<c_xni_ascii_decal*> m_decal_ptrs;
    c_xni_font* m_font = nullptr; // not owned
    int m_cell_width = 0;
    int m_cell_height = 0;
    float m_char_depth = 0.0025f;
    int m_char_layer = CHAR_LAYER;
    int m_columns = 0;
    int m_rows = 0;
    int m_next_cell = 0;
};
