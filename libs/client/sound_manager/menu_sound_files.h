// The files of the nine menu sounds, by sample number. Plain data: the asset forge that
// writes these files reads the same list.
#pragma once

inline constexpr int kMenuSoundCount = 9;
inline constexpr const char* kMenuSoundFiles[kMenuSoundCount] = {
    "data/menus/sounds/btn_click.wav", "data/menus/sounds/btn_over.wav",   "data/menus/sounds/key_click.wav",
    "data/menus/sounds/newround.wav",  "data/menus/sounds/startround.wav", "data/menus/sounds/finisched.wav",
    "data/menus/sounds/friendmsg.wav", "data/menus/sounds/gamestart.wav",  "data/menus/sounds/upgrade.wav"};
