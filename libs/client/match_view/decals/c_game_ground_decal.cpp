/*
 * Builds a blended square on the ground and hangs it under a parent object, then moves, colours
 * and animates it. The init functions end in init(), which leaves the decal hidden; show()
 * restarts the programs and makes it visible, and hide() stops them. While it is visible, each
 * update ticks the programs first, and they write rotation and scale back into this decal. Most
 * calls are refused until init() has succeeded. The parent is kept as a plain pointer and used
 * again in release(), so it must outlive the decal or the decal must be released first.
 */
#include "libs/client/match_view/decals/c_game_ground_decal.h"

#include "libs/client/engines/scene/xni_scene_app.h"
#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/match_view/decals/c_decal_program.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

#include "libs/foundation/system/QNVResult.h"

#define GROUND_DECAL_SOURCE "Sources/Client/Application/game_ground_decal"

namespace
{
const int kDecalTextureFlags = 256;
const unsigned short kNoSortingBit = 1u << 13;
} // namespace

c_game_ground_decal::c_game_ground_decal()
{
    name = "\"c_game_ground_decal\"";
    set_uninitialized();
}

c_game_ground_decal::~c_game_ground_decal()
{
    // Forced, so that what a failed init() had already created is released too.
    release(1);
}

int c_game_ground_decal::init(c_m3d_object* parent, c_xni_texture* texture, float size)
{
    if (!parent)
    {
        error_msg(" %s(%d) : error : cannot to add to NULL parent\n", GROUND_DECAL_SOURCE, __LINE__);
        return kFailure;
    }
    if (create_empty(nullptr) != 0)
        return kFailure;
    // Stays 0 until the buffer and properties exist, so a failure on the way leaves a decal that
    // the other methods refuse.
    state = 0;
    m_size = size;
    if (m_vb.create(4, 2, c_xni_vb::FLAG_COLORS) != 0)
    {
        error_msg(" %s(%d) : error : unable to create vertex buffer \n", GROUND_DECAL_SOURCE, __LINE__);
        return kFailure;
    }
    for (int i = 0; i < 4; ++i)
    {
        const int u = i % 2;
        const int v = i / 2;
        // Bit 0 of i picks the x side and bit 1 the y side, centred on the origin so that rotation
        // turns the square about its middle. With size 2, vertex 0 is (-1, -1) and vertex 3 is (1,
        // 1).
        m_vb.set_vertex(i, NiPoint3((static_cast<float>(u) - 0.5f) * size, (static_cast<float>(v) - 0.5f) * size, 0.0f));
        // Both coordinates run against the position, so the picture lies turned by half a turn:
        // vertex 0 takes (1, 1) and vertex 3 takes (0, 0).
        m_vb.set_texture_coordinate(i, static_cast<float>(1 - u), static_cast<float>(1 - v));
        m_vb.set_color(i, m_colour);
    }
    m_vb.set_triangle(0, 0, 1, 2);
    // The vertex order keeps the same winding as the first triangle, counterclockwise seen from
    // above, so both halves face up.
    m_vb.set_triangle(1, 1, 3, 2);
    if (texture)
        m_vb.set_texture(texture, kDecalTextureFlags);
    if (m_alpha.create(1) != 0)
    {
        error_msg(" %s(%d) : error : alpha property would not initialize\n", GROUND_DECAL_SOURCE, __LINE__);
        return kFailure;
    }
    if (m_colours.create(1, 0) != 0)
    {
        error_msg(" %s(%d) : error : color property would not initialize\n", GROUND_DECAL_SOURCE, __LINE__);
        return kFailure;
    }
    NiAlphaProperty* alpha = m_alpha.get_property();
    alpha->SetAlphaBlending(true);
    // The bit is added to the flags already there, which keeps the blending switched on just
    // above.
    alpha->SetFlags(static_cast<unsigned short>(alpha->GetFlags() | kNoSortingBit));
    m_programs.clear();
    state = 1;
    add_vertex_buffer(&m_vb);
    for (NiAVObject* object : {static_cast<NiAVObject*>(get_node()), static_cast<NiAVObject*>(m_vb.get_shape())})
    {
        // The alpha and colour properties are shared by the node and its shape, while each gets
        // its own depth property.
        object->AddProperty(alpha);
        object->AddProperty(m_colours.get_property());
        NiZBufferProperty* depth = new NiZBufferProperty;
        depth->SetZBufferTest(true);
        // Depth is tested but not written: nearer objects cover the decal, yet its transparent
        // square does not block what is drawn after it.
        depth->SetZBufferWrite(false);
        depth->SetTestFunction(3);
        object->AddProperty(depth);
    }
    debug_msg("Adding to private scene\n");
    m_parent = parent;
    parent->add_node(get_node());
    set_visible(0);
    get_node()->Update(0.0f);
    get_node()->RefreshPropertyState();
    return 0;
}

int c_game_ground_decal::init_with_texture_name(c_m3d_object* parent, const char* file_name, float size)
{
    c_xni_texture_pool* pool = xni_scene_app_of(get_services()).get_texture_pool();
    c_xni_texture* texture = pool && file_name ? pool->get_texture(file_name) : nullptr;
    if (!texture)
    {
        error_msg(" %s(%d) : error : unable to load default texture for ground marker \n", GROUND_DECAL_SOURCE,
                  __LINE__);
        return kFailure;
    }
    return init(parent, texture, size);
}

int c_game_ground_decal::init_with_colour(c_m3d_object* parent, c_xni_texture* texture, const NiColorA& colour,
                                          float size)
{
    // Stored directly and not through set_colour(), which reports an error before init(); init()
    // then copies it into the four vertices.
    m_colour = colour;
    return init(parent, texture, size);
}

int c_game_ground_decal::release(int force)
{
    if (is_initialized() || force)
    {
        m_alpha.release(1);
        m_colours.release(1);
        m_vb.release(1);
        // The node must leave the parent before the base class release at the end of this block.
        // Clearing m_parent and the program list lets release() run again without removing or
        // deleting anything twice.
        if (m_parent && get_node())
            m_parent->remove_node(get_node());
        m_parent = nullptr;
        for (c_decal_program* program : m_programs)
            delete program;
        m_programs.clear();
        c_m3d_object::release(1);
    }
    set_uninitialized();
    return 0;
}

void c_game_ground_decal::tick_programs(float time)
{
    for (c_decal_program* program : m_programs)
        program->tick(time);
}

int c_game_ground_decal::update(float time)
{
    // A hidden decal does not tick.
    if (!is_initialized() || is_hidden())
        return 0;
    // Ticked before the node update, so that a turn or scale set by a program shows in the same
    // frame.
    tick_programs(time);
    get_node()->UpdateDownward(time, false);
    return 0;
}

int c_game_ground_decal::move_and_update(float time, const NiPoint3& position, int update)
{
    if (!is_initialized())
        return kFailure;
    if (is_hidden())
        return 0;
    tick_programs(time);
    return move(position, update);
}

int c_game_ground_decal::move(const NiPoint3& position, int update)
{
    if (!is_initialized())
        return kFailure;
    if (is_hidden())
        return 0;
    // The height of the given point is ignored: the decal lies at m_ground_height, and a raise()
    // takes effect at the next placement.
    get_node()->SetTranslate(NiPoint3(position.x, position.y, m_ground_height));
    // With update 0 only the local position changes, and the caller must update the node before
    // the new place shows.
    if (update)
        get_node()->Update(0.0f, true);
    return 0;
}

int c_game_ground_decal::set_position(const NiPoint3& position)
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : c_game_ground_decal, not initialized \n", GROUND_DECAL_SOURCE, __LINE__);
        return kFailure;
    }
    // Unlike move(), this also places a hidden decal, so it can be put in position before show().
    // The node is not updated here.
    get_node()->SetTranslate(NiPoint3(position.x, position.y, m_ground_height));
    return 0;
}

NiPoint3 c_game_ground_decal::get_position() const
{
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : c_game_ground_decal, not initialized \n", GROUND_DECAL_SOURCE, __LINE__);
        return NiPoint3(0.0f, 0.0f, 0.0f);
    }
    return get_node()->GetTranslate();
}

int c_game_ground_decal::show()
{
    if (!is_initialized())
        return kFailure;
    // start() rewinds each program, so an animation begins again at its first step every time the
    // decal is shown.
    for (c_decal_program* program : m_programs)
        program->start();
    set_visible(1);
    return 0;
}

int c_game_ground_decal::hide()
{
    if (!is_initialized())
        return kFailure;
    for (c_decal_program* program : m_programs)
        program->stop();
    set_visible(0);
    return 0;
}

// The flags argument is ignored in favour of the fixed decal flags. When the texture is not found,
// the decal keeps the one it had.
int c_game_ground_decal::load_texture(const char* file_name, int)
{
    c_xni_texture_pool* pool = xni_scene_app_of(get_services()).get_texture_pool();
    c_xni_texture* texture = pool && file_name ? pool->get_texture(file_name) : nullptr;
    if (!texture)
    {
        error_msg(" %s(%d) : error : c_game_ground_decal, unable to load texture %s \n", GROUND_DECAL_SOURCE, __LINE__,
                  file_name ? file_name : "");
        return kFailure;
    }
    return m_vb.set_texture(texture, kDecalTextureFlags);
}

int c_game_ground_decal::set_alpha(float value)
{
    // Clamped to 0..1: 1.7 becomes 1.
    m_colour.a = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    return set_colour(m_colour);
}

int c_game_ground_decal::set_colour(const NiColorA& colour)
{
    // Kept even before init(), which then builds the vertices with it; that case reports an error
    // but still returns 0.
    m_colour = colour;
    if (!is_initialized())
    {
        error_msg(" %s(%d) : error : setting color for uninited decal\n", GROUND_DECAL_SOURCE, __LINE__);
        return 0;
    }
    for (int i = 0; i < 4; ++i)
        m_vb.set_color(i, colour);
    return 0;
}

int c_game_ground_decal::add_program(c_decal_program* program)
{
    if (!is_initialized() || !program)
        return kFailure;
    // Attached but not started: a program added to a decal already on show waits for the next
    // show(). A refused program is not stored and stays with the caller.
    program->attach(this);
    m_programs.push_back(program);
    return 0;
}

void c_game_ground_decal::set_rotation(const NiMatrix3& rotation)
{
    if (get_node())
        get_node()->SetRotate(rotation);
}
