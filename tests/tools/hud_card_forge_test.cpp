// The asset forge's match HUD card pictures: the picture files the card tables name read (and
// refused when malformed), and each drawn in the menus' palette by its family and look.
#include "tools/assetforge/HudCardForge.h"
#include "tools/assetforge/SkinForge.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
// Binary mode keeps the line ends as they are on disk. A file that can't be opened gives an empty
// string instead of an error, so a wrong path shows up only in the caller: ReadTable refuses an
// empty text with "no header".
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Parses the menus' palette and the description built from the pictures in one call, and stops the
// test with the parser's message if either is refused. The callers rely on one skin for each
// picture, in the pictures' order.
std::vector<SkinForge::Skin> draw(const std::vector<HudCardForge::Picture>& pictures)
{
    std::vector<SkinForge::Skin> skins;
    std::string error;
    REQUIRE_MESSAGE(SkinForge::Parse({{"palette.txt", read_file(std::string(KV_DATA_SOURCE_DIR) + "/menus/palette.txt")},
                                      {"hudcards", HudCardForge::Description(pictures)}},
                                     skins, error),
                    error);
    return skins;
}

// Packs a pixel with its first byte on top and its alpha lowest, so bytes 10 20 30 FF (hex) become
// 0x102030FF and `& 0xFF` leaves the alpha. The casts come before the shifts because a byte
// shifted by 24 as a signed int could overflow.
uint32_t pixel(const SkinForge::Skin& skin, unsigned int x, unsigned int y)
{
    const uint8_t* p = skin.picture.At(x, y);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
} // namespace

TEST_CASE("HUD card forge: the pictures the effects and a coach table name, each once, drawn by family and look")
{
    // The rows mix the line forms a table may have: a CRLF end, a blank line between rows, an
    // empty last cell, and a picture that an earlier row already named.
    const std::string effects = "EffectString\ttype\tgfx_normal\tgfx_selected\tgfx_disabled\tgfx_thumb\n"
                                "CURL_SHOT\tball_attack\tcurl_n.tga\tcurl_s.tga\tcurl_d.tga\tcurl_t.tga\r\n"
                                "\n"
                                "WALL\tdefend\twall_n.tga\twall_s.tga\twall_d.tga\t\n"
                                "BOOTS\tbonus_shoe\tcurl_n.tga\tboots_s.tga\tboots_d.tga\tboots_t.tga\n";
    const std::string coaches = "ID\tName\ttgafile_normal\ttgafile_selected\ttgafile_disabled\n"
                                "1\tYouth Coach\tcoach_01_n.tga\tcoach_01_s.tga\tcoach_01_d.tga\n";
    std::vector<HudCardForge::Picture> pictures;
    std::string error;
    REQUIRE_MESSAGE(HudCardForge::ReadTable("cardeffects.dat", effects, pictures, error), error);
    // The second table adds to the same list, so the count and the indices below run over both
    // tables.
    REQUIRE_MESSAGE(HudCardForge::ReadTable("coachcards.dat", coaches, pictures, error), error);
    // The boots' normal picture is the curl's, named first; an empty cell names none.
    REQUIRE(pictures.size() == 13);
    // The curl gives 0 to 3, the wall 4 to 6 as its thumb is empty, the boots 7 to 9 as their
    // normal picture is already there, and the coach 10 to 12: 13 in all. The shared picture keeps
    // the family of the row that named it first, attack and not bonus.
    CHECK(pictures[0].file == "curl_n.tga");
    CHECK(pictures[0].family == HudCardForge::Family::attack);
    CHECK(pictures[1].look == HudCardForge::Look::selected);
    CHECK(pictures[2].look == HudCardForge::Look::disabled);
    // This is the curl's thumb, which has no look of its own and counts as normal.
    CHECK(pictures[3].look == HudCardForge::Look::normal);
    CHECK(pictures[4].family == HudCardForge::Family::defence);
    CHECK(pictures[7].file == "boots_s.tga");
    CHECK(pictures[7].family == HudCardForge::Family::bonus);
    CHECK(pictures[10].file == "coach_01_n.tga");
    // The coach table has no type column, yet its pictures still get a family.
    CHECK(pictures[10].family == HudCardForge::Family::coach);

    const std::vector<SkinForge::Skin> skins = draw(pictures);
    REQUIRE(skins.size() == pictures.size());
    CHECK(skins[0].path == "data/Game/Graphics/cards/curl_n.tga");
    for (const SkinForge::Skin& skin : skins)
    {
        CAPTURE(skin.path);
        CHECK(skin.picture.width == 64);
        CHECK(skin.picture.height == 64);
        // The low byte is the alpha: the card's middle must be opaque and its corner fully clear.
        CHECK((pixel(skin, 32, 32) & 0xFF) == 0xFF);
        CHECK((pixel(skin, 0, 0) & 0xFF) == 0);
    }
    // The looks differ: the selected ring, the greyed disabled face; the families' emblems differ.
    CHECK(skins[0].picture.rgba != skins[1].picture.rgba);
    CHECK(skins[0].picture.rgba != skins[2].picture.rgba);
    // These are both normal pictures, curl_n and wall_n, so the look can't account for the
    // difference; the same holds for wall_n and coach_01_n below.
    CHECK(skins[0].picture.rgba != skins[4].picture.rgba);
    CHECK(skins[4].picture.rgba != skins[10].picture.rgba);
}

TEST_CASE("HUD card forge: a malformed table is refused with its line")
{
    const struct
    {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "cardeffects.dat: no header"},
        {"type\tgfx_normal\tgfx_selected\nattack\ta_n.tga\n", "cardeffects.dat:2: the row has 2 cells, the header 3"},
        {"type\tgfx_normal\nattack\t../a_n.tga\n", "cardeffects.dat:2: the picture \"../a_n.tga\" is no plain .tga name"},
        {"type\tgfx_normal\nattack\ta_n.bmp\n", "the picture \"a_n.bmp\" is no"},
        {"type\tgfx_normal\nattack\tdir\\a.tga\n", "the picture \"dir\\a.tga\" is no"},
        {"type\tgfx_normal\nattack\t.tga\n", "the picture \".tga\" is no"},
        {"type\tgfx_normal\nattack\taaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa.tga\n",
         "is no plain .tga name"},
    };
    for (const auto& item : cases)
    {
        CAPTURE(item.text);
        // Each case starts with an empty list and message, so nothing left by the case before can
        // satisfy the checks.
        std::vector<HudCardForge::Picture> pictures;
        std::string error;
        CHECK_FALSE(HudCardForge::ReadTable("cardeffects.dat", item.text, pictures, error));
        CHECK_MESSAGE(error.find(item.error) != std::string::npos, error);
    }
    // A table without picture columns names none.
    std::vector<HudCardForge::Picture> pictures;
    std::string error;
    // Having no picture columns is not an error: the call succeeds and the list stays empty,
    // unlike the empty text above, which has no header at all.
    CHECK(HudCardForge::ReadTable("movecards.dat", "ID\tName\tNumber\n1\tA\t2001\n", pictures, error));
    CHECK(pictures.empty());
}

TEST_CASE("HUD card forge: every picture our coaches, doctors and card effects name is drawn")
{
    const std::filesystem::path folder = std::filesystem::path(KV_DATA_SOURCE_DIR) / "gamedata" / "data";
    std::vector<HudCardForge::Picture> pictures;
    // The staff tables first, as the build reads them: their cards' effects name the same pictures.
    for (const char* table : {"coachcards.dat", "doctorcards.dat", "cardeffects.dat"})
    {
        CAPTURE(table);
        std::string error;
        // A table missing from the folder reads as empty text and stops the test here, not later
        // as a wrong count.
        REQUIRE_MESSAGE(HudCardForge::ReadTable(table, read_file((folder / table).string()), pictures, error), error);
    }
    std::set<std::string> files;
    std::set<HudCardForge::Family> families;
    for (const HudCardForge::Picture& picture : pictures)
    {
        files.insert(picture.file);
        families.insert(picture.family);
    }
    // The set drops repeats, so equal sizes mean that no file was listed twice across the three
    // tables.
    CHECK(files.size() == pictures.size());
    CHECK(families.size() == 5);
    CHECK(files.count("light_boots_n.tga") == 1);
    CHECK(files.count("coach_02_d.tga") == 1);
    CHECK(draw(pictures).size() == pictures.size());
}
