/*
 * Runs a step program over one decal. init or init_font prepares the decal, and start places it
 * and loads the first step. update then measures the time since the step began, moves on when it
 * is over and calls the step's callback, which can read progress, parameters and base rectangle
 * through the getters. At the closing step update calls stop, which takes the polygon out of its
 * layers but leaves the decal ready for another start.
 */
#include "libs/client/engines/text/c_xni_ascii_decal.h"

#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/engines/text/c_xni_font.h"
#include "libs/client/engines/textures/c_xni_texture.h"
#include "libs/client/engines/xni_services.h"
#include "libs/foundation/platform/NiSystem.h"
#include "libs/foundation/system/QNVResult.h"

#define XNI_ASCII_SOURCE "Engines/Xni_ascii"

void c_xni_ascii_decal::set_services(const xni_services* services)
{
    m_services = services;
    m_decal.set_screen(services ? services->screen : nullptr);
}

float c_xni_ascii_decal::now() const
{
    // Either clock must count in seconds, the unit of m_duration. m_start comes from the same
    // clock, so changing the services in mid-step would upset the running step's time.
    return m_services && m_services->effect_clock ? m_services->effect_clock() : ClockSeconds();
}

c_xni_ascii_decal::c_xni_ascii_decal()
{
    name = "c_xni_ascii_decal";
    set_uninitialized();
}

c_xni_ascii_decal::~c_xni_ascii_decal()
{
    release();
}

void c_xni_ascii_decal::log_uninitialized() const
{
    error_msg(" %s(%d) : error : accessing unitialized ascii decal\n", XNI_ASCII_SOURCE, __LINE__);
}

int c_xni_ascii_decal::init(c_xni_texture* texture, int x, int y, int width, int height,
                            const xni_texture_slots& slots)
{
    release();
    if (m_decal.init(x, y, width, height, slots) != 0)
    {
        error_msg(" %s(%d) : error : initializing decal\n", XNI_ASCII_SOURCE, __LINE__);
        return kFailure;
    }
    // A decal without a texture is valid; its owner can set one later through get_decal, as a wipe
    // does for its tiles.
    if (texture)
    {
        xni_texture_slots fresh;
        m_decal.set_texture(texture, 272, fresh);
        m_decal.set_texture_rect(0.0f, 0.0f, 1.0f, 1.0f);
    }
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_color = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    m_font = nullptr;
    m_program = nullptr;
    m_callback = nullptr;
    m_duration = 0.0f;
    m_start = 0.0f;
    m_layer = 0;
    m_character = -1;
    // Set last, so a decal whose init failed stays uninitialised and start refuses it.
    state = 1;
    return 0;
}

int c_xni_ascii_decal::init_font(c_xni_font* font, const xni_texture_slots& slots)
{
    release();
    if (!font)
    {
        error_msg(" %s(%d) : error : font ptr may not be NULL\n", XNI_ASCII_SOURCE, __LINE__);
        return kFailure;
    }
    if (m_decal.init(0, 0, 0, 0, slots) != 0)
    {
        error_msg(" %s(%d) : error : initializing decal\n", XNI_ASCII_SOURCE, __LINE__);
        return kFailure;
    }
    xni_texture_slots fresh;
    m_decal.set_ni_texture(font->get_texture(), 272, fresh);
    m_color = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    // Only the pointer is kept and the font is never freed here, so it must outlive every start
    // that reads a glyph from it.
    m_font = font;
    m_character = 0;
    m_program = nullptr;
    m_callback = nullptr;
    m_duration = 0.0f;
    m_start = 0.0f;
    m_layer = 0;
    state = 1;
    return 0;
}

int c_xni_ascii_decal::start(const xni_effect_step* program, int character, int x, int y, int width,
                             int height, float depth, int layer)
{
    if (!is_initialized())
    {
        log_uninitialized();
        return kFailure;
    }
    // Takes the polygon out of its old layer, so a restarted decal is not listed twice. This must
    // come before set_effect, because stop clears the program.
    stop();
    m_x = x;
    m_y = y;
    m_width = width;
    m_height = height;
    m_color = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    m_character = character;
    m_layer = layer;
    set_effect(program);

    m_decal.set_color(NiColorA(1.0f, 1.0f, 1.0f, 1.0f));
    m_decal.set_rect(x, y, width, height);
    // The cast maps a negative character to its byte value, so -28 looks up glyph 228.
    if (m_font)
        m_decal.set_texture_bounds(m_font->get_glyph(static_cast<unsigned char>(character)));
    m_decal.set_depth(depth);
    // Needed when there is no program, since update then returns before its own upload.
    m_decal.upload();
    // Applies the first step before the polygon joins the layer, so the first frame drawn already
    // shows the effect's opening state.
    update();
    m_decal.get_screen().add_to_layer(layer, m_decal.get_polygon());
    return 0;
}

int c_xni_ascii_decal::set_effect(const xni_effect_step* program)
{
    m_program = program;
    m_step = 0;
    next_step();
    return 0;
}

unsigned int c_xni_ascii_decal::next_random()
{
    // A linear congruential generator that relies on unsigned wrap-around; the result is 0 to
    // 32767. Equal seeds give equal sequences.
    m_random = m_random * 1103515245u + 12345u;
    return (m_random >> 16) & 0x7FFFu;
}

int c_xni_ascii_decal::next_step()
{
    if (!is_initialized())
    {
        log_uninitialized();
        return kFailure;
    }
    if (!m_program)
        return kFailure;
    // m_step is the index of the step to load next, not of the one running.
    const xni_effect_step& step = m_program[m_step];
    int hundredths;
    if (step.flags & xni_effect_step::RANDOM_EXTRA)
    {
        // For duration 75 the spread is 15, so the extra is 0 to 15. With the initial seed 1 the
        // first draw is 16838, and 16838 % 16 adds 6: the step lasts 0.81 seconds.
        const int spread = static_cast<int>(static_cast<float>(step.duration) * 0.2f + 0.5f);
        const int extra =
            spread > 0 ? static_cast<int>(next_random() % static_cast<unsigned int>(spread + 1)) : 0;
        hundredths = step.duration + extra;
    }
    else
    {
        // One hundredth more keeps a step of duration 0 alive for one callback, while the closing
        // step's -1 becomes exactly 0.
        hundredths = step.duration + 1;
    }
    m_start = now();
    m_duration = static_cast<float>(hundredths) * 0.01f;
    m_callback = step.callback;
    for (int i = 0; i < 10; ++i)
        m_params[i] = step.p[i];
    // Returning before the increment leaves m_step on the closing step, so the index never runs
    // past the program.
    if (!m_callback)
        return 1;
    ++m_step;
    return 0;
}

void c_xni_ascii_decal::restart_step()
{
    m_start = now();
}

int c_xni_ascii_decal::update()
{
    if (!is_initialized() || !m_program)
        return kFailure;
    float t = now() - m_start;
    // At most one step is passed per call and the new one starts at the present time, so a long
    // frame delays later steps instead of skipping them. A step can also end without its callback
    // ever seeing progress 1.
    if (t > m_duration || m_duration == 0.0f)
    {
        if (next_step() != 0)
        {
            stop();
            return 0;
        }
        t = now() - m_start;
    }
    if (m_duration == 0.0f)
    {
        stop();
        return 0;
    }
    float progress = t / m_duration;
    // The lower limit matters when the clock steps back, which makes t negative.
    m_progress = progress < 0.0f ? 0.0f : (progress > 1.0f ? 1.0f : progress);
    if (m_callback)
        m_callback(this);
    m_decal.upload();
    return 1;
}

int c_xni_ascii_decal::stop()
{
    if (!is_initialized())
    {
        log_uninitialized();
        return kFailure;
    }
    m_color = NiColorA(1.0f, 1.0f, 1.0f, 1.0f);
    m_program = nullptr;
    m_step = 0;
    m_callback = nullptr;
    m_duration = 0.0f;
    m_start = 0.0f;
    if (m_decal.get_polygon())
        m_decal.get_screen().remove_from_layers(m_decal.get_polygon());
    return 0;
}

void c_xni_ascii_decal::release()
{
    if (!is_initialized())
        return;
    // Has to come first: stop needs the initialised state and the polygon, which it takes out of
    // the layers before the decal is released.
    stop();
    set_uninitialized();
    m_program = nullptr;
    m_decal.release(0);
}
