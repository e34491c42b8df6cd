/*
 * Pins down the exact behaviour of the pointer list, the string list, the dictionary and the field
 * parser: growth steps, index limits, the order of equal keys and the splitting rules. Small
 * integers cast to pointers serve as list items, so the pointer list cases need no item memory and
 * can compare contents as plain numbers. String lists are compared as one text with their keys
 * joined by a bar. Freed items are noted in one shared vector, which a case must clear before it
 * counts on it. Sorting, searching and sorted insertion have to use the same comparison, since a
 * search relies on the order the sort made.
 */
#include <doctest/doctest.h>

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/foundation/text/QNVStringDictionary.h"
#include "libs/foundation/text/QNVStringList.h"
#include "libs/foundation/text/QNVStringParser.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace
{
// The pointer is a disguised number and must not be dereferenced. P(0) is a null pointer, so item
// 0 looks the same as the null that Get returns for a bad index.
void* P(intptr_t aValue)
{
    return reinterpret_cast<void*>(aValue);
}

intptr_t V(void* aItem)
{
    return reinterpret_cast<intptr_t>(aItem);
}

std::vector<intptr_t> Items(const QNVList& aList)
{
    std::vector<intptr_t> items;
    for (int i = 0; i < aList.Count(); ++i)
        items.push_back(V(aList.Get(i)));
    return items;
}

// Filled by RecordFree in the order of the calls, so the cases can check which items left a list
// and also in what sequence.
std::vector<intptr_t> sFreed;
// The callback gets the address of the slot, not the item, hence the extra dereference. Slots
// holding null are reported too, as 0.
void RecordFree(void** aSlot)
{
    sFreed.push_back(V(*aSlot));
}

int CompareInts(const void* aItem, const void* aKey)
{
    intptr_t a = reinterpret_cast<intptr_t>(aItem);
    intptr_t b = reinterpret_cast<intptr_t>(aKey);
    // Compares instead of subtracting: a difference of two intptr_t values may overflow or lose
    // its sign when cut down to int.
    return a < b ? -1 : (a > b ? 1 : 0);
}

// An empty key shows as nothing between bars, so "|a" means two keys. An empty list and a list
// with one empty key both give "", and a case that must tell them apart has to check Count as
// well.
std::string Keys(const QNVStringList& aList)
{
    std::string keys;
    for (int i = 0; i < aList.Count(); ++i)
    {
        if (i > 0)
            keys += "|";
        keys += aList.Key(i).c_str();
    }
    return keys;
}
} // namespace

TEST_SUITE("list")
{
    TEST_CASE("the pointer list grows by 4, then 16, then a quarter")
    {
        QNVList list;
        std::vector<int> capacities;
        for (int i = 1; i <= 77; ++i)
        {
            list.Add(P(i));
            // Notes a capacity just when it differs from the last one, which leaves the list of
            // growth steps.
            if (capacities.empty() || capacities.back() != list.Capacity())
                capacities.push_back(list.Capacity());
        }
        // Steps of 4 lead to 12, steps of 16 lead from there to 76, and then a quarter is added:
        // 76 + 76 / 4 = 95. The 77th item is the first that needs this last step.
        CHECK(capacities == std::vector<int>{4, 8, 12, 28, 44, 60, 76, 95});
        CHECK(list.Count() == 77);
        CHECK(V(list.Get(76)) == 77);
        CHECK(list.Get(77) == nullptr);
        CHECK(list.Get(-1) == nullptr);
        // A count beyond the capacity of 95 takes exactly the room asked for, 200, and the new
        // slots read as null.
        list.SetCount(200);
        CHECK(list.Capacity() == 200);
        CHECK(list.Get(199) == nullptr);
        list.Clear();
        CHECK(list.Count() == 0);
        CHECK(list.Capacity() == 0);
    }

    TEST_CASE("Delete with positive, negative and out-of-range runs")
    {
        struct Case
        {
            int index;
            int count;
            std::vector<intptr_t> left;
            int removed;
        };
        // A negative count removes the items before the index: (5, -2) takes 3 and 4. Runs are cut
        // at the ends of the list, so (1, -3) takes item 0 alone and (2, 10) takes six. Index 8,
        // one past the end, is valid for a backward run but removes nothing forward. A negative
        // index removes nothing, even where its run would reach into the list.
        const Case cases[] = {
            {5, -2, {0, 1, 2, 5, 6, 7}, 2},
            {1, -3, {1, 2, 3, 4, 5, 6, 7}, 1},
            {2, 10, {0, 1}, 6},
            {7, 1, {0, 1, 2, 3, 4, 5, 6}, 1},
            {8, 1, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
            {8, -1, {0, 1, 2, 3, 4, 5, 6}, 1},
            {3, 0, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
            {-1, 2, {0, 1, 2, 3, 4, 5, 6, 7}, 0},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.index);
            CAPTURE(c.count);
            // Needed in each round: the previous row's list reported its remaining items when it
            // was destroyed, after the clear at the end of the loop body.
            sFreed.clear();
            QNVList list(&RecordFree);
            for (int i = 0; i < 8; ++i)
                list.Add(P(i));
            // Delete returns the number of items left, not the number removed.
            CHECK(list.Delete(c.index, c.count) == static_cast<int>(c.left.size()));
            CHECK(Items(list) == c.left);
            CHECK(static_cast<int>(sFreed.size()) == c.removed);
            sFreed.clear();
        }
        QNVList four;
        for (int i = 0; i < 4; ++i)
            four.Add(P(i));
        four.Delete(7, 1);
        CHECK(four.Count() == 4);
    }

    TEST_CASE("the free callback sees every item that leaves the list")
    {
        sFreed.clear();
        {
            QNVList list(&RecordFree);
            list.Add(P(10));
            list.Add(P(11));
            list.Add(P(12));
            list.Add(P(13));
            list.Put(0, P(10)); // the same pointer: no callback
            CHECK(sFreed.empty());
            list.Put(0, P(20));
            CHECK(sFreed == std::vector<intptr_t>{10});
            // Shrinking frees the items cut off, in index order: 12, then 13.
            list.SetCount(2);
            CHECK(sFreed == std::vector<intptr_t>{10, 12, 13});
            // Growing adds a null slot without a callback. That slot is reported when the list is
            // destroyed, so a free callback has to cope with null.
            list.SetCount(3);
            CHECK(list.Get(2) == nullptr);
            list.Delete(0, 1);
            CHECK(sFreed == std::vector<intptr_t>{10, 12, 13, 20});
        } // destruction frees what is left
        CHECK(sFreed == std::vector<intptr_t>{10, 12, 13, 20, 11, 0});
        sFreed.clear();
    }

    TEST_CASE("Insert, IndexOf and SetCapacity")
    {
        QNVList list;
        list.Add(P(1));
        list.Add(P(3));
        CHECK(list.Insert(1, P(2)) == 1);
        // An index past the end appends, and the return value is the place really used: 3, not 9.
        CHECK(list.Insert(9, P(4)) == 3);
        CHECK(list.Insert(0, P(0)) == 0);
        CHECK(Items(list) == std::vector<intptr_t>{0, 1, 2, 3, 4});
        CHECK(list.IndexOf(P(3)) == 3);
        CHECK(list.IndexOf(P(9)) == -1);
        list.SetCapacity(2); // below the count: refused
        CHECK(list.Capacity() >= 5);
        list.SetCapacity(5);
        CHECK(list.Capacity() == 5);
        CHECK(Items(list) == std::vector<intptr_t>{0, 1, 2, 3, 4});
    }

    TEST_CASE("quick sort and binary search")
    {
        QNVList list;
        int position = -1;
        // When nothing is found, position still gets a meaning: the index where the key would have
        // to be inserted. For an empty list that is 0.
        CHECK_FALSE(list.Search(&CompareInts, P(3), position));
        CHECK(position == 0);

        for (intptr_t v : {5, 3, 1, 3})
            list.Add(P(v));
        list.Sort(&CompareInts);
        CHECK(Items(list) == std::vector<intptr_t>{1, 3, 3, 5});
        CHECK(list.Search(&CompareInts, P(3), position));
        // With two equal items at 1 and 2 the search gives the first of them.
        CHECK(position == 1);
        CHECK_FALSE(list.Search(&CompareInts, P(4), position));
        // 4 belongs between the 3 at index 2 and the 5 at index 3, so the insertion point is 3.
        // For 9 below it is 4, the count.
        CHECK(position == 3);
        CHECK_FALSE(list.Search(&CompareInts, P(9), position));
        CHECK(position == 4);

        list.AddSorted(&CompareInts, P(4));
        list.AddSorted(&CompareInts, P(9));
        list.AddSorted(&CompareInts, P(0));
        CHECK(Items(list) == std::vector<intptr_t>{0, 1, 3, 3, 4, 5, 9});
        // Removes one of the two 3s, not both. The 7 on the next line is not in the list, and that
        // call changes nothing.
        list.RemoveSorted(&CompareInts, P(3));
        list.RemoveSorted(&CompareInts, P(7));
        CHECK(Items(list) == std::vector<intptr_t>{0, 1, 3, 4, 5, 9});

        // A large list in a bad order sorts fully.
        QNVList big;
        // 7919 shares no factor with 5000, so the products modulo 5000 give each number from 0 to
        // 4999 exactly once. After sorting, the item at index i must therefore be i.
        for (int i = 0; i < 5000; ++i)
            big.Add(P((i * 7919) % 5000));
        big.Sort(&CompareInts);
        bool ordered = true;
        for (int i = 0; i < 5000; ++i)
            ordered = ordered && V(big.Get(i)) == i;
        CHECK(ordered);
    }

    TEST_CASE("a sorted case-insensitive string list keeps later equal keys first")
    {
        QNVStringList list;
        list.SetCaseInsensitive(true);
        list.SetSorted(true);
        list.Add("b");
        list.Add("A");
        // Equal to "A" when case is ignored, and inserted before it. Find below then gives index 0
        // for "A", which is the entry "a".
        list.Add("a");
        CHECK(Keys(list) == "a|A|b");
        int position = -1;
        CHECK(list.Find("A", position));
        CHECK(position == 0);
        CHECK_FALSE(list.Find("aa", position));
        // "aa" sorts after both forms of "a" and before "b", so its insertion point is 2.
        CHECK(position == 2);
        CHECK(list.IndexOf("B") == 2);

        QNVStringList exact;
        exact.SetSorted(true);
        exact.Add("b");
        exact.Add("A");
        exact.Add("a");
        CHECK(Keys(exact) == "A|a|b");
        CHECK(exact.IndexOf("B") == -1);
        exact.SetCaseInsensitive(true); // re-sorts under the new comparison
        // Just the place of "b" is checked, since "A" and "a" are now equal and their order is
        // left open.
        CHECK(exact.Key(2) == "b");
    }

    TEST_CASE("IndexOf follows the case flag")
    {
        QNVStringList list;
        list.Add("x");
        list.Add("abc");
        list.Add("ABC");
        CHECK(list.IndexOf("ABC") == 2);
        list.SetCaseInsensitive(true);
        // Once case is ignored "abc" matches too, and the first match from the front wins: 1
        // instead of 2.
        CHECK(list.IndexOf("ABC") == 1);
        CHECK(list.IndexOf("nope") == -1);
    }

    TEST_CASE("string list editing, values and sorting on demand")
    {
        QNVStringList list;
        // The values are addresses of local variables, so this list must store them without
        // freeing them.
        int a = 1, b = 2;
        list.AddWithValue("zeta", &a);
        list.AddWithValue("alpha", &b);
        list.Insert(1, "mid");
        list.InsertWithValue(99, "end", &a);
        CHECK(Keys(list) == "zeta|mid|alpha|end");
        CHECK(list.Value(0) == &a);
        CHECK(list.Value(2) == &b);
        CHECK(list.Value(9) == nullptr);
        CHECK(list.Key(9).IsEmpty());
        list.SetKey(1, "beta");
        list.SetValue(1, &b);
        CHECK(list.Value(1) == &b);

        list.SetSorted(true);
        CHECK(Keys(list) == "alpha|beta|end|zeta");
        // Values travel with their keys: alpha came from index 2 and brings &b along.
        CHECK(list.Value(0) == &b);
        list.SetCount(5); // an empty key goes to the front of a sorted list
        CHECK(Keys(list) == "|alpha|beta|end|zeta");
        // Shrinking cuts from the end of the sorted order, so the empty key and alpha stay.
        list.SetCount(2);
        CHECK(Keys(list) == "|alpha");
        list.Delete(0);
        list.Delete(5);
        CHECK(Keys(list) == "alpha");
        list.SetSorted(false);
        // With sorting off a new key goes to the end, although aardvark would sort before alpha.
        list.Add("aardvark");
        CHECK(Keys(list) == "alpha|aardvark");
        list.Clear();
        CHECK(list.Count() == 0);
    }

    TEST_CASE("deleting entries while walking the list backwards")
    {
        QNVStringList list;
        list.SplitCommas("keep,drop,keep,drop,drop");
        // Delete moves the later entries down by one. Walking from the end keeps the indexes still
        // to be visited valid; a forward walk would skip the second of two neighbouring drops.
        for (int i = list.Count() - 1; i >= 0; --i)
            if (list.Key(i) == "drop")
                list.Delete(i);
        CHECK(Keys(list) == "keep|keep");
    }

    TEST_CASE("splitting into fields and lines")
    {
        struct Case
        {
            const char* text;
            char separator;
            const char* keys;
            int count;
        };
        // A separator ends a field instead of opening a new one: "a,,b," has three fields, "," has
        // one empty field and an empty text has none.
        const Case cases[] = {
            {"a,,b,", ',', "a||b", 3}, {",a", ',', "|a", 2}, {"", ',', "", 0},
            {"a;b", ';', "a|b", 2},    {",", ',', "", 1},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            QNVStringList list;
            list.Split(c.text, c.separator);
            CHECK(list.Count() == c.count);
            CHECK(Keys(list) == c.keys);
        }
        QNVStringList commas;
        commas.SplitCommas("a,,b,");
        CHECK(Keys(commas) == "a||b");
        // A null buffer empties the list whatever length is given; the fields of the earlier split
        // do not stay behind.
        commas.SplitBuffer(nullptr, 4, ',');
        CHECK(commas.Count() == 0);
        commas.SplitBuffer("x,y\0z,w", 7, ','); // a 0 byte ends the text
        CHECK(Keys(commas) == "x|y");

        QNVStringList lines;
        // \r\n, a lone \r and a lone \n each end one line, and a break at the very end opens no
        // further line. Text() then joins with \r\n and adds none after the last line.
        lines.SetLines("x\r\ny\rz\n", 7);
        CHECK(Keys(lines) == "x|y|z");
        CHECK(lines.Text() == "x\r\ny\r\nz");
        // The first \r ends "a", and the \r\n after it ends an empty line, which gives three lines
        // rather than two.
        lines.SetLines("a\r\r\nb", 5);
        CHECK(lines.Count() == 3);
        CHECK(Keys(lines) == "a||b");
        lines.SetLines("a\0b\nc", 5);
        CHECK(Keys(lines) == "a");
        lines.SetLines("\n\n", 2);
        CHECK(lines.Count() == 2);
        lines.SetText("one\ntwo");
        CHECK(lines.Text() == "one\r\ntwo");
        lines.Clear();
        CHECK(lines.Text().IsEmpty());
    }

    TEST_CASE("string lists load from and save to streams and files")
    {
        QNVStringList list;
        list.SetLines("alpha\nbeta\r\ngamma", 17);
        QNVMemoryStream stream;
        CHECK(list.SaveToStream(&stream));
        // 5 + 2 + 4 + 2 + 5 = 18 bytes: both breaks are written as \r\n, with none at the end. The
        // text given had 17, as its first break was a bare \n.
        CHECK(stream.Size() == 18);
        // Saving leaves the stream at its end, so it has to be rewound before the list can be
        // loaded from it.
        CHECK(stream.Seek(0));
        QNVStringList loaded;
        loaded.Add("old");
        CHECK(loaded.LoadFromStream(&stream));
        CHECK(Keys(loaded) == "alpha|beta|gamma");

        QNVMemoryStream empty;
        // An empty stream is a successful load of no lines, and it replaces the old content. A
        // null stream, below, is a failure.
        CHECK(loaded.LoadFromStream(&empty));
        CHECK(loaded.Count() == 0);
        CHECK_FALSE(loaded.LoadFromStream(nullptr));
        CHECK_FALSE(loaded.SaveToStream(nullptr));

        CHECK(list.SaveToFile("list_test_save.txt"));
        QNVStringList fromFile;
        CHECK(fromFile.LoadFromFile("list_test_save.txt"));
        CHECK(Keys(fromFile) == "alpha|beta|gamma");
        CHECK_FALSE(fromFile.LoadFromFile("no_such_dir/missing.txt"));
        std::remove("list_test_save.txt");
    }

    TEST_CASE("the dictionary owns its texts and is sorted without regard to case")
    {
        QNVStringDictionary dictionary;
        CHECK(dictionary.Sorted());
        CHECK(dictionary.CaseInsensitive());
        // The dictionary takes over the QNVString made here, so the caller must neither delete it
        // nor pass the address of a local.
        dictionary.AddWithValue("Title", new QNVString("Hello"));
        dictionary.AddWithValue("ok", new QNVString("OK"));
        dictionary.AddWithValue("cancel", new QNVString("Cancel"));
        CHECK(Keys(dictionary) == "cancel|ok|Title");
        int position = -1;
        REQUIRE(dictionary.Find("TITLE", position));
        CHECK(*static_cast<QNVString*>(dictionary.Value(position)) == "Hello");
        dictionary.Delete(0);
        CHECK(dictionary.Count() == 2);

        // A null element counts as success, and the entries already held are dropped.
        CHECK(dictionary.LoadFromElement(nullptr));
        CHECK(dictionary.Count() == 0);
        dictionary.AddWithValue("left", new QNVString("over")); // freed by the destructor
    }

    TEST_CASE("the field parser")
    {
        QNVStringParser parser(QNVString(), ':');
        parser.Parse("a:b:");
        // Unlike the string list's Split, the parser lets a separator at the end open one more
        // empty field: "a:b:" has three fields here, where Split would give two.
        CHECK(parser.FieldCount() == 3);
        CHECK(parser.Field(0) == "a");
        CHECK(parser.Field(1) == "b");
        CHECK(parser.Field(2).IsEmpty());
        CHECK(parser.Field(3).IsEmpty());
        parser.Parse("");
        // After Parse an empty text counts as one empty field, while the static CountFieldsOf
        // gives 0 for it.
        CHECK(parser.FieldCount() == 1);
        parser.Parse("12:-3.5:x");
        CHECK(parser.FieldAsInt(0) == 12);
        CHECK(parser.FieldAsFloat(1) == doctest::Approx(-3.5f));
        // Text that is no number reads as 0, so a caller cannot tell it from a real 0.
        CHECK(parser.FieldAsInt(2) == 0);

        // Before Parse the fields are read from the text itself.
        QNVStringParser unparsed("p;q;r", ';');
        CHECK(unparsed.FieldCount() == 3);
        CHECK(unparsed.Field(1) == "q");

        CHECK(QNVStringParser::FieldOf("a:b", ':', 5).IsEmpty());
        CHECK(QNVStringParser::FieldOf("a:b", ':', 1) == "b");
        CHECK(QNVStringParser::FieldOf(":b", ':', 0).IsEmpty());
        CHECK(QNVStringParser::CountFieldsOf("", ':') == 0);
        CHECK(QNVStringParser::CountFieldsOf("a::", ':') == 3);
        CHECK(QNVStringParser::FieldOfAsInt("1,22,3", ',', 1) == 22);
        CHECK(QNVStringParser::FieldOfAsFloat("1,2.5", ',', 1) == doctest::Approx(2.5f));
    }
}
