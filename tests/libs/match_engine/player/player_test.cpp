/*
 * Drives a c_fb_player through its property, condition, command, conflict and bonus timelines,
 * writing spans at chosen times and reading them back at others. A fixture wires the player to a
 * footballer, a small animation table and a fake network that keeps sent messages in vectors, so a
 * test can inspect them or replay them on a second fixture acting as the other client. Ownership
 * matters to the order of calls: a test that sends must first register the player's id, because a
 * refused send returns 0 just as an accepted one does.
 */
#include <doctest/doctest.h>

#include "tests/libs/match_engine/match_test_support.h"

#include "libs/match_engine/timeline/fb_match_context.h"
#include "libs/match_engine/player/c_fb_player.h"
#include "libs/match_engine/player/fb_player_commands.h"
#include "libs/match_engine/player/kf_player_cmd.h"

#include <vector>

namespace
{
// Owns the players whose ids it lists; records what would be sent.
class recording_network : public fb_player_network
{
public:
    bool has_local_user() const override { return local_user; }
    // An empty list owns nobody, which is how a fixture starts out. A duplicate id is harmless,
    // since the scan stops at the first match.
    bool owns_player(int id) const override
    {
        for (int own : own_ids)
            if (own == id)
                return true;
        return false;
    }
    // The vector stores a copy, so a test can read the message after the sending call has
    // returned. Plain and targeted messages go to separate lists so a test can tell which route a
    // command took.
    void send_command(const fb_player_command_message& m) override { plain.push_back(m); }
    void send_targeted_command(const fb_player_command_message& m) override { targeted.push_back(m); }
    // Card traffic is dropped; a test that needs to see it has to add storage here first.
    void send_card_command(const fb_player_card_message&) override {}
    void send_info_command(const fb_player_card_message&) override {}
    void send_team_card_command(const fb_team_card_message&) override {}

    // True by default so that the ownership rule applies. Setting it to false lifts the refusal of
    // sends for players that are not owned.
    bool local_user = true;
    std::vector<int> own_ids;
    std::vector<fb_player_command_message> plain;
    std::vector<fb_player_command_message> targeted;
};

// Builds an initialised player with known base values. The player is handed the addresses of its
// siblings, so they are declared before it: they exist when it is initialised and are destroyed
// after it.
struct player_fixture
{
    fb_match_context context;
    recording_network network;
    c_fb_animation_table animations;
    c_game_player_core footballer;
    c_fb_player player;
    player_fixture()
    {
        // This clip gives pcmdShot its length. A shot started at 2.0 therefore ends at 2.9, and a
        // table without the clip yields a duration of 0.
        animations.add("schieten1", 0.9f);
        REQUIRE(footballer.init(context, &animations) == 0);
        REQUIRE(player.init(context, &network, &footballer) == 0);
        // With stamina at 100 the speed is not reduced, so the 80 set here reads back as 80 until
        // an effect lowers stamina.
        player.add_base_property(PROP_SPEED, 80.0f);
        player.add_base_property(PROP_STAMINA, 100.0f);
    }
    // Not called by the constructor, so a fresh fixture acts as a player of the other side until a
    // test opts in.
    void own() { network.own_ids.push_back(player.get_id()); }
};

const NiPoint3 origin(0.0f, 0.0f, 0.0f);
// The x and y differ so that a check on one coordinate would notice the two being swapped.
const NiPoint3 spot(3.0f, 4.0f, 0.0f);
} // namespace

TEST_CASE("player properties: stamina fading over two halves scales speed")
{
    player_fixture f;
    c_fb_player& p = f.player;
    // Arguments are start, property, duration, then the values at both ends. Stamina falls from
    // 100 to 80 by time 90, and the second effect holds it at -20 from exactly where the first one
    // stops.
    p.add_property_effect(0.0f, PROP_STAMINA, 90.0f, 0.0f, -20.0f);
    p.add_property_effect(90.0f, PROP_STAMINA, 30000.0f, -20.0f, -20.0f);
    CHECK(p.get_property_at(0.0f, PROP_SPEED) == doctest::Approx(80.0f));
    // Stamina 80 gives a factor of 0.9, so 80 * 0.9 = 72. Speed falls by half the share that
    // stamina loses.
    CHECK(p.get_property_at(90.0f, PROP_SPEED) == doctest::Approx(72.0f));
    CHECK(p.get_property_at(500.0f, PROP_SPEED) == doctest::Approx(72.0f));
    // Stamina itself is not scaled.
    CHECK(p.get_property_at(45.0f, PROP_STAMINA) == doctest::Approx(90.0f));
    // Run speed is a linear function of the speed property: 80 * 0.085 + 0.045 = 6.845.
    CHECK(p.get_run_speed_at(0.0f) == doctest::Approx(80.0f * 0.085f + 0.045f));
}

TEST_CASE("player properties: base values are held within 0 to 100")
{
    player_fixture f;
    // The return value is not clamped although the stored value is. The clamp happens on each
    // write: the following +500 starts from 0 and ends at 100, whereas a stored -500 would have
    // brought the sum to 0.
    CHECK(f.player.add_base_property(PROP_ATTACK, -500.0f) == -500.0f);
    CHECK(f.player.get_base_property(PROP_ATTACK) == 0.0f);
    f.player.add_base_property(PROP_ATTACK, 500.0f);
    CHECK(f.player.get_base_property(PROP_ATTACK) == 100.0f);
}

TEST_CASE("player properties: overlapping effects add up piece by piece")
{
    struct sample
    {
        float t;
        float effect;
    };
    // The samples sit on and just before the edges, because a span includes its start and excludes
    // its end. At 5.0 both effects count (10 + 4 = 14), at 10.0 the first is already gone (4), and
    // at 15.0 nothing is left.
    const sample samples[] = {{0.0f, 10.0f}, {4.9f, 10.0f}, {5.0f, 14.0f}, {9.9f, 14.0f},
                              {10.0f, 4.0f}, {14.9f, 4.0f}, {15.0f, 0.0f}, {40.0f, 0.0f}};
    player_fixture f;
    f.player.add_property_effect(0.0f, PROP_ATTACK, 10.0f, 10.0f, 10.0f);
    f.player.add_property_effect(5.0f, PROP_ATTACK, 10.0f, 4.0f, 4.0f);
    for (const sample& s : samples)
    {
        CAPTURE(s.t);
        CHECK(f.player.get_property_effect_at(s.t, PROP_ATTACK) == doctest::Approx(s.effect));
    }

    // Ramps: a rising ramp inside a falling one keeps both slopes, and one that starts before
    // a later piece is split at its start.
    player_fixture r;
    r.player.add_property_effect(0.0f, PROP_DEFENSE, 10.0f, 10.0f, 0.0f);
    r.player.add_property_effect(2.0f, PROP_DEFENSE, 4.0f, 0.0f, 8.0f);
    // Written last but starting first, this ramp runs from -4 to 4 and crosses the starts of both
    // others. At 3.0 the three add up to 7 + 2 + 7 = 16. At 4.0 this one has ended, leaving 6 + 4
    // = 10.
    r.player.add_property_effect(-4.0f, PROP_DEFENSE, 8.0f, 0.0f, 8.0f);
    const sample ramp_samples[] = {{-4.0f, 0.0f}, {-1.0f, 3.0f}, {1.0f, 14.0f}, {3.0f, 16.0f},
                                   {4.0f, 10.0f}, {5.0f, 11.0f}, {8.0f, 2.0f},  {10.0f, 0.0f}};
    for (const sample& s : ramp_samples)
    {
        CAPTURE(s.t);
        CHECK(r.player.get_property_effect_at(s.t, PROP_DEFENSE) == doctest::Approx(s.effect));
    }
}

TEST_CASE("player conditions: set, clear one, clear all")
{
    player_fixture f;
    c_fb_player& p = f.player;
    // Takes a start and a duration, unlike commands, which take a start and an end. The stun
    // covers 0 to 10 with the end excluded, and the confusion covers 12 to 17.
    p.set_conditions(0.0f, 10.0f, COND_STUNNED);
    p.set_conditions(0.0f, 20.0f, COND_KO);
    p.set_conditions(12.0f, 5.0f, COND_CONFUSED);
    CHECK(p.has_condition_at(5.0f, COND_STUNNED));
    CHECK_FALSE(p.has_condition_at(10.0f, COND_STUNNED));
    CHECK_FALSE(p.has_condition_at(5.0f, COND_CONFUSED));

    // Clearing cuts the span at the given time and keeps the part before it, so the KO still holds
    // at 4.0.
    p.clear_condition(5.0f, COND_KO);
    CHECK_FALSE(p.has_condition_at(5.5f, COND_KO));
    CHECK(p.has_condition_at(4.0f, COND_KO));

    // Reaches planned spans as well: the confusion due to start at 12 is gone at 13, while the
    // stun before 5 remains as history.
    p.clear_condition(5.0f, COND_ALL);
    for (int c = 1; c < COND_COUNT; ++c)
    {
        CAPTURE(c);
        CHECK_FALSE(p.has_condition_at(5.0f, c));
        CHECK_FALSE(p.has_condition_at(13.0f, c));
    }
    CHECK(p.has_condition_at(4.0f, COND_STUNNED));
    // An id of 99 gets the same 0 that a normal stun returns elsewhere in these tests, so the
    // result cannot be used to detect a bad id.
    CHECK(p.set_conditions(0.0f, 1.0f, 99) == 0);
}

TEST_CASE("player conditions: two settings give the same records in either order")
{
    // A card's stun from before one this client set already (the earlier card's duel arriving
    // late) ends where the later one starts, as on the client that set them in order.
    player_fixture in_order;
    in_order.player.set_conditions(1.0f, 2.0f, COND_STUNNED);
    in_order.player.set_conditions(1.5f, 7.0f, COND_STUNNED);
    player_fixture late;
    // The earlier stun would run from 1 to 3. Writing it second must trim it to 1.5 and leave the
    // later span of 1.5 to 8.5 untouched, otherwise two clients that receive the settings in
    // different orders would disagree.
    late.player.set_conditions(1.5f, 7.0f, COND_STUNNED);
    late.player.set_conditions(1.0f, 2.0f, COND_STUNNED);
    CHECK(intervals_of(late.player.condition_timeline(COND_STUNNED)) ==
          std::vector<interval_t>{{1.0f, 1.5f}, {1.5f, 8.5f}});
    CHECK(intervals_of(late.player.condition_timeline(COND_STUNNED)) ==
          intervals_of(in_order.player.condition_timeline(COND_STUNNED)));
}

TEST_CASE("player names and position letters")
{
    CHECK(QNVString(fb_property_name(PROP_VORM)) == QNVString("propVorm"));
    CHECK(QNVString(fb_property_name(9)) == QNVString(""));
    CHECK(QNVString(fb_condition_name(COND_BOOST_MANDEKKER)) == QNVString("condBoostMANDEKKER"));
    CHECK(fb_position_from_letter("aanvaller", 0) == 3);
    // The second argument is the fallback for a word whose first letter is not recognised. Here
    // the fallback 2 is ignored because K matches, while "Spits" below does return it. Both upper
    // and lower case initials work.
    CHECK(fb_position_from_letter("Keeper", 2) == 0);
    CHECK(fb_position_from_letter("Middenvelder", 0) == 2);
    CHECK(fb_position_from_letter("Verdediger", 0) == 1);
    CHECK(fb_position_from_letter("Spits", 2) == 2);
}

TEST_CASE("player commands: a new command deletes the planned future")
{
    player_fixture f;
    f.own();
    c_fb_player& p = f.player;
    REQUIRE(p.add_command(pcmdRun, 0.0f, 4.0f, 0.0f, origin, spot, true) == 0);
    REQUIRE(p.add_command(pcmdIdle, 4.0f, 304.0f, 0.0f, spot, spot, true) == 0);
    // Starts inside the first run, so that run is cut to end at 2 and the idle planned from 4 to
    // 304 is removed.
    REQUIRE(p.add_command(pcmdRun, 2.0f, 3.0f, 0.0f, origin, origin, true) == 0);
    CHECK(intervals_of(p.command_timeline()) == std::vector<interval_t>{{0.0f, 2.0f}, {2.0f, 3.0f}});
    CHECK(p.get_command_at(2.5f) == pcmdRun);
    // Past its end at 3 the last command is still reported as the current one; callers need
    // is_command_done_at to know that it has finished.
    CHECK(p.get_command_at(10.0f) == pcmdRun);
    CHECK(p.is_command_done_at(10.0f));

    // The other client writes the same run without sending and reaches the same timeline.
    player_fixture remote;
    c_fb_player& q = remote.player;
    // Replay must follow the order of sending, since each add deletes what was planned after it.
    // Passing false also keeps the other client from echoing the messages back, and it is why the
    // player there need not be owned.
    for (const fb_player_command_message& m : f.network.plain)
        q.add_command(m.command, m.start, m.end, m.facing, m.from, m.to, false);
    CHECK(intervals_of(q.command_timeline()) == intervals_of(p.command_timeline()));
    CHECK(remote.network.plain.empty());
}

TEST_CASE("player commands: a void command's cut reaches a command begun with the state only when it travelled or is an effect")
{
    struct row
    {
        float start; // of the command the void one would cut; the state starts at 5
        int mark;    // 0: written here, 1: travelled, 2: an effect
        bool cut;
    };
    const row rows[] = {{4.0f, 0, true}, {5.0f, 0, false}, {5.0f, 1, true}, {5.0f, 2, true}};
    for (const row& r : rows)
    {
        CAPTURE(r.start);
        CAPTURE(r.mark);
        player_fixture f;
        c_fb_player& p = f.player;
        if (r.mark == 2)
            REQUIRE(p.add_effect_command(pcmdRun, r.start, 8.0f, 0.0f, origin, spot) == 0);
        else
            REQUIRE(p.add_command(pcmdRun, r.start, 8.0f, 0.0f, origin, spot, false) == 0);
        // The mark is looked up by the command's start time, so the command has to be written
        // first.
        if (r.mark == 1)
            p.mark_received_command(r.start);
        // Arguments are the time of the cut and the start of the state. A command begun before 5
        // is cut at 5.2 in any case; one begun exactly at 5 is spared if it was written here
        // without a mark.
        p.end_command_cut_by_void(5.2f, 5.0f);
        // 5.1 lies between the state's start and the cut, so it finds the same command whether or
        // not its end was moved.
        CHECK(p.command_timeline().get_keyframe_at(5.1f)->end == doctest::Approx(r.cut ? 5.2f : 8.0f));
    }
}

TEST_CASE("player commands: a void command's cut takes away the stand this client wrote where the cut command used to end")
{
    // The run 4..8 is cut at 5.2; a stand this client wrote at 8 goes (its sender stands from
    // 5.2 on); a stand an effect wrote stays, as does a later command.
    for (const bool effect : {false, true})
    {
        CAPTURE(effect);
        player_fixture f;
        c_fb_player& p = f.player;
        REQUIRE(p.add_command(pcmdRun, 4.0f, 8.0f, 0.0f, origin, spot, false) == 0);
        if (effect)
            REQUIRE(p.add_effect_command(pcmdIdle, 8.0f, 10.0f, 0.0f, spot, spot) == 0);
        else
            REQUIRE(p.insert_command(pcmdIdle, 8.0f, 10.0f, 0.0f, spot, spot, false) == 0);
        // Inserting, unlike adding, leaves later commands in place, which lets a test build up a
        // timeline piece by piece without losing entries.
        REQUIRE(p.insert_command(pcmdRun, 10.0f, 12.0f, 0.0f, spot, origin, false) == 0);
        p.end_command_cut_by_void(5.2f, 5.0f);
        const std::vector<interval_t> kept = effect
                                                 ? std::vector<interval_t>{{4.0f, 5.2f}, {8.0f, 10.0f}, {10.0f, 12.0f}}
                                                 : std::vector<interval_t>{{4.0f, 5.2f}, {10.0f, 12.0f}};
        CHECK(intervals_of(p.command_timeline()) == kept);
    }
}

TEST_CASE("player commands: an effect moved to a new start holds what one written there first holds")
{
    // A fall written from 6 (the end of a run 4..6 as this client had it), then moved to 5.5 (the
    // run this client now holds ends there), beside one written from 5.5 at once. A command that
    // travelled for after the fall stays; so does the stun's span, moved with it.
    std::vector<interval_t> first;
    // The unmoved case has to run first: its timeline becomes the reference that the moved case is
    // compared with.
    for (const bool moved : {false, true})
    {
        CAPTURE(moved);
        player_fixture f;
        c_fb_player& p = f.player;
        REQUIRE(p.add_command(pcmdRun, 4.0f, moved ? 6.0f : 5.5f, 0.0f, origin, spot, false) == 0);
        const float fall = moved ? 6.0f : 5.5f;
        REQUIRE(p.add_effect_command(pcmdStunned, fall, fall + 1.5f, 0.0f, spot, spot) == 0);
        REQUIRE(p.set_conditions(fall, 1.5f, COND_STUNNED) == 0);
        REQUIRE(p.add_command(pcmdRun, 8.0f, 9.0f, 0.0f, spot, origin, false) == 0);
        p.mark_received_command(8.0f);
        if (moved)
        {
            // This client's stand after the old fall goes with it.
            REQUIRE(p.insert_command(pcmdIdle, 7.5f, 8.0f, 0.0f, spot, spot, false) == 0);
            // No effect starts at 6.5, since the fall starts at 6. The old start has to match, and
            // a miss returns false and must leave the timeline as it was for the next call to
            // succeed.
            CHECK_FALSE(p.move_effect(6.5f, 5.5f, 7.0f, 0.0f, spot, spot, COND_STUNNED));
            CHECK(p.move_effect(6.0f, 5.5f, 7.0f, 0.0f, spot, spot, COND_STUNNED));
        }
        CHECK(p.has_condition_at(5.6f, COND_STUNNED));
        CHECK(p.has_condition_at(6.9f, COND_STUNNED));
        // 7.2 was inside the old stun of 6 to 7.5 but is outside the moved one of 5.5 to 7, so
        // this fails if the old span is left behind.
        CHECK_FALSE(p.has_condition_at(7.2f, COND_STUNNED));
        CHECK(p.get_command_at(5.6f) == pcmdStunned);
        // Gives the start of the effect running at the asked time, which is the new start and not
        // the old 6.
        CHECK(p.effect_start_at(6.2f) == 5.5f);
        const std::vector<interval_t> kept = intervals_of(p.command_timeline());
        if (first.empty())
            first = kept;
        else
            CHECK(kept == first);
    }
}

TEST_CASE("player commands: sent values and record words")
{
    player_fixture f;
    f.own();
    c_fb_player& p = f.player;
    p.add_command(pcmdRun, 1.0f, 3.0f, 45.0f, origin, spot, true);
    REQUIRE(f.network.plain.size() == 1);
    const fb_player_command_message& m = f.network.plain[0];
    CHECK(m.command == pcmdRun);
    CHECK(m.player_id == p.get_id());
    CHECK(m.start == 1.0f);
    CHECK(m.end == 3.0f);
    CHECK(m.facing == 45.0f);
    CHECK(m.to.y == spot.y);

    const kf_cmd_t* run = static_cast<const kf_cmd_t*>(p.command_timeline().get(0));
    // Its message carries no speed, so neither does the record.
    CHECK(pcmd_float(*run, PCMD_WORD_VALUE) == 0.0f);
    // Derived from the span when the record is written: 3 - 1 = 2.
    CHECK(pcmd_float(*run, PCMD_WORD_DURATION) == 2.0f);
    CHECK(p.get_command_target_at(2.0f).x == spot.x);

    const float range = fb_kick_range(pcmdShot, 50.0f, false);
    CHECK(range == doctest::Approx(20.0f));
    // The caller works out the end from the animation length: 2 + 0.9 = 2.9. The range goes
    // through to the message unchanged, hence the exact comparison below.
    p.add_targeted_command(pcmdShot, 2.0f, 2.0f + p.command_duration(pcmdShot), 0.0f, origin, spot, range,
                           true);
    REQUIRE(f.network.targeted.size() == 1);
    CHECK(f.network.targeted[0].value == range);
    const kf_cmd_t* shot = static_cast<const kf_cmd_t*>(p.command_timeline().get(1));
    CHECK(shot->end == doctest::Approx(2.9f));
    // A shot's record keeps 0 here even though its span is 0.9 long, so the length of a shot must
    // be taken from its start and end.
    CHECK(pcmd_float(*shot, PCMD_WORD_DURATION) == 0.0f);
    CHECK(p.is_in_action_at(2.5f));
    CHECK_FALSE(p.is_in_action_at(1.5f));
}

TEST_CASE("player commands: sends for a player of the other side are refused")
{
    player_fixture f; // the local user owns no player of this fixture
    c_fb_player& p = f.player;
    REQUIRE(p.add_command(pcmdRun, 0.0f, 4.0f, 0.0f, origin, spot, false) == 0);
    REQUIRE(p.add_command(pcmdIdle, 4.0f, 304.0f, 0.0f, spot, spot, false) == 0);

    // Would have cut the run at 2 and deleted the idle had it been accepted. The 0 returned is the
    // same as for success, so the unchanged timeline is the real proof of the refusal.
    CHECK(p.add_command(pcmdRun, 2.0f, 3.0f, 0.0f, origin, origin, true) == 0);
    CHECK(p.insert_command(pcmdRun, 400.0f, 401.0f, 0.0f, origin, origin, true) == 0);
    CHECK(p.add_targeted_command(pcmdShot, 1.0f, 2.0f, 0.0f, origin, spot, 20.0f, true) == 0);
    // Nothing sent, nothing written, and the planned future is kept.
    CHECK(f.network.plain.empty());
    CHECK(f.network.targeted.empty());
    CHECK(intervals_of(p.command_timeline()) == std::vector<interval_t>{{0.0f, 4.0f}, {4.0f, 304.0f}});

    // Without an initialised local user nothing is refused.
    f.network.local_user = false;
    CHECK(p.add_command(pcmdRun, 2.0f, 3.0f, 0.0f, origin, origin, true) == 0);
    CHECK(f.network.plain.size() == 1);
}

TEST_CASE("player commands: delete after, missing network, not initialised")
{
    player_fixture f;
    c_fb_player& p = f.player;
    p.add_command(pcmdRun, 0.0f, 1.0f, 0.0f, origin, spot, false);
    p.add_command(pcmdIdle, 1.0f, 2.0f, 0.0f, spot, spot, false);
    p.add_conflict_state(0.0f, 1.0f, 3);
    p.add_conflict_state(1.5f, 1.0f, 4);
    // Goes by start time: the run from 0 to 1 is under way at 0.5 and stays whole, while the idle
    // starting at 1 goes. Conflict states are trimmed by the same call, so the one from 1.5 to 2.5
    // no longer answers at 2.0.
    p.delete_commands_after(0.5f);
    CHECK(p.command_timeline().count() == 1);
    CHECK(p.get_conflict_state_at(0.5f) == 3);
    CHECK(p.get_conflict_state_at(2.0f) == 0);

    c_fb_player lonely;
    // Initialising with neither network nor footballer succeeds; the lack shows up later. Commands
    // then return 10000 even when nothing is to be sent, and positions read 10000 as a marker for
    // "no position".
    REQUIRE(lonely.init(f.context, nullptr, nullptr) == 0);
    CHECK(lonely.add_command(pcmdIdle, 0.0f, 1.0f, 0.0f, spot, spot, false) == 10000);
    CHECK(lonely.get_position_at(0.0f).z == 10000.0f);

    c_fb_player unset;
    CHECK(unset.add_command(pcmdIdle, 0.0f, 1.0f, 0.0f, spot, spot, false) == 10000);
    // Before initialisation the getters answer with fixed markers, -255 for the id and -1 for the
    // command.
    CHECK(unset.get_id() == -255);
    CHECK(unset.get_command_at(0.0f) == -1);
}

TEST_CASE("player command tables")
{
    c_fb_animation_table animations;
    animations.add("rise", 0.5f);
    animations.add("fall", 0.25f);
    animations.add("k_dive_high_r", 1.5f);
    // A jump has no clip of its own and adds up two: 0.5 + 0.25 = 0.75. These lengths are exact in
    // binary, so comparing with == is sound.
    CHECK(fb_command_duration(&animations, pcmdJump) == 0.75f);
    // The left dive takes its length from the clip of the right one, so a single entry serves both
    // sides.
    CHECK(fb_command_duration(&animations, pcmdDiveHighLeft) == 1.5f);
    CHECK(fb_command_duration(&animations, pcmdPlace) == 0.01f);
    // The shot's clip was not added to this table, and a missing clip gives 0 instead of an error.
    CHECK(fb_command_duration(&animations, pcmdShot) == 0.0f);
    CHECK(fb_command_contact_time(pcmdDiveHighRight) == 0.5f);
    CHECK(fb_animation_contact_time("SCHIETEN1") == 0.3f);
    CHECK(fb_command_contact_time(pcmdThrowIn) == 2.7666667f);
    CHECK(fb_kick_range(pcmdPass, 150.0f, true) == 20.0f);
    CHECK(fb_kick_range(pcmdPass, -10.0f, false) == 9.0f);
    CHECK(fb_kick_height(pcmdFreeKickPower) == 5.0f);
    CHECK(fb_is_action_command(pcmdBallThrow));
    CHECK_FALSE(fb_is_action_command(pcmdKeeperRun));
}

TEST_CASE("player life cycle: reset at a time trims the plans, stop empties them")
{
    player_fixture f;
    c_fb_player& p = f.player;
    CHECK_FALSE(p.is_started());
    REQUIRE(p.start(0.0f) == 0);
    p.add_command(pcmdRun, 0.0f, 2.0f, 0.0f, origin, spot, false);
    p.add_command(pcmdIdle, 2.0f, 302.0f, 0.0f, spot, spot, false);
    p.set_bonus_state(0.0f, 1.0f, 2);
    p.set_bonus_state(3.0f, 1.0f, 3);
    f.footballer.add_move(0.0f, 2.0f, origin, spot);
    f.footballer.add_move(2.0f, 1.0f, spot, origin);

    // Entries starting after 1.0 are dropped from the commands, the bonus states and the
    // footballer's moves alike. Those begun at 0 stay, so the target can still be read at the
    // reset time.
    p.reset_at(1.0f);
    CHECK(p.is_started());
    CHECK(p.command_timeline().count() == 1);
    CHECK(p.bonus_timeline().count() == 1);
    CHECK(f.footballer.position_timeline().count() == 1);
    CHECK(p.get_target_position_at(1.0f).y == spot.y);

    p.set_conditions(0.0f, 5.0f, COND_KO);
    // Unlike a reset, stopping removes history too: the KO set from 0 to 5 no longer holds at 1.0,
    // and the position falls back to the 10000 marker.
    p.stop();
    CHECK_FALSE(p.is_started());
    CHECK(p.command_timeline().count() == 0);
    CHECK_FALSE(p.has_condition_at(1.0f, COND_KO));
    CHECK(p.get_position_at(1.0f).x == 10000.0f);
}
