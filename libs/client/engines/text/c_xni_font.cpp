/*
 * Reads an ascii set into a glyph table and one RGBA texture, then answers per-character metrics
 * from them. load opens the file and hands the stream to load_from_stream, which takes the glyph
 * records, the sizes and the pixels strictly in file order and sets state to 1 only after the
 * texture exists. Values from the file are clamped, rejected or checked when used, because callers
 * add them up along a line. Characters without a defined glyph fall back to the default width and
 * an offset of 0.
 */
#include "libs/client/engines/text/c_xni_font.h"

#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/streams/QNVStream.h"
#include "libs/foundation/system/QNVResult.h"

#include <cstring>
#include <memory>
#include <new>

#define XNI_FONT_SOURCE "Engines/Xni_font"

namespace
{
// Assembles the value byte by byte, so neither the host's byte order nor the buffer's alignment
// matters: 00 02 00 00 gives 512. The shifts are done unsigned because a top byte of 128 or more
// would not fit a signed int.
int read_int(const unsigned char* bytes)
{
    return static_cast<int>(static_cast<unsigned int>(bytes[0]) | static_cast<unsigned int>(bytes[1]) << 8 |
                            static_cast<unsigned int>(bytes[2]) << 16 |
                            static_cast<unsigned int>(bytes[3]) << 24);
}

// Copies the bit pattern instead of casting the pointer, which would break the aliasing rules; 00
// 00 80 3F gives 1.0.
float read_float(const unsigned char* bytes)
{
    const unsigned int bits = static_cast<unsigned int>(read_int(bytes));
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}
} // namespace

c_xni_font::c_xni_font()
{
    name = "c_xni_font";
    set_uninitialized();
}

c_xni_font::~c_xni_font()
{
    release(0);
}

int c_xni_font::load(const char* file_name)
{
    // The stream is owned here and closed on return, so nothing of the font may refer to it after
    // load_from_stream.
    std::unique_ptr<QNVStream> stream(NiFile::OpenInput(file_name));
    if (!stream)
    {
        error_msg(" %s(%d) : error could not open ascii set <%s>\n", XNI_FONT_SOURCE, __LINE__, file_name);
        return 1000;
    }
    return load_from_stream(*stream, file_name);
}

namespace
{
// Limits a metric to -4096..4096: 5000 becomes 4096, while a small negative offset such as -2
// passes unchanged.
int clamp_metric(int value)
{
    const int bound = c_xni_font::MAX_TEXTURE_SIDE;
    return value < -bound ? -bound : (value > bound ? bound : value);
}
} // namespace

// Glyphs are overwritten as they are read, so a failure part way leaves the table partly replaced;
// the old texture stays until the new one is assigned.
int c_xni_font::load_from_stream(QNVStream& stream, const char* file_name)
{
    unsigned char record[GLYPH_RECORD_SIZE];
    for (int i = 0; i < GLYPH_COUNT; ++i)
    {
        if (!stream.Read(record, GLYPH_RECORD_SIZE))
        {
            error_msg(" %s(%d) : error could not read ascii set <%s>\n", XNI_FONT_SOURCE, __LINE__,
                      file_name);
            return 1001;
        }
        // The rectangle's sides are fractions of the texture, not texels; get_char_width
        // multiplies them by the texture width.
        xni_glyph& glyph = m_glyphs[i];
        glyph.defined = record[0];
        glyph.left = read_float(record + 4);
        glyph.top = read_float(record + 8);
        glyph.right = read_float(record + 12);
        glyph.bottom = read_float(record + 16);
        // Advances and offsets are added up along a line: bounded like the texture's sides.
        glyph.advance = clamp_metric(read_int(record + 20));
        glyph.offset = clamp_metric(read_int(record + 24));
    }
    // The non-breaking space takes over the space's glyph, whatever its own record said; this has
    // to come after the loop, which would overwrite it.
    m_glyphs[160] = m_glyphs[32];

    unsigned char sizes[16];
    if (!stream.Read(sizes, sizeof sizes))
    {
        error_msg(" %s(%d) : error could not read ascii set <%s>\n", XNI_FONT_SOURCE, __LINE__, file_name);
        return 1001;
    }
    // Texture sides stay unclamped so that a bad size is rejected below; clamping would make the
    // row length disagree with the pixels in the file.
    const int width = read_int(sizes);
    const int height = read_int(sizes + 4);
    const int default_width = clamp_metric(read_int(sizes + 8));
    const int default_height = clamp_metric(read_int(sizes + 12));
    debug_msg(" width/height : %d/%d [%d/%d]\n", width, height, default_width, default_height);

    // The sizes come from the file: they are bounded, and the pixels must all be there,
    // before anything is allocated for them.
    const bool sides_bounded =
        width > 0 && height > 0 && width <= MAX_TEXTURE_SIDE && height <= MAX_TEXTURE_SIDE;
    // Compared with what is left in the stream: a 512 x 512 texture needs 1048576 bytes. Extra
    // bytes after the pixels are accepted.
    const long long pixel_bytes = sides_bounded ? static_cast<long long>(width) * height * 4 : 0;
    if (!sides_bounded || pixel_bytes > static_cast<long long>(stream.Size() - stream.Position()))
    {
        error_msg(" %s(%d) : error could not read ascii set <%s>\n", XNI_FONT_SOURCE, __LINE__, file_name);
        return 1001;
    }
    m_texture_width = width;
    m_texture_height = height;

    const size_t row_bytes = static_cast<size_t>(width) * 4;
    // Rows go into a temporary buffer first, so a failed read leaves m_pixel_data untouched, and
    // the buffer is freed on every return.
    std::unique_ptr<unsigned char[]> pixels(
        new (std::nothrow) unsigned char[static_cast<size_t>(pixel_bytes)]);
    if (!pixels)
    {
        error_msg(" %s(%d) : error : pixel data could not be allocated\n", XNI_FONT_SOURCE, __LINE__);
        return kFailure;
    }
    for (int row = 0; row < height; ++row)
    {
        if (!stream.Read(pixels.get() + row * row_bytes, static_cast<int>(row_bytes)))
        {
            error_msg(" %s(%d) : error could not read ascii set <%s>\n", XNI_FONT_SOURCE, __LINE__,
                      file_name);
            return 1001;
        }
    }

    m_pixel_data = new (std::nothrow) NiPixelData(
        static_cast<unsigned int>(width), static_cast<unsigned int>(height), NiPixelFormat::RGBA32, 1);
    if (!m_pixel_data)
    {
        error_msg(" %s(%d) : error : pixel data could not be allocated\n", XNI_FONT_SOURCE, __LINE__);
        return kFailure;
    }
    debug_msg("Stride : %d Reading char %dx%d\n", 4 * width, width, height);
    unsigned char* level = m_pixel_data->GetPixels();
    if (!level)
    {
        error_msg(" %s(%d) : error : could not lock font's texture surface\n", XNI_FONT_SOURCE, __LINE__);
        return kFailure;
    }
    // A single copy relies on the level's rows lying without gaps, each width * 4 bytes long.
    std::memcpy(level, pixels.get(), static_cast<size_t>(pixel_bytes));

    NiTextureFormatPrefs prefs;
    prefs.m_ePixelLayout = 2;
    prefs.m_eMipMapped = 0;
    prefs.m_eAlphaFormat = 3;
    m_texture = NiSourceTexture::CreateFromPixelData(m_pixel_data, prefs);
    if (!m_texture)
    {
        error_msg(" %s(%d) : error : could not create source texture\n", XNI_FONT_SOURCE, __LINE__);
        return kFailure;
    }
    // Default sizes are taken over only once the texture exists, unlike the glyphs and texture
    // sizes stored above.
    m_default_width = default_width;
    m_default_height = default_height;
    state = 1;
    return 0;
}

// With force 0 this does nothing unless the font is initialized, so repeated calls are harmless.
// Glyph table and sizes keep their values; only the texture, the pixel data and the state are
// given up.
int c_xni_font::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    if (m_texture)
    {
        debug_msg("Releasing texture\n");
        m_texture = nullptr;
    }
    if (m_pixel_data)
    {
        debug_msg("Releasing pixel data\n");
        m_pixel_data = nullptr;
    }
    set_uninitialized();
    return 1;
}

int c_xni_font::get_char_width(unsigned char c) const
{
    const xni_glyph& glyph = m_glyphs[c];
    if (!glyph.defined)
        return m_default_width;
    // Adding 0.5 before the cast rounds to the nearest texel for positive widths: left 0.25 and
    // right 0.28125 on a 512 texture give 16.5, hence 16.
    const float width = (glyph.right - glyph.left) * static_cast<float>(m_texture_width) + 0.5f;
    // Rectangles come from the file: a width beyond the texture's bound (or none at all)
    // measures 0, so that widths can be added along a line.
    const float bound = static_cast<float>(MAX_TEXTURE_SIDE);
    // Written as a negated range test so that NaN, which fails every comparison, also ends here;
    // converting such a value to int would be undefined.
    if (!(width >= -bound && width <= bound))
        return 0;
    return static_cast<int>(width);
}

// The advance moves the pen to the next character and comes from the file, separate from the drawn
// width measured by get_char_width.
int c_xni_font::get_char_advance(unsigned char c) const
{
    return m_glyphs[c].defined ? m_glyphs[c].advance : m_default_width;
}

int c_xni_font::get_char_offset(unsigned char c) const
{
    return m_glyphs[c].defined ? m_glyphs[c].offset : 0;
}
