// The engine's exponential (decays of the particle forces): within a unit in the last place of
// the exact value across the float range that does not overflow, exact at 0, 0 and infinity
// beyond the ends.
#include "libs/engine/core/math/NiMath.h"

#include <doctest/doctest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

TEST_CASE("exponential: within a unit in the last place, clean at the ends")
{
    auto Ulps = [](float a, float b)
    {
        int32_t ia, ib;
        memcpy(&ia, &a, 4);
        memcpy(&ib, &b, 4);
        return ia > ib ? ia - ib : ib - ia;
    };
    int iWorst = 0;
    for (int i = -103000; i <= 88000; ++i)
    {
        const float fValue = static_cast<float>(i) * 0.001f;
        iWorst =
            std::max(iWorst, Ulps(NiExp(fValue), static_cast<float>(std::exp(static_cast<double>(fValue)))));
    }
    CHECK(iWorst <= 1);
    CHECK(NiExp(0.0f) == 1.0f);
    CHECK(NiExp(-200.0f) == 0.0f);
    CHECK(std::isinf(NiExp(100.0f)));
    CHECK(std::isnan(NiExp(NAN)));
}
