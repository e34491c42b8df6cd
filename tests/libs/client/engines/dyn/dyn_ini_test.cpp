/*
 * Drives c_dyn_ini, a settings file whose values live in a default section and in sections for
 * single days. Writing a dated value makes the day's section and lists the day under Dates in the
 * plain section. A read uses the day's section when there is one and the default section
 * otherwise. Since changes reach the disk only when the object is destroyed, tests that look at
 * the raw text end the object's block first.
 */
#include "libs/client/engines/dyn/c_dyn_ini.h"
#include "tests/libs/client/engines/dyn/dyn_test_support.h"

#include <doctest/doctest.h>

#include <string>
#include <vector>

namespace
{
const char* const kFile = "dated.ini";

// A fresh file opened in a c_dyn_ini; the object writes it back when it goes.
struct dated_file
{
    // The text is written before open, because open refuses a file that does not exist.
    explicit dated_file(const std::string& text = "")
    {
        dyn_write_file(kFile, text);
        REQUIRE(ini.open(kFile));
    }
    // C++ runs this body before it destroys the member ini, so a changed file is written after the
    // removal. The first test reads that text and then removes the file itself.
    ~dated_file() { std::remove(kFile); }
    c_dyn_ini ini;
};
} // namespace

TEST_CASE("dated ini: a range writes one section per day and lists the days once")
{
    {
        dated_file f;
        // Both ends belong to the range, which crosses the year: 30-12, 31-12 and 1-1 make three
        // sections.
        CHECK(f.ini.write_dated_range("S", "Logo", "w.tga", "30-12-2007", "1-1-2008"));
        CHECK(f.ini.write_dated("S", "Other", "o.tga", "31-12-2007")); // already listed
        CHECK(f.ini.read_dates("S") == std::vector<std::string>{"30-12-2007", "31-12-2007", "1-1-2008"});
        for (const char* day : {"30-12-2007", "31-12-2007", "1-1-2008"})
            CHECK(f.ini.has_dated_section("S", day));
        // A first date after the last writes nothing.
        CHECK(f.ini.write_dated_range("S", "Logo", "x.tga", "5-1-2008", "4-1-2008"));
        // The empty range above still answered true: having nothing to write is no failure.
        CHECK_FALSE(f.ini.has_dated_section("S", "4-1-2008"));
        CHECK(f.ini.write_default("S", "Logo", "d.tga"));
    }
    const std::string text = dyn_read_file(kFile);
    CAPTURE(text);
    CHECK(text.find("Dates = 30-12-2007, 31-12-2007, 1-1-2008") != std::string::npos);
    CHECK(text.find("[S Default]") != std::string::npos);
    std::remove(kFile);
}

TEST_CASE("dated ini: a day's section answers for that day only, without per-key fall-back")
{
    dated_file f("[S Default]\nLogo=d.tga\nOther=od.tga\n[S 2-5-2007]\nLogo=day.tga\n");
    CHECK(f.ini.read("S", "2-5-2007", "Logo", "!") == "day.tga");
    CHECK(f.ini.read("S", "02-05-2007", "Logo", "!") == "day.tga"); // the date is normalised
    // Other exists in the default section, but the day's own section hides that section as a
    // whole, so the caller's fallback comes back.
    CHECK(f.ini.read("S", "2-5-2007", "Other", "!") == "!");
    CHECK(f.ini.read("S", "3-5-2007", "Logo", "!") == "d.tga");
    CHECK(f.ini.read("T", "3-5-2007", "Logo", "!") == "!");
}

TEST_CASE("dated ini: a day's section with a line that is no entry still answers for its day")
{
    // The stray line has no equals sign. If it made the section count as absent, the read of Other
    // would give od.tga.
    dated_file f("[S Default]\nLogo=d.tga\nOther=od.tga\n[S 2-5-2007]\nLogo=day.tga\nthis line is no entry\n");
    CHECK(f.ini.read("S", "2-5-2007", "Logo", "!") == "day.tga");
    CHECK(f.ini.read("S", "2-5-2007", "Other", "!") == "!");
}

TEST_CASE("dated ini: numbered values continue the default section's count in a new day")
{
    dated_file f;
    CHECK(f.ini.add("S", "a"));
    CHECK(f.ini.add("S", "b"));
    // The two default values bring Count to 2, so c takes key 2 on 1-5-2007 and d takes key 3,
    // leaving 4. The day 2-5-2007 is new when the range reaches it, so there d takes key 2 and
    // Count becomes 3.
    CHECK(f.ini.add_dated("S", "c", "1-5-2007"));
    CHECK(f.ini.add_dated_range("S", "d", "1-5-2007", "2-5-2007"));
    CHECK(f.ini.read("S", "1-1-2000", "Count", "!") == "2");
    CHECK(f.ini.read("S", "1-5-2007", "Count", "!") == "4");
    CHECK(f.ini.read("S", "1-5-2007", "2", "!") == "c");
    CHECK(f.ini.read("S", "1-5-2007", "3", "!") == "d");
    CHECK(f.ini.read("S", "2-5-2007", "Count", "!") == "3");
    CHECK(f.ini.read("S", "2-5-2007", "2", "!") == "d");
}

TEST_CASE("dated ini: server values it cannot hold are refused and leave the file as it was")
{
    // Empties the error log, so that the searches below find this test's messages only.
    dyn_take_errors();
    // 2147483647 is the largest signed 32-bit number, so Count cannot go up by one more.
    dated_file f("[S Default]\nCount=2147483647\n");
    CHECK_FALSE(f.ini.add("S", "x"));
    CHECK(dyn_take_errors().find("Count 2147483647 of <S Default> out of range") != std::string::npos);
    // A range longer than a year writes nothing.
    CHECK_FALSE(f.ini.write_dated_range("S", "Logo", "x.tga", "1-1-1990", "31-12-2999"));
    CHECK(f.ini.read_dates("S").empty());
    CHECK(dyn_take_errors().find("longer than 366 days") != std::string::npos);
    // A line break would make a line of its own: refused, the day stays unlisted.
    CHECK_FALSE(f.ini.write_dated("S", "Logo", "x.tga\r\n[Other]", "1-5-2007"));
    CHECK_FALSE(f.ini.has_dated_section("S", "1-5-2007"));
    CHECK(f.ini.read_dates("S").empty());
}

TEST_CASE("dated ini: removing a day takes its text as it stands; clean-up keeps today and later")
{
    dated_file f("[S]\nDates=1-5-2007, 3-5-2007, 4-5-2007, 3-5-2007, 9-5-2007, Default\n"
                 "[S 01-05-2007]\nLogo=a\n[S 1-5-2007]\nLogo=b\n[S 3-5-2007]\nLogo=c\n"
                 "[S 4-5-2007]\nLogo=d\n[S Default]\nLogo=e\n");
    // The section name is matched as written, unlike in read: 01-05-2007 goes, 1-5-2007 stays, and
    // a second removal finds nothing.
    CHECK(f.ini.remove_dated_section("S", "01-05-2007"));
    CHECK(f.ini.has_dated_section("S", "1-5-2007"));
    CHECK_FALSE(f.ini.remove_dated_section("S", "01-05-2007"));
    // A fixed today keeps the clean-up independent of the real clock.
    f.ini.set_today("3-5-2007");
    f.ini.clean_up("S");
    // 1-5 is past (dropped with its section), 3-5 is today, 4-5 later, 3-5 listed twice, 9-5
    // without a section, Default kept as a word whose section exists.
    CHECK(f.ini.read_dates("S") == std::vector<std::string>{"3-5-2007", "4-5-2007", "Default"});
    CHECK_FALSE(f.ini.has_dated_section("S", "1-5-2007"));
    CHECK(f.ini.has_dated_section("S", "3-5-2007"));
}

TEST_CASE("dated ini: a query leaves the file untouched, a change is written back")
{
    // The comment line, the CR LF breaks and the spaces round the equals sign make a rewrite in
    // another layout show up in the comparison.
    const std::string text = "; schedule\r\n[S Default]\r\nLogo = d.tga\r\n";
    dyn_write_file(kFile, text);
    {
        c_dyn_ini ini;
        REQUIRE(ini.open(kFile));
        CHECK(ini.read("S", "1-1-2000", "Logo", "!") == "d.tga");
    }
    CHECK(dyn_read_file(kFile) == text);
    {
        c_dyn_ini ini;
        REQUIRE(ini.open(kFile));
        CHECK(ini.write_default("S", "Logo", "n.tga"));
    }
    CHECK(dyn_read_file(kFile).find("n.tga") != std::string::npos);
    std::remove(kFile);
    c_dyn_ini missing;
    CHECK_FALSE(missing.open("no such file.ini"));
}
