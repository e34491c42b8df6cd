// c_xni_ascii_decal: a decal that shows one glyph of a font (or a plain texture) at a base
// rectangle and runs an effect program over it. start puts it into a layer of the screen of
// the services its owner gave it, the program's end or stop takes it out; the effects run on
// the services' effect clock.
#pragma once

#include "libs/client/engines/textures/c_xni_decal.h"
#include "libs/client/engines/text/xni_effect.h"

class c_xni_font;
class c_xni_texture;
struct xni_services;

class c_xni_ascii_decal : public c_xni_debug
{
public:
    c_xni_ascii_decal();
    ~c_xni_ascii_decal();
    c_xni_ascii_decal(const c_xni_ascii_decal&) = delete;
    c_xni_ascii_decal& operator=(const c_xni_ascii_decal&) = delete;

    // The screen and the effect clock (none: the stand-in screen and the engine clock); given
    // before start, kept until given again.
    void set_services(const xni_services* services);
    const xni_services* get_services() const { return m_services; }

    int init(c_xni_texture* texture, int x, int y, int width, int height, const xni_texture_slots& slots);
    int init_font(c_xni_font* font, const xni_texture_slots& slots);
    int start(const xni_effect_step* program, int character, int x, int y, int width, int height, float depth,
              int layer);
    int set_effect(const xni_effect_step* program);
    // 1 while the program runs, 0 when it ended this frame, 10000 without program.
    int update();
    int stop();
    void release();

    // The source of the random extra durations (seeded per decal).
    void set_random_seed(unsigned int seed) { m_random = seed; }

    c_xni_decal& get_decal() { return m_decal; }
    int get_x() const { return m_x; }
    int get_y() const { return m_y; }
    int get_width() const { return m_width; }
    int get_height() const { return m_height; }
    int get_character() const { return m_character; }
    float get_progress() const { return m_progress; }
    float get_duration() const { return m_duration; }
    const float* get_params() const { return m_params; }
    bool is_running() const { return m_program != nullptr; }
    int get_layer() const { return m_layer; }
    // The start time is set to now, so a holding step never ends.
    void restart_step();

private:
    int next_step();
    unsigned int next_random();
    void log_uninitialized() const;
    float now() const;

    c_xni_decal m_decal;
    const xni_services* m_services = nullptr;
    int m_x = 0;
    int m_y = 0;
    int m_width = 0;
    int m_height = 0;
    NiColorA m_color{1.0f, 1.0f, 1.0f, 1.0f};
    int m_character = -1;
    const xni_effect_step* m_program = nullptr;
    int m_step = 0;
    xni_effect_callback m_callback = nullptr;
    float m_progress = 0.0f;
    float m_start = 0.0f;
    float m_duration = 0.0f;
    float m_params[10] = {};
    c_xni_font* m_font = nullptr;
    int m_layer = 0;
    unsigned int m_random = 1;
};
