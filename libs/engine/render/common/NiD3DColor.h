// Engine colours as Direct3D colour words: each channel times 255, rounded to nearest and held
// within 0 to 255.
#pragma once

#include "libs/engine/core/math/NiColor.h"

#include <cstdint>

namespace NiD3DCommon
{
inline std::uint32_t ColorChannel(float fValue)
{
    const float fScaled = fValue * 255.0f + 0.5f;
    if (!(fScaled > 0.0f))
        return 0;
    return fScaled >= 255.0f ? 255u : static_cast<std::uint32_t>(fScaled);
}

// 0xAARRGGBB.
inline std::uint32_t PackColor(const NiColorA& kColor)
{
    return ColorChannel(kColor.a) << 24 | ColorChannel(kColor.r) << 16 | ColorChannel(kColor.g) << 8 |
           ColorChannel(kColor.b);
}

// 0x00RRGGBB.
inline std::uint32_t PackRGB(const NiColor& kColor)
{
    return ColorChannel(kColor.r) << 16 | ColorChannel(kColor.g) << 8 | ColorChannel(kColor.b);
}
} // namespace NiD3DCommon
