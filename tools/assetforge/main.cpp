// assetforge: writes game files from the readable sources in data/ or from code.
#include "libs/client/match_app/hud/card_sound_files.h"
#include "libs/client/sound_manager/menu_sound_files.h"
#include "libs/foundation/streams/QNVScramble.h"
#include "tools/assetforge/CardSounds.h"
#include "tools/assetforge/GlyphSetForge.h"
#include "tools/assetforge/MatchSounds.h"
#include "tools/assetforge/MenuSounds.h"
#include "tools/assetforge/OverlayFontForge.h"
#include "tools/assetforge/PictureForge.h"
#include "tools/assetforge/SkinCommand.h"
#include "tools/imageforge/ImageForge.h"
#ifdef KV_ASSETFORGE_FREETYPE
#include "tools/assetforge/FontRasteriser.h"
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace
{
// Printed by main for --help and for a command line that matches no command. The rasterise entry
// is compiled in under the same macro as its dispatch in main, so the text lists that command just
// when the build has it.
const char* const kHelp = "assetforge: writes game files from readable sources or from code.\n"
                          "  assetforge glyphs <source.txt> <out.img>\n"
                          "      an ascii set file (glyph records, sizes, RGBA texture) from a glyph source\n"
                          "  assetforge targa <width> <height> <RRGGBBAA> <out.tga>\n"
                          "      a 32-bit Targa picture of one colour\n"
                          "  assetforge overlayfont [--plain] <source.txt> <out.tga>\n"
                          "      the text overlay's 128 x 128 font picture (cells 9 x 13, '!' to 'z') from a\n"
                          "      glyph source, scrambled as the game reads loose data files (--plain: plain)\n"
                          "  assetforge picture <source.txt> <out.tga>\n"
                          "      a 32-bit Targa picture drawn as text (colour letters, rows)\n"
                          "  assetforge skins [--plain] <folder> <source.txt>...\n"
                          "      the pictures of vector sources read in order (shared colours first) under\n"
                          "      <folder> (\".bmp\" paths as 24-bit bitmaps), scrambled as the game reads loose\n"
                          "      data files (--plain: plain)\n"
                          "  assetforge cards [--plain] <folder> <palette.txt> <card table>...\n"
                          "      the 128 x 256 picture of every card of the tables as\n"
                          "      <folder>/data/menus/cards/full/<number>.tga, scrambled (--plain: plain)\n"
                          "  assetforge hudcards [--plain] <folder> <palette.txt> <card table>...\n"
                          "      the 64 x 64 match HUD card pictures the tables name (gfx_* and tgafile_*\n"
                          "      columns) as <folder>/data/Game/Graphics/cards/<file>, scrambled (--plain: plain)\n"
                          "  assetforge sounds [--plain] <folder>\n"
                          "      the nine menu sounds as <folder>/data/menus/sounds/*.wav and the match HUD's\n"
                          "      four card sounds as <folder>/data/Game/sound/snd_card_*.wav, the match's ball,\n"
                          "      whistle and crowd sounds beside them, scrambled as the game reads loose data\n"
                          "      files (--plain: plain WAV files)\n"
                          "  assetforge scramble <in> <out>\n"
                          "      a copy of a file scrambled as the game reads loose data files\n"
#ifdef KV_ASSETFORGE_FREETYPE
                          "  assetforge rasterise [--latin1] [--fit] [--shadow] <font file> <pixel height> <out.txt>\n"
                          "      a glyph source of the printable ASCII glyphs of a font (FreeType); --latin1 adds\n"
                          "      the Latin-1 letters and signs, --fit sizes the cells to the font's line (a clear\n"
                          "      pixel between cells), --shadow gives each glyph a one-pixel dark drop shadow\n"
#endif
                          "  assetforge --help\n";

// Returns the file's bytes unchanged, so Scramble can use it for binary input as well as the text
// commands. An empty file is not an error: inserting an empty buffer sets the fail bit on the
// string stream only, that bit is not looked at, and the result is true with empty text.
bool ReadText(const std::string& path, std::string& text)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream out;
    out << in.rdbuf();
    text = out.str();
    return true;
}

// Every output's folder is made here, so no build rule depends on another having made it.
bool WriteBytes(const std::string& path, const std::string& bytes)
{
    // The error is dropped on purpose. A bare file name has an empty parent path, for which there
    // is nothing to make, and a folder that really cannot be made shows up as a failed open below.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ignored);
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // If the open failed, the stream is already in a failed state, the write above does nothing
    // and this yields false. One test therefore covers both steps.
    return static_cast<bool>(out);
}

// Gives the exit code 1 so that commands can end with "return Fail(...)". It stays distinct from
// the 2 that main returns for a command line it does not recognise.
int Fail(const std::string& message)
{
    std::fprintf(stderr, "assetforge: %s\n", message.c_str());
    return 1;
}

// Parses the glyph source, turns it into the set file in memory and writes that. The output is
// opened only after parsing succeeded, so a bad source leaves an existing output file as it was.
// The result is written without scrambling.
int Glyphs(const std::string& source_path, const std::string& out_path)
{
    std::string text;
    if (!ReadText(source_path, text))
        return Fail("cannot read " + source_path);
    GlyphSetForge::GlyphSource source;
    std::string error;
    if (!GlyphSetForge::Parse(text, source, error))
        return Fail(source_path + ": " + error);
    const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(source);
    if (!WriteBytes(out_path, std::string(bytes.begin(), bytes.end())))
        return Fail("cannot write " + out_path);
    return 0;
}

// Fills a whole picture with one colour and writes it as a 32-bit Targa.
int Targa(const std::string& width_text, const std::string& height_text, const std::string& colour_text,
          const std::string& out_path)
{
    const int width = std::atoi(width_text.c_str());
    const int height = std::atoi(height_text.c_str());
    // atoi gives 0 for text that is no number, so such sizes are refused here too. The upper limit
    // keeps the pixel buffer to at most 4096 * 4096 * 4 bytes, which is 64 MiB. Exactly eight
    // digits are wanted because the shifts below take the alpha from the lowest byte.
    if (width <= 0 || height <= 0 || width > 4096 || height > 4096 || colour_text.size() != 8)
        return Fail("targa: sizes 1..4096 and a colour RRGGBBAA");
    const unsigned long colour = std::strtoul(colour_text.c_str(), nullptr, 16);
    ImageForge::Picture picture;
    picture.width = static_cast<unsigned int>(width);
    picture.height = static_cast<unsigned int>(height);
    picture.rgba.resize(static_cast<size_t>(width) * height * 4);
    // Takes the bytes from the top down: shifts of 24, 16, 8 and 0 give red, green, blue and
    // alpha. For FF8000C0, c = 1 shifts by 16 to FF80, and the cast keeps the low byte, 80.
    for (size_t i = 0; i < picture.rgba.size(); i += 4)
        for (size_t c = 0; c < 4; ++c)
            picture.rgba[i + c] = static_cast<uint8_t>(colour >> (24 - 8 * c));
    if (!ImageForge::WriteFile(out_path, ImageForge::TgaTrueColour(picture, 32, true, false)))
        return Fail("cannot write " + out_path);
    return 0;
}
// Reads the same glyph source format as Glyphs, but draws it into a picture. Parse and Draw share
// the error text, so either failure is reported with the source's path in front.
int OverlayFont(const std::string& source_path, const std::string& out_path, bool plain)
{
    std::string text;
    if (!ReadText(source_path, text))
        return Fail("cannot read " + source_path);
    GlyphSetForge::GlyphSource source;
    std::string error;
    if (!GlyphSetForge::Parse(text, source, error))
        return Fail(source_path + ": " + error);
    ImageForge::Picture picture;
    if (!OverlayFontForge::Draw(source, picture, error))
        return Fail(source_path + ": " + error);
    ImageForge::Bytes bytes = ImageForge::TgaTrueColour(picture, 32, true, false);
    // Scrambling works in place on the finished file image, so it has to follow the Targa encoding
    // and covers the header as well as the pixels.
    if (!plain)
        QNVScrambleBytes(bytes.data(), static_cast<int>(bytes.size()), 0);
    if (!WriteBytes(out_path, std::string(bytes.begin(), bytes.end())))
        return Fail("cannot write " + out_path);
    return 0;
}

// Draws the text picture and writes it as a 32-bit Targa. Nothing is written unless the whole
// source parses.
int Picture(const std::string& source_path, const std::string& out_path)
{
    std::string text;
    if (!ReadText(source_path, text))
        return Fail("cannot read " + source_path);
    ImageForge::Picture picture;
    std::string error;
    if (!PictureForge::Parse(text, picture, error))
        return Fail(source_path + ": " + error);
    // This output goes through ImageForge::WriteFile and not WriteBytes, so the folder is made
    // here. As in WriteBytes the error is ignored, and the write reports the failure.
    std::error_code ignored;
    std::filesystem::create_directories(std::filesystem::path(out_path).parent_path(), ignored);
    if (!ImageForge::WriteFile(out_path, ImageForge::TgaTrueColour(picture, 32, true, false)))
        return Fail("cannot write " + out_path);
    return 0;
}

// The wave is taken by value, so the in-place scrambling changes this function's own copy and not
// the caller's samples.
bool WriteSound(const std::filesystem::path& path, std::vector<unsigned char> wave, bool plain)
{
    if (!plain)
        QNVScrambleBytes(wave.data(), static_cast<int>(wave.size()), 0);
    return WriteBytes(path.string(), std::string(wave.begin(), wave.end()));
}

// The card sounds go into the one game folder "data/Game" the HUD's pictures and script share:
// the game asks for "data/game/..." and "data\game\..." alike, and a second folder differing
// only in case would hide the first from a case-blind lookup.
std::filesystem::path CardSoundPath(const std::string& folder, const char* request)
{
    // Only the last part of the request is kept and its own folders are dropped, so
    // "data/game/sound/a.wav" becomes "<folder>/data/Game/sound/a.wav" whatever the case of its
    // folders.
    return std::filesystem::path(folder) / "data/Game/sound" / std::filesystem::path(request).filename();
}

// Writes the three groups of sounds one after another and stops at the first that cannot be
// written; files already written stay. In the first two groups the index ties name and samples
// together, so entry i of a file list must be the sound that the wave function makes for i.
int Sounds(const std::string& folder, bool plain)
{
    for (int i = 0; i < kMenuSoundCount; ++i)
    {
        // Menu sounds keep the whole relative path from their list, unlike the two groups below,
        // which go through CardSoundPath.
        const std::filesystem::path path = std::filesystem::path(folder) / kMenuSoundFiles[i];
        if (!WriteSound(path, MenuSoundWave(i), plain))
            return Fail("cannot write " + path.string());
    }
    for (int i = 0; i < kCardSoundCount; ++i)
    {
        const std::filesystem::path path = CardSoundPath(folder, kCardSoundFiles[i]);
        if (!WriteSound(path, CardSoundWave(i), plain))
            return Fail("cannot write " + path.string());
    }
    for (const std::string& file : MatchSoundFiles())
    {
        // Match sounds are looked up by name and not by index, so the full list entry goes to
        // MatchSoundWave while only its file name is used for the output.
        const std::filesystem::path path = CardSoundPath(folder, file.c_str());
        if (!WriteSound(path, MatchSoundWave(file), plain))
            return Fail("cannot write " + path.string());
    }
    return 0;
}
// Loads the whole file into memory, scrambles it there and then writes it. Input and output may
// therefore be the same path, because reading has ended before the output is opened.
int Scramble(const std::string& in_path, const std::string& out_path)
{
    std::string bytes;
    if (!ReadText(in_path, bytes))
        return Fail("cannot read " + in_path);
    // An empty file is fine: &bytes[0] then points at the string's terminator and the length
    // passed is 0.
    QNVScrambleBytes(reinterpret_cast<unsigned char*>(&bytes[0]), static_cast<int>(bytes.size()), 0);
    if (!WriteBytes(out_path, bytes))
        return Fail("cannot write " + out_path);
    return 0;
}

#ifdef KV_ASSETFORGE_FREETYPE
// Gets main's whole argument list, unlike the commands that are handed a shifted one, so its own
// arguments start at index 2, after the program and command names.
int Rasterise(int argc, char** argv)
{
    FontRasteriser::Options options;
    int at = 2;
    // Options have to come before the font file, since the loop ends at the first argument without
    // two leading dashes. The second character is read only after the first proved to be a dash,
    // so an empty argument is not read past its end.
    for (; at < argc && argv[at][0] == '-' && argv[at][1] == '-'; ++at)
    {
        const std::string option = argv[at];
        if (option == "--latin1")
            options.latin1 = true;
        else if (option == "--fit")
            options.fit = true;
        else if (option == "--shadow")
            options.shadow = true;
        else
            return Fail("unknown option " + option);
    }
    // For "rasterise --fit a.ttf 13 out.txt" argc is 6 and the loop leaves at = 3, so exactly the
    // three wanted arguments remain.
    if (argc - at != 3)
        return Fail("rasterise wants <font file> <pixel height> <out.txt>");
    GlyphSetForge::GlyphSource source;
    std::string error;
    if (!FontRasteriser::Rasterise(argv[at], std::atoi(argv[at + 1]), options, source, error))
        return Fail(error);
    // The glyphs are written back as source text, which can be edited by hand before Glyphs or
    // OverlayFont reads it.
    if (!WriteBytes(argv[at + 2], GlyphSetForge::Write(source)))
        return Fail(std::string("cannot write ") + argv[at + 2]);
    return 0;
}
#endif
} // namespace

// Picks the command by name and, for those with a fixed form, by exact argument count, where argc
// includes the program and the command: "glyphs" with two paths is 4. A known name with the wrong
// count matches nothing and falls through to the help text.
int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "glyphs" && argc == 4)
        return Glyphs(argv[2], argv[3]);
    if (command == "targa" && argc == 6)
        return Targa(argv[2], argv[3], argv[4], argv[5]);
    if (command == "overlayfont" && argc == 4)
        return OverlayFont(argv[2], argv[3], false);
    if (command == "overlayfont" && argc == 5 && std::string(argv[2]) == "--plain")
        return OverlayFont(argv[3], argv[4], true);
    if (command == "picture" && argc == 4)
        return Picture(argv[2], argv[3]);
    // The three picture commands below check their own arguments. They get the list without
    // program and command name, so their count is 0 when nothing follows the command.
    if (command == "skins")
        return SkinCommand(argc - 2, argv + 2);
    if (command == "cards")
        return CardCommand(argc - 2, argv + 2);
    if (command == "hudcards")
        return HudCardCommand(argc - 2, argv + 2);
    if (command == "sounds" && argc == 3)
        return Sounds(argv[2], false);
    if (command == "sounds" && argc == 4 && std::string(argv[2]) == "--plain")
        return Sounds(argv[3], true);
    if (command == "scramble" && argc == 4)
        return Scramble(argv[2], argv[3]);
#ifdef KV_ASSETFORGE_FREETYPE
    if (command == "rasterise")
        return Rasterise(argc, argv);
#endif
    // Asked-for help goes to stdout with exit code 0. The same text after a wrong command line
    // goes to stderr with 2, so a build script sees a failure and captured output stays free of
    // it.
    std::fputs(kHelp, command == "--help" ? stdout : stderr);
    return command == "--help" ? 0 : 2;
}
