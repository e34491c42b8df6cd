// The real game client plays a whole short match ("-match play", fed without a lobby, its bot
// playing the local side) with
// ALSA's file plugin as its audio output (alsa_file_sink.h): what it played is measured in the
// recorded output against the match's own list of the samples it started ("match_sounds.txt",
// each with its frame's match time and real time). The plugin's own output device takes the sound as fast as
// it comes, so the recording goes through a pipe to a writer that takes it at the output's
// rate of real time: its place in the recording is the time it sounded. The kick-off whistle sounds at the match's start, a kick
// and a bounce during play and the final whistle when the match ends (the match time of its
// end the debug log's end checkpoint gives), each where its match time says within a frame or
// two, and the crowd's murmur is heard all through the play between the whistles.
#include "tests/libs/bass/alsa_file_sink.h"
#include "tests/libs/bass/tone_measure.h"
#include "tests/libs/client/match_app/win32/match_client.h"

#include "libs/foundation/streams/QNVScramble.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
const double kRate = 44100.0; // the output's rate (16-bit stereo)
const double kFrames = 0.4;   // two frames of the client under Wine on two busy processors, in seconds
const double kHeard = kFrames; // how far the output may set a sample in from when its frame started it
const double kWindow = 0.01;  // the measuring window, in seconds

// ALSA's configuration: the file plugin writes into the pacing writer's pipe.
const char* const kPacedSink =
    "pcm.!default { type file; slave.pcm \"null\"; file \"| " KV_NATIVE_PYTHON3
    " paced_writer.py sound_out.raw\"; format \"raw\" }\n";

// Takes what comes on its input no faster than 44100 frames of 4 bytes a second from its first
// byte on, writes it to the file and, at the input's end, "sound_out.done".
const char* const kPacedWriter = "import sys, time\n"
                                 "out = open(sys.argv[1], 'wb')\n"
                                 "start = None\n"
                                 "total = 0\n"
                                 "while True:\n"
                                 "    data = sys.stdin.buffer.read1(4096)\n"
                                 "    if not data:\n"
                                 "        break\n"
                                 "    start = time.monotonic() if start is None else start\n"
                                 "    out.write(data)\n"
                                 "    out.flush()\n"
                                 "    total += len(data)\n"
                                 "    ahead = total / 176400.0 - (time.monotonic() - start)\n"
                                 "    if ahead > 0:\n"
                                 "        time.sleep(ahead)\n"
                                 "out.close()\n"
                                 "open('sound_out.done', 'w').close()\n";

// A sample the match started: the frame's match time, the real time (seconds of the client's
// high-resolution counter), the file.
struct started
{
    double t;
    double real;
    std::string file;
};

std::vector<started> read_started(const std::string& text)
{
    std::vector<started> list;
    std::istringstream lines(text);
    started s;
    while (lines >> s.t >> s.real >> s.file)
        list.push_back(s);
    return list;
}

bool named(const started& s, const char* name)
{
    return s.file.find(name) != std::string::npos;
}

// The match time of the end checkpoint in the debug log ("match hash at <t>: ... (end)"); -1
// without one.
double end_time(const std::string& log)
{
    const size_t end = log.find("(end)");
    const size_t at = end == std::string::npos ? end : log.rfind("match hash at ", end);
    return at == std::string::npos ? -1.0 : std::atof(log.c_str() + at + 14);
}

// The power at a pitch in each window of the recording.
std::vector<double> pitch_track(const std::vector<double>& values, double pitch)
{
    const size_t step = size_t(kWindow * kRate);
    std::vector<double> track;
    for (size_t at = 0; at + step <= values.size(); at += step)
    {
        PcmSpan span;
        span.from = at;
        span.to = at + step;
        track.push_back(PowerAt(values, span, pitch, kRate));
    }
    return track;
}

// Where, in seconds of the recording, the pitch sets in within [from, to): the first window
// above a quarter of the loudest there, when the loudest stands well above the recording's
// usual level of that pitch; -1 when it does not sound there.
double onset(const std::vector<double>& track, double from, double to)
{
    std::vector<double> sorted(track);
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double usual = sorted[sorted.size() / 2];
    const size_t a = size_t(std::max(0.0, from) / kWindow), b = std::min(track.size(), size_t(to / kWindow));
    double loudest = 0.0;
    for (size_t i = a; i < b; ++i)
        loudest = std::max(loudest, track[i]);
    if (loudest < 20.0 * usual || loudest <= 0.0)
        return -1.0;
    for (size_t i = a; i < b; ++i)
        if (track[i] > loudest / 4.0)
            return double(i) * kWindow;
    return -1.0;
}

// A short match: 20 s of play, short set pieces, as the menus' roads play it.
void short_match(const TestScratchFolder& folder)
{
    std::ifstream in(KV_MATCH_DATA_SOURCE "/FieldDb.ini", std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    REQUIRE_FALSE(text.empty());
    text += "\r\n[Match]\r\nmatch_duration=20\r\nduration_enterfield=1\r\nduration_kickoff=1\r\n"
            "duration_endperiod=1\r\nduration_endgame=2\r\nduration_finished=2\r\nduration_goal=2\r\n"
            "duration_offfield=1\r\nduration_offence=1\r\nduration_freekick=2\r\nduration_goalkick=2\r\n"
            "duration_throwin=2\r\nduration_corner=2\r\n";
    QNVScrambleBytes(reinterpret_cast<unsigned char*>(&text[0]), int(text.size()), 0);
    folder.Write("ShipRelease/data/Game/Football/FieldDb.ini", text);
}

// Starts the program through Wine's loader with the sink's environment, in its folder; the
// process id of the client's window, 0 when none opened.
DWORD start_with_sink(const TestScratchFolder& folder, const std::filesystem::path& program,
                      const std::string& caption, HWND& window)
{
    std::string command = "\"" + alsa_file_sink::WineLoader() + "\" \"" + program.string() + "\" -autoplay -match play";
    std::string environment = alsa_file_sink::Environment();
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, &environment[0],
                        folder.Root().string().c_str(), &startup, &process))
        return 0;
    window = game_client_copy::wait_client_window(0, caption, 60000);
    DWORD id = 0;
    if (window)
        GetWindowThreadProcessId(window, &id);
    return id;
}

} // namespace

TEST_CASE("real client with -match play: the ball, the whistles and the crowd sound at their match times")
{
    if (alsa_file_sink::WineLoader().empty())
    {
        MESSAGE("not under Wine: no ALSA file sink to record the output");
        return;
    }
    TestScratchFolder folder("match_client_sound");
    const std::string caption = "Kickvale Online (match sound test)";
    const std::filesystem::path program = match_client::prepare(folder, caption);
    short_match(folder);
    folder.Write("asound.conf", kPacedSink);
    folder.Write("paced_writer.py", kPacedWriter);

    HWND window = nullptr;
    const DWORD id = start_with_sink(folder, program, caption, window);
    REQUIRE(id != 0);
    HANDLE process = OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id);
    // The match's end checkpoint is logged a second after its final whistle; the whistle has
    // then been heard once the output has grown by its length and the output's buffers more.
    const bool ended = match_client::wait_for([&] { return end_time(folder.ReadText("xni_debug.txt")) > 0.0; }, 240000);
    const size_t at_end = folder.Read("sound_out.raw").size();
    match_client::wait_for([&] { return folder.Read("sound_out.raw").size() > at_end + size_t(3.0 * kRate * 4); }, 30000);
    // Closing asks the match's quit question: the client is ended; the writer then finishes.
    if (process)
    {
        TerminateProcess(process, 0);
        WaitForSingleObject(process, 60000);
        CloseHandle(process);
    }
    CHECK(match_client::wait_for([&] { return folder.Exists("sound_out.done"); }, 60000));
    const std::string debug = folder.ReadText("xni_debug.txt");
    CAPTURE(match_client::tail(debug));
    CAPTURE(folder.ReadText("xni_error.txt"));
    REQUIRE(ended);

    const std::vector<started> list = read_started(folder.ReadText("match_sounds.txt"));
    const std::vector<double> left = PcmChannel(folder.Read("sound_out.raw"), 0);
    MESSAGE(list.size(), " samples started, ", left.size() / kRate, " s recorded");
    REQUIRE(left.size() > size_t(10.0 * kRate));

    // The kick-off whistle opens the match; where it sounds ties the recording to the client's
    // real time.
    const auto kick_off = std::find_if(list.begin(), list.end(), [](const started& s) { return named(s, "snd_fluit1"); });
    REQUIRE(kick_off != list.end());
    CHECK(kick_off->t < 5.0);
    const std::vector<double> whistle1 = pitch_track(left, 2900.0);
    const double kick_off_heard = onset(whistle1, 0.0, left.size() / kRate);
    REQUIRE(kick_off_heard >= 0.0);
    const double offset = kick_off_heard - kick_off->real;
    MESSAGE("kick-off whistle at ", kick_off->t, ", heard at ", kick_off_heard, " s of the recording");
    CAPTURE(folder.ReadText("match_sounds.txt"));

    // How far from where the time its frame started it says it sets in (seconds); 99 when not
    // heard there.
    const auto missed_by = [&](const started& s, double pitch)
    {
        const double expected = s.real + offset;
        const double heard = onset(pitch_track(left, pitch), expected - kHeard - 0.05, expected + kHeard + 0.05);
        return heard < 0.0 ? 99.0 : heard - expected;
    };

    // The final whistle at the match's end.
    const double end = end_time(debug);
    const auto final_whistle =
        std::find_if(list.begin(), list.end(), [&](const started& s) { return named(s, "snd_fluit") && s.t >= end && s.t - end <= kFrames; });
    CAPTURE(end);
    REQUIRE(final_whistle != list.end());
    CAPTURE(final_whistle->file);
    CAPTURE(final_whistle->t);
    const double final_missed = missed_by(*final_whistle, named(*final_whistle, "fluit3") ? 3300.0 : 3100.0);
    MESSAGE("final whistle at ", final_whistle->t, " (the match's end at ", end, ") heard ", final_missed,
            " s off its time");
    CHECK(std::fabs(final_missed) <= kHeard);

    // A kick and a bounce between the whistles, each the first of its kind in half a second.
    struct kind
    {
        const char* name;
        std::vector<std::pair<const char*, double>> files;
    };
    const kind kinds[] = {
        {"kick", {{"snd_pass1", 1850.0}, {"snd_pass3", 2000.0}, {"snd_schiet2", 1250.0}, {"snd_schiet3", 1700.0}, {"snd_kop1", 2150.0}}},
        {"bounce", {{"snd_bounce", 1100.0}}}};
    for (const kind& k : kinds)
    {
        CAPTURE(k.name);
        int found = 0;
        std::string misses;
        for (size_t i = 0; i < list.size(); ++i)
            for (const auto& file : k.files)
            {
                const started& s = list[i];
                if (!named(s, file.first) || s.t <= kick_off->t || s.t >= final_whistle->t)
                    continue;
                // The first of a run (bounces come three in a second): none of its kind sounding
                // in the half second before it.
                const bool apart = std::none_of(list.begin(), list.end(), [&](const started& other) {
                    return &other != &s && named(other, file.first) && other.t <= s.t && s.t - other.t <= 0.5;
                });
                if (!apart)
                    continue;
                ++found;
                const double miss = missed_by(s, file.second);
                if (std::fabs(miss) > kHeard)
                    misses += s.file + " at " + std::to_string(s.t) + " missed by " + std::to_string(miss) + "; ";
                MESSAGE(s.file, " at ", s.t, " heard ", miss, " s off its time");
            }
        CHECK(found > 0);
        CHECK(misses == "");
    }

    // The murmur all through the play: hardly a tenth of a second silent (a loaded machine may
    // starve the output for a moment).
    const size_t step = size_t(0.1 * kRate);
    int silent = 0, windows = 0;
    for (double t = kick_off_heard + 1.0; t + 0.1 < final_whistle->real + offset; t += 0.1)
    {
        PcmSpan span;
        span.from = size_t(t * kRate);
        span.to = span.from + step;
        ++windows;
        if (Rms(left, span) < 32767.0 * 0.002)
        {
            ++silent;
            MESSAGE("silent at ", t, " s of the recording");
        }
    }
    CHECK(windows > 150);
    CHECK(silent * 50 <= windows);
}
