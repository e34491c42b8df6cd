/*
 * Creates fonts on the heap and takes them back: what load_font returns belongs to the caller
 * until it is handed to release_font.
 */
#include "libs/client/app/m3d_settings_fonts.h"

#include "libs/client/engines/text/c_xni_font.h"

#include <new>

m3d_settings_fonts::m3d_settings_fonts()
{
    name = "m3d_settings_fonts";
}

c_xni_font* m3d_settings_fonts::load_font(const QNVString& file)
{
    c_xni_font* font = new (std::nothrow) c_xni_font;
    if (!font)
        return nullptr;
    const int result = font->load(file.c_str());
    if (result == 0)
        error_msg("font loaded: %s (%d x %d)\n", file.c_str(), font->get_default_width(),
                  font->get_default_height());
    else
        error_msg("ERROR - font not loaded: %s (%d)\n", file.c_str(), result);
    // A font whose file did not load is returned too, so a non-null result does not prove that the
    // load succeeded.
    return font;
}

void m3d_settings_fonts::release_font(c_xni_font* font)
{
    if (!font)
        return;
    font->release(0);
    delete font;
}
