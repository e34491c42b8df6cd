/*
 * Builds small samples from fixed values and lists each file name with the function that writes
 * it, so that the tool can simply run down the list. The scene, pack and account writers put their
 * content together in memory and let the format's own class save it. The two protocol writers both
 * replay the same frame of sends through RecordMatchFrame: one keeps only the body of the last
 * message, the other keeps the whole queue with a header before each body. Nothing is handed from
 * one writer to the next, and a failure comes back as false with the reason in error.
 */
#include "tools/formatsample/FormatSamples.h"

#include "tools/scenetool/BallScene.h"
#include "tools/scenetool/FigureScene.h"

#include "libs/match_engine/protocol/c_game_network.h"
#include "libs/match_engine/protocol/c_game_opponent.h"
#include "libs/match_engine/sim/fb_relay_transport.h"
#include "libs/engine/anim/NiAnimationStartup.h"
#include "libs/engine/core/startup/NiEngineStartup.h"
#include "libs/engine/core/scene/NiNode.h"
#include "libs/engine/core/stream/NiStream.h"
#include "libs/foundation/crypto/QNVBuildKeys.h"
#include "libs/foundation/crypto/QNVEncrypted.h"
#include "libs/foundation/pack/QNVPackWriter.h"
#include "libs/foundation/streams/QNVFileStream.h"
#include "libs/foundation/streams/QNVMemoryStream.h"
#include "libs/gamedata/club/c_account_data.h"
#include "libs/network/network_frame.h"

#include <vector>

namespace
{

// A text table as the game data holds them; its length is no whole number of cipher blocks,
// so the enciphered copy carries padding.
const char kSampleTable[] = "ID\tName\tPosition\tForm\r\n"
                            "1\tAlder\tK\t80\r\n"
                            "2\tBirch\tV\t75\r\n"
                            "3\tCedar\tA\t91\r\n";

// The length comes from size(), so zero bytes inside the text are written like others. It is
// passed on as an int, which limits the text to what an int can count.
bool WriteBytes(const std::string& path, const std::string& bytes, std::string& error)
{
    QNVFileStream file;
    if (!file.OpenWrite(path.c_str()) || !file.Write(bytes.data(), static_cast<int>(bytes.size())))
    {
        error = "cannot write " + path;
        return false;
    }
    file.Close();
    return true;
}

// The home side of a match as its network asks about it: team 0 has the players 1 to 14,
// team 1 the players 15 to 28, a player's squad card is 1000 + his id. The sample only
// sends, so every receipt is refused.
class sample_match_side : public fb_protocol_receiver
{
public:
    int local_team() const override { return 0; }
    // Id 9 gives team 0, id 18 gives team 1, and an id outside 1 to 28, such as 0 or 29, gives -1
    // for no team.
    int player_team(int id) const override { return id >= 1 && id <= 14 ? 0 : id >= 15 && id <= 28 ? 1 : -1; }
    int squad_player_id(int id) const override { return 1000 + id; }
    int shootout_goals(int team) const override { return team == 0 ? 4 : 3; }
    int substitutions_left(int) const override { return 3; }
    // Answers false and leaves the status argument as the caller passed it.
    bool match_status_at(float, fb_match_status&) const override { return false; }
    // A constant in place of a running clock, since a real time would make the recorded bytes
    // differ from run to run.
    float real_clock_time() const override { return 12.5f; }

    bool add_player_command(const fb_player_command_message&) override { return false; }
    bool add_targeted_command(const fb_player_command_message&) override { return false; }
    bool add_player_card(float, int, int, int, int) override { return false; }
    bool add_player_info(float, int, int, int) override { return false; }
    bool add_team_card(float, int, int, int, int, bool) override { return false; }
    bool set_ball_owner(float, int) override { return false; }
    bool select_player(float, int, int) override { return false; }
    bool add_goal(float, int, int, int, int) override { return false; }
    bool add_position_command(int, float, int, const NiPoint3&) override { return false; }
    bool add_play(float) override { return false; }
    bool add_penalty(float, int) override { return false; }
    bool add_penalty_shot_taken(float, int) override { return false; }
    bool add_conflict_resolved(const fb_conflict_message&) override { return false; }
    bool add_offence(float, int, const NiPoint3&, int) override { return false; }
    bool add_end_game(float, int) override { return false; }
    bool set_turn_team(float, int) override { return false; }
    bool add_end_match(float, int, int) override { return false; }
    bool add_end_period(float) override { return false; }
    bool set_remote_time(float, float) override { return false; }
    bool start_clock_and_script() override { return false; }
    void show_message(const char*) override {}
};

// One frame of the home side's sends: a sub-message of most kinds (some with their text for
// the server), flushed once. Answers every message handed to the transport, in order.
bool RecordMatchFrame(std::vector<fb_relayed_message>& messages, std::string& error)
{
    // The side and the opponent are declared before the network that is given their addresses.
    // Locals are destroyed in reverse order, so both outlive it.
    sample_match_side side;
    c_game_opponent opponent;
    c_game_network network;
    fb_relay_transport transport;
    // The opponent is set up first because the network's init receives it; if that fails, the
    // network is not started at all. Both calls answer 0 for success.
    if (opponent.init(1) != 0 || network.init(&side, &opponent) != 0)
    {
        error = "the in-match network did not start";
        return false;
    }
    network.bind(&transport);

    const fb_player_command_message run{7, 3, 1.0f, 2.0f, 0.5f, 0.0f, NiPoint3(1, 2, 0), NiPoint3(3, 4, 0)};
    const fb_player_command_message pass{
        8, 4, 2.0f, 2.75f, -0.25f, 18.5f, NiPoint3(-5, 6, 0.5f), NiPoint3(20, -3, 0)};
    const fb_conflict_message duel{
        NiPoint3(1.5f, -2, 0), NiPoint3(2, -2.5f, 0), 16.0f, 0xA5C30F01u, 207, 6, 19, 2, 1};
    // The && chain sends in the written order and stops at the first refusal. The order and the
    // values are part of the sample, so changing either changes what is recorded.
    const bool sent =
        network.send_clock_start() && network.send_player_command(run) &&
        network.send_player_targeted_command(pass) && network.send_cmd_card(10.25f, 301, 5, 16, false) &&
        network.send_info(10.5f, 12, 5, 17) && network.send_team_card(11.0f, 10002, 0, 6, 7, false) &&
        network.send_ball_owner(11.25f, 9) && network.send_goal(12.0f, 9, 0, 1, 0) &&
        network.send_play(12.5f) && network.send_corner(13.0f, 1, NiPoint3(52.5f, 34.0f, 0.0f)) &&
        network.send_offence(14.0f, 18, NiPoint3(10, -5, 0), 2) && network.send_conflict_resolved(duel) &&
        network.send_match_status(15.0f, fb_match_status{5, 1, 0, 255}) && network.send_turn_team(15.5f, 1) &&
        network.send_end_game(90.0f, 3) && network.send_player_form(3, 87);
    network.send_clock_sample(3.0f, 15.75f);
    // The flush has to come before the check below, which expects the package as the last message
    // in the queue.
    network.flush();
    // The empty test must stand before back(), which is undefined on an empty queue. The type test
    // is what lets WriteMatchPackageSample take the last message as the package without looking
    // again.
    if (!sent || transport.queue.empty() || transport.queue.back().type != MSG_PACKAGE)
    {
        error = "the in-match network refused a send";
        return false;
    }
    // Swapping hands the messages over without copying their bodies; whatever the caller's vector
    // held goes away with the transport.
    messages.swap(transport.queue);
    return true;
}

// The row order is the order of writing. A new sample needs a writer declared in the header and a
// row here; FormatSamples works out the count by itself.
const format_sample kSamples[] = {
    {"scene.nif", WriteSceneSample},
    {"pack.dat", WritePackSample},
    {"club.sac", WriteClubSample},
    {"match_package.bin", WriteMatchPackageSample},
    {"network_frames.bin", WriteNetworkFramesSample},
};

} // namespace

bool WriteSceneSample(const std::string& path, std::string& error)
{
    // Both startups run before the first scene object is built or the stream is used.
    NiEngineStartup();
    NiAnimationStartup();
    NiStream stream;
    // The order of insertion is the order of the top-level objects: the figure, then the ball.
    stream.InsertObject(BuildFigureScene());
    stream.InsertObject(BuildBallScene());
    if (!stream.SaveFile(path.c_str()))
    {
        error = "cannot write the scene file " + path;
        return false;
    }
    return true;
}

bool WritePackSample(const std::string& path, std::string& error)
{
    // sizeof counts the literal's closing zero, which is not part of the table: 66 - 1 gives 65
    // bytes, one more than eight Blowfish blocks of 8 bytes.
    const int length = static_cast<int>(sizeof(kSampleTable) - 1);
    QNVMemoryStream plain;
    QNVMemoryStream ciphered;
    // Writing leaves the stream's position at the end, so it must go back to 0 or the cipher would
    // find nothing to read.
    if (!plain.Write(kSampleTable, length) || !plain.Seek(0) ||
        !QNVEncryptStream(kQNVBlowfishKey, &plain, &ciphered))
    {
        error = "cannot encipher the pack's resource";
        return false;
    }
    // In name order, as the data tool adds a folder's files.
    QNVPackWriter pack;
    // The enciphered entry takes its size from its own stream, because padding makes it longer
    // than the table. The || chain reaches pack.Write only when both entries were added, so a
    // failed add writes no pack.
    if (!pack.AddData("data\\sample.res", ciphered.Buffer(), ciphered.Size()) ||
        !pack.AddData("data\\sample.txt", kSampleTable, length) || !pack.Write(path.c_str(), true))
    {
        error = "cannot write the pack " + path;
        return false;
    }
    return true;
}

void MakeSampleClub(c_account_data& club)
{
    // Reset comes first, so that fields not set below hold their reset values and not something
    // left in the caller's object.
    club.reset();
    club.file_flag = 1;
    club.account_name = "Kickvale Rovers";
    club.email = "rovers@example.org";
    club.password = "not kept on disk";
    club.world_name = "Northfield";
    club.lobby_status_flag = 2;
    for (const char* name : {"Zed", "grumbler", "Spoilsport"})
        club.blocked.add(name);
}

bool WriteClubSample(const std::string& path, std::string& error)
{
    c_account_data club;
    MakeSampleClub(club);
    if (!club.save_sac_file(path.c_str()))
    {
        error = "cannot write the account file " + path;
        return false;
    }
    return true;
}

bool WriteMatchPackageSample(const std::string& path, std::string& error)
{
    std::vector<fb_relayed_message> messages;
    // The && keeps back() from being reached unless the recording succeeded, and success
    // guarantees at least one message, the last being the package.
    return RecordMatchFrame(messages, error) && WriteBytes(path, messages.back().body, error);
}

bool WriteNetworkFramesSample(const std::string& path, std::string& error)
{
    std::vector<fb_relayed_message> messages;
    if (!RecordMatchFrame(messages, error))
        return false;
    std::string frames;
    // Each header carries its message's type and body length, so a reader can step from one frame
    // to the next although nothing separates them.
    for (const fb_relayed_message& message : messages)
    {
        char header[network_frame_header_size];
        network_frame_write_header(header, message.type, static_cast<int>(message.body.size()));
        // The header is raw bytes and may contain zeros, so it is appended with its explicit size
        // and not as a C string.
        frames.append(header, sizeof header);
        frames += message.body;
    }
    return WriteBytes(path, frames, error);
}

const format_sample* FormatSamples(int& count)
{
    // The count follows the array, five rows giving 5. The returned pointer refers to static data,
    // which the caller must not free.
    count = static_cast<int>(sizeof(kSamples) / sizeof(kSamples[0]));
    return kSamples;
}
