/*
 * Holds one camera behaviour per id and passes each update to the current one, which moves the
 * shared wrapper camera. A switch first makes the old behaviour leave, knowing its successor, then
 * gives the new one its predecessor and any start points before it enters. The user's chosen view
 * is remembered apart from the current one, so play can return to it after another camera. The
 * rest converts between window pixels and pitch points, and lets a match hold back a camera
 * choice. Apart from release, the calls expect a completed init.
 */
#include "libs/client/match_view/camera/c_game_camera.h"

#include "libs/client/engines/camera/xni_camera_app.h"
#include "libs/client/engines/screen/xni_screen.h"
#include "libs/client/match_view/camera/c_game_cam_debug.h"
#include "libs/client/match_view/camera/c_game_cam_free_action.h"
#include "libs/client/match_view/camera/c_game_cam_path.h"
#include "libs/client/match_view/camera/c_game_cam_views.h"
#include "libs/client/match_view/camera/game_camera_owner.h"
#include "libs/engine/core/camera/NiCamera.h"

#include "libs/foundation/system/QNVResult.h"

#include <algorithm>

namespace
{
const char* const CAMERA_SOURCE = "Application/game_camera";

// The names are indexed by id, so their order must follow the CT_ values.
const char* behaviour_name(int id)
{
    static const char* const names[] = {"CT_DEBUG",   "CT_CONNECTING",   "CT_ENTER_FIELD",  "CT_KICK_OFF",
                                        "CT_END_PERIOD", "CT_GOAL",       "CT_PENALTY",      "CT_SHOW_EVENT",
                                        "CT_FREE_ACTION", "CT_SUPPORTER_VIEW"};
    return id >= 0 && id <= CT_SUPPORTER_VIEW ? names[id] : "CT_UNKNOWN";
}

// The caller owns the new object; an unknown id gives null, which add_behaviour rejects.
c_game_cam_behaviour* make_behaviour(int id)
{
    switch (id)
    {
    case CT_DEBUG:
        return new c_game_cam_debug;
    case CT_CONNECTING:
        return new c_game_cam_connecting;
    case CT_ENTER_FIELD:
        return new c_game_cam_enter_field;
    case CT_KICK_OFF:
        return new c_game_cam_kick_off;
    case CT_END_PERIOD:
        return new c_game_cam_end_period;
    case CT_GOAL:
        return new c_game_cam_goal;
    case CT_PENALTY:
        return new c_game_cam_penalty;
    case CT_SHOW_EVENT:
        return new c_game_cam_event;
    case CT_FREE_ACTION:
        return new c_game_cam_free_action;
    case CT_SUPPORTER_VIEW:
        return new c_game_cam_supporter_view;
    default:
        return nullptr;
    }
}
} // namespace

// While held, a new choice replaces the one waiting, so only the last is run on release of the
// hold.
void game_camera_match_link::choose(std::function<void()> choice)
{
    if (m_held)
        m_waiting = std::move(choice);
    else
        choice();
}

void game_camera_match_link::hold(bool held)
{
    m_held = held;
    if (held || !m_waiting)
        return;
    // Taken out and cleared before the call, so a choice that itself calls choose or hold does not
    // meet itself still waiting.
    const std::function<void()> waiting = std::move(m_waiting);
    m_waiting = nullptr;
    waiting();
}

bool game_camera_match_link::get_position(NiPoint3& position) const
{
    c_xni_camera* wrapper = m_camera.get_xni_camera();
    if (!wrapper)
        return false;
    position = wrapper->get_position();
    return true;
}

c_game_camera::c_game_camera()
{
    name = "c_game_camera";
}

c_game_camera::~c_game_camera()
{
    for (std::unique_ptr<c_game_cam_behaviour>& behaviour : m_behaviours)
        behaviour.reset();
    m_wrapper.release(1);
}

int c_game_camera::init(game_camera_owner* owner, NiNode* scene_root)
{
    debug_msg("Init Game Camera\n");
    m_owner = owner;
    m_wrapper.set_services(owner ? owner->get_services() : nullptr);
    if (m_wrapper.init() != 0)
    {
        error_msg(" %s(%d) : error : init camera object\n", CAMERA_SOURCE, __LINE__);
        return kFailure;
    }
    set_up_frustum();
    if (!scene_root)
    {
        error_msg(" %s(%d) : error : scene ptr was not initiliazed\n", CAMERA_SOURCE, __LINE__);
        m_wrapper.release(1);
        return kFailure;
    }
    m_wrapper.set_scene(scene_root);
    m_wrapper.set_position(NiPoint3(-10.0f, 10.0f, 1.0f));
    m_wrapper.set_target(NiPoint3(0.0f, 0.0f, 0.0f));
    // The behaviours reach the wrapper through the camera while it is being set up.
    state = 1;
    if (add_behaviours() != 0)
    {
        state = 0;
        error_msg(" %s(%d) : error : failed defining camera_behaviours\n", CAMERA_SOURCE, __LINE__);
        m_wrapper.release(1);
        return kFailure;
    }
    m_user_id = 0;
    // select_behaviour does nothing for the id that is already current, so a different one is set
    // first to make the debug camera really enter. Kick-off therefore gets one leave without an
    // enter before it.
    m_current_id = CT_KICK_OFF;
    select_behaviour(CT_DEBUG);
    return 0;
}

void c_game_camera::set_up_frustum()
{
    c_xni_camera* app_wrapper = xni_camera_app_of(m_owner ? m_owner->get_services() : nullptr).get_main_camera();
    NiCamera* app_camera = app_wrapper ? app_wrapper->get_camera() : nullptr;
    NiCamera* own = m_wrapper.get_camera();
    if (!app_camera || !own)
        return;
    NiFrustum frustum = app_camera->GetViewFrustum();
    // Keeps far at no more than 10000 times near, which preserves depth precision. A far of 1000
    // gives 0.1, so the floors decide: 2 for this camera and 0.1 for the application's. A far of
    // 30000 gives 3 for both.
    frustum.m_fNear = std::max(2.0f, frustum.m_fFar / 10000.0f);
    own->SetViewFrustum(frustum);
    frustum.m_fNear = std::max(0.1f, frustum.m_fFar / 10000.0f);
    app_camera->SetViewFrustum(frustum);
}

int c_game_camera::add_behaviours()
{
    static const int order[] = {CT_DEBUG,      CT_CONNECTING, CT_ENTER_FIELD, CT_KICK_OFF,   CT_END_PERIOD,
                                CT_GOAL,       CT_FREE_ACTION, CT_PENALTY,    CT_SHOW_EVENT, CT_SUPPORTER_VIEW};
    for (int id : order)
        if (add_behaviour(id, make_behaviour(id), id == CT_SUPPORTER_VIEW) != 0)
        {
            error_msg(" %s(%d) : error : unable to add behaviour: %s\n", CAMERA_SOURCE, __LINE__, behaviour_name(id));
            m_wrapper.release(1);
            return kFailure;
        }
    return 0;
}

// Takes ownership at once, so a behaviour refused by one of the checks is deleted on return.
int c_game_camera::add_behaviour(int behaviour_id, c_game_cam_behaviour* raw, bool selectable)
{
    std::unique_ptr<c_game_cam_behaviour> behaviour(raw);
    if (!behaviour || !m_owner)
    {
        error_msg(" %s(%d) : error : invalid behaviour given\n", CAMERA_SOURCE, __LINE__);
        return kFailure;
    }
    // Set before init, because the behaviour reaches the wrapper and the owner's services through
    // these links.
    behaviour->camera = this;
    behaviour->owner = m_owner;
    behaviour->id = behaviour_id;
    if (behaviour->init() != 0)
    {
        error_msg(" %s(%d) : error : c_game_cam_debug was not initiliazed\n", CAMERA_SOURCE, __LINE__);
        return kFailure;
    }
    if (behaviour_id < 0 || behaviour_id >= kSlots)
    {
        error_msg(" %s(%d) : error : invalid behaviour id given %d\n", CAMERA_SOURCE, __LINE__, behaviour_id);
        return kFailure;
    }
    if (std::unique_ptr<c_game_cam_behaviour>& old = m_behaviours[behaviour_id])
    {
        error_msg(" %s(%d) : overwrite camera behaviour %d\n", CAMERA_SOURCE, __LINE__, behaviour_id);
        // The replaced behaviour gets a full leave with no successor, so that it can let go of
        // what it holds before the slot is overwritten.
        old->successor = nullptr;
        old->has_points = false;
        old->leave();
        old->clear_points();
        old->release(1);
        // The old one is destroyed: nothing may keep pointing at it.
        for (std::unique_ptr<c_game_cam_behaviour>& other : m_behaviours)
            if (other)
            {
                if (other->predecessor == old.get())
                    other->predecessor = nullptr;
                if (other->successor == old.get())
                    other->successor = nullptr;
            }
    }
    behaviour->selectable = selectable;
    m_behaviours[behaviour_id] = std::move(behaviour);
    return 0;
}

c_game_cam_behaviour* c_game_camera::get_behaviour(int behaviour_id) const
{
    return behaviour_id >= 0 && behaviour_id < kSlots ? m_behaviours[behaviour_id].get() : nullptr;
}

// The successor is set before leave so that leave can see who follows. Start points serve for one
// stay only: the flag drops before leave, the points are cleared after it.
void c_game_camera::leave_current(c_game_cam_behaviour* next)
{
    c_game_cam_behaviour* current = get_behaviour(m_current_id);
    if (!current)
        return;
    current->successor = next;
    current->has_points = false;
    current->leave();
    current->clear_points();
}

// The behaviour must exist; both callers check that. The id is written last, so during the new
// behaviour's enter the old one still counts as current, and a selection made in there would be
// overwritten.
int c_game_camera::enter(int behaviour_id, c_game_cam_behaviour* previous)
{
    c_game_cam_behaviour* next = get_behaviour(behaviour_id);
    next->predecessor = previous;
    next->enter();
    m_current_id = behaviour_id;
    return 0;
}

int c_game_camera::select_behaviour(int behaviour_id)
{
    if (!is_initialized())
        return kFailure;
    if (behaviour_id == m_current_id)
        return 0;
    c_game_cam_behaviour* previous = get_behaviour(m_current_id);
    c_game_cam_behaviour* next = get_behaviour(behaviour_id);
    leave_current(next);
    if (!next)
    {
        error_msg(" %s(%d) : error : undefined behaviour %d\n", CAMERA_SOURCE, __LINE__, behaviour_id);
        return kFailure;
    }
    return enter(behaviour_id, previous);
}

int c_game_camera::select_behaviour_with_points(int behaviour_id, const NiPoint3& position,
                                                const NiPoint3& direction, const NiPoint3& target)
{
    if (!is_initialized())
        return kFailure;
    // When the behaviour is already current the new points are ignored and it is not entered
    // again.
    if (behaviour_id == m_current_id)
        return 0;
    c_game_cam_behaviour* previous = get_behaviour(m_current_id);
    c_game_cam_behaviour* next = get_behaviour(behaviour_id);
    leave_current(next);
    if (!next)
    {
        error_msg(" %s(%d) : error : undefined behaviour %d\n", CAMERA_SOURCE, __LINE__, behaviour_id);
        return kFailure;
    }
    // Filled in before enter, which is where a behaviour can start from them.
    next->given_position = position;
    next->given_direction = direction;
    next->given_target = target;
    next->has_points = true;
    return enter(behaviour_id, previous);
}

int c_game_camera::select_behaviour_at(int behaviour_id, const NiPoint3& position, const NiPoint3& direction)
{
    return select_behaviour_with_points(behaviour_id, position, direction, NiPoint3(0.0f, 0.0f, 0.0f));
}

int c_game_camera::select_behaviour_looking(int behaviour_id, const NiPoint3& from, const NiPoint3& to)
{
    const NiPoint3 d = to - from;
    const float length = d.Length();
    // Coinciding points give a zero direction in place of a division by zero. From (0, 0, 0) to
    // (0, 6, 8) the length is 10 and the direction (0, 0.6, 0.8).
    const NiPoint3 direction = length > 1e-6f ? d / length : NiPoint3(0.0f, 0.0f, 0.0f);
    return select_behaviour_with_points(behaviour_id, from, direction, to);
}

int c_game_camera::select_next_user_behaviour()
{
    if (!is_initialized())
        return kFailure;
    // Tries each other slot once, wrapping at the end: with ten slots and 8 current the order is
    // 9, 0, 1 and so on to 7. If no other slot is selectable, the current behaviour stays and the
    // call fails.
    for (int step = 1; step <= kSlots - 1; ++step)
    {
        const int id = (m_current_id + step) % kSlots;
        c_game_cam_behaviour* behaviour = get_behaviour(id);
        if (behaviour && behaviour->selectable && id != m_current_id)
        {
            m_user_id = id;
            return select_behaviour(id);
        }
    }
    error_msg(" %s(%d) : error : no more selectable cameras found after %d\n", CAMERA_SOURCE, __LINE__,
              m_current_id);
    return kFailure;
}

int c_game_camera::select_user_behaviour()
{
    return select_behaviour(m_user_id);
}

// Accepts any filled slot, selectable or not. The check comes before the assignment, so a bad id
// leaves the remembered view as it was.
int c_game_camera::set_user_behaviour(int behaviour_id)
{
    if (!get_behaviour(behaviour_id))
    {
        error_msg(" %s(%d) : error : no selectable camera %d found!\n", CAMERA_SOURCE, __LINE__, behaviour_id);
        return kFailure;
    }
    m_user_id = behaviour_id;
    return select_behaviour(behaviour_id);
}

int c_game_camera::resume_behaviour()
{
    c_game_cam_behaviour* current = get_behaviour(m_current_id);
    if (!current)
    {
        error_msg(" %s(%d) : error : undefined behaviour %d\n", CAMERA_SOURCE, __LINE__, m_current_id);
        return kFailure;
    }
    current->predecessor = nullptr;
    current->enter();
    return 0;
}

// Leaves the behaviour but keeps its id as the current one, so resume_behaviour can enter the same
// one again, then without predecessor or start points.
int c_game_camera::suspend_behaviour()
{
    c_game_cam_behaviour* current = get_behaviour(m_current_id);
    if (!current)
    {
        error_msg(" %s(%d) : error : undefined behaviour %d\n", CAMERA_SOURCE, __LINE__, m_current_id);
        return kFailure;
    }
    current->successor = nullptr;
    current->has_points = false;
    const int result = current->leave();
    current->clear_points();
    return result;
}

int c_game_camera::update(float t)
{
    c_game_cam_behaviour* current = is_initialized() ? get_behaviour(m_current_id) : nullptr;
    if (!current)
        return kFailure;
    current->update(t);
    return 0;
}

void c_game_camera::set_pitch_bounds(float minimum_x, float minimum_y, float maximum_x, float maximum_y)
{
    min_x = minimum_x;
    min_y = minimum_y;
    max_x = maximum_x;
    max_y = maximum_y;
}

void c_game_camera::ray(int x, int y, NiPoint3& origin, NiPoint3& direction)
{
    NiCamera* engine = m_wrapper.get_camera();
    // Negative coordinates are sorted out before the cast, which would turn -1 into a huge
    // unsigned value. The fallback is the camera's own line of sight.
    if (engine && x >= 0 && y >= 0 &&
        engine->WindowPointToRay(static_cast<unsigned int>(x), static_cast<unsigned int>(y), origin, direction))
        return;
    origin = m_wrapper.get_position();
    direction = m_wrapper.get_direction();
}

NiPoint3 c_game_camera::screen_to_pitch(int x, int y, bool clamp)
{
    if (!is_initialized())
        return NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 o;
    NiPoint3 d;
    ray(x, y, o, d);
    float t = 0.0f;
    // A level or rising ray never meets the ground, so it is tilted down to -0.1 and t becomes
    // height / 0.1: from height 10, t is 100 and z ends at 0. Otherwise a height of 20 and a d.z
    // of -0.5 give t = 40.
    if (d.z >= 0.0f)
    {
        d.z = -0.1f;
        t = o.z * 10.0f;
    }
    else
        t = -o.z / d.z;
    NiPoint3 p = o + d * t;
    if (clamp)
    {
        if (p.x > max_x)
            p.x = max_x;
        else if (p.x < min_x)
            p.x = min_x;
        if (p.y > max_y)
            p.y = max_y;
        else if (p.y < min_y)
            p.y = min_y;
    }
    // Clears rounding remains: any z that is not above 0.01, negative ones included, becomes
    // exactly 0.
    if (!(p.z > 0.0f && p.z * p.z > 0.0001f))
        p.z = 0.0f;
    return p;
}

NiPoint3 c_game_camera::screen_to_direction(int x, int y)
{
    if (!is_initialized())
        return NiPoint3(0.0f, 0.0f, 0.0f);
    NiPoint3 o;
    NiPoint3 d;
    ray(x, y, o, d);
    return d;
}

// Returns 0 and leaves x and y untouched when the point cannot be projected. The engine's
// fractions count y from the bottom, window pixels from the top: on an 800 by 600 screen (0.5,
// 0.75) becomes (400, 150).
int c_game_camera::pitch_to_screen(const NiPoint3& point, int& x, int& y)
{
    NiCamera* engine = m_wrapper.get_camera();
    if (!is_initialized() || !engine)
        return 0;
    float sx = 0.0f;
    float sy = 0.0f;
    if (!engine->WorldPointToScreen(point, sx, sy))
        return 0;
    const xni_screen& screen = xni_screen_of(m_owner ? m_owner->get_services() : nullptr);
    x = static_cast<int>(screen.get_width() * sx);
    y = static_cast<int>(screen.get_height() * (1.0f - sy));
    return 1;
}

int c_game_camera::release(int force)
{
    debug_msg("Releasing game Camera\n");
    if (!force && !is_initialized())
    {
        error_msg("Error: releasing game Camera\n");
        return 0;
    }
    m_wrapper.release(1);
    // The behaviours leave and are released but stay in their slots, until the destructor or a
    // later add_behaviour for the same id destroys them.
    for (std::unique_ptr<c_game_cam_behaviour>& behaviour : m_behaviours)
        if (behaviour)
        {
            behaviour->successor = nullptr;
            behaviour->has_points = false;
            behaviour->leave();
            behaviour->clear_points();
            behaviour->release(0);
        }
    set_uninitialized();
    return 1;
}
