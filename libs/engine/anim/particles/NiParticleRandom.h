// NiParticleRandom: the seeded random source of a particle system. Each system owns one, so the
// same seed gives the same particles on every machine and in every run; nothing draws from the
// C library's global generator.
#pragma once

class NiParticleRandom
{
public:
    static constexpr unsigned int kDefaultSeed = 1;
    static constexpr int kMax = 32767;

    explicit NiParticleRandom(unsigned int uiSeed = kDefaultSeed)
        : m_uiState(uiSeed)
    {
    }

    void SetSeed(unsigned int uiSeed) { m_uiState = uiSeed; }
    unsigned int GetState() const { return m_uiState; }

    // A uniform integer from 0 to 32767.
    int NextInt()
    {
        m_uiState = m_uiState * 214013u + 2531011u;
        return static_cast<int>((m_uiState >> 16) & 0x7FFFu);
    }
    // A uniform value in [0, 1]: the integer divided by 32767.
    float Unit() { return static_cast<float>(NextInt()) / static_cast<float>(kMax); }

private:
    unsigned int m_uiState;
};
