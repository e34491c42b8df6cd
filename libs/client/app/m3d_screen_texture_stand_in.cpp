/*
 * Answers each lookup with false and never touches the name.
 */
#include "libs/client/app/m3d_screen_texture_stand_in.h"

bool m3d_screen_texture_stand_in(const char*, std::string&)
{
    return false;
}
