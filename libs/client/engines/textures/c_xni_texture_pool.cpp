/*
 * Hands out textures by file name from a hash table, choosing the load format from the screen's
 * colour depth. init must run before the first request because it sizes the table; release empties
 * it and returns the pool to the uninitialized state.
 */
#include "libs/client/engines/textures/c_xni_texture_pool.h"

#include "libs/client/engines/screen/xni_screen.h"

c_xni_texture_pool::c_xni_texture_pool()
    : m_table(*this)
{
    name = "c_xni_texture_pool";
    set_uninitialized();
}

c_xni_texture_pool::~c_xni_texture_pool()
{
    release();
}

int c_xni_texture_pool::init()
{
    debug_msg("Initializing Texture pool\n");
    m_table.init(2048);
    state = 1;
    return 0;
}

c_xni_texture* c_xni_texture_pool::get_texture(const char* file_name)
{
    // The depth is read at each request, so a screen set after init still counts for names not
    // loaded yet.
    const int depth = (m_screen ? *m_screen : xni_stand_in_screen()).get_color_depth();
    return m_table.get(file_name, depth);
}

void c_xni_texture_pool::release()
{
    // The destructor calls release too; after an explicit release this test ends that second call.
    if (!is_initialized())
        return;
    debug_msg("Releasing Texture pool\n");
    m_table.release();
    set_uninitialized();
}
