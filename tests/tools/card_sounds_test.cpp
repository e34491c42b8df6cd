// The asset forge's card sounds: four playable WAV files, short, not clipped, ending quietly,
// and told apart by their pitch over time.
#include "tools/assetforge/CardSounds.h"

#include "libs/bass/KvBassWave.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace
{
std::vector<int> samples_of(const KvBassWaveData& wave)
{
    std::vector<int> values;
    for (std::uint32_t at = 0; at + 1 < wave.length; at += 2)
        values.push_back(std::int16_t(std::uint16_t(wave.data[at] | wave.data[at + 1] << 8)));
    return values;
}

// Upward zero crossings per second between two times (ms): the pitch there; 0 for silence.
double pitch_between(const std::vector<int>& values, unsigned rate, unsigned from_ms, unsigned to_ms)
{
    const std::size_t from = std::size_t(rate) * from_ms / 1000;
    const std::size_t to = std::size_t(rate) * to_ms / 1000;
    int rises = 0;
    for (std::size_t i = from + 1; i < to && i < values.size(); ++i)
        if (values[i - 1] < 0 && values[i] >= 0)
            ++rises;
    return rises * 1000.0 / (to_ms - from_ms);
}
} // namespace

TEST_CASE("card sounds: short playable waves, told apart by pitch; no fifth sound")
{
    struct row
    {
        const char* name;
        unsigned early_ms, late_ms; // two 40 ms windows compared
        int contour;                // +1 rises, -1 falls, 0 a rest between equal notes
    };
    const row rows[4] = {{"bonus", 10, 250, +1}, {"attack", 10, 100, +1}, {"defence", 20, 200, -1}, {"assist", 20, 140, 0}};
    std::vector<std::vector<unsigned char>> files;
    for (int i = 0; i < 4; ++i)
    {
        CAPTURE(rows[i].name);
        files.push_back(CardSoundWave(i));
        KvBassWaveData wave;
        REQUIRE(KvBassReadWave(files.back().data(), files.back().size(), wave));
        CHECK(wave.format.channels == 1);
        CHECK(wave.format.bits == 16);
        const unsigned rate = wave.format.rate;
        const unsigned ms = unsigned(std::uint64_t(wave.length) / wave.format.frame_bytes() * 1000 / rate);
        CHECK(ms >= 150);
        CHECK(ms <= 400);

        const std::vector<int> values = samples_of(wave);
        int peak = 0;
        for (int v : values)
            peak = std::max(peak, std::abs(v));
        CHECK(peak > 32767 * 3 / 10);
        CHECK(peak < 32767 * 9 / 10);
        CHECK(std::abs(values.back()) < 32767 / 50); // faded out: no click at the end

        const double early = pitch_between(values, rate, rows[i].early_ms, rows[i].early_ms + 40);
        const double late = pitch_between(values, rate, rows[i].late_ms, rows[i].late_ms + 40);
        CAPTURE(early);
        CAPTURE(late);
        CHECK(early > 300.0);
        if (rows[i].contour > 0)
            CHECK(late > early * 1.2);
        else if (rows[i].contour < 0)
            CHECK(late < early / 1.2);
        else
        {
            CHECK(late == doctest::Approx(early).epsilon(0.1));
            CHECK(pitch_between(values, rate, 85, 115) == 0.0); // the rest between the knocks
        }
    }
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            CHECK(files[i] != files[j]);
    CHECK(CardSoundWave(4).empty());
    CHECK(CardSoundWave(-1).empty());
}
