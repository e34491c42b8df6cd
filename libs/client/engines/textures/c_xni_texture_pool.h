// c_xni_texture_pool: the program's one cache of textures by file name. The first request
// of a name loads the file (in the layout for the colour depth of the screen the pool was
// given), later ones share that texture; all are given back at release.
#pragma once

#include "libs/client/engines/containers/xni_array.h"
#include "libs/client/engines/textures/c_xni_texture.h"

class xni_screen;

class c_xni_texture_pool : public c_xni_debug
{
public:
    c_xni_texture_pool();
    ~c_xni_texture_pool();
    c_xni_texture_pool(const c_xni_texture_pool&) = delete;
    c_xni_texture_pool& operator=(const c_xni_texture_pool&) = delete;

    int init();
    // The screen whose colour depth new textures are loaded for (none: the stand-in's 32).
    void set_screen(const xni_screen* screen) { m_screen = screen; }
    // The pooled texture, or null when it cannot be loaded (retried on the next request).
    c_xni_texture* get_texture(const char* file_name);
    void release();

    T_HASH<c_xni_texture>& get_table() { return m_table; }

private:
    T_HASH<c_xni_texture> m_table;
    const xni_screen* m_screen = nullptr;
};
