#include "tools/assetforge/MatchSounds.h"

#include "libs/bass/KvBassWaveWriter.h"
#include "libs/match_engine/sound/match_sound_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace
{
const unsigned kRate = 22050;

// One layer of a sound: a tone (gliding from one pitch to another) or filtered noise, with an
// attack, a hold and an exponential decay, optionally trilled (amplitude modulated) or cut
// into blasts.
struct Layer
{
    double frequency;     // Hz at the start; 0: noise
    double frequency_end; // Hz at the end (tones)
    double amplitude;
    double start_ms;
    double length_ms;
    double attack_ms;
    double decay_ms;    // time constant of the decay after the hold; 0: none
    double lowpass_hz;  // noise: the one-pole filter's corner
    double trill_hz;    // 0: steady
};

struct Sound
{
    const char* name; // file-name part
    double length_ms;
    double peak;      // of full scale, after mixing
    int layers;
    Layer layer[4];
    bool loop;        // crossfaded so its end runs into its start
};

// Ball knocks: a thump and a knock whose pitch names the kind, above the crowd's voices.
const Sound kSounds[] = {
    {"snd_bounce.wav", 130, 0.65, 2, {{160, 140, 1.0, 0, 130, 2, 35, 0, 0}, {1100, 1100, 0.6, 0, 80, 1, 20, 0, 0}}, false},
    {"snd_hout2.wav", 420, 0.6, 2, {{1500, 1500, 0.8, 0, 420, 1, 110, 0, 0}, {2450, 2450, 0.45, 0, 300, 1, 70, 0, 0}}, false},
    {"snd_net1.wav", 320, 0.55, 2, {{0, 0, 0.9, 0, 320, 15, 90, 3500, 0}, {1300, 1250, 0.35, 0, 200, 5, 60, 0, 0}}, false},
    {"snd_pass1.wav", 120, 0.6, 2, {{140, 120, 1.0, 0, 120, 2, 35, 0, 0}, {1850, 1850, 0.55, 0, 70, 1, 18, 0, 0}}, false},
    {"snd_pass3.wav", 120, 0.6, 2, {{150, 130, 1.0, 0, 120, 2, 35, 0, 0}, {2000, 2000, 0.55, 0, 70, 1, 18, 0, 0}}, false},
    {"snd_schiet2.wav", 170, 0.75, 3, {{110, 90, 1.0, 0, 170, 2, 50, 0, 0}, {1250, 1250, 0.6, 0, 90, 1, 25, 0, 0}, {0, 0, 0.4, 0, 30, 1, 8, 6000, 0}}, false},
    {"snd_schiet3.wav", 180, 0.75, 3, {{100, 85, 1.0, 0, 180, 2, 55, 0, 0}, {1700, 1700, 0.55, 0, 90, 1, 25, 0, 0}, {0, 0, 0.4, 0, 30, 1, 8, 6000, 0}}, false},
    {"snd_kop1.wav", 120, 0.6, 2, {{220, 200, 1.0, 0, 120, 3, 30, 0, 0}, {2150, 2150, 0.5, 0, 70, 2, 20, 0, 0}}, false},
    // Whistles: one long blast; two short; two short and a long one.
    {"snd_fluit1.wav", 760, 0.6, 1, {{2900, 2900, 1.0, 0, 740, 12, 0, 0, 28}}, false},
    {"snd_fluit2.wav", 760, 0.6, 2, {{3100, 3100, 1.0, 0, 300, 10, 0, 0, 28}, {3100, 3100, 1.0, 420, 320, 10, 0, 0, 28}}, false},
    {"snd_fluit3.wav", 1520, 0.6, 3, {{3300, 3300, 1.0, 0, 260, 10, 0, 0, 28}, {3300, 3300, 1.0, 380, 260, 10, 0, 0, 28}, {3300, 3300, 1.0, 760, 740, 10, 0, 0, 28}}, false},
    // The crowd: a murmur of low voices, a bright swelling cheer, a falling groan.
    {"snd_SIRO1.wav", 3000, 0.35, 2, {{0, 0, 1.0, 0, 3000, 0, 0, 420, 0.7}, {0, 0, 0.5, 0, 3000, 0, 0, 900, 0.3}}, true},
    {"snd_JUICH.wav", 1800, 0.6, 2, {{0, 0, 1.0, 0, 1800, 250, 700, 2200, 0}, {520, 760, 0.25, 0, 1400, 200, 500, 0, 6}}, false},
    {"snd_OOH.wav", 1400, 0.6, 3, {{420, 290, 0.8, 0, 1400, 150, 600, 0, 0}, {840, 580, 0.35, 0, 1400, 150, 600, 0, 0}, {0, 0, 0.6, 0, 1400, 150, 600, 600, 0}}, false},
};

// One period's shape for a phase 0..1: two parabolic half waves, peak 1 (no run-time library
// trigonometry: the forged bytes are the same on every build machine).
double Wave(double phase)
{
    const double x = phase < 0.5 ? phase * 2.0 : (phase - 0.5) * 2.0;
    const double half = 4.0 * x * (1.0 - x);
    return phase < 0.5 ? half : -half;
}

// The noise source: a fixed-seed xorshift, values in -1..1.
struct Noise
{
    std::uint32_t state = 0x9e3779b9u;
    double next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return double(state) / 2147483647.5 - 1.0;
    }
};

double Frames(double ms)
{
    return ms * double(kRate) / 1000.0;
}

void AddLayer(const Layer& layer, std::vector<double>& mix, Noise& noise)
{
    const std::size_t from = std::size_t(Frames(layer.start_ms));
    const double frames = Frames(layer.length_ms);
    const double attack = std::max(1.0, Frames(layer.attack_ms));
    const double decay = Frames(layer.decay_ms);
    // The filter's factor for its corner, from its first-order approximation.
    const double alpha = layer.lowpass_hz > 0.0 ? std::min(1.0, 6.2831853 * layer.lowpass_hz / kRate) : 1.0;
    const double release = std::min(Frames(10.0), frames / 4.0);
    double phase = 0.0, trill = 0.0, filtered = 0.0, gain_decay = 1.0;
    const double decay_step = decay > 0.0 ? 1.0 - 1.0 / decay : 1.0;
    for (std::size_t i = 0; double(i) < frames && from + i < mix.size(); ++i)
    {
        const double at = double(i);
        double gain = layer.amplitude * std::min(1.0, at / attack);
        if (at >= attack)
            gain_decay *= decay_step;
        gain *= gain_decay;
        if (frames - at < release) // no click at the end
            gain *= (frames - at) / release;
        if (layer.trill_hz > 0.0)
        {
            gain *= 0.75 + 0.25 * Wave(trill);
            trill += layer.trill_hz / kRate;
            trill -= int(trill);
        }
        double value;
        if (layer.frequency > 0.0)
        {
            value = Wave(phase);
            const double f = layer.frequency + (layer.frequency_end - layer.frequency) * (at / frames);
            phase += f / kRate;
            phase -= int(phase);
        }
        else
        {
            filtered += alpha * (noise.next() - filtered);
            value = filtered;
        }
        mix[from + i] += gain * value;
    }
}

const Sound* Find(const std::string& file)
{
    std::string name = file.substr(file.find_last_of("/\\") + 1);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const Sound& sound : kSounds)
    {
        std::string own = sound.name;
        std::transform(own.begin(), own.end(), own.begin(), [](unsigned char c) { return char(std::tolower(c)); });
        if (own == name)
            return &sound;
    }
    return nullptr;
}
} // namespace

std::vector<std::string> MatchSoundFiles()
{
    std::vector<std::string> files;
    const auto add = [&files](const char* file)
    {
        for (const std::string& known : files)
            if (Find(known) == Find(file))
                return;
        files.push_back(file);
    };
    for (const fb_ball_sound_file& ball : kBallSoundFiles)
        add(ball.file);
    for (const char* whistle : kWhistleSoundFiles)
        add(whistle);
    for (const char* crowd : kCrowdSoundFiles)
        add(crowd);
    return files;
}

std::vector<unsigned char> MatchSoundWave(const std::string& file)
{
    const Sound* sound = Find(file);
    if (!sound)
        return std::vector<unsigned char>();
    const std::size_t frames = std::size_t(Frames(sound->length_ms));
    // A loop is made longer by its crossfade, whose tail is laid over its head.
    const std::size_t fade = sound->loop ? std::size_t(Frames(300.0)) : 0;
    std::vector<double> mix(frames + fade, 0.0);
    Noise noise;
    for (int i = 0; i < sound->layers; ++i)
    {
        Layer layer = sound->layer[i];
        if (sound->loop)
            layer.length_ms += 300.0;
        AddLayer(layer, mix, noise);
    }
    if (sound->loop)
    {
        for (std::size_t i = 0; i < fade; ++i)
        {
            const double w = double(i) / double(fade);
            mix[i] = mix[i] * w + mix[frames + i] * (1.0 - w);
        }
        mix.resize(frames);
    }
    double peak = 0.0;
    for (double v : mix)
        peak = std::max(peak, v < 0.0 ? -v : v);
    const double scale = peak > 0.0 ? sound->peak / peak : 0.0;
    std::vector<unsigned char> pcm;
    pcm.reserve(mix.size() * 2);
    for (double v : mix)
    {
        const std::int16_t value = std::int16_t(int(v * scale * 32767.0));
        pcm.push_back(static_cast<unsigned char>(std::uint16_t(value) & 0xff));
        pcm.push_back(static_cast<unsigned char>(std::uint16_t(value) >> 8));
    }
    KvBassPcmFormat format;
    format.rate = kRate;
    format.channels = 1;
    format.bits = 16;
    return KvBassWaveFile(format, pcm);
}
