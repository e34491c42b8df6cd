/*
 * Drives the picture of the club complex one frame at a time. behave finds the parts of the
 * model's target name, swaps their environment map, picks the capacities to show, lets the account
 * test switch parts on or off, then places the camera and renders. Messages draw nothing
 * themselves: LOOK_AT changes the target name in the model and ON_SHOW sets a flag, and the next
 * frame picks up both. Framing is kept between frames and redone when the target name differs from
 * the framed one.
 */
#include "libs/client/menus/c_ctrl_model_behavior_complex.h"

#include "libs/client/menus/c_ctrl_model.h"
#include "libs/client/menus/ctrl_shared.h"
#include "libs/engine/core/scene/NiDynamicEffectState.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/math/NiMatrix3.h"
#include "libs/engine/core/camera/NiCamera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/foundation/log/c_xni_log.h"
#include "libs/gamedata/settings/c_settings_manager.h"

#include <algorithm>

namespace
{
const char* const kName = "complex";
// A stalled frame moves the camera and the blink on by this much at most.
const float kMaxFrameSeconds = 0.2f;
const float kBlinkSeconds = 5.0f;
const float kBlinkStepSeconds = 0.1f;


struct part_target
{
    const char* part;
    const char* target;
};
const part_target kPartTargets[] = {{"FOODDRINKS", "COMB1"}, {"FANSHOP", "COMA1"}, {"TRIB_N", "TN1"},
                                    {"TRIB_Z", "TZ1"},       {"TRIB_W", "TW1"},    {"TRIB_O", "TO1"}};

// The object and everything below it, depth first, children in order.
template <class Visit>
void visit_subtree(NiAVObject* object, Visit& visit)
{
    // Child slots of a node can be empty, so null is an ordinary end of the walk.
    if (!object)
        return;
    visit(object);
    if (NiNode* node = NiDynamicCast<NiNode>(object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            visit_subtree(node->GetAt(i), visit);
}

// The first environment map held by an effect-state override in the subtree.
NiTextureEffect* find_environment_map(NiAVObject* object)
{
    // Also covers a failed name look-up, whose result is passed in unchecked.
    if (!object)
        return nullptr;
    // An environment map that is not a texture effect yields null and ends the search below this
    // object; the caller's loop still goes on to its siblings.
    if (NiDynamicEffectState* state = object->GetEffectStateOverride())
        if (NiDynamicEffect* map = state->GetEnvironmentMap())
            return NiDynamicCast<NiTextureEffect>(map);
    if (NiNode* node = NiDynamicCast<NiNode>(object))
        for (unsigned int i = 0; i < node->GetArrayCount(); ++i)
            if (NiTextureEffect* map = find_environment_map(node->GetAt(i)))
                return map;
    return nullptr;
}

bool holds(const std::vector<NiAVObjectPtr>& nodes, const NiAVObject* object)
{
    return std::any_of(nodes.begin(), nodes.end(), [object](const NiAVObjectPtr& node) { return node == object; });
}
} // namespace

QNVString c_ctrl_model_behavior_complex::target_for_part(const QNVString& part)
{
    for (const part_target& entry : kPartTargets)
        if (part.CompareNoCase(entry.part) == 0)
            return entry.target;
    return QNVString();
}

c_ctrl_model_behavior_complex::c_ctrl_model_behavior_complex(c_ctrl_model* model)
    : c_ctrl_model_behavior(kName, model)
{
}

// The effect states given to the scene's nodes stay with the scene.
c_ctrl_model_behavior_complex::~c_ctrl_model_behavior_complex() = default;

// ---- messages

c_control::msg_result c_ctrl_model_behavior_complex::handle_message(const c_control::msg& message)
{
    c_control::msg_result result;
    if (message.name.CompareNoCase("ON_SHOW") == 0)
    {
        // Only noted here, and the message is not marked as handled; choose_capacities uses the
        // flag up on the next frame that gets that far.
        m_show_pending = 1;
        return result;
    }
    if (message.name.CompareNoCase("LOOK_AT") == 0)
    {
        // Only the look-at kind carries a part name; another message of that name is ignored.
        const msg_look_at* look = dynamic_cast<const msg_look_at*>(&message);
        if (!look)
            return result;
        // An unknown part empties the target name. The framing follows in the next behave, which
        // compares this name with the framed one.
        m_model->set_target_name(target_for_part(look->part));
        result.handled = 1;
    }
    return result;
}

// ---- per frame

void c_ctrl_model_behavior_complex::behave(int)
{
    NiNode* root = m_model->get_object().get_node();
    if (!root)
        return;
    std::vector<NiAVObjectPtr> found;
    const QNVString& target = m_model->get_target_name();
    // A radius of 0 means nothing has been framed yet. With an unchanged target the search is
    // skipped and found stays empty, so the map step below does nothing either.
    if (m_framed_radius == 0.0f || m_framed_name.CompareNoCase(target) != 0)
        if (!frame_target(root, target, found))
            return; // nothing to look at: no picture this frame

    if (std::any_of(found.begin(), found.end(),
                    [this](const NiAVObjectPtr& node) { return !holds(m_framed_nodes, node); }))
        give_special_map(found);

    // The time comes from the control's services, not from the elapsed_ms argument. A stall of 3 s
    // counts as 0.2 s, so the camera does not jump round its circle.
    const float dt = std::min(ctrl_frame_delta(m_model->get_services()), kMaxFrameSeconds);
    m_angle += dt;

    // Lives here because the pointer returned by choose_capacities may point at it and must stay
    // valid through the account test.
    club_capacity_snapshot current;
    if (const club_capacity_snapshot* shown = choose_capacities(dt, current))
    {
        int first_count = 0;
        int second_count = 0;
        if (m_account_test)
            m_account_test(*shown, root, first_count, second_count, m_node_cache);
    }
    // Comes last because it renders: the picture then shows the parts as the account test has just
    // left them.
    place_camera();
}

// The target without its trailing digits, followed by 1 to 9: every part found is framed.
bool c_ctrl_model_behavior_complex::frame_target(NiNode* root, const QNVString& target,
                                                 std::vector<NiAVObjectPtr>& found)
{
    // "TW1" becomes "TW", and the names TW1 to TW9 are then tried. Gaps are allowed: with TW2
    // absent, TW1 and TW3 are still framed together.
    int length = target.Length();
    while (length > 0 && target[length - 1] >= '0' && target[length - 1] <= '9')
        --length;
    const QNVString base = target.SubString(0, length);
    NiBound bound;
    for (char digit = '1'; digit <= '9'; ++digit)
    {
        NiAVObject* part = root->FindByName((base + digit).c_str());
        if (!part)
            continue;
        // The first bound is copied rather than merged, so the default-made one does not enter the
        // result.
        if (found.empty())
            bound = part->GetWorldBound();
        else
            bound.Merge(part->GetWorldBound());
        found.push_back(part);
    }
    // Leaves the earlier framing untouched. The names still differ, so the search is repeated on
    // the next frame until a part turns up.
    if (found.empty())
        return false;
    // Taken once per framing; the camera does not follow parts that move afterwards.
    m_framed_center = bound.GetCenter();
    m_framed_radius = bound.GetRadius();
    m_framed_name = target;
    return true;
}

void c_ctrl_model_behavior_complex::find_special_map(NiNode* root)
{
    // Set even when the search fails, so the scene is searched once and the error is logged once,
    // not at each new framing.
    m_map_looked_up = 1;
    m_special_map = find_environment_map(root->FindByName("LSPHERE"));
    if (!m_special_map)
        xni_error_msg("c_ctrl_model_behavior_complex::behave(): couldn't find special envmap\n");
}

void c_ctrl_model_behavior_complex::give_special_map(const std::vector<NiAVObjectPtr>& found)
{
    for (const NiAVObjectPtr& node : m_framed_nodes)
        node->SetEffectStateOverride(nullptr, true);
    if (!m_map_looked_up)
        find_special_map(m_model->get_object().get_node());

    NiTextureEffect* special = m_special_map;
    auto give = [special](NiAVObject* object) {
        NiDynamicEffectState* state = object->GetEffectStateOverride();
        // Objects without an override of their own are left as they are.
        if (!state)
            return;
        if (state->GetEnvironmentMap() == special)
        {
            object->SetEffectStateOverride(nullptr, false);
            return;
        }
        // The change is made on a copy, because other objects may hold the same state. Without a
        // special map the copy just loses its environment map.
        NiDynamicEffectStatePtr copy = state->Copy();
        copy->Remove(state->GetEnvironmentMap());
        if (special)
            copy->Add(special);
        object->SetEffectStateOverride(copy, false);
    };
    for (const NiAVObjectPtr& node : found)
        visit_subtree(node.Get(), give);
    m_framed_nodes = found;
}

bool c_ctrl_model_behavior_complex::load(QNVMLElement*, c_sound_manager*, c_settings_manager* settings)
{
    // Kept as a plain pointer and read on later frames, so the settings must outlive this
    // behaviour.
    m_settings = settings;
    return true;
}

const club_capacity_snapshot* c_ctrl_model_behavior_complex::choose_capacities(float dt,
                                                                               club_capacity_snapshot& current)
{
    const c_account_data* club = m_settings ? &m_settings->m_own_club : nullptr;
    if (m_show_pending)
    {
        // Taken over without blinking: a change made while hidden is not news.
        m_show_pending = 0;
        m_blinking = 0;
        m_blink_time = 0.0f;
        m_blink_step_time = 0.0f;
        if (club)
            m_committed.update(*club);
        // Tells behave to skip the account test for this frame; the camera still moves and the
        // picture is drawn.
        return nullptr;
    }
    // The update goes into a copy, so m_committed keeps the old capacities for the other half of
    // the blink.
    current = m_committed;
    const bool changed = club && current.update(*club);
    // A second change during a blink does not restart the 5 s; the copy is refreshed each frame,
    // so the newest capacities are the ones that alternate.
    if (changed && !m_blinking)
    {
        m_blinking = 1;
        m_blink_time = 0.0f;
        m_blink_step_time = 0.0f;
    }
    if (!m_blinking)
        return &m_committed;
    m_blink_time += dt;
    m_blink_step_time += dt;
    // Once committed, both snapshots hold the club's present capacities, so it no longer matters
    // which one is returned below.
    if (m_blink_time > kBlinkSeconds)
    {
        m_blinking = 0;
        if (club)
            m_committed.update(*club);
    }
    else if (m_blink_step_time > kBlinkStepSeconds)
    {
        ++m_blink_count;
        // The remainder is carried over to keep the rhythm: frames of 0.04 s reach 0.12 on the
        // third, which flips the state and leaves 0.02.
        m_blink_step_time -= kBlinkStepSeconds;
    }
    // Even counts show the old state, odd ones the new. The count is not reset between blinks, so
    // a blink can start with either.
    return m_blink_count % 2 == 0 ? &m_committed : &current;
}

// The camera circles the framed parts once every 2 pi seconds, at a height of d above their
// centre and d x sqrt(3) away from it, d swinging between 0.9 and 1.5 radii.
void c_ctrl_model_behavior_complex::place_camera()
{
    c_xni_wnd_camera& window_camera = m_model->get_window_camera();
    NiCamera* camera = window_camera.get_camera().get_camera();
    if (!camera)
        return;
    const float a = m_angle;
    const float r = m_framed_radius;
    const NiPoint3 centre = m_framed_center;
    // With a radius of 10 and angle 0, d is 12 and the offset (12, 12, 12): 12 up, about 17
    // sideways, 20.8 in all. Turning about z leaves the height alone.
    const float d = (NiSin(a) * 0.3f + 1.2f) * r;
    NiMatrix3 turn;
    turn.MakeZRotation(a);
    const NiPoint3 offset = NiPoint3(d, d, d) * turn;

    // Starts from the present transform so that only the position is replaced; the rotation is set
    // by the look-at below. The updates between the steps bring the world data up to date for the
    // next one.
    NiTransform world = camera->GetWorldTransform();
    world.m_Translate = centre + offset;
    camera->SetLocalFromWorld(world);
    camera->UpdateDownward(0.0f, false);
    camera->LookAtWorldPoint(centre, NiPoint3(0.0f, 0.0f, 1.0f));
    camera->UpdateDownward(0.0f, false);
    // The camera is at most 1.5 x 1.73 = 2.6 radii from the centre, so it stays inside this sphere
    // of 5 radii, and the planes are fitted to the surroundings as well as the framed parts.
    camera->FitNearFarToBound(NiBound(centre, 5.0f * r));
    camera->UpdateDownward(0.0f, false);

    window_camera.set_background_color(m_model->get_background_color());
    window_camera.render(0.0f);
}

c_ctrl_model_behavior_complex_factory::c_ctrl_model_behavior_complex_factory(
    c_ctrl_model_behavior_complex::account_test test)
    : c_ctrl_model_behavior_factory(kName)
    , m_account_test(test)
{
}

c_ctrl_model_behavior* c_ctrl_model_behavior_complex_factory::create(c_ctrl_model* model)
{
    c_ctrl_model_behavior_complex* behavior = new c_ctrl_model_behavior_complex(model);
    // Handed over before the caller gets the behaviour, so its first frame already runs the test.
    behavior->set_account_test(m_account_test);
    return behavior;
}
