// c_xni_font: a bitmap font for the 256 byte values: one texture holding every glyph and a
// table of glyph rectangles and metrics, loaded from an ascii set file:
//   256 glyph records of 28 bytes (defined byte, 3 padding bytes, left, top, right, bottom as
//   floats, advance, offset as signed 32-bit), texture width, texture height, default glyph
//   width, default glyph height (signed 32-bit), then the pixels: height rows, top first, of
//   width pixels of 4 bytes red, green, blue, alpha. All little-endian.
#pragma once

#include "libs/client/engines/textures/xni_glyph.h"
#include "libs/engine/core/texture/NiPixelData.h"
#include "libs/engine/core/texture/NiSourceTexture.h"
#include "libs/foundation/log/c_xni_debug.h"

class QNVStream;

class c_xni_font : public c_xni_debug
{
public:
    enum
    {
        GLYPH_COUNT = 256,
        GLYPH_RECORD_SIZE = 28,
        HEADER_SIZE = GLYPH_COUNT * GLYPH_RECORD_SIZE + 16,
        // Largest texture side an ascii set may give.
        MAX_TEXTURE_SIDE = 4096
    };

    c_xni_font();
    ~c_xni_font();
    c_xni_font(const c_xni_font&) = delete;
    c_xni_font& operator=(const c_xni_font&) = delete;

    // 0, 1000 (cannot open), 1001 (cannot read, or a texture size out of bounds), 10000.
    int load(const char* file_name);
    // The same from an open stream (name for the log lines).
    int load_from_stream(QNVStream& stream, const char* file_name);
    int release(int force);

    int is_defined(unsigned char c) const { return m_glyphs[c].defined; }
    int get_char_width(unsigned char c) const;
    int get_char_advance(unsigned char c) const;
    int get_char_offset(unsigned char c) const;
    const xni_glyph& get_glyph(unsigned char c) const { return m_glyphs[c]; }

    NiSourceTexture* get_texture() const { return m_texture; }
    NiPixelData* get_pixel_data() const { return m_pixel_data; }
    int get_texture_width() const { return m_texture_width; }
    int get_texture_height() const { return m_texture_height; }
    int get_default_width() const { return m_default_width; }
    int get_default_height() const { return m_default_height; }

private:
    xni_glyph m_glyphs[GLYPH_COUNT];
    int m_default_width = 0;
    int m_default_height = 0;
    int m_texture_width = 512;
    int m_texture_height = 512;
    NiPointer<NiPixelData> m_pixel_data;
    NiPointer<NiSourceTexture> m_texture;
};
