// The animation tracks of the menus' sliding dialogs: a panel slides in from the right edge of
// the 1024-wide screen to its place and back out, and a text fades in.
#pragma once

inline constexpr const char* DIALOG_SLIDE_IN = "a: 1024, 548, 350, 0";
inline constexpr const char* DIALOG_SLIDE_OUT = "a: 548, 1024, 350, 0";
inline constexpr const char* DIALOG_TEXT_FADE_IN = "f: 0.0, 1.0, 250";
