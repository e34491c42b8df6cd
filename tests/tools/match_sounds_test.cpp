// The asset forge's match sounds: every file the ball, the whistles and the crowd ask for is a
// playable WAV, not clipped; the ball's knocks and the whistles are short, end quietly and are
// told apart by a pitch of their own (the whistles also by their count of blasts); the crowd's
// murmur loops without a seam.
#include "tools/assetforge/MatchSounds.h"

#include "libs/bass/KvBassWave.h"
#include "libs/match_engine/sound/match_sound_files.h"
#include "tests/libs/bass/tone_measure.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
std::vector<double> samples_of(const std::vector<unsigned char>& file, unsigned& rate)
{
    KvBassWaveData wave;
    REQUIRE(KvBassReadWave(file.data(), file.size(), wave));
    REQUIRE(wave.format.channels == 1);
    REQUIRE(wave.format.bits == 16);
    rate = wave.format.rate;
    std::vector<double> values;
    for (std::uint32_t at = 0; at + 1 < wave.length; at += 2)
        values.push_back(std::int16_t(std::uint16_t(wave.data[at] | wave.data[at + 1] << 8)));
    return values;
}

double peak_of(const std::vector<double>& values)
{
    double peak = 0.0;
    for (double v : values)
        peak = std::max(peak, std::fabs(v));
    return peak;
}

// The 20 ms stretches louder than a tenth of the peak, counted as runs: the blasts.
int blasts(const std::vector<double>& values, unsigned rate)
{
    const std::size_t step = rate / 50;
    const double floor = peak_of(values) * 0.1;
    int runs = 0;
    bool loud = false;
    for (std::size_t at = 0; at + step <= values.size(); at += step)
    {
        PcmSpan span;
        span.from = at;
        span.to = at + step;
        const bool now = Rms(values, span) > floor;
        runs += now && !loud ? 1 : 0;
        loud = now;
    }
    return runs;
}
} // namespace

TEST_CASE("match sounds: one playable file for each the match asks for, not clipped")
{
    std::vector<std::string> asked;
    for (const fb_ball_sound_file& ball : kBallSoundFiles)
        asked.push_back(ball.file);
    asked.insert(asked.end(), kWhistleSoundFiles, kWhistleSoundFiles + kWhistleSoundFileCount);
    asked.insert(asked.end(), kCrowdSoundFiles, kCrowdSoundFiles + kCrowdSoundFileCount);
    const std::vector<std::string> files = MatchSoundFiles();
    CHECK(files.size() == 14); // the post and the boundary share a file, the crowd's layers theirs
    for (const std::string& file : asked)
    {
        CAPTURE(file);
        CHECK(std::find(files.begin(), files.end(), file) != files.end());
        unsigned rate = 0;
        const std::vector<double> values = samples_of(MatchSoundWave(file), rate);
        CHECK(peak_of(values) > 32767.0 * 0.3);
        CHECK(peak_of(values) < 32767.0 * 0.8);
    }
    CHECK(MatchSoundWave("data/game/sound/snd_none.wav").empty());
    // The crowd's files are asked for in capitals and found in any case.
    CHECK(MatchSoundWave("DATA/GAME/SOUND/snd_siro1.WAV") == MatchSoundWave("data/game/sound/snd_SIRO1.wav"));
}

TEST_CASE("match sounds: knocks and whistles short, ending quietly, each at a pitch of its own")
{
    struct row
    {
        const char* file;
        double pitch; // Hz of its own
        int max_ms;
        int blasts;
    };
    const row rows[] = {
        {"snd_bounce.wav", 1100, 200, 1},  {"snd_hout2.wav", 1500, 500, 1},   {"snd_net1.wav", 1300, 400, 1},
        {"snd_pass1.wav", 1850, 200, 1},   {"snd_pass3.wav", 2000, 200, 1},    {"snd_schiet2.wav", 1250, 250, 1},
        {"snd_schiet3.wav", 1700, 250, 1}, {"snd_kop1.wav", 2150, 200, 1},     {"snd_fluit1.wav", 2900, 1000, 1},
        {"snd_fluit2.wav", 3100, 1000, 2}, {"snd_fluit3.wav", 3300, 1600, 3},
    };
    for (const row& r : rows)
    {
        CAPTURE(r.file);
        unsigned rate = 0;
        const std::vector<double> values = samples_of(MatchSoundWave(std::string("data/game/sound/") + r.file), rate);
        CHECK(values.size() * 1000 <= std::size_t(r.max_ms) * rate);
        CHECK(std::fabs(values.back()) < 32767.0 / 50);
        CHECK(blasts(values, rate) == r.blasts);
        // Its own pitch stands out against every other sound's.
        PcmSpan all;
        all.to = values.size();
        const double own = PowerAt(values, all, r.pitch, rate);
        for (const row& other : rows)
            if (other.pitch != r.pitch)
            {
                CAPTURE(other.file);
                CHECK(own > 10.0 * PowerAt(values, all, other.pitch, rate));
            }
    }
}

TEST_CASE("match sounds: the murmur loops without a seam; cheer and groan are longer than a knock")
{
    unsigned rate = 0;
    const std::vector<double> murmur = samples_of(MatchSoundWave(kCrowdSoundFiles[0]), rate);
    CHECK(murmur.size() >= 2 * rate);
    // The step from its last value back to its first is no larger than a step inside it.
    double largest = 0.0;
    for (std::size_t i = 1; i < murmur.size(); ++i)
        largest = std::max(largest, std::fabs(murmur[i] - murmur[i - 1]));
    CHECK(std::fabs(murmur.front() - murmur.back()) <= largest);
    PcmSpan all;
    all.to = murmur.size();
    CHECK(Rms(murmur, all) > 32767.0 * 0.03); // heard throughout, not a fade
    for (int slot : {1, 2})
    {
        CAPTURE(slot);
        const std::vector<double> layer = samples_of(MatchSoundWave(kCrowdSoundFiles[slot]), rate);
        CHECK(layer.size() >= rate);
        CHECK(std::fabs(layer.back()) < 32767.0 / 50);
    }
}
