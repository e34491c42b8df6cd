/*
 * Keeps one texture pool pointer and one console pointer for the process, handed back as stored;
 * neither is deleted here.
 */
#include "libs/client/engines/text/xni_text_app.h"

namespace
{
c_xni_texture_pool* g_pool = nullptr;
c_xni_cons* g_console = nullptr;
} // namespace

void xni_set_text_pool(c_xni_texture_pool* pool)
{
    g_pool = pool;
}

c_xni_texture_pool* xni_get_text_pool()
{
    return g_pool;
}

void xni_set_console(c_xni_cons* console)
{
    g_console = console;
}

c_xni_cons* xni_get_console()
{
    return g_console;
}
