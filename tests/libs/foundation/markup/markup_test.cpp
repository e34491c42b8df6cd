/*
 * Parses short markup scripts, from a memory stream or from text split into lines, and checks the
 * element tree, the lookups and the error text that result. A parse fills a QNVMLRoot; Root() then
 * gives the top element, from which children and attributes are reached by name, by index or by a
 * path joined with colons. A failed parse returns false and leaves its reason in ErrorText().
 * Several expected line numbers depend on the exact layout of kMenuScript, so moving a line there
 * means changing them too.
 */
#include <doctest/doctest.h>

#include "libs/foundation/markup/QNVMLAttribute.h"
#include "libs/foundation/markup/QNVMLElement.h"
#include "libs/foundation/markup/QNVMLRoot.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/text/QNVString.h"
#include "libs/foundation/text/QNVStringList.h"

#include <cstring>
#include <string>

namespace
{

// A small menu script: comments on lines 1 and 3, a window spanning lines 4-10.
const char* const kMenuScript = "' main menu script\n"
                                "version=3 title=\"Main menu\"\n"
                                "; comment\n"
                                "<window name=MainMenu x=10 y=20\n"
                                "  <text font=\"Big Font\" size=12 scale=1.25>\n"
                                "  <control id=1 caption=\"Play <now>\"\n"
                                "           <sound file=click.wav>>\n"
                                "  <Control id=2 caption=\"Quit\">\n"
                                "  <flag>\n"
                                ">\n";

// Splits the text into a string list and hands it to Parse directly, bypassing the stream loading.
// The reason for a failure stays in aRoot.ErrorText(), where the callers look for it.
bool ParseText(QNVMLRoot& aRoot, const std::string& aText)
{
    QNVStringList lines;
    lines.SetText(aText.c_str());
    return aRoot.Parse(lines, "test");
}

// Changes only the first match, in a copy. The REQUIRE gives a clear failure when aFind is absent;
// replace() would otherwise throw std::out_of_range for npos.
std::string Replace(std::string aText, const std::string& aFind, const std::string& aWith)
{
    size_t at = aText.find(aFind);
    REQUIRE(at != std::string::npos);
    return aText.replace(at, aFind.size(), aWith);
}

} // namespace

TEST_SUITE("markup")
{
    TEST_CASE("a menu script is parsed and looked up without regard to case")
    {
        QNVMemoryStream stream;
        REQUIRE(stream.Write(kMenuScript, (int)std::strlen(kMenuScript)));
        // Writing leaves the position at the end and loading starts at the current position, so
        // without this rewind the parser would get no text.
        REQUIRE(stream.Seek(0));
        QNVMLRoot doc;
        REQUIRE(doc.LoadFromStreamNamed(&stream, "menu.cml"));
        CHECK(doc.ErrorText() == "");

        const QNVMLElement* root = doc.Root();
        CHECK(root->Name() == "QNVMLRoot");
        // Attributes written outside any element belong to the root. The second argument is what
        // comes back when the attribute is missing, so it must differ from the expected value.
        CHECK(root->AttributeInt("VERSION", 0) == 3);
        CHECK(root->AttributeValue("Title", "") == "Main menu");

        QNVMLElement* window = root->FindChild("WINDOW");
        REQUIRE(window != nullptr);
        CHECK(window->AttributeValue("name", "") == "MainMenu");
        // In a path the last part names the attribute and the parts before it name nested
        // elements, so this is attribute x of the child window.
        CHECK(root->AttributeInt("window:X", 0) == 10);
        CHECK(root->AttributeValue("window:text:font", "") == "Big Font");
        CHECK(root->AttributeFloat("Window:Text:scale", 0.0f) == doctest::Approx(1.25));
        // There are two controls, and the path goes through the first one, id=1, which holds the
        // sound.
        CHECK(root->AttributeValue("window:control:sound:file", "") == "click.wav");
        CHECK(root->AttributeValue("window:nothing:file", "none") == "none");
        // An empty path names no attribute, but as an element path it stands for the element the
        // search starts from.
        CHECK(root->FindAttributePath("") == nullptr);
        CHECK(root->FindElementPath("") == root);

        // Case-insensitive counting and n-th lookups; a quoted '<' or '>' is plain text.
        CHECK(window->CountChildren("CONTROL") == 2);
        // The index counts from 0 and only among children of that name, so 1 is the control with
        // id=2 although other elements come before it.
        QNVMLElement* second = window->FindChild("control", 1);
        REQUIRE(second != nullptr);
        CHECK(second->Name() == "Control");
        CHECK(second->AttributeInt("id", 0) == 2);
        CHECK(window->FindChild("control", 2) == nullptr);
        CHECK(window->FindChild("control")->AttributeValue("caption", "") == "Play <now>");

        // NextChild keeps its place in index, passed by reference; -1 starts before the first
        // child. The loop ends on null, and the joined ids prove document order.
        int index = -1;
        std::string ids;
        while (QNVMLElement* control = window->NextChild("control", index))
            ids += control->AttributeValue("id", "?").c_str();
        CHECK(ids == "12");

        QNVMLElement* flag = window->FindChild("flag");
        REQUIRE(flag != nullptr);
        CHECK(flag->AttributeCount() == 0);
        CHECK(flag->ChildCount() == 0);
        // Full names join the ancestors with a double colon, unlike lookup paths, which use a
        // single one.
        CHECK(window->FindChild("control")->FullName() == "QNVMLRoot::window::control");

        // A present but malformed number gives 0; a missing one the default.
        CHECK(window->AttributeInt("name", 7) == 0);
        CHECK(window->AttributeInt("missing", 7) == 7);
        // An index out of range, above or below, gives null.
        CHECK(window->Child(99) == nullptr);
        CHECK(window->Attribute(-1) == nullptr);
    }

    TEST_CASE("a document is read from the stream's current position")
    {
        // What lies before the position (here a broken element) is not part of the document.
        const char* text = "<broken\r\nversion=7\r\n<flag>\r\n";
        QNVMemoryStream stream;
        REQUIRE(stream.Write(text, (int)std::strlen(text)));
        // The first line is 7 characters plus CR and LF, 9 bytes in all, so reading starts at the
        // v of version. A change to that line must change this number.
        REQUIRE(stream.Seek(9));
        QNVMLRoot doc;
        REQUIRE(doc.LoadFromStream(&stream));
        CHECK(doc.Root()->AttributeInt("version", 0) == 7);
        CHECK(doc.Root()->FindChild("flag") != nullptr);
        CHECK(doc.Root()->ChildCount() == 1);
    }

    TEST_CASE("a broken menu script names the element and its source lines")
    {
        QNVMLRoot doc;
        // A bad attribute of the control on line 6 (comment lines are counted).
        CHECK_FALSE(ParseText(doc, Replace(kMenuScript, "id=1 ", "id=1 bad! ")));
        CHECK(doc.ErrorText() == "QNVMLRoot::window::control: Error reading arguments at line #6 to #7\r\n");

        // An unterminated tag inside the window.
        CHECK_FALSE(ParseText(doc, Replace(kMenuScript, "<flag>", "<flag")));
        // The window's own closing bracket now ends flag and leaves the window open, which is why
        // the root is named here and not the window. The line number is left out of the
        // comparison.
        CHECK(std::string(doc.ErrorText().c_str())
                  .find("QNVMLRoot: Error distinguishing subelements at line #") == 0);

        // Unterminated markup at the end of a document.
        CHECK_FALSE(ParseText(doc, "a=1\n\n<item id=1"));
        CHECK(doc.ErrorText() == "QNVMLRoot: Error distinguishing subelements at line #3 to #9999\r\n");
        // The quote is never closed, so the bracket after it counts as quoted text and the item
        // has no end.
        CHECK_FALSE(ParseText(doc, "<item caption=\"open quote>"));
        CHECK(std::string(doc.ErrorText().c_str()).find("Error distinguishing subelements") !=
              std::string::npos);

        // A later parse starts afresh.
        CHECK(ParseText(doc, "<one>"));
        CHECK(doc.ErrorText() == "");
        CHECK(doc.Root()->ChildCount() == 1);

        QNVMLRoot empty;
        CHECK_FALSE(empty.LoadFromStream(nullptr));
    }

    TEST_CASE("syntax at the edges")
    {
        struct Case
        {
            const char* text;
            bool ok;
            const char* error; // start of the error line, or null
        };
        // Text before the first element is read as the root's attributes and text after an element
        // as further subelements, so a stray word gives a different error in each place. Inside a
        // tag, a last word directly before the closing bracket is dropped, but with a blank
        // between them it is an error.
        const Case cases[] = {
            {"<flag> <item id=1>", true, nullptr},
            {"a = 1<item>", false, "QNVMLRoot: Error reading arguments"},
            {"a=1 x <item>", false, "QNVMLRoot: Error reading arguments"},
            {"a=\"\"", true, nullptr},
            {"a=", true, nullptr},
            {"<item a=1 junk>", true, nullptr},
            {"<item a=1 junk >", false, "QNVMLRoot::item: Error reading arguments"},
            {"<item a=\"x\"\"y\">", false, "QNVMLRoot::item: Error reading arguments"},
            {"a=1 x", false, "QNVMLRoot: Error reading arguments"},
            {"text <item>", false, "QNVMLRoot: Error reading arguments"},
            {"<item> junk", false, "QNVMLRoot: Error distinguishing subelements"},
            {"< >", false, "QNVMLRoot: Error distinguishing subelements"},
            {"<item=1>", false, "QNVMLRoot: Error distinguishing subelements"},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            QNVMLRoot doc;
            CHECK(ParseText(doc, c.text) == c.ok);
            // Only the start of the message is compared, which keeps line numbers out of the
            // table.
            if (c.error)
                CHECK(std::string(doc.ErrorText().c_str()).find(c.error) == 0);
            else
                CHECK(doc.ErrorText() == "");
        }

        QNVMLRoot doc;
        REQUIRE(ParseText(doc, "a=1 b = \"x y\" <item id=5> <item id=6 <sub k=v>>"));
        const QNVMLElement* root = doc.Root();
        REQUIRE(root->AttributeCount() == 2);
        CHECK(root->Attribute(0)->Name() == "a");
        CHECK(root->Attribute(0)->Value() == "1");
        CHECK(root->Attribute(1)->Value() == "x y");
        REQUIRE(root->ChildCount() == 2);
        CHECK(root->Child(0)->AttributeInt("id", 0) == 5);
        // The path settles on the first item, id=5, and does not go on to the second, so the
        // default comes back.
        CHECK(root->AttributeValue("item:sub:k", "") == ""); // the first item has no sub
        CHECK(root->Child(1)->AttributeValue("sub:k", "") == "v");

        REQUIRE(ParseText(doc, "<item a=1 junk>"));
        CHECK(doc.Root()->Child(0)->AttributeCount() == 1);
        REQUIRE(ParseText(doc, "a=\"\" b=\"\""));
        // An attribute with an empty quoted value is accepted but not stored, so a lookup treats
        // it as missing.
        CHECK(doc.Root()->AttributeCount() == 0);
    }

    TEST_CASE("nesting is bounded")
    {
        // Opens aDepth elements inside one another, puts x=1 into the innermost and closes them
        // all, on a single line; hence the line #1 in the error below.
        auto nested = [](int aDepth)
        {
            std::string text;
            for (int i = 0; i < aDepth; ++i)
                text += "<a ";
            text += "x=1";
            text += std::string(aDepth, '>');
            return text;
        };
        QNVMLRoot doc;
        // The root takes up one level itself, so kMaxDepth - 1 nested elements just fit and one
        // more, tried below, is refused.
        REQUIRE(ParseText(doc, nested(QNVMLRoot::kMaxDepth - 1)));
        const QNVMLElement* deepest = doc.Root();
        for (int i = 0; i < QNVMLRoot::kMaxDepth - 1; ++i)
            deepest = deepest->Child(0);
        REQUIRE(deepest != nullptr);
        CHECK(deepest->AttributeInt("x", 0) == 1);

        CHECK_FALSE(ParseText(doc, nested(QNVMLRoot::kMaxDepth)));
        CHECK(std::string(doc.ErrorText().c_str()).find("Elements nested too deeply at line #1") !=
              std::string::npos);

        // A hostile document neither overflows the stack nor takes long.
        CHECK_FALSE(ParseText(doc, nested(200000)));
        // Here no element has a name or an end, so the parser must also give up on a bare run of
        // opening brackets.
        CHECK_FALSE(ParseText(doc, std::string(200000, '<')));
    }
}
