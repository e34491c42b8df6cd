/*
 * Builds the concrete AI for a kind, attaches it to the player and hands ownership to the caller;
 * an AI that could not attach is returned all the same.
 */
#include "libs/match_engine/ai/fb_player_ai_factory.h"

#include "libs/match_engine/ai/c_fb_keeper_ai.h"
#include "libs/match_engine/ai/c_fb_player_ai.h"

std::unique_ptr<fb_player_ai> fb_make_player_ai(int kind, c_fb_player& player, const fb_data_source& source)
{
    std::unique_ptr<c_fb_player_ai_base> ai;
    if (kind == FB_AI_KEEPER)
        ai = std::make_unique<c_fb_keeper_ai>(source);
    else if (kind == FB_AI_FIELD)
        ai = std::make_unique<c_fb_player_ai>();
    else
        return nullptr;
    ai->attach(&player);
    return ai;
}
