/*
 * Pins down the behaviour of a string whose copies share one reference-counted block until one of
 * them changes. The cases look at the block directly, comparing its address, count and capacity,
 * to prove when text is shared, copied or grown. The rest covers building, searching, editing,
 * trimming and number conversion, mostly through tables of inputs and expected results. Edge cases
 * dominate: empty text, indexes out of range, zero bytes, overflow and strings used as their own
 * argument.
 */
#include <doctest/doctest.h>

#include "libs/foundation/text/QNVString.h"

#include <cstring>
#include <string>
#include <thread>
#include <vector>

namespace
{
int Count(const QNVString& aText)
{
    return aText.mData->RefCount;
}

std::string Bytes(const QNVString& aText)
{
    // Takes the length from the string, so zero bytes inside the text survive the conversion.
    return std::string(aText.c_str(), static_cast<size_t>(aText.Length()));
}
} // namespace

TEST_SUITE("string")
{
    TEST_CASE("copies share the text and the first change unshares it")
    {
        QNVString a("hello");
        CHECK(Count(a) == 1);
        // Five characters and the terminating zero: a new string gets exactly the room it needs.
        CHECK(a.mData->Capacity == 6);
        QNVString b(a);
        QNVString c;
        c = a;
        CHECK(a.mData == b.mData);
        CHECK(a.mData == c.mData);
        CHECK(Count(a) == 3);

        b.SetAt(0, 'h'); // same character: nothing changes, still shared
        CHECK(b.mData == a.mData);
        b.SetAt(0, 'j');
        CHECK(b.mData != a.mData);
        CHECK(b == "jello");
        CHECK(a == "hello");
        CHECK(c == "hello");
        CHECK(Count(a) == 2);
        CHECK(Count(b) == 1);

        // Now c leaves the shared block too, and a is its only holder again.
        c += "!";
        CHECK(a == "hello");
        CHECK(c == "hello!");
        CHECK(Count(a) == 1);

        // Self-assignment keeps text and count.
        QNVString& self = a;
        a = self;
        CHECK(a == "hello");
        CHECK(Count(a) == 1);
    }

    TEST_CASE("empty strings share one representation that is never changed")
    {
        // Five ways to get an empty string, among them a null pointer with a length of 5 and a
        // substring of length 0. All must end at the same block.
        QNVString a;
        QNVString b("");
        QNVString c(nullptr, 5);
        QNVString d("abc", 0);
        QNVString e = QNVString("abc").SubString(1, 0);
        CHECK(a.mData == b.mData);
        CHECK(a.mData == c.mData);
        CHECK(a.mData == d.mData);
        CHECK(a.mData == e.mData);
        // The shared block holds no text at all, so c_str() has to supply the terminating zero
        // itself.
        CHECK(a.mData->Text == nullptr);
        CHECK(a.c_str()[0] == 0);
        CHECK(a.IsEmpty());
        // Other empty strings may hold the block as well, so only the change in this count is
        // checked, not its value.
        int shared = Count(a);

        // The first change moves a to a block of its own and gives back one reference; b must not
        // see the new text.
        a += 'x';
        CHECK(a == "x");
        CHECK(Count(a) == 1);
        CHECK(a.mData != b.mData);
        CHECK(b.mData->Text == nullptr);
        CHECK(b.mData->StringLength == 0);
        CHECK(Count(b) == shared - 1);

        // Edits that leave an empty string empty must not give it a block of its own.
        b.SetLength(0);
        b.MakeLower();
        b.Delete(0, 3);
        CHECK(b.mData == c.mData);
    }

    TEST_CASE("threads may make empty strings and drop shared copies at the same time")
    {
        // The empty representation is shared by every thread; its count must not lose updates.
        QNVString empty;
        QNVString text("shared between threads");
        // Both counts are taken before the threads start and compared after all have been joined,
        // when every temporary string is gone. A lost increment or decrement would leave a
        // difference.
        int emptyBefore = Count(empty);
        int textBefore = Count(text);
        std::vector<std::thread> threads;
        for (int t = 0; t < 4; ++t)
            threads.emplace_back(
                [&text]
                {
                    for (int i = 0; i < 100000; ++i)
                    {
                        QNVString blank;
                        QNVString copy(text);
                        // This drops a reference to the empty block and adds one to the text, so
                        // both counts are contended in each round.
                        blank = copy;
                    }
                });
        for (std::thread& thread : threads)
            thread.join();
        CHECK(Count(empty) == emptyBefore);
        CHECK(Count(text) == textBefore);
        CHECK(text == "shared between threads");
    }

    TEST_CASE("constructors and concatenation")
    {
        // Building from a zero character keeps it as a real character of length 1, while appending
        // one further down changes nothing.
        QNVString nul('\0');
        CHECK(nul.Length() == 1);
        CHECK(nul.mData->Capacity == 2);
        QNVString z('z');
        CHECK(z == "z");

        QNVString both("ab", "cd");
        CHECK(both == "abcd");
        CHECK(both.mData->Capacity == 5);

        QNVString bytes("a\0b", 3);
        CHECK(bytes.Length() == 3);
        CHECK(Bytes(bytes) == std::string("a\0b", 3));

        QNVString s("x");
        CHECK(s + QNVString("y") == "xy");
        CHECK(s + "yz" == "xyz");
        CHECK(s + 'q' == "xq");
        CHECK(s + '\0' == "x");
        CHECK("w" + s == "wx");
        CHECK("x" == s);
        s += '\0';
        CHECK(s.Length() == 1);

        QNVString self("ab");
        // The source is the string's own buffer. Five bytes are needed and the capacity is 3, so
        // the buffer is replaced while its old text is still being read from.
        self += self;
        CHECK(self == "abab");
        // The source points into the middle of the string itself: "ba" is taken from "abab" and
        // added at the end.
        self.Append(self.c_str() + 1, 2);
        CHECK(self == "ababba");
    }

    TEST_CASE("Append copies exactly the given bytes")
    {
        // The buffer is not zero-terminated after the given length.
        const char buffer[] = {'1', '2', '3', '4'};
        QNVString empty;
        empty.Append(buffer, 2);
        CHECK(empty == "12");
        CHECK(empty.Length() == 2);

        QNVString text("ab");
        // Only "123" may arrive; reading on to a terminator would pick up the '4' and then run
        // past the array.
        text.Append(buffer, 3);
        CHECK(text == "ab123");
        CHECK(text.Length() == 5);

        QNVString none;
        none.Append("abc", 0);
        CHECK(none.IsEmpty());
    }

    TEST_CASE("growth rounds the capacity up to multiples of 32")
    {
        QNVString s("ab"); // capacity 3
        s += "c";          // need 4
        CHECK(s.mData->Capacity == 32);
        s.SetLength(31); // need 32: the capacity is reached, so it grows
        CHECK(s.mData->Capacity == 64);
        // Only growth rounds up; the one-character string starts with an exact capacity. The loop
        // crosses several steps of 32, and the check asks for a multiple, not for a certain size.
        QNVString t("x");
        for (int i = 0; i < 100; ++i)
            t += 'y';
        CHECK(t.Length() == 101);
        CHECK(t.mData->Capacity % 32 == 0);
    }

    TEST_CASE("Format cuts at 2047 characters")
    {
        std::string long_text(3000, 'q');
        // The 3000 characters are cut without any error, so a caller can notice it only by the
        // length.
        QNVString formatted = QNVString::Format("%s", long_text.c_str());
        CHECK(formatted.Length() == 2047);
        CHECK(QNVString::Format("%d-%s-%02x", 42, "ab", 10) == "42-ab-0a");
        CHECK(QNVString::Format("%s", "").IsEmpty());
    }

    TEST_CASE("comparison")
    {
        CHECK(QNVString("ABC").CompareNoCase("abc") == 0);
        CHECK(QNVString("ab").Compare("abc") == -1);
        CHECK(QNVString("abd").Compare(QNVString("abc")) == 1);
        CHECK(QNVString("ab").Compare("ab") == 0);
        // The underscore is 95, between 'A' (65) and 'a' (97). Being smaller than both shows that
        // letters are compared in lower case; in upper case the order would turn round.
        CHECK(QNVString("_").CompareNoCase("a") < 0);
        CHECK(QNVString("_").CompareNoCase("A") < 0);
        CHECK(QNVString("\xe9").Compare("e") == 1); // bytes compare unsigned
        CHECK(QNVString("a") < QNVString("ab"));
        CHECK(QNVString("b") > QNVString("ab"));
        CHECK(QNVString("a") != "b");
        QNVString same("x");
        CHECK(same == same);
    }

    TEST_CASE("search")
    {
        QNVString abc("abc");
        // An empty search text is never found, and a start outside the text gives -1 instead of
        // being clamped.
        CHECK(abc.Find("") == -1);
        CHECK(abc.Find("b", 5) == -1);
        CHECK(abc.Find("b", -1) == -1);
        CHECK(abc.Find("c") == 2);
        CHECK(abc.Find('b') == 1);
        CHECK(abc.Find(QNVString("bc")) == 1);
        CHECK(abc.Find("abcd") == -1);
        CHECK(QNVString().Find("a") == -1);
        // The start is the first place tried, but the result still counts from the beginning of
        // the text.
        CHECK(QNVString("abab").Find("ab", 1) == 2);
        CHECK(QNVString("abab").Find('a', 1) == 2);
        CHECK(QNVString("aXa").FindLast("a") == 2);
        // The index is the last character a match may cover, not where it may start: "aa" at 1
        // covers 1 and 2, while "aa" at 2 would reach 3. Index 4 lies outside the text and finds
        // nothing.
        CHECK(QNVString("aaaa").FindLastFrom("aa", 2) == 1);
        CHECK(QNVString("aaaa").FindLastFrom("aa", 4) == -1);
        CHECK(QNVString("abc").FindLastFrom("a", 0) == 0);
        CHECK(QNVString("abc").FindLast("") == -1);
    }

    TEST_CASE("editing")
    {
        QNVString s("ab");
        // Lengthening fills up with spaces.
        s.SetLength(5);
        CHECK(s == "ab   ");
        s.SetLength(1);
        CHECK(s == "a");

        QNVString d("abc");
        // A count that runs past the end is cut to what is there.
        d.Delete(1, 10);
        CHECK(d == "a");
        QNVString e("abcdef");
        e.Delete(1, 2);
        CHECK(e == "adef");
        e.Delete(0, 0);
        e.Delete(2, -1);
        CHECK(e == "adef");
        e.Delete(10, 1); // outside the text: nothing
        CHECK(e == "adef");

        QNVString i("ad");
        i.Insert("bc", 1);
        CHECK(i == "abcd");
        // An insert position past the end means the end.
        i.Insert(QNVString("ef"), 99);
        CHECK(i == "abcdef");
        i.Insert("XYZ", 0, 2);
        CHECK(i == "XYabcdef");
        i.Insert("", 0);
        // The string is inserted into itself, so its old text must be kept while it is being
        // rebuilt: "XY", then all of "XYabcdef", then "abcdef".
        i.Insert(i, 2);
        CHECK(i == "XYXYabcdefabcdef");

        QNVString lower("MiXeD 1");
        QNVString copy(lower);
        // The copy shares the block, so changing case in place has to unshare first.
        lower.MakeLower();
        CHECK(lower == "mixed 1");
        CHECK(copy == "MiXeD 1");
    }

    TEST_CASE("Replace")
    {
        struct Case
        {
            const char* text;
            const char* find;
            const char* with;
            const char* expected;
        };
        // The scan goes from left to right and continues behind the inserted text, so "a" to "aa"
        // does not loop and "aaa" gives "ba". An empty search text changes nothing.
        const Case cases[] = {
            {"aXa", "a", "aa", "aaXaa"},  {"aXa", "", "b", "aXa"},
            {"aXa", "a", "", "X"},        {"one two one", "one", "1", "1 two 1"},
            {"aaa", "aa", "b", "ba"},     {"", "a", "b", ""},
            {"abc", "abc", "xyz", "xyz"},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            QNVString s(c.text);
            s.Replace(c.find, c.with);
            CHECK(s == c.expected);
        }
        QNVString self("abab");
        // The replacement is the string being changed; both places must receive the old "abab",
        // not a half-finished result.
        self.Replace("b", self);
        CHECK(self == "aababaabab");
    }

    TEST_CASE("reading")
    {
        CHECK(QNVString("abc").SubString(1, 10) == "bc");
        CHECK(QNVString("abc").SubString(3, 1).IsEmpty());
        CHECK(QNVString("abc").SubString(0, 2) == "ab");
        CHECK(QNVString("abc").LastChar() == 'c');
        CHECK(QNVString().LastChar() == 0);
        CHECK(QNVString("abc")[1] == 'b');
        // The index equal to the length reads the terminating zero.
        CHECK(QNVString("abc")[3] == 0);

        QNVString upper("ABC1");
        QNVString up = upper.ToUpper();
        CHECK(up.mData == upper.mData); // nothing changed: still shared
        QNVString low = upper.ToLower();
        CHECK(low == "abc1");
        CHECK(upper == "ABC1");
        // The '{' directly follows 'z' in ASCII and must stay, which checks the upper bound of the
        // letter range.
        CHECK(QNVUpperCase("aBz{") == "ABZ{");
        // Only the letters A to Z change; the byte 0xC4 is left alone.
        CHECK(QNVLowerCase("A\xc4Z") == "a\xc4z");
    }

    TEST_CASE("Trim")
    {
        QNVString padded("\t a b \r\n");
        CHECK(padded.Trim() == "a b");
        CHECK(padded.TrimRight() == "\t a b");
        CHECK(QNVTrimLeft(padded) == "a b \r\n");
        CHECK(QNVTrim(padded) == "a b");
        QNVString nbsp("\xa0x");
        // Byte 0xA0 does not count as blank, so nothing is trimmed and the result still shares the
        // block.
        CHECK(nbsp.Trim() == "\xa0x");
        CHECK(nbsp.Trim().mData == nbsp.mData);
        // The control character 1 is trimmed like a space.
        CHECK(QNVString("  \x01 ").Trim().IsEmpty());
    }

    TEST_CASE("ToInt")
    {
        struct Case
        {
            const char* text;
            int expected;
        };
        // The default is -1, so -1 marks a refused text. A lone minus is not refused but gives 0.
        // Blanks are accepted around the number, not inside it, and a plus sign is refused.
        const Case cases[] = {
            {" 42 ", 42},
            {"-", 0},
            {"-17", -17},
            {"007", 7},
            {"+5", -1},
            {"4 2", -1},
            {"1-2", -1},
            {"", -1},
            {"   ", -1},
            {"12a", -1},
            {"2147483647", 2147483647},
            {"4294967296", 0}, // wraps in 32 bits
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            CHECK(QNVString(c.text).ToInt(-1) == c.expected);
            CHECK(QNVStringToInt(c.text, -1) == c.expected);
        }
        CHECK(QNVString("x").ToInt() == 0);
    }

    TEST_CASE("settings integers: decimal with a minus, hexadecimal after $ or 0x")
    {
        struct Case
        {
            const char* text;
            bool read;
            int expected;
        };
        // Hexadecimal digits fill all 32 bits, so $FFFFFFFF is -1, while decimals must fit a
        // signed int. Unlike ToInt, a value that is too large is refused, not wrapped, and so is a
        // lone minus. The lowest int is written as a difference because 2147483648 does not fit an
        // int literal.
        const Case cases[] = {
            {" 42 ", true, 42},
            {"-17", true, -17},
            {"$1F", true, 31},
            {"0x1F", true, 31},
            {"0X1f", true, 31},
            {"-$10", true, -16},
            {"$FFFFFFFF", true, -1},
            {"0x80000000", true, -2147483647 - 1},
            {"2147483647", true, 2147483647},
            {"-2147483648", true, -2147483647 - 1},
            {"2147483648", false, 0},
            {"$100000000", false, 0},
            {"+5", false, 0},
            {"", false, 0},
            {"-", false, 0},
            {"$", false, 0},
            {"0x", false, 0},
            {"$1G", false, 0},
            {"12a", false, 0},
            {"4 2", false, 0},
            {"x1F", false, 0},
            {"--1", false, 0},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            int value = 1234;
            CHECK(QNVParseSettingInteger(c.text, value) == c.read);
            // A refused text must leave the caller's value as it was, here 1234.
            CHECK(value == (c.read ? c.expected : 1234));
        }
    }

    TEST_CASE("ToFloat")
    {
        struct Case
        {
            const char* text;
            float expected;
        };
        // The result -9 means refused. A digit is required before the point but not after it, and
        // blanks may surround the point. "-0.5" checks that the sign survives an integer part of
        // zero, and the 13 decimals of the last row would not fit an int.
        const Case cases[] = {
            {"1.", 1.0f},
            {"1 . 5", 1.5f},
            {"-0.5", -0.5f},
            {"-2.25", -2.25f},
            {"3", 3.0f},
            {" 12.125 ", 12.125f},
            {".5", -9.0f},
            {"1.a", -9.0f},
            {"abc", -9.0f},
            {"2147483647", -9.0f},
            {"", -9.0f},
            {"1.5.", -9.0f},
            {"0.1234567891234", 0.12345679f},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            CHECK(QNVString(c.text).ToFloat(-9.0f) == doctest::Approx(c.expected).epsilon(1e-7));
            CHECK(QNVStringToFloat(c.text, -9.0f) == doctest::Approx(c.expected).epsilon(1e-7));
        }
    }

    TEST_CASE("hexadecimal and decimal texts")
    {
        // A single digit counts as the high half of the byte: 15 * 16 = 240. With two digits, "ab"
        // is 10 * 16 + 11 = 171.
        CHECK(QNVString("F").HexToByte() == 240);
        CHECK(QNVString("ab").HexToByte() == 171);
        CHECK(QNVString("zz").HexToByte() == 0);
        CHECK(QNVString("").HexToByte() == 0);
        CHECK(QNVHexPairToByte("7f") == 127);
        CHECK(QNVHexPairToByte(nullptr) == 0);
        // Only the low byte is written: 427 is 0x1AB, which leaves AB.
        CHECK(QNVString::FromByteHex(427) == "AB");
        CHECK(QNVString::FromByteHex(5) == "05");

        CHECK(QNVString::FromInt(-12) == "-12");
        CHECK(QNVString::FromInt(-2147483647 - 1) == "-2147483648");
        CHECK(QNVString::FromUInt(4294967295u) == "4294967295");
        CHECK(QNVString::FromIntPadded(7, 3) == "007");
        // The zeros go in front of the finished text, minus sign included. The width is a minimum,
        // so the longer number below is not cut.
        CHECK(QNVString::FromIntPadded(-5, 4) == "00-5");
        CHECK(QNVString::FromIntPadded(1234, 2) == "1234");
        CHECK(QNVString::FromUIntPadded(42, 5) == "00042");
        CHECK(QNVString::FromUIntPadLeft(7, 3, ' ') == "  7");
        CHECK(QNVString::FromUIntPadRight(7, 3, '*') == "7**");
    }
}
