/*
 * Keeps a private copy of each added scene or sequence and hands out fresh copies of it. Adding
 * and fetching both turn the file name into a key, search the entries one by one, and clone
 * through the same two helpers, which keep the names and check the kind. Nodes and sequences share
 * one set of keys, so a file name can stand for only one of the two. The cache object is made on
 * demand until its destruction sets g_destroyed.
 */
#include "libs/client/engines/scene/xni_clone_cache.h"

#include "libs/foundation/log/c_xni_file.h"

#include <new>

namespace
{
// Process-wide: one clone cache per process, so every scene shares its masters' copies; once
// destroyed at exit it is not made again.
xni_clone_cache* g_cache = nullptr;
bool g_destroyed = false; // Process-wide: with the cache above.

// Clones with the names of the originals, so lookups by name work on every copy.
NiObject* clone_with_same_names(NiObject* master)
{
    if (!master)
        return nullptr;
    // The name mode is shared by all cloning in the engine, so the old value is put back right
    // after the copy.
    const int mode = NiObjectNET::GetCloneNameMode();
    NiObjectNET::SetCloneNameMode(1);
    NiObject* copy = master->Clone();
    NiObjectNET::SetCloneNameMode(mode);
    return copy;
}

const NiTypeRecord* kind_record(int kind)
{
    return kind == NiCloneCacheEntry::NODE ? &NiNode::ms_kTypeRecord : &NiSequence::ms_kTypeRecord;
}

// A copy of the wrong kind is dropped here (its count is still 0).
NiObject* keep_if_kind(NiObject* copy, int kind)
{
    if (copy && !copy->GetTypeRecord()->IsKindOf(kind_record(kind)))
    {
        // Holding the copy for the length of this block takes its count from 0 to 1 and back to 0,
        // which deletes it.
        NiPointer<NiObject> drop = copy;
        return nullptr;
    }
    return copy;
}
} // namespace

QNVString xni_clone_cache::make_key(const char* file_name)
{
    return xni_full_path(file_name ? file_name : "");
}

int xni_clone_cache::find(const QNVString& key) const
{
    for (unsigned int i = 0; i < m_entries.size(); ++i)
        if (m_entries[i] && m_entries[i]->m_key == key)
            return static_cast<int>(i);
    return -1;
}

bool xni_clone_cache::add(int kind, const char* file_name, NiObject* master)
{
    const QNVString key = make_key(file_name);
    // The first entry for a key wins; a later add neither replaces nor refreshes the master.
    if (find(key) >= 0)
        return false;
    NiPointer<NiCloneCacheEntry> entry = new (std::nothrow) NiCloneCacheEntry;
    if (!entry)
        return false;
    entry->m_kind = kind;
    entry->m_key = key;
    // A null master or a copy of the wrong kind still makes an entry with no master. The key is
    // then taken, and fetches for it give none.
    NiObject* copy = keep_if_kind(clone_with_same_names(master), kind);
    if (kind == NiCloneCacheEntry::NODE)
        entry->m_master_node = static_cast<NiNode*>(copy);
    else
        entry->m_master_sequence = static_cast<NiSequence*>(copy);
    return m_entries.append(entry);
}

bool xni_clone_cache::add_node(const char* file_name, NiNode* node)
{
    return add(NiCloneCacheEntry::NODE, file_name, node);
}

bool xni_clone_cache::add_sequence(const char* file_name, NiSequence* sequence)
{
    return add(NiCloneCacheEntry::SEQUENCE, file_name, sequence);
}

// The copy comes back as a raw pointer that nobody holds yet, so a caller must put it in a smart
// pointer at once, as both public getters do.
NiObject* xni_clone_cache::clone_master(int kind, const char* file_name) const
{
    const int index = find(make_key(file_name));
    if (index < 0)
        return nullptr;
    const NiCloneCacheEntry* entry = m_entries[static_cast<unsigned int>(index)];
    // Asking for the other kind than the one stored finds an empty member here, so the result is
    // none.
    NiObject* master = kind == NiCloneCacheEntry::NODE ? static_cast<NiObject*>(entry->m_master_node)
                                                       : static_cast<NiObject*>(entry->m_master_sequence);
    return keep_if_kind(clone_with_same_names(master), kind);
}

NiNodePtr xni_clone_cache::get_node_clone(const char* file_name) const
{
    return static_cast<NiNode*>(clone_master(NiCloneCacheEntry::NODE, file_name));
}

NiPointer<NiSequence> xni_clone_cache::get_sequence_clone(const char* file_name) const
{
    return static_cast<NiSequence*>(clone_master(NiCloneCacheEntry::SEQUENCE, file_name));
}

xni_clone_cache* xni_get_clone_cache()
{
    // If the allocation fails the caller gets null and the next call tries again; after
    // destruction g_destroyed rules that out.
    if (!g_cache && !g_destroyed)
        g_cache = new (std::nothrow) xni_clone_cache;
    return g_cache;
}

void xni_destroy_clone_cache()
{
    delete g_cache;
    g_cache = nullptr;
    g_destroyed = true;
}
