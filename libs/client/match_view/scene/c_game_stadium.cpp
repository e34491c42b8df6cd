/*
 * Loads one stadium model, lowers it by its field node and puts sponsor pictures on its meshes, in
 * that order, since the field and the meshes can only be found in a loaded model.
 * apply_sponsor_textures splits each schedule line and passes it to set_node_texture, whose
 * buffers stay in m_dressed until release. Only a failed load fails init: without a field node or
 * with a bad sponsor line the stadium is still used.
 */
#include "libs/client/match_view/scene/c_game_stadium.h"

#include "libs/client/engines/dyn/game_dyn_settings.h"
#include "libs/client/engines/geometry/c_xni_vb.h"
#include "libs/client/engines/properties/xni_texture_flags.h"
#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/scene/xni_scene_helpers.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"

#include "libs/foundation/system/QNVResult.h"

#include <sstream>

#define GAME_STADIUM_SOURCE "Sources/Client/Application/game_stadium"

namespace
{
const int kSponsorTextureFlags = 256;
const float kFieldDrop = 0.05f; // the model's ground below the field node's height

std::string trimmed(const std::string& text)
{
    const size_t first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but blanks has no first character to keep; without this return, substr would
    // be given npos and throw.
    if (first == std::string::npos)
        return std::string();
    const size_t last = text.find_last_not_of(" \t\r\n");
    // For " ab " first is 1 and last is 2, so 2 characters are kept.
    return text.substr(first, last - first + 1);
}
} // namespace

c_game_stadium::c_game_stadium()
{
    name = "c_game_stadium";
}

c_game_stadium::~c_game_stadium()
{
    release(1);
}

int c_game_stadium::init(c_m3d_object* scene_object, const char* path)
{
    if (c_m3d_object::load(scene_object, path, 0, nullptr, 1) != 0)
    {
        error_msg(" %s(%d) : error : failed to initialize the stadium <%s>\n", GAME_STADIUM_SOURCE, __LINE__,
                  path ? path : "");
        return kFailure;
    }
    m_field = find_node("fieldplane");
    if (m_field)
        debug_msg("Field was found\n");
    else if ((m_field = find_node("DmyField1")) != nullptr)
        debug_msg("*&* Field was found\n");
    if (m_field)
    {
        // The model's root takes the field node's place, 0.05 lower: a field at height 0 puts the
        // model at -0.05. Without a field node the model stays where it was loaded.
        NiPoint3 place = m_field->GetTranslate();
        place.z -= kFieldDrop;
        get_node()->SetTranslate(place);
        // The nodes below get their new world positions only through this update.
        get_node()->Update(0.0f);
    }
    if (apply_sponsor_textures() != 0)
        error_msg(" %s(%d) : error : init sponsor textures faild\n", GAME_STADIUM_SOURCE, __LINE__);
    state = 1;
    return 0;
}

// The buffers and the field reference go before the model whose meshes and node they refer to.
int c_game_stadium::release(int force)
{
    for (std::unique_ptr<c_xni_vb>& buffer : m_dressed)
        buffer->release(1);
    m_dressed.clear();
    m_field = nullptr;
    return c_m3d_object::release(force);
}

// No lines for the day is a success. Lines are applied in order, and the first bad one stops the
// rest while the earlier pictures stay on. A node or mesh this model lacks does not count as bad.
int c_game_stadium::apply_sponsor_textures()
{
    std::vector<std::string> lines;
    const int found = m_sponsor_lines ? m_sponsor_lines(lines) : game_dyn_textures().stadium_texture_lines(lines);
    if (found != 0)
        return 0;
    c_xni_texture_pool* pool = xni_scene_app_of(get_services()).get_texture_pool();
    for (size_t index = 0; index < lines.size(); ++index)
    {
        std::vector<std::string> fields;
        std::stringstream in(lines[index]);
        std::string field;
        while (std::getline(in, field, ','))
            fields.push_back(trimmed(field));
        // "Stand,,ad.bmp" gives three fields, the empty one choosing the default mesh name;
        // "Stand,Board" gives two and fails.
        if (fields.size() != 3)
        {
            debug_msg("%s(%d) Not enough parameters for Line %d/n", GAME_STADIUM_SOURCE, __LINE__,
                      static_cast<int>(index));
            return kFailure;
        }
        c_xni_texture* texture = pool ? pool->get_texture(fields[2].c_str()) : nullptr;
        if (!texture)
        {
            error_msg(" %s(%d) : error : no <%s> texture found\n", GAME_STADIUM_SOURCE, __LINE__, fields[2].c_str());
            return kFailure;
        }
        set_node_texture(fields[0].c_str(), fields[1].c_str(), texture);
    }
    return 0;
}

int c_game_stadium::set_node_texture(const char* node_name, const char* mesh_name, c_xni_texture* texture)
{
    if (!node_name || !*node_name || !texture || !get_node())
        return 0;
    NiNode* node = NiDynamicCast<NiNode>(xni_find_node_by_name(get_node(), node_name));
    if (!node)
        return 0;
    // The search starts at the node found, not at the model's root, so meshes of the same name
    // under different nodes are told apart.
    NiTriShape* shape =
        NiDynamicCast<NiTriShape>(xni_find_object_by_name(node, mesh_name && *mesh_name ? mesh_name : "Editable Mesh"));
    if (!shape)
        return 0;
    std::unique_ptr<c_xni_vb> buffer(new c_xni_vb);
    if (buffer->attach(shape) != 0)
        return kFailure;
    buffer->set_texture(texture, kSponsorTextureFlags);
    // Kept for release; left in the local pointer, the buffer would be destroyed on return.
    m_dressed.push_back(std::move(buffer));
    return 0;
}
