// The match camera over a whole simulated match: the match selects the behaviours as its
// states change, the camera updates in its place of every frame, and each frame's position
// and target are checked against the behaviours' formulas from the frame before.
#include "libs/client/match_view/camera/c_game_cam_free_action.h"
#include "libs/client/match_view/camera/c_game_cam_path.h"
#include "libs/client/match_view/camera/c_game_cam_views.h"
#include "libs/client/match_view/camera/c_game_camera.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/match_engine/objects/fb_match_states.h"
#include "tests/libs/client/match_view/camera_test_support.h"
#include "tools/matchsim/MatchSim.h"
#include "tools/matchsim/MatchSimClient.h"
#include "tools/matchsim/MatchSimData.h"

#include <doctest/doctest.h>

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
    bool get_action_position(int, float&, float&) override { return false; }
    game_camera_decal* get_ground_decal(int index) override { return index == 3 ? &decal : nullptr; }
    const xni_services* get_services() override { return nullptr; }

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

// Records what the match selects, at the clock's time and in the match's state.
class recording_link : public game_camera_match_link
{
public:
    recording_link(c_game_camera& camera, match_owner& owner)
        : game_camera_match_link(camera)
        , m_owner(owner)
    {
    }
    void select_behaviour(int behaviour) override
    {
        note(behaviour);
        game_camera_match_link::select_behaviour(behaviour);
    }
    void select_user_behaviour() override
    {
        note(-1);
        game_camera_match_link::select_user_behaviour();
    }
    void select_behaviour_at(int behaviour, const NiPoint3& point, const NiPoint3& direction) override
    {
        note(behaviour);
        game_camera_match_link::select_behaviour_at(behaviour, point, direction);
    }
    void select_behaviour_looking(int behaviour, const NiPoint3& point, const NiPoint3& target) override
    {
        note(behaviour);
        game_camera_match_link::select_behaviour_looking(behaviour, point, target);
    }
    void select_behaviour_with_points(int behaviour, const NiPoint3& point, const NiPoint3& direction,
                                      const NiPoint3& other) override
    {
        note(behaviour);
        game_camera_match_link::select_behaviour_with_points(behaviour, point, direction, other);
    }
    std::vector<selection> selections;

private:
    void note(int id)
    {
        c_fb_match* match = m_owner.get_match();
        const float t = m_owner.get_clock() ? m_owner.get_clock()->get_game_time() : 0.0f;
        selections.push_back({t, match ? match->get_current_state() : -1, id});
    }
    match_owner& m_owner;
};

NiPoint3 smoothed(const NiPoint3& previous, const NiPoint3& aim, float damping)
{
    const NiPoint3 d = aim - previous;
    return d.Length() <= 0.001f ? previous : previous + d * damping;
}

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
            // Without the aim action the camera holds what its setup gave it.
            c_game_cam_free_action* f = static_cast<c_game_cam_free_action*>(b);
            want_position = smoothed(position, position, f->position_damping);
            want_target = smoothed(target, target, f->target_damping);
            shown = want_position;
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
    int mismatches = 0;

private:
    c_game_camera& m_camera;
    match_owner& m_owner;
};
} // namespace

TEST_CASE("match camera over a simulated match: behaviours switch with the states and follow their formulas")
{
    std::string error;
    const std::string folder = "camera-match-data";
    REQUIRE_MESSAGE(matchsim_write_data(KV_MATCH_DATA_SOURCE, folder, 240.0f, false, error), error);
    write_scrambled(folder + "/" + fb_data_folder() + "Camera.ini", camera_test_settings());

    match_owner owner;
    owner.source.base_folder = QNVString(folder.c_str());
    NiPointer<NiNode> root = new NiNode;
    c_game_camera camera;
    recording_link link(camera, owner);
    frame_checker checker(camera, owner);

    matchsim_options options;
    options.data_folder = folder;
    options.seed = 3;
    options.fast = true;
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
    matchsim_match match(options);
    while (match.step())
    {
    }
    const matchsim_result result = match.finish();
    REQUIRE(result.setup_status == 0);
    CHECK(result.finished);

    // Every frame of every behaviour kept to its formula.
    CHECK(checker.mismatches == 0);
    for (int id : {CT_CONNECTING, CT_KICK_OFF, CT_END_PERIOD, CT_SUPPORTER_VIEW})
    {
        CAPTURE(id);
        CHECK(checker.checked[id] > 0);
    }
    // Each selection fits the state the match was in; the camera followed it.
    std::set<int> selected;
    for (const selection& s : link.selections)
    {
        CAPTURE(s.time);
        CAPTURE(s.state);
        const int id = s.id < 0 ? CT_SUPPORTER_VIEW : s.id;
        selected.insert(id);
        const std::set<int> allowed = ids_for_state(s.state);
        CHECK(allowed.count(id) == 1);
    }
    for (int id : {CT_CONNECTING, CT_ENTER_FIELD, CT_KICK_OFF, CT_END_PERIOD, CT_SUPPORTER_VIEW})
    {
        CAPTURE(id);
        CHECK(selected.count(id) == 1);
    }
    MESSAGE("frames per behaviour: connecting " << checker.frames[1] << ", enter field " << checker.frames[2]
                                                << ", kick-off " << checker.frames[3] << ", end period "
                                                << checker.frames[4] << ", goal " << checker.frames[5]
                                                << ", penalty " << checker.frames[6] << ", event "
                                                << checker.frames[7] << ", free action " << checker.frames[8]
                                                << ", supporter " << checker.frames[9] << "; score "
                                                << result.views[0].score[0] << ":" << result.views[0].score[1]);
    camera.release(1);
}
