/*
 * Holds the object names that make up each mesh type and counts how many of them a loaded model
 * contains.
 */
#include "libs/client/match_view/players/game_player_meshes.h"

#include "libs/client/engines/scene/c_m3d_object.h"

// The row number is the mesh type. Each count must cover only the leading names that are set,
// because every name below it is passed to find_object.
const game_player_mesh_list game_player_mesh_names[game_player_mesh_types] = {
    {{"Footballer_Low01", "Footballer_Low02", "Footballer_Low03", "Footballer_Low04"}, 4},
    {{"Footballer_Med01", "Footballer_Med02", "Footballer_Med03", "Footballer_Med04"}, 4},
    {{"Footballer_High01", "Footballer_High02", "Footballer_High03", "Footballer_High04"}, 4},
    {{"Sphere01", "Sphere", nullptr, nullptr}, 2},
    {{"Box", nullptr, nullptr, nullptr}, 1},
};

// A model with the four high-detail shapes and "Box" gives 5; one with none of the names gives 0.
int game_player_count_meshes(const c_m3d_object& model)
{
    int count = 0;
    for (const int type : {3, 4, 2, 1, 0})
        for (int i = 0; i < game_player_mesh_names[type].count; ++i)
            if (model.find_object(game_player_mesh_names[type].names[i]))
                ++count;
    return count;
}
