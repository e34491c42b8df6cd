/*
 * Tests three text models that measure text through a table of pixel widths per character code: a
 * store of wrapped output lines, a single editable line and a multi-line editor made of such
 * lines. Widths, wrap limits and maxima are set first, then text goes in, and the results are
 * compared as lists of strings. Lines are the stored units, while rows are what wrapping makes of
 * them. With nearly every width at 10 pixels, the expected positions can be worked out by hand.
 * The editor keeps a cursor of line and column, and many cases check how edits move it.
 */
#include <doctest/doctest.h>

#include "libs/foundation/editing/edit_line.h"
#include "libs/foundation/editing/edit_text.h"
#include "libs/foundation/editing/text_line_store.h"

#include <string>
#include <vector>

namespace
{

// Every printable byte 10 pixels wide unless a test says otherwise.
template <typename Model>
void SetWidths(Model& aModel, int aPixels = 10)
{
    for (int code = 32; code < 256; ++code)
        aModel.set_char_width(code, aPixels);
}

std::vector<std::string> StoreLines(const text_line_store& aStore)
{
    std::vector<std::string> lines;
    for (int i = 0; i < aStore.line_count(); ++i)
        lines.push_back(aStore.line_text(i).c_str());
    return lines;
}

std::vector<std::string> Rows(edit_line& aLine)
{
    std::vector<std::string> rows;
    for (int i = 0; i < aLine.row_count(); ++i)
        rows.push_back(aLine.row_text(i).c_str());
    return rows;
}

// Counts rows across the whole text, so a wrapped line yields several entries. Lines below yields
// one entry per stored line, whatever the wrapping.
std::vector<std::string> Rows(const edit_text& aText)
{
    std::vector<std::string> rows;
    for (int i = 0; i < aText.row_count(); ++i)
        rows.push_back(aText.row_text(i).c_str());
    return rows;
}

std::vector<std::string> Lines(const edit_text& aText)
{
    std::vector<std::string> lines;
    for (int i = 0; i < aText.line_count(); ++i)
        lines.push_back(aText.line(i)->text().c_str());
    return lines;
}

using Strings = std::vector<std::string>;

} // namespace

TEST_SUITE("text_models")
{
    // Width 50 holds five characters of 10 pixels. For "aaa bbb ccc" the first five are "aaa b",
    // so the line breaks after the space at index 3 and the space stays at its end. Without a
    // usable space the cut comes at the width: "abcdefgh" gives "abcde" and "fgh".
    TEST_CASE("line store wraps texts at spaces or hard at the width")
    {
        struct Case
        {
            const char* text;
            int offset;
            Strings lines;
        };
        // The literal with control bytes is split because a hex escape takes in every hex digit
        // that follows; written in one piece, the letters "cde" would become part of \x02. With
        // offset 20 the usable width is 50 - 20 = 30, hence three characters per line.
        const Case cases[] = {
            {"aaa bbb ccc", 0, {"aaa ", "bbb ", "ccc"}},
            {"abcdefgh", 0, {"abcde", "fgh"}},
            {"abcde", 0, {"abcde"}},
            {"", 0, {""}},
            {"a bcdefg", 0, {"a ", "bcdef", "g"}}, // a space at index 1 still breaks
            {" abcdefg", 0, {" abcd", "efg"}},     // a leading space does not
            {"abcdef", 20, {"abc", "def"}},        // the offset narrows the line
            {"ab\x01\x02"
             "cde",
             0,
             {"ab\x01\x02"
              "cde"}},                      // control bytes take no room
            {"abcdefgh", 50, {"abcdefgh"}}, // no width left: no wrapping
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            text_line_store store;
            SetWidths(store);
            store.set_width(50);
            // Starting at 7 shows that add_text adds to the caller's counter instead of setting
            // it.
            int rows = 7;
            CHECK(store.add_text(c.text, rows, 3, c.offset) == static_cast<int>(c.lines.size()));
            CHECK(rows == 7 + static_cast<int>(c.lines.size()));
            CHECK(StoreLines(store) == c.lines);
            for (int i = 0; i < store.line_count(); ++i)
            {
                CHECK(store.line_style(i) == 3);
                CHECK(store.line_offset(i) == c.offset);
            }
        }
    }

    TEST_CASE("line store gives a character wider than the line a line of its own")
    {
        text_line_store store;
        SetWidths(store);
        // 'M' is wider than the line, so it can never fit. Wrapping has to take at least one
        // character per line all the same, or it would not get past it. The line "a" ends early
        // because 10 + 80 exceeds 50.
        store.set_char_width('M', 80);
        store.set_width(50);
        int rows = 0;
        CHECK(store.add_text("aMbb Mcc", rows, 0, 0) == 5);
        CHECK(rows == 5);
        CHECK(StoreLines(store) == Strings{"a", "M", "bb ", "M", "cc"});
    }

    TEST_CASE("line store drops the oldest lines beyond its maximum")
    {
        text_line_store store;
        SetWidths(store);
        store.set_width(50);
        CHECK(store.max_lines() == 100);
        store.set_max_lines(3);
        for (int i = 0; i < 5; ++i)
            store.add_line(std::to_string(i).c_str(), i, i * 10);
        // Style and offset move along with their text: the line "2" is now at index 0 with style
        // 2, and "4" is at index 2 with offset 40.
        CHECK(StoreLines(store) == Strings{"2", "3", "4"});
        CHECK(store.line_style(0) == 2);
        CHECK(store.line_offset(2) == 40);

        // A full store does not grow, but the caller's row counter does.
        int rows = 0;
        // The return value is the growth of the store, not the number of lines added: one line
        // came in and one was dropped, so it is 0.
        CHECK(store.add_text("x", rows, 0, 0) == 0);
        CHECK(rows == 1);
        CHECK(StoreLines(store) == Strings{"3", "4", "x"});

        // Deleting index 0 twice removes "3" and "4" and leaves "x", so there is room for two more
        // lines.
        store.delete_line(0);
        store.delete_line(0);
        // Three lines come in and "x" is dropped, so the count goes from 1 to 3 and the result is
        // 2, while the counter rises by three, from 1 to 4.
        CHECK(store.add_text("aaa bbb ccc", rows, 0, 0) == 2);
        CHECK(rows == 4);
        CHECK(StoreLines(store) == Strings{"aaa ", "bbb ", "ccc"});

        store.set_line_style(1, 9);
        CHECK(store.line_style(1) == 9);
        // Indices outside the store read as defaults and change nothing.
        store.set_line_style(5, 9);
        store.delete_line(-1);
        CHECK(store.line_text(5).IsEmpty());
        CHECK(store.line_style(5) == 0);
        CHECK(store.line_count() == 3);

        // Lowering the maximum below the count drops the oldest lines at once.
        store.set_max_lines(1);
        CHECK(StoreLines(store) == Strings{"ccc"});
        // The style 9 belonged to the middle line, which has just been dropped. "ccc" keeps its
        // own style 0 after moving to index 0.
        CHECK(store.line_style(0) == 0);
        store.add_line("y", 0, 0);
        CHECK(StoreLines(store) == Strings{"y"});

        store.clear();
        CHECK(store.line_count() == 0);
    }

    TEST_CASE("word_at finds the word or the single character under x")
    {
        text_line_store store;
        SetWidths(store);
        store.add_line("ab cd", 0, 0);
        store.add_line("#tag, x", 0, 20);
        // The literal is split because \x01b would be read as the single byte 0x1B.
        store.add_line("a\x01"
                       "b cd",
                       0, 0);
        struct Case
        {
            int line;
            int x;
            const char* word;
        };
        const Case cases[] = {
            {0, 35, "cd"}, {0, 25, " "},    {0, 5, "ab"}, {0, 49, "cd"},
            {0, 50, ""},   {0, 0, "ab"}, // the first pixel of the line belongs to its first character
            {0, -5, "ab"}, {1, 25, "#tag"}, {1, 65, ","}, {1, 20, "#tag"},
            {1, 200, ""},  {2, 15, "ab"}, // control bytes are removed before the look-up
            {7, 5, ""},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.line);
            CAPTURE(c.x);
            CHECK(std::string(store.word_at(c.line, c.x).c_str()) == c.word);
        }
    }

    TEST_CASE("line store helpers")
    {
        text_line_store store;
        // Unset widths must not divide by zero.
        CHECK(store.chars_in_width(300) == 0);
        store.set_char_width('W', 12);
        store.set_char_width('i', 4);
        // The result agrees with the mean of the two widths: (12 + 4) / 2 = 8, and 100 / 8 rounds
        // down to 12.
        CHECK(store.chars_in_width(100) == 12);
        // The width table covers the codes 0 to 255. Codes on either side must be refused, as they
        // would index outside it.
        store.set_char_width(256, 99); // ignored
        store.set_char_width(-1, 99);  // ignored
        CHECK(store.chars_in_width(100) == 12);

        SetWidths(store);
        store.set_char_width('\t', 50);
        CHECK(store.fit_chars(nullptr, 30) == 0);
        // A width of 0 means no limit, so the full length comes back.
        CHECK(store.fit_chars("abcdef", 0) == 6);
        CHECK(store.fit_chars("abcdef", 35) == 3);
        CHECK(store.fit_chars("abcdef", 60) == 6);
        // Control bytes count as characters but take no room here, even though the tab was given a
        // width of 50: two tabs and two letters make 4. edit_line::fit_chars differs and does
        // count the tab's width.
        CHECK(store.fit_chars("\t\tabc", 20) == 4);

        // Codes below 32 are removed, whereas 0x7F and bytes from 0x80 up stay. The last byte also
        // shows that the comparison must be unsigned, since 0xE9 is negative in a signed char.
        CHECK(std::string(text_line_store::strip_control_chars("a\r\nb\x1f\x7f\xe9").c_str()) ==
              "ab\x7f\xe9");
        // Counting '#' as a word character is what lets word_at return "#tag" as one word.
        CHECK(text_line_store::is_word_char('#'));
        CHECK(text_line_store::is_word_char('Z'));
        CHECK(text_line_store::is_word_char('0'));
        CHECK_FALSE(text_line_store::is_word_char('_'));
        CHECK_FALSE(text_line_store::is_word_char('\xe9'));
    }

    TEST_CASE("edit line typing, deleting and cursor moves")
    {
        edit_line line;
        SetWidths(line);
        CHECK(line.length() == 0);
        CHECK(line.char_at_cursor() == 0);
        for (char c : std::string("acd"))
            CHECK(line.type_char(c));
        // The character goes in at the cursor, between 'a' and 'c', and the cursor moves behind it
        // to index 2, where 'c' now stands.
        line.set_cursor(1);
        CHECK(line.type_char('b'));
        CHECK(line.text() == "abcd");
        CHECK(line.cursor() == 2);
        CHECK(line.char_at_cursor() == 'c');

        line.backspace();
        CHECK(line.text() == "acd");
        CHECK(line.cursor() == 1);
        // The return value is the length left, not the cursor: "ad" has 2 characters while the
        // cursor is still at 1.
        CHECK(line.delete_forward() == 2);
        CHECK(line.text() == "ad");
        line.cursor_end();
        CHECK(line.delete_forward() == 2); // nothing at the end
        CHECK(line.delete_char(-1) == 2);
        line.cursor_home();
        line.backspace(); // nothing at 0
        CHECK(line.text() == "ad");
        line.cursor_left();
        CHECK(line.cursor() == 0);
        line.set_cursor(99);
        CHECK(line.cursor() == 2);
        line.cursor_right();
        CHECK(line.cursor() == 2);
        line.set_cursor(-4);
        CHECK(line.cursor() == 0);

        // insert_char leaves the cursor where it was, here at 0, whereas type_char moves it past
        // the new character.
        CHECK(line.insert_char(50, 'z')); // past the end appends
        CHECK(line.text() == "adz");
        CHECK(line.cursor() == 0);
        line.cursor_end();
        CHECK(line.delete_char(2) == 2); // the cursor stays within the text
        CHECK(line.cursor() == 2);

        // A long text grows the buffer and survives intact.
        std::string longText(300, 'q');
        line.set_text(longText.c_str());
        // set_text puts the cursor at the end of the new text, so the next typed character is
        // appended.
        CHECK(line.cursor() == 300);
        CHECK(line.type_char('!'));
        CHECK(std::string(line.text().c_str()) == longText + "!");
    }

    TEST_CASE("edit line limits refuse characters")
    {
        edit_line line;
        SetWidths(line);
        line.set_max_chars(3);
        CHECK(line.max_chars() == 3);
        for (char c : std::string("abc"))
            CHECK(line.type_char(c));
        // A refused character changes neither the text nor the cursor, and the caller learns of it
        // through the false result.
        CHECK_FALSE(line.type_char('d'));
        CHECK_FALSE(line.insert_char(0, 'd'));
        CHECK(line.text() == "abc");
        CHECK(line.cursor() == 3);
        // A negative maximum is stored as 0, and 0 means no limit, so a fourth character is
        // accepted.
        line.set_max_chars(-2);
        CHECK(line.max_chars() == 0);
        CHECK(line.type_char('d'));

        // The width limit keeps room for a space after the new character.
        edit_line narrow;
        SetWidths(narrow);
        narrow.set_max_width(50);
        narrow.set_text("abc");
        CHECK(narrow.fits_width('d'));
        CHECK(narrow.type_char('d')); // 30 + 10 + 10 <= 50
        // 40 + 10 + 10 = 60 is over 50. Once the space is 0 wide, the same character needs 40 + 10
        // = 50 and just fits.
        CHECK_FALSE(narrow.type_char('e'));
        narrow.set_char_width(' ', 0);
        CHECK(narrow.type_char('e'));
        CHECK(narrow.text() == "abcde");
        // A negative width lifts the limit; "abcdef" would need at least 60 pixels.
        narrow.set_max_width(-1);
        CHECK(narrow.type_char('f'));

        // set_text does not check the limits.
        line.set_max_chars(2);
        line.set_text("wxyz");
        CHECK(line.text() == "wxyz");
    }

    TEST_CASE("edit line rows and cursor locations")
    {
        edit_line line;
        SetWidths(line);
        // A space of 6 pixels can be told apart from the letters, so the widths reported below
        // show which character was measured.
        line.set_char_width(' ', 6);
        line.set_text("aaa bbb ccc dd");
        CHECK(line.row_count() == 1); // no wrap width: one row
        line.set_wrap_width(50);
        CHECK(Rows(line) == Strings{"aaa ", "bbb ", "ccc ", "dd"});
        CHECK(line.row_text(4).IsEmpty());
        CHECK(line.row_text(-1).IsEmpty());

        // Rows follow changes of the text.
        line.set_text("aaa bbb");
        CHECK(Rows(line) == Strings{"aaa ", "bbb"});

        struct Location
        {
            int cursor, row, x, width;
        };
        // A position between two rows belongs to the later one: index 3 is the space that ends row
        // 0, and index 4 is already the start of row 1.
        const Location locations[] = {
            {0, 0, 0, 10},  {3, 0, 30, 6}, {4, 1, 0, 10},
            {6, 1, 20, 10}, {7, 1, 30, 6}, // at the end: the width of a space
        };
        for (const Location& l : locations)
        {
            CAPTURE(l.cursor);
            line.set_cursor(l.cursor);
            // The outputs start at -1, a value none of the cases expects, so an output that was
            // not written fails the check.
            int row = -1, x = -1, width = -1;
            line.cursor_location(row, x, width);
            CHECK(row == l.row);
            CHECK(x == l.x);
            CHECK(width == l.width);
        }

        struct Target
        {
            int row, x, cursor;
        };
        // A click right of row 0 stops at index 3, because index 4 would show on the next row.
        // Within a row, x picks the character under it: row 1 starts at index 4, and x 25 is two
        // characters in, which gives 6. Row numbers outside the range are moved to the nearest
        // row.
        const Target targets[] = {
            {0, 1000, 3}, // past the row's end: its last character
            {1, 1000, 7}, // on the last row: the end of the text
            {0, 0, 0},    {0, 15, 1}, {1, 25, 6}, {9, 0, 4}, {-3, 0, 0},
        };
        for (const Target& t : targets)
        {
            CAPTURE(t.row);
            CAPTURE(t.x);
            line.set_cursor_at(t.row, t.x);
            CHECK(line.cursor() == t.cursor);
        }

        edit_line empty;
        // An empty line still has one row, so the cursor has a place to be drawn.
        CHECK(Rows(empty) == Strings{""});
        int row = -1, x = -1, width = -1;
        empty.cursor_location(row, x, width);
        CHECK(row == 0);
        CHECK(x == 0);
        empty.set_cursor_at(0, 100);
        CHECK(empty.cursor() == 0);
    }

    TEST_CASE("edit line without wrapping keeps one row")
    {
        edit_line line;
        SetWidths(line);
        line.set_text("aaa bbb ccc ddd eee fff");
        // A negative wrap width is stored as 0, which turns wrapping off.
        line.set_wrap_width(-5);
        CHECK(line.wrap_width() == 0);
        CHECK(line.row_count() == 1);
        line.set_cursor_at(0, 1000);
        CHECK(line.cursor() == line.length());
        line.set_cursor_at(0, 25);
        CHECK(line.cursor() == 2);
        int row = -1, x = -1, width = -1;
        line.cursor_location(row, x, width);
        CHECK(row == 0);
        // The cursor was set from x 25 but reports 20, the left edge of its character.
        CHECK(x == 20);
    }

    TEST_CASE("edit line keeps over-wide characters in rows")
    {
        edit_line line;
        SetWidths(line);
        line.set_char_width('M', 80);
        line.set_wrap_width(50);
        line.set_text("aMbb");
        CHECK(Rows(line) == Strings{"a", "M", "bb"});
        line.set_cursor(1);
        int row = -1, x = -1, width = -1;
        // The cursor stands on the 'M' itself, so the reported width is 80, more than the row is
        // allowed to be.
        line.cursor_location(row, x, width);
        CHECK(row == 1);
        CHECK(x == 0);
        CHECK(width == 80);
        line.set_cursor_at(2, 1000);
        CHECK(line.cursor() == 4);
    }

    TEST_CASE("edit line split and append")
    {
        edit_line line, other;
        line.set_text("abcd");
        CHECK_FALSE(line.split_at(2, nullptr));
        CHECK(line.split_at(2, &other));
        CHECK(line.text() == "ab");
        CHECK(line.cursor() == 2);
        CHECK(other.text() == "cd");
        // The part split off has its cursor at its end, not at its start. Code that goes on typing
        // at the start of the new line has to move it.
        CHECK(other.cursor() == 2);

        // A split at or past the end returns true and leaves the target's old text in place, so a
        // true result does not mean that the target was written.
        CHECK(line.split_at(7, &other)); // at or past the end: no change
        CHECK(line.text() == "ab");
        CHECK(other.text() == "cd");

        edit_line whole;
        line.set_cursor(1);
        CHECK(line.split_at(-3, &whole)); // a negative position counts as 0
        CHECK(line.text().IsEmpty());
        CHECK(line.cursor() == 0);
        CHECK(whole.text() == "ab");

        CHECK_FALSE(whole.append_line(nullptr));
        CHECK(whole.append_line(&line)); // empty: nothing to do
        CHECK(whole.append_line(&other));
        CHECK(whole.text() == "abcd");
        whole.set_max_chars(5);
        // 4 + 2 characters exceed 5, and the append is refused as a whole; nothing is added up to
        // the limit.
        CHECK_FALSE(whole.append_line(&other));
        CHECK(whole.text() == "abcd");
    }

    TEST_CASE("edit line measures")
    {
        edit_line line;
        SetWidths(line);
        line.set_char_width('\t', 7);
        CHECK(line.fit_chars(nullptr, 10) == 0);
        CHECK(line.fit_chars("abc", 0) == 3);
        // The tab takes its 7 pixels: 7 + 10 = 17 fits in 20, and the next letter would make 27.
        CHECK(line.fit_chars("\tabc", 20) == 2); // every byte counts here
        CHECK(line.fit_chars("abc", 30) == 3);
        CHECK(line.text_width("\tab") == 27);
        CHECK(line.text_width(nullptr) == 0);
        CHECK(line.prefix_width("abc", 2) == 20);
        CHECK(line.prefix_width("abc", 0) == 0);
        // A count beyond the text is cut to its length, giving 3 * 10.
        CHECK(line.prefix_width("abc", 9) == 30);
        line.set_char_width(0xE9, 13); // high bytes index the table unsigned
        CHECK(line.text_width("\xe9") == 13);
    }

    TEST_CASE("edit text set_text, text and length")
    {
        struct Case
        {
            const char* in;
            Strings lines;
            const char* out;
            int length;
        };
        // A break may come in as CR, LF or both and goes out as CR LF, yet length counts it as
        // one: "x", "y" and "z" with two breaks give 5, although the text is 7 bytes long. A break
        // at the very end opens no further line, and an empty text still has one line.
        const Case cases[] = {
            {"a\r\nb\r\n", {"a", "b"}, "a\r\nb", 3},
            {"x\ry\nz", {"x", "y", "z"}, "x\r\ny\r\nz", 5},
            {"", {""}, "", 0},
            {"one\n\ntwo", {"one", "", "two"}, "one\r\n\r\ntwo", 8},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.in);
            edit_text text;
            text.set_cursor(0, 0);
            text.set_text(c.in);
            CHECK(Lines(text) == c.lines);
            CHECK(text.text() == c.out);
            CHECK(text.length() == c.length);
            CHECK(text.cursor_line() == 0);
            CHECK(text.cursor_column() == 0);
        }
    }

    TEST_CASE("edit text typing, joining and splitting lines")
    {
        edit_text text;
        SetWidths(text);
        CHECK(text.line_count() == 1);
        text.set_text("ab\r\ncd");
        text.set_cursor(1, 0);
        text.backspace(); // joins line 1 to line 0
        CHECK(Lines(text) == Strings{"abcd"});
        CHECK(text.cursor_line() == 0);
        CHECK(text.cursor_column() == 2);

        CHECK(text.new_line());
        CHECK(Lines(text) == Strings{"ab", "cd"});
        CHECK(text.cursor_line() == 1);
        CHECK(text.cursor_column() == 0);
        // The line has a cursor of its own that must agree with the editor's column. If it stood
        // at the end of "cd", the 'X' typed next would land behind it.
        CHECK(text.current_line()->cursor() == 0);
        CHECK(text.type_char('X'));
        CHECK(Lines(text) == Strings{"ab", "Xcd"});
        CHECK(text.cursor_column() == 1);

        // Column -1 stands for the end of the line here, unlike in edit_line, where a negative
        // cursor becomes 0.
        text.set_cursor(0, -1);
        CHECK(text.cursor_column() == 2);
        text.delete_forward(); // at the line end: joins the next line
        CHECK(Lines(text) == Strings{"abXcd"});
        CHECK(text.cursor_column() == 2);
        text.delete_forward();
        CHECK(Lines(text) == Strings{"abcd"});
        text.backspace();
        CHECK(Lines(text) == Strings{"acd"});
        CHECK(text.cursor_column() == 1);

        text.set_cursor(0, 0);
        text.backspace(); // nothing before the first line
        CHECK(Lines(text) == Strings{"acd"});

        CHECK(text.new_line()); // at column 0 the whole line moves down
        CHECK(Lines(text) == Strings{"", "acd"});
        text.set_cursor(1, -1);
        CHECK(text.new_line()); // at the end: an empty new line
        CHECK(Lines(text) == Strings{"", "acd", ""});
        text.set_cursor(9, 9); // clamped to the last line
        CHECK(text.cursor_line() == 2);
    }

    TEST_CASE("edit text refuses lines beyond the limits")
    {
        edit_text text;
        std::string lines;
        for (int i = 0; i < 256; ++i)
            lines += "ab\n";
        text.set_text(lines.c_str());
        // The trailing break adds no line, so the 256 breaks give exactly the default maximum.
        CHECK(text.line_count() == 256);
        text.set_cursor(0, 1);
        // The refusal must come before the split: had "ab" been cut first, the second half would
        // have no line to go to.
        CHECK_FALSE(text.new_line());
        CHECK(text.line_count() == 256);
        CHECK(text.line(0)->text() == "ab");
        text.set_max_lines(300);
        CHECK(text.new_line());
        CHECK(text.line_count() == 257);

        // A join past the per-line character limit is refused.
        edit_text longLines;
        std::string first(1000, 'a'), second(100, 'b');
        // Joined, the lines would have 1000 + 100 = 1100 characters, over the 1024 a line accepts
        // by default.
        longLines.set_text((first + "\n" + second).c_str());
        longLines.set_cursor(1, 0);
        // The refused join leaves both lines and the cursor as they were, so no text is lost.
        longLines.backspace();
        CHECK(longLines.line_count() == 2);
        CHECK(longLines.cursor_line() == 1);
        CHECK_FALSE(longLines.join_lines(0, 1));
        CHECK_FALSE(longLines.join_lines(0, 5));
    }

    TEST_CASE("edit text cursor moves across lines and rows")
    {
        edit_text text;
        SetWidths(text);
        text.set_wrap_width(50);
        text.set_text("aaa bbb\nccccc\nd"); // rows: "aaa ", "bbb", "ccccc", "d"
        CHECK(text.row_count() == 4);
        CHECK(Rows(text) == Strings{"aaa ", "bbb", "ccccc", "d"});
        CHECK(text.row_text(4).IsEmpty());
        CHECK(text.row_text(-1).IsEmpty());

        // Left and right cross line ends.
        text.set_cursor(1, 0);
        // From column 0 the cursor goes to the end of the line before, behind its last character,
        // which is column 7 of "aaa bbb".
        text.cursor_left();
        CHECK(text.cursor_line() == 0);
        CHECK(text.cursor_column() == 7);
        text.cursor_right();
        CHECK(text.cursor_line() == 1);
        CHECK(text.cursor_column() == 0);
        text.set_cursor(0, 0);
        text.cursor_left();
        CHECK(text.cursor_line() == 0);
        CHECK(text.cursor_column() == 0);
        text.set_cursor(2, -1);
        text.cursor_right();
        CHECK(text.cursor_line() == 2);
        CHECK(text.cursor_column() == 1);

        // Up and down keep the pixel x, row by row and line by line.
        text.set_cursor(0, 1);
        text.cursor_up(); // first row of the first line: no change
        CHECK(text.cursor_line() == 0);
        CHECK(text.cursor_column() == 1);
        struct Step
        {
            bool down;
            int line, column, row;
        };
        // The start is column 1, so x is 10. The row "bbb" begins at column 4, and x 10 is one
        // character in, hence column 5. The moves back up retrace the same places because x stays
        // 10 throughout.
        const Step steps[] = {
            {true, 0, 5, 1},                    // to the row "bbb" of the same line
            {true, 1, 1, 2},                    // to the first row of the next line
            {true, 2, 1, 3},                    // "d": past its end
            {true, 2, 1, 3},                    // last row of the last line: no change
            {false, 1, 1, 2}, {false, 0, 5, 1}, // to the last row of the previous line
            {false, 0, 1, 0},
        };
        for (const Step& s : steps)
        {
            CAPTURE(s.line);
            CAPTURE(s.row);
            if (s.down)
                text.cursor_down();
            else
                text.cursor_up();
            CHECK(text.cursor_line() == s.line);
            CHECK(text.cursor_column() == s.column);
            int row = -1, x = -1, width = -1;
            text.cursor_location(row, x, width);
            // The row is counted over the whole text: the line "ccccc" has index 1 but stands on
            // row 2, since the line above takes two rows.
            CHECK(row == s.row);
        }

        // Home and end stay on the wrapped row.
        text.set_cursor(0, 5);
        text.cursor_home();
        CHECK(text.cursor_column() == 4);
        text.cursor_end();
        // This is the last row of its line, so the cursor may stand behind the final character. On
        // the row above it stops at column 3, as column 4 belongs to "bbb".
        CHECK(text.cursor_column() == 7);
        text.set_cursor(0, 1);
        text.cursor_end();
        CHECK(text.cursor_column() == 3); // the row's last character, the space

        // Overall rows map to lines.
        text.set_cursor_at(2, 25);
        CHECK(text.cursor_line() == 1);
        CHECK(text.cursor_column() == 2);
        // A row beyond the text puts the cursor at the end of the last line, even with x 0.
        // edit_line::set_cursor_at goes to the start of its last row instead.
        text.set_cursor_at(99, 0);
        CHECK(text.cursor_line() == 2);
        CHECK(text.cursor_column() == 1);
        int row = -1, x = -1, width = -1;
        text.cursor_location(row, x, width);
        CHECK(row == 3);
        CHECK(x == 10);
        // Behind the last character there is nothing to measure, so the width of a space is used.
        CHECK(width == 10);
    }

    TEST_CASE("edit text end key reaches the line end without wrapping")
    {
        edit_text text;
        SetWidths(text);
        // This has to come before set_text, because lines take the wrap width when they are made.
        // With the default of 128 this text would wrap, and the end key would stop at the end of
        // the first row.
        text.set_wrap_width(0);
        text.set_text("a long line of text that never wraps at all");
        CHECK(text.row_count() == 1);
        text.set_cursor(0, 3);
        text.cursor_end();
        CHECK(text.cursor_column() == text.current_line()->length());
        text.cursor_home();
        CHECK(text.cursor_column() == 0);
    }

    TEST_CASE("edit text settings reach new lines only")
    {
        edit_text text;
        CHECK(text.chars_in_width(100) == 0); // unset widths: no division by zero
        SetWidths(text);
        text.set_char_width('a', 9);
        text.set_char_width('i', 5);
        // The widths 9 and 5 average 7, and 70 / 7 gives 10.
        CHECK(text.chars_in_width(70) == 10);
        text.set_wrap_width(29);
        text.add_line("abcd");
        CHECK(text.line_count() == 2);
        // The first line was there before the wrap width changed, so it keeps the default of 128.
        // The added line gets 29 and the widths set so far.
        CHECK(text.line(0)->wrap_width() == 128);
        CHECK(text.line(1)->wrap_width() == 29);
        CHECK(text.line(1)->max_chars() == 1024);
        CHECK(Rows(*text.line(1)) == Strings{"abc", "d"}); // 9 + 10 + 10 fits 29
        // Indices outside the text give a null pointer, so callers have to check the result before
        // using it.
        CHECK(text.line(2) == nullptr);
        CHECK(text.line(-1) == nullptr);
    }

    TEST_CASE("edit text without lines ignores edits")
    {
        edit_text text;
        SetWidths(text);
        text.set_text("ab\ncd");
        text.set_cursor(1, 2);
        text.clear();
        CHECK(text.line_count() == 0);
        CHECK(text.current_line() == nullptr);
        CHECK_FALSE(text.type_char('x'));
        text.backspace();
        text.delete_forward();
        text.cursor_left();
        text.cursor_right();
        text.cursor_up();
        text.cursor_down();
        text.cursor_home();
        text.cursor_end();
        CHECK_FALSE(text.new_line());
        // Even a position taken from a click finds no line here and has to be ignored.
        text.set_cursor_at(3, 0);
        int row = -1, x = -1, width = -1;
        text.cursor_location(row, x, width);
        CHECK(row == 0);
        CHECK(text.row_count() == 0);
        CHECK(text.text().IsEmpty());
        CHECK(text.length() == 0);

        text.add_line("new");
        text.set_cursor(0, -1);
        // After clear, add_line and set_cursor are enough to make the text editable again.
        CHECK(text.type_char('!'));
        CHECK(text.text() == "new!");

        // Deleting the cursor's line keeps the cursor on an existing line.
        text.set_text("a\nbb\nccc");
        text.set_cursor(2, 3);
        text.delete_line(2);
        CHECK(text.cursor_line() == 1);
        // The cursor was at column 3 and moves to "bb", which is shorter, so the column is cut to
        // 2.
        CHECK(text.cursor_column() == 2);
        // An index beyond the last line deletes nothing.
        text.delete_line(7);
        CHECK(text.line_count() == 2);
    }
}
