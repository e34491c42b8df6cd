/*
 * Keeps a bounded character buffer and turns it into screen texture rectangles, one per drawable
 * character. append stores a character and places it at once at the line and column cursor, while
 * set_text only replaces the buffer, so layout has to follow to drop the old rectangles and place
 * everything again. The font texture is process-wide, counted by constructor and destructor with a
 * plain int and no locking.
 */
#include "libs/client/engines/text/c_xni_ascii_overlay.h"

#include "libs/engine/core/texture/NiSourceTexture.h"

#include <cstring>

namespace
{
const char* const kFontImage = "data\\game\\graphics\\ascii_con.tga";

// The font texture all overlays share, held while one lives and dropped at exit in any case.
struct shared_font
{
    NiPointer<NiSourceTexture> texture;
    int overlays = 0;
    ~shared_font() { texture = nullptr; }
};

// Process-wide: one font texture for every overlay of every application.
shared_font g_font;
} // namespace

NiTexture* c_xni_ascii_overlay::get_font_texture()
{
    return g_font.texture;
}

c_xni_ascii_overlay::c_xni_ascii_overlay(int capacity)
{
    // Tests the pointer, not the count, so a load that gave no texture is tried again by the next
    // overlay.
    if (!g_font.texture)
        g_font.texture = NiSourceTexture::CreateFromFile(kFontImage);
    ++g_font.overlays;
    m_screen_texture = new NiScreenTexture(g_font.texture);
    m_screen_texture->GetTexturingProperty()->SetApplyMode(0);
    m_capacity = capacity > 0 ? capacity : 0;
    m_text = new char[static_cast<size_t>(m_capacity) + 1];
    m_text[0] = 0;
    append('T');
    append('E');
    append('S');
    append('T');
}

c_xni_ascii_overlay::~c_xni_ascii_overlay()
{
    m_screen_texture = nullptr;
    delete[] m_text;
    if (--g_font.overlays == 0)
        g_font.texture = nullptr;
}

// Applies to characters placed from now on; rectangles already added keep their old origin until
// layout rebuilds them.
void c_xni_ascii_overlay::set_position(short x, short y)
{
    m_x = x;
    m_y = y;
}

void c_xni_ascii_overlay::place(char ch)
{
    // With a line width of 40, the 41st character finds column 40 and opens the next line; a '\n'
    // arriving there ends one line, not two.
    if (m_column >= m_line_width || ch == '\n')
    {
        ++m_line;
        m_column = 0;
        if (!m_grow_downward)
        {
            for (unsigned int i = 0; i < m_screen_texture->GetNumScreenRects(); ++i)
            {
                NiScreenTexture::ScreenRect& rect = m_screen_texture->GetScreenRect(i);
                rect.m_sPixTop = static_cast<short>(rect.m_sPixTop - CELL_HEIGHT);
            }
        }
        if (ch == '\n')
            return;
    }
    // 'T' is 84, so cell 51: row 51 / 12 = 4 and column 51 % 12 = 3 give texel top 52, left 27.
    // Bytes from 128 up turn negative here and, like the space, draw nothing but still take a
    // column.
    const signed char code = static_cast<signed char>(ch);
    if (code >= FIRST_CHAR && code <= LAST_CHAR)
    {
        const int cell = code - FIRST_CHAR;
        const int top = m_grow_downward ? m_y + CELL_HEIGHT * (m_line + 1) : m_y;
        m_screen_texture->AddScreenRect(
            static_cast<short>(top), static_cast<short>(m_x + CELL_WIDTH * m_column), GLYPH_WIDTH,
            GLYPH_HEIGHT, static_cast<unsigned short>((cell / CELLS_PER_ROW) * CELL_HEIGHT),
            static_cast<unsigned short>((cell % CELLS_PER_ROW) * CELL_WIDTH),
            NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    }
    ++m_column;
}

void c_xni_ascii_overlay::append(char ch)
{
    if (m_length >= m_capacity - 1)
        return;
    m_text[m_length++] = ch;
    m_text[m_length] = 0;
    m_screen_texture->SetChangeFlags(NiScreenTexture::EVERYTHING_CHANGED);
    place(ch);
}

void c_xni_ascii_overlay::layout()
{
    m_screen_texture->RemoveAllScreenRects();
    m_line = 0;
    m_column = 0;
    for (int i = 0; i < m_length; ++i)
        place(m_text[i]);
    m_screen_texture->SetChangeFlags(NiScreenTexture::EVERYTHING_CHANGED);
}

void c_xni_ascii_overlay::set_text(const char* text)
{
    const size_t length = text ? std::strlen(text) : 0;
    // A text of full capacity puts its terminating zero into the extra byte the constructor
    // allocated.
    m_length = static_cast<int>(length < static_cast<size_t>(m_capacity) ? length : m_capacity);
    if (m_length > 0)
        std::memcpy(m_text, text, static_cast<size_t>(m_length));
    m_text[m_length] = 0;
}
