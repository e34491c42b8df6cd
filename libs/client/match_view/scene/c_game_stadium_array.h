// c_game_stadium_array: every stadium model "scene.ini" lists ([BACK] BKG1, BKG2, ... from
// "Data\Game\BKG\"), all loaded under the match scene at start, one of them shown.
#pragma once

#include "libs/client/engines/scene/c_m3d_object_array.h"
#include "libs/client/match_view/scene/c_game_stadium.h"

class c_game_stadium_array : public c_m3d_object_array
{
public:
    c_game_stadium_array();
    ~c_game_stadium_array();

    // The services the stadiums load with; the sponsor lines they are dressed with.
    void set_services(const xni_services* services) { m_services = services; }
    void set_sponsor_lines(c_game_stadium::sponsor_lines_source source) { m_sponsor_lines = std::move(source); }

    // Loads every stadium hidden and shows stadium 0; 0, or 10000 when the list cannot be read
    // or a stadium fails (its slot stays empty, the others load).
    int load(c_m3d_object* scene_object, const char* section, const char* key_prefix);
    // Shows the stadium and hides the one shown; the index shown last does nothing.
    int select_stadium(int index);
    c_m3d_object* get_active() const;
    c_game_stadium* get_stadium(int index) const;
    int get_active_index() const { return m_active; }
    int release(int force);

private:
    c_m3d_object* m_scene_object = nullptr; // not owned
    const xni_services* m_services = nullptr;
    c_game_stadium::sponsor_lines_source m_sponsor_lines;
    int m_active = -1;
    int m_last_selected = -1;
};
