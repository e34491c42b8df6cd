// Plays a 1 kHz tone through the sound layer's wave-output back end, then closes the output
// and exits. The wave-output test starts it with the system's audio sent into a file.
// Arguments: <report file> <event name> <channel volume> <master volume>. The report holds
// "ok <process id>" or the step that failed; the named event is set once the output is closed.
#include "libs/bass/KvBass.h"
#include "libs/bass/KvBassWaveWriter.h"
#include "libs/bass/win32/KvBassWaveOut.h"

#include <windows.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace
{
const unsigned kToneMilliseconds = 300;
// Long enough for the buffers queued behind the tone's end to reach the output.
const DWORD kDrainMilliseconds = 300;
const DWORD kLimitMilliseconds = 10000;

// A run that hangs ends itself, so no test waits on it for long.
void EndAtLimit()
{
    Sleep(kLimitMilliseconds);
    ExitProcess(3);
}

std::string Failed(const char* step)
{
    return std::string(step) + " failed (error " + std::to_string(BASS_ErrorGetCode()) + ")";
}

std::string PlayTone(int channelVolume, int masterVolume)
{
    if (!BASS_Init(kBassDefaultDevice, 44100, 0, nullptr, nullptr))
        return Failed("BASS_Init");
    if (!BASS_SetVolume(KvBassDword(masterVolume)))
        return Failed("BASS_SetVolume");
    std::vector<unsigned char> tone = KvBassToneWave(44100, kToneMilliseconds, 1000.0, 0.5, false);
    KvBassHandle sample = BASS_SampleLoad(1, tone.data(), 0, KvBassDword(tone.size()), 1, 0);
    KvBassHandle channel = sample ? BASS_SampleGetChannel(sample, 0) : 0;
    if (!channel)
        return Failed("loading the tone");
    if (!BASS_ChannelSetAttributes(channel, -1, channelVolume, 0))
        return Failed("BASS_ChannelSetAttributes");
    if (!BASS_Start() || !BASS_ChannelPlay(channel, 1))
        return Failed("starting the output");
    while (BASS_ChannelIsActive(channel))
        Sleep(5);
    Sleep(kDrainMilliseconds);
    return "ok";
}
}

int main(int argc, char** argv)
{
    if (argc != 5)
        return 2;
    std::thread(EndAtLimit).detach();

    KvBassWaveOutBackend backend;
    KvBassUseBackend(&backend);
    std::string result = PlayTone(std::atoi(argv[3]), std::atoi(argv[4]));
    BASS_Free();
    KvBassUseBackend(nullptr);

    {
        std::ofstream report(argv[1]);
        report << result << ' ' << GetCurrentProcessId() << '\n';
    }
    HANDLE closed = OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
    if (closed)
    {
        SetEvent(closed);
        CloseHandle(closed);
    }
    return result == "ok" ? 0 : 1;
}
