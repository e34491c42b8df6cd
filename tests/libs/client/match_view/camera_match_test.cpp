// The match camera over whole simulated matches: the match selects the behaviours as its
// states change, the camera updates in its place of every frame, and each frame's position
// and target are checked against the behaviours' formulas from the frame before; where a
// selection enters a behaviour, the place it enters at is checked too. Set pieces the
// simulated play rarely gives (corners, free kicks) are added to a recorded match through the
// match's own commands; a final played to its shoot-out shows the penalty camera.
#include "libs/client/match_view/camera/c_game_cam_free_action.h"
#include "libs/client/match_view/camera/c_game_cam_path.h"
#include "libs/client/match_view/camera/c_game_cam_views.h"
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/engine/core/math/NiMath.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/c_fb_team.h"
#include "libs/match_engine/objects/fb_match_states.h"
#include "tests/libs/client/match_view/camera_test_support.h"
#include "tools/matchsim/MatchSim.h"
#include "tools/matchsim/MatchSimClient.h"
#include "tools/matchsim/MatchSimData.h"

#include <doctest/doctest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace
{
// Team 0's game state as the camera sees it: the simulated client's match and clock.
class match_owner : public game_camera_owner
{
public:
    c_fb_match* get_match() override { return client ? &client->match() : nullptr; }
    c_game_clock* get_clock() override { return client ? &client->clock() : nullptr; }
    fb_data_source get_data_source() override { return source; }
    c_fb_player* get_selected_player(float t) override
    {
        c_fb_match* match = get_match();
        c_fb_team* team = match ? match->get_team(0) : nullptr;
        return team ? match->get_player(team->get_selected_player_at(t)) : nullptr;
    }
    // The user aims with the set-piece action while `aiming` is on.
    bool get_action_position(int id, float& x, float& y) override
    {
        if (!aiming || id != c_game_cam_free_action::kAimAction)
            return false;
        x = aim_x;
        y = aim_y;
        return true;
    }
    game_camera_decal* get_ground_decal(int index) override { return index == 3 ? &decal : nullptr; }
    const xni_services* get_services() override { return nullptr; }

    bool aiming = false;
    float aim_x = 320.7f;
    float aim_y = 200.4f;
    matchsim_client* client = nullptr;
    fb_data_source source;
    camera_test_decal decal;
};

struct selection
{
    float time;
    int state;
    int id;
};

NiPoint3 smoothed(const NiPoint3& previous, const NiPoint3& aim, float damping)
{
    const NiPoint3 d = aim - previous;
    return d.Length() <= 0.001f ? previous : previous + d * damping;
}

// Where the user's aim puts the set-piece camera: behind the player X, turned toward the
// aimed ground point M within the angle limit, the target at the radius the aim allows; the
// decal at M, moved out to the min radius when inside it.
struct aim_spot
{
    NiPoint3 position;
    NiPoint3 target;
    NiPoint3 decal;
};

aim_spot aimed_spot(const NiPoint3& x, NiPoint3 m, float heading, float max_angle, float min_radius,
                    float max_radius, float distance, float height)
{
    const NiPoint3 d = m - x;
    const float l = d.Length();
    if (l < min_radius)
        m = x + (l <= 1e-6f ? NiPoint3(0, 0, 0) : d * (1.0f / l)) * min_radius;
    const float r = l > max_radius ? max_radius : (l > min_radius ? l : min_radius);
    float a = c_fb_player::direction_angle(NiPoint3(0, 0, 0), d) - heading;
    a = a < -180.0f ? a + 360.0f : (a > 180.0f ? a - 360.0f : a);
    a = a < -max_angle ? -max_angle : (a > max_angle ? max_angle : a);
    const float radians = (a + heading) * (3.141596f / 180.0f);
    const NiPoint3 u(NiSin(radians), NiCos(radians), 0.0f);
    aim_spot spot;
    spot.target = x + u * r;
    spot.position = x - u * distance;
    spot.position.z = height;
    spot.decal = m;
    return spot;
}

// The set-piece kind whose settings the free-action camera takes in a state.
int free_action_kind(int state)
{
    switch (state)
    {
    case MATCH_STATE_CORNER:
        return c_game_cam_free_action::KIND_CORNER_KICK;
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_KEEPER_HAS_BALL:
        return c_game_cam_free_action::KIND_GOAL_KICK;
    case MATCH_STATE_THROW_IN:
        return c_game_cam_free_action::KIND_THROW;
    default:
        return c_game_cam_free_action::KIND_FREE_KICK;
    }
}

// Where a behaviour stands right after a selection entered it: from the points the selection
// gave, the ball at the clock's time and the behaviour's settings.
class entry_checker
{
public:
    entry_checker(c_game_camera& camera, match_owner& owner)
        : m_camera(camera)
        , m_owner(owner)
    {
    }

    // point and direction: what a selection with points gave, none otherwise.
    // picked: where the user's aim met the pitch before the selection.
    void entered(int id, int state, const NiPoint3* point, const NiPoint3* direction, const NiPoint3& picked)
    {
        c_game_cam_behaviour* b = m_camera.get_behaviour(id);
        REQUIRE(b);
        const NiPoint3 ball = m_owner.get_ball_position(m_owner.get_clock()->get_game_time());
        NiPoint3 want_position;
        NiPoint3 want_target;
        bool shown = false;
        switch (id)
        {
        case CT_FREE_ACTION:
        {
            // The match gives the camera its points whenever it selects it.
            REQUIRE(point);
            c_game_cam_free_action* f = static_cast<c_game_cam_free_action*>(b);
            const game_cam_free_kind& r = f->kinds[free_action_kind(state)];
            want_position = *point - *direction * r.distance;
            want_position.z = r.height;
            want_target = *point + *direction * r.max_radius;
            const float heading = c_fb_player::direction_angle(NiPoint3(0, 0, 0), *direction);
            CHECK(f->heading == doctest::Approx(heading));
            // An aim in the entering frame takes one smoothed step from there.
            const float t = m_owner.get_clock()->get_game_time();
            c_fb_player* player = m_owner.get_selected_player(t);
            if (m_owner.aiming && player)
            {
                const aim_spot spot = aimed_spot(player->get_position_at(t), picked, heading, r.max_angle,
                                                 r.min_radius, r.max_radius, r.distance, r.height);
                want_position = smoothed(want_position, spot.position, r.position_damping);
                want_target = smoothed(want_target, spot.target, r.target_damping);
                ++aimed;
            }
            CHECK(f->max_angle == r.max_angle);
            CHECK(f->position_damping == r.position_damping);
            CHECK(f->target_damping == r.target_damping);
            ++free_action_states[state];
            shown = true;
            break;
        }
        case CT_PENALTY:
        {
            // Entered, then aimed once more: straight at the goal view, unsmoothed.
            c_game_cam_path* p = static_cast<c_game_cam_path*>(b);
            const bool far_goal = ball.y > 0.0f;
            want_target = NiPoint3(0.0f, m_owner.get_goal_line_y(far_goal ? 0 : 1), 0.0f);
            NiPoint3 offset = p->position_path[0];
            if (far_goal)
                offset.y = -offset.y;
            want_position = want_target + offset;
            break;
        }
        case CT_END_PERIOD:
        case CT_GOAL:
        case CT_SHOW_EVENT:
        {
            // From the first path position and the ball, one smoothed step toward the aim.
            c_game_cam_path* p = static_cast<c_game_cam_path*>(b);
            const NiPoint3 start = p->position_path[0];
            NiPoint3 aim = start;
            if (id != CT_END_PERIOD)
            {
                const float distance = id == CT_GOAL ? 25.0f : 15.0f;
                const float cap = id == CT_GOAL ? 12.5f : 7.5f;
                const NiPoint3 u = cam_unit(NiPoint3(ball.x, ball.y, 0.0f));
                aim = NiPoint3(ball.x - distance * u.x, ball.y - distance * u.y, start.z > cap ? cap : start.z);
            }
            want_position = smoothed(start, aim, 0.05f);
            want_target = ball;
            shown = true;
            break;
        }
        case CT_SUPPORTER_VIEW:
        {
            // From the sideline point, a zoom of 60 and the ball, one step of the aim.
            c_game_cam_supporter_view* s = static_cast<c_game_cam_supporter_view*>(b);
            const NiPoint3 ground(ball.x, ball.y, 0.0f);
            want_position = s->sideline;
            want_position.y =
                ground.y > s->max_range_y ? s->max_range_y : (ground.y < -s->max_range_y ? -s->max_range_y : ground.y);
            const float length = (want_position - ground).Length();
            const float zoom =
                60.0f + ((length > s->zoom_max_view_distance ? s->zoom_max_view_distance : length) - 60.0f) *
                            s->position_damping;
            CHECK(s->zoom_distance == doctest::Approx(zoom).epsilon(1e-5));
            want_target = smoothed(ball, ground, s->target_damping);
            break;
        }
        default:
            return;
        }
        ++checked[id];
        const bool fits = near_point(b->position, want_position) && near_point(b->target, want_target) &&
                          (!shown || (near_point(m_camera.get_xni_camera()->get_position(), want_position) &&
                                      near_point(m_camera.get_xni_camera()->get_target(), want_target)));
        if (!fits)
        {
            ++mismatches;
            if (mismatches < 5)
                MESSAGE("entering " << id << " in state " << state << ": position " << describe_point(b->position)
                                    << " want " << describe_point(want_position) << " target "
                                    << describe_point(b->target) << " want " << describe_point(want_target));
        }
    }

    std::map<int, int> checked;
    int aimed = 0;
    // Free-action entries per match state.
    std::map<int, int> free_action_states;
    int mismatches = 0;

private:
    c_game_camera& m_camera;
    match_owner& m_owner;
};

// Records what the match selects, at the clock's time and in the match's state, and has each
// selection that changes the behaviour checked where it enters.
class recording_link : public game_camera_match_link
{
public:
    recording_link(c_game_camera& camera, match_owner& owner)
        : game_camera_match_link(camera)
        , entries(camera, owner)
        , m_camera(camera)
        , m_owner(owner)
    {
    }
    void select_behaviour(int behaviour) override
    {
        const int before = note(behaviour);
        game_camera_match_link::select_behaviour(behaviour);
        entered(before, nullptr, nullptr);
    }
    void select_user_behaviour() override
    {
        const int before = note(-1);
        game_camera_match_link::select_user_behaviour();
        entered(before, nullptr, nullptr);
    }
    void select_behaviour_at(int behaviour, const NiPoint3& point, const NiPoint3& direction) override
    {
        const int before = note(behaviour);
        game_camera_match_link::select_behaviour_at(behaviour, point, direction);
        entered(before, &point, &direction);
    }
    void select_behaviour_looking(int behaviour, const NiPoint3& point, const NiPoint3& target) override
    {
        const int before = note(behaviour);
        game_camera_match_link::select_behaviour_looking(behaviour, point, target);
        const NiPoint3 d = target - point;
        const NiPoint3 direction = d.Length() <= 1e-6f ? NiPoint3(0, 0, 0) : d * (1.0f / d.Length());
        entered(before, &point, &direction);
    }
    void select_behaviour_with_points(int behaviour, const NiPoint3& point, const NiPoint3& direction,
                                      const NiPoint3& other) override
    {
        const int before = note(behaviour);
        game_camera_match_link::select_behaviour_with_points(behaviour, point, direction, other);
        entered(before, &point, &direction);
    }
    std::vector<selection> selections;
    entry_checker entries;

private:
    // Notes the selection; answers the behaviour in control before it.
    int note(int id)
    {
        c_fb_match* match = m_owner.get_match();
        const float t = m_owner.get_clock() ? m_owner.get_clock()->get_game_time() : 0.0f;
        selections.push_back({t, match ? match->get_current_state() : -1, id});
        m_picked = m_camera.screen_to_pitch(static_cast<int>(m_owner.aim_x), static_cast<int>(m_owner.aim_y), true);
        return m_camera.get_current_id();
    }
    void entered(int before, const NiPoint3* point, const NiPoint3* direction)
    {
        const int id = m_camera.get_current_id();
        if (id != before)
            entries.entered(id, selections.back().state, point, direction, m_picked);
    }
    NiPoint3 m_picked;
    c_game_camera& m_camera;
    match_owner& m_owner;
};

// The ids a state may select: the user camera is 9 throughout the match.
std::set<int> ids_for_state(int state)
{
    switch (state)
    {
    case MATCH_STATE_CONNECTING:
        return {CT_CONNECTING};
    case MATCH_STATE_ENTER_FIELD:
        return {CT_ENTER_FIELD};
    case MATCH_STATE_KICK_OFF:
    case MATCH_STATE_KICK_OFF_SECOND_HALF:
    case MATCH_STATE_KICK_OFF_AFTER_GOAL:
        return {CT_KICK_OFF, CT_SUPPORTER_VIEW};
    case MATCH_STATE_END_PERIOD:
    case MATCH_STATE_END_MATCH:
        return {CT_END_PERIOD};
    case MATCH_STATE_GOAL:
    case MATCH_STATE_OFF_FIELD:
    case MATCH_STATE_KEEPER_CATCHES_BALL:
    case MATCH_STATE_PENALTY_SHOW_ACTION:
    case MATCH_STATE_YELLOW_CARD:
    case MATCH_STATE_RED_CARD:
        return {CT_GOAL};
    case MATCH_STATE_PENALTY_INTRO:
    case MATCH_STATE_PENALTY_TAKE_SHOT:
    case MATCH_STATE_PENALTY_AWAIT_SHOT:
        return {CT_PENALTY};
    case MATCH_STATE_OFFENCE:
        return {CT_SHOW_EVENT};
    case MATCH_STATE_CORNER:
    case MATCH_STATE_FREE_KICK:
    case MATCH_STATE_GOAL_KICK:
    case MATCH_STATE_THROW_IN:
    case MATCH_STATE_KEEPER_HAS_BALL:
        return {CT_FREE_ACTION, CT_SUPPORTER_VIEW};
    case MATCH_STATE_PLAY:
        return {CT_SUPPORTER_VIEW};
    default:
        return {};
    }
}

// One frame of the camera checked against the formulas of the behaviour in control.
class frame_checker
{
public:
    frame_checker(c_game_camera& camera, match_owner& owner)
        : m_camera(camera)
        , m_owner(owner)
    {
    }

    void frame(float t)
    {
        const int id = m_camera.get_current_id();
        c_game_cam_behaviour* b = m_camera.get_behaviour(id);
        REQUIRE(b);
        const NiPoint3 position = b->position;
        const NiPoint3 target = b->target;
        const float zoom = id == CT_SUPPORTER_VIEW ? static_cast<c_game_cam_supporter_view*>(b)->zoom_distance : 0.0f;
        const NiPoint3 velocity =
            id == CT_ENTER_FIELD ? static_cast<c_game_cam_enter_field*>(b)->velocity : NiPoint3(0, 0, 0);
        // The set-piece camera is aimed in every other second of the match, held in the others;
        // the aimed point is where the pick meets the pitch before the frame moves the camera.
        m_owner.aiming = static_cast<int>(t) % 2 == 0;
        const NiPoint3 picked = m_camera.screen_to_pitch(static_cast<int>(m_owner.aim_x),
                                                         static_cast<int>(m_owner.aim_y), true);
        const float pulse = id == CT_FREE_ACTION ? static_cast<c_game_cam_free_action*>(b)->pulse_phase : 0.0f;
        REQUIRE(m_camera.update(t) == 0);
        ++frames[id];
        NiPoint3 want_position = b->position;
        NiPoint3 want_target = b->target;
        NiPoint3 shown = b->position;
        const NiPoint3 ball = m_owner.get_ball_position(t);
        c_game_clock& clock = *m_owner.get_clock();
        switch (id)
        {
        case CT_CONNECTING:
        {
            c_game_cam_connecting* c = static_cast<c_game_cam_connecting*>(b);
            float dt = clock.get_delta() > clock.get_max_step() ? clock.get_max_step() : clock.get_delta();
            const NiPoint3 aim = c->position_path[c->position_index];
            NiPoint3 target_aim = c->target_path[c->target_index];
            target_aim.z = 0.0f;
            if (dt > 0.0f)
            {
                if ((aim - position).SqrLength() > 1e-6f)
                    want_position = position + cam_unit(aim - position) * (c->position_speed_limit * dt);
                if ((target_aim - target).SqrLength() > 1e-6f)
                    want_target = target + cam_unit(target_aim - target) * (c->target_speed_limit * dt);
            }
            shown = want_position;
            break;
        }
        case CT_ENTER_FIELD:
        {
            c_game_cam_enter_field* e = static_cast<c_game_cam_enter_field*>(b);
            const float dt = clock.get_last_step();
            NiPoint3 v = velocity + e->acceleration * dt;
            if ((v.x - e->speed.x) * (v.x - e->speed.x) <= 1e-6f)
                v.x = e->speed.x;
            if ((v.y - e->speed.y) * (v.y - e->speed.y) <= 1e-6f)
                v.y = e->speed.y;
            want_position = position + v * dt;
            want_target = target;
            shown = want_position;
            break;
        }
        case CT_KICK_OFF:
        {
            c_game_cam_path* k = static_cast<c_game_cam_path*>(b);
            want_position = smoothed(position, k->position_path[k->position_index], 0.05f);
            want_target = smoothed(target, k->target_path[k->target_index], 0.05f);
            shown = want_position;
            break;
        }
        case CT_END_PERIOD:
            want_position = position;
            want_target = smoothed(target, ball, 0.05f);
            shown = want_position;
            break;
        case CT_GOAL:
        case CT_SHOW_EVENT:
        {
            const float distance = id == CT_GOAL ? 25.0f : 15.0f;
            const float cap = id == CT_GOAL ? 12.5f : 7.5f;
            const NiPoint3 u = cam_unit(NiPoint3(ball.x, ball.y, 0.0f));
            const NiPoint3 aim(ball.x - distance * u.x, ball.y - distance * u.y, position.z > cap ? cap : position.z);
            want_position = smoothed(position, aim, 0.05f);
            want_target = smoothed(target, ball, 0.05f);
            shown = want_position;
            break;
        }
        case CT_PENALTY:
        {
            c_game_cam_path* p = static_cast<c_game_cam_path*>(b);
            const bool far_goal = ball.y > 0.0f;
            const NiPoint3 goal(0.0f, m_owner.get_goal_line_y(far_goal ? 0 : 1), 0.0f);
            NiPoint3 offset = p->position_path[0];
            if (far_goal)
                offset.y = -offset.y;
            want_position = smoothed(position, goal + offset, 0.05f);
            want_target = smoothed(target, goal, 0.05f);
            shown = want_position;
            break;
        }
        case CT_FREE_ACTION:
        {
            // Aimed, the camera turns behind the selected player toward the aimed point within
            // its angle limit and radii; without the aim it holds what it had.
            c_game_cam_free_action* f = static_cast<c_game_cam_free_action*>(b);
            NiPoint3 aim_position = position;
            NiPoint3 aim_target = target;
            c_fb_player* player = m_owner.get_selected_player(t);
            if (m_owner.aiming && player)
            {
                const aim_spot spot = aimed_spot(player->get_position_at(t), picked, f->heading, f->max_angle,
                                                 f->min_radius, f->max_radius, f->distance, f->height);
                aim_position = spot.position;
                aim_target = spot.target;
                CHECK(near_point(m_owner.decal.position, spot.decal));
                ++aimed;
            }
            want_position = smoothed(position, aim_position, f->position_damping);
            want_target = smoothed(target, aim_target, f->target_damping);
            shown = want_position;
            // The aimed point's decal pulses.
            const float phase = NiCos(pulse + 0.4f) >= 1.0f ? 0.0f : pulse + 0.4f;
            CHECK(m_owner.decal.scale == doctest::Approx(1.0f + 0.6f * NiCos(NiCos(phase))));
            break;
        }
        case CT_SUPPORTER_VIEW:
        {
            c_game_cam_supporter_view* s = static_cast<c_game_cam_supporter_view*>(b);
            const NiPoint3 ground(ball.x, ball.y, 0.0f);
            NiPoint3 rail = position;
            rail.y = ground.y > s->max_range_y ? s->max_range_y : (ground.y < -s->max_range_y ? -s->max_range_y : ground.y);
            const NiPoint3 v = rail - ground;
            const float wanted = v.Length() > s->zoom_max_view_distance ? s->zoom_max_view_distance : v.Length();
            const float want_zoom = zoom + (wanted - zoom) * s->position_damping;
            CHECK(s->zoom_distance == doctest::Approx(want_zoom).epsilon(1e-5));
            want_position = rail;
            want_target = smoothed(target, ground, s->target_damping);
            shown = ground + cam_unit(v) * want_zoom;
            break;
        }
        default:
            return;
        }
        ++checked[id];
        if (!near_point(b->position, want_position) || !near_point(b->target, want_target) ||
            !near_point(m_camera.get_xni_camera()->get_position(), shown, 2e-4f) ||
            !near_point(m_camera.get_xni_camera()->get_target(), want_target))
        {
            ++mismatches;
            if (mismatches < 5)
                MESSAGE("t=" << t << " id=" << id << " position " << describe_point(b->position) << " want "
                             << describe_point(want_position) << " target " << describe_point(b->target)
                             << " want " << describe_point(want_target));
        }
    }

    std::map<int, int> frames;
    std::map<int, int> checked;
    // Frames of the set-piece camera with the user's aim.
    int aimed = 0;
    int mismatches = 0;

private:
    c_game_camera& m_camera;
    match_owner& m_owner;
};
// A command added to team 0's match, sent to the other client as the match sends its own,
// once team 0's clock has passed a time in open play.
struct injection
{
    float time;
    std::function<void(c_fb_match& match, float t)> add;
};

struct camera_match_setup
{
    uint32_t seed = 1;
    float seconds = 240.0f;
    bool final = false;
    float time_limit = 900.0f;
    std::vector<injection> injections;
};

struct camera_match_run
{
    matchsim_result result;
    std::vector<selection> selections;
    std::map<int, int> frames;
    std::map<int, int> checked;
    std::map<int, int> entries;
    std::map<int, int> free_action_states;
    int aimed_frames = 0;
    int frame_mismatches = 0;
    int entry_mismatches = 0;
    int injected = 0;
    int period_kind = -1;
};

// Plays a match with team 0's camera checked in every frame and at every entry.
camera_match_run play_through_camera(const camera_match_setup& setup, const std::string& folder)
{
    std::string error;
    REQUIRE_MESSAGE(matchsim_write_data(KV_MATCH_DATA_SOURCE, folder, setup.seconds, setup.final, error), error);
    // Set-piece kinds that differ, so the entry shows which kind the camera took.
    std::string settings = camera_test_settings();
    const std::string section = "[c_game_cam_free_action]\n";
    settings.insert(settings.find(section) + section.size(),
                    "free_kick_height=3\nfree_kick_distance=6\nfree_kick_max_radius=25\nfree_kick_max_angle=45\n"
                    "corner_kick_height=4\ncorner_kick_distance=10\ncorner_kick_max_radius=30\n"
                    "corner_kick_position_damping=0.1\ngoal_kick_height=5\ngoal_kick_distance=12\n"
                    "goal_kick_max_radius=35\ngoal_kick_target_damping=0.08\n");
    write_scrambled(folder + "/" + fb_data_folder() + "Camera.ini", settings);

    match_owner owner;
    owner.source.base_folder = QNVString(folder.c_str());
    NiPointer<NiNode> root = new NiNode;
    c_game_camera camera;
    recording_link link(camera, owner);
    frame_checker checker(camera, owner);

    matchsim_options options;
    options.data_folder = folder;
    options.seed = setup.seed;
    options.fast = true;
    options.final = setup.final;
    options.time_limit = setup.time_limit;
    options.camera = [&](int team, matchsim_client& client) -> fb_match_camera* {
        if (team != 0)
            return nullptr;
        owner.client = &client;
        return camera.init(&owner, root) == 0 ? &link : nullptr;
    };
    options.camera_frame = [&](int team, float t) {
        if (team == 0)
            checker.frame(t);
    };
    camera_match_run run;
    matchsim_match match(options);
    size_t next = 0;
    while (match.step())
    {
        c_fb_match& played = match.client(0).match();
        const float now = match.client(0).clock().get_game_time();
        if (next < setup.injections.size() && now >= setup.injections[next].time &&
            played.get_current_state() == MATCH_STATE_PLAY)
        {
            setup.injections[next++].add(played, now + 0.05f);
            ++run.injected;
        }
    }
    run.period_kind = match.client(0).match().get_period_kind();
    run.result = match.finish();
    REQUIRE(run.result.setup_status == 0);
    run.selections = link.selections;
    run.frames = checker.frames;
    run.checked = checker.checked;
    run.frame_mismatches = checker.mismatches;
    run.aimed_frames = checker.aimed + link.entries.aimed;
    run.entries = link.entries.checked;
    run.free_action_states = link.entries.free_action_states;
    run.entry_mismatches = link.entries.mismatches;
    camera.release(1);
    return run;
}

// Each selection fits the state the match was in; answers the ids selected (the user camera
// as the supporter view).
std::set<int> check_selections(const camera_match_run& run)
{
    std::set<int> selected;
    for (const selection& s : run.selections)
    {
        CAPTURE(s.time);
        CAPTURE(s.state);
        const int id = s.id < 0 ? CT_SUPPORTER_VIEW : s.id;
        selected.insert(id);
        CHECK(ids_for_state(s.state).count(id) == 1);
    }
    return selected;
}

bool selected_in_state(const camera_match_run& run, int state, int id)
{
    for (const selection& s : run.selections)
        if (s.state == state && s.id == id)
            return true;
    return false;
}

void describe(const camera_match_run& run)
{
    std::map<int, int> frames = run.frames;
    MESSAGE("frames per behaviour: connecting " << frames[1] << ", enter field " << frames[2] << ", kick-off "
                                                << frames[3] << ", end period " << frames[4] << ", goal " << frames[5]
                                                << ", penalty " << frames[6] << ", event " << frames[7]
                                                << ", free action " << frames[8] << " (" << run.aimed_frames
                                                << " aimed), supporter " << frames[9]
                                                << "; score " << run.result.views[0].score[0] << ":"
                                                << run.result.views[0].score[1]);
}

// A player of a side out of the way of either penalty area.
int field_player(c_fb_match& match, int team)
{
    c_fb_player* player = match.get_team(team)->get_player(6);
    REQUIRE(player);
    return player->get_id();
}
} // namespace

TEST_CASE("match camera over a simulated match: behaviours switch with the states and follow their formulas")
{
    // The recorded match of seed 3 with a corner and a free kick for each side added (the
    // simulated play seldom sends the ball out): the local side's set pieces enter the
    // free-action camera at the ball, the other side's give the user camera; the fouls show
    // the event camera first.
    camera_match_setup setup;
    setup.seed = 3;
    setup.seconds = 240.0f;
    const NiPoint3 free_kick_spot(8.0f, 10.0f, 0.0f);
    setup.injections = {
        {40.0f,
         [](c_fb_match& m, float t) {
             const c_fb_field& f = m.field();
             m.add_command_corner(t, 0, f.get_corner_spot(NiPoint3(f.max_x, f.max_y, 0.0f)), true);
         }},
        {70.0f,
         [](c_fb_match& m, float t) {
             const c_fb_field& f = m.field();
             m.add_command_corner(t, 1, f.get_corner_spot(NiPoint3(f.min_x, f.min_y, 0.0f)), true);
         }},
        {100.0f,
         [&](c_fb_match& m, float t) {
             m.add_command_offence(t, field_player(m, 1), free_kick_spot, MATCH_CMD_OFFENCE, true);
         }},
        {130.0f, [&](c_fb_match& m, float t) {
             m.add_command_offence(t, field_player(m, 0), free_kick_spot, MATCH_CMD_OFFENCE, true);
         }}};
    const camera_match_run run = play_through_camera(setup, "camera-match-data");
    CHECK(run.result.finished);
    CHECK(run.injected == 4);

    // Every frame of every behaviour kept to its formula, every entry too.
    CHECK(run.frame_mismatches == 0);
    CHECK(run.entry_mismatches == 0);
    for (int id : {CT_CONNECTING, CT_ENTER_FIELD, CT_KICK_OFF, CT_END_PERIOD, CT_GOAL, CT_SHOW_EVENT,
                   CT_FREE_ACTION, CT_SUPPORTER_VIEW})
    {
        CAPTURE(id);
        CHECK(run.checked.count(id) == 1);
    }
    for (int id : {CT_END_PERIOD, CT_GOAL, CT_SHOW_EVENT, CT_FREE_ACTION, CT_SUPPORTER_VIEW})
    {
        CAPTURE(id);
        CHECK(run.entries.count(id) == 1);
    }
    const std::set<int> selected = check_selections(run);
    for (int id : {CT_CONNECTING, CT_ENTER_FIELD, CT_KICK_OFF, CT_END_PERIOD, CT_SUPPORTER_VIEW})
    {
        CAPTURE(id);
        CHECK(selected.count(id) == 1);
    }
    // The set pieces: the local side's at the ball with the kind's settings, the other's on the
    // user camera.
    for (int state : {MATCH_STATE_CORNER, MATCH_STATE_FREE_KICK})
    {
        CAPTURE(state);
        CHECK(run.free_action_states.count(state) == 1);
        CHECK(selected_in_state(run, state, -1));
    }
    CHECK(run.aimed_frames > 0);
    describe(run);
}

TEST_CASE("match camera over a final: the shoot-out's kicks are watched by the penalty camera")
{
    // Seed 1's one-minute final is a draw after extra time; its shoot-out begins near 165 s.
    // The first kick of each side shows what the camera does there: the match is given up
    // after them.
    camera_match_setup setup;
    setup.seed = 1;
    setup.seconds = 60.0f;
    setup.final = true;
    setup.time_limit = 230.0f;
    const camera_match_run run = play_through_camera(setup, "camera-final-data");
    CHECK(run.period_kind == MATCH_PERIOD_SHOOT_OUT);
    CHECK(run.frame_mismatches == 0);
    CHECK(run.entry_mismatches == 0);
    CHECK(run.checked.count(CT_PENALTY) == 1);
    CHECK(run.entries.count(CT_PENALTY) == 1);
    check_selections(run);
    // The local side's kick and the other side's, each through its own state.
    for (int state : {MATCH_STATE_PENALTY_INTRO, MATCH_STATE_PENALTY_TAKE_SHOT, MATCH_STATE_PENALTY_AWAIT_SHOT})
    {
        CAPTURE(state);
        CHECK(selected_in_state(run, state, CT_PENALTY));
    }
    describe(run);
}
