/*
 * Checks a string class whose copies share one reference-counted buffer: which capacity a text
 * gets, when an append writes in place and when it needs a new buffer, and what happens at the
 * limits of the 16-bit length and holder count. The counters of allocations and frees run on
 * across cases, so they are compared between a snapshot taken before and one taken after.
 * SharesWith and GetRefCount tell whether strings use the same buffer.
 */
#include <doctest/doctest.h>

#include "libs/engine/core/containers/NiCountedString.h"

#include <string>
#include <vector>

TEST_SUITE("engine core")
{
    TEST_CASE("counted string: representation sizes")
    {
        struct Case
        {
            const char* pcText;
            unsigned int uiCapacity;
        };
        // The capacity includes the closing zero: nine letters need 10 and fit the small size, ten
        // need 11 and go to 26.
        const Case aCases[] = {{"abcde", 10}, {"abcdefghi", 10}, {"abcdefghij", 26}, {"a", 10}};
        for (const Case& c : aCases)
        {
            CAPTURE(c.pcText);
            NiCountedString s(c.pcText);
            CHECK(std::string(s.GetText()) == c.pcText);
            CHECK(s.GetCapacity() == c.uiCapacity);
            CHECK(s.GetRefCount() == 1);
        }
    }

    TEST_CASE("counted string: empty strings share one representation")
    {
        NiCountedString a; // the first empty string makes the shared representation
        NiCountedString::Statistics kBefore = NiCountedString::GetStatistics();
        // Strings elsewhere may hold the shared buffer too, so only the increase by b, c and d is
        // checked.
        unsigned int uiHolders = a.GetRefCount();
        NiCountedString b("");
        NiCountedString c(nullptr);
        NiCountedString d = NiCountedString::Format("%s", "");
        CHECK(a.SharesWith(b));
        CHECK(a.SharesWith(c));
        CHECK(a.SharesWith(d));
        CHECK(a.GetRefCount() == uiHolders + 3);
        NiCountedString::Statistics kAfter = NiCountedString::GetStatistics();
        CHECK(kAfter.m_uiAllocated == kBefore.m_uiAllocated); // no allocation for empties
        // This counter is checked as a total, not as a difference: the empty buffer is made once
        // for the whole run.
        CHECK(kAfter.m_uiEmptyCreated == 1);
    }

    TEST_CASE("counted string: appending in place, reallocating and sharing")
    {
        NiCountedString s("abcde");
        NiCountedString::Statistics kBefore = NiCountedString::GetStatistics();
        CHECK(s.Append("fgh", 3)); // 8 + 1 <= 10: in place
        CHECK(NiCountedString::GetStatistics().m_uiAllocated == kBefore.m_uiAllocated);
        CHECK(std::string(s) == "abcdefgh");
        CHECK(s.Append("ijklm", 5)); // no room: a new representation of capacity 13 -> 26
        CHECK(NiCountedString::GetStatistics().m_uiAllocated == kBefore.m_uiAllocated + 1);
        CHECK(NiCountedString::GetStatistics().m_uiFreed == kBefore.m_uiFreed + 1);
        CHECK(std::string(s) == "abcdefghijklm");
        CHECK(s.GetCapacity() == 26);
        CHECK(s.Append("xyz", 0));
        CHECK(s.GetLength() == 13);

        // A shared representation is never written by one holder.
        NiCountedString kShared("team");
        NiCountedString kOther = kShared;
        CHECK(kShared.GetRefCount() == 2);
        // Five characters and the zero would fit the capacity of 10, so it is the second holder
        // that forces a copy here, not lack of room.
        CHECK(kOther.Append("s", 1));
        CHECK(std::string(kShared) == "team");
        CHECK(std::string(kOther) == "teams");
        CHECK(kShared.GetRefCount() == 1);

        // Neither is the shared empty one, even when only one string holds it.
        NiCountedString kEmpty;
        NiCountedString kProbe;
        CHECK(kEmpty.Append("abc", 3));
        // kProbe holds the shared empty buffer, so a write into it by kEmpty would show up here.
        CHECK(std::string(kProbe) == "");
        CHECK(std::string(kEmpty) == "abc");
    }

    TEST_CASE("counted string: concatenation and formatting")
    {
        NiCountedString a("left");
        NiCountedString b("right");
        NiCountedString c = a + b;
        CHECK(std::string(c) == "leftright");
        CHECK(c.GetCapacity() == 10); // 9 requested: 16 bytes
        CHECK(std::string(a) == "left");
        CHECK(std::string(a + "!") == "left!");

        NiCountedString f = NiCountedString::Format("%d-%s", 42, "x");
        CHECK(std::string(f) == "42-x");
        CHECK_FALSE(NiCountedString::IsFormatting());

        std::string kLong(3000, 'q');
        NiCountedString kCut = NiCountedString::Format("%s", kLong.c_str());
        // A formatted text that is too long is cut, not refused; 2047 characters and the closing
        // zero make 2048.
        CHECK(kCut.GetLength() == 2047);
    }

    TEST_CASE("counted string: growth past the 16-bit length is refused")
    {
        // Leaves room for two more: the next append lands right on the limit, and the one after it
        // has to fail with the length unchanged.
        std::string kBig(NiCountedString::kMaxLength - 2, 'w');
        NiCountedString s(kBig.c_str());
        CHECK(s.GetLength() == NiCountedString::kMaxLength - 2);
        CHECK(s.Append("ab", 2));
        CHECK(s.GetLength() == NiCountedString::kMaxLength);
        CHECK_FALSE(s.Append("c", 1));
        CHECK(s.GetLength() == NiCountedString::kMaxLength);

        NiCountedString t = s + "more";
        CHECK(t.GetLength() == NiCountedString::kMaxLength); // the left text alone

        // 70000 does not fit 16 bits: plain truncation would leave a length of 70000 - 65536 =
        // 4464.
        std::string kHuge(70000, 'h');
        NiCountedString u(kHuge.c_str());
        CHECK(u.GetLength() == NiCountedString::kMaxLength);
        // std::string reads up to the closing zero, which shows that the zero stands right after
        // the cut text.
        CHECK(std::string(u).size() == NiCountedString::kMaxLength);
    }

    TEST_CASE("counted string: allocation statistics")
    {
        NiCountedString::Statistics kBefore = NiCountedString::GetStatistics();
        {
            NiCountedString a("one");
            NiCountedString b("two");
            NiCountedString c = a;
        }
        NiCountedString::Statistics kAfter = NiCountedString::GetStatistics();
        // c shares a's buffer, so three strings cost two allocations.
        CHECK(kAfter.m_uiAllocated == kBefore.m_uiAllocated + 2);
        CHECK(kAfter.m_uiFreed == kBefore.m_uiFreed + 2);
        // Allocated minus freed is the number alive before; the peak must reach two more, and may
        // be higher from earlier cases.
        CHECK(kAfter.m_uiPeak >= kBefore.m_uiAllocated - kBefore.m_uiFreed + 2);
    }

    TEST_CASE("counted string: a count that would wrap its 16 bits makes a copy instead")
    {
        NiCountedString kSource("shared by many");
        std::vector<NiCountedString> kCopies(0xFFFE, kSource); // count 65535: full
        CHECK(kSource.GetRefCount() == 0xFFFF);
        // One more holder would turn the 16-bit count into 0 while the buffer is still in use.
        NiCountedString kOneMore = kSource;
        CHECK_FALSE(kOneMore.SharesWith(kSource));
        CHECK(std::string(kOneMore) == "shared by many");
        CHECK(kSource.GetRefCount() == 0xFFFF);
        kCopies.clear();
        CHECK(kSource.GetRefCount() == 1);
    }
}
