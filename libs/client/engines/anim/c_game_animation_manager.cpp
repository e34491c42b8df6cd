/*
 * Loads a table of keyframe sequences for a model and plays them by id, one at a time. init makes
 * the keyframe manager and the info array, and load_animations fills both, so each info describes
 * a sequence of the same name in the manager. activate starts a sequence and notes when it is to
 * stop; nothing ends by itself, so update has to be called regularly with the same clock. release
 * drops everything, after which init can start over.
 */
#include "libs/client/engines/anim/c_game_animation_manager.h"

#include "libs/client/engines/ini/m3d_utils.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/client/engines/scene/xni_clone_cache.h"
#include "libs/foundation/system/QNVResult.h"
#include "libs/foundation/text/QNVString.h"

#include <new>

#define ANIMATION_MANAGER_SOURCE "Application/game_animation_manager"

namespace
{
// Gives the log a readable text for a null or empty name, since a null pointer must not reach %s.
const char* shown_name(const c_xni_str& name)
{
    return name.get() && name.get()[0] ? name.get() : "<string not initialized>";
}

// Ignores case; a null name equals nothing, not even another null.
bool same_name(const char* a, const char* b)
{
    return a && b && QNVString(a).CompareNoCase(b) == 0;
}
} // namespace

c_game_animation_manager::c_game_animation_manager()
{
    name = "c_game_animation_manager";
    set_uninitialized();
}

c_game_animation_manager::~c_game_animation_manager()
{
    // Its footballer's release has released it already: no error for that.
    if (is_initialized())
        release(0);
    // Drops the manager left by an init that failed at the info array, for which release was not
    // called.
    m_keyframe_manager = nullptr;
}

int c_game_animation_manager::init(c_m3d_object* model)
{
    debug_msg("Init Game Animation Manager\n");
    // A second init starts over: the earlier sequences and infos go, and ids handed out before no
    // longer count.
    if (is_initialized())
        release(1);
    NiNode* root = model ? model->get_node() : nullptr;
    // A null model, a model without a node and a failed allocation all end in the same null test
    // below.
    m_keyframe_manager = root ? new (std::nothrow) NiKeyframeManager(root) : nullptr;
    if (!m_keyframe_manager)
    {
        error_msg(" %s(%d) : error : could allocate KeyframeManager.\n", ANIMATION_MANAGER_SOURCE, __LINE__);
        return kFailure;
    }
    m_infos = new (std::nothrow) game_animation_info_t[capacity_limit];
    if (!m_infos)
    {
        error_msg(" %s(%d) : error : could not allocate game_animation_info_t [%d]\n", ANIMATION_MANAGER_SOURCE,
                  __LINE__, capacity_limit);
        return kFailure;
    }
    m_capacity = capacity_limit;
    m_count = 0;
    m_current = nullptr;
    // Set last, so an init that failed part way does not count as initialized.
    state = 1;
    return 0;
}

// May be called again to add another table. It stops at the first entry that fails, and the
// entries before it stay loaded.
int c_game_animation_manager::load_animations(const game_animation_entry_t* table)
{
    if (!is_initialized())
        return kFailure;
    if (!table)
    {
        error_msg(" %s(%d) : error : illegal null ptr passed to load_animations\n", ANIMATION_MANAGER_SOURCE,
                  __LINE__);
        return kFailure;
    }
    xni_clone_cache* cache = xni_get_clone_cache();
    // The table ends at the first entry that lacks a name or a file.
    for (const game_animation_entry_t* entry = table; entry->name && entry->file; ++entry)
    {
        // A skipped entry gets no info and no id: names A, B, A, C in a fresh manager get the ids
        // 0, 1, none and 2, so an id is not always the table index.
        if (m_keyframe_manager->GetSequence(entry->name))
        {
            debug_msg("Animation <%s> already exists\n", entry->name);
            continue;
        }
        const QNVString path(m3d_graphics_path(entry->file).c_str());
        // A file loaded before is cloned from the cache instead of being read again.
        if (cache && cache->find(xni_clone_cache::make_key(path.c_str())) >= 0)
        {
            // Entered under the entry's name, as a load from the file would name it.
            NiPointer<NiSequence> clone = cache->get_sequence_clone(path.c_str());
            if (clone)
                clone->SetName(entry->name);
            if (!clone || !m_keyframe_manager->AddSequence(clone, true))
            {
                error_msg("  %s(%d) : error : failed to add animation <%s>\n", ANIMATION_MANAGER_SOURCE, __LINE__,
                          entry->file);
                return kFailure;
            }
        }
        else
        {
            if (!m_keyframe_manager->LoadSequence(path.c_str(), entry->name, 0, true))
            {
                error_msg("  %s(%d) : error : failed to load animation <%s>\n", ANIMATION_MANAGER_SOURCE, __LINE__,
                          entry->file);
                return kFailure;
            }
            // Cached by path and not by name, so an entry that uses the same file under another
            // name gets a clone too.
            if (cache)
                cache->add_sequence(path.c_str(), m_keyframe_manager->GetSequence(entry->name));
        }
        if (NiSequence* sequence = m_keyframe_manager->GetSequence(entry->name))
            if (add_info(*entry, sequence) != 0)
                return kFailure;
    }
    debug_msg("Nr of Sequence(s) now is :%d\n", m_keyframe_manager->GetSequenceCount());
    return 0;
}

int c_game_animation_manager::add_info(const game_animation_entry_t& entry, NiSequence* sequence)
{
    game_animation_info_t& info = m_infos[m_count];
    info.first_key_time = 0.0f;
    info.last_key_time = 0.0f;
    info.loop = 0.0f;
    // Both times are maxima over the controllers, starting from 0: key ranges of 0.0 to 1.5 and
    // 0.2 to 2.0 give 0.2 and 2.0.
    for (unsigned int i = 0; i < sequence->GetNumControllers(); ++i)
    {
        NiKeyframeController* controller = sequence->GetControllerAt(i);
        if (!controller)
            continue;
        if (controller->GetBeginKeyTime() > info.first_key_time)
            info.first_key_time = controller->GetBeginKeyTime();
        if (controller->GetEndKeyTime() > info.last_key_time)
            info.last_key_time = controller->GetEndKeyTime();
        if (entry.loop > 0.0f)
            controller->SetCycleType(NiTimeController::LOOP);
    }
    // Any positive table value becomes 1; activate only tests whether loop is above 0.
    if (entry.loop > 0.0f)
        info.loop = 1.0f;
    // activate and stop address the sequence by this name, so it has to match the name in the
    // keyframe manager.
    info.name.assign(entry.name);
    info.active = 0;
    info.start_time = 0.0f;
    info.stop_time = 0.0f;
    // The id is the index in m_infos, which get_info relies on.
    info.id = m_count;
    info.sequence = sequence;
    ++m_count;
    // Filling the last slot already counts as overflow: with a capacity of 4, the fourth entry is
    // stored and then reported as a failure.
    if (m_count >= m_capacity)
    {
        error_msg(" %s(%d) : error : animation info array overflow %d\n", ANIMATION_MANAGER_SOURCE, __LINE__,
                  m_capacity);
        return kFailure;
    }
    return 0;
}

// The result points into m_infos and is valid only until release deletes the array.
game_animation_info_t* c_game_animation_manager::find(const char* animation)
{
    if (!is_initialized())
        return nullptr;
    for (int i = 0; i < m_count; ++i)
        if (same_name(m_infos[i].name.get(), animation))
            return &m_infos[i];
    return nullptr;
}

game_animation_info_t* c_game_animation_manager::get_info(int id)
{
    if (!is_initialized() || id < 0 || id >= m_count)
        return nullptr;
    return &m_infos[id];
}

bool c_game_animation_manager::stop(game_animation_info_t& info)
{
    // The info is cleared only once the keyframe manager has let go; after a failure it stays
    // active, and the next update tries again.
    if (!m_keyframe_manager->DeactivateSequence(info.name.get()))
    {
        error_msg(" %s(%d) : error : could not deactivate Sequence : %s\n", ANIMATION_MANAGER_SOURCE, __LINE__,
                  shown_name(info.name));
        return false;
    }
    info.active = 0;
    info.start_time = 0.0f;
    info.stop_time = 0.0f;
    return true;
}

// Returns 1 when the animation plays, 0 when it was not started, and kFailure when the current one
// could not be stopped. Since kFailure is not zero either, a caller has to compare with 1. The
// rate has no effect.
int c_game_animation_manager::activate(float start, float duration, float rate, int id)
{
    (void)rate;
    if (!is_initialized())
        return 0;
    game_animation_info_t* info = get_info(id);
    if (!info)
    {
        error_msg(" %s(%d) : error : trying to activate unknown/uninitialized animation <%d>\n",
                  ANIMATION_MANAGER_SOURCE, __LINE__, id);
        return 0;
    }
    const float end = start + duration;
    if (info->active)
    {
        if (info->loop > 0.0f)
        {
            // A running loop is only prolonged: asked at 5.0 for 2.0 seconds, it now stops at 7.0
            // and keeps its start time.
            info->stop_time = end;
            return 1;
        }
        // A one-shot asked again: stopped now, started afresh by the caller's next try.
        info->stop_time = start;
        // The stop time now equals t, which meets the test in update, so the sequence is stopped
        // within this call.
        update(start);
        return 0;
    }
    // The requested animation is inactive here, so an active m_current is a different one and must
    // end first.
    if (m_current && m_current->active && !stop(*m_current))
        return kFailure;
    if (!m_keyframe_manager->ActivateSequence(info->name.get(), nullptr, start))
    {
        // Not started: 0 lets the caller try again rather than count it as playing.
        error_msg(" %s(%d) : error : could not activate Sequence : %s\n", ANIMATION_MANAGER_SOURCE, __LINE__,
                  shown_name(info->name));
        return 0;
    }
    info->active = 1;
    info->start_time = start;
    info->stop_time = end;
    // Moved only after a successful start. Until then m_current may point to a stopped info, which
    // its active flag tells apart.
    m_current = info;
    return 1;
}

int c_game_animation_manager::update(float t)
{
    if (!is_initialized())
        return kFailure;
    for (int i = 0; i < m_count; ++i)
    {
        game_animation_info_t& info = m_infos[i];
        // The stop time itself counts as due: a stop time of 7.0 ends at update(7.0). Loops end
        // here too unless activate prolongs them in time.
        if (info.active && info.stop_time <= t && !stop(info))
            return kFailure;
    }
    return 0;
}

// Returns 1 when it released and 0 when it refused. With force it also runs on a manager that is
// not initialized, which is why each member is tested before it is freed.
int c_game_animation_manager::release(int force)
{
    debug_msg("Releasing game Animation Manager\n");
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Player\n");
        return 0;
    }
    if (m_keyframe_manager)
    {
        debug_msg("Removing %d Sequences\n", m_keyframe_manager->GetSequenceCount());
        m_keyframe_manager->RemoveAllSequences();
        m_keyframe_manager = nullptr;
    }
    if (m_infos)
    {
        debug_msg("Releasing %d Animations [%d used]\n", m_capacity, m_count);
        delete[] m_infos;
        m_infos = nullptr;
    }
    // Points into the array just deleted, so it has to be cleared along with it.
    m_current = nullptr;
    m_count = 0;
    m_capacity = 0;
    set_uninitialized();
    return 1;
}
