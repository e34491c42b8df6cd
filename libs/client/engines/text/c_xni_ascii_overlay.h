// c_xni_ascii_overlay: a block of plain text on the screen in a fixed-size bitmap font, one
// rectangle of a screen texture per character. All overlays share the font texture
// "data\game\graphics\ascii_con.tga": glyph cells of 9 x 13 texels, 12 per row, holding the
// characters '!' to 'z' from the top-left cell on; each glyph is the 8 x 12 texels at its
// cell's corner. The owner puts the screen texture into its renderer's list.
#pragma once

#include "libs/engine/core/camera/NiScreenTexture.h"

class c_xni_ascii_overlay
{
public:
    enum
    {
        CELL_WIDTH = 9,
        CELL_HEIGHT = 13,
        CELLS_PER_ROW = 12,
        GLYPH_WIDTH = 8,
        GLYPH_HEIGHT = 12,
        FIRST_CHAR = 33,
        LAST_CHAR = 122,
        LINE_WIDTH = 40
    };

    // Shows "TEST" at the top-left corner.
    explicit c_xni_ascii_overlay(int capacity);
    ~c_xni_ascii_overlay();
    c_xni_ascii_overlay(const c_xni_ascii_overlay&) = delete;
    c_xni_ascii_overlay& operator=(const c_xni_ascii_overlay&) = delete;

    // Ignored once the buffer holds capacity - 1 characters.
    void append(char ch);
    // Lays the whole buffer out again from line 0, column 0.
    void layout();
    // Replaces the buffer's content (at most capacity characters kept); layout shows it.
    void set_text(const char* text);
    void set_position(short x, short y);
    // Characters per line before it wraps (LINE_WIDTH unless set; the next layout uses it).
    void set_line_width(int width) { m_line_width = width > 0 ? width : LINE_WIDTH; }
    // 1: each new line below the previous one; 0: new lines at y, earlier ones move up.
    void set_grow_downward(bool grow_downward) { m_grow_downward = grow_downward ? 1 : 0; }

    NiScreenTexture* get_screen_texture() const { return m_screen_texture; }
    const char* get_text() const { return m_text; }
    int get_length() const { return m_length; }
    int get_capacity() const { return m_capacity; }
    int get_line() const { return m_line; }
    int get_column() const { return m_column; }

    // The shared font texture (none when no overlay lives or the image is missing).
    static NiTexture* get_font_texture();

private:
    void place(char ch);

    NiPointer<NiScreenTexture> m_screen_texture;
    short m_x = 0;
    short m_y = 0;
    char* m_text = nullptr; // capacity bytes and a terminating zero
    int m_capacity = 0;
    int m_length = 0;
    int m_line_width = LINE_WIDTH;
    int m_line = 0;
    int m_column = 0;
    unsigned char m_grow_downward = 1;
};
