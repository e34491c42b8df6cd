// The auto-play bot's debug markers: upright coloured poles at pitch points (the goals, the
// ball, the pitch point under the pointer), each kept for a while. A pre-render hook the bot
// queues each frame puts those still alive into the match's draw list and ages them by the
// real seconds gone since the last drawing; the expired ones leave.
#pragma once

#include "libs/client/engines/scene/c_pre_render_updater.h"
#include "libs/engine/core/geometry/NiLines.h"
#include "libs/engine/core/math/NiColor.h"
#include "libs/engine/core/math/NiPoint3.h"

#include <functional>
#include <vector>

class auto_play_markers
{
public:
    // The marker of that id stands at the point in the colour for the seconds given (again
    // from now when it already stands).
    void mark(int id, const NiPoint3& at, const NiColorA& colour, float seconds);
    // The living markers into the list, then each ages by now - the last drawing's time.
    void draw(float now, timed_entry_list* list);
    size_t size() const { return m_markers.size(); }
    // The point and seconds left of a marker, false when it does not stand.
    bool find(int id, NiPoint3& at, float& seconds) const;
    void clear() { m_markers.clear(); }

private:
    struct marker
    {
        int id;
        NiPointer<NiLines> pole;
        float seconds;
    };
    std::vector<marker> m_markers;
    float m_last_draw = -1.0f;
};

// The one-shot hook: draws the markers at the next render with the given clock's time.
class c_pre_render_auto_play_updater : public c_pre_render_updater
{
public:
    c_pre_render_auto_play_updater(auto_play_markers& markers, std::function<float()> clock)
        : m_markers(markers)
        , m_clock(std::move(clock))
    {
    }
    void update(float time, NiCamera* camera, timed_entry_list* draw_list) override;

private:
    auto_play_markers& m_markers;
    std::function<float()> m_clock;
};
