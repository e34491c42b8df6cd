// The footballer's meshes by name: each mesh type (0 low, 1 medium and 2 high detail, 3 the
// sphere, 4 the box) has its list of names searched in the model.
#pragma once

class c_m3d_object;

struct game_player_mesh_list
{
    const char* names[4];
    int count;
};

const int game_player_mesh_types = 5;
extern const game_player_mesh_list game_player_mesh_names[game_player_mesh_types];

// How many names of the five lists the model holds.
int game_player_count_meshes(const c_m3d_object& model);
