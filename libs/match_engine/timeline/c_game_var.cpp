/*
 * Holds one variable's values over time as a list of records, each valid from its start up to but
 * not including its end. Adding a record clips, replaces or removes those it overlaps, and lookups
 * give the record containing a time or else the last one ended by then. Searches are binary while
 * m_sorted holds, and m_last_lasting, the index of the last record of positive length, lets them
 * skip trailing instants. Adding, deleting and trimming empty the lookup cache, since it holds a
 * record's pointer and index. A timeline must be initialised with a context before it accepts
 * records.
 */
#include "libs/match_engine/timeline/c_game_var.h"

#include "libs/match_engine/timeline/fb_match_context.h"

#include "libs/foundation/system/QNVResult.h"

#include <cinttypes>

namespace
{

// Touching is not overlapping: [2,5) and [5,8) both stay. An instant at 2 does not overlap [2,5)
// either, as 2 > 2 is false, but an instant at 3 does.
bool overlaps(const kf_base_t* q, const kf_base_t* k)
{
    return q->end > k->start && q->start < k->end;
}
} // namespace

c_game_var::c_game_var()
    : m_name("<unknown variable>")
    , m_owner_id(0)
    , m_type_id(-1)
    , m_keep(0)
    , m_cache_record(nullptr)
    , m_cache_time(0.0f)
    , m_cache_index(-1)
    , m_sorted(true)
    , m_last_lasting(-1)
    , m_context(nullptr)
{
    name = "c_game_var";
}

c_game_var::~c_game_var()
{
    // The context must still be alive here, since both the variable manager and the recycle ring
    // are reached through it.
    if (m_context)
        m_context->var_mgr.remove_var(this);
    set_uninitialized();
    release_records(0, count());
}

// Only a timeline with a context holds records: add_keyframe wants an initialised one.
void c_game_var::release_records(int first, int n)
{
    // Records go back to the context's ring instead of being deleted, and before their slots are
    // removed, as that shifts the indexes. The cache and m_last_lasting are left to the caller.
    for (int i = first; i < first + n; ++i)
        m_context->recycle_ring.recycle(record_at(i));
    m_records.Delete(first, n);
}

int c_game_var::init(fb_match_context& context, int owner_id, const char* var_name, int type_id, int keep)
{
    if (owner_id < 0)
    {
        error_msg(" %s(%d) : error : illegal owner id <%d>\n", __FILE__, __LINE__, owner_id);
        return kFailure;
    }
    m_owner_id = owner_id;
    m_name = var_name ? var_name : "";
    m_type_id = type_id;
    m_keep = keep;
    // This comes before the context changes, so that the old records return to the ring of the
    // context they were used with.
    release_records(0, count());
    // Starting again with the same context keeps the existing registration instead of adding a
    // second one.
    if (m_context != &context)
    {
        if (m_context)
            m_context->var_mgr.remove_var(this);
        m_context = &context;
        context.var_mgr.add_var(this);
    }
    m_sorted = true;
    m_last_lasting = -1;
    state = 1;
    return 0;
}

// A hit also moves the cache to this index, which is why index_at can return m_cache_index
// whichever of its two tries succeeded. The index must not be negative.
bool c_game_var::cache_hit(int index, float t)
{
    if (index >= count())
        return false;
    kf_base_t* record = record_at(index);
    if (!(record->start <= t && t < record->end))
        return false;
    m_cache_record = record;
    m_cache_time = t;
    m_cache_index = index;
    return true;
}

void c_game_var::set_cache(int index, float t)
{
    m_cache_record = record_at(index);
    m_cache_time = t;
    m_cache_index = index;
}

void c_game_var::empty_cache()
{
    m_cache_record = nullptr;
    m_cache_time = 0.0f;
    m_cache_index = -1;
}

int c_game_var::find_index_at(float t)
{
    if (!is_initialized())
        return -1;
    return index_at(t);
}

int c_game_var::index_at(float t)
{
    if (m_cache_record && m_cache_index >= 0 && m_cache_index < count())
    {
        if (cache_hit(m_cache_index, t) || cache_hit(m_cache_index + 1, t))
            return m_cache_index;
    }
    // In a gap the earlier record still counts: with [0,2) and [5,7), time 3 gives index 0, and a
    // time before 0 gives -1.
    int index = containing_index(t);
    if (index < 0)
        index = last_ended_index(t);
    if (index < 0)
        return -1;
    set_cache(index, t);
    return index;
}

kf_base_t* c_game_var::get_keyframe_at(float t)
{
    if (!is_initialized())
        return nullptr;
    const int index = index_at(t);
    return index < 0 ? nullptr : record_at(index);
}

kf_base_t* c_game_var::get_next_after(float t)
{
    const int index = find_first_after(t);
    if (!is_initialized() || index < 0)
        return nullptr;
    // The cached record starts after t, which does no harm because cache_hit checks the time range
    // again.
    set_cache(index, t);
    return get(index);
}

int c_game_var::find_containing(float t) const
{
    if (!is_initialized())
        return kFailure;
    return containing_index(t);
}

int c_game_var::containing_index(float t) const
{
    // Once order is lost, only init and clear restore m_sorted; until then the searches walk the
    // whole list.
    if (!m_sorted)
    {
        for (int i = 0; i < count(); ++i)
        {
            const kf_base_t* record = record_at(i);
            if (record->start <= t && t < record->end)
                return i;
        }
        return -1;
    }
    // Records of positive length never overlap, so of those starting at or before t only the
    // last can contain t; instants (and records cut to nothing) contain no time.
    const int after = first_starting_after(t);
    for (int i = search_start(after - 1); i >= 0; --i)
    {
        const kf_base_t* record = record_at(i);
        if (record->start < record->end)
            return t < record->end ? i : -1;
    }
    return -1;
}

int c_game_var::find_first_after(float t) const
{
    if (!is_initialized())
        return kFailure;
    const int index = first_starting_after(t);
    return index < count() ? index : -1;
}

int c_game_var::first_starting_after(float t) const
{
    if (!m_sorted)
    {
        for (int i = 0; i < count(); ++i)
        {
            if (record_at(i)->start > t)
                return i;
        }
        return count();
    }
    int low = 0;
    int high = count();
    // Records below low start at or before t, and those from high on start after it. With starts
    // 0, 2, 2, 5 and t = 2, low goes to 3 and the result is 3, past both equal starts.
    while (low < high)
    {
        const int middle = low + (high - low) / 2;
        if (record_at(middle)->start > t)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

bool c_game_var::lasts(int index) const
{
    const kf_base_t* record = record_at(index);
    return record->start < record->end;
}

// An index of -1 comes back unchanged without reading a record, because m_last_lasting is never
// below -1.
int c_game_var::search_start(int index) const
{
    // The records between the last lasting one and the index are instants; the one at the
    // index is read itself, in case it was lengthened in place.
    if (index > m_last_lasting && !lasts(index))
        return m_last_lasting;
    return index;
}

void c_game_var::find_last_lasting(int from)
{
    int i = from < count() ? from : count() - 1;
    while (i >= 0 && !lasts(i))
        --i;
    m_last_lasting = i;
}

bool c_game_var::starts_in_order(int first, int last) const
{
    if (first < 0)
        first = 0;
    for (int i = first + 1; i <= last && i < count(); ++i)
    {
        // Written as a negated <= so that a start that is not a number also counts as out of
        // order.
        if (!(record_at(i - 1)->start <= record_at(i)->start))
            return false;
    }
    return true;
}

int c_game_var::find_last_ended(float t) const
{
    if (!is_initialized())
        return kFailure;
    return last_ended_index(t);
}

int c_game_var::last_ended_index(float t) const
{
    for (int i = count() - 1; i >= 0; --i)
    {
        // An instant at exactly t counts as ended, so a lookup at its own time can find it.
        if (record_at(i)->end <= t)
            return i;
    }
    return -1;
}

// On success the timeline keeps k and later recycles it; on failure k is neither stored nor
// recycled, so it stays with the caller.
int c_game_var::add_keyframe(kf_base_t* k)
{
    if (!is_initialized())
        return kFailure;
    const char* var_name = m_name.IsEmpty() ? "<string not initialized>" : m_name.c_str();
    if (!k || k->kind == KF_KIND_REFUSED)
    {
        error_msg(" %s(%d) : error : <%s> : (%" PRIxPTR ") NULL keyframe or not ok %d\n", __FILE__, __LINE__,
                  var_name, reinterpret_cast<std::uintptr_t>(k), k ? -1 : -2);
        return kFailure;
    }
    if (k->type_id != m_type_id)
    {
        error_msg(" %s(%d) : error : <%s> : cannot add different TYPE vars <%d!=%d>\n", __FILE__, __LINE__,
                  var_name, m_type_id, k->type_id);
        return kFailure;
    }
    empty_cache();

    // A record with k's start is replaced by k; the scan then goes on, so that k also clips
    // the records after it and the timeline never holds overlapping records. On a timeline
    // in start order the scan begins at the last record of positive length starting at or
    // before k (the earlier ones end before it) and stops at the first one starting at or
    // after k's end.
    int first = 0;
    if (m_sorted)
    {
        first = first_starting_after(k->start);
        // If no earlier record has positive length, the scan starts after them all: instants at or
        // before k's start cannot overlap k.
        for (int i = search_start(first - 1); i >= 0; --i)
        {
            if (lasts(i))
            {
                first = i;
                break;
            }
        }
    }
    bool moved_starts = false;
    int insert_at = -1;
    int i = first;
    // Adding [3,6) to [0,4) and [4,8) cuts the first to [0,3), moves the second to [6,8), and k is
    // then inserted between them.
    while (i < count())
    {
        kf_base_t* q = record_at(i);
        if (m_sorted && q->start >= k->end)
            break;
        if (!overlaps(q, k))
        {
            ++i;
            continue;
        }
        if (q->start == k->start && insert_at < 0)
        {
            // When k itself is already in this slot it must not be recycled, as it stays in use.
            if (q != k)
                m_context->recycle_ring.recycle(q);
            m_records.Put(i, k);
            insert_at = i;
            ++i;
        }
        else if (q->start > k->start && q->end >= k->end)
        {
            q->fit_start_to_end(k);
            moved_starts = true;
            ++i;
        }
        else if (q->start >= k->start)
        {
            // The index is not advanced, because the next record has moved into this slot.
            release_records(i, 1); // inside k (or a second record at k's start)
        }
        else
        {
            q->fit_end_to_start(k); // the part of q after k is dropped
            ++i;
        }
    }
    // A moved start may pass the start of a record that follows it.
    if (m_sorted && moved_starts && !starts_in_order(first - 1, i))
        m_sorted = false;
    if (insert_at < 0)
    {
        // Looked up only now, since releases may have shifted the indexes; k goes after records
        // with the same start.
        const int before = find_first_after(k->start);
        m_records.Insert(before < 0 ? count() : before, k);
    }
    // The records before the scan's first are as they were.
    const bool known_before = m_last_lasting < first;
    // Only records from first on can have changed. If none of them lasts, an older m_last_lasting
    // below first still holds; otherwise it is searched for again.
    int last = count() - 1;
    while (last >= first && !lasts(last))
        --last;
    if (last >= first)
        m_last_lasting = last;
    else if (!known_before)
        find_last_lasting(first - 1);
    return 0;
}

// The record containing t is kept and everything behind it goes, even an instant that starts
// before t. With [2,5) followed by an instant at 2, delete_from(3) drops the instant, while
// delete_starting_after(3) keeps it.
int c_game_var::first_deleted_from(float t) const
{
    if (!is_initialized())
        return count();
    const int b = find_containing(t);
    if (b >= 0)
        return b + 1;
    const int after = find_first_after(t);
    return after < 0 ? count() : after;
}

int c_game_var::delete_from(float t)
{
    if (!is_initialized())
        return 0;
    debug_msg("\n\nDeletefrom %5.2f **** DELETE ***** kfv %d\n\n", t, count() - 1);
    release_from(first_deleted_from(t));
    return 0;
}

int c_game_var::delete_starting_after(float t)
{
    if (!is_initialized())
        return 0;
    release_from(first_starting_after(t));
    return 0;
}

void c_game_var::release_from(int first)
{
    if (first >= count())
        return;
    release_records(first, count() - first);
    if (m_last_lasting >= first)
        find_last_lasting(first - 1);
    empty_cache();
}

// The record in force at t is kept, so lookups at t still find it; with an index of 0 or 1 nothing
// is released.
int c_game_var::trim_before(float t)
{
    const int b = find_index_at(t);
    if (b > 1)
    {
        release_records(0, b);
        // Indexes shift down by b: with b = 3, a last lasting index of 5 becomes 2. If it was
        // below b, only instants remain, hence -1.
        m_last_lasting = m_last_lasting >= b ? m_last_lasting - b : -1;
    }
    empty_cache();
    return 0;
}

// Owner, type and context stay, so an initialised timeline can take new records at once.
int c_game_var::clear()
{
    release_records(0, count());
    m_sorted = true;
    m_last_lasting = -1;
    empty_cache();
    return 0;
}

int c_game_var::walk_keyframes() const
{
    if (!is_initialized())
        return kFailure;
    for (int i = 0; i < count(); ++i)
        (void)get(i);
    return 0;
}
