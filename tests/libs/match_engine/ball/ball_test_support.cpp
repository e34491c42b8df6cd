/*
 * Gives tests a real field and a ball wired to doubles that log instead of acting. stand_in_match
 * writes its configuration to a data folder and loads the pitch from it; ball_fixture then starts
 * the ball on that match and shuts it down again at the end. Sound calls end up as text lines in
 * recording_sound, so a test can compare both their content and their order.
 */
#include "tests/libs/match_engine/ball/ball_test_support.h"

#include <doctest/doctest.h>

namespace
{
// A pitch of 70 x 100 m with goals 7.32 m wide, 2 m deep and 2.44 m high, posts 0.12 m thick.
const char* const kFieldDb =
    "[Ball]\r\nRadius=0.11\r\nAirResistance=0\r\nGroundResistance=2\r\nGravity=9.81\r\n"
    "EnergyLeftAfterBounce=0.6\r\nEnergyLeftAfterBounceNet=0.3\r\n"
    "[Field]\r\nSize=70.00,100.00\r\nExtraArea=5.00,10.00\r\nPenaltyArea=40.32,16.50\r\n"
    "GoalSize=7.32,2.00,2.44\r\nGoalThickness=0.12\r\nPenaltySpot=11.00\r\n"
    "GoalKickOffset=25.00,6.00\r\n[Match]\r\n";
} // namespace

int recording_sound::add_sample(const char* file_name)
{
    // A name added twice keeps its first index, so indices stay valid and files holds no
    // duplicates.
    for (std::size_t i = 0; i < files.size(); ++i)
    {
        if (files[i] == file_name)
            return static_cast<int>(i);
    }
    files.push_back(file_name);
    return static_cast<int>(files.size() - 1);
}

std::string recording_sound::file_of(int index) const
{
    if (index < 0 || index >= static_cast<int>(files.size()))
        return "<bad>";
    return files[static_cast<std::size_t>(index)];
}

float recording_sound::sample_length(int index)
{
    // Lengths are keyed by file name, so a test can set them before the sample has an index. A
    // file without an entry reports -1.
    const auto found = lengths.find(file_of(index));
    return found == lengths.end() ? -1.0f : found->second;
}

int recording_sound::play(int index)
{
    calls.push_back("play " + file_of(index));
    return 0;
}

int recording_sound::play_with_volume(int index, float volume_percent, bool loop)
{
    calls.push_back(std::string(loop ? "loop " : "once ") + file_of(index) + " " +
                    std::to_string(static_cast<int>(volume_percent)));
    // The channel number is the size of the log after this entry, so it is at least 1. Clearing
    // calls starts the numbering again, and a later sound may then get a number already handed
    // out.
    return static_cast<int>(calls.size());
}

void recording_sound::set_channel_volume(int index, int channel, float volume_percent)
{
    // Rounds to the nearest percent, where play_with_volume truncates: 29.6 is logged as 30 here
    // but as 29 there.
    calls.push_back("volume " + file_of(index) + " " + std::to_string(channel) + " " +
                    std::to_string(static_cast<int>(volume_percent + 0.5f)));
}

void recording_sound::stop_channel(int index, int channel)
{
    calls.push_back("stop " + file_of(index) + " " + std::to_string(channel));
}

void recording_sound::stop_sample(int index)
{
    calls.push_back("stop " + file_of(index));
}

stand_in_match::stand_in_match()
    : data("ball")
{
    // The files must exist before pitch.init reads them through the data source.
    data.write("FieldDb.ini", kFieldDb);
    data.write_formations({"4-4-2"});
    REQUIRE(pitch.init(data.source()) == 0);
    // The id doubles as the x position, so player 12 holds the ball at x = 12, with the ball's
    // radius of 0.11 as height.
    for (int id : {1, 2, 3, 11, 12, 13})
        players.emplace(id, fixed_holder(NiPoint3(static_cast<float>(id), 0.0f, 0.11f)));
}

const fb_ball_holder* stand_in_match::find_player(int player_id) const
{
    const auto found = players.find(player_id);
    return found == players.end() ? nullptr : &found->second;
}

bool stand_in_match::is_local_team_player(int player_id) const
{
    const int team = player_id >= 11 ? 1 : 0;
    // An id such as 5 computes to team 0 but is in neither team, hence the lookup in players.
    return players.count(player_id) != 0 && team == local_team;
}

bool stand_in_match::send_ball_owner(int player_id, float t)
{
    if (!network)
        return false;
    sent.push_back({player_id, t});
    return true;
}

ball_fixture::ball_fixture()
{
    REQUIRE(ball.init(&match, nullptr) == 0);
    REQUIRE(ball.on_start(0.0f) == 0);
}

ball_fixture::~ball_fixture()
{
    // The body runs before the members are destroyed, so the ball stops and releases while match
    // still exists.
    ball.on_stop(0.0f);
    ball.release();
}

std::vector<sound_record> sound_records(c_fb_ball& ball)
{
    std::vector<sound_record> records;
    for (int i = 0; i < ball.sounds().count(); ++i)
    {
        const kf_int_state_t* record = static_cast<const kf_int_state_t*>(ball.sounds().get(i));
        records.push_back({record->value, record->start});
    }
    return records;
}
