// TProgressBar: a horizontal progress bar over Min..Max (default 0..100).
// Position is kept as set and shown clamped to the range, so a position set before
// a larger maximum shows correctly once the maximum follows.
#pragma once

#include "libs/forms/TControl.h"

class TProgressBar : public TControl
{
public:
    explicit TProgressBar(TWinControl* aParent);

    int Min() const { return mMin; }
    int Max() const { return mMax; }
    void SetMin(int aMin);
    void SetMax(int aMax);
    // The position, clamped to Min..Max.
    int Position() const;
    void SetPosition(int aPosition);
    int Step() const { return mStep; }
    void SetStep(int aStep) { mStep = aStep; }
    // Advances by Step, not beyond Max.
    void StepIt();

private:
    void Apply();

    int mMin, mMax, mPosition, mStep;
};
