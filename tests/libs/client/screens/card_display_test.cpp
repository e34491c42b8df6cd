// The card and player display helpers on controls of a small script: texts, colours, icons
// (by the picture each image was given), bars, badges, prices and the place and time texts.
#include "libs/client/menus/c_ctrl_image.h"
#include "libs/client/menus/c_ctrl_text.h"
#include "libs/client/menus/c_ctrl_trackbar.h"
#include "libs/client/screens/cards/card_display.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/tables/QNVLanguages.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/gamedata/tactics/c_tactics_table.h"
#include "tests/libs/client/menus/menu_test_support.h"

#include <doctest/doctest.h>

#include <cmath>

#include <string>
#include <vector>

namespace
{
// Child ids start again inside each holder: id 0 is a trackbar in panel 1, an image in panel 2 and
// a text in panel 3. A control is therefore found through its holder, and changing an id here
// means changing the numbers in the tests as well.
const char* const SCRIPT = R"(<window
  <control type=panel id=1 left=0 top=0 width=400 height=40
    <control type=trackbar id=0 left=0 top=0 width=100 height=16
      <range start=0 end=100 position=0>>
    <control type=text id=1 left=100 top=0 width=60 height=16 <text font=Font12b1s value="">>
    <control type=text id=2 left=160 top=0 width=60 height=16 <text font=Font12b1s value="">>>
  <control type=panel id=2 left=0 top=40 width=400 height=40
    <control type=image id=0 left=0 top=0 width=16 height=16>
    <control type=image id=1 left=20 top=0 width=16 height=16>
    <control type=image id=2 left=40 top=0 width=16 height=16>
    <control type=image id=3 left=60 top=0 width=16 height=16>
    <control type=image id=4 left=80 top=0 width=16 height=16>>
  <control type=panel id=3 left=0 top=80 width=400 height=40
    <control type=text id=0 left=0 top=0 width=60 height=16 <text font=Font12b1s value="">>
    <control type=text id=1 left=60 top=0 width=60 height=16 <text font=Font12b1s value="">>
    <control type=text id=5 left=120 top=0 width=60 height=16 <text font=Font12b1s value="">>>
  <control type=image id=4 left=0 top=120 width=32 height=32
    <control type=image id=0 left=0 top=0 width=16 height=16>>
  <control type=text id=5 left=0 top=160 width=300 height=16 <text font=Font12b1s value="">>
  <control type=image id=6 left=0 top=180 width=32 height=32>
  <control type=trackbar id=7 left=0 top=220 width=100 height=16
    <range start=0 end=100 position=0>
    <control type=text id=0 left=100 top=0 width=60 height=16 <text font=Font12b1s value="">>>
  <control type=text id=8 left=0 top=240 width=300 height=16 <text font=Font12b1s value="">>
  <control type=panel id=9 left=300 top=240 width=100 height=16>
>)";

// Icons come from the pool under a name carrying a size, so that the test pictures exist;
// the image's picture then tells which icon it got.
class IconWindow : public c_ctrl_window
{
public:
    explicit IconWindow(MenuFixture& menus)
        : m_menus(menus)
    {
    }
    // The last four characters are taken to be the extension and are replaced, so
    // "icon_star_2.tga" is asked of the pool as "icon_star_2_16x16.tga". icon() undoes this
    // naming, so the two must change together.
    c_xni_texture* load_texture(const QNVString& name) override
    {
        const std::string file = name.c_str();
        return m_menus.pool.get_texture((file.substr(0, file.size() - 4) + "_16x16.tga").c_str());
    }

private:
    MenuFixture& m_menus;
};

struct DisplayFixture
{
    // The script has to be written before the window can load it by the same file name. A failed
    // load ends the test here, because the tests use the controls without checking them for null.
    DisplayFixture()
        : window(menus)
    {
        MenuFixture::WriteScrambled("menu_display.cml", SCRIPT);
        REQUIRE(menus.Load(window, "menu_display.cml"));
    }
    c_control* control(int id) { return window.find_control(id, false); }
    // Panel 0 stands for the window itself, so text(0, 5) is the top-level text 5 and text(3, 5)
    // the one inside panel 3. The holder must exist; a child that is not a text gives null.
    c_ctrl_text* text(int panel, int id)
    {
        c_control* holder = panel ? control(panel) : &window;
        return dynamic_cast<c_ctrl_text*>(holder->find_control(id, false));
    }
    // The icon an image shows: its picture's name without folder and size.
    std::string icon(c_control* image)
    {
        // The cast is unchecked, so the caller must pass an image control. An image without a
        // picture gives the empty string.
        c_xni_texture* texture = static_cast<c_ctrl_image*>(image)->get_texture();
        if (!texture)
            return "";
        std::string name = texture->get_file_name().c_str();
        // Without a slash rfind gives npos, and npos + 1 wraps to 0, so a name without a folder is
        // kept whole.
        name = name.substr(name.rfind('/') + 1);
        // The suffix is ten characters long: "icon_star_2_16x16.tga" has 21, and the first 11
        // remain, "icon_star_2".
        return name.substr(0, name.size() - std::string("_16x16.tga").size());
    }
    // Reads the five images of panel 2 in the order of their ids, 0 to 4. The star and the rank
    // tests share these images.
    std::vector<std::string> stars()
    {
        std::vector<std::string> out;
        for (int i = 0; i < 5; ++i)
            out.push_back(icon(control(2)->find_control(i, false)));
        return out;
    }

    // Declared before the window, so it is built first and destroyed last; the window keeps a
    // reference to it and takes its pictures from its pool.
    MenuFixture menus;
    IconWindow window;
};

// A language table of one language from rows "section\ttoken\ttext\r\n".
void load_texts(QNVLanguages& texts, const std::string& rows)
{
    // The header row comes first and names one language column, EN, so a row needs exactly three
    // fields.
    const std::string table = "SECTION\tTOKEN\tEN\r\n" + rows;
    QNVMemoryStream stream;
    stream.Write(table.data(), static_cast<int>(table.size()));
    // Back to the beginning, so that loading starts at the header row and not behind the last byte
    // written.
    stream.Seek(0);
    REQUIRE(texts.LoadFromStream(&stream));
}

// The tolerance forgives rounding but not a different colour: one step of an 8-bit channel at five
// sixths is 1/255 * 5/6, about 0.0033, which is more than 0.002.
bool same_colour(const NiColorA& a, const NiColorA& b)
{
    return std::abs(a.r - b.r) < 0.002f && std::abs(a.g - b.g) < 0.002f && std::abs(a.b - b.b) < 0.002f &&
           std::abs(a.a - b.a) < 0.002f;
}
} // namespace

TEST_CASE("card display: colours are their RRGGBB at five sixths, the position letters upper case only")
{
    // Worked back, green 0.833 is a full channel, 255/255 * 5/6; red 0.526 is 161/255 * 5/6 and
    // blue 0.389 is 119/255 * 5/6. The alpha stays 1 and is not scaled.
    CHECK(same_colour(card_display_colour(CARD_POSITIVE), NiColorA(0.526f, 0.833f, 0.389f, 1.0f)));
    NiColorA colour;
    // The result tells whether the letter is known, and the colour comes back through the second
    // argument.
    CHECK(position_letter_colour('A', colour));
    CHECK(same_colour(colour, card_display_colour(CARD_ATTACKER)));
    CHECK(position_letter_colour('K', colour));
    CHECK_FALSE(position_letter_colour('k', colour));
    CHECK_FALSE(position_letter_colour('X', colour));
}

TEST_CASE("card display: values against a base, a limit, signed and attribute texts")
{
    DisplayFixture f;
    struct Case
    {
        int value, base;
        const char* difference;
        unsigned int colour;
    };
    // The difference is value minus base: 62 - 55 gives "+7" and 50 - 55 gives "-5". An equal pair
    // gives a plain "0" without a sign, unlike the signed and attribute texts further down.
    for (const Case& c : {Case{62, 55, "+7", CARD_POSITIVE}, Case{50, 55, "-5", CARD_NEGATIVE},
                          Case{55, 55, "0", CARD_NEUTRAL}})
    {
        set_card_values(f.control(1), c.value, c.base);
        CHECK(static_cast<c_ctrl_trackbar*>(f.control(1)->find_control(0, false))->get_value() == c.value);
        CHECK(std::string(f.text(1, 1)->get_text().c_str()) == std::to_string(c.value));
        CHECK(std::string(f.text(1, 2)->get_text().c_str()) == c.difference);
        CHECK(same_colour(f.text(1, 2)->get_text_color(), card_display_colour(c.colour)));
    }

    // The limit itself does not count as reached: 40 against 40 is still negative, and 41 is the
    // first positive value.
    set_value_bar(f.control(3), 40, 40);
    CHECK(std::string(f.text(3, 0)->get_text().c_str()) == "40");
    CHECK(same_colour(f.text(3, 0)->get_text_color(), card_display_colour(CARD_NEGATIVE)));
    set_value_bar(f.control(3), 41, 40);
    CHECK(same_colour(f.text(3, 0)->get_text_color(), card_display_colour(CARD_POSITIVE)));

    // Zero: "+0" green as a signed value, neutral as an attribute; 10000 is no value.
    set_signed_value(f.control(3), 0);
    CHECK(std::string(f.text(3, 0)->get_text().c_str()) == "+0");
    CHECK(same_colour(f.text(3, 0)->get_text_color(), card_display_colour(CARD_POSITIVE)));
    set_signed_value(f.control(3), -4);
    CHECK(std::string(f.text(3, 0)->get_text().c_str()) == "-4");
    struct Attribute
    {
        int value;
        const char* text;
        unsigned int colour;
    };
    // The rows run on the same text control, so a text or colour that a call failed to set would
    // still show the row before.
    for (const Attribute& a : {Attribute{0, "+0", CARD_NEUTRAL}, Attribute{10000, "---", CARD_NEUTRAL},
                               Attribute{3, "+3", CARD_POSITIVE}, Attribute{-2, "-2", CARD_NEGATIVE}})
    {
        set_attribute_texts(f.control(3), a.value);
        CHECK(std::string(f.text(3, 0)->get_text().c_str()) == a.text);
        CHECK(same_colour(f.text(3, 0)->get_text_color(), card_display_colour(a.colour)));
    }
    // The detailed form: the second value's text without its colour.
    f.text(3, 1)->set_text_color(NiColorA(0.1f, 0.2f, 0.3f, 1.0f));
    // Child 1 was given a colour of its own just before; finding it unchanged shows that the call
    // wrote "-1" without colouring it as a negative value.
    set_attribute_texts_detailed(f.control(3), 5, -1);
    CHECK(std::string(f.text(3, 1)->get_text().c_str()) == "-1");
    CHECK(same_colour(f.text(3, 1)->get_text_color(), NiColorA(0.1f, 0.2f, 0.3f, 1.0f)));

    // The ratio goes to child 1 and the plain number below to child 0, so neither call overwrites
    // the other's text.
    set_ratio_text(f.control(3), 3, 5);
    CHECK(std::string(f.text(3, 1)->get_text().c_str()) == "3/5");
    set_child_number(f.control(3), -12);
    CHECK(std::string(f.text(3, 0)->get_text().c_str()) == "-12");
    // Hidden first, so that being visible afterwards can come from the badge call alone. The count
    // is written to child 5.
    f.control(3)->set_visible(false);
    set_count_badge(f.control(3), 3);
    CHECK(f.control(3)->is_visible());
    CHECK(std::string(f.text(3, 5)->get_text().c_str()) == "3x");
    // A missing control or child is skipped.
    set_signed_value(nullptr, 1);
    // Panel 2 does have children 0 to 2, but they are images and not a trackbar and two texts. The
    // test passes when the call returns.
    set_card_values(f.control(2), 1, 2);
}

TEST_CASE("card display: stars of a rating and rank icons of a rank")
{
    DisplayFixture f;
    using V = std::vector<std::string>;
    const std::string E = "icon_star_0", H = "icon_star_1", F = "icon_star_2";
    // The expected icons follow 20 points for a full star and 10 for a half: 55 gives two full
    // stars for 40, and the remaining 15 give a half.
    set_star_icons(f.control(2), 55.0f);
    CHECK(f.stars() == V{F, F, H, E, E});
    set_star_icons(f.control(2), 100.0f);
    CHECK(f.stars() == V{F, F, F, F, F});
    // All five images are full from the call before, so this also shows that they are reset to
    // empty. 9.9 is just below the first half star, 10.0 reaches it.
    set_star_icons(f.control(2), 9.9f);
    CHECK(f.stars() == V{E, E, E, E, E});
    set_star_icons(f.control(2), 10.0f);
    CHECK(f.stars() == V{H, E, E, E, E});

    const std::string e = "icon_rank_0", h = "icon_rank_1", full = "icon_rank_2";
    // A lower rank fills more icons. Counted in halves, rank 24 shows five and rank 19 all ten,
    // while rank 30 still shows one.
    set_rank_icons(f.control(2), 24);
    CHECK(f.stars() == V{full, full, h, e, e});
    set_rank_icons(f.control(2), 30);
    CHECK(f.stars() == V{h, e, e, e, e});
    set_rank_icons(f.control(2), 19);
    CHECK(f.stars() == V{full, full, full, full, full});
}

TEST_CASE("card display: class and position marks, position colours, line-up badges")
{
    DisplayFixture f;
    PlayerCardDef card;
    card.League = 3;
    card.Type = "V";
    auto* shield = static_cast<c_ctrl_image*>(f.control(4));
    // The shield's own picture follows the league, and its child 0 carries the mark for the type
    // letter.
    set_class_type_icons(shield, &card);
    CHECK(f.icon(shield) == "icon_class_3");
    CHECK(f.icon(shield->find_control(0, false)) == "icon_type_1");
    // An unknown league shows the empty shield; an unknown letter leaves the mark alone.
    card.League = 9;
    card.Type = "x";
    // The mark still shows the icon of the first call, so this check depends on the two calls
    // staying in this order.
    set_class_type_icons(shield, &card);
    CHECK(f.icon(shield) == "icon_class_0");
    CHECK(f.icon(shield->find_control(0, false)) == "icon_type_1");

    card.Type = "A";
    set_position_colour(f.text(0, 5), &card, "Striker");
    CHECK(std::string(f.text(0, 5)->get_text().c_str()) == "Striker");
    CHECK(same_colour(f.text(0, 5)->get_text_color(), card_display_colour(CARD_ATTACKER)));

    c_tactic tactic;
    // The player's lineup_position indexes this array, so position 0 finds the 'K' that gives the
    // badge its keeper colour. The text shows the index plus one, "1".
    tactic.positions[0].type = 'K';
    c_squad_player player;
    player.lineup_position = 0;
    auto* badge = static_cast<c_ctrl_image*>(f.control(6));
    set_card_panel_colours(f.text(0, 5), badge, &player, &tactic);
    CHECK(std::string(f.text(0, 5)->get_text().c_str()) == "1");
    CHECK(same_colour(badge->get_color(), card_display_colour(CARD_KEEPER)));
    // Reserves are counted after the eleven positions 0 to 10, so index 13 is the third one, "R3".
    // The badge may be null, and the reserve colour is then read from the text.
    player.lineup_position = 13;
    set_card_panel_colours(f.text(0, 5), nullptr, &player, &tactic);
    CHECK(std::string(f.text(0, 5)->get_text().c_str()) == "R3");
    CHECK(same_colour(f.text(0, 5)->get_text_color(), card_display_colour(CARD_RESERVE)));
}

TEST_CASE("card display: percentage bars, guarded against an empty maximum")
{
    DisplayFixture f;
    auto* bar = static_cast<c_ctrl_trackbar*>(f.control(7));
    struct Case
    {
        int value, maximum, position;
    };
    // The position is the percentage cut to a whole number and held within 0 to 100: 30/40 gives
    // 75, 1/3 gives 33, and 41/40 would be 102 but stops at 100. With a maximum of 0 there is no
    // division to make: a positive value fills the bar, zero or less empties it.
    for (const Case& c : {Case{30, 40, 75}, Case{41, 40, 100}, Case{40, 40, 100}, Case{1, 3, 33},
                          Case{0, 0, 0}, Case{5, 0, 100}, Case{-5, 0, 0}})
    {
        set_percentage_bar(bar, c.value, c.maximum);
        CHECK_MESSAGE(bar->get_value() == c.position, c.value, "/", c.maximum);
        // The text keeps the value as given, so 41 of 40 reads "41" beside a full bar, and -5
        // stays "-5".
        CHECK(std::string(static_cast<c_ctrl_text*>(bar->find_control(0, false))->get_text().c_str()) ==
              std::to_string(c.value));
    }
}

TEST_CASE("card display: player type text places the control after it")
{
    DisplayFixture f;
    PlayerCardDef card;
    // With 1980 here and 27 years expected below, the age is counted to 2007 and not to today's
    // date, so the result does not change with time.
    card.Geboortejaar = 1980;
    c_squad_player player;
    player.card = &card;
    player.experience = 0;
    QNVLanguages texts;
    load_texts(texts, "playertype\tage\tyears\r\n");
    // The last argument decides the case of the type: false gives "defender", true leaves
    // "Defender" as passed.
    set_player_type_text(f.text(0, 8), f.control(9), 300, &player, "Defender", texts, false);
    CHECK(std::string(f.text(0, 8)->get_text().c_str()) == "defender (27 years)");
    // The width is measured after the text is set, since it depends on the font and the words.
    const int width = f.text(0, 8)->get_text_width();
    CHECK(f.control(9)->get_x() == f.text(0, 8)->get_x() + width + 10);
    // 300 is the width for both controls together: a text 120 wide would leave 300 - 120 - 10 =
    // 170 for the control after it.
    CHECK(f.control(9)->get_width() == 300 - width - 10);
    CHECK(f.control(9)->get_y() == 240);
    set_player_type_text(f.text(0, 8), f.control(9), 300, &player, "Defender", texts, true);
    CHECK(std::string(f.text(0, 8)->get_text().c_str()) == "Defender (27 years)");
}

TEST_CASE("card display: prices without a lobby, places and times")
{
    DisplayFixture f;
    PlayerCardDef card;
    card.Buyback = 500;
    // The card has a Buyback of 500, yet without a lobby the price is 0 and the text shows dashes.
    CHECK(lobby_price_of(nullptr, &card) == 0);
    set_lobby_price_text(f.text(0, 5), nullptr, &card);
    CHECK(std::string(f.text(0, 5)->get_text().c_str()) == "---");

    QNVLanguages texts;
    // The two rows work differently: TXT_PLACE_03 is the whole text for place 3, while the default
    // is an ending put after the number. That is why 31 becomes "31th".
    load_texts(texts, "misc\tTXT_PLACE_03\t3rd\r\nmisc\tTXT_PLACE_DEFAULT\tth\r\n");
    CHECK(std::string(get_place_text(texts, 3).c_str()) == "3rd");
    CHECK(std::string(get_place_text(texts, 4).c_str()) == "4th"); // no text of its own
    CHECK(std::string(get_place_text(texts, 31).c_str()) == "31th");
    CHECK(std::string(get_place_text(texts, 0).c_str()) == "0th");

    // The argument is in seconds and the rest below a minute is dropped: 7500 is 2 * 3600 + 300,
    // so "02:05". Hours do not wrap at 24: 400000 is 111 * 3600 + 400, so "111:06".
    CHECK(std::string(format_hours_minutes(7500).c_str()) == "02:05");
    CHECK(std::string(format_hours_minutes(400000).c_str()) == "111:06");
    CHECK(std::string(format_hours_minutes(59).c_str()) == "00:00");
    CHECK(std::string(format_clock(9, 5, 30).c_str()) == "09:05:30");
    // The current time cannot be known in advance, so the check is on the length of hh:mm:ss,
    // eight characters.
    format_local_time(f.text(0, 5));
    CHECK(f.text(0, 5)->get_text().Length() == 8);
}
