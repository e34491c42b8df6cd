/*
 * Wraps one triangle shape of a footballer model so it can be shown, hidden, textured, given a
 * material, and taken out of or put back into the scene graph. init binds the shape and must
 * succeed before the setters do anything but fail. Attaching and detaching share a home node,
 * recorded at the first such call, and game_mesh_select_type uses both to leave just the wanted
 * type in the graph.
 */
#include "libs/client/match_view/mesh/c_game_mesh.h"

#include "libs/client/engines/ini/c_xni_ini.h"
#include "libs/engine/core/properties/NiMaterialProperty.h"

#include "libs/foundation/system/QNVResult.h"

#define GAME_MESH_SOURCE "Sources/Client/Application/game_mesh"

c_game_mesh::c_game_mesh()
    : m_mesh_name("unknown")
{
    name = "c_game_mesh";
    set_uninitialized();
}

c_game_mesh::~c_game_mesh()
{
    release(0);
}

int c_game_mesh::init(void* owner, const char* mesh_name, NiTriShape* shape, int mesh_type)
{
    m_mesh_name.assign(mesh_name ? mesh_name : "");
    m_owner = owner;
    debug_msg("Init Game Mesh <%s>\n", m_mesh_name.get());
    if (!shape)
    {
        error_msg(" %s(%d) : error : shape is NULL\n", GAME_MESH_SOURCE, __LINE__);
        return kFailure;
    }
    // The settings file is opened, no key read: the ini wrapper opens a missing file too.
    c_xni_ini ini;
    if (ini.open("mesh.ini") != 0)
    {
        error_msg(" %s(%d) : error : no <%s> ini file found\n", GAME_MESH_SOURCE, __LINE__, "mesh.ini");
        error_msg(" %s(%d) : error : could not get ini settings for scene graph\n", GAME_MESH_SOURCE, __LINE__);
        return kFailure;
    }
    debug_msg("Init VB\n");
    // The shape is kept and the state set after this succeeds, so a failed init leaves the mesh
    // uninitialised and its setters refusing.
    if (m_vb.attach(shape) != 0)
    {
        error_msg(" %s(%d) : error : init scene object\n", GAME_MESH_SOURCE, __LINE__);
        return kFailure;
    }
    m_init_shape = shape;
    m_mesh_type = mesh_type;
    state = 1;
    return 0;
}

int c_game_mesh::release(int force)
{
    debug_msg("Releasing game Mesh <%s>\n", m_mesh_name.get() ? m_mesh_name.get() : "");
    // The destructor comes here unforced, so a mesh never initialised, or released before, just
    // drops its references and answers 0.
    if (!force && !is_initialized())
    {
        m_home_parent = nullptr;
        m_shape = nullptr;
        error_msg("Error: releasing game Mesg <%s>\n", m_mesh_name.get() ? m_mesh_name.get() : "");
        return 0;
    }
    m_vb.release(1);
    set_uninitialized();
    m_home_parent = nullptr;
    m_shape = nullptr;
    m_init_shape = nullptr;
    return 1;
}

int c_game_mesh::set_texture(c_xni_texture* texture, int texture_flags)
{
    if (!is_initialized())
        return kFailure;
    return m_vb.set_texture(texture, texture_flags);
}

int c_game_mesh::set_visible(int visible)
{
    if (!is_initialized())
        return kFailure;
    // Just the value 1 shows the shape; any other number hides it.
    m_init_shape->SetAppCulled(visible != 1);
    return 0;
}

int c_game_mesh::set_material(float alpha, float shininess, const NiColor& diffuse, const NiColor& ambient,
                              const NiColor& specular, const NiColor& emissive)
{
    if (!is_initialized())
        return kFailure;
    NiMaterialProperty* material =
        NiDynamicCast<NiMaterialProperty>(m_init_shape->FindPropertyByType(NiProperty::MATERIAL));
    if (!material)
        return 0;
    // Six writes, each raising the property's revision.
    material->SetAlpha(alpha);
    material->SetShineness(shininess);
    material->SetDiffuseColor(diffuse);
    material->SetAmbientColor(ambient);
    material->SetSpecularColor(specular);
    material->SetEmittance(emissive);
    return 0;
}

void c_game_mesh::remember_home()
{
    // Runs once per init: m_shape stays set until release, so a later call made while the shape is
    // detached can't overwrite the home with null.
    if (m_shape || !m_init_shape)
        return;
    m_shape = m_init_shape;
    m_home_parent = m_shape->GetParent();
}

void c_game_mesh::attach_to_parent()
{
    remember_home();
    // A shape that had no parent when first remembered has no home, and then neither attaching nor
    // detaching does anything.
    if (!m_shape || !m_home_parent || m_shape->GetParent() == m_home_parent)
        return;
    // Holds a reference while the shape passes between nodes, since detaching gives up the
    // parent's.
    NiPointer<NiTriShape> keep = m_shape;
    if (NiNode* present = m_shape->GetParent())
        present->DetachChild(m_shape);
    m_home_parent->AttachChild(m_shape);
}

void c_game_mesh::detach_from_parent()
{
    remember_home();
    if (m_shape && m_home_parent && m_shape->GetParent() == m_home_parent)
        m_home_parent->DetachChild(m_shape);
}

// With types 0, 1, 0 and 1 wanted, the second mesh is shown and hung back at its home while the
// others leave the graph. Hiding alone would leave them as children of the model. A null array or
// a count of zero does nothing.
void game_mesh_select_type(c_game_mesh* meshes, int count, int wanted_type)
{
    for (int i = 0; meshes && i < count; ++i)
    {
        if (meshes[i].get_mesh_type() == wanted_type)
        {
            meshes[i].set_visible(1);
            meshes[i].attach_to_parent();
        }
        else
        {
            meshes[i].set_visible(0);
            meshes[i].detach_from_parent();
        }
    }
}
