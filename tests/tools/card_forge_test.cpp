// The asset forge's card pictures: the card tables read (and refused when malformed), and one
// picture drawn per card in the menus' palette.
#include "tools/assetforge/CardForge.h"
#include "tools/assetforge/SkinForge.h"

#include <doctest/doctest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

namespace
{
std::string read_file(const std::string& path)
{
    // Binary mode keeps CR LF pairs as they are in the file. A file that cannot be opened gives an
    // empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::string palette()
{
    return read_file(std::string(KV_DATA_SOURCE_DIR) + "/menus/palette.txt");
}

// Draws through the same parser as ordinary skins: the cards are turned into a description text
// and parsed together with the palette. A refusal ends the test case with the parser's message.
std::vector<SkinForge::Skin> draw(const std::vector<CardForge::Card>& cards)
{
    std::vector<SkinForge::Skin> skins;
    std::string error;
    REQUIRE_MESSAGE(SkinForge::Parse({{"palette.txt", palette()}, {"cards", CardForge::Description(cards)}}, skins,
                                     error),
                    error);
    return skins;
}

// Packs the four bytes with the first on top and the alpha lowest, so 0x10, 0x20, 0x30, 0xFF
// become 0x102030FF and "& 0xFF" gives the alpha. The casts come before the shifts because a byte
// would otherwise be shifted as a signed int.
uint32_t pixel(const SkinForge::Skin& skin, unsigned int x, unsigned int y)
{
    const uint8_t* p = skin.picture.At(x, y);
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
} // namespace

TEST_CASE("card forge: a small table of each kind gives one full-size picture per card, drawn in colours")
{
    // The rows mix CR LF with bare LF and have an empty line between them; the two cards must
    // still be read, and the CR must not end up in the Type cell.
    const std::string players = "ID\tName\tNumber\tCredits\tType\n"
                                "1\tKeeper One\t1001\t100\tK\r\n"
                                "\n"
                                "2\tStriker Two\t1002\t100\tA\n";
    const std::string moves = "ID\tName\tNumber\n7\tCurl Shot\t2001\n";
    std::vector<CardForge::Card> cards;
    std::string error;
    CardForge::Kind kind;
    REQUIRE(CardForge::KindOfTable("playercards.dat", kind));
    REQUIRE_MESSAGE(CardForge::ReadTable("playercards.dat", kind, players, cards, error), error);
    REQUIRE(CardForge::KindOfTable("movecards.dat", kind));
    // Reading adds to the same vector, so the two players stay in front and the move becomes the
    // third card.
    REQUIRE_MESSAGE(CardForge::ReadTable("movecards.dat", kind, moves, cards, error), error);
    REQUIRE(cards.size() == 3);
    CHECK(cards[0].position == 'K');
    CHECK(cards[1].position == 'A');
    CHECK(cards[2].kind == CardForge::Kind::move);

    const std::vector<SkinForge::Skin> skins = draw(cards);
    REQUIRE(skins.size() == 3);
    const char* paths[] = {"data/menus/cards/full/1001.tga", "data/menus/cards/full/1002.tga",
                           "data/menus/cards/full/2001.tga"};
    for (size_t i = 0; i < skins.size(); ++i)
    {
        CAPTURE(paths[i]);
        CHECK(skins[i].path == paths[i]);
        CHECK(skins[i].picture.width == 128);
        CHECK(skins[i].picture.height == 256);
        // Every second pixel both ways gives 64 x 128 = 8192 samples. More than 8 colours among
        // them rules out a blank or flatly filled picture.
        std::set<uint32_t> colours;
        for (unsigned int y = 0; y < 256; y += 2)
            for (unsigned int x = 0; x < 128; x += 2)
                colours.insert(pixel(skins[i], x, y));
        CHECK(colours.size() > 8);
        // Opaque inside its rounded frame, clear at the very corner.
        CHECK((pixel(skins[i], 64, 128) & 0xFF) == 0xFF);
        CHECK((pixel(skins[i], 0, 0) & 0xFF) == 0);
    }
    // A keeper's shirt and a striker's differ in colour; two numbers differ in their digits.
    CHECK(pixel(skins[0], 64, 110) != pixel(skins[1], 64, 110));
    CHECK(skins[0].picture.rgba != skins[1].picture.rgba);
    // Compares the cards numbered 1001 and 2001 over x 16..111 and y 196..235, which is 3840
    // pixels. Each comparison adds 0 or 1, and a handful of stray differences is not enough to
    // pass.
    int digit_pixels_differ = 0;
    for (unsigned int y = 196; y < 236; ++y)
        for (unsigned int x = 16; x < 112; ++x)
            digit_pixels_differ += pixel(skins[0], x, y) != pixel(skins[2], x, y);
    CHECK(digit_pixels_differ > 50);
}

TEST_CASE("card forge: a malformed table is refused with its line")
{
    const struct
    {
        const char* file;
        const char* text;
        // Looked for as a part of the message, so an entry may leave out the file and line and
        // give only the words that matter.
        const char* error;
    } cases[] = {
        {"movecards.dat", "", "movecards.dat: no header"},
        {"movecards.dat", "ID\tName\tCredits\n1\tA\t5\n", "movecards.dat:1: the header lacks Name or Number"},
        {"playercards.dat", "ID\tName\tNumber\n1\tA\t1001\n", "playercards.dat:1: the header lacks Name, Number or Type"},
        {"movecards.dat", "ID\tName\tCredits\tNumber\n1\tA\t5\n", "movecards.dat:2: the row has 3 cells, the header 4"},
        {"movecards.dat", "ID\tName\tNumber\n1\tA\t\n", "movecards.dat:2: the number \"\" is not 1..999999"},
        {"movecards.dat", "ID\tName\tNumber\n1\tA\t0\n", "the number \"0\" is not"},
        {"movecards.dat", "ID\tName\tNumber\n1\tA\t-5\n", "the number \"-5\" is not"},
        {"movecards.dat", "ID\tName\tNumber\n1\tA\t1000000\n", "the number \"1000000\" is not"},
        {"movecards.dat", "ID\tName\tNumber\n1\tA\t12x\n", "the number \"12x\" is not"},
        {"movecards.dat", "ID\tName\tNumber\n1\tA\t2001\n2\tB\t2001\n", "movecards.dat:3: the number 2001 is another card's"},
        {"playercards.dat", "ID\tName\tNumber\tType\n1\tA\t1001\tX\n", "playercards.dat:2: the position \"X\" is not K, V, M or A"},
        {"playercards.dat", "ID\tName\tNumber\tType\n1\tA\t1001\t\n", "the position \"\" is not"},
    };
    for (const auto& item : cases)
    {
        CAPTURE(item.text);
        CardForge::Kind kind;
        REQUIRE(CardForge::KindOfTable(item.file, kind));
        // Fresh for each case, because numbers must be unique among the cards already in the
        // vector and one case must not make the next fail for the wrong reason.
        std::vector<CardForge::Card> cards;
        std::string error;
        CHECK_FALSE(CardForge::ReadTable(item.file, kind, item.text, cards, error));
        CHECK_MESSAGE(error.find(item.error) != std::string::npos, error);
    }
    // A number is unique over all tables, and a file of another name is no card table.
    std::vector<CardForge::Card> cards;
    std::string error;
    REQUIRE(CardForge::ReadTable("movecards.dat", CardForge::Kind::move, "Name\tNumber\nA\t5\n", cards, error));
    CHECK_FALSE(CardForge::ReadTable("bonuscards.dat", CardForge::Kind::bonus, "Name\tNumber\nB\t5\n", cards, error));
    CHECK(error == "bonuscards.dat:2: the number 5 is another card's");
    CardForge::Kind kind;
    CHECK_FALSE(CardForge::KindOfTable("cardcombos.dat", kind));
}

TEST_CASE("card forge: every card of the game's tables gets its picture")
{
    const std::filesystem::path folder = std::filesystem::path(KV_DATA_SOURCE_DIR) / "gamedata" / "data";
    std::vector<CardForge::Card> cards;
    std::set<CardForge::Kind> kinds;
    // Counted from the raw text, apart from the table reader, so that a row the reader drops shows
    // up as a difference from the number of cards.
    int rows = 0;
    for (const char* table : {"playercards.dat", "movecards.dat", "bonuscards.dat", "doctorcards.dat",
                              "trainercards.dat", "coachcards.dat", "buildcards.dat", "sponsorcards.dat"})
    {
        CAPTURE(table);
        CardForge::Kind kind;
        REQUIRE(CardForge::KindOfTable(table, kind));
        const std::string text = read_file((folder / table).string());
        // Counts the line ends that are followed by the start of a filled line. The header has no
        // line end before it and is left out, and blank lines and the last line end add nothing:
        // "H\nA\n\nB\n" gives 2.
        for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1))
            rows += at + 1 < text.size() && text[at + 1] != '\n' && text[at + 1] != '\r';
        std::string error;
        REQUIRE_MESSAGE(CardForge::ReadTable(table, kind, text, cards, error), error);
        kinds.insert(kind);
    }
    // The set merges equal kinds, so 8 means that no two of the eight tables share one.
    CHECK(kinds.size() == 8);
    CHECK(static_cast<int>(cards.size()) == rows);
    // Every kind draws: one card of each.
    std::vector<CardForge::Card> one_each;
    // Comparing with the last card picked is enough because the tables were read one after another
    // and the cards of a kind lie together.
    for (const CardForge::Card& card : cards)
        if (one_each.empty() || one_each.back().kind != card.kind)
            one_each.push_back(card);
    CHECK(draw(one_each).size() == 8);
}
