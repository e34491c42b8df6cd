// c_game_mesh: one triangle mesh of a loaded footballer model, tagged with its mesh type (the
// level of detail or shadow class the footballer code chose), so the footballer can switch
// levels of detail, retexture it and set its material. The first attach or detach remembers
// the node the mesh hung under in the model; later switches always return it there.
#pragma once

#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/log/c_xni_debug.h"
#include "libs/foundation/log/c_xni_str.h"

class c_xni_texture;

class c_game_mesh : public c_xni_debug
{
public:
    c_game_mesh();
    ~c_game_mesh();
    c_game_mesh(const c_game_mesh&) = delete;
    c_game_mesh& operator=(const c_game_mesh&) = delete;

    // Opens "mesh.ini" of the current folder (no key is read yet); 0 or 10000.
    int init(void* owner, const char* mesh_name, NiTriShape* shape, int mesh_type);
    // 1, or 0 for an uninitialised mesh released without force.
    int release(int force);

    int set_texture(c_xni_texture* texture, int texture_flags);
    int set_visible(int visible);
    // Writes the shape's material (nothing without one) and raises its revision by 6.
    int set_material(float alpha, float shininess, const NiColor& diffuse, const NiColor& ambient,
                     const NiColor& specular, const NiColor& emissive);
    void attach_to_parent();
    void detach_from_parent();

    int get_mesh_type() const { return m_mesh_type; }
    const char* get_mesh_name() const { return m_mesh_name.get(); }
    void* get_owner() const { return m_owner; }
    NiTriBasedGeom* get_shape() const { return m_vb.get_shape(); }
    NiNode* get_home_parent() const { return m_home_parent; }

private:
    void remember_home();

    int m_mesh_type = 0;
    c_xni_str m_mesh_name;
    void* m_owner = nullptr;
    c_xni_vb m_vb;
    NiPointer<NiNode> m_home_parent;
    NiPointer<NiTriShape> m_shape;
    NiPointer<NiTriShape> m_init_shape; // the shape given at init
};

// The level-of-detail switch: meshes of the wanted type shown and attached, the others
// hidden and detached.
void game_mesh_select_type(c_game_mesh* meshes, int count, int wanted_type);
