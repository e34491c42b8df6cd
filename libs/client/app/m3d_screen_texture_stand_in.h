// m3d_screen_texture_stand_in: stands in for the match presentation's dated screen-texture
// settings until the match presentation exists. Asked for a replacement of one of the shell's
// screen pictures ("Startup", "Background", "Logo", "lrm_Logo", "Shutdown"), it never has one,
// so the shell keeps its default names.
#pragma once

#include <string>

// False: no replacement picture for the key; the name is left as it is.
bool m3d_screen_texture_stand_in(const char* key, std::string& name);
