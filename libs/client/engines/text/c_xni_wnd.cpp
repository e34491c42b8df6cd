/*
 * Lays out a bordered window as eight frame pieces around a centre, all using one texture looked
 * up by name in the services' pool. Setup computes pixel rectangles first and then matching
 * texture rectangles, both from the same border width, so corners keep their size while edges and
 * centre stretch. Updating, stopping and releasing pass through to the nine decals. The services
 * must be set before a named texture can be found.
 */
#include "libs/client/engines/text/c_xni_wnd.h"

#include "libs/client/engines/textures/c_xni_texture_pool.h"
#include "libs/client/engines/xni_services.h"

#include "libs/foundation/system/QNVResult.h"

#define XNI_WND_SOURCE "Engines/Xni_wnd"

c_xni_wnd::c_xni_wnd()
{
    name = "c_xni_wnd";
    set_uninitialized();
}

c_xni_wnd::~c_xni_wnd()
{
    release(0);
}

int c_xni_wnd::init(const char* texture_name, int x, int y, int width, int height, float depth)
{
    const int b = m_border;
    // Cleared first, so a failed lookup doesn't leave the texture of an earlier init behind.
    m_texture = nullptr;
    if (texture_name)
    {
        c_xni_texture_pool* pool = m_services ? m_services->text_pool : nullptr;
        m_texture = pool ? pool->get_texture(texture_name) : nullptr;
        if (!m_texture)
        {
            error_msg(" %s(%d) : error : could not find wnd texture <%s>\n", XNI_WND_SOURCE, __LINE__,
                      texture_name);
            return kFailure;
        }
    }

    xni_texture_slots centre_slots;
    m_centre.set_services(m_services);
    // The centre is inset by the border on all sides: a 100 by 50 window at (10, 20) with border 6
    // has its centre at (16, 26), sized 88 by 38.
    if (m_centre.init(m_texture, x + b, y + b, width - 2 * b, height - 2 * b, centre_slots) != 0)
    {
        error_msg(" %s(%d) : error : could not initializ wnd decal\n", XNI_WND_SOURCE, __LINE__);
        return kFailure;
    }
    m_centre.get_decal().set_depth(depth);

    // Clockwise from the top left, in the order of the piece enum; the texture table below must
    // keep the same order.
    const int rects[PIECES][4] = {{x, y, b, b},
                                  {x + b, y, width - 2 * b, b},
                                  {x + width - b, y, b, b},
                                  {x + width - b, y + b, b, height - 2 * b},
                                  {x + width - b, y + height - b, b, b},
                                  {x + b, y + height - b, width - 2 * b, b},
                                  {x, y + height - b, b, b},
                                  {x, y + b, b, height - 2 * b}};
    xni_texture_slots frame_slots;
    for (int i = 0; i < PIECES; ++i)
    {
        m_pieces[i].set_services(m_services);
        if (m_pieces[i].init(m_texture, rects[i][0], rects[i][1], rects[i][2], rects[i][3], frame_slots) != 0)
        {
            error_msg(" %s(%d) : error : could not initializ wnd decal\n", XNI_WND_SOURCE, __LINE__);
            return kFailure;
        }
    }

    // A texture without a size (none known yet) keeps the whole texture on every piece.
    const int tw = m_texture && m_texture->is_initialized() ? m_texture->get_width() : 0;
    const int th = m_texture && m_texture->is_initialized() ? m_texture->get_height() : 0;
    if (tw > 0 && th > 0)
    {
        // The border as a fraction of the texture: 6 pixels of a 64-pixel side give u = 0.09375
        // and uw = 52 / 64 = 0.8125, so the right-hand strip starts at 0.90625 and ends at 1.
        const float u = static_cast<float>(b) / static_cast<float>(tw);
        const float v = static_cast<float>(b) / static_cast<float>(th);
        const float uw = static_cast<float>(tw - 2 * b) / static_cast<float>(tw);
        const float vh = static_cast<float>(th - 2 * b) / static_cast<float>(th);
        m_centre.get_decal().set_texture_rect(u, v, uw, vh);
        m_centre.get_decal().upload();
        const float maps[PIECES][4] = {{0.0f, 0.0f, u, v},   {u, 0.0f, uw, v},       {u + uw, 0.0f, u, v},
                                       {u + uw, v, u, vh},   {u + uw, v + vh, u, v}, {u, v + vh, uw, v},
                                       {0.0f, v + vh, u, v}, {0.0f, v, u, vh}};
        for (int i = 0; i < PIECES; ++i)
        {
            c_xni_decal& decal = m_pieces[i].get_decal();
            decal.set_depth(depth);
            decal.set_texture_rect(maps[i][0], maps[i][1], maps[i][2], maps[i][3]);
            decal.upload();
        }
    }

    // Set only after all nine decals were made, so an earlier return on a fresh window leaves it
    // uninitialised.
    state = 1;
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    debug_msg("Wnd init done\n");
    return 0;
}

int c_xni_wnd::update()
{
    for (c_xni_ascii_decal& piece : m_pieces)
        piece.update();
    // The window reports the centre's result; those of the frame pieces are dropped.
    return m_centre.update();
}

void c_xni_wnd::stop()
{
    // Each decal is checked on its own, so a window whose init ended partway can be stopped too.
    for (c_xni_ascii_decal& piece : m_pieces)
        if (piece.is_initialized())
            piece.stop();
    if (m_centre.is_initialized())
        m_centre.stop();
}

int c_xni_wnd::release(int force)
{
    if (!force && !is_initialized())
        return 0;
    for (c_xni_ascii_decal& piece : m_pieces)
        piece.release();
    m_centre.release();
    set_uninitialized();
    return 1;
}
