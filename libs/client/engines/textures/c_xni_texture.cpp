/*
 * Loads one image file through the engine and keeps the texture with its name and pixel size until
 * release. load turns a colour depth into format preferences and hands over to create, which sets
 * state to 1 only after the engine has returned a texture. release drops the reference and resets
 * that state, and the destructor goes through the same path.
 */
#include "libs/client/engines/textures/c_xni_texture.h"

c_xni_texture::c_xni_texture()
{
    name = "c_xni_texture";
    set_uninitialized();
}

c_xni_texture::~c_xni_texture()
{
    release(0);
}

int c_xni_texture::create(const char* file_name, unsigned int pixel_layout, unsigned int mipmap_mode,
                          unsigned int alpha_format)
{
    NiTextureFormatPrefs prefs;
    prefs.m_ePixelLayout = pixel_layout;
    prefs.m_eMipMapped = mipmap_mode;
    prefs.m_eAlphaFormat = alpha_format;
    m_texture = NiSourceTexture::CreateFromFile(file_name, prefs);
    // The name, size and state are written only past this test, so a failed load on a new object
    // leaves it uninitialized with size 0 x 0.
    if (!m_texture)
    {
        error_msg(" %s(%d) : error : could not create texture <%s>\n", "Engines/Xni_texture", __LINE__,
                  file_name);
        return 2000;
    }
    m_file_name = file_name;
    state = 1;
    NiSourceTexture::SetPrepareAtCreation(true);
    m_width = static_cast<int>(m_texture->GetWidth());
    m_height = static_cast<int>(m_texture->GetHeight());
    return 0;
}

int c_xni_texture::load(const char* file_name, int color_depth)
{
    const unsigned int layout = color_depth == 16 ? 1u : 2u;
    return create(file_name, layout, 3, 2);
}

int c_xni_texture::release(int force)
{
    debug_msg("Checking texture <%s> for release\n", m_file_name.c_str());
    // Without force an uninitialized object returns 0 here, so a second release does nothing.
    if (!force && !is_initialized())
        return 0;
    if (m_texture)
    {
        debug_msg("Releasing texture <%s>\n", m_file_name.c_str());
        m_texture = nullptr;
    }
    set_uninitialized();
    return 1;
}
