// game_team_shirts: the shirt each footballer wears. The dated texture schedule is asked first
// (the team's texture for the match text and the card's skin column, then the player's own);
// without a dated choice a keeper wears "Goalkeeper3.TGA" (own side) or "Goalkeeper2.TGA"
// (opponent) and every other footballer his club's shirt of the card database's shirt table
// in his card's skin column. Shirts are pictures under "Data\Game\Graphics\Shirts\".
#pragma once

#include <string>

class SoccerDatabase;
class c_account_data;
class c_fb_team;
class c_game_scene;
class c_squad_player;
class game_dyn_textures;

// The picture's file name for the footballer in line-up place lineup_index (0 the keeper) with
// his squad record (may be none), the club's shirt id and the side (0 own, 1 opponent); empty:
// he keeps what he wears.
std::string game_shirt_texture_name(const game_dyn_textures& schedule, const SoccerDatabase& database,
                                    int lineup_index, const c_squad_player* record, int shirt_id, int side,
                                    const std::string& match_text);

// Dresses the team's fourteen footballers as the scene shows them (line-up places 0..13).
void game_dress_team(c_game_scene& scene, c_fb_team& team, const c_account_data& club, int side,
                     const SoccerDatabase& database, const std::string& match_text);
