/*
 * Fills the lists of nodes, cameras and lights either from a clone the process-wide cache serves
 * or from an NiStream read from disk. Both ways append to the same lists, set state to 1 and print
 * the summary, while a failed load returns kFailure before state is touched. The cached way has
 * only a root node in hand and so walks the tree below it; the disk way sorts the objects the
 * stream reports. Release empties the lists, deletes the stream and makes the object uninitialized
 * again.
 */
#include "libs/client/engines/scene/c_xni_stream.h"

#include "libs/client/engines/scene/xni_clone_cache.h"
#include "libs/engine/core/stream/NiStream.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define XNI_STREAM_SOURCE "Engines/Xni_stream"

c_xni_stream::c_xni_stream()
{
    name = "c_xni_stream";
    set_uninitialized();
}

c_xni_stream::~c_xni_stream()
{
    // This returns early while the object is uninitialized, so the two lines below free what a
    // failed load left behind, such as its stream. After a full release they find empty lists and
    // a null pointer.
    release(0);
    clear_lists();
    delete m_stream;
}

void c_xni_stream::clear_lists()
{
    m_objects.clear(true);
    m_cameras.clear(true);
    m_lights.clear(true);
}

// Places one object in the lists of its kinds.
void c_xni_stream::sort(NiObject* object)
{
    if (NiIsKindOf<NiCamera>(object))
        m_cameras.append(static_cast<NiCamera*>(object));
    if (NiIsKindOf<NiNode>(object))
    {
        NiNode* node = static_cast<NiNode*>(object);
        m_objects.append(node);
        if (node->GetName())
            debug_msg("Object <%s>\n", node->GetName());
    }
    if (NiIsKindOf<NiLight>(object))
        m_lights.append(static_cast<NiLight*>(object));
}

// The node and every node below it, depth first; cameras and lights found on the way.
void c_xni_stream::walk(NiNode* node)
{
    // The node goes in before its children, so on empty lists the root of the walked tree becomes
    // entry 0.
    m_objects.append(node);
    for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
    {
        NiAVObject* child = node->GetAt(i);
        if (NiIsKindOf<NiNode>(child))
            walk(static_cast<NiNode*>(child));
        else if (NiIsKindOf<NiCamera>(child))
            m_cameras.append(static_cast<NiCamera*>(child));
        else if (NiIsKindOf<NiLight>(child))
            m_lights.append(static_cast<NiLight*>(child));
    }
}

int c_xni_stream::load(const char* file_name, unsigned char use_cache)
{
    m_file_name.assign(file_name ? file_name : "");
    xni_clone_cache* cache = use_cache ? xni_get_clone_cache() : nullptr;
    if (cache)
    {
        if (NiNodePtr clone = cache->get_node_clone(file_name))
        {
            // The lists take their own references, which keep the tree alive once the local clone
            // pointer goes out of scope.
            walk(clone);
            debug_msg("Information acquired :%d,%d,%d\n", m_objects.size(), m_cameras.size(),
                      m_lights.size());
            state = 1;
            dump(1);
            return 0;
        }
    }

    // The stream of an earlier disk load is replaced here, but the lists filled from it stay.
    delete m_stream;
    m_stream = new (std::nothrow) NiStream;
    if (!m_stream)
    {
        error_msg(" %s(%d) : error : could not load <%s> <%s>\n", XNI_STREAM_SOURCE, __LINE__,
                  m_file_name.get(), "out of memory");
        return kFailure;
    }
    debug_msg("Starting load\n");
    // A null name reaches the cache lookup and this test, never LoadFile, and ends in the same
    // error as a file that cannot be read.
    if (!file_name || !m_stream->LoadFile(file_name))
    {
        error_msg(" %s(%d) : error : could not load <%s> <%s>\n", XNI_STREAM_SOURCE, __LINE__,
                  m_file_name.get(), NiStream::GetErrorText());
        return kFailure;
    }
    debug_msg("Load succesful, getting data\n");
    debug_msg("Total objects    : %d\n", m_stream->GetObjectCount());
    for (unsigned int i = 0; i < m_stream->GetObjectCount(); ++i)
        sort(m_stream->GetObjectAt(i));
    if (cache && m_objects.size() && m_objects[0])
        cache->add_node(file_name, m_objects[0]);
    debug_msg("Information acquired :%d,%d,%d\n", m_objects.size(), m_cameras.size(), m_lights.size());
    state = 1;
    dump(1);
    return 0;
}

// With force the summary is printed in any state; load passes 1. The result is 0 either way.
int c_xni_stream::dump(int force)
{
    if (!force && !is_initialized())
        return 0;
    const char* file = m_file_name.get();
    debug_msg("--[%s]----------------------------\n", file && *file ? file : "<string not initialized>");
    debug_msg("Object(s)      : %d\n", m_objects.size());
    debug_msg("Camera(s)      : %d\n", m_cameras.size());
    debug_msg("Light(s)       : %d\n", m_lights.size());
    debug_msg("----------------------------------\n");
    return 0;
}

// Returns 0 when nothing was done and 1 after a release. Force also cleans up after a failed load,
// which leaves a stream but no initialized state.
int c_xni_stream::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    const char* file = m_file_name.get();
    debug_msg("Releasing %s\n", file ? file : "");
    clear_lists();
    if (m_stream)
    {
        debug_msg("Deleting Stream\n");
        delete m_stream;
        m_stream = nullptr;
    }
    set_uninitialized();
    return 1;
}
