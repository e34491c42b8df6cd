/*
 * Chooses a shirt picture for a footballer and puts it on his figure in the scene. Dressing a team
 * walks its places, finds the figure through the engine player's graphics node, and asks for a
 * name from the dated schedule, the player's card and the club's shirt id. The club shirt helper
 * serves as the fallback when the schedule has no team texture.
 */
#include "libs/client/match_app/state/game_team_shirts.h"

#include "libs/client/engines/dyn/game_dyn_settings.h"
#include "libs/client/match_view/scene/c_game_scene.h"
#include "libs/gamedata/cards/PlayerCardDef.h"
#include "libs/gamedata/cards/SoccerDatabase.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/gamedata/club/c_squad_player.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/c_fb_team.h"

namespace
{
const int kSquadPlaces = 14;

std::string keeper_shirt(int side)
{
    return side == 1 ? "Goalkeeper2.TGA" : "Goalkeeper3.TGA";
}

std::string club_shirt(const SoccerDatabase& database, int lineup_index, int shirt_id, int side, int column)
{
    // Place 0 is settled before the database is asked, so the keeper's picture depends on the side
    // alone, not on shirt id or skin column.
    if (lineup_index == 0)
        return keeper_shirt(side);
    return database.GetShirtTextureName(shirt_id, column).c_str();
}
} // namespace

std::string game_shirt_texture_name(const game_dyn_textures& schedule, const SoccerDatabase& database,
                                    int lineup_index, const c_squad_player* record, int shirt_id, int side,
                                    const std::string& match_text)
{
    // A missing record and a record without a card both end as a null card, which selects column
    // 0.
    const PlayerCardDef* card = record ? record->card : nullptr;
    const int column = card ? card->Huidskleur : 0;
    std::string name;
    // Without a dated team texture every footballer wears his club's shirt (the figure has no
    // kit of its own).
    if (schedule.team_texture(side, match_text, column, name) != 0)
        return club_shirt(database, lineup_index, shirt_id, side, column);
    if (!card || schedule.player_texture(card->Number, side, match_text, name) != 0)
        return name;
    return club_shirt(database, lineup_index, shirt_id, side, column);
}

void game_dress_team(c_game_scene& scene, c_fb_team& team, const c_account_data& club, int side,
                     const SoccerDatabase& database, const std::string& match_text)
{
    // One schedule serves the whole team, so it is built once outside the loop.
    game_dyn_textures schedule;
    for (int place = 0; place < kSquadPlaces; ++place)
    {
        c_fb_player* player = team.get_player(place);
        // A place without a player, or a player without a figure in the scene, is skipped and the
        // rest are still dressed.
        c_game_player* shown = player ? scene.player_of(player->get_gfx_node()) : nullptr;
        if (!shown)
            continue;
        const std::string name = game_shirt_texture_name(schedule, database, place, player->get_squad(), club.shirt,
                                                         side, match_text);
        if (!name.empty())
            shown->set_skin(name.c_str());
    }
}
