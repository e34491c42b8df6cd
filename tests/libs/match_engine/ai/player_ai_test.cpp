#include "tests/libs/match_engine/support/ai_test_support.h"

#include "libs/match_engine/player/fb_player_commands.h"

#include <doctest/doctest.h>

#include <set>

namespace
{
// The runs sent for a player, in order.
std::vector<fb_player_command_message> runs_of(const ai_match& match, int player_id)
{
    std::vector<fb_player_command_message> runs;
    for (const fb_player_command_message& m : match.net.plain)
        if (m.player_id == player_id && m.command == pcmdRun)
            runs.push_back(m);
    return runs;
}

void set_up_open_play(ai_match& match, const NiPoint3& ball)
{
    match.set_up_placed();
    // As the kick-off leaves them: standing.
    for (c_fb_team& team : match.teams)
        for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        {
            c_fb_player& player = *team.get_player(slot);
            player.add_command(pcmdIdle, 0.0f, 300.0f, 0.0f, player.get_position_at(0.0f),
                               player.get_position_at(0.0f), false);
        }
    match.lay_ball(0.0f, ball);
}
} // namespace

TEST_CASE(
    "player ai: in open play each free field player runs to his spot for the ball's sector after the look-ahead")
{
    ai_match match;
    match.match_context.g_command_lead_time = 0.15f;
    const NiPoint3 ball(10.0f, -20.0f, 0.11f);
    set_up_open_play(match, ball);
    c_fb_team& team = match.teams[0];
    const int sector = match.pitch.get_sector(ball);
    // Odd and even ids decide on alternate ticks; after two frames every one has.
    match.run(1.0f, 1.05f);
    for (int slot = 2; slot < c_fb_team::kFieldSlots; ++slot)
    {
        CAPTURE(slot);
        const c_fb_player* player = team.get_player(slot);
        const auto runs = runs_of(match, player->get_id());
        REQUIRE(runs.size() == 1);
        const NiPoint3 spot = team.get_formation_position(slot, sector);
        CHECK(runs[0].to == spot);
        const float decided = player->get_id() % 2 == 1 ? 1.0f : 1.05f;
        CHECK(runs[0].start == doctest::Approx(decided + 0.15f));
        CHECK(match.field_ai(0, slot)->get_last_sector() == sector);
    }
    // The steered player, the keeper and the other side's players get no run.
    CHECK(runs_of(match, team.get_player(1)->get_id()).empty());
    for (int slot = 0; slot < c_fb_team::kFieldSlots; ++slot)
        CHECK(runs_of(match, match.teams[1].get_player(slot)->get_id()).empty());
    // Nothing new while the sector stays and the ball is far from being fetched.
    match.run(1.1f, 1.35f);
    for (int slot = 1; slot < c_fb_team::kFieldSlots; ++slot)
        CHECK(runs_of(match, team.get_player(slot)->get_id()).size() == (slot == 1 ? 0u : 1u));
}

TEST_CASE("player ai: only the side's player nearest to a still loose ball goes to fetch it")
{
    ai_match match;
    match.match_context.g_command_lead_time = 0.15f;
    const NiPoint3 ball(-12.0f, 30.0f, 0.11f);
    set_up_open_play(match, ball);
    // The steered player stands far off (he would count as nearest and never run).
    const NiPoint3 corner(-30.0f, -45.0f, 0.0f);
    match.teams[0].get_player(1)->add_command(pcmdIdle, 0.0f, 300.0f, 0.0f, corner, corner, false);
    match.run(1.0f, 30.0f);
    c_fb_team& team = match.teams[0];
    std::set<int> fetchers;
    for (const fb_player_command_message& m : match.net.plain)
        if (m.command == pcmdRun && m.to == NiPoint3(ball.x, ball.y, 0.0f))
            fetchers.insert(m.player_id);
    REQUIRE(fetchers.size() == 1);
    c_fb_player* nearest = team.find_nearest_player(30.0f, ball, 0);
    REQUIRE(nearest);
    CHECK(*fetchers.begin() == nearest->get_id());
    CHECK(nearest->get_id() != team.get_selected_player_at(30.0f));
}

TEST_CASE(
    "player ai: a steered, stunned or waiting player and any time outside open play get no run and lose their sector")
{
    struct case_t
    {
        const char* name;
        void (*apply)(ai_match&, c_fb_player&, float);
    };
    const case_t cases[] = {
        {"selected by the user", [](ai_match&, c_fb_player& p, float t)
         { p.get_team()->set_selected_player(t, 100.0f, p.get_id()); }},
        {"stunned", [](ai_match&, c_fb_player& p, float t) { p.set_conditions(t, 100.0f, COND_STUNNED); }},
        {"knocked out", [](ai_match&, c_fb_player& p, float t) { p.set_conditions(t, 100.0f, COND_KO); }},
        {"awaiting a pass", [](ai_match&, c_fb_player& p, float t)
         { p.issue_command(pcmdAwaitBall, t, p.get_position_at(t), true); }},
        {"free kick", [](ai_match& m, c_fb_player&, float) { m.match_state = 12; }},
        {"shoot-out", [](ai_match& m, c_fb_player&, float) { m.period_kind = 5; }},
    };
    for (const case_t& c : cases)
    {
        const std::string name = c.name;
        CAPTURE(name);
        ai_match match;
        match.match_context.g_command_lead_time = 0.15f;
        set_up_open_play(match, NiPoint3(10.0f, -20.0f, 0.11f));
        c_fb_player& player = *match.teams[0].get_player(5);
        match.run(1.0f, 1.05f);
        REQUIRE(match.field_ai(0, 5)->get_last_sector() >= 0);
        // The ball moves on to another sector: a free player would run again.
        match.lay_ball(1.5f, NiPoint3(-20.0f, 35.0f, 0.11f));
        c.apply(match, player, 1.5f);
        const size_t runs = runs_of(match, player.get_id()).size();
        match.run(1.5f, 3.0f);
        CHECK(runs_of(match, player.get_id()).size() == runs);
        CHECK(match.field_ai(0, 5)->get_last_sector() == -1);
    }
}

TEST_CASE("player ai: a running player is reconsidered only on every fifth tick")
{
    ai_match match;
    match.match_context.g_command_lead_time = 0.15f;
    set_up_open_play(match, NiPoint3(10.0f, -20.0f, 0.11f));
    c_fb_player& player = *match.teams[0].get_player(5);
    // A long run of his own, then the ball changes sector at every frame.
    player.issue_command(pcmdRun, 0.5f, NiPoint3(-30.0f, -45.0f, 0.0f), true);
    const size_t before = runs_of(match, player.get_id()).size();
    float t = 1.0f;
    for (int i = 0; i < 60; ++i, t += 0.05f)
    {
        match.lay_ball(t, NiPoint3(i % 2 == 0 ? 20.0f : -20.0f, 0.0f, 0.11f));
        match.frame(t);
    }
    // 3 s of ticks, every 0.4 s for him: the run is reconsidered once, after the counted ticks.
    const auto runs = runs_of(match, player.get_id());
    REQUIRE(runs.size() == before + 1);
    CHECK(runs.back().start >= 2.0f + 0.15f);
}

TEST_CASE("player ai: a decision that would start before the previous run keeps the previous look-ahead")
{
    ai_match match;
    match.match_context.g_command_lead_time = 0.5f;
    set_up_open_play(match, NiPoint3(10.0f, -20.0f, 0.11f));
    c_fb_player& player = *match.teams[0].get_player(5);
    match.run(1.0f, 1.05f);
    auto runs = runs_of(match, player.get_id());
    REQUIRE(runs.size() == 1);
    const float decided = runs[0].start - 0.5f;
    // The look-ahead shrinks and the ball moves on before his run has begun.
    match.match_context.g_command_lead_time = 0.05f;
    match.lay_ball(decided + 0.1f, NiPoint3(-20.0f, 35.0f, 0.11f));
    match.run(decided + 0.1f, decided + 0.4f);
    runs = runs_of(match, player.get_id());
    REQUIRE(runs.size() == 2);
    // His next tick comes 0.25 or 0.4 s later (by the parity of his id); with the new
    // look-ahead the run would start before the first one.
    const float gap = runs[1].start - runs[0].start;
    CHECK((gap == doctest::Approx(0.25f) || gap == doctest::Approx(0.4f)));
}
