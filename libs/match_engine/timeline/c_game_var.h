// c_game_var: a named timeline of key-frame records of one type, sorted by start and kept
// without overlaps, queried by match time. It belongs to the match context it is initialised
// with: it is listed in the context's register (c_game_var_mgr), and the records that leave it
// pass through the context's recycle ring (kf_recycle.h).
#pragma once

#include "libs/match_engine/timeline/kf_records.h"

#include "libs/foundation/containers/QNVList.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/text/QNVString.h"

class fb_match_context;

class c_game_var : public c_xni_debug
{
public:
    c_game_var();
    ~c_game_var();
    c_game_var(const c_game_var&) = delete;
    c_game_var& operator=(const c_game_var&) = delete;

    // Names the timeline, sets its owner, type and keep flag, and empties it; 10000 for a
    // negative owner id. It is listed in the register of the context of its last init, which
    // must outlive it.
    int init(fb_match_context& context, int owner_id, const char* var_name, int type_id, int keep);

    // The record containing t, else the last one that ended at or before t, else none.
    kf_base_t* get_keyframe_at(float t);
    int find_index_at(float t);
    // The first record starting after t (cached), or none.
    kf_base_t* get_next_after(float t);
    int find_containing(float t) const;
    int find_first_after(float t) const;
    int find_last_ended(float t) const;

    // Inserts the record, clipping or removing what it overlaps; on 0 the timeline owns it,
    // on 10000 the caller still does.
    int add_keyframe(kf_base_t* record);
    // Deletes every record after the one valid at t.
    int delete_from(float t);
    // Deletes the records starting after t (those at t stay, instants too).
    int delete_starting_after(float t);
    // The index of the first record delete_from (t) deletes; count () when it deletes none.
    int first_deleted_from(float t) const;
    // Deletes the history before the record valid at t.
    int trim_before(float t);
    int clear();
    int walk_keyframes() const;

    int count() const { return m_records.Count(); }
    kf_base_t* get(int index) const { return static_cast<kf_base_t*>(m_records.Get(index)); }
    const QNVString& get_name() const { return m_name; }
    int get_owner_id() const { return m_owner_id; }
    int get_type_id() const { return m_type_id; }
    int get_keep() const { return m_keep; }

private:
    // Sends n records from the index on to the context's recycle ring and removes them.
    void release_records(int first, int n);
    // The record at an index in range.
    kf_base_t* record_at(int index) const { return static_cast<kf_base_t*>(m_records.Items()[index]); }
    bool cache_hit(int index, float t);
    void set_cache(int index, float t);
    void empty_cache();
    // The searches of the public calls on an initialised timeline.
    int index_at(float t);
    int containing_index(float t) const;
    int last_ended_index(float t) const;
    // The index of the first record starting after t, count() for none.
    int first_starting_after(float t) const;
    // Releases the records from index first to the end, keeping the lasting index and cache true.
    void release_from(int first);
    bool starts_in_order(int first, int last) const;
    // Whether the record has positive length (an instant contains no time).
    bool lasts(int index) const;
    // The last record of positive length at or before the index.
    void find_last_lasting(int from);
    // Where a backward search for a lasting record from the index begins.
    int search_start(int index) const;

    QNVString m_name;
    int m_owner_id;
    int m_type_id;
    int m_keep;
    kf_base_t* m_cache_record;
    float m_cache_time;
    int m_cache_index;
    // The records are in start order (the searches then halve the timeline); cleared for
    // good when a fitted start passes the next record's.
    bool m_sorted;
    // The index of the last record of positive length, -1 for none: the searches step over
    // the instants after it at once.
    int m_last_lasting;
    QNVList m_records;
    fb_match_context* m_context; // none before the first init
};
