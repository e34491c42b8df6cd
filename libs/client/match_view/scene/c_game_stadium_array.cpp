/*
 * Holds the listed stadiums in the base array's slots and keeps at most one of them visible. load
 * reads the file names, makes a hidden stadium for each and then selects the first; select_stadium
 * switches by visibility, so a change of stadium normally loads nothing. A slot whose file failed
 * stays empty, so users of get_active and get_stadium must expect none. m_active and
 * m_last_selected change together, and -1 means no choice yet.
 */
#include "libs/client/match_view/scene/c_game_stadium_array.h"

#include "libs/foundation/system/QNVResult.h"

#include <new>

#define GAME_STADIUM_ARRAY_SOURCE "Sources/Client/Application/game_stadium_array"

namespace
{
const char* const kStadiumFolder = "Data\\Game\\BKG\\";
}

c_game_stadium_array::c_game_stadium_array()
{
    name = "c_game_stadium_array";
}

c_game_stadium_array::~c_game_stadium_array()
{
    release(1);
}

int c_game_stadium_array::load(c_m3d_object* scene_object, const char* section, const char* key_prefix)
{
    debug_msg("Starting load with <%s>, <%s>\n", section ? section : "", key_prefix ? key_prefix : "");
    // The base class reads the list and gives the count and file names used below; when it fails,
    // no stadium is made.
    if (c_m3d_object_array::load(kStadiumFolder, section, key_prefix) != 0)
    {
        error_msg(" %s(%d) : error : failed to initialize c_m3d_object_array\n", GAME_STADIUM_ARRAY_SOURCE, __LINE__);
        return kFailure;
    }
    const int count = get_count();
    debug_msg("Found (%d) object(s)..\n", count);
    m_scene_object = scene_object;
    bool failed = false;
    for (int i = 0; i < count; ++i)
    {
        c_game_stadium* stadium = new (std::nothrow) c_game_stadium;
        if (!stadium)
        {
            error_msg(" %s(%d) : error : failed to allocate %d of %d c_m3d_object_array\n", GAME_STADIUM_ARRAY_SOURCE,
                      __LINE__, i, count);
            return kFailure;
        }
        // Services and sponsor lines must be in place before init, which loads the model and
        // dresses it in one go.
        stadium->set_services(m_services);
        stadium->set_sponsor_lines(m_sponsor_lines);
        set_object(i, stadium);
        const std::string path = get_file_name(i);
        if (stadium->init(scene_object, path.c_str()) != 0)
        {
            // Its slot stays empty: a match on it shows no stadium.
            error_msg(" %s(%d) : error : failed to allocate [%d] <%s>\n", GAME_STADIUM_ARRAY_SOURCE, __LINE__, i,
                      path.c_str());
            failed = true;
            // Taken out of its slot before the delete, so the array is not left with a pointer to
            // a destroyed stadium.
            take_object(i);
            stadium->release(1);
            delete stadium;
            continue;
        }
        stadium->set_visible(0);
    }
    state = 1;
    // Needs the state set just above, as select_stadium turns away an uninitialised array. With an
    // empty list, index 0 is out of bounds: that is logged, and m_active stays -1.
    select_stadium(0);
    return failed ? kFailure : 0;
}

// An uninitialised array or an index out of bounds is logged and gives 0, with the shown stadium
// left as it was. Failure is returned only for an empty slot or a stadium that cannot be
// initialised.
int c_game_stadium_array::select_stadium(int index)
{
    if (index == m_last_selected)
        return 0;
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : not initialized\n", GAME_STADIUM_ARRAY_SOURCE, __LINE__);
        return 0;
    }
    const int count = get_count();
    if (index < 0 || index >= count)
    {
        error_msg(" %s(%d) : error : out of bounds %d [0..%d]\n", GAME_STADIUM_ARRAY_SOURCE, __LINE__, index, count);
        return 0;
    }
    if (m_active >= 0)
    {
        if (c_m3d_object* shown = get_object(m_active))
            shown->set_visible(0);
    }
    // Recorded before the slot is looked at: choosing an empty slot hides the old stadium, shows
    // none and makes get_active return none.
    m_active = m_last_selected = index;
    c_game_stadium* stadium = get_stadium(index);
    if (!stadium)
    {
        error_msg("(%d) : error : active object %d is NULL ptr\n", __LINE__, index);
        return kFailure;
    }
    const std::string path = get_file_name(index);
    // The usual path, since load has already initialised the stadiums it kept.
    if (stadium->is_initialized())
    {
        debug_msg("(%d) : error : stadium already initialized [%d] <%s>\n", __LINE__, index, path.c_str());
        stadium->set_visible(1);
        return 0;
    }
    if (stadium->init(m_scene_object, path.c_str()) != 0)
    {
        error_msg("(%d) : error : failed to allocate [%d] <%s>\n", __LINE__, index, path.c_str());
        return kFailure;
    }
    stadium->set_visible(1);
    return 0;
}

c_m3d_object* c_game_stadium_array::get_active() const
{
    return m_active >= 0 && is_initialized() ? get_object(m_active) : nullptr;
}

// The cast holds because load fills the slots with c_game_stadium objects only.
c_game_stadium* c_game_stadium_array::get_stadium(int index) const
{
    return is_initialized() ? static_cast<c_game_stadium*>(get_object(index)) : nullptr;
}

int c_game_stadium_array::release(int force)
{
    if (force || is_initialized())
        debug_msg("Releasing Stadium array\n");
    // Without this reset, the select_stadium(0) of a later load could match the old index, return
    // at once and leave every stadium hidden.
    m_active = m_last_selected = -1;
    m_scene_object = nullptr;
    if (force || is_initialized())
    {
        // The stadiums go as what they are, before the array frees its slots.
        for (int i = 0; i < get_count(); ++i)
        {
            // take_object empties the slot, so the base release below does not find the stadium
            // again. What release(0) leaves is done by the destructor, which releases with force.
            c_game_stadium* stadium = static_cast<c_game_stadium*>(take_object(i));
            if (stadium)
                stadium->release(0);
            delete stadium;
        }
    }
    return c_m3d_object_array::release(force);
}
