/*
 * Supplies the text tests with fonts, files, texture sizes and time that they control. Fonts come
 * from the forge as bytes, which are either loaded straight from memory or written as scrambled
 * files for code that opens a font by name. The clock's time and the choice of folder for loose
 * files are process-wide, so the small structs here set them when built. The error log is read and
 * removed in one go, which lets a test look at its own lines alone.
 */
#include "tests/libs/client/engines/text/text_test_support.h"

#include "libs/engine/core/stream/NiFile.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/streams/QNVXORFileStream.h"

#include <doctest/doctest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
// Shared by all TextClock objects; building one puts it back to 100, so no test inherits another's
// time.
float g_now = 100.0f;

float TestClock()
{
    return g_now;
}

// Carries only a size, which is enough for code that measures a texture and never draws it.
class SizedData : public NiTextureRendererData
{
public:
    SizedData(unsigned int width, unsigned int height)
        : m_width(width)
        , m_height(height)
    {
    }
    unsigned int GetWidth() const override { return m_width; }
    unsigned int GetHeight() const override { return m_height; }

private:
    unsigned int m_width;
    unsigned int m_height;
};
} // namespace

std::string TextTestFontBytes()
{
    GlyphSetForge::GlyphSource source;
    source.default_width = 10;
    source.default_height = 16;
    for (int code = 32; code <= 126; ++code)
    {
        GlyphSetForge::Glyph glyph;
        glyph.code = code;
        glyph.advance = 10;
        std::string row = "########";
        if (code == '.')
        {
            glyph.advance = 3;
            row = "##";
        }
        else if (code == 'l' || code == ' ')
        {
            glyph.advance = 5;
            row = code == ' ' ? "...." : "####";
        }
        else if (code == 'W')
        {
            glyph.advance = 13;
            row = "############";
        }
        glyph.rows.assign(16, row);
        source.glyphs.push_back(glyph);
    }
    const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(source);
    // Built from the whole range, since the bytes contain zeros that would end a C string early.
    return std::string(bytes.begin(), bytes.end());
}

namespace
{
void WriteScrambled(const char* file_name, const std::string& bytes)
{
    QNVXORFileStream out;
    REQUIRE(out.OpenWrite(file_name));
    REQUIRE(out.Write(bytes.data(), static_cast<int>(bytes.size())));
}
} // namespace

void WriteTextTestFont(const char* file_name)
{
    WriteScrambled(file_name, TextTestFontBytes());
}

GlyphSetForge::GlyphSource GameGlyphs()
{
    std::ifstream in(KV_DATA_SOURCE_DIR "/fonts/ascii-dejavu-sans-13.txt");
    std::ostringstream text;
    text << in.rdbuf();
    GlyphSetForge::GlyphSource source;
    std::string error;
    REQUIRE_MESSAGE(GlyphSetForge::Parse(text.str(), source, error), error);
    return source;
}

void WriteGameFont(const char* file_name)
{
    const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(GameGlyphs());
    WriteScrambled(file_name, std::string(bytes.begin(), bytes.end()));
}

void LoadTextTestFont(c_xni_font& font)
{
    const std::string bytes = TextTestFontBytes();
    QNVMemoryStream stream;
    stream.Write(bytes.data(), static_cast<int>(bytes.size()));
    stream.Seek(0);
    REQUIRE(font.load_from_stream(stream, "test.img") == 0);
}

LooseFilesHere::LooseFilesHere()
{
    NiFile::OpenPack(nullptr, ".", nullptr);
}

LooseFilesHere::~LooseFilesHere()
{
    // Sets a fixed value and not the one found before, so two of these objects should not overlap.
    NiFile::OpenPack(nullptr, "", nullptr);
}

std::string TakeTextErrors()
{
    std::ifstream in("xni_error.txt", std::ios::binary);
    // A missing log reads as an empty text. The extra parentheses keep this from being parsed as a
    // function declaration, and the file is closed before the removal because Windows does not
    // delete a file that is still open.
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::remove("xni_error.txt");
    return text;
}

bool FrameSizingRenderer::CreateSourceTextureRendererData(NiSourceTexture* texture)
{
    const char* name = texture->GetFileName();
    if (!name)
        return true; // made from pixels (a font's texture)
    unsigned int width = 0;
    unsigned int height = 0;
    // Reads the size after the last underscore: "frame_64x32.tga" gives 64 and 32, and the rest is
    // ignored. "frame.tga" has no underscore and fails, which the tests use as a missing picture.
    const char* underscore = std::strrchr(name, '_');
    if (!underscore || std::sscanf(underscore + 1, "%ux%u", &width, &height) != 2)
        return false;
    texture->AddRendererData(new SizedData(width, height));
    return true;
}

TextClock::TextClock(xni_services& services)
{
    g_now = 100.0f;
    services.effect_clock = &TestClock;
}

void TextClock::Advance(float seconds)
{
    g_now += seconds;
}
