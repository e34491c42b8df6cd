// What the console and text window tests share: a forge-made test font, the game's own glyph
// set, a renderer that gives picture files the size their name carries ("frame_64x32.tga" is
// 64 x 32 texels; a picture without one fails), the effect clock the test turns and the error
// log's text.
#pragma once

#include "libs/client/engines/text/c_xni_ascii_decal.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/engines/xni_services.h"
#include "tests/libs/engine/core/render/recording_renderer.h"
#include "tools/assetforge/GlyphSetForge.h"

#include <string>

// Glyphs 33..126: 8 x 16 pixels, advance 10; 'l' and ' ' 4 wide, advance 5; '.' 2 wide,
// advance 3; 'W' 12 wide, advance 13; default glyph 10 x 16.
std::string TextTestFontBytes();
// Writes the test font as an ascii set file of the work folder, scrambled as the game keeps
// its loose files.
void WriteTextTestFont(const char* file_name);
// Files opened by name are found in the work folder while it lives.
struct LooseFilesHere
{
    LooseFilesHere();
    ~LooseFilesHere();
};
void LoadTextTestFont(c_xni_font& font);
// The game's glyph source ("ascii2.img"), read by the forge as the build does.
GlyphSetForge::GlyphSource GameGlyphs();
// Writes the game's ascii set as a scrambled file of the work folder.
void WriteGameFont(const char* file_name);
// The error log's text since the last call.
std::string TakeTextErrors();

class FrameSizingRenderer : public RecordingRenderer
{
public:
    bool CreateSourceTextureRendererData(NiSourceTexture* texture) override;
};

// The effect clock of the services given, standing still unless the test moves it.
struct TextClock
{
    explicit TextClock(xni_services& services);
    static void Advance(float seconds);
};
