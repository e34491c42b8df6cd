#include "tools/assetforge/CardSounds.h"

#include "libs/bass/KvBassWaveWriter.h"

namespace
{
const unsigned kRate = 22050;

struct Note
{
    double frequency; // 0: a rest
    unsigned milliseconds;
};

struct Sound
{
    double amplitude;
    int notes;
    Note note[3];
};

// A bonus rises over three notes; an attack jumps an octave up; a defence falls low; an
// assist knocks twice on one note.
const Sound kSounds[4] = {
    {0.5, 3, {{784.0, 70}, {988.0, 70}, {1319.0, 160}}},
    {0.5, 2, {{880.0, 60}, {1760.0, 130}}},
    {0.6, 2, {{523.0, 110}, {392.0, 180}}},
    {0.5, 3, {{1175.0, 80}, {0.0, 40}, {1175.0, 80}}},
};
} // namespace

std::vector<unsigned char> CardSoundWave(int i)
{
    if (i < 0 || i >= 4)
        return std::vector<unsigned char>();
    const Sound& sound = kSounds[i];
    KvBassPcmFormat format;
    std::vector<unsigned char> pcm;
    for (int n = 0; n < sound.notes; ++n)
    {
        const Note& note = sound.note[n];
        const double amplitude = note.frequency > 0.0 ? sound.amplitude : 0.0;
        const std::vector<unsigned char> tone =
            KvBassToneWave(kRate, note.milliseconds, note.frequency, amplitude, true);
        KvBassWaveData wave;
        if (!KvBassReadWave(tone.data(), tone.size(), wave))
            return std::vector<unsigned char>();
        format = wave.format;
        pcm.insert(pcm.end(), wave.data, wave.data + wave.length);
    }
    return KvBassWaveFile(format, pcm);
}
