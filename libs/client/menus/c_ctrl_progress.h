// c_ctrl_progress (script type "progress"): a row of equal segments; those below the level
// are lit (on colour), the next ones up to the count are dark (off colour), the rest take
// the empty colour (transparent unless changed by code).
//   <texture file=seg.tga width=8 height=12 spacing=2>  <progress total=10 count=7 level=3>
//   <colors on=FFFFFFFF off=FFFFFF40>
// Segment sizes and spacing are in design units.
#pragma once

#include "libs/client/menus/c_control.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/foundation/containers/QNVList.h"

class c_xni_decal;
class c_xni_texture;

class c_ctrl_progress : public c_control
{
public:
    enum
    {
        // The most segments a bar makes, whatever a script's total.
        MAX_SEGMENTS = 1024
    };

    c_ctrl_progress();
    ~c_ctrl_progress() override;

    virtual void set_colors(const NiColorA& off, const NiColorA& on);
    virtual void set_texture(c_xni_texture* texture);
    virtual void set_level(int level);
    virtual void set_count(int count);
    virtual void set_total(int total);
    virtual void set_spacing(int spacing);
    virtual void set_segment_width(int width);
    virtual void set_segment_height(int height);
    virtual int get_count();
    virtual void rebuild_segments();
    virtual void release_segments();
    virtual void place_segments();
    virtual void refresh();

    int init(c_control* parent, int x, int y, int width, int height, int id) override;
    int init(c_control* parent) override;
    bool release(bool force) override;
    bool load(QNVMLElement* element, c_sound_manager* sound, c_settings_manager* settings) override;
    void show() override;
    void hide() override;
    void set_color(float alpha) override;
    void on_moved() override;
    void on_resized() override;

    int get_total() const { return m_total; }
    int get_level() const { return m_level; }
    int get_segment_count() const { return m_segments.Count(); }
    c_xni_decal* get_segment(int index) const { return static_cast<c_xni_decal*>(m_segments.Get(index)); }
    const NiColorA& get_on_color() const { return m_on_color; }
    const NiColorA& get_off_color() const { return m_off_color; }
    const NiColorA& get_empty_color() const { return m_empty_color; }

private:
    int clamped(int value) const;

    NiColorA m_on_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_off_color{1.0f, 1.0f, 1.0f, 1.0f};
    NiColorA m_empty_color{1.0f, 1.0f, 1.0f, 0.0f};
    c_xni_texture* m_texture = nullptr;
    QNVList m_segments; // c_xni_decal*, owned
    int m_total = 0;
    int m_level = 0;
    int m_count = 0;
    int m_spacing = 3;
    int m_segment_width = 8;
    int m_segment_height = 12;
    // The texture the segments carry (none after a rebuild).
    c_xni_texture* m_segment_texture = nullptr;
    int m_filed_layer = -1;
};
