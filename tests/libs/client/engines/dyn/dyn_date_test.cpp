/*
 * Checks that a day-month-year text becomes a real calendar day and back, that unusable texts give
 * the current day, and that days step and compare in calendar order.
 */
#include "libs/client/engines/dyn/c_dyn_date.h"

#include <doctest/doctest.h>

TEST_CASE("dated settings date: texts normalise through the calendar, bad ones give today")
{
    struct row
    {
        const char* text;
        const char* expected;
    };
    // Days out of range roll over: 29-2-2007 becomes 1-3-2007, while the leap year 2008 keeps its
    // 29 February.
    const row rows[] = {
        {"1-5-2007", "1-5-2007"},   {"01-05-2007", "1-5-2007"}, {"29-2-2007", "1-3-2007"},
        {"32-1-2007", "1-2-2007"},  {"29-2-2008", "29-2-2008"}, {"0-1-2008", "31-12-2007"},
        {"31-12-2007", "31-12-2007"},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.text);
        c_dyn_date date(r.text);
        CHECK(date.to_text() == r.expected);
    }
    c_dyn_date today;
    for (const char* bad : {"", "1-5", "1-5-2007-3", "tomorrow"})
    {
        CAPTURE(bad);
        c_dyn_date date(bad);
        CHECK(date.to_text() == today.to_text());
    }
}

TEST_CASE("dated settings date: next day and order by year, month, day")
{
    c_dyn_date date("31-12-2007");
    date.next_day();
    CHECK(date.to_text() == "1-1-2008");
    // The day numbers run against the order here, 2 May before 1 June, so comparing days ahead of
    // months would fail.
    const c_dyn_date a("2-5-2007");
    const c_dyn_date b("1-6-2007");
    const c_dyn_date c("1-1-2008");
    CHECK(c_dyn_date::before(a, b));
    CHECK(c_dyn_date::before(b, c));
    CHECK_FALSE(c_dyn_date::before(c, a));
    CHECK_FALSE(c_dyn_date::before(a, a));
    CHECK(c_dyn_date::on_or_before(a, a));
    CHECK_FALSE(c_dyn_date::on_or_before(b, a));
}
