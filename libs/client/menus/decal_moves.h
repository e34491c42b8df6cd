// The segments of a control animation track: each answers the track's value at a time in
// milliseconds from its own start. Position segments answer GetPosition, the fader
// GetAlpha, the colour segment GetColor; the other answers stay the base ones.
#pragma once

#include "libs/engine/core/math/NiColor.h"

class TDecalMove
{
public:
    TDecalMove(int duration, int start, int end, int extra)
        : m_duration(duration < 0 ? 0 : duration) // a length below 0 is none
        , m_start(start)
        , m_end(end)
        , m_extra(extra)
    {
    }
    virtual ~TDecalMove() {}

    virtual int GetPosition(int) const { return 0; }
    virtual float GetAlpha(int) const { return 1.0f; }
    virtual NiColor GetColor(int) const { return NiColor(1.0f, 1.0f, 1.0f); }

    int GetDuration() const { return m_duration; }

protected:
    int m_duration;
    int m_start;
    int m_end;
    int m_extra;
};

// From start to end at constant speed.
class TDecalStraightMove : public TDecalMove
{
public:
    TDecalStraightMove(int start, int end, int duration)
        : TDecalMove(duration, start, end, 0)
    {
    }
    int GetPosition(int t) const override;
};

// From start to end at constant acceleration, starting with the extra value as speed in
// units per second.
class TDecalAccelMove : public TDecalMove
{
public:
    TDecalAccelMove(int start, int end, int duration, int start_speed)
        : TDecalMove(duration, start, end, start_speed)
    {
    }
    int GetPosition(int t) const override;
};

// extra sine periods around start; the amplitude (end) falls linearly to 0.
class TDecalWobbleMove : public TDecalMove
{
public:
    TDecalWobbleMove(int start, int amplitude, int duration, int periods)
        : TDecalMove(duration, start, amplitude, periods)
    {
    }
    int GetPosition(int t) const override;
};

class TDecalColor : public TDecalMove
{
public:
    TDecalColor(const NiColor& from, const NiColor& to, int duration)
        : TDecalMove(duration, 0, 0, 0)
        , m_from(from)
        , m_to(to)
    {
    }
    NiColor GetColor(int t) const override;

private:
    NiColor m_from;
    NiColor m_to;
};

class TDecalFader : public TDecalMove
{
public:
    TDecalFader(float from, float to, int duration)
        : TDecalMove(duration, 0, 0, 0)
        , m_from(from)
        , m_to(to)
    {
    }
    float GetAlpha(int t) const override;

private:
    float m_from;
    float m_to;
};
