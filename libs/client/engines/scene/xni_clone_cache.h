// xni_clone_cache: the process-wide store of master copies of scene files and animation
// sequences, keyed by the file's full lower-case path. Each file is parsed once per run;
// later loads get clones of the master, never the master itself, so changes made to a
// loaded scene never reach the next load. Made on first use; once destroyed (application
// exit) it is never made again and every caller loads from disk.
#pragma once

#include "libs/client/engines/scene/xni_grow_array.h"
#include "libs/engine/anim/sequences/NiSequence.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/text/QNVString.h"

class NiCloneCacheEntry : public NiRefObject
{
public:
    enum
    {
        NODE = 0,
        SEQUENCE = 1
    };
    int m_kind = NODE;
    QNVString m_key;
    NiNodePtr m_master_node;
    NiPointer<NiSequence> m_master_sequence;
};

class xni_clone_cache
{
public:
    // False, nothing stored, when the file's key is present already.
    bool add_node(const char* file_name, NiNode* node);
    bool add_sequence(const char* file_name, NiSequence* sequence);
    // A new clone of the master, or none when the key is absent or its master is none.
    NiNodePtr get_node_clone(const char* file_name) const;
    NiPointer<NiSequence> get_sequence_clone(const char* file_name) const;
    // Index of the entry with exactly this key, or -1.
    int find(const QNVString& key) const;

    unsigned int get_count() const { return m_entries.size(); }

    // The key of a file name: its full path, lower case.
    static QNVString make_key(const char* file_name);

private:
    bool add(int kind, const char* file_name, NiObject* master);
    NiObject* clone_master(int kind, const char* file_name) const;

    xni_grow_array<NiPointer<NiCloneCacheEntry>> m_entries;
};

// The cache, made on the first call; none after xni_destroy_clone_cache.
xni_clone_cache* xni_get_clone_cache();
void xni_destroy_clone_cache();
