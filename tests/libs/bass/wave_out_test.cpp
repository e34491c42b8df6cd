// The wave-output back end played for real. Under Wine, ALSA's file plugin takes the system's
// audio into a raw file (alsa_file_sink.h); the tone player (programs/tone_player.cpp) plays a
// tone into it and the test measures what arrived.
#include "tests/TestWorkFolder.h"
#include "tests/libs/bass/alsa_file_sink.h"
#include "tests/libs/bass/tone_measure.h"

#include <windows.h>

#include <doctest/doctest.h>

#include <cstring>
#include <string>
#include <vector>

namespace
{
const double kRate = 44100.0;
const double kToneFrames = 0.3 * kRate;
// The player's tone is a parabolic sine at half of full scale; its RMS is sqrt(8/15) of the peak.
const double kFullLevel = 0.5 * 32767.0 * 0.7302967;

// Runs the tone player in the folder and waits until it has exited; answers its report's
// result ("ok" or what failed).
std::string RunTonePlayer(const TestScratchFolder& folder, const std::string& loader, int channelVolume,
                          int masterVolume)
{
    static int runs = 0;
    const std::string event =
        "kv-tone-player-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(++runs);
    HANDLE closed = CreateEventA(nullptr, TRUE, FALSE, event.c_str());
    if (!closed)
        return "no event";
    std::string command = "\"" + loader + "\" \"" KV_TONE_PLAYER "\" report.txt " + event + " " +
                          std::to_string(channelVolume) + " " + std::to_string(masterVolume);
    std::string environment = alsa_file_sink::Environment();
    STARTUPINFOA startup = {};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process = {};
    // A Unix program gets no process handle: the player reports through the event.
    BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, &environment[0],
                                  folder.Root().string().c_str(), &startup, &process);
    DWORD waited = started ? WaitForSingleObject(closed, 15000) : WAIT_FAILED;
    CloseHandle(closed);
    if (!started)
        return "not started";
    if (waited != WAIT_OBJECT_0)
        return "no report";

    // "<result...> <process id>": the output is surely closed once the process is gone.
    std::string report = folder.ReadText("report.txt");
    std::size_t space = report.find_last_of(' ');
    if (space == std::string::npos)
        return "unreadable report";
    HANDLE player = OpenProcess(SYNCHRONIZE, FALSE, DWORD(std::stoul(report.substr(space + 1))));
    if (player)
    {
        WaitForSingleObject(player, 5000);
        CloseHandle(player);
    }
    return report.substr(0, space);
}
}

TEST_CASE("wave output plays a 1 kHz tone at the level of the volumes set")
{
    const std::string loader = alsa_file_sink::WineLoader();
    if (loader.empty())
    {
        MESSAGE("not under Wine: no ALSA file sink to record the output");
        return;
    }
    struct Case
    {
        int channel, master;
        double gain;
    };
    const Case cases[] = {{100, 100, 1.0}, {60, 50, 0.3}};
    double levels[2] = {};
    for (int i = 0; i < 2; ++i)
    {
        const Case& c = cases[i];
        CAPTURE(c.channel);
        CAPTURE(c.master);
        TestScratchFolder folder(("tone_" + std::to_string(i)).c_str());
        folder.Write("asound.conf", alsa_file_sink::kConfig);
        REQUIRE(RunTonePlayer(folder, loader, c.channel, c.master) == "ok");
        const std::string raw = folder.Read("sound_out.raw");
        REQUIRE(raw.size() % 4 == 0);
        // A machine busy with other work may starve the output for a moment: the silence it
        // then inserts is no part of what was played.
        const std::vector<double> left = WithoutDropouts(PcmChannel(raw, 0));
        const std::vector<double> right = WithoutDropouts(PcmChannel(raw, 1));
        if (left.size() * 4 != raw.size())
            MESSAGE("dropouts taken out: ", raw.size() / 4 - left.size(), " frames");

        // The whole tone, at the rate the output was opened with.
        const PcmSpan tone = SoundingSpan(left, 0.1 * kFullLevel * c.gain);
        CHECK(double(tone.size()) == doctest::Approx(kToneFrames).epsilon(0.02));
        PcmSpan inner;
        inner.from = tone.from + tone.size() / 10;
        inner.to = tone.to - tone.size() / 10;

        const double power = PowerAt(left, inner, 1000.0, kRate);
        for (double other : {500.0, 950.0, 1050.0, 2000.0, 3000.0})
        {
            CAPTURE(other);
            CHECK(power > 100.0 * PowerAt(left, inner, other, kRate));
        }
        levels[i] = Rms(left, inner);
        CHECK(levels[i] == doctest::Approx(kFullLevel * c.gain).epsilon(0.05));
        CHECK(Rms(right, inner) == doctest::Approx(levels[i]).epsilon(0.01));
    }
    CHECK(levels[1] / levels[0] == doctest::Approx(0.3).epsilon(0.03));
}
