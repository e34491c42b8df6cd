/*
 * Keeps a list of upright line poles keyed by id and hands them to a draw list. Marking a standing
 * id again moves its pole and restarts its time instead of building a second one. Drawing adds the
 * poles first and takes the seconds since the previous drawing off them afterwards, so their time
 * passes only through draw. The updater links this to rendering by reading its clock and passing
 * the list on.
 */
#include "libs/client/match_app/bot/auto_play_markers.h"

#include "libs/client/engines/scene/timed_entry_list.h"
#include "libs/engine/core/properties/NiVertexColorProperty.h"
#include "libs/engine/core/properties/NiZBufferProperty.h"

namespace
{
// Two metres high in field units of a metre.
const float kPoleHeight = 2.0f;

NiLines* make_pole(const NiColorA& colour)
{
    NiPoint3* points = new NiPoint3[2]{NiPoint3(0.0f, 0.0f, 0.0f), NiPoint3(0.0f, 0.0f, kPoleHeight)};
    NiColorA* colours = new NiColorA[2]{colour, colour};
    // A flag per vertex tells whether a line runs on to the next vertex, so 1, 0 gives a single
    // segment.
    unsigned char* joined = new unsigned char[2]{1, 0};
    NiLines* pole = new NiLines(2, points, colours, nullptr, joined);
    // Unlit, in its own colours, seen through whatever stands in front.
    NiVertexColorProperty* own = new NiVertexColorProperty;
    own->SetSourceMode(NiVertexColorProperty::SOURCE_EMISSIVE);
    own->SetLightingMode(NiVertexColorProperty::LIGHTING_E);
    pole->AddProperty(own);
    NiZBufferProperty* depth = new NiZBufferProperty;
    // With the test off nothing nearer hides the pole, and with writing off the pole hides nothing
    // drawn after it.
    depth->SetZBufferTest(false);
    depth->SetZBufferWrite(false);
    pole->AddProperty(depth);
    pole->RefreshPropertyState();
    pole->RefreshEffectState();
    return pole;
}
} // namespace

void auto_play_markers::mark(int id, const NiPoint3& at, const NiColorA& colour, float seconds)
{
    for (marker& m : m_markers)
        if (m.id == id)
        {
            m.pole->SetTranslate(at);
            m.pole->Update(0.0f);
            m.seconds = seconds;
            return;
        }
    marker m{id, make_pole(colour), seconds};
    m.pole->SetTranslate(at);
    m.pole->Update(0.0f);
    m_markers.push_back(m);
}

void auto_play_markers::draw(float now, timed_entry_list* list)
{
    // The last time is negative before the first drawing, so that one ages nothing; draws at 3.00
    // and 3.02 then take off 0.02.
    const float gone = m_last_draw < 0.0f ? 0.0f : now - m_last_draw;
    m_last_draw = now;
    for (const marker& m : m_markers)
        if (list)
            list->add(m.pole, 0, 0.0f);
    // Going from the back keeps the indices still to visit valid when an erase shifts the later
    // entries down.
    for (size_t i = m_markers.size(); i-- > 0;)
    {
        m_markers[i].seconds -= gone;
        if (m_markers[i].seconds <= 0.0f)
            m_markers.erase(m_markers.begin() + static_cast<long>(i));
    }
}

bool auto_play_markers::find(int id, NiPoint3& at, float& seconds) const
{
    for (const marker& m : m_markers)
        if (m.id == id)
        {
            at = m.pole->GetTranslate();
            seconds = m.seconds;
            return true;
        }
    return false;
}

void c_pre_render_auto_play_updater::update(float, NiCamera*, timed_entry_list* draw_list)
{
    m_markers.draw(m_clock ? m_clock() : 0.0f, draw_list);
}
