#include <doctest/doctest.h>

#include "libs/launcher/UpdateList.h"

#include <climits>
#include <string>

TEST_SUITE("launcher")
{
    namespace
    {
    // The list as "version:kind:text:size" joined by spaces.
    std::string Describe(const UpdateList& aList)
    {
        std::string out;
        for (int i = 0; i < aList.Count(); ++i)
        {
            const UpdateInfo* info = aList.At(i);
            if (!out.empty())
                out += " ";
            out += std::to_string(info->version) + ":" + std::to_string(info->kind) + ":" +
                   info->text.c_str() + ":" + std::to_string(info->size);
        }
        return out;
    }
    }

    TEST_CASE("ParseUpdateList: fields, skipped entries and order")
    {
        struct Case
        {
            const char* text;
            const char* expected;
        };
        const Case cases[] = {
            {"", ""},
            {"3|1|a.zip|10", "3:1:a.zip:10"},
            // Ascending by version whatever the reply's order.
            {"7|1|c|1,3|1|a|1,5|1|b|1", "3:1:a:1 5:1:b:1 7:1:c:1"},
            // Equal versions: the later entry goes first.
            {"4|1|first|1,4|1|second|1,4|1|third|1", "4:1:third:1 4:1:second:1 4:1:first:1"},
            // Three or five fields are skipped; a trailing empty field does not count.
            {"1|1|x,2|1|y|5|extra,3|1|z|", ""},
            {"1|1|x,2|1|ok|2,3|1|y|5|extra", "2:1:ok:2"},
            // Not a number: version and size 0, kind -1 (an archive); blanks are trimmed.
            {"v|k|t|s", "0:-1:t:0"},
            {" 12 | 0 |http://x| 7 ", "12:0:http://x:7"},
            {"-3|1|neg|-1", "-3:1:neg:-1"},
            // Empty pieces between commas are no entries.
            {",,5|1|a|1,", "5:1:a:1"},
        };
        for (const Case& c : cases)
        {
            CAPTURE(c.text);
            UpdateList list;
            ParseUpdateList(list, c.text);
            CHECK(Describe(list) == c.expected);
        }
    }

    TEST_CASE("ParseUpdateList replaces the earlier content; At, FindKind and TotalSize")
    {
        UpdateList list;
        ParseUpdateList(list, "9|1|old|1");
        ParseUpdateList(list, "2|1|a|100,3|0|http://site/x|50,4|0|http://site/y|25");
        REQUIRE(list.Count() == 3);
        CHECK(list.At(-1) == nullptr);
        CHECK(list.At(3) == nullptr);
        REQUIRE(list.FindKind(0) != nullptr);
        CHECK(list.FindKind(0)->text == "http://site/x");
        CHECK(list.FindKind(7) == nullptr);
        CHECK(list.TotalSize() == 175);

        // Sizes that pass 32 bits together still add up.
        ParseUpdateList(list, "1|1|a|2147483647,2|1|b|2147483647");
        CHECK(list.TotalSize() == 2LL * INT_MAX);
    }

    TEST_CASE("HasDiskSpaceFor: strictly more free kilobytes than needed, in 64 bits")
    {
        UpdateList list;
        ParseUpdateList(list, "1|1|a|100,2|1|b|100");
        CHECK_FALSE(list.HasDiskSpaceFor(200 * 1024LL));        // equal is not enough
        CHECK_FALSE(list.HasDiskSpaceFor(200 * 1024LL + 1023)); // still 200 whole KB
        CHECK(list.HasDiskSpaceFor(201 * 1024LL));
        // More than 2 TiB free (a 32-bit kilobyte count would turn negative here).
        CHECK(list.HasDiskSpaceFor(3LL << 40));
        CHECK(list.HasDiskSpaceFor(LLONG_MAX));
        CHECK_FALSE(list.HasDiskSpaceFor(0));
    }

    TEST_CASE("HasDiskSpace asks the free-space query; unreadable space counts as enough")
    {
        UpdateList list;
        ParseUpdateList(list, "1|1|a|1000");
        UpdateList::SetFreeSpaceQuery(
            [](long long& aBytes)
            {
                aBytes = 1000 * 1024LL;
                return true;
            });
        CHECK_FALSE(list.HasDiskSpace());
        UpdateList::SetFreeSpaceQuery([](long long&) { return false; });
        CHECK(list.HasDiskSpace());
        // The real drive: the test folder's drive has far more than 1 MB free.
        UpdateList::SetFreeSpaceQuery(nullptr);
        CHECK(list.HasDiskSpace());
    }
}
