// The club's team and formation screens: every label their scripts take from the language
// table fits its control in every language the table carries, measured in the menus' own
// fonts (rasterised from DejaVu here as the build does) the way a text control measures, and
// keeps clear of the lamps and pictures inside its button.
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/menus/text_measure.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/foundation/markup/QNVMLRoot.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "tools/assetforge/FontRasteriser.h"
#include "tools/assetforge/GlyphSetForge.h"

#include <doctest/doctest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <vector>

namespace
{
// A file that cannot be opened gives an empty string and no error, so the callers check what they
// parsed from it. Binary mode keeps every byte, carriage returns included.
std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The menus' six fonts by their script names, as data/fonts makes them.
struct MenuFonts
{
    // The map owns the fonts. Checker only refers to them, so a MenuFonts has to outlive every
    // checker built on it.
    std::map<std::string, std::unique_ptr<c_xni_font>> by_name;

    MenuFonts()
    {
        // The name is what a script's font attribute is looked up by. Font12b and Font12b1s come
        // from the same face and size and differ only in the shadow.
        const struct
        {
            const char* name;
            const char* file;
            int pixels;
            bool shadow;
        } fonts[] = {{"Font10", "DejaVuSans.ttf", 10, false},        {"Font12", "DejaVuSans.ttf", 12, false},
                     {"Font12b", "DejaVuSans-Bold.ttf", 12, false},  {"Font12b1s", "DejaVuSans-Bold.ttf", 12, true},
                     {"Font16b", "DejaVuSans-Bold.ttf", 16, false},  {"Font24b", "DejaVuSans-Bold.ttf", 24, false}};
        for (const auto& font : fonts)
        {
            FontRasteriser::Options options;
            options.latin1 = options.fit = true;
            options.shadow = font.shadow;
            GlyphSetForge::GlyphSource source;
            std::string error;
            // A font that cannot be rasterised ends the test case here with the rasteriser's own
            // error, before any width is measured.
            REQUIRE_MESSAGE(FontRasteriser::Rasterise(std::string(KV_DEJAVU_DIR) + "/" + font.file, font.pixels,
                                                      options, source, error),
                            error);
            const GlyphSetForge::Bytes bytes = GlyphSetForge::AsciiSet(source);
            QNVMemoryStream stream;
            stream.Write(bytes.data(), static_cast<int>(bytes.size()));
            // Writing leaves the stream at its end, so it is rewound for the font to load from the
            // first byte.
            stream.Seek(0);
            auto loaded = std::make_unique<c_xni_font>();
            REQUIRE(loaded->load_from_stream(stream, font.name) == 0);
            by_name[font.name] = std::move(loaded);
        }
    }
};

// section \t key -> the texts of every language column.
std::map<std::string, std::vector<std::string>> language_texts()
{
    std::map<std::string, std::vector<std::string>> texts;
    std::istringstream lines(read_file(std::string(KV_DATA_SOURCE_DIR) + "/gamedata/data/mainlanguages.dat"));
    std::string line;
    std::getline(lines, line); // SECTION TOKEN and the languages
    while (std::getline(lines, line))
    {
        // The file is read in binary, so a CRLF line still carries its carriage return. Left in
        // place, it would become part of the last language's text and be measured with it.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Starting with one cell and adding one per tab keeps empty columns in their place: two
        // tabs in a row give an empty cell between them, and an empty line gives a single cell.
        std::vector<std::string> cells(1);
        for (char c : line)
        {
            if (c == '\t')
                cells.emplace_back();
            else
                cells.back().push_back(c);
        }
        // A row needs a section, a key and at least one language, which also drops blank lines. If
        // a section and key occur twice, the later row replaces the earlier one.
        if (cells.size() >= 3)
            texts[cells[0] + "\t" + cells[1]] = std::vector<std::string>(cells.begin() + 2, cells.end());
    }
    return texts;
}

struct Checker
{
    // Both references must outlive the checker. The members are filled in declaration order by the
    // brace initialiser in the test case, so their order matters.
    const MenuFonts& fonts;
    const std::map<std::string, std::vector<std::string>>& texts;
    std::string script;
    int labels = 0;

    // Only a text that names a section is looked up in the table. The children are walked in
    // either case, so a control nested in another is measured against its own width.
    void check_control(const QNVMLElement& control)
    {
        const QNVMLElement* text = control.FindChild("text");
        const QNVString section = text ? text->AttributeValue("section", QNVString()) : QNVString();
        if (text && !section.IsEmpty())
            check_label(control, *text, section);
        for (int i = 0; i < control.ChildCount(); ++i)
            walk(*control.Child(i));
    }

    // Descends through other elements until it meets a control, then hands over to check_control,
    // which calls back here for that control's children. This way each control is checked once, at
    // whatever depth it sits.
    void walk(const QNVMLElement& element)
    {
        if (element.Name() == "control")
            check_control(element);
        else
            for (int i = 0; i < element.ChildCount(); ++i)
                walk(*element.Child(i));
    }

    void check_label(const QNVMLElement& control, const QNVMLElement& text, const QNVString& section)
    {
        const std::string key = text.AttributeValue("key", QNVString()).c_str();
        const std::string font_name = text.AttributeValue("font", QNVString()).c_str();
        // A control without a width counts as 0 wide, so any text with a width of its own fails
        // the check below.
        const int width = control.AttributeInt("width", 0);
        const std::string align = text.AttributeValue("align", "TOPLEFT").ToUpper().c_str();
        const int left = text.AttributeInt("left", 0);
        CAPTURE(script);
        CAPTURE(key);
        const auto found = texts.find(std::string(section.c_str()) + "\t" + key);
        REQUIRE_MESSAGE(found != texts.end(), "no text ", section.c_str(), " ", key);
        const auto font = fonts.by_name.find(font_name);
        REQUIRE_MESSAGE(font != fonts.by_name.end(), "unknown font ", font_name);
        // Counted once per control, not once per language, and only after its text and font were
        // both found.
        ++labels;
        for (const std::string& shown : found->second)
        {
            CAPTURE(shown);
            const int text_width = text_pixel_width(QNVString(shown.c_str()), *font->second);
            // For a control 100 wide and a text of 31, TOPRIGHT starts at 69, and centring starts
            // at 50 - 15 = 35 and ends at 66. The two halves are rounded down separately. The left
            // attribute counts only for the left alignments.
            int x = 0;
            if (align == "TOPLEFT" || align == "CENTERLEFT")
                x = left;
            else if (align == "TOPRIGHT")
                x = width - text_width;
            else
                x = width / 2 - text_width / 2;
            // Both ends are needed: a text that is too long runs past the right edge when
            // left-aligned, but starts below 0 when right-aligned or centred. A failure here does
            // not stop the remaining languages.
            CHECK_MESSAGE((x >= 0 && x + text_width <= width), "the text spans ", x, "..", x + text_width,
                          " of a control ", width, " wide");
            // A lamp or picture inside a button is not written over.
            for (int i = 0; i < control.ChildCount(); ++i)
            {
                const QNVMLElement* inner = control.Child(i);
                if (inner->Name() != "control")
                    continue;
                // Only the horizontal spans are compared, in the button's own coordinates.
                // Touching is allowed: with an inner control at 80..96, a text ending at 80 passes
                // and one ending at 81 fails.
                const int inner_left = inner->AttributeInt("left", 0);
                const int inner_right = inner_left + inner->AttributeInt("width", 0);
                CHECK_MESSAGE((x + text_width <= inner_left || x >= inner_right), "the text spans ", x, "..",
                              x + text_width, " over the control at ", inner_left, "..", inner_right);
            }
        }
    }
};
} // namespace

TEST_CASE("team and formation screens: every label fits its control in every language")
{
    const MenuFonts fonts;
    const auto texts = language_texts();
    // One known row with at least three languages shows that the table was found and split into
    // columns, before any label relies on it.
    REQUIRE(texts.count("lobby_inspect\tattr_stamina") == 1);
    REQUIRE(texts.at("lobby_inspect\tattr_stamina").size() >= 3);
    for (const char* script : {"menu_online_team.cml", "menu_online_formation.cml"})
    {
        QNVMemoryStream stream;
        const std::string bytes = read_file(std::string(KV_DATA_SOURCE_DIR) + "/menus/" + script);
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        stream.Seek(0);
        QNVMLRoot root;
        REQUIRE_MESSAGE(root.LoadFromStream(&stream), root.ErrorText().c_str());
        // A new checker for each script starts the label count at 0, so the minimum below applies
        // to each script by itself.
        Checker checker{fonts, texts, script};
        checker.walk(*root.Root());
        // Without this, a walk that found no labels would pass with nothing measured.
        CHECK(checker.labels > 10);
    }
}

TEST_CASE("team and formation squad lists: every player card's name fits its row whole")
{
    const MenuFonts fonts;
    std::vector<std::string> names;
    std::istringstream lines(read_file(std::string(KV_DATA_SOURCE_DIR) + "/gamedata/data/playercards.dat"));
    std::string line;
    std::getline(lines, line); // the column names: ID, Name, ...
    while (std::getline(lines, line))
    {
        // The name lies between the first two tabs. With tabs at 1 and 6, it is the 6 - 1 - 1 = 4
        // characters from position 2. A line with fewer than two tabs is skipped.
        const size_t first = line.find('\t');
        const size_t second = first == std::string::npos ? first : line.find('\t', first + 1);
        if (second != std::string::npos)
            names.push_back(line.substr(first + 1, second - first - 1));
    }
    REQUIRE(names.size() > 10);
    // The squad list's row (list 167 of the team screen, 170 of the formation screen): the name
    // is text 3 of the list's item.
    const struct
    {
        const char* script;
        int list;
    } squad_lists[] = {{"menu_online_team.cml", 167}, {"menu_online_formation.cml", 170}};
    for (const auto& squad : squad_lists)
    {
        const char* script = squad.script;
        const int list = squad.list;
        CAPTURE(script);
        QNVMemoryStream stream;
        const std::string bytes = read_file(std::string(KV_DATA_SOURCE_DIR) + "/menus/" + script);
        stream.Write(bytes.data(), static_cast<int>(bytes.size()));
        stream.Seek(0);
        QNVMLRoot root;
        REQUIRE_MESSAGE(root.LoadFromStream(&stream), root.ErrorText().c_str());
        const QNVMLElement* name = nullptr;
        // A stack of elements still to visit replaces recursion, so the search can stop as soon as
        // the name control is found. The pointers belong to root, which lives until the end of
        // this pass.
        std::vector<const QNVMLElement*> pending{root.Root()};
        while (!pending.empty() && !name)
        {
            const QNVMLElement* element = pending.back();
            pending.pop_back();
            // The default of -1 keeps an element without an id from matching either number.
            if (element->Name() == "control" && element->AttributeValue("type", QNVString()) == "listview" &&
                element->AttributeInt("id", -1) == list)
                if (const QNVMLElement* item = element->FindChild("item"))
                    for (int i = 0; i < item->ChildCount(); ++i)
                        if (item->Child(i)->Name() == "control" && item->Child(i)->AttributeInt("id", -1) == 3)
                            name = item->Child(i);
            for (int i = 0; i < element->ChildCount(); ++i)
                pending.push_back(element->Child(i));
        }
        // If the script's list or its text is renumbered, the test stops here instead of measuring
        // nothing.
        REQUIRE(name);
        const QNVMLElement* text = name->FindChild("text");
        REQUIRE(text);
        const auto font = fonts.by_name.find(text->AttributeValue("font", QNVString()).c_str());
        REQUIRE(font != fonts.by_name.end());
        for (const std::string& shown : names)
        {
            CAPTURE(shown);
            // Each name is a separate check, so one run reports all the names that are too wide. A
            // name exactly as wide as the control passes.
            CHECK(text_pixel_width(QNVString(shown.c_str()), *font->second) <= name->AttributeInt("width", 0));
        }
    }
}
