// Makes a footballer's AI of a kind and attaches it to him: the keeper's or a field
// player's. An AI whose player lacks a side or match stays unattached and never runs.
#pragma once

#include "libs/match_engine/player/fb_player_ai.h"

#include <memory>

class c_fb_player;
struct fb_data_source;

// None for kinds other than FB_AI_KEEPER and FB_AI_FIELD.
std::unique_ptr<fb_player_ai> fb_make_player_ai(int kind, c_fb_player& player, const fb_data_source& source);
