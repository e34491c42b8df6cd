// c_game_ground_decal: a flat textured square lying just above the pitch (markers under
// players, the run destination, the aim point, shadows), moved on the ground and animated by
// the decal programs it owns, which start when it is shown and stop when it is hidden.
#pragma once

#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/client/engines/properties/c_xni_alpha.h"
#include "libs/client/engines/properties/c_xni_color_property.h"
#include "libs/client/engines/scene/c_m3d_object.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiMatrix3.h"

#include <vector>

class c_decal_program;
class c_xni_texture;

class c_game_ground_decal : public c_m3d_object
{
public:
    c_game_ground_decal();
    ~c_game_ground_decal();

    // 0 or 10000; the decal hangs hidden under the parent object.
    int init(c_m3d_object* parent, c_xni_texture* texture, float size);
    int init_with_texture_name(c_m3d_object* parent, const char* file_name, float size);
    int init_with_colour(c_m3d_object* parent, c_xni_texture* texture, const NiColorA& colour, float size);
    int release(int force);

    int update(float time);
    // For a visible decal; 0 for a hidden one (not moved), 10000 uninitialised.
    int move_and_update(float time, const NiPoint3& position, int update);
    int move(const NiPoint3& position, int update);
    // Places it whether shown or not.
    int set_position(const NiPoint3& position);
    NiPoint3 get_position() const;

    int show();
    int hide();
    int load_texture(const char* file_name, int texture_flags);
    int set_alpha(float value);
    int set_colour(const NiColorA& colour);
    // The decal owns the program from now on.
    int add_program(c_decal_program* program);

    void set_rotation(const NiMatrix3& rotation);
    // Lifts the height it lies at (from now on, shown or not) by that much.
    void raise(float height) { m_ground_height += height; }
    float get_ground_height() const { return m_ground_height; }
    float get_size() const { return m_size; }
    const NiColorA& get_colour() const { return m_colour; }
    c_xni_vb& get_vertex_buffer() { return m_vb; }

private:
    void tick_programs(float time);

    c_xni_vb m_vb;
    c_xni_color_property m_colours;
    c_xni_alpha m_alpha;
    float m_size = 1.0f;
    float m_ground_height = 0.01f;
    NiColorA m_colour{0.0f, 1.0f, 0.0f, 0.5f};
    std::vector<c_decal_program*> m_programs;
    c_m3d_object* m_parent = nullptr; // not owned
};
