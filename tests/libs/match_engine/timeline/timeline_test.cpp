/*
 * Checks c_game_var, a timeline of records kept in order of start, and the register through which
 * a context trims its timelines. Most cases fill a timeline from a list of intervals, do one thing
 * to it and compare the intervals left. Two longer cases make hundreds of writes from a fixed
 * seed, so a failure repeats exactly; one of them runs a plain model alongside and compares every
 * search with it. The rest cover refused records, use before init, and timelines that share or
 * change a context.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/ball/kf_ball_records.h"
#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/timeline/c_game_var.h"
#include "libs/match_engine/timeline/c_game_var_mgr.h"

#include <cinttypes>

namespace
{
// A timeline of the given records, in a context of its own unless given one.
struct timeline_fixture
{
    // Only a reference to own is passed on here. The other constructor's body runs after own and
    // var have been built, so init gets a finished context.
    explicit timeline_fixture(const std::vector<interval_t>& intervals, int keep = 0)
        : timeline_fixture(own, intervals, keep)
    {
    }
    // The context must outlive the fixture, because the timeline leaves the context's register
    // when it is destroyed. A non-zero keep exempts it from the register's trims.
    timeline_fixture(fb_match_context& context, const std::vector<interval_t>& intervals, int keep = 0)
    {
        var.init(context, 0, "test var", KF_TYPE_INT_STATE, keep);
        fill_timeline(var, intervals);
    }
    // Declared before var, so it is destroyed after it.
    fb_match_context own;
    c_game_var var;
};

// The interval found at t, or {-99, -99} for none.
interval_t found_at(c_game_var& var, float t)
{
    const kf_base_t* record = var.get_keyframe_at(t);
    return record ? interval_t{record->start, record->end} : interval_t{-99.0f, -99.0f};
}

bool sorted_without_overlap(const c_game_var& var)
{
    // Touching records pass, as {0, 1} and {1, 2} do. Comparing neighbours is enough: with starts
    // in order and each end at or before the next start, no records further apart can overlap.
    for (int i = 1; i < var.count(); ++i)
    {
        if (var.get(i - 1)->start > var.get(i)->start || var.get(i - 1)->end > var.get(i)->start)
            return false;
    }
    return true;
}
} // namespace

TEST_CASE("timeline query: containing record, else the last ended, else none")
{
    timeline_fixture empty({});
    CHECK(empty.var.get_keyframe_at(0.0f) == nullptr);
    CHECK(empty.var.get_keyframe_at(100.0f) == nullptr);

    const interval_t none = {-99.0f, -99.0f};
    const interval_t first = {0.0f, 2.0f};
    const interval_t second = {5.0f, 7.0f};
    struct query
    {
        float t;
        interval_t expected;
    };
    // A record holds from its start up to but not including its end. At 2 the first has ended, yet
    // it is still the answer because nothing has followed it; 3 lies in the gap and gives the
    // first as well. The times also go backwards, so the cached timeline must answer for a time
    // before the one it was last asked.
    const query queries[] = {{3.0f, first},  {1.0f, first},  {-1.0f, none},  {2.0f, first},
                             {5.0f, second}, {6.9f, second}, {7.0f, second}, {100.0f, second}};
    // Asked on a fresh timeline, and in sequence (answers then come from the look-up cache).
    timeline_fixture cached({first, second});
    for (const query& q : queries)
    {
        timeline_fixture fresh({first, second});
        CAPTURE(q.t);
        CHECK(found_at(fresh.var, q.t) == q.expected);
        CHECK(found_at(cached.var, q.t) == q.expected);
    }
}

TEST_CASE("timeline query: an instant record holds from its instant until the next record")
{
    timeline_fixture fixture({{4.0f, 4.0f}, {9.0f, 12.0f}});
    // No time satisfies start <= t < end for an instant, so it is only ever found as the last
    // record ended. That is why 4 and 8 give the same answer, and why 3.9 gives none.
    CHECK(found_at(fixture.var, 3.9f).start == -99.0f);
    CHECK(found_at(fixture.var, 4.0f) == interval_t{4.0f, 4.0f});
    CHECK(found_at(fixture.var, 8.0f) == interval_t{4.0f, 4.0f});
    CHECK(found_at(fixture.var, 9.0f) == interval_t{9.0f, 12.0f});
    CHECK(fixture.var.get_next_after(4.0f)->start == 9.0f);
    // The comparison is strict: a record that starts exactly at the time asked does not count as
    // next.
    CHECK(fixture.var.get_next_after(9.0f) == nullptr);
}

TEST_CASE("timeline insert clips, moves, removes and replaces overlapped records")
{
    struct insert_case
    {
        std::vector<interval_t> before;
        interval_t added;
        std::vector<interval_t> after;
    };
    // Each row reads before, added, after. The records in a before list do not overlap, so the
    // fixture holds them just as written when the new one arrives.
    const insert_case cases[] = {
        // The first is cut at the new start, the second moved to the new end.
        {{{0, 2}, {3, 6}}, {1, 4}, {{0, 1}, {1, 4}, {4, 6}}},
        // A record is never split: its part after the new one is dropped.
        {{{0, 5}}, {1, 2}, {{0, 1}, {1, 2}}},
        // Records inside the new one are removed, the one reaching past it moved.
        {{{1, 2}, {3, 4}, {5, 12}}, {0, 10}, {{0, 10}, {10, 12}}},
        // Equal start: the new record replaces the old one and still clips what follows,
        // so the timeline never holds overlapping records.
        {{{0, 1}, {1, 2}, {2, 5}}, {0, 3}, {{0, 3}, {3, 5}}},
        {{{0, 2}}, {0, 1}, {{0, 1}}},
        // An instant overlaps nothing and goes after the records of its start.
        {{{0, 2}, {2, 4}}, {2, 2}, {{0, 2}, {2, 4}, {2, 2}}},
        // Nothing overlapped: sorted in by start.
        {{{0, 1}, {5, 6}}, {2, 3}, {{0, 1}, {2, 3}, {5, 6}}},
        {{{5, 6}}, {0, 1}, {{0, 1}, {5, 6}}},
    };
    for (const insert_case& c : cases)
    {
        timeline_fixture fixture(c.before);
        fill_timeline(fixture.var, {c.added});
        CAPTURE(describe(c.before));
        CHECK(describe(intervals_of(fixture.var)) == describe(c.after));
    }
}

TEST_CASE("timeline insert keeps the records sorted and apart for any series of writes")
{
    timeline_fixture fixture({});
    std::uint32_t seed = 12345u;
    for (int i = 0; i < 400; ++i)
    {
        // Unsigned arithmetic wraps round on overflow, so the series is the same on every
        // platform.
        seed = seed * 1664525u + 1013904223u;
        // Starts run from 0 to 19.5 and lengths from 0.5 to 4, in halves, which a float holds
        // exactly. Instants are left out: one added at 2 goes behind {2, 4}, and
        // sorted_without_overlap would reject that pair.
        const float start = static_cast<float>((seed >> 8) % 40) * 0.5f;
        const float length = static_cast<float>((seed >> 20) % 8 + 1) * 0.5f;
        fill_timeline(fixture.var, {{start, start + length}});
        REQUIRE(sorted_without_overlap(fixture.var));
    }
}

namespace
{
// The timeline's rules written as plain scans from the first record, to check the searches
// that halve the timeline and step over instants.
struct scanned_timeline
{
    std::vector<interval_t> records;

    // An instant contains no time, so this never returns one.
    int containing(float t) const
    {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].start <= t && t < records[i].end)
                return static_cast<int>(i);
        return -1;
    }
    // Strictly later, so records that start at t itself are passed over; add relies on this to put
    // a new record behind those of equal start.
    int first_after(float t) const
    {
        for (std::size_t i = 0; i < records.size(); ++i)
            if (records[i].start > t)
                return static_cast<int>(i);
        return -1;
    }
    // Searches from the back, so among several ended records the one latest in the list wins,
    // which matters when instants share a time.
    int last_ended(float t) const
    {
        for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i)
            if (records[i].end <= t)
                return i;
        return -1;
    }
    // Tells whether the last record may be lengthened without covering an earlier one. False for
    // an empty list, so the caller can take the last record without a further check.
    bool all_ended_before_last() const
    {
        if (records.empty())
            return false;
        for (std::size_t i = 0; i + 1 < records.size(); ++i)
            if (records[i].end > records.back().start)
                return false;
        return true;
    }
    // Walks the records once and settles each overlap in place, then inserts the new record unless
    // it has already replaced one. Adding {1, 4} to {0, 2}, {3, 6} cuts the first to {0, 1}, moves
    // the second to {4, 6} and puts the new one between them.
    void add(interval_t k)
    {
        bool replaced = false;
        for (std::size_t i = 0; i < records.size();)
        {
            interval_t& q = records[i];
            // Strict on both sides, so touching records do not overlap. An instant at 2 leaves {2,
            // 4} alone but cuts {0, 5} down to {0, 2}.
            if (!(q.end > k.start && q.start < k.end))
                ++i;
            else if (q.start == k.start && !replaced)
            {
                q = k;
                replaced = true;
                ++i;
            }
            else if (q.start > k.start && q.end >= k.end)
            {
                // A record ending exactly with the new one also comes here and is kept as an
                // instant: adding {1, 4} turns {3, 4} into {4, 4}.
                q.start = k.end;
                ++i;
            }
            else if (q.start >= k.start)
                records.erase(records.begin() + static_cast<std::ptrdiff_t>(i));
            else
            {
                q.end = k.start;
                ++i;
            }
        }
        // The new record already stands in the old one's place; inserting it as well would hold it
        // twice.
        if (replaced)
            return;
        const int before = first_after(k.start);
        records.insert(before < 0 ? records.end() : records.begin() + before, k);
    }
    void delete_from(float t)
    {
        // The record containing t stays whole. In a gap everything before the next start stays:
        // with {0, 2}, {5, 7} and t = 3 the next is index 1, so b = 0 and one record is left.
        // Before the first start b becomes -1 and the list is emptied.
        int b = containing(t);
        if (b < 0)
        {
            const int after = first_after(t);
            if (after < 0)
                return;
            b = after - 1;
        }
        records.resize(static_cast<std::size_t>(b + 1));
    }
};
} // namespace

TEST_CASE("timeline searches answer as scans from the first record for any series of writes")
{
    // Records of positive length and instants (as the ball's owners are), deletes from a
    // time on, trims of the history, ends cut short in place and the last record lengthened;
    // after each step every search is compared with the plain scans at times on and between
    // the records.
    for (int instants_in_ten : {0, 5, 9})
    {
        CAPTURE(instants_in_ten);
        timeline_fixture fixture({});
        scanned_timeline expected;
        // Each of the three runs gets its own series of writes.
        std::uint32_t seed = 777u + static_cast<std::uint32_t>(instants_in_ten);
        const auto next = [&seed](std::uint32_t range)
        {
            // The low 8 bits are dropped because the low bits of such a generator repeat after
            // short cycles.
            seed = seed * 1664525u + 1013904223u;
            return (seed >> 8) % range;
        };
        for (int step = 0; step < 600; ++step)
        {
            const std::uint32_t action = next(20);
            // Times from 0 to 29.75 in quarters, close enough together for equal starts and
            // touching ends to come up often.
            const float at = static_cast<float>(next(120)) * 0.25f;
            if (step % 75 == 74)
            {
                // The model has no trimming rule of its own. It drops as many records from the
                // front as the timeline did, so this step checks that the rest is untouched, not
                // how many go.
                const int before = fixture.var.count();
                fixture.var.trim_before(at);
                expected.records.erase(expected.records.begin(),
                                       expected.records.begin() + (before - fixture.var.count()));
            }
            else if (action == 0)
            {
                fixture.var.delete_from(at);
                expected.delete_from(at);
            }
            else if (action == 1 && fixture.var.count() > 0)
            {
                // An end cut short in place, as a running effect is, at times down to its start.
                const int i = static_cast<int>(next(static_cast<std::uint32_t>(fixture.var.count())));
                kf_base_t* record = fixture.var.get(i);
                // Both lists were found equal after the step before, so index i means the same
                // record in each. Instants have nothing to shorten and are skipped.
                if (record->start < record->end)
                {
                    // One time in four the record becomes an instant, otherwise it loses half its
                    // length. The write goes past c_game_var, so its searches must be right for an
                    // end it was not told about.
                    record->end = next(4) == 0 ? record->start : record->start + (record->end - record->start) * 0.5f;
                    expected.records[static_cast<std::size_t>(i)].end = record->end;
                }
            }
            else if (action == 2 && expected.all_ended_before_last())
            {
                // The last record lengthened in place (an instant too), as the match's end is,
                // when all before it have ended at its start.
                kf_base_t* record = fixture.var.get(fixture.var.count() - 1);
                // {4, 4} becomes {4, 5} and {4, 6} becomes {4, 7}. This too is written straight
                // into the record, so the condition above has to keep the records apart.
                record->end = (record->start > record->end ? record->start : record->end) + 1.0f;
                expected.records.back().end = record->end;
            }
            else
            {
                // Also reached by actions 1 and 2 when their condition fails, so an empty timeline
                // is filled again.
                const bool instant = static_cast<int>(next(10)) < instants_in_ten;
                const interval_t k = {at, instant ? at : at + static_cast<float>(next(8) + 1) * 0.5f};
                fill_timeline(fixture.var, {k});
                expected.add(k);
            }
            // The lists must agree before the searches are compared, since those compare indices.
            REQUIRE(describe(intervals_of(fixture.var)) == describe(expected.records));
            // From -0.25 to 31.125 in steps of 0.125, half the spacing of the times written, so
            // questions fall on the starts and between them.
            for (int q = -2; q < 250; ++q)
            {
                const float t = static_cast<float>(q) * 0.125f;
                CAPTURE(t);
                REQUIRE(fixture.var.find_containing(t) == expected.containing(t));
                REQUIRE(fixture.var.find_first_after(t) == expected.first_after(t));
                REQUIRE(fixture.var.find_last_ended(t) == expected.last_ended(t));
                // A containing record goes before the last one ended; only in a gap, after the end
                // or on an instant does the second count.
                const int at_t = expected.containing(t) >= 0 ? expected.containing(t) : expected.last_ended(t);
                REQUIRE(fixture.var.find_index_at(t) == at_t);
            }
        }
    }
}

TEST_CASE("timeline searches stay plain scans once a fitted ball start passes the next record's")
{
    // A ball segment moved to a new record's end starts a little after it, past the start of
    // the segment that follows.
    fb_match_context context;
    c_game_var var;
    REQUIRE(var.init(context, 0, "ball_position", KF_TYPE_BALL_POSITION, 1) == 0);
    // The third segment covers the first up to its end at 2, so the first is moved to start there.
    // Its fitted start comes out a little past 2, while the segment after it in the list starts at
    // exactly 2.
    for (const interval_t& segment : {interval_t{1.5f, 2.0f}, interval_t{2.0f, 3.0f}, interval_t{1.0f, 2.0f}})
    {
        kf_ball_nipoint3_t* record = new kf_ball_nipoint3_t();
        record->start = segment.start;
        record->end = segment.end;
        REQUIRE(var.add_keyframe(record) == 0);
    }
    const std::vector<interval_t> records = intervals_of(var);
    REQUIRE(records.size() == 3);
    // Makes sure the starts really are out of order; without that the checks below would show
    // nothing about this case.
    REQUIRE(records[1].start > records[2].start);
    // The shifted start itself is among the times, as the two records out of order differ just
    // there.
    for (float t : {0.5f, 1.0f, 1.5f, 2.0f, records[1].start, 2.5f, 3.0f})
    {
        CAPTURE(t);
        int containing = -1;
        int after = -1;
        // Runs backwards without stopping, so the lowest matching index is the one left, as in a
        // scan from the first record.
        for (int i = static_cast<int>(records.size()) - 1; i >= 0; --i)
        {
            if (records[i].start <= t && t < records[i].end)
                containing = i;
            if (records[i].start > t)
                after = i;
        }
        CHECK(var.find_containing(t) == containing);
        CHECK(var.find_first_after(t) == after);
    }
}

TEST_CASE("timeline insert: the replacing record takes the old one's place and value")
{
    timeline_fixture fixture({{0, 2}, {2, 4}});
    kf_int_state_t* replacement = new kf_int_state_t(77);
    replacement->start = 2.0f;
    replacement->end = 3.0f;
    REQUIRE(fixture.var.add_keyframe(replacement) == 0);
    // Compares pointers: the timeline holds the very record it was given, not a copy.
    CHECK(fixture.var.get(1) == replacement);
    // The old record reached to 4 but nothing of it remains after 3, so at 3.5 the replacement
    // answers as the last one ended.
    CHECK(static_cast<kf_int_state_t*>(fixture.var.get_keyframe_at(3.5f))->value == 77);
}

TEST_CASE("timeline refuses other types, refused kinds and no record with their log lines")
{
    clear_error_log();
    fb_match_context context;
    c_game_var var;
    REQUIRE(var.init(context, 3, "Player Position0", KF_TYPE_POSITION, 0) == 0);
    // An accepted record is made with new. The refused ones below can live on the stack, because
    // the timeline does not take them.
    kf_nipoint3_t* good = new kf_nipoint3_t();
    good->end = 5.0f;
    REQUIRE(var.add_keyframe(good) == 0);

    kf_int_state_t other_type(1);
    other_type.end = 1.0f;
    CHECK(var.add_keyframe(&other_type) == 10000);
    CHECK(error_log_has_line_ending(
        " : error : <Player Position0> : cannot add different TYPE vars <19!=50>\n"));

    kf_nipoint3_t refused;
    refused.kind = KF_KIND_REFUSED;
    CHECK(var.add_keyframe(&refused) == 10000);
    char line[128];
    // The log line holds the record's address in hex, so the expected text can only be put
    // together at run time.
    std::snprintf(line, sizeof(line),
                  " : error : <Player Position0> : (%" PRIxPTR ") NULL keyframe or not ok -1\n",
                  reinterpret_cast<std::uintptr_t>(&refused));
    CHECK(error_log_has_line_ending(line));

    // The line for a null record ends in -2 and the one for a refused kind in -1, which tells the
    // two apart in a log.
    CHECK(var.add_keyframe(nullptr) == 10000);
    CHECK(error_log_has_line_ending(" : error : <Player Position0> : (0) NULL keyframe or not ok -2\n"));

    // None of the three refusals changed the timeline.
    CHECK(var.count() == 1);
    CHECK(var.get(0) == good);

    c_game_var unnamed;
    unnamed.init(context, 0, "", KF_TYPE_STATE, 0);
    CHECK(unnamed.add_keyframe(nullptr) == 10000);
    CHECK(error_log_has_line_ending(
        " : error : <<string not initialized>> : (0) NULL keyframe or not ok -2\n"));
}

TEST_CASE("timeline before init answers neutrally; a negative owner id is refused")
{
    clear_error_log();
    fb_match_context context;
    c_game_var var;
    kf_int_state_t record(1);
    CHECK(var.add_keyframe(&record) == 10000);
    // Unlike the refusals after init, this one leaves no line in the log.
    CHECK(read_error_log().empty());
    CHECK(var.get_keyframe_at(0.0f) == nullptr);
    CHECK(var.find_index_at(0.0f) == -1);
    // Before init this gives the error code 10000 where find_index_at gives -1, so a caller
    // testing only for a negative result would take it for an index.
    CHECK(var.find_containing(0.0f) == 10000);
    CHECK(var.walk_keyframes() == 10000);
    CHECK(var.init(context, -3, "bad", KF_TYPE_INT_STATE, 0) == 10000);
    CHECK(error_log_has_line_ending(" : error : illegal owner id <-3>\n"));
    // A refused init leaves the timeline unusable and out of the context's register.
    CHECK_FALSE(var.is_initialized());
    CHECK(context.var_mgr.var_count() == 0);
}

TEST_CASE("timeline delete_from keeps the record valid at t whole")
{
    struct delete_case
    {
        float t;
        std::vector<interval_t> after;
    };
    const std::vector<interval_t> three = {{0, 2}, {2, 4}, {4, 6}};
    // At 2 the valid record is {2, 4}, since {0, 2} has just ended. A time before the first record
    // deletes everything, a time past the last one nothing.
    const delete_case cases[] = {
        {3.0f, {{0, 2}, {2, 4}}},         {2.0f, {{0, 2}, {2, 4}}},         {-1.0f, {}},
        {7.0f, {{0, 2}, {2, 4}, {4, 6}}}, {5.5f, {{0, 2}, {2, 4}, {4, 6}}},
    };
    for (const delete_case& c : cases)
    {
        timeline_fixture fixture(three);
        CAPTURE(c.t);
        CHECK(fixture.var.delete_from(c.t) == 0);
        CHECK(describe(intervals_of(fixture.var)) == describe(c.after));
    }
    // No record contains 3, but {0, 2} still answers for it as the last one ended, so it stays and
    // only {5, 7} goes.
    timeline_fixture gap({{0, 2}, {5, 7}});
    gap.var.delete_from(3.0f);
    CHECK(describe(intervals_of(gap.var)) == describe({{0, 2}}));
}

TEST_CASE("timeline trim_before drops history before the record valid at t")
{
    const std::vector<interval_t> three = {{0, 2}, {2, 4}, {4, 6}};
    timeline_fixture at5(three);
    at5.var.trim_before(5.0f);
    CHECK(describe(intervals_of(at5.var)) == describe({{4, 6}}));
    timeline_fixture at3(three);
    // A trim may keep more than the valid record: at 3 that is {2, 4}, yet {0, 2} stays too, while
    // at 5 both earlier records went.
    at3.var.trim_before(3.0f);
    CHECK(describe(intervals_of(at3.var)) == describe(three));
    timeline_fixture before(three);
    // No record is valid before the first start, so nothing is dropped.
    before.var.trim_before(-1.0f);
    CHECK(before.var.count() == 3);
}

TEST_CASE("a context's register trims every timeline initialised with it but the kept ones")
{
    const std::vector<interval_t> three = {{0, 2}, {2, 4}, {4, 6}};
    fb_match_context context;
    {
        // The inner block destroys both timelines while the context is still alive, so the last
        // check can see that they took themselves off its register.
        timeline_fixture trimmed(context, three, 0);
        timeline_fixture kept(context, three, 1);
        CHECK(context.var_mgr.var_count() == 2);
        context.var_mgr.trim_all_before(5.0f);
        CHECK(trimmed.var.count() == 1);
        CHECK(kept.var.count() == 3);
    }
    CHECK(context.var_mgr.var_count() == 0);
}

TEST_CASE("a context's register trims only its own timelines; one initialised anew moves with its init")
{
    const std::vector<interval_t> three = {{0, 2}, {2, 4}, {4, 6}};
    // Both contexts are declared before the fixtures and so outlive them. That matters for inside,
    // which ends up in the register of the second.
    fb_match_context one;
    fb_match_context other;
    timeline_fixture inside(one, three);
    timeline_fixture outside(other, three);
    one.var_mgr.trim_all_before(5.0f);
    CHECK(inside.var.count() == 1);
    CHECK(outside.var.count() == 3);

    // Initialised again in its own context it stays listed once; in another it moves there.
    inside.var.init(one, 0, "test var", KF_TYPE_INT_STATE, 0);
    CHECK(one.var_mgr.var_count() == 1);
    inside.var.init(other, 0, "test var", KF_TYPE_INT_STATE, 0);
    // The timeline has left the first register, which is now empty, and stands beside outside in
    // the second.
    CHECK(one.var_mgr.var_count() == 0);
    CHECK(other.var_mgr.var_count() == 2);
    // Filled again so that there is history to drop; the count of 1 below then shows that the
    // second register trimmed it.
    fill_timeline(inside.var, three);
    other.var_mgr.trim_all_before(5.0f);
    CHECK(inside.var.count() == 1);
    CHECK(outside.var.count() == 1);
}
