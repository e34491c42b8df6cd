// c_game_stadium: one stadium model of the match, loaded under the match scene, lowered so
// that its field node lies just under the ground decals, and dressed with the sponsor
// pictures of the dated texture schedule ("Stadium Textures" lines "node,mesh,texture").
#pragma once

#include "libs/client/engines/scene/c_m3d_object.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class c_xni_texture;
class c_xni_vb;

class c_game_stadium : public c_m3d_object
{
public:
    // The schedule's lines for the present day; 0, else 10000 (nothing to apply).
    using sponsor_lines_source = std::function<int(std::vector<std::string>& lines)>;

    c_game_stadium();
    ~c_game_stadium();

    // The lines source; none: the dated texture schedule of "dyn_settings.ini".
    void set_sponsor_lines(sponsor_lines_source source) { m_sponsor_lines = std::move(source); }

    int init(c_m3d_object* scene_object, const char* path);
    int release(int force);
    // 0, or 10000 for a line without its three fields or a texture the pool cannot load.
    int apply_sponsor_textures();
    // Gives the mesh (default "Editable Mesh") below the node (names ignoring case) the
    // texture; nothing for an empty node name, no texture, or no such node or mesh.
    int set_node_texture(const char* node_name, const char* mesh_name, c_xni_texture* texture);

    NiAVObject* get_field_node() const { return m_field; }

private:
    NiPointer<NiAVObject> m_field;
    sponsor_lines_source m_sponsor_lines;
    std::vector<std::unique_ptr<c_xni_vb>> m_dressed; // meshes given a sponsor picture
};
